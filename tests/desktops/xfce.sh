#!/usr/bin/env bash
# Farlook inside XFCE 4.18 on X11 (xfwm4 with its compositor, xfce4-panel) on
# a private Xvfb server. A full-screen terminal has the keyboard when a break
# comes; checks that typing during the break reaches neither it nor a window
# opened during the break, that it has the keyboard again afterwards and is
# still above the panel, and that an idle pause comes within the threshold.
# Screenshots: the panel with the item, a break, a window opened during it,
# after a break.
#
#   tests/desktops/xfce.sh            (after scripts/build.sh; installs its packages)
set -euo pipefail
shell_name=xfce
source "$(dirname "$0")/common.sh"

install_packages xvfb xfce4-panel xfwm4 xfconf wmctrl x11-utils xdotool xterm dbus gir1.2-gtk-3.0 python3-gi \
    fonts-dejavu-core imagemagick

start_xvfb
export XDG_SESSION_TYPE=x11 XDG_CURRENT_DESKTOP=XFCE
start_session_bus

# The panel's default layout, without its first-run question.
mkdir -p "$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml"
cp /etc/xdg/xfce4/panel/default.xml "$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml/xfce4-panel.xml"
xfwm4 --compositor=on >"$work/xfwm4.log" 2>&1 &
pids+=($!)
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_until 20 wm_running || fail "xfwm4 did not start"
xfce4-panel >"$work/panel.log" 2>&1 &
pids+=($!)
wait_until 20 bus_has org.kde.StatusNotifierWatcher \
    || fail "the panel's status-notifier host did not start"

nudge() { xdotool key shift; }

nudge
start_app QT_QPA_PLATFORM=xcb
wait_for_log 'work [0-9]' 0 30
sleep 2
import -window root "$shots/xfce-panel.png"
run_hooks panel

# The editor: a full-screen terminal that writes each typed line to a file.
xterm -fullscreen -title farlook-editor -e sh -c "cat >'$typed_file'" &
pids+=($!)
editor_window() { xdotool search --name '^farlook-editor$' 2>/dev/null | head -1; }
editor_open() { [ -n "$(editor_window)" ]; }
wait_until 20 editor_open || fail "the terminal did not open"
editor=$(editor_window)

input() {
    if [ "$1" = type ]; then xdotool type --delay 20 "$2"; else xdotool key "$2"; fi
}
screenshot() { import -window root "$shots/$1.png"; }
# The break's window is not managed here: it takes the input focus itself,
# and the window manager's active window stays the terminal.
focus_owner() {
    echo "focus on '$(xdotool getwindowfocus getwindowname 2>/dev/null || echo none)'," \
        "active '$(xdotool getactivewindow getwindowname 2>/dev/null || echo none)'"
}
editor_active() {
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$editor" ] \
        && [ "$(xdotool getwindowfocus 2>/dev/null)" = "$editor" ]
}
break_has_keyboard() { [[ "$(xdotool getwindowfocus getwindowname 2>/dev/null)" == "Farlook Break"* ]]; }
type_through_a_break

# Still full screen above the panel: the topmost managed window.
top=$(printf '%d' "$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*, //; s/.*# //')")
check "the terminal is still on top of the stacking order ($top)" "$top == $editor"

check_idle_pause "$last_input"
run_hooks end
echo "xfce: all checks passed; screenshots in $shots"
