#!/usr/bin/env bash
# SIGTERM during a working interval: the app writes the tracker's buffered
# seconds (its batch flush is 30 s apart, so after a few seconds of work they
# are all still in memory) and exits within the quit bound. Checked in the
# history database afterwards.
#
#   sigterm-flush.sh <farlook binary>
set -euo pipefail
farlook="$1"
work="$(mktemp -d "${TMPDIR:-/tmp}/farlook-sigterm.XXXXXX")"
pid=""
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/config/farlook" "$work/data" "$work/runtime"
chmod 700 "$work/runtime"
echo '{"hasCompletedOnboarding": true}' >"$work/config/farlook/settings.json"

# Offscreen: no window system, so no idle input and an unattributed front app;
# every working second counts.
XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime" \
    QT_QPA_PLATFORM=offscreen DBUS_SESSION_BUS_ADDRESS=disabled: \
    "$farlook" >"$work/stdout" 2>"$work/stderr" &
pid=$!
fail() { echo "sigterm-flush: FAILED: $1" >&2; cat "$work/stderr" >&2; exit 1; }
# Screen time accrues from the timer's start: a start slowed by a busy
# machine must not eat the seconds the check counts on.
deadline=$((SECONDS + 50))
until grep -q "work 20 min → break at" "$work/stderr"; do
    kill -0 "$pid" 2>/dev/null || fail "the app left before its timer started"
    [ "$SECONDS" -lt "$deadline" ] || fail "the timer did not start"
    sleep 0.1
done
sleep 6

started=$(date +%s%N)
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=""
elapsed_ms=$((($(date +%s%N) - started) / 1000000))

database="$work/data/farlook/Farlook.sqlite"
seconds=$(sqlite3 "$database" 'SELECT COALESCE(SUM(activeSeconds), 0) FROM DayRecord;')
echo "exit status $status after ${elapsed_ms} ms; stored screen time ${seconds} s"
[ "$status" -eq 0 ] || fail "exit status $status"
[ "$elapsed_ms" -lt 4000 ] || fail "took ${elapsed_ms} ms to exit"
awk "BEGIN { exit !($seconds >= 4) }" || fail "only ${seconds} s stored"
grep -q "quitting: writing buffered screen time" "$work/stderr" || fail "no quit line"
echo ok
