#!/usr/bin/env bash
# Farlook inside KWin 5.27 on Wayland (virtual output, XWayland for the app),
# as on a Plasma desktop. A full-screen native Wayland editor (GTK) has the
# keyboard when a break comes; checks that typing during the break reaches
# neither it nor a window opened during the break, that it has the keyboard
# again afterwards, and that an idle pause comes within the threshold (the
# compositor's idle-notify protocol). Bare KWin has no panel: a tray double
# stands in for Plasma's, so there is no tray picture here. Screenshots: a
# break, a window opened during it, after a break.
#
#   tests/desktops/kde.sh            (after scripts/build.sh; installs its packages)
set -euo pipefail
shell_name=kde
source "$(dirname "$0")/common.sh"

install_packages kwin-wayland xwayland gir1.2-gtk-3.0 python3-gi libkf5service-bin plasma-wayland-protocols \
    libwayland-dev wayland-protocols gcc dbus imagemagick fonts-dejavu-core

# Debian gives kwin_wayland a file capability that exec refuses in a
# container; a plain copy runs.
cp /usr/bin/kwin_wayland "$work/kwin_wayland"

# The test's input device: a client of KWin's fake-input protocol, let in by
# a desktop entry naming it.
protocol=/usr/share/plasma-wayland-protocols/fake-input.xml
wayland-scanner client-header "$protocol" "$work/fake-input-client-protocol.h"
wayland-scanner private-code "$protocol" "$work/fake-input-protocol.c"
gcc -O1 -I"$work" -o "$work/kwin-fake-input" "$desktops_dir/kwin-fake-input.c" \
    "$work/fake-input-protocol.c" -lwayland-client
mkdir -p "$XDG_DATA_HOME/applications"
cat >"$XDG_DATA_HOME/applications/farlook-test-input.desktop" <<DESKTOP
[Desktop Entry]
Type=Application
Name=Farlook test input
Exec=$work/kwin-fake-input
NoDisplay=true
X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input
DESKTOP
kbuildsycoca5 >/dev/null 2>&1

start_session_bus
socket="wayland-farlook-$$"
# KWin starts this once XWayland is up, with DISPLAY and XAUTHORITY set. It
# stays while KWin runs and outlives it: its pid is written first, so it can
# be ended with the others.
printf '#!/bin/sh\necho $$ >"%s/report-env.pid"\nenv >"%s/kwin-env"\nexec sleep infinity\n' \
    "$work" "$work" >"$work/report-env"
chmod +x "$work/report-env"
QT_LOGGING_RULES="kwin_scripting=true" KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 \
    "$work/kwin_wayland" --virtual --xwayland --width 1920 --height 1080 --socket "$socket" \
    "$work/report-env" >"$work/kwin.log" 2>&1 &
pids+=($!)
wait_until 60 grep -q '^DISPLAY=' "$work/kwin-env" 2>/dev/null || fail "KWin or its XWayland did not start"
pids+=("$(cat "$work/report-env.pid")")
export WAYLAND_DISPLAY="$socket" XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=KDE
export DISPLAY="$(sed -n 's/^DISPLAY=//p' "$work/kwin-env")"
xauthority="$(sed -n 's/^XAUTHORITY=//p' "$work/kwin-env")"
[ -z "$xauthority" ] || export XAUTHORITY="$xauthority"

input() { "$work/kwin-fake-input" "$@" || fail "fake input refused: $*"; }

nudge() { "$work/kwin-fake-input" key Shift || true; }

# Prints KWin's active window as "caption|fullScreen", through a KWin script.
active_window() {
    local tag="farlook-active-$RANDOM$RANDOM" file id
    file="$work/$tag.js"
    echo "var c = workspace.activeClient; print('$tag: ' + (c ? c.caption + '|' + c.fullScreen : 'none'));" >"$file"
    id=$(dbus-send --session --print-reply=literal --dest=org.kde.KWin /Scripting \
        org.kde.kwin.Scripting.loadScript string:"$file" string:"$tag" | awk '{print $2}')
    dbus-send --session --print-reply --dest=org.kde.KWin "/$id" org.kde.kwin.Script.run >/dev/null
    wait_until 10 grep -q "$tag: " "$work/kwin.log" || { echo unknown; return; }
    dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
        org.kde.kwin.Scripting.unloadScript string:"$tag" >/dev/null || true
    sed -n "s/.*$tag: //p" "$work/kwin.log" | head -1 | tr -d '"'
}

screenshot() {
    local file
    file=$(gdbus call --session -d org.kde.KWin -o /Screenshot \
        -m org.kde.kwin.Screenshot.screenshotFullscreen 2>/dev/null | sed -n "s/^('\(.*\)',)$/\1/p")
    if [ -n "$file" ] && [ -f "$file" ]; then
        cp "$file" "$shots/$1.png"
    else
        echo "warning: no screenshot for $1" >&2
    fi
}


# Plasma's tray stands in as a watcher double: with a tray the app opens no
# window of its own at launch, as on a Plasma desktop.
/usr/bin/python3 "$repo_dir/tests/support/sni-watcher.py" >"$work/watcher.log" 2>&1 &
pids+=($!)
watcher_ready() { grep -q ready "$work/watcher.log"; }
wait_until 10 watcher_ready || fail "the tray double did not start"

nudge
start_app
wait_for_log 'idle time from' 0 30
grep -q 'idle time from ext-idle-notify' "$work/app.log" \
    || fail "the app did not choose the compositor's idle notifier: $(grep 'idle time from' "$work/app.log")"
echo "ok: idle time comes from the compositor's idle-notify protocol"
wait_for_log 'work [0-9]' 0 30
run_hooks panel

# The editor: a native Wayland window, full screen, that writes its text to a
# file.
start_wayland_editor
# KWin activates a window that opens during the break, and the break's window
# (an X client) hears of it only when XWayland loses the keyboard: letters
# typed in between reach the new window.
intruder_waits_for_the_break=1
type_through_a_break

check_idle_pause "$last_input"
run_hooks end
echo "kde: all checks passed; screenshots in $shots"
