#!/usr/bin/python3
"""The line saying the history cannot be saved, in the real binary.

On a private desktop with an accessibility bus and the fast debug cadence,
the main window shows the Breaks tab while another program holds the history
(an exclusive transaction from Python's sqlite3). The line must be on screen,
as a screen reader reads it, within 2 s of the store's first waiting write,
must count the breaks that wait, must show in the Screen Time tab and the
tray popover too, and must go within 2 s of the waiting writes landing once
the lock is released. Pictures of the three views with the line go to
SCREENSHOT_DIR as history-busy-*.png.

usage: history-busy-line.py FARLOOK_BINARY SCREENSHOT_DIR
"""
import os
import re
import select
import sqlite3
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # nothing left in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from desktopsession import (Accessibility, App, Failure, Session, wait_for)  # noqa: E402

LINE = "History can't be saved right now"
HELD = LINE + ": another program is holding it. "
# The store's own lines: a write starts to wait, the waiting writes landed.
WAITS = r"^org\.farlook\.Farlook\.Store: history .*(every later write wait|writes wait)"
LANDED = r"^org\.farlook\.Farlook\.Store: history (free|has room) again: wrote \d+ waiting write"
WORK_BEGINS = r"^\[Farlook\] \S+ work 10 s"
BREAK_RECORDED = r"^\[Farlook\] \S+ (break complete|break skipped)"
BOUND = 2.0


def tray_item(session, app):
    ready, _, _ = select.select([session.watcher.stdout], [], [], 60)
    line = session.watcher.stdout.readline().decode() if ready else ""
    if not line.startswith("registered"):
        raise Failure("the tray icon did not register (%r):\n%s" % (line, app.log()))
    return line.split()[1:3]


def activate(session, item):
    subprocess.run(["dbus-send", "--session", "--type=method_call", "--dest=" + item[0], item[1],
                    "org.kde.StatusNotifierItem.Activate", "int32:0", "int32:0"],
                   env=session.env, check=True)


def press(a11y, role, name):
    """A control's own action, as a screen reader runs it."""
    target = a11y.waiting("%s %r" % (role, name), lambda: next(
        (n for n in a11y.nodes(details=True) if n["role"] == role and n["name"] == name), None))
    action = next((a for a in target["actions"] if a.lower() in ("press", "toggle")), None)
    if action is None:
        raise Failure("%s %r offers no press action: %s" % (role, name, target["actions"]))
    a11y.do_action(target, action)


def lines(a11y):
    """The notices read on screen: [(name, extents)] of labels that begin with LINE."""
    return [(n["name"], n["extents"]) for n in a11y.nodes()
            if n["role"] == "label" and n["name"].startswith(LINE) and n["extents"][2] > 0]


def timed(what, predicate, timeout=60):
    """Polls `predicate`; returns its value and when the read that found it began."""
    deadline = time.monotonic() + timeout
    while True:
        began = time.monotonic()
        value = predicate()
        if value:
            return value, began
        if began >= deadline:
            raise Failure("timed out after %g s waiting for %s" % (timeout, what))
        time.sleep(0.05)


def seen_in_log(app, what, pattern, count):
    """When the test first saw the `count`th log line matching `pattern`."""
    app.wait_log(what, pattern, count=count, timeout=60)
    return time.monotonic()


def main_window(session):
    return wait_for("the main window",
                    lambda: [w for w in session.shown("Farlook") if w[4] != 352])[0]


def between_breaks(app):
    """Waits for the next work interval, so no break overlay covers the windows."""
    works = app.count_log(WORK_BEGINS)
    app.wait_log("the next work interval", WORK_BEGINS, count=works + 1, timeout=60)
    wait_for("the break's overlays to close", lambda: not [
        w for w in app.session.windows() if w[4] >= 1280], 10)


def run(binary, screenshots):
    session = Session(with_tray=True, accessibility=True)
    holder = None
    try:
        session.write_settings({"hasCompletedOnboarding": True, "debugFastCycle": True,
                                "idleMode": "off"})
        app = App(session, binary)
        item = tray_item(session, app)
        a11y = Accessibility(session)
        database = os.path.join(session.env["XDG_DATA_HOME"], "farlook", "Farlook.sqlite")
        wait_for("the history on disk", lambda: os.path.exists(database))

        activate(session, item)
        press(a11y, "push button", "Break History")
        wait_for("the popover to close", lambda: not session.shown("Farlook", 352))
        main_window(session)
        a11y.wait_for("page tab", "Breaks")
        if lines(a11y):
            raise Failure("the line shows before anything waits: %s" % lines(a11y))

        waits_before = app.count_log(WAITS)
        holder = sqlite3.connect(database, isolation_level=None, timeout=30)
        holder.execute("BEGIN EXCLUSIVE")
        print("another program holds the history")
        first_wait = seen_in_log(app, "a write to wait", WAITS, waits_before + 1)
        shown, at = timed("the line in the Breaks tab", lambda: lines(a11y))
        print("line on screen %.2f s after the first waiting write: %r"
              % (at - first_wait, shown[0][0]))
        if at - first_wait > BOUND:
            raise Failure("the line came %.2f s after the first waiting write" % (at - first_wait))
        if not shown[0][0].startswith(HELD):
            raise Failure("the line gives another reason: %r" % shown[0][0])

        # A break recorded while the lock is held waits, and the line counts it.
        recorded = app.count_log(BREAK_RECORDED)
        app.wait_log("a break to end", BREAK_RECORDED, count=recorded + 1, timeout=60)
        counted, _ = timed("the line to count a waiting break", lambda: [
            name for name, _ in lines(a11y) if re.search(r"\d+ breaks? (is|are) waiting", name)])
        print("the line reads %r" % counted[0])

        between_breaks(app)
        session.screenshot(os.path.join(screenshots, "history-busy-breaks.png"), main_window(session))
        press(a11y, "page tab", "Screen Time")
        a11y.waiting("the line in the Screen Time tab", lambda: [
            e for name, e in lines(a11y) if name.startswith(HELD)])
        session.screenshot(os.path.join(screenshots, "history-busy-screen-time.png"),
                           main_window(session))
        activate(session, item)
        popover = wait_for("the popover", lambda: session.shown("Farlook", 352))[0]
        wait_for("the line in the popover as well as in the window",
                 lambda: len(lines(a11y)) >= 2)
        session.screenshot(os.path.join(screenshots, "history-busy-popover.png"), popover)
        activate(session, item)
        wait_for("the popover to close", lambda: not session.shown("Farlook", 352))
        press(a11y, "page tab", "Breaks")
        a11y.wait_for("page tab", "Breaks")

        landed_before = app.count_log(LANDED)
        holder.rollback()
        holder.close()
        holder = None
        print("the history is free again")
        landed = seen_in_log(app, "the waiting writes to land", LANDED, landed_before + 1)
        _, gone = timed("the line to go", lambda: not lines(a11y))
        print("line gone %.2f s after the waiting writes landed" % (gone - landed))
        if gone - landed > BOUND:
            raise Failure("the line stayed %.2f s after the writes landed" % (gone - landed))
        app.quit()
    finally:
        if holder is not None:
            holder.close()
        session.close()


def main():
    binary, screenshots = sys.argv[1], sys.argv[2]
    os.makedirs(screenshots, exist_ok=True)
    try:
        run(binary, screenshots)
    except Failure as failure:
        print("FAIL:", failure)
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.stdout.reconfigure(line_buffering=True)
    sys.exit(main())
