#!/usr/bin/python3
"""Starting into a pause over a day that already holds one, many times.

A new account with the onboarding done and idle pausing at a 15-s
threshold, on its own X server with a window manager (openbox) and no tray
host, so the main window opens by itself a few seconds after the start. The
history holds a pause for today. After the server has seen no input for
longer than the threshold, the binary is started STARTS times (10 unless
given): each time it must pause for idle, show the main window (which the
window manager places and sizes while today's figures arrive), stay up while
the dashboard fills, and quit cleanly on SIGTERM.

usage: paused-start.py FARLOOK_BINARY [STARTS]
"""
import datetime
import os
import re
import sqlite3
import subprocess
import sys
import time
import zoneinfo

sys.dont_write_bytecode = True  # nothing left in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from desktopsession import App, Failure, Session, start_window_manager, wait_for  # noqa: E402

STARTS = 10
IDLE_THRESHOLD = 15
# How long each start is watched once its main window is up: the dashboard
# loads today's history and lays out its figures again in that time.
WATCH_SECONDS = 4


def history_tables(session):
    try:
        with session.database() as db:
            return db.execute("SELECT count(*) FROM sqlite_master WHERE name = 'PauseRecord'") \
                .fetchone()[0] == 1
    except Exception:  # not made yet
        return False


def record_pause_today(session, binary):
    """A first start makes the history; then one idle pause is written for today."""
    app = App(session, binary)
    wait_for("the history file", lambda: history_tables(session))
    app.quit()
    zone = zoneinfo.ZoneInfo(session.env["TZ"])
    now = datetime.datetime.now(zone)
    day_start = now.replace(hour=0, minute=0, second=0, microsecond=0)
    ms = lambda moment: int(moment.timestamp() * 1000)
    started = day_start + (now - day_start) / 2
    path = os.path.join(session.env["XDG_DATA_HOME"], "farlook", "Farlook.sqlite")
    with sqlite3.connect(path) as db:
        db.execute("INSERT OR IGNORE INTO DayRecord (startOfDay) VALUES (?)", (ms(day_start),))
        (day,) = db.execute("SELECT id FROM DayRecord WHERE startOfDay = ?",
                            (ms(day_start),)).fetchone()
        db.execute("INSERT INTO PauseRecord (startedAt, seconds, kindRawValue, day)"
                   " VALUES (?, 120, 'idle', ?)", (ms(started), day))
        db.execute("UPDATE DayRecord SET pausedSeconds = pausedSeconds + 120 WHERE id = ?", (day,))


def main_window_shown(session):
    """The main window, mapped inside the window manager's frame."""
    tree = subprocess.run(["xwininfo", "-root", "-tree"], env=session.env,
                          capture_output=True, text=True).stdout
    for match in re.finditer(r'^\s+(0x[0-9a-f]+) "Farlook":.*?(\d+)x(\d+)\+', tree, re.M):
        if int(match.group(2)) == 352:  # the popover
            continue
        info = subprocess.run(["xwininfo", "-id", match.group(1)], env=session.env,
                              capture_output=True, text=True).stdout
        if "IsViewable" in info:
            return match.group(1)
    return None


def start_paused(session, binary, run):
    app = App(session, binary)
    app.wait_log("an idle pause at the start", r"paused \(userIdle")
    wait_for("the main window", lambda: (app.require_running(), main_window_shown(session))[1],
             timeout=30)
    deadline = time.monotonic() + WATCH_SECONDS
    while time.monotonic() < deadline:
        app.require_running()
        time.sleep(0.1)
    app.quit()
    print("start %d: paused, main window shown, quit cleanly" % run)


def main():
    binary = sys.argv[1]
    starts = int(sys.argv[2]) if len(sys.argv) > 2 else STARTS
    if subprocess.run(["which", "openbox"], capture_output=True).returncode != 0:
        raise Failure("openbox is not installed (scripts/install-deps.sh installs it)")
    session = Session(with_tray=False)
    try:
        since_input = time.monotonic()  # the server has had no input since it started
        session.write_settings({"hasCompletedOnboarding": True, "idleMode": "custom",
                                "idleThresholdSeconds": IDLE_THRESHOLD})
        record_pause_today(session, binary)
        start_window_manager(session)
        # Started only once the person has been away past the threshold, so
        # the app starts into the pause.
        time.sleep(max(0.0, since_input + IDLE_THRESHOLD + 2 - time.monotonic()))
        for run in range(1, starts + 1):
            start_paused(session, binary, run)
    finally:
        session.close()
    print("ok")


if __name__ == "__main__":
    try:
        main()
    except Failure as failure:
        print("paused-start: FAILED: %s" % failure, file=sys.stderr)
        sys.exit(1)
