#!/usr/bin/env bash
# Farlook inside GNOME Shell 43 on Wayland (headless, one virtual monitor,
# XWayland for the app) with Debian's AppIndicator extension. A full-screen
# native Wayland editor (GTK) has the keyboard when a break comes; checks
# that typing during the break does not reach it, that it has the keyboard
# again afterwards, that Mutter logs nothing against the app's windows (a
# hidden transient parent, an activation without a time), and that an idle
# pause comes within the threshold (Mutter's idle monitor). A small test-only
# extension turns on the shell's unsafe mode (screenshots, input and window
# queries through org.gnome.Shell.Eval) and hides the start-up overview. Screenshots: the panel with the item, a break,
# after a break.
#
#   tests/desktops/gnome.sh            (after scripts/build.sh; installs its packages)
set -euo pipefail
shell_name=gnome
source "$(dirname "$0")/common.sh"

install_packages gnome-shell gnome-shell-extension-appindicator mutter xwayland gir1.2-gtk-3.0 python3-gi \
    dconf-cli dbus imagemagick fonts-dejavu-core

# gnome-shell aborts without a system bus: a private one.
dbus-daemon --config-file=/usr/share/dbus-1/session.conf --address="unix:path=$work/sysbus" \
    --nofork >/dev/null 2>&1 &
pids+=($!)
export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$work/sysbus"
start_session_bus

extension="$XDG_DATA_HOME/gnome-shell/extensions/farlook-test@farlook.org"
mkdir -p "$extension"
cat >"$extension/metadata.json" <<'JSON'
{"uuid": "farlook-test@farlook.org", "name": "Farlook test", "description": "Test only",
 "shell-version": ["43"]}
JSON
cat >"$extension/extension.js" <<'JS'
const Main = imports.ui.main;
function init() {
    return {
        enable() {
            global.context.unsafe_mode = true;
            Main.overview.hide();
            Main.layoutManager.connect('startup-complete', () => Main.overview.hide());
        },
        disable() {},
    };
}
JS
gsettings set org.gnome.shell disable-user-extensions false
gsettings set org.gnome.shell enabled-extensions "['ubuntu-appindicators@ubuntu.com', 'farlook-test@farlook.org']"
gsettings set org.gnome.desktop.session idle-delay 0

socket="wayland-farlook-$$"
gnome-shell --headless --wayland --wayland-display="$socket" --virtual-monitor 1920x1080 \
    >"$work/shell.log" 2>&1 &
pids+=($!)

# Runs JavaScript inside the shell; prints its result.
shell_eval() {
    gdbus call --session -d org.gnome.Shell -o /org/gnome/Shell -m org.gnome.Shell.Eval "$1" \
        2>/dev/null | sed -n "s/^(true, '\(.*\)')$/\1/p" | sed 's/^"\(.*\)"$/\1/'
}
shell_ready() { [ "$(shell_eval '1+1')" = "2" ]; }
# What Mutter logs against a window that names a hidden transient parent, or
# a request to activate a window that carries no time.
mutter_complaints='Invalid WM_TRANSIENT_FOR|_NET_ACTIVE_WINDOW message with a timestamp of 0'
wait_until 90 shell_ready || fail "GNOME Shell did not start (or unsafe mode is off)"
wait_until 30 sh -c "ls '$XDG_RUNTIME_DIR'/.mutter-Xwaylandauth.* >/dev/null 2>&1" \
    || fail "no XWayland"
export WAYLAND_DISPLAY="$socket" XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME
export DISPLAY="$(sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$work/shell.log" | head -1)"
XAUTHORITY="$(ls "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* | head -1)"
export XAUTHORITY

# Input through a Clutter virtual keyboard made inside the shell.
shell_eval 'const C = imports.gi.Clutter; global._farlookKeys = C.get_default_backend().get_default_seat().create_virtual_device(C.InputDeviceType.KEYBOARD_DEVICE); "ok"' >/dev/null
input() {
    local what="$1" text="$2" keys
    if [ "$what" = key ]; then
        keys="[imports.gi.Clutter.KEY_$text]"
    else
        keys="'$text'.split('').map(c => imports.gi.Clutter['KEY_' + c])"
    fi
    shell_eval "const G = imports.gi.GLib, C = imports.gi.Clutter; let t = G.get_monotonic_time(); for (const k of $keys) { global._farlookKeys.notify_keyval(t, k, C.KeyState.PRESSED); t += 20000; global._farlookKeys.notify_keyval(t, k, C.KeyState.RELEASED); t += 20000; } 'ok'" \
        | grep -q ok || fail "input refused: $*"
    sleep 0.3
}
nudge() { input key Shift_L; }

active_window() {
    shell_eval 'const w = global.display.focus_window; w ? w.get_title() + "|" + w.is_fullscreen() : "none"'
}
screenshot() {
    gdbus call --session -d org.gnome.Shell.Screenshot -o /org/gnome/Shell/Screenshot \
        -m org.gnome.Shell.Screenshot.Screenshot false false "$shots/$1.png" >/dev/null 2>&1 \
        || echo "warning: no screenshot for $1" >&2
}


mutter_idle() {
    gdbus call --session -d org.gnome.Mutter.IdleMonitor -o /org/gnome/Mutter/IdleMonitor/Core \
        -m org.gnome.Mutter.IdleMonitor.GetIdletime >/dev/null 2>&1
}
wait_until 30 mutter_idle || fail "Mutter's idle monitor does not answer"
echo "ok: DISPLAY=$DISPLAY, Mutter's idle monitor answers"

nudge
start_app
wait_for_log 'idle time from' 0 30
echo "ok: $(grep -o 'idle time from.*' "$work/app.log" | head -1)"
wait_for_log 'work [0-9]' 0 30
sleep 2
screenshot gnome-panel
run_hooks panel

# The editor: a native Wayland window, full screen, that writes its text to a
# file. Opened after the app, whose own window (no tray here) would take the
# keyboard from it.
start_wayland_editor
type_through_a_break

# Each break left these in the shell's log.
complaints=$(grep -E "$mutter_complaints" "$work/shell.log" || true)
[ -z "$complaints" ] || fail "Mutter logged faults in the app's windows: $complaints"
echo "ok: Mutter logged nothing against the app's windows over the warning and the break"
check_idle_pause "$last_input"
run_hooks end
echo "gnome: all checks passed; screenshots in $shots"
