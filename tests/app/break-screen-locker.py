#!/usr/bin/python3
"""A screen locker started during a break locks, in the real binary.

A private desktop (Xvfb, session bus) with a logind double on a bus of its own
standing in for the system bus, the fast debug cadence and no idle pauses.
During a break, once its window has the keyboard, and at another the moment
its line is logged, i3lock is started as a person's shortcut or an idle timer
starts it: it must grab the keyboard while the break is on screen, and keep it
through the break's end and the next break. A break during which the
session is asked to lock (logind's Lock, as `loginctl lock-session` sends it)
leaves the keyboard to the locker that is coming. Each case is a desktop of its
own, both run at once: with a window manager (openbox) and without one.

usage: break-screen-locker.py FARLOOK_BINARY
"""
import os
import subprocess
import sys
import threading
import time

sys.dont_write_bytecode = True  # nothing left in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from desktopsession import (PYTHON, SUPPORT, App, Failure, Session,  # noqa: E402
                            start_window_manager, wait_for)

import dbus  # noqa: E402
import dbus.bus  # noqa: E402

LOGIND = "org.freedesktop.login1"
MANAGER_PATH = "/org/freedesktop/login1"
SESSION_PATH = "/org/freedesktop/login1/session/c1"
MOCK = "org.freedesktop.DBus.Mock"
BREAK_LINE = r"^\[Farlook\] [0-9:]+ (long )?break [0-9]+ s → ends "
COMPLETE_LINE = r"^\[Farlook\] [0-9:]+ break complete "
YIELD_LINE = r"the screen is about to lock; the break leaves the keyboard"
# Breaks a case may try before it gives up: on a loaded machine the 5-s break
# may end before the locker has started at all, which tells nothing.
ATTEMPTS = 3


class Logind:
    """python3-dbusmock's logind on a private bus, with our session in it."""

    def __init__(self, session):
        daemon = session.start(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=session.env)
        self.address = daemon.stdout.readline().decode().strip()
        env = dict(session.env, DBUS_SYSTEM_BUS_ADDRESS=self.address)
        session.start([PYTHON, "-m", "dbusmock", "--system", "--template", "logind"], env=env,
                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.bus = dbus.bus.BusConnection(self.address)
        wait_for("the logind double", lambda: self.bus.name_has_owner(LOGIND))
        self.bus.get_object(LOGIND, MANAGER_PATH).AddSession(
            "c1", "seat0", dbus.UInt32(os.getuid()), "farlook", True, dbus_interface=MOCK)
        session.env["DBUS_SYSTEM_BUS_ADDRESS"] = self.address
        session.env["XDG_SESSION_ID"] = "c1"

    def ask_to_lock(self):
        """What `loginctl lock-session` makes logind send the session's locker."""
        self.bus.get_object(LOGIND, SESSION_PATH).EmitSignal(
            "org.freedesktop.login1.Session", "Lock", "", [], dbus_interface=MOCK)


def keyboard(session):
    return subprocess.run([PYTHON, os.path.join(SUPPORT, "x11-input.py"), "keyboard"],
                          env=session.env, capture_output=True, text=True).stdout.strip()


def break_has_keyboard(session):
    name = subprocess.run(["xdotool", "getwindowfocus", "getwindowname"], env=session.env,
                          capture_output=True, text=True).stdout
    return name.startswith("Farlook Break")


def lock_during_a_break(session, app, breaks, at_once):
    """Starts i3lock at the next break's line (`at_once`), or once the break's
    window has the keyboard; returns the seconds it took to grab the keyboard,
    or None when the break was over before it had (try again). Fails when
    i3lock gives up."""
    app.wait_log("break %d" % (breaks + 1), BREAK_LINE, count=breaks + 1, timeout=60)
    completed = app.count_log(COMPLETE_LINE)
    if not at_once:
        wait_for("the break's window to have the keyboard", lambda: break_has_keyboard(session))
    started = time.monotonic()
    locker = session.start(["i3lock", "-n", "-c", "203040"], env=session.env,
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT)

    def gave_up():
        if locker.poll() is not None:
            raise Failure("i3lock started during a break did not lock: %s\n--- log:\n%s"
                          % (locker.stdout.read().decode().strip(), app.log()))

    def locked():
        gave_up()
        return keyboard(session) == "grabbed"

    wait_for("i3lock to hold the keyboard", locked)
    took = time.monotonic() - started
    if app.count_log(COMPLETE_LINE) != completed:
        locker.terminate()
        locker.wait(10)
        return None
    # The break ends, and another comes, while the screen is locked: the
    # locker keeps the keyboard through both. (A grab the break held would
    # have made i3lock give up within a second, long before.)
    for what, pattern, count in (("the end of the break", COMPLETE_LINE, completed + 1),
                                 ("the next break", BREAK_LINE, breaks + 2)):
        app.wait_log(what, pattern, count=count, timeout=60)
        gave_up()
        if keyboard(session) != "grabbed":
            raise Failure("the locker lost the keyboard at %s\n--- log:\n%s" % (what, app.log()))
    locker.terminate()
    locker.wait(10)
    return took


def run_case(binary, managed):
    name = "with a window manager" if managed else "without a window manager"
    session = Session(with_tray=True)
    try:
        logind = Logind(session)
        if managed:
            start_window_manager(session)
        session.write_settings({"hasCompletedOnboarding": True, "debugFastCycle": True,
                                "dailySummaryEnabled": False, "idleMode": "off"})
        app = App(session, binary)
        for at_once in (False, True):
            moment = "at the break's start" if at_once else "once the break had the keyboard"
            took = None
            for _ in range(ATTEMPTS):
                took = lock_during_a_break(session, app, app.count_log(BREAK_LINE), at_once)
                if took is not None:
                    break
            if took is None:
                raise Failure("each of %d breaks was over before i3lock started %s had locked"
                              % (ATTEMPTS, moment))
            print("%s: i3lock started %s locked in %.2f s" % (name, moment, took))

        # The session is asked to lock during a break: the break lets go at once.
        for attempt in range(1, ATTEMPTS + 1):
            breaks = app.count_log(BREAK_LINE)
            completed = app.count_log(COMPLETE_LINE)
            app.wait_log("another break", BREAK_LINE, count=breaks + 1, timeout=60)
            logind.ask_to_lock()
            wait_for("the break leaving the keyboard, or its end", lambda: (
                app.require_running(), app.count_log(YIELD_LINE)
                or app.count_log(COMPLETE_LINE) > completed)[1])
            if app.count_log(YIELD_LINE):
                break
            if attempt == ATTEMPTS:
                raise Failure("the break did not leave the keyboard on logind's Lock\n--- log:\n%s"
                              % app.log())
        print("%s: logind's Lock during a break: the break left the keyboard" % name)
        app.quit()
    except Failure as failure:
        raise Failure("%s: %s" % (name, failure)) from None
    finally:
        session.close()


def main():
    binary = sys.argv[1]
    failures = []

    def run(managed):
        try:
            run_case(binary, managed)
        except Failure as failure:
            failures.append(str(failure))

    cases = [threading.Thread(target=run, args=(managed,)) for managed in (True, False)]
    for case in cases:
        case.start()
    for case in cases:
        case.join()
    if failures:
        raise Failure("\n".join(failures))
    print("ok")


if __name__ == "__main__":
    try:
        main()
    except Failure as failure:
        print("break-screen-locker: FAILED: %s" % failure, file=sys.stderr)
        sys.exit(1)
