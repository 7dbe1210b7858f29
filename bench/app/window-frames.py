#!/usr/bin/python3
"""What the app's open windows cost when nobody touches them: frames drawn a
second and wakeups a second by thread, per situation. A benchmark, not a test.

  bench/app/window-frames.py [--settle S] [--window S] [--shots DIR]
                             [--workrave] [--install-workrave]
                             NAME=FARLOOK_BINARY [NAME=BINARY ...]

Each build runs on its own Xvfb with openbox, its own session bus and tray
host double, and a person whose pointer rests; all builds go through the same
situations in step and are measured over the same windows, side by side:

  tray only        no window open
  popover          the tray popover open
  settings         the settings window open (from the popover's footer)
  dashboard        the main window on its first tab (screen time, hero ring)
  breaks, tasks    the main window on the other tabs (Right arrow on the tabs)
  minimised        the main window back on the dashboard, then minimised

With --workrave, Workrave (Debian's package; --install-workrave installs it
with apt-get first) runs beside them on an X server and bus of its own, its
status window open all along and a pointer that moves every 2 s, so its
timers run: a peer measured over the same windows (its frames are not counted).

Today starts with --screen-time hours of screen time in the history (3 by
default; 0 for none), so today's bar and figures grow every second as after a
morning's work. The settings say onboarding is done and the cadence is the
default, so no break falls in the run. Frames are the lines the scene graph's render loop
logs (qt.scenegraph.time.renderloop); wakeups are the voluntary context
switches of every thread (/proc/<pid>/task/*/status). Writing that log costs
the app a few percent of its CPU, which Workrave does not pay, so each build
runs twice, in step: the copy that logs its frames gives the frames, and a
copy that logs nothing gives the CPU and the wakeups. Add
QSG_RHI_BACKEND=opengl to the environment to draw with OpenGL instead of the
software renderer the app picks where there is no GPU.
"""
import argparse
import datetime
import json
import os
import re
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time
import zoneinfo

HERE = os.path.dirname(os.path.abspath(__file__))
SUPPORT = os.path.join(HERE, "..", "..", "tests", "support")
PYTHON = "/usr/bin/python3"
sys.path.insert(0, SUPPORT)
from desktopsession import Processes, hermetic_environment  # noqa: E402
from xvfb import start_xvfb  # noqa: E402

FRAME = re.compile(rb"Frame rendered")


def wait_for(what, predicate, timeout=30.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(0.1)
    raise RuntimeError("timed out waiting for " + what)


class Run(Processes):
    """One build on its own X server, bus and tray host."""

    def __init__(self, name, binary, screen_time_hours, log_frames):
        self.name = name
        self.log_frames = log_frames
        self.binary = os.path.realpath(binary)
        super().__init__()
        self.home = tempfile.mkdtemp(prefix="farlook-frames-")
        runtime = os.path.join(self.home, "runtime")
        os.mkdir(runtime, 0o700)
        self.display = start_xvfb(self.start, screen="1920x1200x24")
        bus = self.start(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        address = bus.stdout.readline().decode().strip()
        # The caller's choice of renderer (QSG_RHI_BACKEND) is kept; nothing else.
        self.env = hermetic_environment(
            self.home, runtime, DISPLAY=self.display, DBUS_SESSION_BUS_ADDRESS=address,
            QT_QPA_PLATFORM="xcb",
            QT_LOGGING_RULES="qt.scenegraph.time.renderloop.debug=%s" % str(log_frames).lower(),
            **{name: os.environ[name] for name in ("QSG_RHI_BACKEND",) if name in os.environ})
        os.makedirs(os.path.join(self.home, "config", "farlook"))
        with open(os.path.join(self.home, "config", "farlook", "settings.json"), "w") as f:
            json.dump({"hasCompletedOnboarding": True, "idleMode": "off"}, f)
        if screen_time_hours > 0:
            self.record_screen_time(screen_time_hours * 3600)
        self.watcher = self.start([PYTHON, os.path.join(SUPPORT, "sni-watcher.py")],
                                  stdout=subprocess.PIPE, env=self.env)
        if self.watcher.stdout.readline().decode().strip() != "ready":
            raise RuntimeError("tray host double did not start")
        self.start(["openbox"], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.log_path = os.path.join(self.home, "farlook.log")
        self.log = open(self.log_path, "wb")
        self.app = self.start([self.binary], env=self.env, stdout=self.log, stderr=subprocess.STDOUT)
        line = self.watcher.stdout.readline().decode().split()
        if not line or line[0] != "registered":
            raise RuntimeError("%s: the tray icon did not register" % name)
        self.item = (line[1], line[2])

    def record_screen_time(self, seconds):
        """A first start makes the history; then today holds `seconds` of
        screen time, as after a morning's work, so today's bar and figures
        grow with every second the run lasts."""
        path = os.path.join(self.env["XDG_DATA_HOME"], "farlook", "Farlook.sqlite")

        def has_days():
            try:
                with sqlite3.connect("file:%s?mode=ro" % path, uri=True) as db:
                    return db.execute("SELECT count(*) FROM sqlite_master"
                                      " WHERE name = 'DayRecord'").fetchone()[0] == 1
            except sqlite3.Error:
                return False

        first = self.start([self.binary], env=self.env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.STDOUT)
        wait_for("the history file", has_days)
        first.terminate()
        first.wait(timeout=30)
        now = datetime.datetime.now(zoneinfo.ZoneInfo(self.env["TZ"]))
        day_start = int(now.replace(hour=0, minute=0, second=0, microsecond=0).timestamp() * 1000)
        with sqlite3.connect(path) as db:
            db.execute("INSERT OR IGNORE INTO DayRecord (startOfDay) VALUES (?)", (day_start,))
            db.execute("UPDATE DayRecord SET activeSeconds = ? WHERE startOfDay = ?",
                       (seconds, day_start))

    def close(self):
        self.stop_all()
        shutil.rmtree(self.home, ignore_errors=True)

    def x11(self, *args):
        subprocess.run([PYTHON, os.path.join(SUPPORT, "x11-input.py")] + [str(a) for a in args],
                       env=self.env, check=True)

    def windows(self):
        """Shown top-level windows: [(id, title, x, y, width, height)]."""
        tree = subprocess.run(["xwininfo", "-root", "-tree"], env=self.env,
                              capture_output=True, text=True).stdout
        found = []
        for match in re.finditer(r'^\s+(0x[0-9a-f]+) "([^"]*)":.*?(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+)',
                                 tree, re.M):
            window_id, title = match.group(1), match.group(2)
            info = subprocess.run(["xwininfo", "-id", window_id], env=self.env,
                                  capture_output=True, text=True).stdout
            if "IsViewable" in info and "Farlook" in title:
                found.append((window_id, title, int(match.group(5)), int(match.group(6)),
                              int(match.group(3)), int(match.group(4))))
        return found

    def shown(self, title, width=None):
        return [w for w in self.windows() if w[1] == title and (width is None or w[4] == width)]

    def activate_item(self):
        subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=" + self.item[0], self.item[1],
                        "org.kde.StatusNotifierItem.Activate", "int32:1000", "int32:5"],
                       env=self.env, check=True, capture_output=True)

    def frames(self):
        self.log.flush()
        with open(self.log_path, "rb") as f:
            return len(FRAME.findall(f.read()))

    def switches(self):
        """{(tid, name): voluntary switches} for every thread of the app."""
        found = {}
        folder = "/proc/%d/task" % self.app.pid
        for tid in os.listdir(folder):
            try:
                with open(os.path.join(folder, tid, "status")) as f:
                    text = f.read()
            except OSError:
                continue
            name = re.search(r"^Name:\s*(.*)$", text, re.M).group(1).strip().replace(" ", "_")
            count = int(re.search(r"^voluntary_ctxt_switches:\s*(\d+)", text, re.M).group(1))
            found[(tid, name)] = count
        return found

    def cpu_ns(self):
        total = 0
        folder = "/proc/%d/task" % self.app.pid
        for tid in os.listdir(folder):
            try:
                with open(os.path.join(folder, tid, "schedstat")) as f:
                    total += int(f.read().split()[0])
            except OSError:
                pass
        return total


class WorkraveRun(Processes):
    """Workrave's status window on its own X server and bus, as a peer."""

    def __init__(self):
        self.name = "workrave"
        super().__init__()
        self.home = tempfile.mkdtemp(prefix="farlook-frames-workrave-")
        runtime = os.path.join(self.home, "runtime")
        os.mkdir(runtime, 0o700)
        self.display = start_xvfb(self.start, screen="1920x1200x24")
        bus = self.start(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        address = bus.stdout.readline().decode().strip()
        self.env = hermetic_environment(self.home, runtime, DISPLAY=self.display,
                                        DBUS_SESSION_BUS_ADDRESS=address)
        self.start(["openbox"], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.app = self.start(["workrave"], env=self.env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
        wait_for("Workrave's status window", self.status_window_shown)
        # Its timers run only while someone uses the machine.
        self.moving = True
        self.mover = threading.Thread(target=self.move_pointer, daemon=True)
        self.mover.start()

    def status_window_shown(self):
        tree = subprocess.run(["xwininfo", "-root", "-tree"], env=self.env,
                              capture_output=True, text=True).stdout
        for match in re.finditer(r'^\s+(0x[0-9a-f]+) "Workrave":', tree, re.M):
            info = subprocess.run(["xwininfo", "-id", match.group(1)], env=self.env,
                                  capture_output=True, text=True).stdout
            if "IsViewable" in info:
                return True
        return False

    def move_pointer(self):
        step = 0
        while self.moving:
            subprocess.run(["xdotool", "mousemove", str(400 + step % 2), "400"], env=self.env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            step += 1
            time.sleep(2)

    def close(self):
        self.moving = False
        self.stop_all()
        shutil.rmtree(self.home, ignore_errors=True)

    def frames(self):
        return 0

    switches = Run.switches
    cpu_ns = Run.cpu_ns


def measure(runs, seconds):
    """{run name: (frames/s, CPU %, wakeups/s, {thread: wakeups/s})} over one window."""
    before = {r.name: (r.frames(), r.cpu_ns(), r.switches(), time.monotonic()) for r in runs}
    time.sleep(seconds)
    result = {}
    for r in runs:
        frames0, cpu0, switches0, t0 = before[r.name]
        elapsed = time.monotonic() - t0
        switches1 = r.switches()
        threads = {}
        for key, count in switches1.items():
            name = key[1] if key in switches0 else key[1] + "(new)"
            threads[name] = threads.get(name, 0) + (count - switches0.get(key, 0)) / elapsed
        result[r.name] = ((r.frames() - frames0) / elapsed, 100 * (r.cpu_ns() - cpu0) / 1e9 / elapsed,
                          sum(threads.values()), threads)
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--settle", type=float, default=4)
    parser.add_argument("--window", type=float, default=20)
    parser.add_argument("--shots", help="a folder for a screenshot of each build in each situation")
    parser.add_argument("--screen-time", type=float, default=3, metavar="HOURS",
                        help="today's screen time before the run starts (3)")
    parser.add_argument("--workrave", action="store_true",
                        help="measure Workrave's status window beside the builds")
    parser.add_argument("--install-workrave", action="store_true",
                        help="install Debian's workrave package first (root), and measure it")
    parser.add_argument("builds", nargs="+", metavar="NAME=BINARY")
    args = parser.parse_args()
    if args.install_workrave and not shutil.which("workrave"):
        subprocess.run(["apt-get", "install", "-y", "--no-install-recommends", "workrave"],
                       check=True)
    if (args.workrave or args.install_workrave) and not shutil.which("workrave"):
        parser.error("no workrave here: install Debian's package, or pass --install-workrave")
    runs = []
    # Per build, its copy that logs its frames.
    counters = {}
    peers = []
    table = []
    try:
        for spec in args.builds:
            name, _, binary = spec.partition("=")
            runs.append(Run(name, binary, args.screen_time, log_frames=False))
            counters[name] = Run(name + "-frames", binary, args.screen_time, log_frames=True)
        if args.workrave or args.install_workrave:
            peers.append(WorkraveRun())

        def situation(label, setup):
            for r in runs + list(counters.values()):
                setup(r)
            time.sleep(args.settle)
            if args.shots:
                os.makedirs(args.shots, exist_ok=True)
                for r in runs:
                    subprocess.run(["import", "-display", r.display, "-window", "root",
                                    os.path.join(args.shots, "%s-%s.png" % (r.name, label.replace(" ", "-")))],
                                   check=True)
            table.append((label, measure(runs + list(counters.values()) + peers, args.window)))
            print("measured:", label, flush=True)

        def nothing(r):
            pass

        def open_popover(r):
            r.activate_item()
            wait_for("the popover", lambda: r.shown("Farlook", 352))

        def open_settings(r):
            _, _, x, y, width, height = r.shown("Farlook", 352)[0]
            r.x11("click", x + 12 + 4 * 32 + 15, y + height - 8 - 13)
            wait_for("the settings window", lambda: r.shown("Settings — Farlook"))
            wait_for("the popover to close", lambda: not r.shown("Farlook", 352))

        def open_main(r):
            for window in r.shown("Settings — Farlook"):
                r.x11("close", window[0])
            wait_for("the settings window to close", lambda: not r.shown("Settings — Farlook"))
            # The popover's first footer button opens the dashboard.
            r.activate_item()
            _, _, x, y, width, height = wait_for("the popover", lambda: r.shown("Farlook", 352))[0]
            r.x11("click", x + 12 + 15, y + height - 8 - 13)
            wait_for("the main window", lambda: r.shown("Farlook", 1040))

        def next_tab(r):
            r.x11("key", "Right")

        def minimise(r):
            r.x11("key", "Left")
            r.x11("key", "Left")
            time.sleep(1)
            window = wait_for("the main window", lambda: r.shown("Farlook", 1040))[0][0]
            subprocess.run(["xdotool", "windowminimize", window], env=r.env, check=True)
            wait_for("the main window to be minimised", lambda: not r.shown("Farlook", 1040))

        situation("tray only", nothing)
        situation("popover", open_popover)
        situation("settings", open_settings)
        situation("dashboard", open_main)
        situation("breaks tab", next_tab)
        situation("tasks tab", next_tab)
        situation("minimised", minimise)
    except RuntimeError as error:
        # What was measured before a window went missing is still worth its table.
        print("stopped:", error, flush=True)
        failed = True
    else:
        failed = False
    finally:
        for r in runs + list(counters.values()) + peers:
            r.close()

    backend = os.environ.get("QSG_RHI_BACKEND", "software (no GPU)")
    print("\nwindows left open, %s s windows after %s s settle, drawn with %s" % (args.window, args.settle, backend))
    header = "%-12s" % "situation" + "".join("  %-30s" % (r.name + ": frames/s CPU% wakeups/s") for r in runs)
    header += "".join("  %-30s" % (p.name + ": CPU% wakeups/s") for p in peers)
    print(header)
    for label, result in table:
        print("%-12s" % label
              + "".join("  %8.1f %8.3f %12.2f%2s" % (result[counters[r.name].name][0], *result[r.name][1:3], "")
                        for r in runs)
              + "".join("  %8s %8.3f %12.2f%2s" % ("", *result[p.name][1:3], "") for p in peers))
    print("\nwakeups/s by thread (threads above 0.5/s)")
    for label, result in table:
        for r in runs + peers:
            threads = sorted(result[r.name][3].items(), key=lambda kv: -kv[1])
            shown = ", ".join("%s %.1f" % kv for kv in threads if kv[1] >= 0.5)
            print("%-12s %-8s %s" % (label, r.name, shown))
    if failed:
        sys.exit(1)


if __name__ == "__main__":
    main()
