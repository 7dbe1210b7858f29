#!/usr/bin/python3
"""A full-screen text editor for the real-desktop runs: a GTK 3 window titled
"farlook-editor" whose text is written to FILE after every change, so a run
can tell what typing reached it. Native on Wayland (GDK_BACKEND=wayland).

  editor.py FILE
"""
import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import Gtk  # noqa: E402

path = sys.argv[1]
window = Gtk.Window(title="farlook-editor")
view = Gtk.TextView()
window.add(view)


def save(buffer):
    with open(path, "w", encoding="utf-8") as file:
        file.write(buffer.get_text(buffer.get_start_iter(), buffer.get_end_iter(), True))


view.get_buffer().connect("changed", save)
window.connect("destroy", Gtk.main_quit)
window.fullscreen()
window.show_all()
view.grab_focus()
Gtk.main()
