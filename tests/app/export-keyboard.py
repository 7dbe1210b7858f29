#!/usr/bin/python3
"""The history's export finished with the keyboard only, in the real binary.

Keys typed with xdotool into the window with the input focus; the accessibility
tree is only read, to see where the keyboard is. In Settings › Notifications &
Data, Return on "Export History as CSV…" opens the save dialog, and each way
to finish it leaves the keyboard on that button again:
  - Return saves under the proposed name, in the proposed folder;
  - a full path typed over the name, and Return, saves there;
  - Escape cancels and writes nothing;
  - with Qt's own dialog, Tab to "Save" and Return saves.
Two desktops: one whose bus starts the desktop portal (its file chooser is the
dialog), one with no portal (Qt's own dialog, every control of which has a
name). Each dialog is photographed, light and dark, into SCREENSHOT_DIR as
export-*.png.

usage: export-keyboard.py FARLOOK_BINARY SCREENSHOT_DIR
"""
import os
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing left in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from desktopsession import (App, Failure, Keyboard, Session, start_window_manager,  # noqa: E402
                            wait_for)

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
walk = __import__("accessibility-walk")  # noqa: E402

EXPORT = "Export History as CSV\u2026"
TITLE = "Export History"
NAME = "Farlook-history.csv"
HEADER = "started_at,type,duration_seconds"
# A session bus that activates nothing: no desktop portal answers on it.
NO_SERVICES = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir={folder}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


class PortallessSession(Session):
    """A session whose bus starts no service, so no portal runs on it."""

    def start(self, argv, **kwargs):
        if argv[:2] == ["dbus-daemon", "--session"]:
            config = os.path.join(self.home, "bus.conf")
            with open(config, "w") as f:
                f.write(NO_SERVICES.format(folder=self.home))
            argv = ["dbus-daemon", "--config-file=" + config] + argv[2:]
        return super().start(argv, **kwargs)


def written(path):
    try:
        with open(path) as f:
            return f.read()
    except OSError:
        return None


def visible_named(session, pattern):
    """Shown windows whose title matches, as rows for Keyboard.focus_window (also
    inside a window manager's frames)."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", pattern],
                           env=session.env, capture_output=True, text=True).stdout.split()
    return [(window,) for window in found]


def dialogs(session):
    """The save dialog's windows: Qt adds the app's name to a title, the portal may not."""
    return visible_named(session, "^" + TITLE)


def open_dialog(session, keys):
    keys.wait_focus("push button", EXPORT)
    keys.press("Return")
    return wait_for("the save dialog", lambda: dialogs(session))[0]


def back_on_button(keys, what):
    """The dialog closed and the keyboard is on the export button: Tab goes on from it."""
    keys.wait_focus("push button", EXPORT)
    keys.press("Tab")
    keys.wait_focus("push button", "Delete All History\u2026")
    keys.press("shift+Tab")
    keys.wait_focus("push button", EXPORT)
    print(what + ": the keyboard is back on", repr(EXPORT))


def saved(path, what):
    text = wait_for("%s to write %s" % (what, path), lambda: written(path))
    if not text.startswith(HEADER):
        raise Failure("%s wrote %r to %s" % (what, text[:80], path))


def run(binary, screenshots, portal, window_manager, appearance, every_way):
    session = (Session if portal else PortallessSession)(with_tray=False, accessibility=True)
    try:
        if window_manager:
            start_window_manager(session)
        session.write_settings({"hasCompletedOnboarding": True, "appearance": appearance})
        documents = os.path.join(session.home, "Documents")
        os.makedirs(documents)
        app = App(session, binary)
        keys = Keyboard(session)
        main = wait_for("the main window", lambda: visible_named(session, "^Farlook$"))[0]
        keys.focus_window(main)
        keys.enter()
        keys.move_to("push button", "Open Settings")
        keys.press("Return")
        window = wait_for("the settings window",
                          lambda: visible_named(session, "^Settings"))[0]
        keys.focus_window(window)
        keys.wait_focus("page tab", "Timing")
        keys.move_to("page tab", "Notifications", key="Down")
        keys.move_to("push button", EXPORT)
        which = "the desktop portal's" if portal else "Qt's own"

        # Return saves under the proposed name.
        dialog = open_dialog(session, keys)
        app.wait_log(which + " dialog", which + " save dialog opened")
        # Its name field holds the proposed name before the keys come.
        if not portal:
            keys.a11y.waiting("the proposed name", lambda: [
                n for n in keys.a11y.nodes() if n["role"] in ("text", "entry")
                and n["name"] == "File name:"])
        session.screenshot(os.path.join(screenshots, "export-%s%s-%s.png" % (
            "portal" if portal else "qt", "-openbox" if window_manager else "", appearance)))
        if not portal:
            dialog_nodes = keys.a11y.nodes(details=True)
            # Named, every one: folder rows, buttons, fields (Qt's own roles and
            # actions are its widgets').
            shown = [n for n in dialog_nodes if n["window"] == dialog_window(dialog_nodes)]
            problems = [p for p in walk.problems_in(shown) if p.endswith("has no name")]
            if problems:
                raise Failure("Qt's save dialog:\n  " + "\n  ".join(problems))
            print("Qt's dialog:", sorted({(n["role"], n["name"]) for n in shown
                                          if n["role"] in walk.CONTROL_ROLES | {"list item"}}))
        keys.press("Return")
        wait_for("the dialog to close", lambda: not dialogs(session))
        saved(os.path.join(documents, NAME), "Return on the proposed name")
        back_on_button(keys, "Return on the proposed name")
        if not every_way:
            app.quit()
            return

        # A full path typed over the name, and Return.
        target = os.path.join(session.home, "typed", "history.csv")
        os.makedirs(os.path.dirname(target))
        open_dialog(session, keys)
        wait_for("the name to take the keys", lambda: keys.focused() is None
                 or keys.focused()["name"] != EXPORT)
        keys.press("ctrl+a")
        keys.type(target)
        keys.press("Return")
        wait_for("the dialog to close", lambda: not dialogs(session))
        saved(target, "a typed path")
        back_on_button(keys, "a typed path")

        # Escape writes nothing.
        os.remove(target)
        open_dialog(session, keys)
        keys.press("Escape")
        wait_for("the dialog to close", lambda: not dialogs(session))
        back_on_button(keys, "Escape")
        if written(target) is not None:
            raise Failure("Escape wrote " + target)

        if not portal:
            # Tab to "Save", then Return on it.
            os.remove(os.path.join(documents, NAME))
            open_dialog(session, keys)
            keys.move_to("push button", "Save")
            keys.press("Return")
            wait_for("the dialog to close", lambda: not dialogs(session))
            saved(os.path.join(documents, NAME), "Return on Save")
            back_on_button(keys, "Return on Save")
        app.quit()
    finally:
        session.close()


def dialog_window(nodes):
    """The accessible window holding the save dialog's name field."""
    return next(n["window"] for n in nodes if n["name"] == "File name:")


def main():
    try:
        os.makedirs(sys.argv[2], exist_ok=True)
        # The desktop portal's chooser is another program's window: a window
        # manager hands it the keyboard, and back, each time. Without one it
        # takes the keyboard the first time only, as the app's own later
        # activation outdates the chooser's last input.
        for portal, window_manager, appearance, every_way in [
                (False, False, "light", True), (True, False, "light", False),
                (True, True, "light", True), (False, True, "dark", False),
                (True, True, "dark", False)]:
            print("---", "portal" if portal else "no portal",
                  "openbox" if window_manager else "no window manager", appearance)
            run(sys.argv[1], sys.argv[2], portal, window_manager, appearance, every_way)
    except Failure as failure:
        print("FAIL:", failure)
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.stdout.reconfigure(line_buffering=True)
    sys.exit(main())
