#!/usr/bin/python3
"""The tray item in XFCE 4.18's panel on X11, as a person meets it.

Starts Xvfb, a session bus, xfwm4 and xfce4-panel (its systray plugin hosts
StatusNotifierItems and draws no label) in a fresh home, then Farlook with a
two-minute cadence whose warning starts 20 s in, and checks:
  - the countdown's digits in the panel's own drawing are tall enough to read
    (rows of light ink inside the item, measured in a screenshot);
  - three single clicks on the item open, close and open the popover;
  - the popover opens within 50 px of the item;
  - the tooltip in the pre-break warning and while paused, and that the open
    tooltip counts down in the warning's last minute.
Screenshots go to SCREENSHOT_DIR (panel, popover, tooltips), to be looked at.

Not part of the test command: it needs the desktop's packages (below) and
takes about a minute. Run it before changing the tray item.

usage: tray-xfce.py FARLOOK_BINARY SCREENSHOT_DIR   (e.g. build/bin/farlook build/screenshots/desktops)
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from xvfb import start_xvfb  # noqa: E402

# Packages this run needs beyond the build's; installed when missing (as root).
PACKAGES = ["xfce4-panel", "xfwm4", "xfconf", "x11-utils", "xdotool", "imagemagick",
            "fonts-dejavu-core", "dbus-x11"]

# The item's track while working (teal) finds it in the panel's picture.
TEAL = (94, 234, 212)


class Failure(Exception):
    pass


def ensure_packages():
    missing = [p for p in PACKAGES
               if subprocess.run(["dpkg", "-s", p], capture_output=True).returncode != 0]
    if missing:
        print("installing", " ".join(missing))
        subprocess.run(["apt-get", "install", "-y", "--no-install-recommends"] + missing, check=True)


def wait_for(what, predicate, timeout=20.0, step=0.1):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(step)
    raise Failure("timed out waiting for " + what)


class Desktop:
    def __init__(self):
        self.processes = []
        self.home = tempfile.mkdtemp(prefix="farlook-xfce-")
        runtime = os.path.join(self.home, "runtime")
        os.mkdir(runtime, 0o700)
        config = os.path.join(self.home, "config")
        panel_config = os.path.join(config, "xfce4", "xfconf", "xfce-perchannel-xml")
        os.makedirs(panel_config)
        # The stock panel layout, so the panel skips its first-run question.
        shutil.copy("/etc/xdg/xfce4/panel/default.xml", os.path.join(panel_config, "xfce4-panel.xml"))
        display = start_xvfb(self.start, "1920x1080x24")
        self.env = dict(os.environ, DISPLAY=display, HOME=self.home, XDG_RUNTIME_DIR=runtime,
                        XDG_CONFIG_HOME=config, XDG_DATA_HOME=os.path.join(self.home, "data"),
                        XDG_CACHE_HOME=os.path.join(self.home, "cache"), LC_ALL="C.UTF-8",
                        TZ="Europe/Berlin")
        for name in ("WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "SESSION_MANAGER"):
            self.env.pop(name, None)
        bus = self.start(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().decode().strip()
        self.start(["xfwm4", "--compositor=on"], env=self.env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.start(["xfce4-panel"], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for("the panel's StatusNotifierWatcher",
                 lambda: self.has_name("org.kde.StatusNotifierWatcher"), 60, 0.5)

    def start(self, argv, **kwargs):
        process = subprocess.Popen(argv, stdin=subprocess.DEVNULL, **kwargs)
        self.processes.append(process)
        return process

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        shutil.rmtree(self.home, ignore_errors=True)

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
        """The shown popover: a viewable window titled Farlook, 352 wide."""
        tree = self.run("xwininfo", "-root", "-tree")
        for match in re.finditer(r'^\s+(0x[0-9a-f]+) "Farlook":.*?(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+)',
                                 tree, re.M):
            if int(match.group(2)) == 352 and "IsViewable" in self.run("xwininfo", "-id", match.group(1)):
                return (int(match.group(4)), int(match.group(5)), int(match.group(2)), int(match.group(3)))
        return None

    def tooltip(self):
        """The item's tooltip text as the panel reads it over the bus."""
        items = self.run("gdbus", "call", "--session", "-d", "org.kde.StatusNotifierWatcher",
                         "-o", "/StatusNotifierWatcher", "-m", "org.freedesktop.DBus.Properties.Get",
                         "org.kde.StatusNotifierWatcher", "RegisteredStatusNotifierItems")
        match = re.search(r"'([^'/]+)(/[^']*)'", items)
        if not match:
            return ""
        reply = self.run("gdbus", "call", "--session", "-d", match.group(1), "-o", match.group(2),
                         "-m", "org.freedesktop.DBus.Properties.Get", "org.kde.StatusNotifierItem",
                         "ToolTip")
        texts = re.findall(r"'((?:[^'\\]|\\.)*)'", reply)
        return texts[-1] if texts else ""

    def click(self, x, y):
        self.run("xdotool", "mousemove", str(x), str(y), "click", "1")


def find_item(desktop):
    """The item's box in the top panel: where its teal track is drawn."""
    strip = (1920, 40, 0, 0)
    rows = desktop.pixels(strip)
    points = [(x, y) for y, row in enumerate(rows) for x, rgb in enumerate(row)
              if all(abs(a - b) < 40 for a, b in zip(rgb, TEAL))]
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


def rect_distance(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    dx = max(0, bx - (ax + aw), ax - (bx + bw))
    dy = max(0, by - (ay + ah), ay - (by + bh))
    return (dx * dx + dy * dy) ** 0.5


def main():
    binary, shots = sys.argv[1], sys.argv[2]
    os.makedirs(shots, exist_ok=True)
    ensure_packages()
    try:
        desktop = Desktop()
    except Failure as failure:
        print("FAIL:", failure)
        return 1
    app = None
    try:
        settings = os.path.join(desktop.env["XDG_CONFIG_HOME"], "farlook")
        os.makedirs(settings)
        with open(os.path.join(settings, "settings.json"), "w") as f:
            # The warning comes 20 s in and lasts 100 s: time to click
            # through the working state first, and to look at the warning.
            # No idle pause: the test waits for the warning's last minute
            # without touching anything.
            json.dump({"hasCompletedOnboarding": True, "workIntervalSeconds": 120,
                       "preBreakWarningLeadSeconds": 100, "idleMode": "off"}, f)
        log_path = os.path.join(desktop.home, "farlook.log")
        app = desktop.start([binary], env=dict(desktop.env, QT_QPA_PLATFORM="xcb"),
                            stdout=open(log_path, "w"), stderr=subprocess.STDOUT)

        item = wait_for("the item in the panel", lambda: find_item(desktop), 30, 0.5)
        print("item drawn at %d,%d, %dx%d" % item)
        time.sleep(1)
        desktop.screenshot(os.path.join(shots, "xfce-panel.png"), (420, 26, 1500, 0))
        rows = digit_rows(desktop, item)
        print("digits in the panel: %d px tall in a %d px item" % (rows, item[3]))
        if rows < item[3] * 0.5:
            raise Failure("the digits are %d px tall in a %d px item" % (rows, item[3]))

        cx, cy = item[0] + item[2] // 2, item[1] + item[3] // 2
        for click, shown in enumerate((True, False, True), 1):
            desktop.click(cx, cy)
            if shown:
                popover = wait_for("click %d to open the popover" % click, desktop.popover)
                distance = rect_distance(popover, item)
                print("click %d opened the popover at %d,%d (%d px from the item)"
                      % (click, popover[0], popover[1], distance))
                if distance > 50:
                    raise Failure("the popover is %d px from the item" % distance)
            else:
                wait_for("click %d to close the popover" % click, lambda: not desktop.popover())
                print("click %d closed it" % click)
            time.sleep(1)
        time.sleep(0.5)
        desktop.screenshot(os.path.join(shots, "xfce-popover.png"), (700, 560, 1220, 0))

        # Pause from the popover's first quick action, then hover for the tooltip.
        px, py, pw, ph = desktop.popover()
        pause = (px + 69, py + 158)  # the first quick action
        desktop.click(*pause)
        wait_for("the paused tooltip", lambda: desktop.tooltip().startswith("Paused with"), 10)
        desktop.click(cx, cy)
        wait_for("the popover to close", lambda: not desktop.popover())
        desktop.run("xdotool", "mousemove", str(cx), str(cy + 300))
        time.sleep(0.5)
        desktop.run("xdotool", "mousemove", str(cx), str(cy))
        time.sleep(2)
        desktop.screenshot(os.path.join(shots, "xfce-tooltip-paused.png"), (700, 140, 1220, 0))
        print("paused: %r, picture in xfce-tooltip-paused.png" % desktop.tooltip())
        # Resume with the same button; the warning comes 3 s before a break.
        desktop.click(cx, cy)
        px, py, pw, ph = wait_for("the popover", desktop.popover)
        desktop.click(px + 69, py + 158)
        wait_for("the resume", lambda: not desktop.tooltip().startswith("Paused"), 10)
        desktop.click(cx, cy)
        wait_for("the popover to close", lambda: not desktop.popover())
        desktop.run("xdotool", "mousemove", str(cx), str(cy + 300))
        wait_for("the pre-break warning", lambda: desktop.tooltip().startswith("Break starts in"),
                 30, 0.05)
        desktop.run("xdotool", "mousemove", str(cx), str(cy))
        time.sleep(1.2)
        desktop.screenshot(os.path.join(shots, "xfce-tooltip-warning.png"), (700, 140, 1220, 0))
        desktop.screenshot(os.path.join(shots, "xfce-panel-warning.png"), (420, 26, 1500, 0))
        print("warning: %r, picture in xfce-tooltip-warning.png" % desktop.tooltip())
        # The open tooltip follows the countdown: the panel is told of each
        # change. Its second line, centred under the item, over the warning;
        # like the icon it counts minutes, and seconds in the last one.
        wait_for("the warning's last minute",
                 lambda: re.fullmatch(r"Break starts in \d+ seconds?", desktop.tooltip()), 60, 0.2)
        tip_area = (140, 18, cx - 70, 61)
        shown = desktop.pixels(tip_area)
        wait_for("the open tooltip to count down", lambda: desktop.pixels(tip_area) != shown, 5)
        desktop.screenshot(os.path.join(shots, "xfce-tooltip-warning-later.png"), (700, 140, 1220, 0))
        print("PASS")
        return 0
    except Failure as failure:
        print("FAIL:", failure)
        if app is not None:
            print(open(os.path.join(desktop.home, "farlook.log")).read()[-3000:])
        return 1
    finally:
        desktop.close()


if __name__ == "__main__":
    sys.stdout.reconfigure(line_buffering=True)
    sys.exit(main())
