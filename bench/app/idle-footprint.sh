#!/usr/bin/env bash
# The running app's idle footprint: CPU time used over 60 s and its
# proportional set size, with no window open and the timer working (default
# cadence, so no break falls in the window). Run inside an X server, e.g.
#   tests/support/with-two-monitors.sh bench/app/idle-footprint.sh build/bin/farlook
set -euo pipefail
farlook="$1"
seconds="${2:-60}"
work="$(mktemp -d "${TMPDIR:-/tmp}/farlook-idle.XXXXXX")"
pid=""
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/config/farlook" "$work/data" "$work/runtime"
chmod 700 "$work/runtime"
echo '{"hasCompletedOnboarding": true}' >"$work/config/farlook/settings.json"
XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime" \
    QT_QPA_PLATFORM=xcb "$farlook" >/dev/null 2>&1 &
pid=$!
sleep 5 # start-up settles
ticks=$(getconf CLK_TCK)
cpu() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
before=$(cpu)
sleep "$seconds"
after=$(cpu)
pss_kb=$(awk '/^Pss:/ { print $2 }' "/proc/$pid/smaps_rollup")
awk -v d=$((after - before)) -v t="$ticks" -v s="$seconds" -v p="$pss_kb" 'BEGIN {
    printf "idle CPU: %.2f s over %d s (%.3f %%)\n", d / t, s, 100 * d / t / s
    printf "PSS: %.1f MiB\n", p / 1024
}'
kill -TERM "$pid"
wait "$pid" || true
pid=""
