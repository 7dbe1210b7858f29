#!/usr/bin/python3
"""A task earns its credit: two completed breaks with an active task, in the
real binary.

A new account on its own X server, session bus, tray host double and
accessibility bus, with the onboarding done. First run, at the normal
cadence: the popover's "Tasks" button opens the task list, a task is typed
into the composer and saved with Return, and a click on its row makes it the
active one; the store then holds the task and "activeTaskID" names it. Second
run, with the fast debug cadence (set in settings.json between the runs, as a
person would by hand): the tray's popover opens the task list again and two
breaks complete. Then the task's credit in the database counts them (and any
break that completed before the list was open), and the row on screen, left
open throughout, changed after each break without being reopened. Pictures
of the list before and after go to SCREENSHOT_DIR as tasks-credit-*.png.

usage: task-credit.py FARLOOK_BINARY SCREENSHOT_DIR
"""
import os
import select
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing left in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from desktopsession import (Accessibility, App, Failure, PATIENCE, Picture, Session,  # noqa: E402
                            wait_for)

TITLE = "proofread"
# Where the composer's text field sits in the task tab: below the window's
# 50 px chrome and its rule, inside the list's 24 px margins.
COMPOSER_OFFSET = (24 + 160, 51 + 22 + 20)


def registered(session, app):
    """The app's tray item (bus name, path), from the watcher double's line."""
    ready, _, _ = select.select([session.watcher.stdout], [], [], 60)
    line = session.watcher.stdout.readline().decode() if ready else ""
    if not line.startswith("registered"):
        raise Failure("the tray icon did not register (%r):\n%s" % (line, app.log()))
    return line.split()[1:3]


def call_item(session, item, method):
    """What a tray host does on a click on the icon: Activate (left) or ContextMenu."""
    service, path = item
    subprocess.run(["dbus-send", "--session", "--type=method_call", "--dest=" + service, path,
                    "org.kde.StatusNotifierItem." + method, "int32:0", "int32:0"],
                   env=session.env, check=True)


def main_window(session, patience=PATIENCE):
    return wait_for("the main window",
                    lambda: [w for w in session.shown("Farlook") if w[4] != 352], patience)[0]


def open_task_list(session, item, a11y, patience=PATIENCE):
    """Tray icon → popover → its "Tasks" button: the main window on the task tab."""
    call_item(session, item, "Activate")
    session.click(a11y.wait_for("push button", "Tasks", patience))
    wait_for("the popover to close", lambda: not session.shown("Farlook", 352), patience)
    return main_window(session, patience)


WORK_BEGINS = r"^\[Farlook\] \S+ work 10 s"
BREAK_COMPLETE = r"^\[Farlook\] \S+ break complete \(today: %d\)"


def open_task_list_between_breaks(session, item, a11y, app):
    """The fast cadence's break takes the keyboard, and so closes the popover, 10 s
    into each work interval; a loaded machine can take longer than that from the
    start to the click on "Tasks". Then the click is tried again once the next
    work interval has begun, as a person would."""
    failures = []
    for _ in range(3):
        works = app.count_log(WORK_BEGINS)
        try:
            return open_task_list(session, item, a11y, patience=15)
        except Failure as failure:
            failures.append(str(failure))
        app.wait_log("the next work interval", WORK_BEGINS, count=works + 1)
    raise Failure("the task list never opened: %s\n--- log:\n%s" % ("; ".join(failures), app.log()))


def task_row(a11y):
    """The task's row: its checkbox is named by the title, then the task's state
    ("proofread, active, 1 interval")."""
    return next((n for n in a11y.nodes() if n["role"] == "check box" and n["extents"][2] > 0
                 and n["name"].split(", ")[0] == TITLE), None)


def settled(read):
    """A predicate for wait_for: true once two reads in a row give the same answer."""
    last = [None]

    def same():
        value = read()
        agreed = value if value and value == last[0] else None
        last[0] = value
        return agreed
    return same


def stored_tasks(session):
    try:
        with session.database() as db:
            return db.execute("SELECT id, title, completedBreaks FROM TaskRecord").fetchall()
    except Exception:  # not created yet, or locked by a write in progress
        return None


def first_run(session, binary, screenshots):
    session.write_settings({"hasCompletedOnboarding": True})
    app = App(session, binary)
    a11y = Accessibility(session)
    item = registered(session, app)
    window = open_task_list(session, item, a11y)
    session.x11("click", window[2] + COMPOSER_OFFSET[0], window[3] + COMPOSER_OFFSET[1])
    for letter in TITLE:
        session.x11("key", letter)
    session.x11("key", "Return")
    tasks = wait_for("the task in the store", lambda: stored_tasks(session))
    if [(t[1], t[2]) for t in tasks] != [(TITLE, 0)]:
        raise Failure("the store holds %r" % tasks)
    task_id = tasks[0][0]
    # The row can be on the tree before the list has been laid out around it:
    # its place is taken once two walks of the tree agree on it.
    wait_for("the task's row in its place", settled(lambda: task_row(a11y)))
    inactive, region = credit_region(session, window, a11y, "inactive")
    # A click on the row (on its right half, away from its checkbox) makes the
    # task the active one: the row is tinted before the setting is written.
    _, y, _, height = task_row(a11y)["extents"]
    session.x11("click", window[2] + window[4] * 3 // 4, y + height // 2)
    wait_for("the row to show the task active",
             lambda: band(credit_region(session, window, a11y, "active")[0], region)
             != band(inactive, region))
    wait_for("activeTaskID in settings.json",
             lambda: session.read_settings().get("activeTaskID") == task_id)
    session.screenshot(os.path.join(screenshots, "tasks-credit-1-active.png"), main_window(session))
    print("task", task_id, "added and made active through the list")
    app.quit()
    return task_id


def credit_region(session, window, a11y, name):
    """Photographs the main window and returns its picture and the task row's band."""
    path = os.path.join(session.home, name + ".png")
    session.screenshot(path, window)
    _, y, _, height = task_row(a11y)["extents"]
    top = y - window[3] - 8
    return Picture(path), (window[4] // 2, top, window[4] // 2 - 24, height + 16)


def band(picture, region):
    x0, y0, width, height = region
    return [picture.pixel(x, y) for y in range(y0, y0 + height) for x in range(x0, x0 + width)]


def second_run(session, binary, screenshots, task_id):
    settings = session.read_settings()
    settings["debugFastCycle"] = True
    session.write_settings(settings)
    app = App(session, binary)
    a11y = Accessibility(session)
    item = registered(session, app)
    window = open_task_list_between_breaks(session, item, a11y, app)
    wait_for("the task's row", lambda: task_row(a11y))
    before, region = credit_region(session, window, a11y, "before")
    # Breaks that completed before the list opened earned their credit too.
    earlier = app.count_log(r"^\[Farlook\] \S+ break complete ")

    shots = []
    for shown, completed in enumerate((earlier + 1, earlier + 2), start=1):
        app.wait_log("break %d to complete" % completed, BREAK_COMPLETE % completed, timeout=60)
        # The overlays are gone once the next work interval has begun.
        app.wait_log("the work interval after break %d" % completed,
                     WORK_BEGINS, count=completed + 1, timeout=20)
        wait_for("the break's overlays to close",
                 lambda: not [w for w in session.windows() if w[4] >= 1280], 10)
        shot = os.path.join(screenshots, "tasks-credit-%d-after-break-%d.png" % (shown + 1, shown))
        previous = band(*shots[-1]) if shots else band(before, region)
        picture = wait_for("the row's credit to change after break %d" % completed,
                           lambda: (lambda p: p if band(p, region) != previous else None)(
                               credit_region(session, window, a11y, "after-%d" % completed)[0]))
        session.screenshot(shot, window)
        shots.append((picture, region))
        print("break", completed, "complete; the row changed without reopening the tab")

    credits = wait_for("%d credits in the store" % completed,
                       lambda: (lambda t: t if t and t[0][2] == completed else None)(
                           stored_tasks(session)))
    if credits[0][0] != task_id:
        raise Failure("credited task %r, not %r" % (credits, task_id))
    print("the store credits the task with", credits[0][2], "breaks")
    app.quit()


def main():
    binary, screenshots = sys.argv[1], sys.argv[2]
    os.makedirs(screenshots, exist_ok=True)
    session = Session(with_tray=True, accessibility=True)
    try:
        task_id = first_run(session, binary, screenshots)
        second_run(session, binary, screenshots, task_id)
    except Failure as failure:
        print("FAIL:", failure)
        return 1
    finally:
        session.close()
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.stdout.reconfigure(line_buffering=True)
    sys.exit(main())
