#!/usr/bin/python3
"""The tray item in GNOME Shell 43 with Debian's AppIndicator extension.

Runs gnome-shell headless on Wayland (XWayland for the app) on private buses
in a fresh home, with a small test extension that turns on the shell's
unsafe mode (screenshots, input and Eval for tests) and hides the start-up
overview, then Farlook, and checks:
  - the label beside the item counts down;
  - three single clicks on the item (a Clutter virtual pointer) open, close
    and open the popover;
  - the popover opens within 50 px of the item, from the click's point the
    extension sends, though XWayland's pointer is stale over the top bar;
  - the item keeps its words for screen readers with the popover open;
  - the popover open as the pre-break warning begins, and opened again
    during it, is whole: the warning panel covers none of it, in the shell's
    own stacking and geometry;
  - in the warning's last minute the shell sets each new icon within
    ICON_LAG_MS of the label beside it, so both read the same second;
  - the shell logs no JS ERROR, and nothing about a missing property, for
    the item, and Mutter nothing against the popover (a transient parent
    that is never shown, an activation that carries no time).
Screenshots go to SCREENSHOT_DIR, to be looked at.

Not part of the test command: it needs the desktop's packages (below) and
takes about a minute. Run it before changing the tray item.

usage: tray-gnome.py FARLOOK_BINARY SCREENSHOT_DIR
"""
import glob
import json
import os
import re
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # nothing left beside the scripts
from traydesktop import Failure, Session, covering, describe_boxes, ensure_packages, \
    open_close_open, shown_popover, wait_for, wait_for_steady  # noqa: E402

# Packages this run needs beyond the build's; installed when missing (as root).
PACKAGES = ["gnome-shell", "gnome-shell-extension-appindicator", "mutter", "xwayland",
            "dconf-cli", "x11-utils", "fonts-dejavu-core"]
EXTENSION = "ubuntu-appindicators@ubuntu.com"
TEST_EXTENSION = "farlook-test-hooks@farlook.org"
# What Mutter logs against a window that names a hidden transient parent, or
# a request to activate a window that carries no time.
MUTTER_COMPLAINTS = re.compile(r"Invalid WM_TRANSIENT_FOR|_NET_ACTIVE_WINDOW message with a timestamp of 0")
# How long the shell may show a new label beside the previous second's icon:
# it reads an icon 100 ms or more after being told of it, and showed each
# label about 200 ms before its icon when both were told at once.
ICON_LAG_MS = 100


class Shell(Session):
    def __init__(self):
        super().__init__("farlook-gnome-")
        runtime = self.env["XDG_RUNTIME_DIR"]
        hooks = os.path.join(self.env["XDG_DATA_HOME"], "gnome-shell", "extensions", TEST_EXTENSION)
        os.makedirs(hooks)
        with open(os.path.join(hooks, "metadata.json"), "w") as f:
            json.dump({"uuid": TEST_EXTENSION, "name": "Test hooks", "shell-version": ["43"],
                       "description": "Unsafe mode and no overview, for tests"}, f)
        with open(os.path.join(hooks, "extension.js"), "w") as f:
            f.write("const Main = imports.ui.main;\n"
                    "function init() {}\n"
                    "function enable() {\n"
                    "    global.context.unsafe_mode = true;\n"
                    "    if (Main.layoutManager._startingUp)\n"
                    "        Main.layoutManager.connect('startup-complete', () => Main.overview.hide());\n"
                    "    else\n"
                    "        Main.overview.hide();\n"
                    "}\n"
                    "function disable() {}\n")
        # gnome-shell aborts without a system bus: a private one stands in.
        self.env["DBUS_SYSTEM_BUS_ADDRESS"] = self.start_bus(
            ["dbus-daemon", "--config-file=/usr/share/dbus-1/session.conf"])
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.start_bus(["dbus-daemon", "--session"])
        for key, value in (("disable-user-extensions", "false"),
                           ("enabled-extensions", "['%s', '%s']" % (EXTENSION, TEST_EXTENSION)),
                           ("welcome-dialog-last-shown-version", "'999'")):
            subprocess.run(["gsettings", "set", "org.gnome.shell", key, value], env=self.env, check=True)
        self.log_path = os.path.join(self.home, "shell.log")
        self.wayland = "wayland-farlook"
        self.start(["gnome-shell", "--headless", "--wayland", "--wayland-display=" + self.wayland,
                    "--virtual-monitor", "1920x1080"], env=self.env,
                   stdout=open(self.log_path, "w"), stderr=subprocess.STDOUT)
        wait_for("the shell's unsafe mode", lambda: self.eval("global.context.unsafe_mode") == "true", 60, 0.5)
        display = wait_for("XWayland", lambda: re.search(r"Using public X11 display (:\d+)", self.log()), 30)
        auth = wait_for("XWayland's authority file",
                        lambda: glob.glob(os.path.join(runtime, ".mutter-Xwaylandauth.*")), 10)
        self.app_env = dict(self.env, WAYLAND_DISPLAY=self.wayland, DISPLAY=display.group(1),
                            XAUTHORITY=auth[0], XDG_SESSION_TYPE="wayland", QT_QPA_PLATFORM="xcb")

    def log(self):
        with open(self.log_path, errors="replace") as f:
            return f.read()

    def eval(self, script):
        out = subprocess.run(["gdbus", "call", "--session", "-d", "org.gnome.Shell", "-o",
                              "/org/gnome/Shell", "-m", "org.gnome.Shell.Eval", script],
                             env=self.env, capture_output=True, text=True).stdout
        match = re.match(r"\((true|false), '(.*)'\)", out.strip())
        if not match or match.group(1) != "true":
            return None
        return match.group(2).strip('"')

    def has_name(self, name):
        out = subprocess.run(["gdbus", "call", "--session", "-d", "org.freedesktop.DBus", "-o",
                              "/org/freedesktop/DBus", "-m", "org.freedesktop.DBus.NameHasOwner",
                              name], env=self.env, capture_output=True, text=True).stdout
        return "true" in out

    def screenshot(self, path):
        subprocess.run(["gdbus", "call", "--session", "-d", "org.gnome.Shell.Screenshot", "-o",
                        "/org/gnome/Shell/Screenshot", "-m", "org.gnome.Shell.Screenshot.Screenshot",
                        "false", "false", os.path.abspath(path)], env=self.env, capture_output=True)

    def item(self):
        """The item's button in the top bar: x, y, width, height."""
        box = self.eval("const k = Object.keys(Main.panel.statusArea).find(k => "
                        "k.startsWith('appindicator-') && Main.panel.statusArea[k].visible); "
                        "if (!k) ''; else { const a = Main.panel.statusArea[k]; "
                        "const [x, y] = a.get_transformed_position(); "
                        "const [w, h] = a.get_transformed_size(); [x, y, w, h].map(Math.round).join(' '); }")
        # NaN until the top bar has laid the new item out.
        return tuple(int(v) for v in box.split()) if box and "NaN" not in box else None

    def click(self, x, y):
        """A single left click of a virtual pointer (Clutter's button 1)."""
        self.eval("const Clutter = imports.gi.Clutter; const GLib = imports.gi.GLib; "
                  "if (!global._farlookPointer) global._farlookPointer = Clutter.get_default_backend()"
                  ".get_default_seat().create_virtual_device(Clutter.InputDeviceType.POINTER_DEVICE); "
                  "const p = global._farlookPointer; const t = GLib.get_monotonic_time(); "
                  "p.notify_absolute_motion(t, %d, %d); p.notify_button(t + 1000, 1, 1); "
                  "p.notify_button(t + 60000, 1, 0); 'ok'" % (x, y))

    def popover(self):
        return shown_popover(self.app_env)

    def windows(self):
        """The shell's windows from the bottom of its stack to the top, as
        it paints them: (title, (x, y, width, height)) each."""
        listed = self.eval("global.get_window_actors().map(a => { const w = a.get_meta_window(); "
                           "const r = w.get_frame_rect(); "
                           "return [w.get_title(), r.x, r.y, r.width, r.height].join('|'); }).join(';;')")
        windows = []
        for entry in (listed or "").split(";;"):
            fields = entry.split("|")
            if len(fields) == 5:
                windows.append((fields[0], tuple(int(v) for v in fields[1:])))
        return windows

    def indicator(self, expression):
        """`expression` of the item's button in the top bar (`a`)."""
        return self.eval("const a = Object.values(Main.panel.statusArea).find(a => a && a.visible && "
                         "a._indicator && a._indicator.id === 'org.farlook.Farlook'); " + expression)


def check_accessible_name(shell, where):
    name = shell.eval("Object.values(Main.panel.statusArea).find(a => a && a.visible && "
                      "a._indicator && a._indicator.id === 'org.farlook.Farlook').accessible_name")
    print("the shell names the item for screen readers %s: %r" % (where, name))
    if not name or not re.fullmatch(r"Next break in \d+ minutes?", name):
        raise Failure("the item's accessible name %s is %r" % (where, name))


def check_popover_whole(shell, when):
    """Fails when the warning panel covers any of the open popover for more
    than a moment, in the shell's own stacking and geometry (the panel may
    still be stepping aside as Mutter places the popover)."""
    seen = {}

    def whole():
        windows = shell.windows()
        titles = [title for title, _ in windows]
        popover = [i for i, (title, box) in enumerate(windows) if title == "Farlook" and box[2] == 352]
        card = [i for i, (title, _) in enumerate(windows) if title.startswith("Farlook Warning")]
        if not popover or not card:
            seen["covered"] = "windows: %s" % titles
            return False
        popover, card = popover[0], card[0]
        seen["boxes"] = describe_boxes(popover=windows[popover][1], card=windows[card][1])
        seen["covered"] = covering(windows[popover][1], windows[card][1], lambda: card > popover)
        return not seen["covered"]

    try:
        wait_for("the popover whole", whole, 2, 0.1)
    except Failure:
        raise Failure("the warning panel covers the popover %s: %s (%s)"
                      % (when, seen.get("covered"), seen.get("boxes")))
    print("popover %s: whole (%s)" % (when, seen["boxes"]))


def check_icon_follows_label(shell, shots):
    """In the warning's last minute the icon's digits and the label both
    change each second; the shell must show them changing together. Records
    when the shell sets each new label text and each new icon, and fails
    when an icon comes more than ICON_LAG_MS after its label."""
    shell.indicator("const GLib = imports.gi.GLib; global._farlookTicks = []; "
                    "a._label.connect('notify::text', l => global._farlookTicks.push("
                    "'label ' + GLib.get_monotonic_time() + ' ' + l.text)); "
                    "a._icon.connect('notify::gicon', () => global._farlookTicks.push("
                    "'icon ' + GLib.get_monotonic_time())); 'ok'")
    label = lambda: shell.indicator("a._label.text") or ""
    wait_for("the warning's last minute", lambda: re.fullmatch(r"00:5\d", label()), 90, 0.2)
    for n in range(3):
        shell.screenshot(os.path.join(shots, "gnome-item-last-minute-%d.png" % n))
        time.sleep(0.37)
    wait_for("ten seconds of the last minute", lambda: re.fullmatch(r"00:4\d", label()), 15, 0.2)
    ticks = (shell.eval("global._farlookTicks.join(';;')") or "").split(";;")
    labels = [(int(t.split()[1]), t.split()[2]) for t in ticks if t.startswith("label ")]
    icons = [int(t.split()[1]) for t in ticks if t.startswith("icon ")]
    lags = []
    for at, text in labels:
        if not re.fullmatch(r"00:5\d", text):
            continue
        after = [i for i in icons if i >= at - 500_000]
        lags.append((text, (min(after, key=lambda i: abs(i - at)) - at) / 1000.0 if after else None))
    print("the icon after its label, ms: %s"
          % ", ".join("%s %s" % (text, "none" if lag is None else "%+.0f" % lag) for text, lag in lags))
    late = [(text, lag) for text, lag in lags if lag is None or abs(lag) > ICON_LAG_MS]
    if len(lags) < 5 or late:
        raise Failure("the icon and the label showed different seconds: %s" % (late or lags))


def warning_card(shell, at_home=False):
    """The warning panel's box; with at_home, only while it stands at its
    place, 10 px in from the screen's right edge."""
    found = [box for title, box in shell.windows() if title.startswith("Farlook Warning")
             and (not at_home or box[0] + box[2] == 1920 - 10)]
    return found[0] if found else None


def main():
    binary, shots = sys.argv[1], sys.argv[2]
    os.makedirs(shots, exist_ok=True)
    ensure_packages(PACKAGES)
    shell = Shell()
    try:
        # The warning comes 50 s in and lasts 100 s: time for the working
        # state's checks first, and for the warning's last minute.
        shell.write_app_settings({"hasCompletedOnboarding": True, "workIntervalSeconds": 150,
                                  "preBreakWarningLeadSeconds": 100, "idleMode": "off"})
        # The extension looks for items already on the bus while it starts:
        # the app comes once its watcher is up, as at a login.
        wait_for("the extension to be enabled", lambda: shell.eval(
            "Main.extensionManager.lookup('%s').state" % EXTENSION) == "1", 30, 0.5)
        wait_for("the extension's StatusNotifierWatcher",
                 lambda: shell.has_name("org.kde.StatusNotifierWatcher"), 30, 0.2)
        app_log = os.path.join(shell.home, "farlook.log")
        shell.start([binary], env=dict(shell.app_env, QT_LOGGING_RULES="org.farlook.Farlook.*.info=true"),
                    stdout=open(app_log, "w"), stderr=subprocess.STDOUT)
        mark = len(shell.log())
        wait_for("the item in the top bar", shell.item, 30, 0.5)
        wait_for("the host to be known", lambda: "tray host is GNOME Shell" in open(app_log).read(), 15)
        # The top bar lays the item out again as its icon and label arrive.
        item = wait_for_steady("the item's place in the top bar", shell.item)
        print("item at %d,%d, %dx%d" % item)
        shell.screenshot(os.path.join(shots, "gnome-tray-panel.png"))
        check_accessible_name(shell, "in the top bar")
        # The label beside the icon counts down: the shell is told of each change.
        label = lambda: shell.eval("Object.values(Main.panel.statusArea).find(a => a && a.visible && "
                                   "a._indicator && a._indicator.id === 'org.farlook.Farlook')._label.text")
        first = label()
        if not first or not re.fullmatch(r"\d\d:\d\d", first):
            raise Failure("the label beside the item reads %r" % first)
        later = wait_for("the label to count down", lambda: label() != first and label(), 5)
        print("the label beside the item counts down: %s, then %s" % (first, later))

        # Park the pointer mid-screen first: XWayland keeps that position
        # while the pointer is over the top bar.
        shell.click(640, 320)
        time.sleep(0.5)
        cx, cy = item[0] + item[2] // 2, item[1] + item[3] // 2
        open_close_open(lambda: shell.click(cx, cy), shell.popover, item, 1.5)
        shell.screenshot(os.path.join(shots, "gnome-popover.png"))
        # The shell shows no tooltip: with the popover open the item keeps
        # its words for screen readers.
        check_accessible_name(shell, "with the popover open")
        # The label changes while this runs; the extension reads the item's
        # properties again at each change.
        seen = [label()]
        wait_for("three more changes of the label",
                 lambda: (seen[-1] != label() and seen.append(label())) or len(seen) > 3, 10)
        lines = shell.log()[mark:].splitlines()
        about_item = [line for line in lines
                      if re.search(r"StatusNotifierItem|AppIndicator|farlook", line, re.I)
                      and re.search(r"ERROR|CRITICAL|WARNING|not found", line)]
        about_windows = [line for line in lines if MUTTER_COMPLAINTS.search(line)]
        for line in [l for l in lines if "JS ERROR" in l] + about_item + about_windows:
            print("shell:", line)
        if about_item:
            raise Failure("the shell logged errors for the item")
        if about_windows:
            raise Failure("Mutter logged faults in the app's windows")
        print("nothing logged against the item or the popover by the shell")

        # The warning begins with the popover open from the third click: the
        # panel shows beside it. Closed, the popover gives the panel its place
        # back; opened again during the warning, it is whole again.
        wait_for("the pre-break warning", lambda: warning_card(shell), 60, 0.2)
        try:
            check_popover_whole(shell, "open as the warning began")
        finally:
            shell.screenshot(os.path.join(shots, "gnome-popover-warning-began.png"))
        shell.click(cx, cy)
        wait_for("the popover to close", lambda: not shell.popover(), 10)
        home = wait_for("the warning panel back at the top-right corner",
                        lambda: warning_card(shell, at_home=True), 5)
        print("the warning panel is back at %d,%d" % home[:2])
        time.sleep(1.5)
        shell.click(cx, cy)
        wait_for("the popover during the warning", shell.popover, 10)
        try:
            check_popover_whole(shell, "opened during the warning")
        finally:
            shell.screenshot(os.path.join(shots, "gnome-popover-warning.png"))

        check_icon_follows_label(shell, shots)
        print("PASS")
        return 0
    except Failure as failure:
        print("FAIL:", failure)
        print(shell.log()[-3000:])
        return 1
    finally:
        shell.close()


if __name__ == "__main__":
    sys.stdout.reconfigure(line_buffering=True)
    sys.exit(main())
