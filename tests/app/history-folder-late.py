#!/usr/bin/python3
"""A history folder that appears after the start loses no break, in the real
binary.

The data folder is a link to a folder on a drive that is not there yet, as
when the history lives on a drive mounted after login. The app starts with the
fast debug cadence; 15 s later, once a break has ended, the folder appears.
The session runs on until three breaks have ended after that, then quits:
every break the engine recorded ("break complete" on its echo) is in the
history, those that ended before the folder came among them.

usage: history-folder-late.py FARLOOK_BINARY
"""
import os
import re
import sqlite3
import sys
import time

sys.dont_write_bytecode = True  # nothing left in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from desktopsession import App, Failure, Session, wait_for  # noqa: E402

BREAK_ENDED = r"^\[Farlook\] \S+ (break complete|break skipped)"
WORK_BEGINS = r"^\[Farlook\] \S+ work 10 s"
APPEARS_AFTER = 15


def stored_breaks(path):
    """The break records in the history, or None while it cannot be read."""
    if not os.path.exists(path):
        return None
    try:
        with sqlite3.connect("file:%s?mode=ro" % path, uri=True, timeout=5) as db:
            return db.execute("SELECT COUNT(*) FROM BreakRecord").fetchone()[0]
    except sqlite3.Error:
        return None


def run(binary):
    # Offscreen, without a bus: no idle input, so each fast break ends by itself.
    session = Session(with_tray=False, display=False, bus=False)
    try:
        session.write_settings({"hasCompletedOnboarding": True, "debugFastCycle": True,
                                "idleMode": "off"})
        drive = os.path.join(session.home, "drive")
        target = os.path.join(drive, "farlook")
        os.makedirs(session.env["XDG_DATA_HOME"])
        folder = os.path.join(session.env["XDG_DATA_HOME"], "farlook")
        os.symlink(target, folder)
        database = os.path.join(target, "Farlook.sqlite")

        app = App(session, binary)
        started = time.monotonic()
        app.wait_log("the timer to start", WORK_BEGINS, timeout=60)
        wait_for("the drive's moment", lambda: time.monotonic() - started >= APPEARS_AFTER or None,
                 APPEARS_AFTER + 1)
        # A break that ended while the folder was missing is the one at stake:
        # on a slow start the first one may come a moment after the 15 s.
        app.wait_log("a break to end before the folder comes", BREAK_ENDED, timeout=60)
        before = app.count_log(BREAK_ENDED)
        os.makedirs(target)
        print("the folder appeared %.1f s after the start; %d break(s) had ended"
              % (time.monotonic() - started, before))

        app.wait_log("three more breaks", BREAK_ENDED, count=before + 3, timeout=120)
        ended = app.count_log(BREAK_ENDED)
        # The last break's record follows its echo on the store's thread.
        try:
            wait_for("%d breaks in the history" % ended,
                     lambda: (stored_breaks(database) or 0) >= ended, 30)
        except Failure as failure:
            raise Failure("%s (it holds %s):\n%s" % (failure, stored_breaks(database), app.log()))
        app.quit()
        ended = app.count_log(BREAK_ENDED)
        stored = stored_breaks(database)
        print("%d break(s) ended in the session, %s in the history" % (ended, stored))
        if stored != ended:
            raise Failure("%d breaks ended but the history holds %s:\n%s"
                          % (ended, stored, app.log()))
        # Said while the link led nowhere, naming the folder it stands for.
        missing = (r"history cannot be opened yet \(cannot create the folder %s: "
                   r"%s is a link to .*, which is missing\): writes wait"
                   % (re.escape(folder), re.escape(folder)))
        if not re.search(missing, app.log()):
            raise Failure("the store said nothing about the missing folder:\n" + app.log())
    finally:
        session.close()


def main():
    try:
        run(sys.argv[1])
    except Failure as failure:
        print("FAIL:", failure)
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.stdout.reconfigure(line_buffering=True)
    sys.exit(main())
