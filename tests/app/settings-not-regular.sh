#!/usr/bin/env bash
# settings.json that is no regular file, in the real binary: a FIFO at start,
# a link to a device node at start (as root, who may write one), and a FIFO
# put in the file's place while the app runs. Each time the app starts from
# the defaults (a new user's onboarding) or goes on with the settings it read,
# one line says why the settings are not used, SIGTERM quits within the bound,
# and what was at the path is still there, unopened and unreplaced.
#
#   settings-not-regular.sh <farlook binary>
set -euo pipefail
farlook="$1"
work="$(mktemp -d "${TMPDIR:-/tmp}/farlook-settings-kind.XXXXXX")"
pid=""
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "settings-not-regular: FAILED: $1" >&2; cat "$run/stderr" >&2 || true; exit 1; }

# start NAME: a fresh run folder with its settings folder; the app is started
# by launch once the test has put something at the settings path.
start() {
    run="$work/$1"
    mkdir -p "$run/config/farlook" "$run/data"
    mkdir -m 700 "$run/runtime"
    settings="$run/config/farlook/settings.json"
}
launch() {
    env -i PATH="$PATH" HOME="$run" XDG_CONFIG_HOME="$run/config" XDG_DATA_HOME="$run/data" \
        XDG_RUNTIME_DIR="$run/runtime" XDG_CACHE_HOME="$run/cache" QT_QPA_PLATFORM=offscreen \
        DBUS_SESSION_BUS_ADDRESS=disabled: TZ=Europe/Berlin LC_ALL=C.UTF-8 \
        "$farlook" >"$run/stdout" 2>"$run/stderr" &
    pid=$!
}
# wait_line PATTERN: the app's log holds a line matching PATTERN.
wait_line() {
    local deadline=$((SECONDS + 60))
    until grep -qE "$1" "$run/stderr"; do
        kill -0 "$pid" 2>/dev/null || fail "the app left before: $1"
        [ "$SECONDS" -lt "$deadline" ] || fail "no line: $1"
        sleep 0.1
    done
}
quit() {
    local started status=0
    started=$(date +%s%N)
    kill -TERM "$pid"
    # A main thread blocked in open() never answers: the bound catches it.
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && fail "still running 10 s after SIGTERM"
    wait "$pid" || status=$?
    pid=""
    [ "$status" -eq 0 ] || fail "exit status $status"
    echo "$1: quit in $((($(date +%s%N) - started) / 1000000)) ms"
}

start fifo
mkfifo "$settings"
launch
wait_line "BreakEngine: hydrated day "
wait_line "settings file unusable: .*settings.json is a FIFO, not a regular file - starting from the defaults"
quit fifo
[ -p "$settings" ] || fail "the FIFO was replaced"

if [ "$(id -u)" -eq 0 ]; then
    start device
    mknod "$run/null" c 1 3
    ln -s "$run/null" "$settings"
    launch
    wait_line "BreakEngine: hydrated day "
    wait_line "settings file unusable: .*settings.json is a link to a character device"
    quit device
    [ -c "$run/null" ] || fail "the device node was replaced"
else
    echo "device: skipped, only root makes a device node"
fi

start replaced
echo '{"hasCompletedOnboarding": true, "workIntervalSeconds": 900}' >"$settings"
launch
wait_line "work 15 min → break at"
# The app's own start-up writes end with the day it last pruned the history
# (after the store opened): one still pending would save the settings over
# the FIFO before the app looks at what is there.
deadline=$((SECONDS + 60))
until grep -q '"lastPrunedDayStart"' "$settings"; do
    kill -0 "$pid" 2>/dev/null || fail "the app left before its start-up writes"
    [ "$SECONDS" -lt "$deadline" ] || fail "no start-up writes in the settings"
    sleep 0.1
done
# Put in place in one step: the app may save its settings at any moment.
mkfifo "$run/pipe"
mv -f "$run/pipe" "$settings"
quit replaced
grep -qE "settings file unusable: .*is a FIFO, not a regular file - keeping the current settings" \
    "$run/stderr" || fail "no line about the FIFO put in place"
[ -p "$settings" ] || fail "the FIFO was replaced"
echo ok
