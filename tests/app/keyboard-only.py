#!/usr/bin/python3
"""The first run and a settings change of the real binary with the keyboard only.

A fresh account on a private desktop: keys typed with xdotool (XTEST) into the
window that has the input focus, as a person without a mouse types them; the
accessibility tree is only read, to see where the keyboard is. The welcome page
opens on its primary action (Return); on the cadence page the arrows choose the
Strict card and Tab reaches the start button; the dashboard's Tab reaches the
settings button; in the settings window the work interval's plus button takes
Return, the rail's arrows reach Appearance, the arrows choose Dark, and Escape
closes the window. settings.json holds each choice. Then the popover's "App
Usage Detail" opens the usage detail over a new main window: Tab and Return
stay in it and never postpone the break behind it. The focus ring on the
chosen card and on the dark appearance card, and the sheet, are photographed
into SCREENSHOT_DIR as keyboard-*.png.

usage: keyboard-only.py FARLOOK_BINARY SCREENSHOT_DIR
"""
import os
import select
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing left in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from desktopsession import (STATE_CHECKED, App, Failure, Keyboard, Session,  # noqa: E402
                            wait_for)

MAIN_SIZE = (1040, 660)
POPOVER_WIDTH = 352


def settings_value(session, key, expected, what):
    return wait_for(what, lambda: (lambda s: s if s.get(key) == expected else None)(
        session.read_settings()))


def run(binary, screenshots):
    session = Session(with_tray=True, accessibility=True)
    try:
        App(session, binary)
        keys = Keyboard(session)
        main = wait_for("the main window", lambda: [w for w in session.shown("Farlook")
                                                    if (w[4], w[5]) == MAIN_SIZE])[0]
        keys.focus_window(main)

        keys.wait_focus("push button", "Set Up My Cadence")
        keys.press("Return")
        chosen = wait_for("the cadence page's chosen card", lambda: (
            lambda n: n if n and n["role"] == "radio button" else None)(keys.focused()))
        print("cadence page opens on", chosen["name"])
        keys.move_to("radio button", "Strict", key="Right")
        checked = wait_for("the Strict card chosen", lambda: [
            n for n in keys.a11y.nodes(details=True)
            if n["role"] == "radio button" and n["name"] == "Strict"
            and STATE_CHECKED in n["states"]])
        print("arrows chose", checked[0]["name"])
        session.screenshot(os.path.join(screenshots, "keyboard-1-strict-card.png"), main)
        if session.read_settings().get("hasCompletedOnboarding"):
            raise Failure("choosing a card finished the onboarding")
        keys.move_to("push button", "Start the First Interval")
        keys.press("Return")
        settings = settings_value(session, "hasCompletedOnboarding", True,
                                  "the finished onboarding in settings.json")
        if settings.get("workIntervalSeconds") != 900:
            raise Failure("the Strict cadence was not stored: %r" % settings)
        print("onboarding finished with", settings)

        keys.wait_focus("page tab", "Screen Time")
        keys.move_to("push button", "Open Settings")
        keys.press("Return")
        window = wait_for("the settings window", lambda: session.shown("Settings — Farlook"))[0]
        keys.focus_window(window)
        keys.wait_focus("page tab", "Timing")
        keys.move_to("push button", "Increase Work interval")
        keys.press("Return")
        stepped = wait_for("a longer work interval in settings.json", lambda: (
            lambda s: s if s.get("workIntervalSeconds", 0) > 900 else None)(
            session.read_settings()))
        print("the stepper made the work interval", stepped["workIntervalSeconds"])

        keys.move_to("page tab", "About", key="shift+Tab")
        keys.move_to("page tab", "Appearance", key="Up")
        keys.move_to("radio button", "Light")
        keys.move_to("radio button", "Dark", key="Right")
        settings_value(session, "appearance", "dark", "the dark appearance in settings.json")
        print("arrows chose the dark appearance")
        session.screenshot(os.path.join(screenshots, "keyboard-2-dark-card.png"), window)

        keys.press("Escape")
        wait_for("Escape to close the settings window",
                 lambda: not session.shown("Settings — Farlook"))
        final = session.read_settings()
        for key, value in [("hasCompletedOnboarding", True), ("appearance", "dark"),
                           ("workIntervalSeconds", stepped["workIntervalSeconds"])]:
            if final.get(key) != value:
                raise Failure("settings.json holds %s = %r, not %r" % (key, final.get(key), value))
        print("settings.json:", final)
    finally:
        session.close()


def within(inner, outer):
    x, y, w, h = inner["extents"]
    ox, oy, ow, oh = outer["extents"]
    return ox <= x and oy <= y and x + w <= ox + ow and y + h <= oy + oh


def sheet_from_popover(binary, screenshots):
    """The popover's "App Usage Detail" opens the main window with the usage detail
    over it: the keyboard is in the sheet, Tab keeps it there, and Return never
    reaches the dashboard hidden behind (its "Postpone 5m")."""
    session = Session(with_tray=True, accessibility=True)
    try:
        session.write_settings({"hasCompletedOnboarding": True})
        app = App(session, binary)
        ready, _, _ = select.select([session.watcher.stdout], [], [], 60)
        line = session.watcher.stdout.readline().decode() if ready else ""
        if not line.startswith("registered"):
            raise Failure("the tray icon did not register (%r):\n%s" % (line, app.log()))
        service, path = line.split()[1:3]
        subprocess.run(["dbus-send", "--session", "--type=method_call", "--dest=" + service,
                        path, "org.kde.StatusNotifierItem.Activate", "int32:0", "int32:0"],
                       env=session.env, check=True)
        keys = Keyboard(session)
        popover = wait_for("the popover", lambda: session.shown("Farlook", POPOVER_WIDTH))[0]
        keys.focus_window(popover)
        keys.enter()
        keys.move_to("push button", "App Usage Detail")
        keys.press("Return")
        main = wait_for("the main window", lambda: [w for w in session.shown("Farlook")
                                                    if w[4] != POPOVER_WIDTH])[0]
        keys.focus_window(main)
        sheet = keys.a11y.waiting("the usage detail", lambda: next(
            (n for n in keys.a11y.nodes(details=True)
             if n["role"] == "dialog" and n["name"] == "Usage Detail"), None))
        for step in range(8):
            now = keys.a11y.waiting("a focused control", keys.focused)
            if not within(now, sheet):
                raise Failure("after %d Tabs the keyboard is on %s %r, behind the sheet"
                              % (step, now["role"], now["name"]))
            if now["role"] == "radio button":
                keys.press("Return")
            keys.press("Tab")
        session.screenshot(os.path.join(screenshots, "keyboard-3-sheet-from-popover.png"), main)
        if not keys.a11y.find("push button", "Done"):
            raise Failure("Tab and Return closed the sheet")
        if app.count_log(r"postponed"):
            raise Failure("a key behind the sheet postponed the break")
        print("Tab and Return stayed in the usage detail opened from the popover")
        app.quit()
    finally:
        session.close()


def main():
    try:
        os.makedirs(sys.argv[2], exist_ok=True)
        run(sys.argv[1], sys.argv[2])
        sheet_from_popover(sys.argv[1], sys.argv[2])
    except Failure as failure:
        print("FAIL:", failure)
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.stdout.reconfigure(line_buffering=True)
    sys.exit(main())
