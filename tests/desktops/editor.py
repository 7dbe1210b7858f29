#!/usr/bin/python3
"""A full-screen text editor for the real-desktop runs: a GTK 3 window titled
"farlook-editor" whose text is written to FILE after every change, so a run
can tell what typing reached it. Native on Wayland (GDK_BACKEND=wayland).
Given a TITLE, it opens at its own size under that title instead, as an app
opening during a break would. Prints "shown" once its window is on screen.

  editor.py FILE [TITLE]
"""
import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import Gtk  # noqa: E402

path = sys.argv[1]
title = sys.argv[2] if len(sys.argv) > 2 else "farlook-editor"
window = Gtk.Window(title=title)
view = Gtk.TextView()
window.add(view)


def save(buffer):
    with open(path, "w", encoding="utf-8") as file:
        file.write(buffer.get_text(buffer.get_start_iter(), buffer.get_end_iter(), True))


def shown(*_):
    print("shown", flush=True)


view.get_buffer().connect("changed", save)
window.connect("destroy", Gtk.main_quit)
window.connect("map-event", shown)
if title == "farlook-editor":
    window.fullscreen()
else:
    window.set_default_size(640, 400)
window.show_all()
view.grab_focus()
Gtk.main()
