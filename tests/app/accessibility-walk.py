#!/usr/bin/python3
"""Every view of the real binary as a screen reader finds it.

On a private desktop with an accessibility bus, the walk reads the tree of both
onboarding pages, the three dashboards, every settings pane, the popover, the
pre-break warning and the break overlay, and fails on any control (a node
that acts, or has a control's role) without a name, without a control's role,
enabled but unable to take focus, or named like another control in view, and on
a group of choices without a name. It
moves between views through the tree itself (each control's own action, as
assistive technology would), and checks that the rings, the figures and the
warning are there as text, and that the onboarding's texts are read in order.

usage: accessibility-walk.py FARLOOK_BINARY
"""
import os
import re
import select
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing left in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from desktopsession import (PYTHON, STATE_CHECKED, STATE_ENABLED,  # noqa: E402
                            STATE_FOCUSABLE, STATE_FOCUSED, SUPPORT, Accessibility, App,
                            Failure, Keyboard, Session, wait_for)

CONTROL_ROLES = {"push button", "check box", "radio button", "page tab", "toggle button",
                 "link", "menu item", "check menu item", "radio menu item", "spin button",
                 "combo box", "slider", "entry", "text", "password text"}
# Roles of the choices of a named group, told apart by the group.
GROUPED_ROLES = {"radio button", "page tab", "radio menu item"}
# Actions every focusable node offers; they do not make a node a control.
FOCUS_ACTIONS = {"SetFocus", "Set Focus", "setFocus"}
# Scroll bars stand beside content the keyboard scrolls itself; as on the desktops
# around us they are neither named nor Tab stops.
EXEMPT_ROLES = {"scroll bar"}
TABS = ["Screen Time", "Breaks", "Tasks"]
# Each rail row and a control of its pane to wait for (None: the selected row is enough;
# the pane is built as the row is chosen).
PANES = [("Timing", "Increase Work interval"), ("Enforcement", "Balanced"),
         ("Smart Pause", None), ("Pausing", "Pause when I step away"), ("Website Stats", None),
         ("Notifications", "Warning HUD before a break"), ("Appearance", "Dark"),
         ("About", None)]
SPOKEN_RING = re.compile(r"\d+ (minute|second)s?( \d+ seconds?)? "
                         r"(to the next break|left in the break)")
# A bar of the week chart: "Tuesday: 5 h 25 m, 16 breaks", "Sunday: no screen time, 1 break".
WEEK_BAR = re.compile(r"[A-Z][a-z]+day: (no screen time|\d+ [hms]( \d+ m)?), \d+ breaks?")


def problems_in(nodes):
    found = []
    for node in nodes:
        if node["extents"][2] <= 0 or node["extents"][3] <= 0:
            continue
        if node["role"] in EXEMPT_ROLES:
            continue
        acts = [a for a in node["actions"] if a not in FOCUS_ACTIONS]
        if node["role"] not in CONTROL_ROLES and not acts:
            continue
        what = "%s %r at %s" % (node["role"], node["name"], node["extents"][:2])
        if node["role"] not in CONTROL_ROLES:
            found.append("%s acts (%s) without a control's role" % (what, ", ".join(acts)))
        if not node["name"].strip():
            found.append("%s has no name" % what)
        if STATE_ENABLED in node["states"] and STATE_FOCUSABLE not in node["states"]:
            found.append("%s cannot take focus" % what)
    # Each control reads a name that tells it from the others of its window: four
    # "Configure" buttons, each beside its own row, read alike to a listener.
    # Choices of a group (radio buttons, tabs) are heard with their group's name.
    named = {}
    for node in nodes:
        if node["role"] in CONTROL_ROLES - GROUPED_ROLES and node["name"].strip() \
                and node["extents"][2] > 0 and node["extents"][3] > 0:
            named.setdefault((node["window"], node["role"], node["name"]), []).append(
                node["extents"][:2])
    for (_, role, name), places in sorted(named.items()):
        if len(places) > 1:
            found.append("%d of %s %r read alike, at %s" % (len(places), role, name, places))
    return found


def unnamed_groups(nodes):
    """Groups of choices (panels, tab lists) without a name: a listener hears
    "Apps, radio button" with nothing saying what is chosen."""
    def inside(inner, outer):
        x, y, w, h = inner["extents"]
        ox, oy, ow, oh = outer["extents"]
        return ox <= x and oy <= y and x + w <= ox + ow and y + h <= oy + oh
    return ["%s without a name holds %s" % (group["role"], ", ".join(
        repr(n["name"]) for n in choices))
        for group in nodes if group["role"] in ("panel", "page tab list")
        and not group["name"].strip() and group["extents"][2] > 0
        for choices in [[n for n in nodes if n["role"] in GROUPED_ROLES and inside(n, group)]]
        if choices]


def audit(a11y, view, ready):
    """Reads the tree until `ready(nodes)` holds, then fails on any faulty control."""
    nodes = a11y.waiting(view, lambda: (lambda n: n if n and ready(n) else None)(
        a11y.nodes(details=True)))
    problems = problems_in(nodes) + unnamed_groups(nodes)
    if problems:
        raise Failure("%s:\n  %s" % (view, "\n  ".join(problems)))
    controls = [n for n in nodes if n["role"] in CONTROL_ROLES]
    print("%s: %d controls, all named and focusable" % (view, len(controls)))
    return nodes


def has(role, name):
    return lambda nodes: any(n["role"] == role and n["name"] == name for n in nodes)


def node(nodes, role, name):
    for n in nodes:
        if n["role"] == role and n["name"] == name:
            return n
    raise Failure("no %s %r among %s" % (role, name, sorted({(n["role"], n["name"])
                                                               for n in nodes})))


def press(a11y, role, name):
    target = wait_for("%s %r" % (role, name), lambda: next(
        (n for n in a11y.nodes(details=True) if n["role"] == role and n["name"] == name), None))
    action = next((a for a in target["actions"] if a.lower() in ("press", "toggle")), None)
    if action is None:
        raise Failure("%s %r offers no press action: %s" % (role, name, target["actions"]))
    a11y.do_action(target, action)


def focused(nodes):
    return [n for n in nodes if STATE_FOCUSED in n["states"]]


def tray_item(session, app):
    ready, _, _ = select.select([session.watcher.stdout], [], [], 60)
    if not ready:
        raise Failure("the tray icon did not register:\n" + app.log())
    parts = session.watcher.stdout.readline().decode().split()
    if parts[0] != "registered":
        raise Failure("unexpected watcher output: %s" % parts)
    return parts[1], parts[2]


def first_run(binary):
    session = Session(with_tray=True, accessibility=True)
    try:
        app = App(session, binary)
        item = tray_item(session, app)
        a11y = Accessibility(session)

        nodes = audit(a11y, "the welcome page", has("push button", "Set Up My Cadence"))
        on_primary = wait_for("the keyboard on the primary action", lambda: [
            n for n in focused(a11y.nodes(details=True)) if n["name"] == "Set Up My Cadence"])
        print("welcome page opens with the keyboard on", on_primary[0]["name"])
        if not any(n["role"] == "push button" and n["name"].startswith("Use the Defaults")
                   for n in nodes):
            raise Failure("the plain way out is not a named button")
        # The page's texts are read as labels, in the order they are shown, before its buttons.
        labels = [n["name"] for n in nodes if n["role"] == "label"]
        expected = ["Welcome to Farlook", "Every 20 minutes, look at something 20 feet away",
                    "It can't drift", "The timer reads the wall clock",
                    "It won't nag you while you're away", "Sleep, screen lock",
                    "It keeps its own receipts", "Break history and honest screen time"]
        if len(labels) < len(expected) or not all(
                label.startswith(start) for label, start in zip(labels, expected)):
            raise Failure("the welcome page reads %r, not %r" % (labels, expected))
        first_button = next(i for i, n in enumerate(nodes) if n["role"] == "push button")
        if not any(n["name"] == expected[-1] or n["name"].startswith(expected[-1])
                   for n in nodes[:first_button]):
            raise Failure("the welcome page's texts come after its buttons")
        print("welcome page reads", [label[:30] for label in labels])

        press(a11y, "push button", "Set Up My Cadence")
        nodes = audit(a11y, "the cadence page", has("push button", "Start the First Interval"))
        cards = [n for n in nodes if n["role"] == "radio button"]
        if len(cards) < 3:
            raise Failure("the cadence cards are not in the tree: %s" % cards)
        print("cadence cards:", [c["name"] for c in cards])
        labels = [n["name"] for n in nodes if n["role"] == "label"]
        if labels[:2] != ["Pick a Cadence", "Every value here is adjustable later in Settings."]:
            raise Failure("the cadence page opens with %r, not its title and subtitle" % labels[:2])
        press(a11y, "push button", "Start the First Interval")

        nodes = audit(a11y, "the Screen Time dashboard", lambda nodes: has(
            "push button", "Open Settings")(nodes) and has("label", "Eye Score")(nodes))
        tabs = [n["name"] for n in nodes if n["role"] == "page tab"]
        if tabs != TABS:
            raise Failure("the dashboard tabs read %s, not %s" % (tabs, TABS))
        ring = wait_for("the hero ring in words", lambda: [
            n for n in a11y.nodes(details=True) if SPOKEN_RING.fullmatch(n["name"])])
        print("hero ring reads", repr(ring[0]["name"]))
        for tab in TABS[1:]:
            press(a11y, "page tab", tab)
            audit(a11y, "the %s dashboard" % tab, lambda nodes, tab=tab: any(
                n["role"] == "page tab" and n["name"] == tab and STATE_CHECKED in n["states"]
                for n in nodes))
        press(a11y, "page tab", "Screen Time")
        nodes = audit(a11y, "the week chart", lambda nodes: any(
            WEEK_BAR.fullmatch(n["name"]) for n in nodes))

        # The usage detail is a dialog named by its title; its category chips say
        # which one is chosen.
        press(a11y, "push button", "See All")
        nodes = audit(a11y, "the usage detail", has("push button", "Done"))
        dialogs = [n["name"] for n in nodes if n["role"] == "dialog"]
        if dialogs != ["Usage Detail"]:
            raise Failure("the usage detail reads as dialogs %r" % dialogs)
        chips = [n for n in nodes if n["role"] == "radio button" and n["name"].startswith("All, ")]
        if chips and STATE_CHECKED not in chips[0]["states"]:
            raise Failure("the chosen chip %r does not say it is chosen" % chips[0]["name"])
        print("the usage detail is dialog %r; chip %s" % (
            dialogs[0], "%r checked" % chips[0]["name"] if chips else "row hidden (no apps)"))
        press(a11y, "push button", "Done")
        a11y.wait_gone("push button", "Done")

        press(a11y, "push button", "Open Settings")
        for pane, shown in PANES:
            press(a11y, "page tab", pane)
            nodes = audit(a11y, "the %s pane" % pane, lambda nodes, pane=pane, shown=shown: any(
                n["role"] == "page tab" and n["name"] == pane and STATE_CHECKED in n["states"]
                for n in nodes) and (shown is None or any(
                    n["name"] == shown and n["role"] != "page tab" for n in nodes)))
            # Each rail row is one node: a second one reads the pane's name twice.
            rows = [n["role"] for n in nodes if n["name"] == pane and n["role"] != "label"]
            if rows != ["page tab"]:
                raise Failure("the rail row %r is exposed as %s" % (pane, rows))
        # The app-list editor: each row's mark reads a name of its own, also where
        # several packagings of one app share the app's name.
        press(a11y, "page tab", "Smart Pause")
        press(a11y, "push button", "Configure meeting apps")
        nodes = audit(a11y, "the app-list editor", has("push button", "Restore Defaults"))
        marks = [n["name"] for n in nodes if n["role"] == "push button"
                 and n["name"].startswith(("Remove ", "Add "))]
        print("app-list editor marks:", marks[:4], "...")
        press(a11y, "push button", "Done")
        a11y.wait_gone("push button", "Restore Defaults")
        settings = session.shown("Settings — Farlook")[0]
        session.x11("close", settings[0])
        wait_for("the settings window to close", lambda: not session.shown("Settings — Farlook"))

        subprocess.run(["dbus-send", "--session", "--type=method_call", "--dest=" + item[0],
                        item[1], "org.kde.StatusNotifierItem.Activate", "int32:0", "int32:0"],
                       env=session.env, check=True)
        audit(a11y, "the popover", lambda nodes: has("push button", "Break Now")(nodes)
              and has("label", "Breaks completed")(nodes))
        wait_for("the popover ring in words", lambda: [
            n for n in a11y.nodes(details=True) if SPOKEN_RING.fullmatch(n["name"])])
        app.quit()
    finally:
        session.close()


def break_run(binary):
    """A one-minute interval with a 50-second warning: the warning shows at once."""
    session = Session(with_tray=True, accessibility=True)
    try:
        session.write_settings({"hasCompletedOnboarding": True, "workIntervalSeconds": 60,
                                "preBreakWarningLeadSeconds": 50})
        # The person's own window has the keyboard when the warning comes.
        editor = session.start([PYTHON, os.path.join(SUPPORT, "x11-input.py"), "focus",
                                "100", "100", "400", "300"], stdout=subprocess.PIPE, env=session.env)
        if editor.stdout.readline().decode().strip() != "focused":
            raise Failure("the editor window did not show")
        editor_window = subprocess.run(
            ["xdotool", "search", "--sync", "--classname", "editor"], env=session.env,
            capture_output=True, text=True, check=True).stdout.split()[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", editor_window], env=session.env,
                       check=True)
        app = App(session, binary)
        tray_item(session, app)
        a11y = Accessibility(session)
        nodes = audit(a11y, "the pre-break warning", has("push button", "Start Now"))
        warning = [n for n in nodes if n["role"] == "notification"]
        if not warning or not warning[0]["name"]:
            raise Failure("the warning is not announced as a named notification: %s"
                          % sorted({(n["role"], n["name"]) for n in nodes}))
        print("warning announced as", repr(warning[0]["name"]))
        taken = [n["name"] for n in focused(nodes)
                 if n["extents"][:2] >= warning[0]["extents"][:2]
                 and n["extents"][0] < warning[0]["extents"][0] + warning[0]["extents"][2]
                 and n["extents"][1] < warning[0]["extents"][1] + warning[0]["extents"][3]]
        if taken:
            raise Failure("the warning took the keyboard: %s" % taken)
        holder = subprocess.run(["xdotool", "getwindowfocus"], env=session.env,
                                capture_output=True, text=True).stdout.strip()
        if int(holder) != int(editor_window):
            raise Failure("the warning took the keyboard from the person's window (%s, not %s)"
                          % (holder, editor_window))
        print("the person's window kept the keyboard")

        press(a11y, "push button", "Start Now")
        audit(a11y, "the break overlay", lambda nodes: any(
            re.fullmatch(r"\d+ seconds? left in the break", n["name"]) for n in nodes)
            and any(n["role"] == "push button" for n in nodes))

        # The overlay's ways out from the keyboard the break took: Tab, then Space.
        keys = Keyboard(session)
        wait_for("the break to take the keyboard", lambda: subprocess.run(
            ["xdotool", "getwindowfocus"], env=session.env, capture_output=True,
            text=True).stdout.strip() not in ("", editor_window))
        keys.enter()
        keys.move_to("push button", "Snooze 1 minute")
        keys.press("space")
        app.wait_log("the snooze", r"snooz")
        wait_for("the overlay to close", lambda: not any(
            re.fullmatch(r"\d+ seconds? left in the break", n["name"]) for n in a11y.nodes()))
        print("Tab and Space on the overlay snoozed the break")
        app.quit()
    finally:
        session.close()


def main():
    try:
        first_run(sys.argv[1])
        break_run(sys.argv[1])
    except Failure as failure:
        print("FAIL:", failure)
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.stdout.reconfigure(line_buffering=True)
    sys.exit(main())
