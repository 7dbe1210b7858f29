#!/usr/bin/python3
"""The tray icon, its popover and the windows, on a real X server.

Starts its own Xvfb (-displayfd), a private session bus with the
StatusNotifierWatcher double, and the farlook binary as a new user (empty
settings), then: the tray icon registers; activating it (left click) opens
the popover by the point the host gives rather than the pointer, and the
context request (right click) opens it too; a second activation and Escape
close it; the main window opens at launch with the onboarding; closing every
window keeps the app running; the popover's settings button opens the
settings window; the popover's quit button ends the app cleanly. A second run
with onboarding done and no tray host at all shows the fallback: the main
window opens by itself once the tries run out. A third run with onboarding
done reads the item's exported icon images, label and tooltip from the bus as
a tray host does, and checks that every property the hosts read is there,
that the 22 px image reads on a light and a dark panel, that the label and the
tooltip carry the countdown and change each second, and that the icon is
described in words. A fourth run poses as GNOME Shell's host, which clicks
from the watcher's own connection: each click toggles the popover and is
answered as cancelled, and it is told of label changes only. A fifth poses as
XFCE's systray plugin, which is told of tooltip changes only.

usage: tray-test.py FARLOOK_BINARY SCREENSHOT_DIR
"""
import os
import re
import select
import signal
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SUPPORT = os.path.join(HERE, "..", "support")
PYTHON = "/usr/bin/python3"

sys.path.insert(0, SUPPORT)
import desktopsession  # noqa: E402
from desktopsession import Failure  # noqa: E402


def wait_for(what, predicate, timeout=15.0):
    return desktopsession.wait_for(what, predicate, timeout)


class Session(desktopsession.Session):
    """The shared test session, with the popover told apart from the other
    windows titled Farlook by its width."""

    def __init__(self, with_tray, watcher_process=None):
        super().__init__(with_tray=with_tray, watcher_process=watcher_process,
                         prefix="farlook-tray-")

    def shown(self, title, width=None):
        return [w for w in self.windows() if w[1] == title and w[4] != 352]

    def popover(self):
        """The popover: the shown window titled Farlook that is 352 wide."""
        return [w for w in self.windows() if w[1] == "Farlook" and w[4] == 352]


class App(desktopsession.App):
    def __init__(self, session, binary, settings=None):
        if settings is not None:
            session.write_settings(settings)
        super().__init__(session, binary)


def tray_item(session, app):
    ready, _, _ = select.select([session.watcher.stdout], [], [], 30)
    if not ready:
        raise Failure("the tray icon did not register:\n" + app.log())
    line = session.watcher.stdout.readline().decode().strip()
    parts = line.split()
    if parts[0] != "registered":
        raise Failure("unexpected watcher output: " + line)
    return parts[1], parts[2]


def call_item(session, item, method, x=0, y=0):
    """Calls a click method as a host does; returns the error name of the
    reply, or None for a plain return."""
    service, path = item
    result = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=" + service, path,
                             "org.kde.StatusNotifierItem." + method, "int32:%d" % x, "int32:%d" % y],
                            env=session.env, capture_output=True, text=True)
    if result.returncode == 0:
        return None
    match = re.search(r"^Error (\S+):", result.stderr, re.M)
    if not match:
        raise Failure("%s failed: %s" % (method, result.stderr))
    return match.group(1)


def new_user_run(binary, screenshots):
    session = Session(with_tray=True)
    try:
        app = App(session, binary)
        item = tray_item(session, app)
        print("tray icon registered as", item)
        wait_for("the right-click line", lambda: "right click enabled on the status item" in app.log())

        main = wait_for("the main window with the onboarding", lambda: session.shown("Farlook"))[0]
        if (main[4], main[5]) != (1040, 660):
            raise Failure("main window is %dx%d" % (main[4], main[5]))
        print("main window open at launch:", main)

        # The host's point, not the pointer (parked far away), places it.
        session.x11("move", 100, 700)
        if call_item(session, item, "Activate", 1000, 5) is not None:
            raise Failure("Activate answered with an error for a host that is not GNOME Shell")
        popover = wait_for("the popover", lambda: session.popover())[0]
        print("left click opened the popover:", popover)
        _, _, x, y, width, height = popover
        if abs(x + width // 2 - 1000) > 50 or not 5 < y <= 5 + 50:
            raise Failure("the popover at %d,%d is not by the host's point 1000,5" % (x, y))
        time.sleep(1)  # let it draw its first frame
        session.screenshot(os.path.join(screenshots, "tray-popover-xvfb.png"))

        call_item(session, item, "Activate")
        wait_for("the popover to close on a second click", lambda: not session.popover())
        print("second click closed it")

        call_item(session, item, "ContextMenu")
        popover = wait_for("the popover on right click", lambda: session.popover())[0]
        print("right click opened it")
        session.x11("key", "Escape")
        wait_for("Escape to close the popover", lambda: not session.popover())
        print("Escape closed it")

        session.x11("close", main[0])
        wait_for("the main window to close", lambda: not session.shown("Farlook"))
        time.sleep(0.5)
        app.require_running()
        print("closing the last window keeps the app running")

        call_item(session, item, "Activate")
        popover = wait_for("the popover", lambda: session.popover())[0]
        _, _, x, y, width, height = popover
        # Footer: 12 in, 30-wide buttons 2 apart, 26 high, 8 above the bottom.
        session.x11("click", x + 12 + 4 * 32 + 15, y + height - 8 - 13)
        # Qt adds the application's display name to other titles.
        settings = wait_for("the settings window", lambda: session.shown("Settings — Farlook"))[0]
        print("the popover's settings button opened", settings)
        wait_for("the popover to close after navigating", lambda: not session.popover())
        session.x11("close", settings[0])
        wait_for("the settings window to close", lambda: not session.shown("Settings — Farlook"))

        call_item(session, item, "Activate")
        popover = wait_for("the popover", lambda: session.popover())[0]
        _, _, x, y, width, height = popover
        session.x11("click", x + width - 12 - 15, y + height - 8 - 13)
        try:
            code = app.process.wait(15)
        except subprocess.TimeoutExpired:
            raise Failure("quit from the popover did not end the app:\n" + app.log())
        if code != 0:
            raise Failure("farlook exited with %d:\n%s" % (code, app.log()))
        print("quit from the popover ended the app with 0")
    finally:
        session.close()


def no_tray_run(binary):
    session = Session(with_tray=False)
    try:
        app = App(session, binary, settings={"hasCompletedOnboarding": True})
        time.sleep(1)
        app.require_running()
        if session.shown("Farlook"):
            raise Failure("main window opened before the tries ran out")
        wait_for("the fallback main window", lambda: session.shown("Farlook"), 15)
        if "status bar button never appeared; right click stays inert" not in app.log():
            raise Failure("missing the never-appeared line:\n" + app.log())
        print("no tray host: main window opened after the last try")
        app.process.send_signal(signal.SIGTERM)
        app.process.wait(15)
    finally:
        session.close()


# The item's properties GNOME Shell's AppIndicator extension reads; KDE's and
# XFCE's hosts read a subset of them with GetAll.
GNOME_READS = (
    "Category", "Id", "Title", "Status", "WindowId", "IconThemePath", "Menu", "ItemIsMenu",
    "IconName", "IconPixmap", "OverlayIconName", "OverlayIconPixmap", "AttentionIconName",
    "AttentionIconPixmap", "AttentionMovieName", "ToolTip", "XAyatanaLabel",
    "XAyatanaLabelGuide", "XAyatanaOrderingIndex", "IconAccessibleDesc", "AttentionAccessibleDesc")


def luminance(r, g, b):
    def channel(c):
        c /= 255.0
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b)


def contrast(a, b):
    la, lb = luminance(*a), luminance(*b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def legible_rows(width, height, argb, panel):
    """Rows with a pixel that, laid over the panel colour, stands out from it
    by a contrast ratio of 3 or more."""
    rows = 0
    for y in range(height):
        for x in range(width):
            i = (y * width + x) * 4
            alpha = argb[i] / 255.0
            pixel = tuple(argb[i + 1 + c] * alpha + panel[c] * (1 - alpha) for c in range(3))
            if contrast(pixel, panel) >= 3.0:
                rows += 1
                break
    return rows


def signal_counts(address, service, path, names, seconds):
    """How often the item sent each signal in `names` over `seconds`."""
    import dbus
    from dbus.mainloop.glib import DBusGMainLoop
    from gi.repository import GLib
    bus = dbus.bus.BusConnection(address, mainloop=DBusGMainLoop())
    counts = {name: 0 for name in names}

    def count(*_args, member=None):
        counts[member] += 1
    for name in names:
        bus.add_signal_receiver(count, signal_name=name, dbus_interface="org.kde.StatusNotifierItem",
                                path=path, member_keyword="member")
    loop = GLib.MainLoop()
    GLib.timeout_add(int(seconds * 1000), loop.quit)
    loop.run()
    bus.close()
    return counts


def countdown_run(binary):
    import dbus
    session = Session(with_tray=True)
    try:
        app = App(session, binary, settings={"hasCompletedOnboarding": True})
        service, path = tray_item(session, app)
        bus = dbus.bus.BusConnection(session.bus_address)
        item = dbus.Interface(bus.get_object(service, path), dbus.PROPERTIES_IFACE)
        read = lambda name: item.Get("org.kde.StatusNotifierItem", name)

        label = wait_for("a countdown label",
                         lambda: re.fullmatch(r"\d\d:\d\d", str(read("XAyatanaLabel"))) and
                         str(read("XAyatanaLabel")))
        if str(read("XAyatanaLabelGuide")) != "00:00":
            raise Failure("label guide is %r" % read("XAyatanaLabelGuide"))
        # Every property the three hosts read (GNOME Shell's extension asks
        # for each by name and logs an error for any that is missing).
        for name in GNOME_READS:
            read(name)
        tooltip = read("ToolTip")
        text = str(tooltip[3])
        if str(tooltip[2]) != "Farlook" or not re.fullmatch(r"Next break in \d+ minutes?, at \d\d:\d\d", text):
            raise Failure("tooltip is %r / %r" % (str(tooltip[2]), text))
        description = str(read("IconAccessibleDesc"))
        if not re.fullmatch(r"Next break in \d+ minutes?", description) or \
                str(read("AttentionAccessibleDesc")) != description:
            raise Failure("accessible descriptions %r / %r" % (description, str(read("AttentionAccessibleDesc"))))
        print("label", label, "carries the countdown; tooltip:", text, "; described as:", description)
        # The label changes each second; the tooltip only when its minutes
        # do, so a host is not made to read it again every second.
        changes = signal_counts(session.bus_address, service, path, ("XAyatanaNewLabel", "NewToolTip"), 3.5)
        if changes["XAyatanaNewLabel"] < 2 or changes["NewToolTip"] > 1:
            raise Failure("over 3.5 s: %r" % changes)

        images = {(int(w), int(h)): bytes(data) for w, h, data in read("IconPixmap")}
        for size in (16, 22, 24, 32):
            if (size, size) not in images:
                raise Failure("no %d px icon among %s" % (size, sorted(images)))
        argb = images[(22, 22)]
        ink_rows = sum(1 for y in range(22) if any(argb[(y * 22 + x) * 4] for x in range(22)))
        light = legible_rows(22, 22, argb, (0xf6, 0xf5, 0xf4))
        dark = legible_rows(22, 22, argb, (0x1d, 0x1d, 0x1d))
        print("22 px icon: ink on %d rows, legible on %d rows of a light panel, %d of a dark one"
              % (ink_rows, light, dark))
        if ink_rows < 11 or light < 11 or dark < 11:
            raise Failure("the 22 px icon does not read on both panels")
        app.process.send_signal(signal.SIGTERM)
        app.process.wait(15)
    finally:
        session.close()


def check_told_only_of(session, item, sent, unsent, property_name):
    """The item tells the host of `sent` only, never of `unsent`, whose
    property still follows the countdown for a host that reads it. The label
    changes each second; the tooltip only with the minutes, so `sent` is
    counted each second only when it is the label's."""
    import dbus
    service, path = item
    changes = signal_counts(session.bus_address, service, path, (sent, unsent), 3.5)
    per_second = sent == "XAyatanaNewLabel"
    if (changes[sent] < 2 if per_second else changes[sent] > 1) or changes[unsent] != 0:
        raise Failure("over 3.5 s: %r" % changes)
    bus = dbus.bus.BusConnection(session.bus_address)
    properties = dbus.Interface(bus.get_object(service, path), dbus.PROPERTIES_IFACE)
    read = lambda: str(properties.Get("org.kde.StatusNotifierItem", property_name))
    if property_name == "ToolTip":
        text = str(properties.Get("org.kde.StatusNotifierItem", "ToolTip")[3])
        if not re.fullmatch(r"Next break in \d+ minutes?, at \d\d:\d\d", text):
            raise Failure("tooltip is %r" % text)
    else:
        first = read()
        wait_for("%s to follow the countdown" % property_name, lambda: read() != first, 5)
    bus.close()
    print("told of %s only (%r); %s still reads for a host that asks" % (sent, changes, property_name))


def gnome_host_run(binary):
    """GNOME Shell's AppIndicator extension sends Activate on single clicks
    only while none has been answered: to it, and to it alone, the item
    answers as cancelled, and every click still toggles the popover."""
    session = Session(with_tray=True, watcher_process="gnome-shell")
    try:
        app = App(session, binary, settings={"hasCompletedOnboarding": True})
        item = tray_item(session, app)
        wait_for("the right-click line", lambda: "right click enabled on the status item" in app.log())
        # The host is looked up after registering; until then clicks are plain.
        wait_for("the host to be known", lambda: "tray host is GNOME Shell" in app.log())
        # Its extension draws the label and shows no tooltip.
        check_told_only_of(session, item, "XAyatanaNewLabel", "NewToolTip", "ToolTip")
        expected = "org.gtk.GDBus.UnmappedGError.Quark._g_2dio_2derror_2dquark.Code19"
        service, path = item
        for click, shown in enumerate((True, False, True), 1):
            answer = subprocess.run(
                ["dbus-send", "--session", "--print-reply=literal", "--dest=org.kde.StatusNotifierWatcher",
                 "/StatusNotifierWatcher", "org.farlook.TestHost.Activate", "string:" + service,
                 "string:" + path, "int32:1798", "int32:16"],
                env=session.env, capture_output=True, text=True, check=True).stdout.strip()
            if answer != expected:
                raise Failure("click %d was answered with %r" % (click, answer))
            if shown:
                wait_for("click %d to open the popover" % click, lambda: session.popover())
            else:
                wait_for("click %d to close the popover" % click, lambda: not session.popover())
        print("GNOME Shell's host: three clicks opened, closed and opened the popover, "
              "each answered as cancelled")
        app.process.send_signal(signal.SIGTERM)
        app.process.wait(15)
    finally:
        session.close()


def xfce_host_run(binary):
    """XFCE's systray plugin, in the panel's wrapper process, shows the
    tooltip and draws no label: it is told of the tooltip alone."""
    session = Session(with_tray=True, watcher_process="panel-6-systray")
    try:
        app = App(session, binary, settings={"hasCompletedOnboarding": True})
        item = tray_item(session, app)
        wait_for("the host to be known", lambda: "tray host is XFCE's panel" in app.log())
        check_told_only_of(session, item, "NewToolTip", "XAyatanaNewLabel", "XAyatanaLabel")
        app.process.send_signal(signal.SIGTERM)
        app.process.wait(15)
    finally:
        session.close()


def main():
    binary, screenshots = sys.argv[1], sys.argv[2]
    os.makedirs(screenshots, exist_ok=True)
    try:
        countdown_run(binary)
        gnome_host_run(binary)
        xfce_host_run(binary)
        new_user_run(binary, screenshots)
        no_tray_run(binary)
    except Failure as failure:
        print("FAIL:", failure)
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.stdout.reconfigure(line_buffering=True)
    sys.exit(main())
