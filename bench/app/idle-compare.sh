#!/usr/bin/env bash
# Two or more Farlook builds idle side by side, to tell whether a change made
# the idle second cheaper. A benchmark, not a test.
#
#   bench/app/idle-compare.sh [options] NAME=FARLOOK_BINARY NAME=FARLOOK_BINARY ...
#     --settle S   seconds every app runs before measuring (30)
#     --window S   seconds measured (300)
#     --copies N   instances of each build (2)
#     --host-reads each tray host double reads a property again on each signal
#                  that says it changed, as panels do (ToolTip on NewToolTip)
#     --idle-over-dbus  each build reads idle time from a double of GNOME's
#                  idle monitor on its bus, as in a Wayland session, instead
#                  of from the X server
#     --root-churn R  a helper program sets a root-window property R times a
#                  second (root-property-churn.py), as other programs on a
#                  desktop do
#     --desktop-services  each build also has a PulseAudio server (a null
#                  sink) in its runtime folder and the accessibility bus on
#                  its session bus, with Qt's accessibility on
#     --front-window  a window manager (openbox) with an ordinary window in
#                  front (xmessage), as a person's desktop has one
#     --peers      Workrave and RSIBreak run in the same window, each on a bus
#                  of its own (Debian's workrave and rsibreak, installed here
#                  when missing and run as root)
#
# One app's CPU time per wakeup moves from window to window on a shared
# machine by more than most changes save, so builds measured one after the
# other mislead. Here every instance runs in the same window: each with its
# own empty home, its own session bus and StatusNotifierWatcher double (one
# Farlook per bus), on one X server whose pointer moves every 5 s so nothing
# pauses for idleness. The sd-bus and 1 Hz timer floor programs
# (bench_idle_floor, from beside the first binary that has it) run in the window too.
# Copies of a build show the spread between instances; a difference between
# builds smaller than that spread is none.
#
# Prints each instance's CPU % of one core (the threads' scheduler runtimes)
# and wakeups per second (voluntary context switches of all threads; by
# thread after the table), and its
# CPU as a multiple of the sd-bus floor's, and of the same floor made as large
# in resident memory as the first build (floor-sdbus-rss, started after the
# settle time): on a shared virtual machine a wakeup can cost in proportion to
# the pages the process has mapped, which the plain floor, a third of the
# app's size, does not pay. When bench_idle_floor_quick is built beside the
# floor, the sd-bus floor carrying a QML engine and a hidden Qt Quick window
# (floor-quick) runs too, with a column of its own: what our stack itself
# costs a wakeup, before any work of the app's.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
source "$here/idle-common.sh"
args=("$@")
settle=30
window=300
copies=2
host_reads=0
idle_over_dbus=0
root_churn=0
desktop_services=0
front_window=0
peers=0
while [ $# -gt 0 ]; do
    case "$1" in
    --settle) settle="$2"; shift ;;
    --window) window="$2"; shift ;;
    --copies) copies="$2"; shift ;;
    --host-reads) host_reads=1 ;;
    --idle-over-dbus) idle_over_dbus=1 ;;
    --root-churn) root_churn="$2"; shift ;;
    --desktop-services) desktop_services=1 ;;
    --front-window) front_window=1 ;;
    --peers) peers=1 ;;
    --*) echo "unknown option $1" >&2; exit 2 ;;
    *) break ;;
    esac
    shift
done
if [ $# -lt 1 ]; then
    sed -n 5,25p "$0" >&2
    exit 2
fi
builds=()
for spec in "$@"; do
    name="${spec%%=*}" binary="${spec#*=}"
    if [ "$name" = "$spec" ] || [ -z "$name" ] || [[ ! "$name" =~ ^[A-Za-z0-9_.-]+$ ]]; then
        echo "expected NAME=BINARY with a plain name, not '$spec'" >&2
        exit 2
    fi
    [ -x "$binary" ] || { echo "no program at $binary" >&2; exit 1; }
    builds+=("$name=$(realpath "$binary")")
done
floor=""
for build in "${builds[@]}"; do
    candidate="$(dirname "${build#*=}")/bench_idle_floor"
    [ -x "$candidate" ] && { floor="$candidate"; break; }
done
[ -n "$floor" ] || { echo "no bench_idle_floor beside any of the binaries (built with the benchmarks)" >&2; exit 1; }

rerun_under_xvfb_without_display "$0" "${args[@]}"

work="$(mktemp -d "${TMPDIR:-/tmp}/farlook-compare.XXXXXX")"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

start_person
pids+=("$started_pid")
if [ "$root_churn" != 0 ]; then
    /usr/bin/python3 "$here/root-property-churn.py" "$root_churn" >"$work/churn.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do
        grep -q '^ready' "$work/churn.log" && break
        sleep 0.1
    done
    grep -q '^ready' "$work/churn.log" || { echo "the root-property helper did not start" >&2; exit 1; }
fi

if [ "$front_window" = 1 ]; then
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.1
    done
    xmessage -geometry 600x200+200+200 "an ordinary window in front" >/dev/null 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do
        xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | grep -q 'window id # 0x[1-9a-f]' && break
        sleep 0.1
    done
    xprop -root _NET_ACTIVE_WINDOW | grep -q 'window id # 0x[1-9a-f]' \
        || { echo "no window came in front" >&2; exit 1; }
fi
if [ "$peers" = 1 ]; then
    for peer in workrave rsibreak; do
        command -v "$peer" >/dev/null && continue
        [ "$(id -u)" = 0 ] || { echo "$peer is not installed" >&2; exit 1; }
        DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$peer" \
            >"$work/apt-$peer.log" 2>&1 || { echo "could not install $peer" >&2; exit 1; }
    done
fi

# Starts `name` (its command line after it) on a bus and tray host of its own.
launch() {
    local name="$1" dir="$work/$1"
    shift
    mkdir -p "$dir/home/config/farlook" "$dir/home/data" "$dir/home/cache"
    mkdir -m 700 "$dir/runtime"
    echo '{"hasCompletedOnboarding": true}' >"$dir/home/config/farlook/settings.json"
    start_session_bus "$dir/bus"
    pids+=("$started_pid")
    local bus="$bus_address"
    DBUS_SESSION_BUS_ADDRESS="$bus" start_tray_host "$dir/watcher.log" || true
    pids+=("$started_pid")
    local session=()
    if [ "$idle_over_dbus" = 1 ] && [[ "$name" != floor-* ]]; then
        DBUS_SESSION_BUS_ADDRESS="$bus" /usr/bin/python3 -m dbusmock \
            --template "$here/../../tests/data/engine/mutter_idle_monitor.py" >/dev/null 2>&1 &
        pids+=($!)
        for _ in $(seq 100); do
            DBUS_SESSION_BUS_ADDRESS="$bus" dbus-send --session --print-reply \
                --dest=org.freedesktop.DBus /org/freedesktop/DBus \
                org.freedesktop.DBus.NameHasOwner string:org.gnome.Mutter.IdleMonitor \
                2>/dev/null | grep -q 'boolean true' && break
            sleep 0.1
        done
        # A Wayland session without a compositor to ask: idle time over D-Bus,
        # windows still through the X server.
        session=(XDG_SESSION_TYPE=wayland QT_QPA_PLATFORM=xcb)
    fi
    if [ "$host_reads" = 1 ]; then
        DBUS_SESSION_BUS_ADDRESS="$bus" start_host_reader
        pids+=("$started_pid")
    fi
    if [ "$desktop_services" = 1 ] && [[ "$name" != floor-* ]]; then
        XDG_RUNTIME_DIR="$dir/runtime" HOME="$dir/home" pulseaudio -n --daemonize=no \
            --exit-idle-time=-1 --use-pid-file=no --disable-shm -L module-null-sink \
            -L module-native-protocol-unix >/dev/null 2>&1 &
        pids+=($!)
        # In the instance's own folders: the launcher puts its bus's socket
        # under the home's cache, where two launchers would share one path.
        DBUS_SESSION_BUS_ADDRESS="$bus" XDG_RUNTIME_DIR="$dir/runtime" HOME="$dir/home" \
            /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
        pids+=($!)
        for _ in $(seq 100); do
            [ -S "$dir/runtime/pulse/native" ] && DBUS_SESSION_BUS_ADDRESS="$bus" dbus-send \
                --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
                org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null \
                | grep -q 'boolean true' && break
            sleep 0.1
        done
        session+=(QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1)
    fi
    DBUS_SESSION_BUS_ADDRESS="$bus" HOME="$dir/home" XDG_CONFIG_HOME="$dir/home/config" \
        XDG_DATA_HOME="$dir/home/data" XDG_CACHE_HOME="$dir/home/cache" \
        XDG_RUNTIME_DIR="$dir/runtime" env "${session[@]}" "$@" >"$dir/log" 2>&1 &
    pids+=($!)
    echo $! >"$dir/pid"
    names+=("$name")
}
names=()
for copy in $(seq "$copies"); do
    for build in "${builds[@]}"; do
        launch "${build%%=*}-$copy" "${build#*=}"
    done
done
if [ "$peers" = 1 ]; then
    launch workrave workrave
    launch rsibreak rsibreak
fi
launch floor-sdbus "$floor" sdbus
launch floor-timer "$floor" timer
quick_floor="${floor}_quick"
[ -x "$quick_floor" ] && launch floor-quick "$quick_floor" sdbus

sleep "$settle"
# The sd-bus floor again, holding as much more resident memory as the first
# build has beyond the floor: on a hypervisor that charges each wakeup by the
# pages a process has mapped, touched or not, this one tells that charge from
# the work done in the wakeup.
resident_kb() { awk '/^VmRSS:/ { print $2 }' /proc/"$(cat "$work/$1/pid")"/status; }
extra_kb=$(( $(resident_kb "${names[0]}") - $(resident_kb floor-sdbus) ))
if [ "$extra_kb" -gt 0 ]; then
    launch floor-sdbus-rss "$floor" sdbus --resident-kb "$extra_kb"
    sleep 10
fi
runtime_ns() { # summed over the threads
    local sum=0 ns
    for task in /proc/"$1"/task/*; do
        read -r ns _ <"$task/schedstat" 2>/dev/null && sum=$((sum + ns))
    done
    echo "$sum"
}
wakeups() {
    cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ { s += $2 } END { print s + 0 }'
}
# "tid name voluntary-switches" for every thread.
thread_switches() {
    for task in /proc/"$1"/task/*; do
        awk -v tid="${task##*/}" '/^Name:/ { $1 = ""; name = substr($0, 2); gsub(/ /, "_", name) }
            /^voluntary_ctxt_switches/ { print tid, name, $2 }' "$task/status" 2>/dev/null
    done
}
declare -A cpu0 wake0
for name in "${names[@]}"; do
    pid="$(cat "$work/$name/pid")"
    kill -0 "$pid" 2>/dev/null || { echo "$name did not keep running:" >&2; tail "$work/$name/log" >&2; exit 1; }
    cpu0[$name]="$(runtime_ns "$pid")"
    wake0[$name]="$(wakeups "$pid")"
    thread_switches "$pid" >"$work/$name/threads-before"
done
start="$(date +%s.%N)"
sleep "$window"
elapsed="$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { print b - a }')"
for name in "${names[@]}"; do
    pid="$(cat "$work/$name/pid")"
    echo "$name $(( $(runtime_ns "$pid") - ${cpu0[$name]} )) $(( $(wakeups "$pid") - ${wake0[$name]} ))"
    thread_switches "$pid" >"$work/$name/threads-after"
done >"$work/figures"
for name in "${names[@]}"; do
    if grep -q 'paused (' "$work/$name/log" 2>/dev/null; then
        echo "warning: $name paused in the window: $(grep -m1 'paused (' "$work/$name/log")" >&2
    fi
done

reads=""
[ "$host_reads" = 1 ] && reads=", reading the tooltip on each change"
[ "$root_churn" != 0 ] && reads="$reads, a root-window property set $root_churn times a second"
[ "$desktop_services" = 1 ] && reads="$reads, PulseAudio and the accessibility bus"
[ "$front_window" = 1 ] && reads="$reads, openbox with an xmessage window in front"
[ "$peers" = 1 ] && reads="$reads, Workrave and RSIBreak alongside"
if [ "$idle_over_dbus" = 1 ]; then
    reads="$reads, idle time from an idle-monitor double over D-Bus"
    for name in "${names[@]}"; do
        [[ "$name" == floor-* ]] && continue
        grep -q 'idle time from Mutter IdleMonitor' "$work/$name/log" \
            || echo "warning: $name did not read idle time over D-Bus: $(grep -m1 'idle time from' "$work/$name/log")" >&2
    done
fi
echo "idle side by side: ${settle} s settle, ${elapsed%.*} s window, tray host double per app$reads"
[ "$extra_kb" -gt 0 ] && echo "floor-sdbus-rss: the sd-bus floor holding $(( extra_kb / 1024 )) MiB more, as large as ${names[0]}"
awk -v t="$elapsed" '
    { name[NR] = $1; cpu[NR] = 100 * $2 / 1e9 / t; wake[NR] = $3 / t }
    $1 == "floor-sdbus" { floor = 100 * $2 / 1e9 / t }
    $1 == "floor-sdbus-rss" { sized = 100 * $2 / 1e9 / t }
    $1 == "floor-quick" { quick = 100 * $2 / 1e9 / t }
    END {
        printf "%-16s %8s %10s %10s %14s %11s\n", "app", "CPU %", "wakeups/s", "÷ sd-bus",
            "÷ same size", "÷ Qt Quick"
        for (i = 1; i <= NR; i++)
            printf "%-16s %8.4f %10.2f %10.2f %14.2f %11.2f\n", name[i], cpu[i], wake[i],
                (floor > 0 ? cpu[i] / floor : 0), (sized > 0 ? cpu[i] / sized : 0),
                (quick > 0 ? cpu[i] / quick : 0)
    }' "$work/figures"
# Threads sharing a name are summed; one that started in the window counts
# its switches in full.
for name in "${names[@]}"; do
    echo "$name wakeups/s by thread:"
    awk -v seconds="$elapsed" '
        FNR == NR { before[$1] = $3; next }
        { rate[$2] += ($3 - (($1 in before) ? before[$1] : 0)) / seconds }
        END { for (n in rate) if (rate[n] >= 0.005) printf "  %-24s %6.2f\n", n, rate[n] }' \
        "$work/$name/threads-before" "$work/$name/threads-after" | sort -k2 -gr
done
