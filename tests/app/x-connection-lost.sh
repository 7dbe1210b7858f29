#!/usr/bin/env bash
# The X server killed 20 s into a work interval: Qt ends the app on the broken
# connection, and the tracker's buffered seconds (its batch flush is 30 s
# apart, so they are all still in memory) are in the history database
# afterwards.
#
#   x-connection-lost.sh <farlook binary>
set -euo pipefail
farlook="$1"
work="$(mktemp -d "${TMPDIR:-/tmp}/farlook-xlost.XXXXXX")"
pid="" xvfb_pid=""
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; [ -n "$xvfb_pid" ] && kill -KILL "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/config/farlook" "$work/data" "$work/runtime"
chmod 700 "$work/runtime"
echo '{"hasCompletedOnboarding": true}' >"$work/config/farlook/settings.json"
fail() { echo "x-connection-lost: FAILED: $1" >&2; cat "$work/stderr" >&2; exit 1; }

coproc XVFB { exec Xvfb -displayfd 1 -screen 0 1280x800x24 -nolisten tcp -noreset 2>/dev/null; }
xvfb_pid=$XVFB_PID
read -r -t 30 display <&"${XVFB[0]}" || fail "Xvfb did not report a display"

XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime" \
    DISPLAY=":$display" QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS=disabled: \
    "$farlook" >"$work/stdout" 2>"$work/stderr" &
pid=$!
deadline=$((SECONDS + 50))
until grep -q "work 20 min → break at" "$work/stderr"; do
    kill -0 "$pid" 2>/dev/null || fail "the app left before its timer started"
    [ "$SECONDS" -lt "$deadline" ] || fail "the timer did not start"
    sleep 0.1
done
# 20 s of work, then the server goes.
started=$(date +%s%N)
until [ $(( ($(date +%s%N) - started) / 1000000 )) -ge 20000 ]; do
    kill -0 "$pid" 2>/dev/null || fail "the app left while working"
    sleep 0.2
done
kill -KILL "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null || true
xvfb_pid=""
status=0
deadline=$((SECONDS + 10))
while kill -0 "$pid" 2>/dev/null; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the app did not end without its X server"
    sleep 0.1
done
wait "$pid" || status=$?
pid=""

database="$work/data/farlook/Farlook.sqlite"
seconds=$(sqlite3 "$database" 'SELECT COALESCE(SUM(activeSeconds), 0) FROM DayRecord;')
echo "exit status $status; stored screen time ${seconds} s"
[ "$status" -ne 0 ] || fail "ended with status 0: not the broken connection's end"
awk "BEGIN { exit !($seconds >= 18) }" || fail "only ${seconds} s stored of 20"
grep -q "the process ends without a quit" "$work/stderr" || fail "no line of the save on exit"
echo ok
