#!/usr/bin/env bash
# Runs the real app with the fast debug cadence on an X server split into two
# monitors and photographs the pre-break warning, the break and the moment
# after it. Checks that the break covers both monitors completely, that nothing
# is left afterwards, and that the warning panel sits in the top-right corner
# of the primary monitor; then focuses a window on the right-hand monitor and
# checks that the next warning opens there; then quits the app with SIGTERM.
#
#   overlay-screenshots.sh <farlook binary> <output folder>
#
# Run inside tests/support/with-two-monitors.sh (DISPLAY set, monitors L and R
# of 1920x1080 side by side, the root window black).
set -euo pipefail

farlook="$1"
out="$2"
mkdir -p "$out"
rm -f "$out"/warning*.png "$out"/break*.png "$out"/after*.png

work="$(mktemp -d "${TMPDIR:-/tmp}/farlook-shots.XXXXXX")"
app_pid=""
bus_pid=""
watcher_pid=""
focus_pid=""
cleanup() {
    if [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; then
        kill -KILL "$app_pid" 2>/dev/null || true
    fi
    for pid in $focus_pid $watcher_pid $bus_pid; do
        kill "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/config/farlook" "$work/data" "$work/runtime"
chmod 700 "$work/runtime"
echo '{"debugFastCycle": true, "hasCompletedOnboarding": true}' >"$work/config/farlook/settings.json"

# A tray host on a private session bus: without one the app opens its main
# window so it is not invisible, and that window would be in the pictures.
coproc BUS { exec dbus-daemon --session --nofork --print-address=1 2>/dev/null; }
bus_pid=$BUS_PID
read -r -t 10 bus_address <&"${BUS[0]}"
export DBUS_SESSION_BUS_ADDRESS="$bus_address"
/usr/bin/python3 "$(dirname "$0")/../support/sni-watcher.py" >"$work/watcher" 2>/dev/null &
watcher_pid=$!
for _ in $(seq 100); do grep -q ready "$work/watcher" && break; sleep 0.1; done

XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime" \
    QT_QPA_PLATFORM=xcb QT_QUICK_BACKEND=software \
    "$farlook" >"$work/stdout" 2>"$work/stderr" &
app_pid=$!

# Waits until the app's echoed log has `count` lines matching `pattern`.
wait_for_line() {
    local pattern="$1" count="$2" tries=0
    until [ "$(grep -cE "$pattern" "$work/stdout" || true)" -ge "$count" ]; do
        tries=$((tries + 1))
        if [ "$tries" -gt 300 ] || ! kill -0 "$app_pid" 2>/dev/null; then
            echo "overlay-screenshots: no '$pattern' line" >&2
            cat "$work/stdout" "$work/stderr" >&2
            exit 1
        fi
        sleep 0.1
    done
}

shoot() {
    import -window root "$out/$1.png"
    convert "$out/$1.png" -crop 1920x1080+0+0 +repage "$out/$1-L.png"
    convert "$out/$1.png" -crop 1920x1080+1920+0 +repage "$out/$1-R.png"
}

# Mean brightness (0..1) of a region of an image.
mean() { convert "$1" -crop "$2" +repage -colorspace Gray -format '%[fx:mean]' info:; }
# Share (0..1) of pure black pixels in an image.
black_share() {
    convert "$1" -colorspace Gray -threshold 1% -negate -format '%[fx:mean]' info:
}
check() {
    local what="$1" expression="$2"
    if ! awk "BEGIN { exit !($expression) }"; then
        echo "overlay-screenshots: FAILED: $what ($expression)" >&2
        exit 1
    fi
    echo "ok: $what"
}

# Without a tray host the app also opens its main window at launch (top
# left of L, at most 1100 x 700), so the checks look around it.
warning_shown() {
    awk "BEGIN { exit !($(mean "$out/warning-L.png" 380x120+1520+20) > 0.3 \
        && $(mean "$out/warning-L.png" 800x300+1120+760) < 0.02 \
        && $(mean "$out/warning-R.png" 1920x1080+0+0) < 0.02) }"
}
break_shown() {
    for side in L R; do
        awk "BEGIN { exit !($(black_share "$out/break-$side.png") < 0.001 \
            && $(mean "$out/break-$side.png" 1920x1080+0+0) > 0.4) }" || return 1
    done
}
nothing_shown() {
    awk "BEGIN { exit !($(mean "$out/after-L.png" 800x1080+1120+0) < 0.02 \
        && $(mean "$out/after-R.png" 1920x1080+0+0) < 0.02) }"
}
# Prints each shown window that names as its transient parent
# (WM_TRANSIENT_FOR) a window that is not shown: a window manager rejects
# such a parent, and Mutter logs each one.
hidden_transient_parents() {
    local window parent
    for window in $(xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p'); do
        xwininfo -id "$window" 2>/dev/null | grep -q IsViewable || continue
        parent=$(xprop -id "$window" WM_TRANSIENT_FOR 2>/dev/null \
            | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p')
        [ -n "$parent" ] || continue
        xwininfo -id "$parent" 2>/dev/null | grep -q IsViewable || echo "$window->$parent"
    done
}

# Photographs `name` until `condition` holds, for up to about 2.5 s: under
# load, mapping and drawing a window may lag behind the engine's log line.
shoot_until() {
    local name="$1" condition="$2" tries=0
    while :; do
        shoot "$name"
        if "$condition"; then
            echo "ok: $name"
            return 0
        fi
        tries=$((tries + 1))
        if [ "$tries" -ge 8 ]; then
            echo "overlay-screenshots: FAILED: $name ($condition)" >&2
            exit 1
        fi
        sleep 0.3
    done
}

# The warning comes 3 s before the break in the fast cadence; the panel sits
# in the top-right corner of L and nothing else is drawn.
wait_for_line '\] [0-9:]+ pre-break warning' 1
sleep 0.5
shoot_until warning warning_shown
hidden_parents=$(hidden_transient_parents)
check "no shown window is transient for a hidden one (${hidden_parents:-none})" \
    "\"$hidden_parents\" == \"\""

# The break (5 s) covers all of both monitors.
wait_for_line '\] [0-9:]+ break [0-9]' 1
sleep 0.8
shoot_until break break_shown
hidden_parents=$(hidden_transient_parents)
check "during the break no shown window is transient for a hidden one (${hidden_parents:-none})" \
    "\"$hidden_parents\" == \"\""

# Then the next work interval begins and no overlay is left.
wait_for_line '\] [0-9:]+ work [0-9]' 2
sleep 0.5
shoot_until after nothing_shown

# A window on R becomes the active one: the next warning opens in the
# top-right corner of R, and L stays dark up there.
/usr/bin/python3 "$(dirname "$0")/../support/x11-input.py" focus 2400 300 600 400 >"$work/focus" &
focus_pid=$!
for _ in $(seq 100); do grep -q focused "$work/focus" && break; sleep 0.1; done
warning_on_right() {
    awk "BEGIN { exit !($(mean "$out/warning-right-R.png" 380x120+1520+20) > 0.3 \
        && $(mean "$out/warning-right-L.png" 380x120+1520+20) < 0.02) }"
}
wait_for_line '\] [0-9:]+ pre-break warning' 2
sleep 0.5
shoot_until warning-right warning_on_right

started=$(date +%s%N)
kill -TERM "$app_pid"
status=0
wait "$app_pid" || status=$?
app_pid=""
elapsed_ms=$((($(date +%s%N) - started) / 1000000))
check "SIGTERM exits cleanly" "$status == 0"
check "SIGTERM exits within the quit bound" "$elapsed_ms < 4000"
echo "screenshots in $out"
