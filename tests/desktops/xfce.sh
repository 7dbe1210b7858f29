#!/usr/bin/env bash
# Farlook inside XFCE 4.18 on X11 (xfwm4 with its compositor, xfce4-panel) on
# a private Xvfb server. A full-screen terminal has the keyboard when a break
# comes; checks that typing during the break reaches neither it nor a window
# opened during the break, that it has the keyboard again afterwards and is
# still above the panel, that an idle pause comes within the threshold, and
# that a screen locker started during a break (i3lock, then xscreensaver as an
# ordinary user) locks at once and stays locked past the break's end.
# Screenshots: the panel with the item, a break, a window opened during it,
# after a break, each locker's screen after the break it locked in.
#
#   tests/desktops/xfce.sh            (after scripts/build.sh; installs its packages)
set -euo pipefail
shell_name=xfce
source "$(dirname "$0")/common.sh"

install_packages xvfb xfce4-panel xfwm4 xfconf wmctrl x11-utils xdotool xterm dbus gir1.2-gtk-3.0 python3-gi \
    fonts-dejavu-core imagemagick i3lock xscreensaver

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

# Screen lockers. Whether another client holds the keyboard: a locker's grab.
keyboard_grabbed() { [ "$(/usr/bin/python3 "$repo_dir/tests/support/x11-input.py" keyboard)" = grabbed ]; }
# xscreensaver runs as an ordinary user (it refuses root), with its own home.
mkdir -p "$work/locker-home"
chown nobody:nogroup "$work/locker-home"
as_locker_user() {
    (cd "$work/locker-home" && exec setpriv --reuid=nobody --regid=nogroup --clear-groups \
        env -i HOME="$work/locker-home" DISPLAY="$DISPLAY" PATH=/usr/bin:/bin "$@")
}
as_locker_user xscreensaver -no-splash >"$work/xscreensaver.log" 2>&1 &
xscreensaver_pid=$!
pids+=("$xscreensaver_pid")
wait_until 20 as_locker_user xscreensaver-command -time >/dev/null 2>&1 \
    || fail "xscreensaver did not start"
i3lock_pid=""
i3lock_start() {
    i3lock -n -c 203040 >"$work/i3lock.log" 2>&1 &
    i3lock_pid=$!
}
i3lock_locked() { kill -0 "$i3lock_pid" 2>/dev/null && keyboard_grabbed; }
i3lock_stop() { kill "$i3lock_pid"; wait "$i3lock_pid" 2>/dev/null || true; }
xscreensaver_start() { as_locker_user xscreensaver-command -lock >/dev/null; }
xscreensaver_locked() {
    as_locker_user xscreensaver-command -time | grep -q 'locked since' && keyboard_grabbed
}
# A locked xscreensaver only leaves with its password: it is ended.
xscreensaver_stop() { kill "$xscreensaver_pid"; }
# Once a break has the keyboard, the locker starts as a person's shortcut
# starts it; it must lock as fast as without the break (within 3 s here), and
# still be locked once the break is over.
stay_active=1
lock_during_a_break() {
    local locker="$1" breaks works started
    breaks=$(log_count "$break_line")
    works=$(log_count "$work_line")
    wait_for_log "$break_line" "$breaks" 30
    wait_until 4 break_has_keyboard || fail "the break's window did not take the keyboard ($(focus_owner))"
    started=$SECONDS
    "${locker}_start"
    wait_until 3 "${locker}_locked" \
        || fail "$locker started during a break did not lock ($(cat "$work/i3lock.log" 2>/dev/null))"
    [ "$(log_count "$work_line")" -eq "$works" ] \
        || fail "the break was over before $locker had locked; nothing to judge"
    echo "ok: $locker started during a break locked within $((SECONDS - started + 1)) s"
    wait_for_log "$work_line" "$works" 30
    "${locker}_locked" || fail "$locker lost the keyboard when the break was over"
    echo "ok: $locker is still locked after the break"
    screenshot "xfce-locked-$locker"
    "${locker}_stop"
}
lock_during_a_break i3lock
lock_during_a_break xscreensaver
run_hooks end
echo "xfce: all checks passed; screenshots in $shots"
