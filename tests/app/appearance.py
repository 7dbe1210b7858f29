#!/usr/bin/python3
"""The appearance setting reaches every window of the real binary.

A new account on its own X server, session bus, tray host double,
accessibility bus and a mocked desktop portal whose color-scheme says light.
With "appearance": "dark" stored before launch, the popover, the main window
and the settings window open dark. Choosing "Light" in the Appearance pane
turns the main window, left open, light; choosing "System" then follows the
portal's color-scheme both ways while the app runs. A second run at the fast
debug cadence with "dark" stored shows its break dark. Pictures of each step
go to SCREENSHOT_DIR as appearance-*.png.

usage: appearance.py FARLOOK_BINARY SCREENSHOT_DIR
"""
import os
import select
import subprocess
import sys

import dbus

sys.dont_write_bytecode = True  # nothing left in the source tree
SUPPORT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support")
sys.path.insert(0, SUPPORT)
from desktopsession import (PYTHON, Accessibility, App, Failure, Picture, Session,  # noqa: E402
                            wait_for)

PORTAL = "org.freedesktop.portal.Desktop"
PORTAL_PATH = "/org/freedesktop/portal/desktop"
PREFER_DARK, PREFER_LIGHT = 1, 2
POPOVER_WIDTH = 352


class Portal:
    """The mocked portal's Settings interface; set() also announces the change."""

    def __init__(self, session):
        session.start([PYTHON, "-m", "dbusmock", "--session", "--template",
                       os.path.join(SUPPORT, "portal_settings.py")],
                      env=session.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.bus = dbus.bus.BusConnection(session.bus_address)
        wait_for("the portal double", lambda: self.bus.name_has_owner(PORTAL))

    def set_color_scheme(self, value):
        self.bus.get_object(PORTAL, PORTAL_PATH).SetSetting(
            "org.freedesktop.appearance", "color-scheme", dbus.UInt32(value),
            dbus_interface="org.freedesktop.DBus.Mock")


def registered(session, app):
    ready, _, _ = select.select([session.watcher.stdout], [], [], 60)
    line = session.watcher.stdout.readline().decode() if ready else ""
    if not line.startswith("registered"):
        raise Failure("the tray icon did not register (%r):\n%s" % (line, app.log()))
    return line.split()[1:3]


def open_popover(session, item):
    service, path = item
    subprocess.run(["dbus-send", "--session", "--type=method_call", "--dest=" + service, path,
                    "org.kde.StatusNotifierItem.Activate", "int32:0", "int32:0"],
                   env=session.env, check=True)
    return wait_for("the popover", lambda: session.shown("Farlook", POPOVER_WIDTH))[0]


def lightness(session, window, name, covered_by=None):
    """The window's mean lightness (0 black .. 255 white), photographed as `name`,
    leaving out the part another window (`covered_by`) hides."""
    path = os.path.join(session.screenshots, "appearance-%s.png" % name)
    session.screenshot(path, window)
    picture = Picture(path)

    def hidden(x, y):
        if not covered_by:
            return False
        sx, sy = window[2] + x, window[3] + y
        return (covered_by[2] <= sx < covered_by[2] + covered_by[4]
                and covered_by[3] <= sy < covered_by[3] + covered_by[5])
    samples = [sum(picture.pixel(x, y)) / 3
               for y in range(0, picture.height, 7) for x in range(0, picture.width, 7)
               if not hidden(x, y)]
    return sum(samples) / len(samples)


def expect(session, window, name, dark, covered_by=None):
    """Waits until the window's pixels are dark (or light), as a person would see."""
    def matches():
        level = lightness(session, window, name, covered_by)
        return level < 90 if dark else level > 160
    try:
        wait_for("%s to look %s" % (name, "dark" if dark else "light"), matches)
    except Failure as failure:
        raise Failure("%s (mean lightness %.0f)" % (
            failure, lightness(session, window, name, covered_by)))
    print(name, "looks", "dark" if dark else "light")


def main():
    binary, screenshots = sys.argv[1], sys.argv[2]
    os.makedirs(screenshots, exist_ok=True)
    session = Session(with_tray=True, accessibility=True)
    session.screenshots = screenshots
    try:
        portal = Portal(session)
        portal.set_color_scheme(PREFER_LIGHT)
        session.write_settings({"hasCompletedOnboarding": True, "appearance": "dark"})
        app = App(session, binary)
        a11y = Accessibility(session)
        item = registered(session, app)

        expect(session, open_popover(session, item), "popover-dark", True)
        session.click(a11y.wait_for("push button", "Screen Time"))
        main_window = wait_for("the main window", lambda: [
            w for w in session.shown("Farlook") if w[4] != POPOVER_WIDTH])[0]
        expect(session, main_window, "main-dark", True)

        open_popover(session, item)
        session.click(a11y.wait_for("push button", "Settings"))
        settings = wait_for("the settings window", lambda: [
            w for w in session.windows() if w[1].startswith("Settings")])[0]
        expect(session, settings, "settings-dark", True)

        session.click(a11y.wait_for("page tab", "Appearance"))
        session.click(a11y.wait_for("radio button", "Light"))
        wait_for("appearance light in settings.json",
                 lambda: session.read_settings().get("appearance") == "light")
        expect(session, main_window, "main-after-light", False, settings)
        expect(session, settings, "settings-after-light", False)

        session.click(a11y.wait_for("radio button", "System"))
        wait_for("appearance system in settings.json",
                 lambda: session.read_settings().get("appearance") == "system")
        expect(session, main_window, "main-system-light", False, settings)
        portal.set_color_scheme(PREFER_DARK)
        expect(session, main_window, "main-system-dark", True, settings)
        portal.set_color_scheme(PREFER_LIGHT)
        expect(session, main_window, "main-system-light-again", False, settings)
        app.quit()

        session.write_settings({"hasCompletedOnboarding": True, "appearance": "dark",
                                "debugFastCycle": True})
        app = App(session, binary)
        app.wait_log("the break", r"^\[Farlook\] \S+ break 5 s", timeout=40)
        overlay = wait_for("the break overlay",
                           lambda: [w for w in session.windows() if w[4] >= 1280], 10)[0]
        expect(session, overlay, "break-dark", True)
        app.quit()
    except Failure as failure:
        print("FAIL:", failure)
        return 1
    finally:
        session.close()
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.stdout.reconfigure(line_buffering=True)
    sys.exit(main())
