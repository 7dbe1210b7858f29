#!/usr/bin/env bash
# SIGTERM while something outside holds the app, one row each; the app must
# end with status 0 within 4 s of the signal:
#
#   x-stopped        the X server is stopped (SIGSTOP): the main thread
#                    waits on it in an X call and the event loop does not
#                    run; the quit's deadline ends the process, and says so
#   history-held <s> another program holds the history's lock and a
#                    completed break waits for it; SIGTERM <s> seconds after
#                    the break was kept in the journal (1.2: inside the first
#                    retry's wait for the lock). The orderly quit ends the
#                    app, with the break in the journal and not lost
#
#   sigterm-held.sh <farlook binary>
set -euo pipefail
farlook="$1"
work="$(mktemp -d "${TMPDIR:-/tmp}/farlook-held.XXXXXX")"
pid="" xvfb_pid="" holder=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill -CONT "$xvfb_pid" 2>/dev/null && kill -KILL "$xvfb_pid" 2>/dev/null
    [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
    [ -n "$holder" ] && kill -KILL "$holder" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
bound_ms=4000
row=""
fail() {
    echo "sigterm-held ($row): FAILED: $1" >&2
    cat "$work/stderr" >&2
    exit 1
}

# start_app SETTINGS [ENV...]: a fresh run in $work/<row folder>.
start_app() {
    local settings="$1"
    shift
    rm -rf "$work/config" "$work/runtime"
    mkdir -p "$work/config/farlook" "$work/data" "$work/runtime"
    chmod 700 "$work/runtime"
    echo "$settings" >"$work/config/farlook/settings.json"
    # Emptied here, not by the background start's own redirection: a wait
    # for a line must never find the previous run's.
    : >"$work/stderr"
    env XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime" \
        XDG_STATE_HOME="$work/state" DBUS_SESSION_BUS_ADDRESS=disabled: \
        DBUS_SYSTEM_BUS_ADDRESS=disabled: QT_LOGGING_RULES="org.farlook.Farlook.*.info=true" \
        "$@" "$farlook" >"$work/stdout" 2>"$work/stderr" &
    pid=$!
}

wait_for_line() {
    local deadline=$((SECONDS + 60))
    until grep -qE -- "$1" "$work/stderr"; do
        kill -0 "$pid" 2>/dev/null || fail "the app left while waiting for: $1"
        [ "$SECONDS" -lt "$deadline" ] || fail "no line matching: $1"
        sleep 0.05
    done
}

# Sends SIGTERM and sets $status and $elapsed_ms, failing past the bound.
terminate() {
    local started
    started=$(date +%s%N)
    kill -TERM "$pid"
    while kill -0 "$pid" 2>/dev/null && [ $((($(date +%s%N) - started) / 1000000)) -lt "$bound_ms" ]; do
        sleep 0.02
    done
    kill -0 "$pid" 2>/dev/null && fail "SIGTERM did not end the app within $bound_ms ms"
    status=0
    wait "$pid" || status=$?
    pid=""
    elapsed_ms=$((($(date +%s%N) - started) / 1000000))
    echo "$row: exit status $status after $elapsed_ms ms"
    [ "$status" -eq 0 ] || fail "exit status $status"
}

row="x-stopped"
coproc XVFB { exec Xvfb -displayfd 1 -screen 0 1280x800x24 -nolisten tcp -noreset 2>/dev/null; }
xvfb_pid=$XVFB_PID
read -r -t 30 display <&"${XVFB[0]}" || fail "Xvfb did not report a display"
start_app '{"hasCompletedOnboarding": true}' DISPLAY=":$display" QT_QPA_PLATFORM=xcb
wait_for_line "hydrated day"
kill -STOP "$xvfb_pid"
# Each tick asks the server for the idle time and waits for its answer.
sleep 2
terminate
if grep -q "the quit did not end within" "$work/stderr"; then
    grep -q "ending now: breaks and pauses that wait went to the journal as they came" \
        "$work/stderr" || fail "the deadline's line does not say what was kept"
    echo "$row: ended by the deadline"
else
    [ ! -e "$work/data/farlook/Farlook.sqlite-wal" ] || fail "the history was left open"
fi
kill -KILL "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null || true
xvfb_pid=""

database="$work/data/farlook/Farlook.sqlite"
journal="$work/data/farlook/Farlook-waiting.jsonl"
fast='{"debugFastCycle": true, "hasCompletedOnboarding": true}'
for moment in 0 1.2 2.4; do
    row="history-held $moment"
    rm -rf "$work/data" "$work/state"
    # A first run makes the history.
    start_app "$fast" QT_QPA_PLATFORM=offscreen
    wait_for_line "hydrated day"
    kill -TERM "$pid"
    wait "$pid"
    pid=""
    rm -f "$work/release"
    mkfifo "$work/release"
    python3 -c '
import sqlite3, sys
connection = sqlite3.connect(sys.argv[1], isolation_level=None)
connection.execute("BEGIN EXCLUSIVE")
print("held", flush=True)
open(sys.argv[2]).read()
connection.execute("COMMIT")
' "$database" "$work/release" >"$work/holder" &
    holder=$!
    until grep -q "^held$" "$work/holder"; do sleep 0.05; done
    start_app "$fast" QT_QPA_PLATFORM=offscreen
    wait_for_line "kept [0-9]+ waiting write\(s\), 1 break\(s\) among them, in $journal$"
    sleep "$moment"
    terminate
    grep -E "did not end within|lost" "$work/stderr" && fail "the quit was cut short or lost writes"
    grep -q '"write":"break"' "$journal" || fail "the waiting break is not in the journal"
    echo >"$work/release"
    wait "$holder"
    holder=""
    [ "$(sqlite3 -readonly "$database" 'SELECT count(*) FROM BreakRecord;')" -eq 0 ] ||
        fail "a break written while the history was held"
done
echo ok
