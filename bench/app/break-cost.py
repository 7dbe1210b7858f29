#!/usr/bin/python3
"""What a break costs to show, per display: the app's CPU (all its threads,
including the renderer's) and frames a second while the break overlays are up,
on 1, 2 and 4 monitors of 1920x1080. A benchmark, not a test.

  bench/app/break-cost.py [--monitors 1,2,4] [--break S] [--window S] [--shots DIR]
                          NAME=FARLOOK_BINARY [NAME=BINARY ...]

For each monitor count every build runs at once, each on its own Xorg with
that many monitors (tests/support/with-monitors.sh), its own session bus and
tray host double, so they share the machine's load and are measured over the
same window. The settings make the first break come 60 s after the start
(the shortest work interval) and last --break seconds (default 20, the
default short break); no warning panel. The window starts 3 s after every
overlay is shown. Add QSG_RHI_BACKEND=opengl to the environment to draw with
OpenGL (Mesa's llvmpipe where there is no GPU) instead of in software.
With --shots, a screenshot of each build's screen is taken in the window.
"""
import argparse
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SUPPORT = os.path.join(HERE, "..", "..", "tests", "support")
sys.path.insert(0, SUPPORT)
from desktopsession import Processes, hermetic_environment  # noqa: E402
PYTHON = "/usr/bin/python3"
FRAME = re.compile(rb"Frame rendered")


class Run(Processes):
    def __init__(self, name, binary, monitors, break_seconds):
        self.name = name
        self.monitors = monitors
        super().__init__()
        self.home = tempfile.mkdtemp(prefix="farlook-breakcost-")
        runtime = os.path.join(self.home, "runtime")
        os.mkdir(runtime, 0o700)
        self.server = subprocess.Popen(
            [os.path.join(SUPPORT, "with-monitors.sh"), str(monitors), "sh", "-c",
             'echo "$DISPLAY"; exec sleep 100000'],
            stdout=subprocess.PIPE, stdin=subprocess.DEVNULL, start_new_session=True)
        self.display = self.server.stdout.readline().decode().strip()
        if not self.display:
            raise RuntimeError("no X server with %d monitors" % monitors)
        bus = self.start(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        address = bus.stdout.readline().decode().strip()
        # The caller's choice of renderer (QSG_RHI_BACKEND) is kept; nothing else.
        self.env = hermetic_environment(
            self.home, runtime, DISPLAY=self.display, DBUS_SESSION_BUS_ADDRESS=address,
            QT_QPA_PLATFORM="xcb", QT_LOGGING_RULES="qt.scenegraph.time.renderloop.debug=true",
            **{name: os.environ[name] for name in ("QSG_RHI_BACKEND",) if name in os.environ})
        watcher = self.start([PYTHON, os.path.join(SUPPORT, "sni-watcher.py")],
                             stdout=subprocess.PIPE, env=self.env)
        if watcher.stdout.readline().decode().strip() != "ready":
            raise RuntimeError("tray host double did not start")
        os.makedirs(os.path.join(self.home, "config", "farlook"))
        with open(os.path.join(self.home, "config", "farlook", "settings.json"), "w") as f:
            json.dump({"hasCompletedOnboarding": True, "idleMode": "off", "workIntervalSeconds": 60,
                       "breakDurationSeconds": break_seconds, "warningHUDEnabled": False}, f)
        self.log_path = os.path.join(self.home, "farlook.log")
        self.log = open(self.log_path, "wb")
        self.app = self.start([os.path.realpath(binary)], env=self.env, stdout=self.log,
                              stderr=subprocess.STDOUT)

    def close(self):
        self.stop_all()
        try:
            os.killpg(self.server.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        self.server.wait()
        shutil.rmtree(self.home, ignore_errors=True)

    def overlays_shown(self):
        tree = subprocess.run(["xwininfo", "-root", "-children"], env=self.env,
                              capture_output=True, text=True).stdout
        shown = 0
        for window_id in re.findall(r"^\s+(0x[0-9a-f]+) .*1920x1080\+", tree, re.M):
            info = subprocess.run(["xwininfo", "-id", window_id], env=self.env,
                                  capture_output=True, text=True).stdout
            shown += "IsViewable" in info
        return shown

    def frames(self):
        self.log.flush()
        with open(self.log_path, "rb") as f:
            return len(FRAME.findall(f.read()))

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


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--monitors", default="1,2,4")
    parser.add_argument("--break", dest="break_seconds", type=float, default=20)
    parser.add_argument("--window", type=float, default=12)
    parser.add_argument("--shots")
    parser.add_argument("builds", nargs="+", metavar="NAME=BINARY")
    args = parser.parse_args()
    builds = [spec.partition("=")[::2] for spec in args.builds]
    rows = []
    for monitors in [int(m) for m in args.monitors.split(",")]:
        runs = []
        try:
            for name, binary in builds:
                runs.append(Run(name, binary, monitors, args.break_seconds))
            deadline = time.monotonic() + 150
            while time.monotonic() < deadline and any(r.overlays_shown() < monitors for r in runs):
                time.sleep(0.2)
            for r in runs:
                if r.overlays_shown() < monitors:
                    raise RuntimeError("%s: the break's %d overlays did not show" % (r.name, monitors))
            time.sleep(3)
            before = [(r.cpu_ns(), r.frames(), time.monotonic()) for r in runs]
            if args.shots:
                os.makedirs(args.shots, exist_ok=True)
                for r in runs:
                    subprocess.run(["import", "-display", r.display, "-window", "root",
                                    os.path.join(args.shots, "break-%s-%dmon.png" % (r.name, monitors))],
                                   check=True)
            time.sleep(max(0.0, args.window - (time.monotonic() - before[0][2])))
            for r, (cpu0, frames0, t0) in zip(runs, before):
                elapsed = time.monotonic() - t0
                cpu = 100 * (r.cpu_ns() - cpu0) / 1e9 / elapsed
                rows.append((monitors, r.name, cpu, cpu / monitors, (r.frames() - frames0) / elapsed))
            print("measured %d monitor(s)" % monitors, flush=True)
        finally:
            for r in runs:
                r.close()
    backend = os.environ.get("QSG_RHI_BACKEND", "software (no GPU)")
    print("\na %g s break, %g s window from 3 s after the overlays showed, drawn with %s"
          % (args.break_seconds, args.window, backend))
    print("%-9s %-10s %9s %13s %9s" % ("monitors", "build", "CPU %", "CPU %/display", "frames/s"))
    for row in rows:
        print("%-9d %-10s %9.1f %13.1f %9.1f" % row)


if __name__ == "__main__":
    sys.exit(main())
