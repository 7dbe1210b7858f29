"""A private desktop for driving the real farlook binary as a person would.

Session starts Xvfb on a display it picks itself, a private session bus, and
optionally the tray watcher double and the accessibility bus (so the app's
buttons, toggles and checkboxes can be found by their names and clicked where
they are drawn). Everything lives under one temporary home, so every run is a
new user. App starts the binary in that session with its output in a log.

Used by the real-binary scripts in tests/app with Debian's /usr/bin/python3.
"""
import json
import os
import re
import shutil
import sqlite3
import subprocess
import tempfile
import time

import dbus
import dbus.bus

from xvfb import XvfbError, start_xvfb

SUPPORT = os.path.dirname(os.path.abspath(__file__))
PYTHON = "/usr/bin/python3"
ACCESSIBLE = "org.a11y.atspi.Accessible"
COMPONENT = "org.a11y.atspi.Component"
ACTION = "org.a11y.atspi.Action"
STATE_ENABLED = 8
STATE_FOCUSABLE = 11
STATE_FOCUSED = 12
STATE_CHECKED = 4
STATE_SELECTED = 23
STATE_SHOWING = 25


class Failure(Exception):
    pass


# Generous: these tests share a machine of perhaps two cores with the whole
# suite, and a condition that holds returns at once.
PATIENCE = 60.0


def wait_for(what, predicate, timeout=PATIENCE):
    """Polls `predicate` until it returns something true, and returns that."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise Failure("timed out after %g s waiting for %s" % (timeout, what))
        time.sleep(0.1)


def hermetic_environment(home, runtime, **values):
    """An environment made only of this session's own folders and settings:
    nothing of the caller's (its bus, display, runtime folder, Qt variables or
    theme) leaks into the app under test. Only PATH is kept, to find programs."""
    env = {"PATH": os.environ.get("PATH", "/usr/local/bin:/usr/bin:/bin"),
           "HOME": home,
           "XDG_RUNTIME_DIR": runtime,
           "XDG_CONFIG_HOME": os.path.join(home, "config"),
           "XDG_DATA_HOME": os.path.join(home, "data"),
           "XDG_CACHE_HOME": os.path.join(home, "cache"),
           "QT_LOGGING_RULES": "org.farlook.Farlook.*.info=true",
           "TZ": "Europe/Berlin", "LC_ALL": "C.UTF-8"}
    env.update(values)
    return env


class Processes:
    """Programs started for a run, stopped in the reverse order (terminated,
    killed after 5 s)."""

    def __init__(self):
        self.processes = []

    def start(self, argv, **kwargs):
        process = subprocess.Popen(argv, stdin=subprocess.DEVNULL, **kwargs)
        self.processes.append(process)
        return process

    def stop_all(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()


class Session(Processes):
    """Xvfb, a session bus, the tray watcher and the accessibility bus, torn
    down in reverse order. Without a display the app runs offscreen; without a
    bus it finds none."""

    def __init__(self, with_tray=True, accessibility=False, screen="1280x800x24", display=True,
                 bus=True, watcher_process=None, prefix="farlook-session-"):
        super().__init__()
        self.apps = []
        self.home = tempfile.mkdtemp(prefix=prefix)
        try:
            self._start(with_tray, accessibility, screen, display, bus, watcher_process)
        except BaseException:
            self.close()
            raise

    def _start(self, with_tray, accessibility, screen, display, bus, watcher_process):
        # A runtime folder of the session's own that Qt accepts (0700, ours):
        # one it refused would send the app to the fallback every run of the
        # user shares, where another Farlook may hold the single-instance lock.
        runtime = os.path.join(self.home, "runtime")
        os.mkdir(runtime, 0o700)
        self.display = self._start_x_server(screen) if display else None
        self.env = hermetic_environment(
            self.home, runtime, DBUS_SESSION_BUS_ADDRESS="disabled:",
            **({"DISPLAY": self.display, "QT_QPA_PLATFORM": "xcb"} if display
               else {"QT_QPA_PLATFORM": "offscreen"}))
        self.bus_address = None
        if bus:
            # The bus starts the services it activates (the accessibility bus's
            # launcher, the desktop portal) in its own environment: this
            # session's runtime folder and display, not one every session shares.
            daemon = self.start(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=self.env)
            self.bus_address = daemon.stdout.readline().decode().strip()
            self.env["DBUS_SESSION_BUS_ADDRESS"] = self.bus_address
        self.watcher = None
        if with_tray:
            # A host is told apart by its process name: a link to the
            # interpreter under that name makes the double pose as it.
            interpreter = PYTHON
            if watcher_process:
                interpreter = os.path.join(self.home, watcher_process)
                os.symlink(PYTHON, interpreter)
            self.watcher = self.start([interpreter, os.path.join(SUPPORT, "sni-watcher.py")],
                                      stdout=subprocess.PIPE, env=self.env)
            line = self.watcher.stdout.readline().decode().strip()
            if line != "ready":
                raise Failure("watcher double did not start: " + line)
        self.a11y_bus = None
        if accessibility:
            # Qt registers its tree on the bus this launcher hands out; the
            # launcher starts that bus when it is first asked for it.
            self.start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                       env=self.env, stderr=subprocess.DEVNULL)
            session_bus = dbus.bus.BusConnection(self.bus_address)
            # Asked before the launcher holds its name, the bus would start a
            # second launcher, and both would put their bus at one path.
            wait_for("the accessibility bus launcher",
                     lambda: session_bus.name_has_owner("org.a11y.Bus"))
            address = wait_for("the accessibility bus", lambda: self._a11y_address(session_bus))
            self.a11y_bus = dbus.bus.BusConnection(address)
            self.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"

    @staticmethod
    def _a11y_address(session_bus):
        try:
            return str(session_bus.get_object("org.a11y.Bus", "/org/a11y/bus")
                       .GetAddress(dbus_interface="org.a11y.Bus"))
        except dbus.DBusException:
            return None

    def _start_x_server(self, screen):
        try:
            return start_xvfb(self.start, screen)
        except XvfbError as error:
            raise Failure(str(error))

    def close(self):
        self.stop_all()
        shutil.rmtree(self.home, ignore_errors=True)

    # Files of the person's account.

    def settings_path(self):
        return os.path.join(self.env["XDG_CONFIG_HOME"], "farlook", "settings.json")

    def read_settings(self):
        try:
            with open(self.settings_path()) as f:
                return json.load(f)
        except (OSError, ValueError):
            return {}

    def write_settings(self, settings):
        os.makedirs(os.path.dirname(self.settings_path()), exist_ok=True)
        with open(self.settings_path(), "w") as f:
            json.dump(settings, f)

    def database(self):
        """The history store, opened read-only so the app's writes go on."""
        path = os.path.join(self.env["XDG_DATA_HOME"], "farlook", "Farlook.sqlite")
        return sqlite3.connect("file:%s?mode=ro" % path, uri=True, timeout=5)

    # The screen.

    def windows(self):
        """Shown top-level windows: [(id, title, x, y, width, height)]."""
        tree = subprocess.run(["xwininfo", "-root", "-children"], env=self.env,
                              capture_output=True, text=True).stdout
        found = []
        for match in re.finditer(
                r'^\s+(0x[0-9a-f]+) "([^"]*)":.*?(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+)',
                tree, re.M):
            info = subprocess.run(["xwininfo", "-id", match.group(1)], env=self.env,
                                  capture_output=True, text=True).stdout
            if "IsViewable" in info:
                found.append((match.group(1), match.group(2), int(match.group(5)),
                              int(match.group(6)), int(match.group(3)), int(match.group(4))))
        return found

    def shown(self, title, width=None):
        return [w for w in self.windows() if w[1] == title and (width is None or w[4] == width)]

    def x11(self, *args):
        subprocess.run([PYTHON, os.path.join(SUPPORT, "x11-input.py")] + [str(a) for a in args],
                       env=self.env, check=True)

    def click(self, node):
        """Clicks the middle of an accessible node (see Accessibility.find)."""
        x, y, width, height = node["extents"]
        self.x11("click", x + width // 2, y + height // 2)

    def screenshot(self, path, window=None):
        """The whole screen, or only `window` (a row of windows())."""
        os.makedirs(os.path.dirname(path), exist_ok=True)
        target = window[0] if window else "root"
        subprocess.run(["import", "-display", self.display, "-window", target, path],
                       env=self.env, check=True)


def window_manager_running(session):
    check = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=session.env,
                           capture_output=True, text=True).stdout
    return "window id" in check


def openbox_log(session):
    try:
        with open(os.path.join(session.env["XDG_CACHE_HOME"], "openbox", "openbox.log")) as log:
            return log.read().strip().splitlines()[-1]
    except (OSError, IndexError):
        return "no log"


def start_window_manager(session, tries=3):
    """openbox, managing the session's screen. On a loaded machine a start now
    and then exits at once with "Failed to open the display" while every other
    client reaches the server, and waiting on it would only run out the clock:
    it is started again instead."""
    for attempt in range(1, tries + 1):
        wm = session.start(["openbox"], env=session.env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
        wait_for("the window manager",
                 lambda: wm.poll() is not None or window_manager_running(session))
        if wm.poll() is None:
            return wm
        if attempt == tries:
            raise Failure("openbox exited at start %d times: %s" % (tries, openbox_log(session)))
        print("openbox exited at start (%s); starting it again" % openbox_log(session))


class Accessibility:
    """The app's accessible tree as a screen reader reads it."""

    def __init__(self, session):
        self.session = session
        self.bus = session.a11y_bus
        self.last_error = None  # why the last read found nothing, for a failure's message
        self._pids = {}  # bus name -> process id, for names already asked about

    def _applications(self):
        """The applications the registry lists on the session's own accessibility
        bus: the app, for a moment after a restart the one before it, and other
        programs of the session (the desktop portal's backend registers too)."""
        registry = self.bus.get_object("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root")
        return registry.GetChildren(dbus_interface=ACCESSIBLE)

    def _pid_of(self, name):
        if name not in self._pids:
            self._pids[name] = int(self.bus.get_object("org.freedesktop.DBus", "/org/freedesktop/DBus")
                                   .GetConnectionUnixProcessID(name, dbus_interface="org.freedesktop.DBus"))
        return self._pids[name]

    def _app_under_test(self, applications):
        """The registry's entry of the newest Farlook this session started that
        still runs, found by its process rather than its place in the list."""
        running = [app.process.pid for app in reversed(self.session.apps)
                   if app.process.poll() is None]
        if not running:
            return None
        by_pid = {}
        for name, path in applications:
            try:
                by_pid.setdefault(self._pid_of(name), (name, path))
            except dbus.DBusException:
                continue  # gone since the registry listed it
        for pid in running:
            if pid in by_pid:
                return by_pid[pid]
        return None

    def _property(self, name, path, prop):
        return self.bus.get_object(name, path).Get(ACCESSIBLE, prop,
                                                   dbus_interface=dbus.PROPERTIES_IFACE)

    def nodes(self, details=False):
        """Every showing node: [{"role", "name", "extents" (screen x, y, w, h),
        "window" (the path of the top-level window it is in)}]; with details also
        "states" (a set of AT-SPI state numbers), "actions" (their names) and
        "description"."""
        found = []
        reading = "the registry"
        try:
            applications = self._applications()
            self.last_error = None
            app = self._app_under_test(applications)
            if app is None:
                self.last_error = "the app under test is not among the %d listed" % len(applications)
                return []
            reading = "the app " + app[0]
            self._walk(app[0], app[1], found, details)
        except dbus.DBusException as error:
            # The tree changes while it is read (a page is swapped): read again later.
            self.last_error = "%s: %s" % (reading, error.get_dbus_name())
            return []
        return found

    def _walk(self, name, path, found, details=False, window=None):
        node = self.bus.get_object(name, path)
        states = node.GetState(dbus_interface=ACCESSIBLE)
        showing = bool(states[STATE_SHOWING // 32] & (1 << (STATE_SHOWING % 32)))
        role = str(node.GetRoleName(dbus_interface=ACCESSIBLE))
        if role != "application" and not showing:
            return
        if role != "application":
            extents = tuple(int(v) for v in node.GetExtents(dbus.UInt32(0),
                                                              dbus_interface=COMPONENT))
            entry = {"role": role, "name": str(self._property(name, path, "Name")),
                     "extents": extents, "window": window}
            if details:
                entry["states"] = {i for i in range(64) if states[i // 32] & (1 << (i % 32))}
                entry["description"] = str(self._property(name, path, "Description"))
                interfaces = node.GetInterfaces(dbus_interface=ACCESSIBLE)
                entry["actions"] = [str(a[0]) for a in node.GetActions(dbus_interface=ACTION)] \
                    if ACTION in interfaces else []
                entry["ref"] = (name, path)
            found.append(entry)
        for child_name, child_path in node.GetChildren(dbus_interface=ACCESSIBLE):
            self._walk(child_name, child_path, found, details,
                       str(child_path) if role == "application" else window)

    def do_action(self, node, action):
        """Runs a node's named action (from nodes(details=True)), as a screen reader does."""
        name, path = node["ref"]
        index = node["actions"].index(action)
        self.bus.get_object(name, path).DoAction(index, dbus_interface=ACTION)

    def find(self, role, name):
        """The showing node of that role and name with a size, or None."""
        for node in self.nodes():
            if node["role"] == role and node["name"] == name and node["extents"][2] > 0:
                return node
        return None

    def wait_for(self, role, name, timeout=PATIENCE):
        return self.waiting("%s %r" % (role, name), lambda: self.find(role, name), timeout)

    def wait_gone(self, role, name, timeout=PATIENCE):
        self.waiting("%s %r to go" % (role, name), lambda: not self.find(role, name), timeout)

    def waiting(self, what, predicate, timeout=PATIENCE):
        """wait_for on the tree; a timeout says why the last read found nothing."""
        try:
            return wait_for(what, predicate, timeout)
        except Failure as failure:
            raise Failure("%s (last read of the tree: %s)"
                          % (failure, self.last_error or "no error")) from None


class Keyboard:
    """Keys typed with xdotool (XTEST) into the window with the input focus, as
    a person without a mouse types them; the accessibility tree is only read,
    to see where the keyboard is."""

    def __init__(self, session):
        self.session = session
        self.a11y = Accessibility(session)

    def focus_window(self, window):
        """Gives a window the input focus, as a window manager does when it opens."""
        subprocess.run(["xdotool", "windowfocus", "--sync", window[0]], env=self.session.env,
                       check=True)

    def press(self, *keys):
        subprocess.run(["xdotool", "key", "--delay", "60"] + list(keys), env=self.session.env,
                       check=True)

    def type(self, text):
        subprocess.run(["xdotool", "type", "--delay", "60", text], env=self.session.env,
                       check=True)

    def focused(self):
        nodes = [n for n in self.a11y.nodes(details=True) if STATE_FOCUSED in n["states"]]
        return nodes[-1] if nodes else None

    def wait_focus(self, role, name, timeout=PATIENCE):
        return self.a11y.waiting("the keyboard on %s %r" % (role, name), lambda: (
            lambda n: n if n and n["role"] == role and n["name"] == name else None)(
            self.focused()), timeout)

    def enter(self):
        """Tab into a window that opened with no control chosen (the popover, a break)."""
        if not self.focused():
            self.press("Tab")

    def move_to(self, role, name, key="Tab", limit=40):
        """Presses `key` until the keyboard is on that control (name None: any name)."""
        passed = []
        for _ in range(limit):
            now = self.a11y.waiting("a focused control", self.focused)
            if now["role"] == role and name in (None, now["name"]):
                return now
            passed.append("%s %r" % (now["role"], now["name"]))
            self.press(key)
            # The tree answers a moment after the key; wait for the focus to move on.
            wait_for("the focus to move from %r" % now["name"],
                     lambda: (lambda n: n and (n["role"], n["name"], n["extents"]) !=
                              (now["role"], now["name"], now["extents"]))(self.focused()))
        raise Failure("%s never reached %s %r, only %s" % (key, role, name, ", ".join(passed)))


class App:
    def __init__(self, session, binary):
        self.session = session
        self.log_path = os.path.join(session.home, "farlook-%d.log" % len(session.processes))
        self.log_file = open(self.log_path, "w")
        self.process = session.start([binary], env=session.env, stdout=self.log_file,
                                     stderr=subprocess.STDOUT)
        session.apps.append(self)

    def log(self):
        with open(self.log_path) as f:
            return f.read()

    def require_running(self):
        if self.process.poll() is not None:
            raise Failure("farlook ended early (%s):\n%s" % (self.process.returncode, self.log()))

    def count_log(self, pattern):
        return len(re.findall(pattern, self.log(), re.M))

    def wait_log(self, what, pattern, count=1, timeout=30.0):
        """Waits for `count` log lines matching `pattern`; fails at once if the app ends."""
        def seen():
            self.require_running()
            return self.count_log(pattern) >= count
        try:
            wait_for(what, seen, timeout)
        except Failure as failure:
            raise Failure("%s\n--- log:\n%s" % (failure, self.log()))

    def quit(self):
        self.process.terminate()
        code = self.process.wait(15)
        if code != 0:
            raise Failure("farlook exited with %d:\n%s" % (code, self.log()))


class Picture:
    """A screenshot's pixels, for finding what a person finds by its colour."""

    def __init__(self, path):
        data = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], check=True,
                              capture_output=True).stdout
        # P6 <width> <height> <max>\n<rgb bytes>
        header = data.split(maxsplit=4)
        self.width, self.height = int(header[1]), int(header[2])
        self.pixels = header[4] if len(header[4]) == self.width * self.height * 3 else \
            data[len(data) - self.width * self.height * 3:]

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.pixels[i:i + 3])

    def box_of(self, colour, region, tolerance=6):
        """The bounding box (x, y, width, height) of the pixels of `colour`
        inside `region` (x, y, width, height), or None."""
        rx, ry, rw, rh = region
        xs, ys = [], []
        for y in range(max(ry, 0), min(ry + rh, self.height)):
            for x in range(max(rx, 0), min(rx + rw, self.width)):
                if all(abs(a - b) <= tolerance for a, b in zip(self.pixel(x, y), colour)):
                    xs.append(x)
                    ys.append(y)
        if not xs:
            return None
        return min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1
