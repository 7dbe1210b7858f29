#!/usr/bin/python3
"""A browser started for the person's consent opens behind the settings window.

The real binary on its own X server under a window manager, with an
accessibility bus: the person turns on Chromium in Settings › Website Stats and
clicks Allow in the consent step. Chromium is not running, so the app starts
it: here a stand-in on PATH that maps a normal window of class "chromium"
seconds later, as a browser presents its first window, stamped with the time
its startup id carries. That time must be the person's click; the settings
window must end with the keyboard, stacked above the browser's, and the row
must say that the browser runs (it shows no tabs on the accessibility bus, so
the app waits).

Under xfwm4 (focus-stealing prevention on) the window manager keeps the
keyboard in the settings window by itself. openbox focuses a window that maps
more than a moment after the person's last input, whatever its time: there
the app must hand the keyboard back, once.

usage: consent-focus.py FARLOOK_BINARY openbox|xfwm4 [SCREENSHOT_DIR]
"""
import os
import signal
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing left in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from desktopsession import (PYTHON, SUPPORT, Accessibility, App, Failure,  # noqa: E402
                            Keyboard, Session, start_window_manager, wait_for)

SETTINGS_TITLE = "Settings \u2014 Farlook"
# How long after its start the stand-in maps its window: well past the
# person's click, as a browser's first window comes seconds after it.
MAP_DELAY_SECONDS = 3
HANDED_BACK = r"Chromium took the keyboard as its window appeared; handed back"
KEPT = r"Chromium's window appeared without the keyboard"


def start_xfwm4(session):
    """xfwm4 weighs a new window's _NET_WM_USER_TIME against the focused
    window's only with its prevention on (XFCE ships it off)."""
    subprocess.run(["xfconf-query", "-c", "xfwm4", "-p", "/general/prevent_focus_stealing",
                    "-n", "-t", "bool", "-s", "true"], env=session.env, check=True)
    session.start(["xfwm4", "--compositor=off"], env=session.env, stdout=subprocess.DEVNULL,
                  stderr=subprocess.DEVNULL)
    wait_for("the window manager", lambda: root_property(session, "_NET_SUPPORTING_WM_CHECK"))


def active_window(session):
    return next(iter(root_property(session, "_NET_ACTIVE_WINDOW")), None)


def root_property(session, name):
    out = subprocess.run(["xprop", "-root", name], env=session.env, capture_output=True,
                         text=True).stdout
    return [int(w.strip(","), 16) for w in out.split() if w.startswith("0x")]


def press(a11y, role, name):
    target = wait_for("%s %r" % (role, name), lambda: next(
        (n for n in a11y.nodes(details=True) if n["role"] == role and n["name"] == name), None))
    action = next((a for a in target["actions"] if a.lower() in ("press", "toggle")), None)
    if action is None:
        raise Failure("%s %r offers no press action: %s" % (role, name, target["actions"]))
    a11y.do_action(target, action)


def window_named(session, title):
    """The shown client window of that title (inside the window manager's frame)."""
    tree = subprocess.run(["xwininfo", "-root", "-tree"], env=session.env,
                          capture_output=True, text=True).stdout
    for line in tree.splitlines():
        parts = line.split('"')
        if len(parts) >= 3 and parts[1] == title:
            window = parts[0].split()[0]
            info = subprocess.run(["xwininfo", "-id", window], env=session.env,
                                  capture_output=True, text=True).stdout
            if "IsViewable" in info:
                return int(window, 16)
    return None


def stop_stand_in(pid_file, stand_in):
    """The browser stand-in the app started is no child of ours: nothing else
    stops it, and one left running reads as a running browser to later runs.
    Its script until it maps its window, then the window's program."""
    try:
        with open(pid_file) as f:
            pid = int(f.read())
        with open("/proc/%d/cmdline" % pid, "rb") as f:
            command = f.read()
        if b"x11-input.py" not in command and stand_in.encode() not in command:
            return
        os.kill(pid, signal.SIGTERM)
    except (OSError, ValueError):
        pass


def main():
    binary, wm = sys.argv[1], sys.argv[2]
    shots = sys.argv[3] if len(sys.argv) > 3 else None
    if wm not in ("openbox", "xfwm4"):
        raise Failure("unknown window manager %r" % wm)
    session = Session(with_tray=False, accessibility=True)
    try:
        if wm == "openbox":
            start_window_manager(session)
        else:
            start_xfwm4(session)
        # Chromium installed: an entry, and a stand-in program on PATH.
        bin_dir = os.path.join(session.home, "bin")
        apps = os.path.join(session.env["XDG_DATA_HOME"], "applications")
        os.makedirs(bin_dir)
        os.makedirs(apps)
        with open(os.path.join(apps, "chromium.desktop"), "w") as entry:
            entry.write("[Desktop Entry]\nType=Application\nName=Chromium\nExec=chromium %U\n"
                        "StartupWMClass=chromium\n")
        started = os.path.join(session.home, "chromium-started")
        stand_in = os.path.join(bin_dir, "chromium")
        with open(stand_in, "w") as script:
            script.write("#!/bin/sh\necho \"$$\" > '%s.pid'\necho \"$DESKTOP_STARTUP_ID\" > '%s'\n"
                         "sleep %d\nexec %s %s present 200 150 900 600 $$ chromium\n"
                         % (started, started, MAP_DELAY_SECONDS, PYTHON,
                            os.path.join(SUPPORT, "x11-input.py")))
        os.chmod(stand_in, 0o755)
        session.env["PATH"] = bin_dir + ":" + session.env["PATH"]
        session.write_settings({"hasCompletedOnboarding": True, "idleMode": "off"})

        app = App(session, binary)
        a11y = Accessibility(session)
        press(a11y, "push button", "Open Settings")
        press(a11y, "page tab", "Website Stats")
        settings = wait_for("the settings window", lambda: window_named(session, SETTINGS_TITLE))
        press(a11y, "check box", "Chromium")
        # Clicked as a person does: the click is the input the start carries.
        session.click(a11y.wait_for("push button", "Allow"))
        try:
            wait_for("the browser started", lambda: os.path.exists(started)
                     and open(started).read().endswith("\n"))
        except Failure as failure:
            raise Failure("%s\n--- log:\n%s" % (failure, app.log()))
        with open(started) as f:
            startup_id = f.read().strip()
        stamp = startup_id.rpartition("_TIME")[2]
        if not stamp.isdigit() or int(stamp) == 0:
            raise Failure("the startup id carries no input time: %r" % startup_id)
        browser = int(wait_for("the browser's window", lambda: subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--class", "chromium"],
            env=session.env, capture_output=True, text=True).stdout.split())[0])
        wait_for("the browser's window managed",
                 lambda: browser in root_property(session, "_NET_CLIENT_LIST"))
        # The app says what became of the keyboard as the window appeared.
        app.wait_log("the app to follow the browser's window", "%s|%s" % (HANDED_BACK, KEPT))
        if wm == "openbox" and not app.count_log(HANDED_BACK):
            raise Failure("openbox left the keyboard in the settings window by itself: the "
                          "stand-in no longer maps its window as late as a browser does")
        try:
            wait_for("the settings window active", lambda: active_window(session) == settings)
        except Failure:
            raise Failure("the keyboard left the settings window: active %s, settings 0x%x\n"
                          "--- log:\n%s" % (root_property(session, "_NET_ACTIVE_WINDOW"),
                                             settings, app.log()))
        # And what the person types next lands there.
        keyboard = Keyboard(session)
        before = keyboard.a11y.waiting("a focused control", keyboard.focused)
        keyboard.press("Tab")
        wait_for("Tab to move the focus in the settings window",
                 lambda: (lambda n: n and (n["role"], n["name"], n["extents"]) !=
                          (before["role"], before["name"], before["extents"]))(keyboard.focused()))
        stacking = root_property(session, "_NET_CLIENT_LIST_STACKING")
        if stacking.index(settings) < stacking.index(browser):
            raise Failure("the browser's window lies above the settings window: %s" % stacking)
        # The row follows the browser while the pane is shown: it runs now.
        wait_for("the row following the started browser", lambda: any(
            n["name"] == "Allowed \u2014 waiting for the browser to share its tabs"
            for n in a11y.nodes()))
        if shots:
            session.screenshot(os.path.join(shots, "consent-focus-%s.png" % wm))
        print("%s: settings window 0x%x active above the browser's 0x%x%s"
              % (wm, settings, browser, ", handed back" if app.count_log(HANDED_BACK) else ""))
        app.require_running()
        app.quit()
    finally:
        stop_stand_in(os.path.join(session.home, "chromium-started.pid"),
                      os.path.join(session.home, "bin", "chromium"))
        session.close()


if __name__ == "__main__":
    try:
        main()
    except Failure as failure:
        print("consent-focus: FAILED:", failure, file=sys.stderr)
        sys.exit(1)
