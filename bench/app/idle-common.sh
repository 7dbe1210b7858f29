# Shared by the idle benchmarks (idle-compare.sh, idle-footprint.sh,
# idle-instructions.sh); sourced, not run. The helpers that start a process in
# the background leave its pid in $started_pid, for the caller's cleanup.

support="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../tests/support" && pwd)"
started_pid=""

# Without $DISPLAY, runs the benchmark `script` again with `args` inside a
# private Xvfb, and does not return.
rerun_under_xvfb_without_display() {
    local script="$1"
    shift
    if [ -z "${DISPLAY:-}" ]; then
        exec bash "$support/with-xvfb.sh" bash "$script" "$@"
    fi
}

# Starts a private session bus that writes its address to `file`; waits up
# to 10 s for it and sets bus_address.
start_session_bus() {
    local file="$1"
    dbus-daemon --session --nofork --print-address=1 >"$file" 2>/dev/null &
    started_pid=$!
    for _ in $(seq 100); do
        [ -s "$file" ] && break
        sleep 0.1
    done
    bus_address="$(head -n1 "$file")"
}

# Starts the StatusNotifierWatcher double (sni-watcher.py, given `args`) as
# the tray host on $DBUS_SESSION_BUS_ADDRESS, logging to `log`; waits up to
# 10 s until it is ready, and fails when it is not.
start_tray_host() {
    local log="$1"
    shift
    /usr/bin/python3 "$support/sni-watcher.py" "$@" >"$log" 2>&1 &
    started_pid=$!
    for _ in $(seq 100); do
        grep -q '^ready' "$log" && return 0
        sleep 0.1
    done
    return 1
}

# A person at the machine: the pointer moves one pixel every 5 s (XTEST), so
# nothing pauses for idleness.
start_person() {
    /usr/bin/python3 -c 'import ctypes, time
x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XFlush.argtypes = [ctypes.c_void_p]
xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
display = x11.XOpenDisplay(None)
step = 0
while True:
    xtst.XTestFakeMotionEvent(display, -1, 100 + step % 2, 100, 0)
    x11.XFlush(display)
    step += 1
    time.sleep(5)' &
    started_pid=$!
}

# On $DBUS_SESSION_BUS_ADDRESS, answers each item's NewToolTip, NewIcon or
# NewTitle with a Get of that property, as a panel refreshing what it shows
# would.
start_host_reader() {
    /usr/bin/python3 -c 'import dbus
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib
DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()
names = {"NewToolTip": "ToolTip", "NewIcon": "IconPixmap", "NewTitle": "Title"}
def changed(*args, sender=None, path=None, member=None):
    if member in names:
        bus.get_object(sender, path, introspect=False).Get(
            "org.kde.StatusNotifierItem", names[member],
            dbus_interface="org.freedesktop.DBus.Properties",
            reply_handler=lambda *a: None, error_handler=lambda *a: None)
bus.add_signal_receiver(changed, dbus_interface="org.kde.StatusNotifierItem",
    sender_keyword="sender", path_keyword="path", member_keyword="member")
GLib.MainLoop().run()' &
    started_pid=$!
}
