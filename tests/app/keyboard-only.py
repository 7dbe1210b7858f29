#!/usr/bin/python3
"""The first run and a settings change of the real binary with the keyboard only.

A fresh account on a private desktop: keys typed with xdotool (XTEST) into the
window that has the input focus, as a person without a mouse types them; the
accessibility tree is only read, to see where the keyboard is. The welcome page
opens on its primary action (Return); on the cadence page the arrows choose the
Strict card and Tab reaches the start button; the dashboard's Tab reaches the
settings button; in the settings window the work interval's plus button takes
Return, the rail's arrows reach Appearance, the arrows choose Dark, and Escape
closes the window. settings.json holds each choice. The focus ring on the
chosen card and on the dark appearance card is photographed into
SCREENSHOT_DIR as keyboard-*.png.

usage: keyboard-only.py FARLOOK_BINARY SCREENSHOT_DIR
"""
import os
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing left in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from desktopsession import (STATE_CHECKED, STATE_FOCUSED, Accessibility, App,  # noqa: E402
                            Failure, Session, wait_for)

MAIN_SIZE = (1040, 660)


class Keyboard:
    def __init__(self, session):
        self.session = session
        self.a11y = Accessibility(session)

    def focus_window(self, window):
        """Gives a window the input focus, as a window manager does when it opens."""
        subprocess.run(["xdotool", "windowfocus", "--sync", window[0]], env=self.session.env,
                       check=True)

    def press(self, *keys):
        subprocess.run(["xdotool", "key", "--delay", "60"] + list(keys), env=self.session.env,
                       check=True)

    def focused(self):
        nodes = [n for n in self.a11y.nodes(details=True) if STATE_FOCUSED in n["states"]]
        return nodes[-1] if nodes else None

    def wait_focus(self, role, name, timeout=20.0):
        return wait_for("the keyboard on %s %r" % (role, name), lambda: (
            lambda n: n if n and n["role"] == role and n["name"] == name else None)(
            self.focused()), timeout)

    def move_to(self, role, name, key="Tab", limit=40):
        """Presses `key` until the keyboard is on that control."""
        for _ in range(limit):
            now = wait_for("a focused control", self.focused)
            if now["role"] == role and now["name"] == name:
                return now
            self.press(key)
            # The tree answers a moment after the key; wait for the focus to move on.
            wait_for("the focus to move from %r" % now["name"],
                     lambda: (lambda n: n and (n["name"], n["extents"]) !=
                              (now["name"], now["extents"]))(self.focused()), 5)
        raise Failure("%s never reached %s %r" % (key, role, name))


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


def main():
    try:
        os.makedirs(sys.argv[2], exist_ok=True)
        run(sys.argv[1], sys.argv[2])
    except Failure as failure:
        print("FAIL:", failure)
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.stdout.reconfigure(line_buffering=True)
    sys.exit(main())
