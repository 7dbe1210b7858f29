#!/usr/bin/python3
"""One Farlook per session, with the real binary.

1. On Xvfb with a private session bus and a tray host: a second launch with the
   same config and data folders exits 0 (the time it takes is printed), one
   process is left, and
   the first one shows its popover.
2. Without any session bus: the lock file in the runtime folder sends the
   second launch away the same way.
3. The fast debug cadence with a second launch between two completed breaks: every break
   the running timer completed is in the history once.

usage: single-instance.py FARLOOK_BINARY
"""
import os
import re
import sqlite3
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SUPPORT = os.path.join(HERE, "..", "support")
PYTHON = "/usr/bin/python3"

sys.path.insert(0, SUPPORT)
import desktopsession  # noqa: E402
from desktopsession import Failure  # noqa: E402


def wait_for(what, predicate, timeout=15.0):
    return desktopsession.wait_for(what, predicate, timeout)


class Session(desktopsession.Session):
    """Folders shared by every launch, and the peers."""

    def __init__(self, display=False, bus=True, tray=False):
        super().__init__(with_tray=tray, display=display, bus=bus, prefix="farlook-single-")

    def settings(self, values):
        self.write_settings(values)

    def launch(self, binary, name):
        log_path = os.path.join(self.home, name + ".log")
        process = self.start([binary], env=self.env, stdout=open(log_path, "w"),
                             stderr=subprocess.STDOUT)
        process.log = lambda: open(log_path).read()
        return process

    def popover_shown(self):
        """The popover: a shown top-level window titled Farlook, 352 pixels wide."""
        return bool(self.shown("Farlook", width=352))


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


def completed_breaks(process):
    return len(re.findall(r"^\[Farlook\] [0-9:]+ break complete \(today: ", process.log(), re.M))


def fast_cadence_run(binary):
    session = Session(bus=True)
    try:
        session.settings({"hasCompletedOnboarding": True, "debugFastCycle": True})
        first = session.launch(binary, "first")
        # A break before the second launch and one after it: the states the
        # timer reaches, not a time, however slowly a busy machine runs it.
        wait_for("a break to complete", lambda: completed_breaks(first) >= 1, 60)
        expect_second_leaves(session, binary, first)
        before = completed_breaks(first)
        wait_for("a break after the second launch",
                 lambda: completed_breaks(first) > before, 60)
        first.terminate()
        if first.wait(10) != 0:
            raise Failure("the first launch did not quit cleanly:\n" + first.log())
        completed = completed_breaks(first)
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
            raise Failure("no break completed:\n" + first.log())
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
