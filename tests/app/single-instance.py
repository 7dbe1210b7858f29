#!/usr/bin/python3
"""One Farlook per session, with the real binary.

1. On Xvfb with a private session bus and a tray host: a second launch with the
   same config and data folders exits 0 (the time it takes is printed), one
   process is left, and
   the first one shows its popover.
2. Without any session bus: the lock file in the runtime folder sends the
   second launch away the same way.
3. The fast debug cadence for 30 s with a second launch midway: every break
   the running timer completed is in the history once.

usage: single-instance.py FARLOOK_BINARY
"""
import json
import os
import re
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SUPPORT = os.path.join(HERE, "..", "support")
PYTHON = "/usr/bin/python3"

sys.path.insert(0, SUPPORT)
from xvfb import XvfbError, start_xvfb  # noqa: E402


class Failure(Exception):
    pass


def wait_for(what, predicate, timeout=15.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(0.1)
    raise Failure("timed out waiting for " + what)


class Session:
    """Folders shared by every launch, and the peers; torn down in reverse."""

    def __init__(self, display=False, bus=True, tray=False):
        self.processes = []
        self.home = tempfile.mkdtemp(prefix="farlook-single-")
        runtime = os.path.join(self.home, "runtime")
        os.mkdir(runtime, 0o700)
        self.env = dict(os.environ,
                        XDG_RUNTIME_DIR=runtime,
                        HOME=self.home,
                        XDG_CONFIG_HOME=os.path.join(self.home, "config"),
                        XDG_DATA_HOME=os.path.join(self.home, "data"),
                        XDG_CACHE_HOME=os.path.join(self.home, "cache"),
                        QT_LOGGING_RULES="org.farlook.Farlook.*.info=true",
                        QT_QPA_PLATFORM="offscreen",
                        DBUS_SESSION_BUS_ADDRESS="disabled:",
                        TZ="Europe/Berlin", LC_ALL="C.UTF-8")
        self.env.pop("WAYLAND_DISPLAY", None)
        if display:
            self.env.update(DISPLAY=self.start_x_server(), QT_QPA_PLATFORM="xcb")
        if bus:
            daemon = self.start(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
            self.env["DBUS_SESSION_BUS_ADDRESS"] = daemon.stdout.readline().decode().strip()
        self.watcher = None
        if tray:
            self.watcher = self.start([PYTHON, os.path.join(SUPPORT, "sni-watcher.py")],
                                      stdout=subprocess.PIPE, env=self.env)
            if self.watcher.stdout.readline().decode().strip() != "ready":
                raise Failure("tray watcher double did not start")

    def start_x_server(self):
        try:
            return start_xvfb(self.start)
        except XvfbError as error:
            raise Failure(str(error))

    def settings(self, values):
        folder = os.path.join(self.env["XDG_CONFIG_HOME"], "farlook")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "settings.json"), "w") as f:
            json.dump(values, f)

    def start(self, argv, **kwargs):
        process = subprocess.Popen(argv, stdin=subprocess.DEVNULL, **kwargs)
        self.processes.append(process)
        return process

    def launch(self, binary, name):
        log_path = os.path.join(self.home, name + ".log")
        process = self.start([binary], env=self.env, stdout=open(log_path, "w"),
                             stderr=subprocess.STDOUT)
        process.log = lambda: open(log_path).read()
        return process

    def popover_shown(self):
        """The popover: a viewable top-level window 352 pixels wide."""
        tree = subprocess.run(["xwininfo", "-root", "-children"], env=self.env,
                              capture_output=True, text=True).stdout
        for line in tree.splitlines():
            if '"Farlook"' in line and " 352x" in line:
                window = line.split()[0]
                info = subprocess.run(["xwininfo", "-id", window], env=self.env,
                                      capture_output=True, text=True).stdout
                if "IsViewable" in info:
                    return True
        return False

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


def expect_second_leaves(session, binary, first):
    """The second launch exits 0 and the first is still there. The time it
    takes is printed; the bound only catches a launch that never leaves (a
    loaded machine can take seconds just to load the libraries)."""
    started = time.monotonic()
    second = session.launch(binary, "second")
    try:
        code = second.wait(15)
    except subprocess.TimeoutExpired:
        raise Failure("the second launch still runs after 15 s:\n" + second.log())
    if code != 0:
        raise Failure("the second launch exited with %d:\n%s" % (code, second.log()))
    if first.poll() is not None:
        raise Failure("the first launch ended:\n" + first.log())
    print("second launch left with 0 after %.2f s" % (time.monotonic() - started))
    return second, started


def tray_run(binary):
    session = Session(display=True, bus=True, tray=True)
    try:
        session.settings({"hasCompletedOnboarding": True})
        first = session.launch(binary, "first")
        try:
            wait_for("the tray host to be found",
                     lambda: "right click enabled on the status item" in first.log(), 30)
        except Failure as failure:
            raise Failure("%s:\n%s" % (failure, first.log()))
        if session.popover_shown():
            raise Failure("the popover is open before anyone asked")
        second, started = expect_second_leaves(session, binary, first)
        if "asked it to show itself" not in second.log():
            raise Failure("the second launch did not ask the first:\n" + second.log())
        wait_for("the first launch's popover", session.popover_shown, 10)
        # The promise is about the state 2 s after the second launch.
        time.sleep(max(0.0, 2 - (time.monotonic() - started)))
        if first.poll() is not None:
            raise Failure("the first launch ended:\n" + first.log())
        print("one process left; the first showed its popover")
    finally:
        session.close()


def no_bus_run(binary):
    session = Session(bus=False)
    try:
        session.settings({"hasCompletedOnboarding": True})
        first = session.launch(binary, "first")
        lock = os.path.join(session.env["XDG_RUNTIME_DIR"], "org.farlook.Farlook.lock")
        wait_for("the lock file", lambda: os.path.exists(lock))
        second, _ = expect_second_leaves(session, binary, first)
        if "already running" not in second.log():
            raise Failure("the second launch gave no reason:\n" + second.log())
        print("no session bus: the lock file kept the second launch away")
    finally:
        session.close()


def fast_cadence_run(binary):
    session = Session(bus=True)
    try:
        session.settings({"hasCompletedOnboarding": True, "debugFastCycle": True})
        first = session.launch(binary, "first")
        time.sleep(15)
        expect_second_leaves(session, binary, first)
        time.sleep(15)
        first.terminate()
        if first.wait(10) != 0:
            raise Failure("the first launch did not quit cleanly:\n" + first.log())
        completed = len(re.findall(r"^\[Farlook\] [0-9:]+ break complete \(today: ",
                                   first.log(), re.M))
        database = os.path.join(session.env["XDG_DATA_HOME"], "farlook", "Farlook.sqlite")
        with sqlite3.connect(database) as db:
            rows = db.execute("SELECT startedAt FROM BreakRecord WHERE outcomeRawValue = "
                              "'completed'").fetchall()
            counted = db.execute("SELECT COALESCE(SUM(breaksCompleted), 0) FROM DayRecord"
                                 ).fetchone()[0]
        starts = [row[0] for row in rows]
        print("breaks completed: %d echoed, %d recorded, %d counted"
              % (completed, len(starts), counted))
        if completed < 1:
            raise Failure("no break completed in 30 s:\n" + first.log())
        if len(starts) != completed or len(set(starts)) != len(starts) or counted != completed:
            raise Failure("breaks recorded %s, counted %d, for %d completed"
                          % (starts, counted, completed))
    finally:
        session.close()


def main():
    binary = sys.argv[1]
    try:
        tray_run(binary)
        no_bus_run(binary)
        fast_cadence_run(binary)
    except Failure as failure:
        print("FAIL:", failure)
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.stdout.reconfigure(line_buffering=True)
    sys.exit(main())
