#!/usr/bin/env bash
# SIGTERM while the X server is stopped (SIGSTOP): the main thread waits on
# it in an X call, the event loop does not run, and the app must still end
# within 5 s with status 0: through its quit, with the history closed, or
# cut short with the line saying the history holds every write.
#
#   sigterm-held.sh <farlook binary>
set -euo pipefail
farlook="$1"
work="$(mktemp -d "${TMPDIR:-/tmp}/farlook-held.XXXXXX")"
pid="" xvfb_pid=""
trap '[ -n "$xvfb_pid" ] && kill -CONT "$xvfb_pid" 2>/dev/null && kill -KILL "$xvfb_pid" 2>/dev/null; [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/config/farlook" "$work/data" "$work/runtime"
chmod 700 "$work/runtime"
echo '{"hasCompletedOnboarding": true}' >"$work/config/farlook/settings.json"
fail() { echo "sigterm-held: FAILED: $1" >&2; cat "$work/stderr" >&2; exit 1; }

coproc XVFB { exec Xvfb -displayfd 1 -screen 0 1280x800x24 -nolisten tcp -noreset 2>/dev/null; }
xvfb_pid=$XVFB_PID
read -r -t 30 display <&"${XVFB[0]}" || fail "Xvfb did not report a display"

XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime" \
    DISPLAY=":$display" QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS=disabled: \
    QT_LOGGING_RULES="org.farlook.Farlook.*.info=true" \
    "$farlook" >"$work/stdout" 2>"$work/stderr" &
pid=$!
deadline=$((SECONDS + 50))
until grep -q "hydrated day" "$work/stderr"; do
    kill -0 "$pid" 2>/dev/null || fail "the app left before its history was read"
    [ "$SECONDS" -lt "$deadline" ] || fail "the history was not read"
    sleep 0.1
done
kill -STOP "$xvfb_pid"
# Each tick asks the server for the idle time and waits for its answer.
sleep 2

started=$(date +%s%N)
kill -TERM "$pid"
status=0
while kill -0 "$pid" 2>/dev/null && [ $((($(date +%s%N) - started) / 1000000)) -lt 5000 ]; do
    sleep 0.05
done
kill -0 "$pid" 2>/dev/null && fail "SIGTERM did not end the app within 5 s"
wait "$pid" || status=$?
pid=""
elapsed_ms=$((($(date +%s%N) - started) / 1000000))
echo "exit status $status after ${elapsed_ms} ms"
[ "$status" -eq 0 ] || fail "exit status $status"
if grep -q "the quit did not end within" "$work/stderr"; then
    grep -q "ending now; the history holds every write" "$work/stderr" ||
        fail "cut short without the history holding every write"
    echo "cut short"
else
    [ ! -e "$work/data/farlook/Farlook.sqlite-wal" ] || fail "the history was left open"
fi
echo ok
