#!/usr/bin/env bash
# A session bus whose daemon is stopped (SIGSTOP) answers nothing but still
# accepts connections. The timer must not wait on it: the work interval starts
# at once, the silent bus is said once, and SIGTERM quits within the quit
# bound. Twice: the daemon stopped before the start, and stopped while the app
# runs (owning its names on it). Then a bus that stops answering just after
# the start-up probe, with SIGTERM sent while the start waits on it.
#
#   frozen-bus.sh <farlook binary>
set -euo pipefail
farlook="$1"
support="$(cd "$(dirname "$0")/../support" && pwd)"
work="$(mktemp -d "${TMPDIR:-/tmp}/farlook-frozen-bus.XXXXXX")"
app=""
daemon=""
cleanup() {
    [ -n "$app" ] && kill -KILL "$app" 2>/dev/null
    if [ -n "$daemon" ]; then kill -CONT "$daemon" 2>/dev/null; kill -TERM "$daemon" 2>/dev/null; fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "frozen-bus: FAILED: $1" >&2; [ -f "$work/stderr" ] && cat "$work/stderr" >&2; exit 1; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }
# wait_for <what> <seconds> <command…>: polls the command until it succeeds.
wait_for() {
    local what="$1" seconds="$2"; shift 2
    local deadline=$(($(now_ms) + seconds * 1000))
    until "$@"; do
        [ "$(now_ms)" -lt "$deadline" ] || fail "no $what within ${seconds} s"
        sleep 0.1
    done
}

address_printed() { [ -s "$work/address" ]; }
start_daemon() {
    rm -f "$work/address"
    dbus-daemon --session --nofork --print-address=1 >"$work/address" 2>/dev/null &
    daemon=$!
    wait_for "bus address" 20 address_printed
    address=$(head -n1 "$work/address")
}

start_app() {
    rm -rf "$work/home"
    mkdir -p "$work/home/config/farlook" "$work/home/data" "$work/home/runtime"
    chmod 700 "$work/home/runtime"
    echo '{"hasCompletedOnboarding": true}' >"$work/home/config/farlook/settings.json"
    : >"$work/stderr"
    started=$(now_ms)
    HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data" \
        XDG_RUNTIME_DIR="$work/home/runtime" XDG_CACHE_HOME="$work/home/cache" \
        QT_QPA_PLATFORM=offscreen DBUS_SESSION_BUS_ADDRESS="$address" \
        QT_LOGGING_RULES="org.farlook.Farlook.*.info=true" \
        "$farlook" >/dev/null 2>"$work/stderr" &
    app=$!
}

working() { grep -q "work .* → break at" "$work/stderr"; }

quit_app() {
    local sent
    sent=$(now_ms)
    kill -TERM "$app"
    local status=0
    wait "$app" || status=$?
    app=""
    quit_ms=$(($(now_ms) - sent))
    [ "$status" -eq 0 ] || fail "exit status $status"
    [ "$quit_ms" -lt 4000 ] || fail "took ${quit_ms} ms to quit"
}

# 1. Stopped before the start.
start_daemon
kill -STOP "$daemon"
start_app
wait_for "work interval with the bus stopped before the start" 20 working
echo "stopped before the start: working after $(($(now_ms) - started)) ms"
silent=$(grep -c "does not answer" "$work/stderr" || true)
[ "$silent" -eq 1 ] || fail "the silent bus was said $silent times, not once"
quit_app
echo "stopped before the start: quit in ${quit_ms} ms"
kill -CONT "$daemon"; kill -TERM "$daemon"; daemon=""

# 2. Stopped while running, with the single-instance name owned on it.
start_daemon
start_app
wait_for "work interval" 20 working
owner() {
    DBUS_SESSION_BUS_ADDRESS="$address" dbus-send --session --print-reply \
        --dest=org.freedesktop.DBus / org.freedesktop.DBus.GetNameOwner \
        string:org.farlook.Farlook >/dev/null 2>&1
}
wait_for "single-instance name" 20 owner
kill -STOP "$daemon"
quit_app
echo "stopped while running: quit in ${quit_ms} ms"
grep -q "does not answer" "$work/stderr" && fail "a bus that answered at the start was called silent"
kill -CONT "$daemon"; kill -TERM "$daemon"; daemon=""

# 3. Stopped just after the start-up probe: a double that answers the probe's
# connection and no other. The connections the start makes are cut, so the
# timer runs (the figure is printed; the bound only catches a start that
# waits out the bus's 25-s timeouts).
start_frozen_after_probe() {
    rm -f "$work/bus" "$work/bus-ready"
    /usr/bin/python3 "$support/frozen-after-probe-bus.py" "$work/bus" >"$work/bus-ready" &
    daemon=$!
    wait_for "frozen bus double" 20 grep -q ready "$work/bus-ready"
    address="unix:path=$work/bus"
}
start_frozen_after_probe
start_app
wait_for "work interval with the bus stopped after the probe" 20 working
echo "stopped after the probe: working after $(($(now_ms) - started)) ms"
grep -q "stopped answering during the start" "$work/stderr" || fail "the stopped bus was not said"
quit_app
echo "stopped after the probe: quit in ${quit_ms} ms"
kill -TERM "$daemon"; daemon=""

# 4. SIGTERM while the start waits on that bus: a clean quit, not a death by
# the signal.
start_frozen_after_probe
start_app
wait_for "the app's first line" 20 test -s "$work/stderr"
quit_app
echo "SIGTERM during the start: quit in ${quit_ms} ms"
echo ok
