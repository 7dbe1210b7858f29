#!/usr/bin/env bash
# Farlook's idle footprint beside the other break timers installed on this
# machine, and its start-up time. A benchmark, not a test.
#
#   bench/app/idle-footprint.sh [options] FARLOOK_BINARY
#     --install-peers   apt-get install the peers first (workrave, safeeyes,
#                       rsibreak), for measuring only; never a dependency
#     --settle S        seconds each app runs before measuring (10)
#     --window S        seconds of one measuring window (60)
#     --rounds N        windows per app; CPU is their median (1)
#     --starts N        start-up runs of Farlook; 0 skips them (5)
#     --no-peers        Farlook alone (beside the floor programs)
#     --host-reads      the tray host reads a property again on each signal
#                       that says it changed, as panels do (ToolTip on NewToolTip)
#
# Without $DISPLAY it runs itself again inside a private Xvfb. Every app runs
# alone, with its own empty home, on a private session bus whose
# StatusNotifierWatcher double (tests/support/sni-watcher.py) is the tray host
# for all. Farlook is working (onboarding done, default cadence, so no break
# falls in the window) with no window open; a person is present: the pointer
# moves one pixel every 5 s (XTEST), so no app pauses for idleness.
#
# Farlook runs side by side with three floor programs (bench_idle_floor, built
# with the benchmarks beside its binary): a bare Qt program with a 1 Hz timer,
# the same sending one D-Bus signal a second through QtDBus (written from its
# own thread), and the same sending it through sd-bus on the GUI thread, as
# the tray label does; and, if bench_idle_floor_quick is built, the sd-bus
# one also holding a QML engine and a hidden Qt Quick window, the least any
# app on our stack carries. One window covers them all, so they share the
# machine's load; the peers follow one at a time.
#
# Per app, summed over its process tree: CPU % of one core over the window
# (from the threads' scheduler runtimes, in nanoseconds),
# wakeups per second (voluntary context switches of all threads: each is a
# sleep that ended), RSS and PSS at the window's end; then Farlook's share of
# each other app's figure, and each app's wakeups by thread. Start-up: from just before exec to the tray item's
# registration with the watcher, both on CLOCK_MONOTONIC, and the CPU time the
# process had used by then.
set -euo pipefail

source "$(dirname "$0")/idle-common.sh"
args=("$@")
install_peers=0
settle=10
window=60
rounds=1
starts=5
with_peers=1
host_reads=0
while [ $# -gt 1 ]; do
    case "$1" in
    --install-peers) install_peers=1 ;;
    --settle) settle="$2"; shift ;;
    --window) window="$2"; shift ;;
    --rounds) rounds="$2"; shift ;;
    --starts) starts="$2"; shift ;;
    --no-peers) with_peers=0 ;;
    --host-reads) host_reads=1 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
    esac
    shift
done
if [ $# -ne 1 ]; then
    sed -n '4,14p' "$0" >&2
    exit 2
fi
farlook="$(realpath "$1")"

rerun_under_xvfb_without_display "$0" "${args[@]}"

# name, package, command line
peers=(
    "workrave|workrave|workrave"
    "safeeyes|safeeyes|safeeyes -e"
    "rsibreak|rsibreak|rsibreak"
)

if [ "$install_peers" = 1 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    packages=()
    for peer in "${peers[@]}"; do
        IFS='|' read -r _ package _ <<<"$peer"
        packages+=("$package")
    done
    DEBIAN_FRONTEND=noninteractive $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
        "${packages[@]}" >/dev/null
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/farlook-footprint.XXXXXX")"
# A session's runtime folder is a tmpfs: a lock file there costs no disk sync.
runtimes="$work"
[ -w /dev/shm ] && runtimes="$(mktemp -d /dev/shm/farlook-footprint.XXXXXX)"
app_pid=""
app_pids=()
bus_pid=""
watcher_pid=""
person_pid=""
reader_pid=""
cleanup() {
    [ -n "$app_pid" ] && stop_tree "$app_pid"
    for pid in "${app_pids[@]}"; do stop_tree "$pid"; done
    [ -n "$person_pid" ] && kill "$person_pid" 2>/dev/null
    [ -n "$reader_pid" ] && kill "$reader_pid" 2>/dev/null
    [ -n "$watcher_pid" ] && kill "$watcher_pid" 2>/dev/null
    [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work" "$runtimes"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The pid and every descendant, by their parent links in /proc.
tree() {
    local pids=("$1") i=0
    while [ $i -lt ${#pids[@]} ]; do
        for child in $(cat /proc/"${pids[$i]}"/task/*/children 2>/dev/null); do
            pids+=("$child")
        done
        i=$((i + 1))
    done
    echo "${pids[@]}"
}

stop_tree() {
    local pids
    pids=$(tree "$1")
    kill -TERM $pids 2>/dev/null || true
    for _ in $(seq 50); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL $pids 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

cpu_ticks() { # utime + stime of the tree
    local sum=0
    for pid in $(tree "$1"); do
        sum=$((sum + $(awk '{ print $14 + $15 }' /proc/"$pid"/stat 2>/dev/null || echo 0)))
    done
    echo "$sum"
}

# "tid runtime-ns" for every thread of the tree, from schedstat: the clock
# ticks of /proc/<pid>/stat come in 10 ms steps, as coarse as the whole
# budget of a minute's idling.
thread_runtimes() {
    for pid in $(tree "$1"); do
        for task in /proc/"$pid"/task/*; do
            read -r ns _ <"$task/schedstat" 2>/dev/null && echo "${task##*/} $ns"
        done
    done
}

# CPU nanoseconds the tree used since a thread_runtimes snapshot `file`. A
# thread that exits meanwhile loses what it used in the window; one that
# starts counts in full.
runtime_since() {
    thread_runtimes "$1" | awk -v before="$2" '
        BEGIN { while ((getline line < before) > 0) { split(line, f, " "); start[f[1]] = f[2] } }
        { sum += $2 - (($1 in start) ? start[$1] : 0) }
        END { printf "%.0f\n", sum }'
}

# "tid name voluntary-switches" for every thread of the tree.
thread_switches() {
    for pid in $(tree "$1"); do
        for task in /proc/"$pid"/task/*; do
            awk -v tid="${task##*/}" '/^Name:/ { $1 = ""; name = substr($0, 2); gsub(/ /, "_", name) }
                /^voluntary_ctxt_switches/ { print tid, name, $2 }' "$task/status" 2>/dev/null
        done
    done
}

# Wakeups per second by thread name over `seconds`, from two thread_switches
# snapshots; threads sharing a name are summed, and "(new)" counts the
# threads that started in the window (each one's switches in full).
threads_table() {
    awk -v seconds="$3" '
        FNR == NR { before[$1] = $3; next }
        {
            name = ($1 in before) ? $2 : $2 " (new)"
            rate[name] += ($3 - (($1 in before) ? before[$1] : 0)) / seconds
        }
        END { for (n in rate) printf "  %-24s %6.2f\n", n, rate[n] }' "$1" "$2" | sort -k2 -gr
}

switches() { # voluntary context switches of every thread of the tree
    local sum=0
    for pid in $(tree "$1"); do
        sum=$((sum + $(cat /proc/"$pid"/task/*/status 2>/dev/null \
            | awk '/^voluntary_ctxt_switches/ { s += $2 } END { print s + 0 }')))
    done
    echo "$sum"
}

memory_kb() { # "rss pss" of the tree
    local rss=0 pss=0 line
    for pid in $(tree "$1"); do
        line=$(awk '/^Rss:/ { r = $2 } /^Pss:/ { p = $2 } END { print r + 0, p + 0 }' \
            /proc/"$pid"/smaps_rollup 2>/dev/null || echo "0 0")
        rss=$((rss + ${line% *}))
        pss=$((pss + ${line#* }))
    done
    echo "$rss $pss"
}

# An empty home for one app.
make_home() {
    local home="$work/home-$1"
    mkdir -p "$home/config/farlook" "$home/config/$1" "$home/data" "$home/cache"
    mkdir -m 700 "$runtimes/$1"
    # Safe Eyes copies its style sheet into this folder without making it.
    mkdir -p "$home/config/safeeyes/style"
    echo '{"hasCompletedOnboarding": true}' >"$home/config/farlook/settings.json"
    echo "$home"
}

# Runs a command line in `home`'s environment in the background; sets app_pid.
# Just before exec it writes CLOCK_MONOTONIC to $home/started.
launch() {
    local home="$1"
    shift
    HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
        XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$runtimes/${home##*/home-}" \
        /usr/bin/python3 -c 'import os, sys, time
open(sys.argv[1], "w").write("%.6f" % time.monotonic())
os.execvp(sys.argv[2], sys.argv[2:])' "$home/started" "$@" >"$home/log" 2>&1 &
    app_pid=$!
}

# The session bus and the tray host every app shares.
start_session_bus "$work/bus"
bus_pid="$started_pid"
export DBUS_SESSION_BUS_ADDRESS="$bus_address"
tray_ready=1
start_tray_host "$work/watcher.log" --times || tray_ready=0
watcher_pid="$started_pid"
[ "$tray_ready" = 1 ] || { echo "the tray host double did not start" >&2; exit 1; }
start_person
person_pid="$started_pid"
if [ "$host_reads" = 1 ]; then
    start_host_reader
    reader_pid="$started_pid"
fi
registrations() { grep -c '^registered' "$work/watcher.log" || true; }

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

if [ "$starts" -gt 0 ]; then
    home="$(make_home farlook-start)"
    : >"$work/startups"
    : >"$work/startup-cpu"
    for run in $(seq "$starts"); do
        before=$(registrations)
        launch "$home" "$farlook"
        for _ in $(seq 200); do
            [ "$(registrations)" -gt "$before" ] && break
            sleep 0.05
        done
        if [ "$(registrations)" -gt "$before" ]; then
            # CPU time so far, a few ms past the registration: the machine's
            # load stretches the wall time, not this.
            used=$(cpu_ticks "$app_pid")
            registered=$(grep '^registered' "$work/watcher.log" | tail -n1 | awk '{ print $4 }')
            awk -v a="$(cat "$home/started")" -v b="$registered" \
                'BEGIN { printf "%.0f\n", (b - a) * 1000 }' >>"$work/startups"
            echo $((used * 1000 / $(getconf CLK_TCK))) >>"$work/startup-cpu"
        else
            echo "start $run: no tray item within 10 s" >&2
        fi
        stop_tree "$app_pid"
        app_pid=""
    done
    if [ -s "$work/startups" ]; then
        echo "start-up to tray item registered, ms (first run makes the history file):"
        echo "  runs: $(paste -sd' ' "$work/startups")"
        echo "  median $(median <"$work/startups") (target 300)"
        echo "CPU time used by then, ms: $(paste -sd' ' "$work/startup-cpu"), median $(median <"$work/startup-cpu")"
    fi
fi

# name|CPU %|wakeups/s|RSS kB|PSS kB per measured app
: >"$work/table"
: >"$work/threads"

# Snapshots app `name` (pid `pid`) at the start of a window.
window_start() {
    local name="$1" pid="$2"
    thread_runtimes "$pid" >"$work/runtimes-$name"
    cpu_ticks "$pid" >"$work/ticks-$name"
    switches "$pid" >"$work/switches-$name"
    thread_switches "$pid" >"$work/threads-before-$name"
    date +%s.%N >"$work/start-$name"
}

# Appends the window's CPU % and wakeups/s of app `name` to its files.
window_end() {
    local name="$1" pid="$2" ns t1 s1 w0 w1
    ns=$(runtime_since "$pid" "$work/runtimes-$name")
    t1=$(cpu_ticks "$pid")
    s1=$(switches "$pid")
    thread_switches "$pid" >"$work/threads-after-$name"
    w1=$(date +%s.%N)
    w0=$(cat "$work/start-$name")
    if [ -s "$work/runtimes-$name" ]; then
        awk -v d="$ns" -v a="$w0" -v b="$w1" \
            'BEGIN { printf "%.4f\n", 100 * d / 1e9 / (b - a) }' >>"$work/cpus-$name"
    else
        awk -v d=$((t1 - $(cat "$work/ticks-$name"))) -v t="$(getconf CLK_TCK)" -v a="$w0" -v b="$w1" \
            'BEGIN { printf "%.4f\n", 100 * d / t / (b - a) }' >>"$work/cpus-$name"
    fi
    awk -v d=$((s1 - $(cat "$work/switches-$name"))) -v a="$w0" -v b="$w1" \
        'BEGIN { printf "%.2f\n", d / (b - a) }' >"$work/wakeups-$name"
    {
        echo "$name wakeups/s by thread (last window):"
        threads_table "$work/threads-before-$name" "$work/threads-after-$name" \
            "$(awk -v a="$w0" -v b="$w1" 'BEGIN { print b - a }')"
    } >"$work/threads-$name"
}

# Measures the apps given as "name|command line" side by side: each in its
# own home, all settling together, every window covering all of them, so a
# machine's changing load weighs on each alike. A command line is split at
# spaces; FARLOOK stands for Farlook's binary.
measure() {
    local names=() pids=() spec name command argv home i
    for spec in "$@"; do
        IFS='|' read -r name command <<<"$spec"
        read -r -a argv <<<"$command"
        [ "${argv[0]}" = FARLOOK ] && argv[0]="$farlook"
        home="$(make_home "$name")"
        launch "$home" "${argv[@]}"
        app_pids+=("$app_pid")
        names+=("$name")
        pids+=("$app_pid")
        : >"$work/cpus-$name"
    done
    sleep "$settle"
    for i in "${!names[@]}"; do
        if ! kill -0 "${pids[$i]}" 2>/dev/null; then
            echo "${names[$i]} exited during the settle time; log:" >&2
            tail -n 5 "$work/home-${names[$i]}/log" >&2
            unset 'names[i]' 'pids[i]'
        fi
    done
    for _ in $(seq "$rounds"); do
        for i in "${!names[@]}"; do window_start "${names[$i]}" "${pids[$i]}"; done
        sleep "$window"
        for i in "${!names[@]}"; do window_end "${names[$i]}" "${pids[$i]}"; done
    done
    for i in "${!names[@]}"; do
        name="${names[$i]}"
        echo "$name|$(median <"$work/cpus-$name")|$(cat "$work/wakeups-$name")|$(memory_kb "${pids[$i]}" | tr ' ' '|')|$(paste -sd' ' "$work/cpus-$name")" >>"$work/table"
        cat "$work/threads-$name" >>"$work/threads"
    done
    for pid in "${app_pids[@]}"; do stop_tree "$pid"; done
    app_pids=()
    app_pid=""
}

# The floors, built with the benchmarks beside Farlook's binary: what a Qt
# tray app with a live label cannot go below.
floor="$(dirname "$farlook")/bench_idle_floor"
together=("farlook|FARLOOK")
if [ -x "$floor" ]; then
    together+=("qt-timer|$floor timer" "qt-dbus|$floor dbus" "qt-sdbus|$floor sdbus")
    [ -x "${floor}_quick" ] && together+=("qt-quick|${floor}_quick sdbus")
else
    echo "no floor programs ($floor is not built): Farlook alone" >&2
fi
measure "${together[@]}"
if [ "$with_peers" = 1 ]; then
    for peer in "${peers[@]}"; do
        IFS='|' read -r name _ command <<<"$peer"
        binary="${command%% *}"
        if command -v "$binary" >/dev/null; then
            measure "$name|$command"
        else
            echo "$name is not installed (--install-peers installs it)" >&2
        fi
    done
fi

echo
reads=""
[ "$host_reads" = 1 ] && reads=", reading the tooltip on each change"
echo "idle footprint: ${settle} s settle, ${rounds} x ${window} s window, tray host double present$reads"
awk -F'|' '
    NR == 1 { fcpu = $2; fpss = $5 }
    {
        ratio = (NR == 1) ? "" : sprintf("%9.3f %9.3f", ($2 > 0 ? fcpu / $2 : 0), fpss / $5)
        rows[NR] = sprintf("%-10s %9.3f %10.2f %8.1f %8.1f  %s", $1, $2, $3, $4 / 1024, $5 / 1024, ratio)
        rounds[NR] = $6
        names[NR] = $1
    }
    END {
        printf "%-10s %9s %10s %8s %8s  %9s %9s\n", "app", "CPU %", "wakeups/s", "RSS MiB", "PSS MiB", "CPU ratio", "PSS ratio"
        for (i = 1; i <= NR; i++) print rows[i]
        print "(ratios: Farlook divided by the other app; CPU % is the median of the windows:"
        for (i = 1; i <= NR; i++) print "  " names[i] ": " rounds[i]
        print ")"
    }' "$work/table"
cat "$work/threads"
