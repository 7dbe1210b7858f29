#!/usr/bin/python3
"""The first run of the real binary as a new user would have it.

A fresh account (no settings, no history) on its own X server, session bus,
tray host double and accessibility bus. The main window opens with the
welcome page; "Set Up My Cadence" leads to the cadence page, where the
strict card is chosen with the pointer and "Start the First Interval"
finishes. Then the settings file holds the finished onboarding and the
chosen cadence, the engine runs a work interval of that length (its log and
the tray's countdown say so), and the main window shows the dashboard.
Buttons are found by name in the accessibility tree; the cadence cards, which
have none, by their colour on the screen. Every step is photographed into
SCREENSHOT_DIR as onboarding-*.png.

usage: first-run.py FARLOOK_BINARY SCREENSHOT_DIR
"""
import os
import re
import sys

import dbus

sys.dont_write_bytecode = True  # nothing left in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from desktopsession import Accessibility, App, Failure, Picture, Session, wait_for  # noqa: E402

ACCENT_LIGHT = (0x0B, 0x6E, 0x61)
CARD_SPACING = 10
STRICT = {"workIntervalSeconds": 900, "breakDurationSeconds": 30}


def tray_label(session):
    """The countdown the tray item publishes, read from the bus as a tray host reads it."""
    bus = dbus.bus.BusConnection(session.bus_address)
    watcher = bus.get_object("org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher")
    items = watcher.Get("org.kde.StatusNotifierWatcher", "RegisteredStatusNotifierItems",
                        dbus_interface=dbus.PROPERTIES_IFACE)
    if not items:
        return None
    service, _, path = str(items[0]).partition("/")
    item = bus.get_object(service, "/" + path)
    return str(item.Get("org.kde.StatusNotifierItem", "XAyatanaLabel",
                        dbus_interface=dbus.PROPERTIES_IFACE))


def chosen_card(session, window, toggles_top, shot):
    """The accent-filled card above the page's toggles: its box in the window."""
    session.screenshot(shot, window)
    return Picture(shot).box_of(ACCENT_LIGHT, (0, 0, window[4], toggles_top - window[3]))


def run(binary, screenshots):
    session = Session(with_tray=True, accessibility=True)
    try:
        app = App(session, binary)
        a11y = Accessibility(session)
        try:
            main = wait_for("the main window", lambda: [w for w in session.shown("Farlook")
                                                        if w[4] != 352])[0]
        except Failure as failure:
            raise Failure("%s\n--- log:\n%s" % (failure, app.log()))
        set_up = a11y.wait_for("push button", "Set Up My Cadence")
        if a11y.find("push button", "Open Settings"):
            raise Failure("the dashboard's chrome shows over the onboarding")
        if session.read_settings().get("hasCompletedOnboarding"):
            raise Failure("onboarding marked complete before it was finished")
        session.screenshot(os.path.join(screenshots, "onboarding-1-welcome.png"), main)
        print("welcome page shown in", main)

        session.click(set_up)
        start = a11y.wait_for("push button", "Start the First Interval")
        a11y.wait_gone("push button", "Set Up My Cadence")
        toggles = wait_for("the cadence page's toggles",
                           lambda: [n for n in a11y.nodes() if n["role"] == "check box"])
        toggles_top = min(n["extents"][1] for n in toggles)
        before = os.path.join(screenshots, "onboarding-2-cadence.png")
        # The page may still be drawing its first frame: look until the chosen card shows.
        standard = wait_for("the preselected card",
                            lambda: chosen_card(session, main, toggles_top, before))
        print("cadence page shown; preselected card at", standard)

        # The cards are equal and 10 apart: the strict one is the next but one to the right
        # of the preselected standard card.
        step = standard[2] + CARD_SPACING
        strict_x = main[2] + standard[0] + standard[2] // 2 + step
        session.x11("click", strict_x, main[3] + standard[1] + standard[3] // 2)
        after = os.path.join(screenshots, "onboarding-3-strict-chosen.png")
        strict = wait_for("the strict card to be chosen", lambda: (
            lambda box: box if box and abs(box[0] - (standard[0] + step)) <= 2 else None)(
            chosen_card(session, main, toggles_top, after)))
        print("strict card chosen at", strict)
        if session.read_settings().get("hasCompletedOnboarding"):
            raise Failure("choosing a card finished the onboarding")

        session.click(start)
        settings = wait_for("the finished onboarding in settings.json",
                            lambda: (lambda s: s if s.get("hasCompletedOnboarding") is True
                                     else None)(session.read_settings()))
        for key, value in STRICT.items():
            if settings.get(key) != value:
                raise Failure("settings.json holds %s = %r, not %r: %r"
                              % (key, settings.get(key), value, settings))
        print("settings.json:", settings)

        app.wait_log("a 15-minute work interval", r"work 15 min → break at ")
        label = wait_for("a countdown in the tray",
                         lambda: (lambda t: t if t and re.fullmatch(r"\d\d:\d\d", t) else None)(
                             tray_label(session)))
        if not "14:00" <= label <= "15:00":
            raise Failure("the tray counts down %s, not from 15:00:\n%s" % (label, app.log()))
        print("engine working; tray shows", label)

        a11y.wait_for("push button", "Open Settings")
        a11y.wait_gone("push button", "Start the First Interval")
        try:
            main = wait_for("the main window", lambda: [w for w in session.shown("Farlook")
                                                        if w[4] != 352])[0]
        except Failure as failure:
            raise Failure("%s\n--- log:\n%s" % (failure, app.log()))
        session.screenshot(os.path.join(screenshots, "onboarding-4-dashboard.png"), main)
        print("main window shows the dashboard")
        app.quit()
    finally:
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
