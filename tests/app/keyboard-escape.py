#!/usr/bin/python3
"""Escape closes what the keyboard opened, and the keyboard is back where it was.

The real binary on a private desktop with the onboarding done, driven with
keys only (xdotool): the tray's popover opens the task list from its "Tasks"
button; a task is typed into the composer; on its row the menu key and
Shift+F10 open the row's menu, its Delete entry the confirmation; the tray
popover opens over the list; on the Screen Time tab "See All" opens the usage
detail. Each time Escape closes it, and the accessibility tree must show the
keyboard on the control that opened it (the popover: on the control that had
it in the window below). The task is still there afterwards. Pictures of the
focus ring given back go to SCREENSHOT_DIR as keyboard-escape-*.png.

usage: keyboard-escape.py FARLOOK_BINARY SCREENSHOT_DIR
"""
import os
import select
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing left in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from desktopsession import App, Failure, Keyboard, Session, wait_for  # noqa: E402

TITLE = "proofread"
POPOVER_WIDTH = 352


def registered(session, app):
    """The app's tray item (bus name, path), from the watcher double's line."""
    ready, _, _ = select.select([session.watcher.stdout], [], [], 60)
    line = session.watcher.stdout.readline().decode() if ready else ""
    if not line.startswith("registered"):
        raise Failure("the tray icon did not register (%r):\n%s" % (line, app.log()))
    return line.split()[1:3]


def open_popover(session, item):
    """What a tray host does on a click on the icon; the popover takes the keyboard."""
    service, path = item
    subprocess.run(["dbus-send", "--session", "--type=method_call", "--dest=" + service, path,
                    "org.kde.StatusNotifierItem.Activate", "int32:0", "int32:0"],
                   env=session.env, check=True)
    return wait_for("the popover", lambda: session.shown("Farlook", POPOVER_WIDTH))[0]


def input_focus(session):
    return subprocess.run(["xdotool", "getwindowfocus"], env=session.env, capture_output=True,
                          text=True).stdout.strip()


def escape_back_to(keys, what, opened, role, name):
    """Escape closes `what` (a predicate: it shows) and the keyboard returns to role/name."""
    keys.press("Escape")
    wait_for("Escape to close %s" % what, lambda: not opened())
    back = keys.wait_focus(role, name)
    print("Escape closed %s; the keyboard is back on %s %r" % (what, role, name))
    return back


def run(binary, screenshots):
    session = Session(with_tray=True, accessibility=True)
    try:
        session.write_settings({"hasCompletedOnboarding": True})
        app = App(session, binary)
        item = registered(session, app)
        keys = Keyboard(session)
        a11y = keys.a11y

        popover = open_popover(session, item)
        keys.focus_window(popover)
        keys.enter()
        keys.move_to("push button", "Tasks")
        keys.press("Return")
        main = wait_for("the main window", lambda: [
            w for w in session.shown("Farlook") if w[4] != POPOVER_WIDTH])[0]
        keys.focus_window(main)

        composer = keys.move_to("text", None)
        print("the composer is", composer["role"], repr(composer["name"]))
        keys.type(TITLE)
        keys.press("Return")
        a11y.wait_for("check box", TITLE)
        keys.move_to("check box", TITLE)

        # The row's menu, by either key; Escape gives the keyboard back to the row.
        for key in ("Menu", "shift+F10"):
            keys.press(key)
            a11y.wait_for("menu item", "Delete")
            escape_back_to(keys, "the row's menu (%s)" % key,
                           lambda: a11y.find("menu item", "Delete"), "check box", TITLE)

        # The menu's Delete entry opens the confirmation; Escape cancels it.
        keys.press("Menu")
        a11y.wait_for("menu item", "Delete")
        keys.move_to("menu item", "Delete", key="Down", limit=6)
        keys.press("Return")
        a11y.wait_for("push button", "Cancel")
        escape_back_to(keys, "the delete confirmation",
                       lambda: a11y.find("push button", "Cancel"), "check box", TITLE)
        session.screenshot(os.path.join(screenshots, "keyboard-escape-1-task-row.png"), main)

        # The popover over the list: Escape gives the keyboard back to the list.
        below = input_focus(session)
        open_popover(session, item)
        wait_for("the popover to take the keyboard", lambda: input_focus(session) != below)
        escape_back_to(keys, "the popover",
                       lambda: session.shown("Farlook", POPOVER_WIDTH), "check box", TITLE)
        if input_focus(session) != below:
            raise Failure("the keyboard went to window %s, not back to %s"
                          % (input_focus(session), below))

        # "See All" on the Screen Time tab opens the usage detail.
        keys.move_to("page tab", "Tasks", key="shift+Tab")
        keys.move_to("page tab", "Screen Time", key="Left")
        keys.press("space")
        keys.move_to("push button", "See All")
        keys.press("Return")
        a11y.wait_for("push button", "Done")
        escape_back_to(keys, "the usage detail",
                       lambda: a11y.find("push button", "Done"), "push button", "See All")
        session.screenshot(os.path.join(screenshots, "keyboard-escape-2-see-all.png"), main)

        stored = session.database().execute("SELECT title FROM TaskRecord").fetchall()
        if stored != [(TITLE,)]:
            raise Failure("after Escape in the confirmation the store holds %r" % stored)
        app.quit()
    finally:
        session.close()


def main():
    try:
        os.makedirs(sys.argv[2], exist_ok=True)
        run(sys.argv[1], sys.argv[2])
    except Failure as failure:
        print("FAIL:", failure)
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.stdout.reconfigure(line_buffering=True)
    sys.exit(main())
