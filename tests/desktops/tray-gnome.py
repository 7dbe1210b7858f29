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
  - the shell logs no JS ERROR, and nothing about a missing property, for
    the item.
Screenshots go to SCREENSHOT_DIR, to be looked at.

Not part of the test command: it needs the desktop's packages (below) and
takes about a minute. Run it before changing the tray item.

usage: tray-gnome.py FARLOOK_BINARY SCREENSHOT_DIR
"""
import glob
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

# Packages this run needs beyond the build's; installed when missing (as root).
PACKAGES = ["gnome-shell", "gnome-shell-extension-appindicator", "mutter", "xwayland",
            "dconf-cli", "x11-utils", "fonts-dejavu-core"]
EXTENSION = "ubuntu-appindicators@ubuntu.com"
TEST_EXTENSION = "farlook-test-hooks@farlook.org"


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


class Shell:
    def __init__(self):
        self.processes = []
        self.home = tempfile.mkdtemp(prefix="farlook-gnome-")
        runtime = os.path.join(self.home, "runtime")
        os.mkdir(runtime, 0o700)
        data = os.path.join(self.home, "data")
        self.env = dict(os.environ, HOME=self.home, XDG_RUNTIME_DIR=runtime,
                        XDG_CONFIG_HOME=os.path.join(self.home, "config"), XDG_DATA_HOME=data,
                        XDG_CACHE_HOME=os.path.join(self.home, "cache"), LC_ALL="C.UTF-8",
                        TZ="Europe/Berlin")
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XAUTHORITY"):
            self.env.pop(name, None)
        hooks = os.path.join(data, "gnome-shell", "extensions", TEST_EXTENSION)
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
        system = self.start(["dbus-daemon", "--config-file=/usr/share/dbus-1/session.conf",
                             "--nofork", "--print-address=1"], stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL)
        self.env["DBUS_SYSTEM_BUS_ADDRESS"] = system.stdout.readline().decode().strip()
        session = self.start(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=self.env)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = session.stdout.readline().decode().strip()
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

    def start(self, argv, **kwargs):
        process = subprocess.Popen(argv, stdin=subprocess.DEVNULL, **kwargs)
        self.processes.append(process)
        return process

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        shutil.rmtree(self.home, ignore_errors=True)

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
        return tuple(int(v) for v in box.split()) if box else None

    def click(self, x, y):
        """A single left click of a virtual pointer (Clutter's button 1)."""
        self.eval("const Clutter = imports.gi.Clutter; const GLib = imports.gi.GLib; "
                  "if (!global._farlookPointer) global._farlookPointer = Clutter.get_default_backend()"
                  ".get_default_seat().create_virtual_device(Clutter.InputDeviceType.POINTER_DEVICE); "
                  "const p = global._farlookPointer; const t = GLib.get_monotonic_time(); "
                  "p.notify_absolute_motion(t, %d, %d); p.notify_button(t + 1000, 1, 1); "
                  "p.notify_button(t + 60000, 1, 0); 'ok'" % (x, y))

    def popover(self):
        tree = subprocess.run(["xwininfo", "-root", "-tree"], env=self.app_env,
                              capture_output=True, text=True).stdout
        for match in re.finditer(r'^\s+(0x[0-9a-f]+) "Farlook":.*?(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+)',
                                 tree, re.M):
            info = subprocess.run(["xwininfo", "-id", match.group(1)], env=self.app_env,
                                  capture_output=True, text=True).stdout
            if int(match.group(2)) == 352 and "IsViewable" in info:
                return (int(match.group(4)), int(match.group(5)), int(match.group(2)), int(match.group(3)))
        return None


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
    shell = Shell()
    try:
        settings = os.path.join(shell.env["XDG_CONFIG_HOME"], "farlook")
        os.makedirs(settings)
        with open(os.path.join(settings, "settings.json"), "w") as f:
            json.dump({"hasCompletedOnboarding": True}, f)
        # The extension looks for items already on the bus while it starts:
        # the app comes once its watcher is up, as at a login.
        wait_for("the extension's StatusNotifierWatcher", lambda: shell.eval(
            "Main.extensionManager.lookup('%s').state" % EXTENSION) == "1", 30, 0.5)
        time.sleep(2)
        app_log = os.path.join(shell.home, "farlook.log")
        shell.start([binary], env=dict(shell.app_env, QT_LOGGING_RULES="org.farlook.Farlook.*.info=true"),
                    stdout=open(app_log, "w"), stderr=subprocess.STDOUT)
        mark = len(shell.log())
        item = wait_for("the item in the top bar", shell.item, 30, 0.5)
        print("item at %d,%d, %dx%d" % item)
        wait_for("the host to be known", lambda: "tray host is GNOME Shell" in open(app_log).read(), 15)
        time.sleep(2)
        shell.screenshot(os.path.join(shots, "gnome-panel.png"))
        name = shell.eval("Object.values(Main.panel.statusArea).find(a => a && a.visible && "
                          "a._indicator && a._indicator.id === 'org.farlook.Farlook').accessible_name")
        print("the shell names the item for screen readers: %r" % name)
        if not name or not re.fullmatch(r"Next break in \d+ minutes?", name):
            raise Failure("the item's accessible name is %r" % name)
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
        for click, shown in enumerate((True, False, True), 1):
            shell.click(cx, cy)
            if shown:
                popover = wait_for("click %d to open the popover" % click, shell.popover, 10)
                distance = rect_distance(popover, item)
                print("click %d opened the popover at %d,%d (%d px from the item)"
                      % (click, popover[0], popover[1], distance))
                if distance > 50:
                    raise Failure("the popover is %d px from the item" % distance)
            else:
                wait_for("click %d to close the popover" % click, lambda: not shell.popover(), 10)
                print("click %d closed it" % click)
            time.sleep(1.5)
        shell.screenshot(os.path.join(shots, "gnome-popover.png"))
        # The icon changes while this runs; the extension reads the item's
        # properties again at each change.
        time.sleep(3)
        lines = shell.log()[mark:].splitlines()
        about_item = [line for line in lines
                      if re.search(r"StatusNotifierItem|AppIndicator|farlook", line, re.I)
                      and re.search(r"ERROR|CRITICAL|WARNING|not found", line)]
        for line in [l for l in lines if "JS ERROR" in l] + about_item:
            print("shell:", line)
        if about_item:
            raise Failure("the shell logged errors for the item")
        print("nothing logged against the item by the shell")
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
