#!/usr/bin/python3
"""The tray item in XFCE 4.18's panel on X11, as a person meets it.

Starts Xvfb, a session bus, xfwm4 and xfce4-panel (its systray plugin hosts
StatusNotifierItems and draws no label) in a fresh home, then Farlook with a
two-minute cadence whose warning starts 20 s in, and checks:
  - the countdown's digits in the panel's own drawing are tall enough to read
    (rows of light ink inside the item, measured in a screenshot);
  - three single clicks on the item open, close and open the popover;
  - the popover opens within 50 px of the item;
  - the tooltip while paused, and none over the warning card with the
    pointer resting on the item (the card says the time left);
  - opened during the warning, the popover is whole: the warning panel does
    not cover any of it (their boxes, and the X stacking order where they
    meet), and it is back in its place once the popover closes;
  - with the popover opened by a click and the pointer left on the item, no
    tooltip shows over it while the countdown changes each second.
Screenshots go to SCREENSHOT_DIR (panel, popover, tooltips, the popover
beside the warning, the item in the warning's last minute), to be looked at.

Not part of the test command: it needs the desktop's packages (below) and
takes about three minutes. Run it before changing the tray item.

usage: tray-xfce.py FARLOOK_BINARY SCREENSHOT_DIR   (e.g. build/bin/farlook build/screenshots/desktops)
"""
import os
import re
import shutil
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # nothing left beside the scripts
from traydesktop import Failure, Session, covering, describe_boxes, ensure_packages, \
    open_close_open, shown_popover, shown_window, shown_window_and_id, wait_for, wait_for_steady, \
    x_stacking, x_toplevel  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from xvfb import start_xvfb  # noqa: E402

# Packages this run needs beyond the build's; installed when missing (as root).
PACKAGES = ["xfce4-panel", "xfwm4", "xfconf", "x11-utils", "xdotool", "imagemagick",
            "fonts-dejavu-core", "dbus-x11"]

# The item's badge in the panel's picture: its dark fill, and its track
# while working (teal), which shows the part of the interval left, whole
# minutes of it, so only half of it at the start of a two-minute interval.
FILL = ((26, 33, 41), 6)
TEAL = ((94, 234, 212), 40)


class Desktop(Session):
    def __init__(self):
        super().__init__("farlook-xfce-")
        panel_config = os.path.join(self.env["XDG_CONFIG_HOME"], "xfce4", "xfconf",
                                    "xfce-perchannel-xml")
        os.makedirs(panel_config)
        # The stock panel layout, so the panel skips its first-run question.
        shutil.copy("/etc/xdg/xfce4/panel/default.xml", os.path.join(panel_config, "xfce4-panel.xml"))
        self.env["DISPLAY"] = start_xvfb(self.start, "1920x1080x24")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.start_bus(["dbus-daemon", "--session"])
        self.start(["xfwm4", "--compositor=on"], env=self.env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.start(["xfce4-panel"], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for("the panel's StatusNotifierWatcher",
                 lambda: self.has_name("org.kde.StatusNotifierWatcher"), 60, 0.5)

    def run(self, *argv):
        return subprocess.run(argv, env=self.env, capture_output=True, text=True).stdout

    def has_name(self, name):
        return "true" in self.run("gdbus", "call", "--session", "-d", "org.freedesktop.DBus",
                                  "-o", "/org/freedesktop/DBus", "-m",
                                  "org.freedesktop.DBus.NameHasOwner", name)

    def screenshot(self, path, crop=None):
        argv = ["import", "-window", "root"]
        if crop:
            argv += ["-crop", "%dx%d+%d+%d" % crop, "+repage"]
        subprocess.run(argv + [path], env=self.env, check=True)

    def pixels(self, crop):
        """RGB rows of the screen inside crop (w, h, x, y)."""
        w, h, x, y = crop
        raw = subprocess.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % crop,
                              "+repage", "-depth", "8", "rgb:-"], env=self.env,
                             capture_output=True, check=True).stdout
        return [[tuple(raw[(r * w + c) * 3:(r * w + c) * 3 + 3]) for c in range(w)] for r in range(h)]

    def popover(self):
        return shown_popover(self.env)

    def window(self, title):
        return shown_window(self.env, title)

    def item_property(self, name):
        """A property of the item as the panel reads it over the bus, as gdbus prints it."""
        items = self.run("gdbus", "call", "--session", "-d", "org.kde.StatusNotifierWatcher",
                         "-o", "/StatusNotifierWatcher", "-m", "org.freedesktop.DBus.Properties.Get",
                         "org.kde.StatusNotifierWatcher", "RegisteredStatusNotifierItems")
        match = re.search(r"'([^'/]+)(/[^']*)'", items)
        if not match:
            return ""
        return self.run("gdbus", "call", "--session", "-d", match.group(1), "-o", match.group(2),
                        "-m", "org.freedesktop.DBus.Properties.Get", "org.kde.StatusNotifierItem", name)

    def tooltip(self):
        """The item's tooltip text as the panel reads it over the bus."""
        texts = re.findall(r"'((?:[^'\\]|\\.)*)'", self.item_property("ToolTip"))
        return texts[-1] if texts else ""

    def label(self):
        texts = re.findall(r"'([^']*)'", self.item_property("XAyatanaLabel"))
        return texts[-1] if texts else ""

    def shown_tooltips(self):
        """The tooltip windows shown on screen (GTK's, the panel's), as ids."""
        shown = []
        for window in re.findall(r"^\s+(0x[0-9a-f]+)", self.run("xwininfo", "-root", "-children"), re.M):
            if ("_NET_WM_WINDOW_TYPE_TOOLTIP" in self.run("xprop", "-id", window, "_NET_WM_WINDOW_TYPE")
                    and "IsViewable" in self.run("xwininfo", "-id", window)):
                shown.append(window)
        return shown

    def click(self, x, y):
        self.run("xdotool", "mousemove", str(x), str(y), "click", "1")


def check_popover_whole(desktop, when):
    """Fails when the warning panel covers any of the open popover for more
    than a moment: their boxes meet and the panel is stacked above the
    popover's frame (the panel may still be stepping aside as the window
    manager places the popover)."""
    seen = {}

    def whole():
        popover = shown_window_and_id(desktop.env, "Farlook", 352)
        card = shown_window_and_id(desktop.env, "Farlook Warning")
        if not popover or not card:
            seen["covered"] = "popover %s, warning panel %s" % (popover, card)
            return False
        seen["boxes"] = describe_boxes(popover=popover[0], card=card[0])

        def card_above():
            stacking = x_stacking(desktop.env)
            return (stacking.index(x_toplevel(desktop.env, card[1]))
                    > stacking.index(x_toplevel(desktop.env, popover[1])))

        seen["covered"] = covering(popover[0], card[0], card_above)
        return not seen["covered"]

    try:
        wait_for("the popover whole", whole, 2, 0.1)
    except Failure:
        raise Failure("the warning panel covers the popover %s: %s (%s)"
                      % (when, seen.get("covered"), seen.get("boxes")))
    print("popover %s: whole (%s)" % (when, seen["boxes"]))


def find_item(desktop):
    """The item's box in the top panel: where its badge is drawn."""
    strip = (1920, 40, 0, 0)
    rows = desktop.pixels(strip)
    points = [(x, y) for y, row in enumerate(rows) for x, rgb in enumerate(row)
              if any(all(abs(a - b) < tolerance for a, b in zip(rgb, colour))
                     for colour, tolerance in (FILL, TEAL))]
    if not points:
        return None
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return (min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)


def digit_rows(desktop, item):
    """Rows of light ink (the digits) inside the item, between its track's sides."""
    x, y, w, h = item
    inner = (w - 2 * (w // 5), h, x + w // 5, y)
    return sum(1 for row in desktop.pixels(inner) if any(min(rgb) > 170 for rgb in row))


def main():
    binary, shots = sys.argv[1], sys.argv[2]
    os.makedirs(shots, exist_ok=True)
    ensure_packages(PACKAGES)
    try:
        desktop = Desktop()
    except Failure as failure:
        print("FAIL:", failure)
        return 1
    app = None
    try:
        # The warning comes 20 s in and lasts 100 s: time to click through
        # the working state first, and to look at the warning. No idle
        # pause: the test waits for the warning's last minute without
        # touching anything.
        desktop.write_app_settings({"hasCompletedOnboarding": True, "workIntervalSeconds": 120,
                                    "preBreakWarningLeadSeconds": 100, "idleMode": "off"})
        log_path = os.path.join(desktop.home, "farlook.log")
        app = desktop.start([binary], env=dict(desktop.env, QT_QPA_PLATFORM="xcb"),
                            stdout=open(log_path, "w"), stderr=subprocess.STDOUT)

        wait_for("the item in the panel", lambda: find_item(desktop), 30, 0.5)
        item = wait_for_steady("the item's place in the panel", lambda: find_item(desktop))
        print("item drawn at %d,%d, %dx%d" % item)
        # Not xfce-panel.png: xfce.sh keeps its whole screen under that name.
        desktop.screenshot(os.path.join(shots, "xfce-tray-panel.png"), (420, 26, 1500, 0))
        rows = digit_rows(desktop, item)
        print("digits in the panel: %d px tall in a %d px item" % (rows, item[3]))
        if rows < item[3] * 0.5:
            raise Failure("the digits are %d px tall in a %d px item" % (rows, item[3]))

        cx, cy = item[0] + item[2] // 2, item[1] + item[3] // 2
        open_close_open(lambda: desktop.click(cx, cy), desktop.popover, item, 1)
        desktop.screenshot(os.path.join(shots, "xfce-popover.png"), (700, 560, 1220, 0))

        # Pause from the popover's first quick action, close it, then hover
        # for the tooltip.
        px, py, pw, ph = desktop.popover()
        desktop.click(px + 69, py + 158)  # the first quick action
        desktop.click(cx, cy)
        wait_for("the popover to close", lambda: not desktop.popover())
        wait_for("the paused tooltip", lambda: desktop.tooltip().startswith("Paused with"), 10)
        desktop.run("xdotool", "mousemove", str(cx), str(cy + 300))
        wait_for("the tooltip to go with the pointer", lambda: not desktop.shown_tooltips(), 10)
        desktop.run("xdotool", "mousemove", str(cx), str(cy))
        wait_for("the paused tooltip on screen", desktop.shown_tooltips, 10)
        desktop.screenshot(os.path.join(shots, "xfce-tooltip-paused.png"), (700, 140, 1220, 0))
        print("paused: %r, picture in xfce-tooltip-paused.png" % desktop.tooltip())
        # Resume with the same button; the warning comes 3 s before a break.
        desktop.click(cx, cy)
        px, py, pw, ph = wait_for("the popover", desktop.popover)
        desktop.click(px + 69, py + 158)
        desktop.click(cx, cy)
        wait_for("the popover to close", lambda: not desktop.popover())
        wait_for("the resume", lambda: desktop.tooltip() and not desktop.tooltip().startswith("Paused"), 10)
        desktop.run("xdotool", "mousemove", str(cx), str(cy + 300))
        wait_for("the pre-break warning", lambda: desktop.window("Farlook Warning"), 30, 0.05)
        # The warning card says the time left itself: with the pointer
        # resting on the item the panel has no tooltip to lay over the card's
        # headline with another count, while the countdown changes.
        desktop.run("xdotool", "mousemove", str(cx), str(cy))
        warning_tooltips = []
        deadline = time.monotonic() + 4
        while time.monotonic() < deadline:
            warning_tooltips.extend(desktop.shown_tooltips())
            if desktop.tooltip():
                warning_tooltips.append("ToolTip property: " + desktop.tooltip())
            time.sleep(0.2)
        desktop.screenshot(os.path.join(shots, "xfce-tooltip-warning.png"), (700, 140, 1220, 0))
        desktop.screenshot(os.path.join(shots, "xfce-panel-warning.png"), (420, 26, 1500, 0))
        print("warning with the pointer on the item: tooltips %s, picture in xfce-tooltip-warning.png"
              % (warning_tooltips or "none"))
        if warning_tooltips:
            raise Failure("the panel showed a tooltip over the warning card: %s" % warning_tooltips)

        # The popover opened during the warning is whole: the warning panel,
        # above every managed window, stands aside from it. A click with the
        # pointer left on the item opens it; while the countdown changes each
        # second beneath it, the panel has no tooltip to lay over its header.
        warning = desktop.window("Farlook Warning")
        if not warning:
            raise Failure("no warning panel on screen")
        desktop.click(cx, cy)
        wait_for("the popover", desktop.popover)
        try:
            check_popover_whole(desktop, "opened during the warning")
        finally:
            desktop.screenshot(os.path.join(shots, "xfce-popover-warning.png"), (1100, 620, 820, 0))
        seen = []
        tooltips = []

        def three_changes():
            tooltips.extend(desktop.shown_tooltips())
            if desktop.tooltip():
                tooltips.append("ToolTip property: " + desktop.tooltip())
            label = desktop.label()
            if not seen or seen[-1] != label:
                seen.append(label)
            return len(seen) > 3

        wait_for("three changes of the countdown under the open popover", three_changes, 10, 0.1)
        desktop.screenshot(os.path.join(shots, "xfce-popover-pointer-on-item.png"), (1100, 620, 820, 0))
        print("the countdown went %s under the open popover; tooltips shown: %s"
              % (", ".join(seen), tooltips or "none"))
        if tooltips:
            raise Failure("the panel showed a tooltip over the open popover: %s" % tooltips)
        # Closed, the popover gives the warning panel its place back.
        desktop.click(cx, cy)
        wait_for("the popover to close", lambda: not desktop.popover())
        wait_for("the warning panel back in its place",
                 lambda: desktop.window("Farlook Warning") == warning, 5)

        # The warning's last minute counts seconds with an "s" after them:
        # pictures of the item at 59, 10 and 9 seconds, to be looked at.
        for seconds in (59, 10, 9):
            label = "00:%02d" % seconds
            wait_for("the countdown at " + label, lambda: desktop.label() == label, 60, 0.05)
            desktop.screenshot(os.path.join(shots, "xfce-panel-warning-%ds.png" % seconds),
                               (420, 26, 1500, 0))
            print("the item at %s: xfce-panel-warning-%ds.png" % (label, seconds))
        print("PASS")
        return 0
    except Failure as failure:
        print("FAIL:", failure)
        if app is not None:
            print(open(os.path.join(desktop.home, "farlook.log")).read()[-3000:])
        return 1
    finally:
        desktop.close(5)


if __name__ == "__main__":
    sys.stdout.reconfigure(line_buffering=True)
    sys.exit(main())
