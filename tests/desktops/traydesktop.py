"""What the tray runs in real desktops (tray-gnome.py, tray-xfce.py) share:
their packages, waits on a state, a fresh home whose processes end with it,
the popover as the X server shows it, and distances between boxes.

Boxes are (x, y, width, height) in screen pixels.
"""
import json
import os
import re
import shutil
import subprocess
import tempfile
import time


class Failure(Exception):
    pass


def ensure_packages(packages):
    """Installs the Debian packages of `packages` that are missing (as root)."""
    missing = [p for p in packages
               if subprocess.run(["dpkg", "-s", p], capture_output=True).returncode != 0]
    if missing:
        print("installing", " ".join(missing))
        subprocess.run(["apt-get", "install", "-y", "--no-install-recommends"] + missing, check=True)


def wait_for(what, predicate, timeout=20.0, step=0.1):
    """The first true value of predicate(), asked every `step` seconds."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(step)
    raise Failure("timed out waiting for " + what)


def wait_for_steady(what, read, reads=3, timeout=30.0, step=0.5):
    """A value that read() gives `reads` times in a row: a panel that is
    still laying itself out moves and resizes its items for a while."""
    seen = []

    def steady():
        value = read()
        seen.append(value)
        recent = seen[-reads:]
        return value if value and len(recent) == reads and recent.count(value) == reads else None

    try:
        return wait_for(what + " to hold still", steady, timeout, step)
    except Failure:
        raise Failure("%s never held still (last reads: %s)" % (what, seen[-reads:]))


def rect_distance(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    dx = max(0, bx - (ax + aw), ax - (bx + bw))
    dy = max(0, by - (ay + ah), ay - (by + bh))
    return (dx * dx + dy * dy) ** 0.5


class Session:
    """A fresh home with its own XDG folders, and the processes started for
    it, which close() ends (last started, first ended) before removing it."""

    def __init__(self, prefix):
        self.processes = []
        self.home = tempfile.mkdtemp(prefix=prefix)
        runtime = os.path.join(self.home, "runtime")
        os.mkdir(runtime, 0o700)
        self.env = dict(os.environ, HOME=self.home, XDG_RUNTIME_DIR=runtime,
                        XDG_CONFIG_HOME=os.path.join(self.home, "config"),
                        XDG_DATA_HOME=os.path.join(self.home, "data"),
                        XDG_CACHE_HOME=os.path.join(self.home, "cache"), LC_ALL="C.UTF-8",
                        TZ="Europe/Berlin")
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XAUTHORITY",
                     "SESSION_MANAGER"):
            self.env.pop(name, None)

    def start(self, argv, **kwargs):
        process = subprocess.Popen(argv, stdin=subprocess.DEVNULL, **kwargs)
        self.processes.append(process)
        return process

    def start_bus(self, argv):
        """Starts a dbus-daemon that prints its address; returns the address."""
        bus = self.start(argv + ["--nofork", "--print-address=1"], stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, env=self.env)
        return bus.stdout.readline().decode().strip()

    def close(self, grace=10):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(grace)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        shutil.rmtree(self.home, ignore_errors=True)

    def write_app_settings(self, settings):
        folder = os.path.join(self.env["XDG_CONFIG_HOME"], "farlook")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "settings.json"), "w") as f:
            json.dump(settings, f)


def shown_window_and_id(x_env, title, width=None):
    """(box, window id) of a shown window whose title begins with `title`
    (Qt adds " — Farlook" to a window's own), `width` wide when given, on the
    X server of `x_env`; None when there is none."""
    tree = subprocess.run(["xwininfo", "-root", "-tree"], env=x_env,
                          capture_output=True, text=True).stdout
    for match in re.finditer(r'^\s+(0x[0-9a-f]+) "%s[^"]*":.*?(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+)'
                             % re.escape(title), tree, re.M):
        if width is not None and int(match.group(2)) != width:
            continue
        info = subprocess.run(["xwininfo", "-id", match.group(1)], env=x_env,
                              capture_output=True, text=True).stdout
        if "IsViewable" in info:
            box = (int(match.group(4)), int(match.group(5)), int(match.group(2)), int(match.group(3)))
            return box, match.group(1)
    return None


def shown_window(x_env, title, width=None):
    """The box of a shown window (see shown_window_and_id), or None."""
    found = shown_window_and_id(x_env, title, width)
    return found[0] if found else None


def x_toplevel(x_env, window):
    """The child of the root window that holds `window` (its window
    manager's frame, or the window itself when it has none)."""
    while True:
        info = subprocess.run(["xwininfo", "-id", window, "-children"], env=x_env,
                              capture_output=True, text=True).stdout
        root = re.search(r"Root window id: (0x[0-9a-f]+)", info)
        parent = re.search(r"Parent window id: (0x[0-9a-f]+)", info)
        if not root or not parent or parent.group(1) == root.group(1):
            return window
        window = parent.group(1)


def x_stacking(x_env):
    """The root window's children from the bottom of the stack to its top,
    override-redirect windows included (_NET_CLIENT_LIST_STACKING names only
    managed ones): XQueryTree's order, which xwininfo prints top first."""
    info = subprocess.run(["xwininfo", "-root", "-children"], env=x_env,
                          capture_output=True, text=True).stdout
    return list(reversed(re.findall(r"^\s+(0x[0-9a-f]+)", info, re.M)))


def intersection(a, b):
    """The box shared by boxes a and b, or None."""
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    left, top = max(ax, bx), max(ay, by)
    right, bottom = min(ax + aw, bx + bw), min(ay + ah, by + bh)
    return (left, top, right - left, bottom - top) if right > left and bottom > top else None


def covering(lower, upper, upper_is_above):
    """How box `upper` lies over box `lower` ("" when it does not): they
    meet and upper_is_above() says the window of `upper` is stacked above."""
    shared = intersection(lower, upper)
    if shared is None or not upper_is_above():
        return ""
    return "%dx%d px at %d,%d" % (shared[2], shared[3], shared[0], shared[1])


def describe_boxes(**boxes):
    return ", ".join("%s %d,%d %dx%d" % ((name,) + tuple(box)) for name, box in boxes.items())


def shown_popover(x_env):
    """The shown popover: a window titled Farlook, 352 wide."""
    return shown_window(x_env, "Farlook", 352)


def open_close_open(click_item, popover, item, pause):
    """Three single clicks on the item, `pause` seconds apart as a person's
    are, open, close and open the popover; it opens within 50 px of the item.
    popover() is the shown popover's box, or None."""
    for click, shown in enumerate((True, False, True), 1):
        click_item()
        if shown:
            box = wait_for("click %d to open the popover" % click, popover, 10)
            distance = rect_distance(box, item)
            print("click %d opened the popover at %d,%d (%d px from the item)"
                  % (click, box[0], box[1], distance))
            if distance > 50:
                raise Failure("the popover is %d px from the item" % distance)
        else:
            wait_for("click %d to close the popover" % click, lambda: not popover(), 10)
            print("click %d closed it" % click)
        time.sleep(pause)
