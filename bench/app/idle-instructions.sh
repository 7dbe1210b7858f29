#!/usr/bin/env bash
# Instructions Farlook's idle second costs, beside the sd-bus floor program, by
# count rather than by clock (a shared machine's load moves CPU figures from
# run to run, not instruction counts). A benchmark, not a test.
#
#   bench/app/idle-instructions.sh [options] FARLOOK_BINARY
#     --settle S   seconds after Farlook's tray item registered before counting (30)
#     --window S   seconds counted (60)
#     --cadence W,B  a work interval of W seconds and breaks of B seconds instead
#                  of the defaults; with a settle time past the first break the
#                  window counts an idle minute of the second work interval,
#                  whose faces the first one showed already
#
# Without $DISPLAY it runs itself again inside a private Xvfb. Both apps run
# under callgrind with instrumentation off until the window, each with an
# empty home, on one private session bus with the StatusNotifierWatcher double
# as tray host; Farlook is working with no window open and the pointer moves
# every 5 s, as in idle-footprint.sh. Prints instructions per second of each,
# system calls per second as callgrind counts them (it runs clock reads as
# system calls, which the vDSO spares a real run), and Farlook's costliest
# functions inclusive of their callees. The callgrind files stay in the folder
# named on the last line.
set -euo pipefail

source "$(dirname "$0")/idle-common.sh"
args=("$@")
settle=30
window=60
cadence=""
while [ $# -gt 1 ]; do
    case "$1" in
    --settle) settle="$2"; shift ;;
    --window) window="$2"; shift ;;
    --cadence) cadence="$2"; shift ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
    esac
    shift
done
if [ $# -ne 1 ]; then
    sed -n 6,12p "$0" >&2
    exit 2
fi
farlook="$(realpath "$1")"
floor="$(dirname "$farlook")/bench_idle_floor"
command -v callgrind_control >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }
[ -x "$floor" ] || { echo "no floor program at $floor (built with the benchmarks)" >&2; exit 1; }

rerun_under_xvfb_without_display "$0" "${args[@]}"

work="$(mktemp -d "${TMPDIR:-/tmp}/farlook-instructions.XXXXXX")"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
}
trap cleanup EXIT
trap 'exit 130' INT TERM

start_session_bus "$work/bus"
pids+=("$started_pid")
export DBUS_SESSION_BUS_ADDRESS="$bus_address"
start_tray_host "$work/watcher.log" || true
pids+=("$started_pid")
start_person
pids+=("$started_pid")

# Starts `name`'s command line under callgrind in an empty home of its own.
launch() {
    local name="$1" home="$work/home-$1"
    shift
    mkdir -p "$home/config/farlook" "$home/data" "$home/cache"
    mkdir -m 700 "$work/runtime-$name"
    if [ -n "$cadence" ]; then
        echo "{\"hasCompletedOnboarding\": true, \"workIntervalSeconds\": ${cadence%,*}, \"breakDurationSeconds\": ${cadence#*,}}" \
            >"$home/config/farlook/settings.json"
    else
        echo '{"hasCompletedOnboarding": true}' >"$home/config/farlook/settings.json"
    fi
    HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
        XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$work/runtime-$name" \
        valgrind --tool=callgrind --instr-atstart=no --collect-systime=nsec \
        --callgrind-out-file="$work/$name.callgrind" "$@" >"$work/$name.log" 2>&1 &
    pids+=($!)
    echo $! >"$work/$name.pid"
}
launch farlook "$farlook"
launch floor "$floor" sdbus
# The floor sends its signal without a tray item; Farlook's item registers.
for _ in $(seq 1200); do
    grep -q '^registered' "$work/watcher.log" && break
    sleep 0.1
done
grep -q '^registered' "$work/watcher.log" \
    || { echo "Farlook's tray item did not register within 2 minutes" >&2; exit 1; }
sleep "$settle"
for name in farlook floor; do callgrind_control -i on "$(cat "$work/$name.pid")" >/dev/null 2>&1; done
sleep "$window"
for name in farlook floor; do callgrind_control -d "$(cat "$work/$name.pid")" >/dev/null 2>&1; done

echo "idle instructions: ${settle} s settle, ${window} s counted, tray host double present${cadence:+, work and break of $cadence s}"
printf '%-10s %14s %12s\n' app "instructions/s" "syscalls/s"
for name in farlook floor; do
    awk -v name="$name" -v s="$window" '/^totals:/ { printf "%-10s %14.0f %12.1f\n", name, $2 / s, $3 / s }' \
        "$work/$name.callgrind.1"
done
echo "Farlook's costliest functions over the window (inclusive instructions):"
callgrind_annotate --inclusive=yes --show=Ir "$work/farlook.callgrind.1" 2>/dev/null \
    | grep -E '^ *[0-9,]+ .*\]$' | grep -v 'PROGRAM TOTALS' | grep -E 'src/' \
    | grep -vE 'qobjectdefs_impl|moc_|std_function' | head -n 25 \
    | sed -E 's/^ *([0-9,]+) +\([ 0-9.]+%\) +/\1 /; s/ \[[^]]*\]$//; s# [^ ]*/src/# src/#' \
    | awk '{ count = $1; $1 = ""; printf "  %14s %s\n", count, substr($0, 1, 150) }'
echo "callgrind files: $work"
