#!/usr/bin/env bash
# The running app's memory across breaks (PSS, anonymous, RSS): once settled before
# the first break, then three seconds after the breaks named (default 1 5 50)
# have completed, with the fast debug cadence (10 s of work, 5 s breaks) and a
# tray host double on a private session bus; idle pausing is off, as nobody
# types on the test display. Run inside an X server, e.g.
#   tests/support/with-two-monitors.sh bench/app/break-memory.sh build/bin/farlook
#   QSG_RHI_BACKEND=opengl tests/support/with-two-monitors.sh bench/app/break-memory.sh …
# (without a GPU the app draws in software; QSG_RHI_BACKEND=opengl makes it use OpenGL)
set -euo pipefail
if [ -z "${FARLOOK_PRIVATE_BUS:-}" ]; then
    exec dbus-run-session -- env FARLOOK_PRIVATE_BUS=1 "$0" "$@"
fi
farlook="$1"
shift
marks=("$@")
[ ${#marks[@]} -gt 0 ] || marks=(1 5 50)
here="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d "${TMPDIR:-/tmp}/farlook-breakmem.XXXXXX")"
pid=""
host=""
cleanup() {
    [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
    [ -n "$host" ] && kill "$host" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/config/farlook" "$work/data" "$work/runtime"
chmod 700 "$work/runtime"
echo '{"debugFastCycle": true, "hasCompletedOnboarding": true, "idleMode": "off"}' >"$work/config/farlook/settings.json"

/usr/bin/python3 "$here/tests/support/sni-watcher.py" >"$work/host" 2>&1 &
host=$!
until grep -q ready "$work/host"; do sleep 0.1; done

XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime" \
    QT_QPA_PLATFORM=xcb "$farlook" >"$work/stdout" 2>"$work/stderr" &
pid=$!
# PSS divides each shared page (the Qt, Mesa and LLVM libraries) by the
# number of processes mapping it at that moment, so it rises and falls as
# other programs using those libraries start and exit; so does the private
# count, which takes in library pages no one else maps any more. RSS and the
# anonymous memory (heap, thread arenas, buffers) do not, and are what shows
# memory kept per break.
footprint() {
    awk '/^Pss:/ { pss = $2 } /^Rss:/ { rss = $2 } /^Anonymous:/ { anon = $2 }
        END { printf "PSS %.1f  anonymous %.1f  RSS %.1f MiB", pss / 1024, anon / 1024, rss / 1024 }' \
        "/proc/$pid/smaps_rollup"
}

sleep 3 # start-up settles; the first break's windows are made 5 s before it, 10 s in
printf 'before the first break: %s\n' "$(footprint)"
for mark in "${marks[@]}"; do
    until grep -q "break complete (today: $mark)" "$work/stdout"; do
        kill -0 "$pid" 2>/dev/null || { echo "farlook exited"; tail -20 "$work/stderr"; exit 1; }
        sleep 0.2
    done
    sleep 3 # the windows' deferred deletion and the memory handed back
    printf 'after break %s: %s\n' "$mark" "$(footprint)"
done
