#!/usr/bin/python3
"""Break-start notifications over a run of breaks, in the real binary.

A notification daemon double on the session bus, the fast debug cadence, and
another program's window in front: every break that begins while that window
holds the keyboard is announced, also after earlier break overlays took the
keyboard and gave it back. A break that begins while one of Farlook's own
windows holds the keyboard is not announced.

Each case is a desktop of its own, both run at once: with a window manager (openbox), and
without one, where the window in front says so itself as a manager would.
No tray host, so the main window opens by itself at the start; no idle
pauses, as nobody types. The fourth
break is the long one; it begins with the main window in front, so the run
must post exactly the short-break titles of breaks 1, 2, 3 and 5.

usage: break-notifications.py FARLOOK_BINARY [SCREENSHOT_FOLDER]
"""
import os
import re
import subprocess
import sys
import threading

sys.dont_write_bytecode = True  # nothing left in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from desktopsession import (PYTHON, SUPPORT, App, Failure, Session,  # noqa: E402
                            start_window_manager, wait_for, window_manager_running)

import dbus  # noqa: E402

NOTIFICATIONS = "org.freedesktop.Notifications"
SHORT_TITLE = "Rest your eyes — 20 seconds"
LONG_TITLE = "Time for a long break"
BREAK_LINE = r"^\[Farlook\] [0-9:]+ (long )?break [0-9]+ s → ends "
COMPLETE_LINE = r"^\[Farlook\] [0-9:]+ break complete "


class NotificationDaemon:
    """python3-dbusmock's notification daemon; its log names every Notify call."""

    def __init__(self, session):
        self.log_path = os.path.join(session.home, "notifications.log")
        session.start([PYTHON, "-m", "dbusmock", "--session", "--template", "notification_daemon",
                       "-l", self.log_path],
                      env=session.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        bus = dbus.bus.BusConnection(session.bus_address)
        wait_for("the notification daemon double", lambda: bus.name_has_owner(NOTIFICATIONS))

    def titles(self):
        """The summaries of the Notify calls so far, in order."""
        try:
            with open(self.log_path, encoding="utf-8") as log:
                calls = [line for line in log if " Notify " in line]
        except OSError:
            return []
        # Notify "app" replaces_id "icon" "summary" "body" ...
        return [m.group(1) for m in (re.search(r' Notify "[^"]*" \d+ "[^"]*" "([^"]*)"', call)
                                     for call in calls) if m]


def active_window(session):
    out = subprocess.run(["xprop", "-root", "_NET_ACTIVE_WINDOW"], env=session.env,
                         capture_output=True, text=True).stdout
    match = re.search(r"window id # (0x[0-9a-f]+)", out)
    return int(match.group(1), 16) if match else 0


class OtherProgram:
    """A window of another program that can be brought to the front."""

    def __init__(self, session, managed):
        self.session = session
        self.managed = managed
        if managed:
            self.process = session.start(["xmessage", "-geometry", "+40+40", "another program"],
                                         env=session.env)
            self.window = wait_for("the other program's window", self._find_xmessage)
        else:
            # Without a window manager the window names itself active, as one would.
            self.process = session.start(
                [PYTHON, os.path.join(SUPPORT, "x11-input.py"), "focus", "40", "40", "400", "200"],
                env=session.env, stdout=subprocess.PIPE)
            if self.process.stdout.readline().decode().strip() != "focused":
                raise Failure("the other program's window did not show")
            self.window = active_window(session)

    def _find_xmessage(self):
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "Xmessage"],
                             env=self.session.env, capture_output=True, text=True).stdout.split()
        return int(out[0]) if out else None

    def bring_to_front(self):
        focus(self.session, self.window)


def focus(session, window):
    """Gives `window` the keyboard as a person's click would, and waits until it has it."""
    if window_manager_running(session):
        subprocess.run(["xdotool", "windowactivate", "--sync", str(window)], env=session.env,
                       check=True)
        wait_for("window 0x%x active" % window, lambda: active_window(session) == window)
    else:
        subprocess.run(["xdotool", "windowfocus", "--sync", str(window)], env=session.env,
                       check=True)


def main_window(session):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Farlook$"],
                         env=session.env, capture_output=True, text=True).stdout.split()
    return int(out[0]) if out else None


def run_case(binary, managed, screenshots):
    name = "with a window manager" if managed else "without a window manager"
    session = Session(with_tray=False)
    try:
        daemon = NotificationDaemon(session)
        if managed:
            start_window_manager(session)
        session.write_settings({"hasCompletedOnboarding": True, "debugFastCycle": True,
                                "dailySummaryEnabled": False, "idleMode": "off"})
        app = App(session, binary)
        # No tray host: the main window opens by itself a few seconds in.
        ours = wait_for("the main window", lambda: (app.require_running(), main_window(session))[1])
        other = OtherProgram(session, managed)
        other.bring_to_front()
        if managed:
            wait_for("the other program in front", lambda: active_window(session) == other.window)

        for number in (1, 2, 3):
            app.wait_log("break %d" % number, BREAK_LINE, count=number, timeout=60)
            wait_for("the notification of break %d" % number,
                     lambda: len(daemon.titles()) >= number)
            app.wait_log("the end of break %d" % number, COMPLETE_LINE, count=number, timeout=60)
            if number == 1 and screenshots:
                session.screenshot(os.path.join(screenshots, "break-notifications-after-break.png"))

        # Break 4, the long one, begins with Farlook's own window in front.
        focus(session, ours)
        app.wait_log("break 4", BREAK_LINE, count=4, timeout=60)
        app.wait_log("the end of break 4", COMPLETE_LINE, count=4, timeout=60)
        other.bring_to_front()
        app.wait_log("break 5", BREAK_LINE, count=5, timeout=60)
        # One connection's messages arrive in order: once break 5's is in,
        # a notification of break 4 would be in too.
        wait_for("the notification of break 5", lambda: len(daemon.titles()) >= 4)
        titles = daemon.titles()
        expected = [SHORT_TITLE] * 4
        if titles != expected:
            raise Failure("notifications %r, expected %r\n--- log:\n%s"
                          % (titles, expected, app.log()))
        app.quit()
        print("%s: breaks 1-3 and 5 announced, break 4 (own window in front) not" % name)
    except Failure as failure:
        raise Failure("%s: %s" % (name, failure)) from None
    finally:
        session.close()


def main():
    binary = sys.argv[1]
    screenshots = sys.argv[2] if len(sys.argv) > 2 else None
    # The two desktops share nothing, so they run at once.
    failures = []

    def run(managed):
        try:
            run_case(binary, managed, screenshots if managed else None)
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
        print("break-notifications: FAILED: %s" % failure, file=sys.stderr)
        sys.exit(1)
