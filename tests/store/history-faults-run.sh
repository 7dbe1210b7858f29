#!/usr/bin/env bash
# The app at the fast debug cadence while its history is taken away or held
# back, one fault per run; every break the engine completes must end up in a
# history, and the log must say what happened.
#
#   history-faults-run.sh <farlook binary> <fault>
#
#   deleted             the history file is deleted while the app runs
#   moved               it is moved (with mv, its -wal left behind)
#   locked-at-start     another program writes to it as the app starts
#   held-at-start       another program holds it outright as the app starts
#   full-at-start       its disk is full as the app starts, then frees
#   full-mid-run        its disk fills while the app runs, then frees
#   sleep-mid-break     the machine sleeps during a break (a logind double)
#   copied-alone        the database file is copied alone (as a backup tool
#                       does) after each break: the copy holds it
#   moved-elsewhere     it is moved with mv to another file system (a copy
#                       and a delete) after 2 breaks, then one more comes
#   term-while-locked   SIGTERM while another program holds it and breaks
#                       wait; the next start writes them
#   kill-while-locked   the same with SIGKILL once the waiting breaks are
#                       kept on disk
#   link-while-locked   the same with SIGTERM, a link to a person's file put
#                       at the journal's path while the breaks wait, and
#                       again just before the quit: never written through
#   kill-during-replay  SIGKILL while the next start writes a journal of
#                       many app and website seconds: the start after adds
#                       each of them once
#   term-during-replay  the same with SIGTERM: the app quits without
#                       writing the rest, which stays in the journal
#   hostile-journal     the start finds a journal no run could have written:
#                       impossible values (set apart, the good line written),
#                       then a FIFO, a folder and a link to a device at its
#                       path (set aside unread, the start not held)
#   kill-while-full     held while its disk (and the state folder's, the
#                       same disk) is full, so the waiting breaks cannot be
#                       kept, then room for the journal alone, then SIGKILL:
#                       "kept" is said only of breaks on disk, and the next
#                       start writes every one of them
#
# Hermetic: its own runtime folder (0700), settings, data, no session or
# system bus of the caller. Each step waits for a line the app writes or a
# row in the history; the bound on each wait is only for a hung app. The two
# full-disk runs need root for a small tmpfs, made in a mount namespace of
# their own, and are skipped (77) without it.
set -euo pipefail
farlook="$1"
fault="$2"
here="$(cd "$(dirname "$0")" && pwd)"

case "$fault" in
full-* | kill-while-full)
    if [ -z "${FARLOOK_IN_MOUNT_NAMESPACE:-}" ]; then
        if [ "$(id -u)" -ne 0 ] || ! unshare --mount --propagation private true 2>/dev/null; then
            echo "history-faults-run: SKIPPED: a full disk needs root and a mount namespace"
            exit 77
        fi
        exec env FARLOOK_IN_MOUNT_NAMESPACE=1 unshare --mount --propagation private \
            bash "$here/history-faults-run.sh" "$farlook" "$fault"
    fi
    ;;
esac

work="$(mktemp -d "${TMPDIR:-/tmp}/farlook-faults.XXXXXX")"
pid=""
helpers=()
cleanup() {
    [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
    for helper in "${helpers[@]}"; do
        kill -KILL "$helper" 2>/dev/null || true
        wait "$helper" 2>/dev/null || true
    done
    mountpoint -q "$work/data" 2>/dev/null && umount "$work/data"
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/config/farlook" "$work/data" "$work/runtime" "$work/home"
chmod 700 "$work/runtime"
echo '{"debugFastCycle": true, "hasCompletedOnboarding": true}' >"$work/config/farlook/settings.json"
database="$work/data/farlook/Farlook.sqlite"
system_bus="disabled:"
session_id=""

fail() {
    echo "history-faults-run ($fault): FAILED: $1" >&2
    echo "--- stdout" >&2
    cat "$work/stdout" >&2 || true
    echo "--- stderr" >&2
    cat "$work/stderr" >&2 || true
    exit 1
}

start_app() {
    # Emptied here, not by the background start's own redirection: a wait
    # for a line must never find the previous run's.
    : >"$work/stdout"
    : >"$work/stderr"
    env -i PATH="$PATH" HOME="$work/home" TZ="${TZ:-UTC}" LC_ALL="${LC_ALL:-C.UTF-8}" \
        XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
        XDG_STATE_HOME="${state_home:-$work/home/.local/state}" \
        XDG_RUNTIME_DIR="$work/runtime" XDG_SESSION_ID="$session_id" \
        QT_QPA_PLATFORM=offscreen DBUS_SESSION_BUS_ADDRESS=disabled: \
        DBUS_SYSTEM_BUS_ADDRESS="$system_bus" \
        "$farlook" >"$work/stdout" 2>"$work/stderr" &
    pid=$!
}

quit_app() {
    kill -TERM "$pid"
    local status=0
    wait "$pid" || status=$?
    pid=""
    [ "$status" -eq 0 ] || fail "exit status $status"
}

# wait_for FILE PATTERN [COUNT]: until FILE holds COUNT (default 1) lines
# matching the extended regular expression PATTERN.
wait_for() {
    local file="$1" pattern="$2" count="${3:-1}"
    local deadline=$((SECONDS + 180))
    until [ "$(grep -cE -- "$pattern" "$file" 2>/dev/null || true)" -ge "$count" ]; do
        [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null && fail "the app left while waiting for: $pattern"
        [ $SECONDS -lt $deadline ] || fail "no $count line(s) matching: $pattern"
        sleep 0.2
    done
}

completed() { grep -cE '^\[Farlook\] [0-9:]+ break complete' "$work/stdout" || true; }
wait_for_completed() { wait_for "$work/stdout" '^\[Farlook\] [0-9:]+ break complete' "$1"; }
rows() { sqlite3 -readonly "$1" 'SELECT count(*) FROM BreakRecord;'; }
# A history file read alone, in a folder of its own, without any log beside it.
rows_alone() {
    mkdir -p "$work/alone"
    cp "$1" "$work/alone/copy.sqlite"
    rows "$work/alone/copy.sqlite"
}
said_once() {
    local lines
    lines=$(grep -cE -- "$1" "$work/stderr" || true)
    [ "$lines" -eq 1 ] || fail "$lines lines matching \"$1\" instead of one"
    grep -E -- "$1" "$work/stderr"
}
nothing_lost() {
    if grep -E "store unavailable|(recordBreak|recordPause|addActiveTime) failed|lost" "$work/stderr"; then
        fail "a write was dropped or the history given up"
    fi
}
# The history's disk: a small tmpfs of its own.
small_disk() {
    mount -t tmpfs -o size=2m,mode=0755 farlook-history "$work/data"
    mkdir -p "$work/data/farlook"
}
fill_disk() { dd if=/dev/zero of="$work/data/filler" bs=64k 2>/dev/null || true; }
free_disk() { rm -f "$work/data/filler"; }

case "$fault" in
deleted | moved)
    start_app
    wait_for_completed 1
    until [ -s "$database" ] && [ "$(rows "$database" 2>/dev/null || echo 0)" -ge 1 ]; do
        kill -0 "$pid" 2>/dev/null || fail "the app left"
        sleep 0.2
    done
    before=$(completed)
    if [ "$fault" = deleted ]; then
        rm "$database"
        wait_for "$work/stderr" "history at .* was deleted while open"
    else
        mv "$database" "$work/data/farlook/moved.sqlite"
        wait_for "$work/stderr" "history at .* was moved to .*/moved.sqlite while open"
    fi
    wait_for_completed $((before + 2))
    quit_app
    after=$(($(completed) - before))
    [ "$(rows "$database")" -eq "$after" ] ||
        fail "$(rows "$database") breaks at the path, $after completed after the $fault"
    if [ "$fault" = deleted ]; then
        said_once "history at .*/Farlook.sqlite was deleted while open, or moved to another file system; carrying on in a new history there"
    else
        [ ! -e "$work/data/farlook/moved.sqlite-wal" ] || fail "a log beside the moved file"
        [ "$(rows_alone "$work/data/farlook/moved.sqlite")" -eq "$before" ] ||
            fail "the moved file alone holds $(rows_alone "$work/data/farlook/moved.sqlite") of $before breaks"
        said_once "history at .*/Farlook.sqlite was moved to .*/moved.sqlite while open and closed whole there; carrying on in a new history at"
    fi
    ;;

locked-at-start | held-at-start)
    # A first run makes the history.
    start_app
    wait_for_completed 1
    quit_app
    first=$(rows "$database")
    mv "$work/stdout" "$work/stdout.first"
    if [ "$fault" = locked-at-start ]; then
        hold="BEGIN EXCLUSIVE;"
        while_held="history locked \(database is locked\): .* and every later write wait until it frees"
        when_free="history free again: wrote [0-9]+ waiting write"
    else
        hold="PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE DayRecord SET breaksSkipped = breaksSkipped;"
        while_held="history cannot be opened yet \(database is locked\): writes wait"
        when_free="history open at .*/Farlook.sqlite$"
    fi
    spell_end="history free again: wrote [0-9]+ waiting write"
    # Another program holds the history until it reads a line.
    mkfifo "$work/release"
    python3 -c '
import sqlite3, sys
connection = sqlite3.connect(sys.argv[1], isolation_level=None)
connection.executescript(sys.argv[2])
print("held", flush=True)
open(sys.argv[3]).read()
connection.execute("COMMIT")
connection.close()
' "$database" "$hold" "$work/release" >"$work/holder" &
    helpers+=($!)
    holder=$!
    wait_for "$work/holder" "^held$"
    start_app
    wait_for "$work/stderr" "$while_held"
    wait_for_completed 2
    echo >"$work/release"
    wait "$holder"
    wait_for "$work/stderr" "$when_free"
    wait_for_completed 3
    quit_app
    total=$((first + $(completed)))
    [ "$(rows "$database")" -eq "$total" ] || fail "$(rows "$database") breaks stored of $total"
    said_once "$while_held"
    said_once "$when_free"
    said_once "$spell_end"
    # The start-up clean-up waits for the history to take writes.
    if grep -E "(deleteEmptyDaysAfter|pruneHistory|newestDayBefore|summary) failed" "$work/stderr"; then
        fail "the start-up clean-up ran into the held history"
    fi
    nothing_lost
    ;;

full-at-start)
    small_disk
    fill_disk
    start_app
    wait_for "$work/stderr" "history cannot be opened yet \(database or disk is full\): writes wait"
    wait_for_completed 2
    free_disk
    wait_for "$work/stderr" "history has room again: wrote [0-9]+ waiting write"
    wait_for_completed 3
    quit_app
    [ "$(rows "$database")" -eq "$(completed)" ] ||
        fail "$(rows "$database") breaks stored of $(completed)"
    said_once "history cannot be opened yet \(database or disk is full\)"
    said_once "history full \(database or disk is full\): .* and every later write wait until there is room"
    said_once "history has room again: wrote [0-9]+ waiting write"
    said_once "history open at .*/Farlook.sqlite$"
    nothing_lost
    ;;

full-mid-run)
    small_disk
    start_app
    wait_for_completed 1
    until [ "$(rows "$database" 2>/dev/null || echo 0)" -ge 1 ]; do
        kill -0 "$pid" 2>/dev/null || fail "the app left"
        sleep 0.2
    done
    fill_disk
    # Writes land in the room the log already has, which the checkpoints
    # after each break reuse; once a write needs more, it waits (and a
    # checkpoint that cannot grow the database file says so).
    before=$(completed)
    wait_for_completed $((before + 3))
    free_disk
    if grep -qE "history full \(database or disk is full\)" "$work/stderr"; then
        wait_for "$work/stderr" "history has room again"
    fi
    wait_for_completed $(($(completed) + 1))
    quit_app
    [ "$(rows "$database")" -eq "$(completed)" ] ||
        fail "$(rows "$database") breaks stored of $(completed)"
    if grep -qE "every later write wait" "$work/stderr"; then
        said_once "history full \(database or disk is full\): .* and every later write wait until there is room"
        said_once "history has room again: wrote [0-9]+ waiting write"
    fi
    if grep -qE "committed writes stay in its log" "$work/stderr"; then
        said_once "history full \(database or disk is full\): committed writes stay in its log until the database file has room"
    fi
    nothing_lost
    ;;

sleep-mid-break)
    # A logind double on a private bus standing in for the system bus.
    dbus-daemon --session --nofork --nosyslog --address="unix:path=$work/system_bus" --print-address=3 \
        3>"$work/bus_address" 2>"$work/bus_log" &
    helpers+=($!)
    wait_for "$work/bus_address" "^unix:"
    system_bus="$(head -1 "$work/bus_address")"
    DBUS_SYSTEM_BUS_ADDRESS="$system_bus" /usr/bin/python3 -m dbusmock --system \
        --template logind -l "$work/logind_calls" >"$work/logind_out" 2>&1 &
    helpers+=($!)
    logind() {
        DBUS_SYSTEM_BUS_ADDRESS="$system_bus" /usr/bin/python3 -c '
import dbus, sys
bus = dbus.SystemBus()
mock = dbus.Interface(bus.get_object("org.freedesktop.login1", "/org/freedesktop/login1"),
                      "org.freedesktop.DBus.Mock")
if sys.argv[1] == "session":
    mock.AddSession("c1", "seat0", dbus.UInt32(int(sys.argv[2])), "farlook", True)
else:
    mock.EmitSignal("org.freedesktop.login1.Manager", "PrepareForSleep", "b",
                    [dbus.Boolean(sys.argv[2] == "1")])
' "$@"
    }
    deadline=$((SECONDS + 60))
    until logind session "$(id -u)" 2>/dev/null; do
        [ $SECONDS -lt $deadline ] || fail "the logind double did not come up"
        sleep 0.2
    done
    session_id=c1
    start_app
    # Subscribed to the sleep signal once it holds its sleep delay.
    wait_for "$work/logind_calls" "Inhibit .*sleep"
    wait_for "$work/stdout" '^\[Farlook\] [0-9:]+ break 5 s → ends '
    logind sleep 1
    wait_for "$work/stdout" '^\[Farlook\] [0-9:]+ paused \(systemSleep, '
    # The machine sleeps for a few seconds: the fault is the pause's length
    # counted into the break as well.
    sleep 4
    logind sleep 0
    wait_for "$work/stdout" '^\[Farlook\] [0-9:]+ resumed break '
    wait_for_completed 1
    quit_app
    read -r planned actual < <(sqlite3 -readonly -separator ' ' "$database" \
        'SELECT plannedSeconds, actualSeconds FROM BreakRecord;')
    paused=$(sqlite3 -readonly "$database" \
        "SELECT coalesce(sum(seconds), 0) FROM PauseRecord WHERE kindRawValue = 'systemSleep';")
    echo "break planned ${planned} s, recorded ${actual} s; sleep pause ${paused} s"
    awk "BEGIN { exit !($paused >= 3.5) }" || fail "a sleep pause of ${paused} s"
    # On screen for its 5 s, give or take a late tick; never the sleep too.
    awk "BEGIN { exit !($actual >= $planned - 0.5 && $actual < $planned + $paused / 2) }" ||
        fail "the break recorded ${actual} s for ${planned} s on screen and ${paused} s asleep"
    ;;

copied-alone)
    start_app
    for break_count in 1 2; do
        wait_for_completed $break_count
        # A few seconds after the break, not at the next quit: a backup may
        # copy the file at any moment.
        deadline=$((SECONDS + 10))
        until [ "$(rows_alone "$database" 2>/dev/null || echo 0)" -ge $break_count ]; do
            [ $SECONDS -lt $deadline ] ||
                fail "the file alone holds $(rows_alone "$database" 2>/dev/null || echo 0) of $break_count breaks 10 s after the break"
            sleep 0.2
        done
    done
    quit_app
    ;;

moved-elsewhere)
    # Another file system: mv copies the file and deletes it, leaving its
    # log behind.
    elsewhere="$(mktemp -d /dev/shm/farlook-moved.XXXXXX 2>/dev/null || true)"
    if [ -z "$elsewhere" ] || [ "$(stat -c %d "$elsewhere")" = "$(stat -c %d "$work/data")" ]; then
        [ -n "$elsewhere" ] && rm -rf "$elsewhere"
        echo "history-faults-run: SKIPPED: no second file system at /dev/shm"
        exit 77
    fi
    trap 'cleanup; rm -rf "$elsewhere"' EXIT
    start_app
    wait_for_completed 2
    until [ "$(rows "$database" 2>/dev/null || echo 0)" -ge 2 ]; do
        kill -0 "$pid" 2>/dev/null || fail "the app left"
        sleep 0.2
    done
    mv "$database" "$elsewhere/moved.sqlite"
    wait_for "$work/stderr" "history at .* was deleted while open, or moved to another file system"
    before=$(completed)
    wait_for_completed $((before + 1))
    quit_app
    # Every break the engine completed is in one file or the other, once.
    starts() { sqlite3 -readonly "$1" 'SELECT startedAt FROM BreakRecord;'; }
    mkdir -p "$work/alone"
    cp "$elsewhere/moved.sqlite" "$work/alone/moved.sqlite"
    moved=$(rows "$work/alone/moved.sqlite")
    at_path=$(rows "$database")
    distinct=$( (starts "$work/alone/moved.sqlite"; starts "$database") | sort -u | wc -l)
    echo "moved file: $moved breaks; history at the path: $at_path; completed: $(completed)"
    [ "$moved" -ge 2 ] || fail "the moved file alone holds $moved of the 2 breaks before the move"
    [ "$distinct" -eq "$(completed)" ] && [ $((moved + at_path)) -eq "$(completed)" ] ||
        fail "$moved + $at_path breaks ($distinct distinct) for $(completed) completed"
    said_once "history at .*/Farlook.sqlite was deleted while open, or moved to another file system; carrying on in a new history there"
    nothing_lost
    ;;

term-while-locked | kill-while-locked | link-while-locked)
    # A first run makes the history.
    start_app
    wait_for_completed 1
    quit_app
    first=$(rows "$database")
    mv "$work/stdout" "$work/stdout.first"
    mkfifo "$work/release"
    python3 -c '
import sqlite3, sys
connection = sqlite3.connect(sys.argv[1], isolation_level=None)
connection.execute("BEGIN EXCLUSIVE")
print("held", flush=True)
open(sys.argv[2]).read()
connection.execute("COMMIT")
connection.close()
' "$database" "$work/release" >"$work/holder" &
    helpers+=($!)
    holder=$!
    wait_for "$work/holder" "^held$"
    start_app
    wait_for "$work/stderr" "history locked \(database is locked\): .* and every later write wait until it frees"
    wait_for_completed 2
    # Kept on disk as soon as they wait.
    wait_for "$work/stderr" "kept [0-9]+ waiting write\(s\), 2 break\(s\) among them, in .*/Farlook-waiting.jsonl$"
    journal="$work/data/farlook/Farlook-waiting.jsonl"
    if [ "$fault" = link-while-locked ]; then
        # A link to a person's file put at the journal's path while the
        # breaks wait is never written through: the next keep sets it aside,
        # and so does the quit when it is put there again.
        printf 'a person'"'"'s notes\n' >"$work/notes.txt"
        cp "$work/notes.txt" "$work/notes.expected"
        rm "$journal"
        ln -s "$work/notes.txt" "$journal"
        wait_for "$work/stderr" "$journal is not a file of waiting writes \(a link to $work/notes.txt\); set aside as $journal.set-aside, unread$"
        cmp -s "$work/notes.txt" "$work/notes.expected" || fail "the linked file was written through"
        [ -f "$journal" ] && [ ! -L "$journal" ] || fail "the journal is not a file of its own"
        rm "$journal"
        ln -s "$work/notes.txt" "$journal"
    fi
    if [ "$fault" != kill-while-locked ]; then
        kill -TERM "$pid"
        status=0
        wait "$pid" || status=$?
        pid=""
        [ "$status" -eq 0 ] || fail "exit status $status"
        said_once "[0-9]+ write\(s\) still wait at quit, [0-9]+ break\(s\) among them: kept in .*/Farlook-waiting.jsonl, the next start writes them$"
        if [ "$fault" = link-while-locked ]; then
            cmp -s "$work/notes.txt" "$work/notes.expected" || fail "the linked file was written through at quit"
            [ -f "$journal" ] && [ ! -L "$journal" ] || fail "the quit left no journal of its own"
            [ -L "$journal.set-aside-2" ] || fail "the second link was not set aside beside the first"
        fi
    else
        kill -KILL "$pid"
        wait "$pid" 2>/dev/null || true
        pid=""
    fi
    second=$(completed)
    [ -s "$work/data/farlook/Farlook-waiting.jsonl" ] || fail "no journal beside the history"
    [ "$(rows "$database")" -eq "$first" ] || fail "breaks written while the history was held"
    echo >"$work/release"
    wait "$holder"
    mv "$work/stdout" "$work/stdout.second"
    mv "$work/stderr" "$work/stderr.second"
    start_app
    wait_for "$work/stderr" "[0-9]+ write\(s\) kept by an earlier run in .*/Farlook-waiting.jsonl, $second break\(s\) among them, are written first"
    wait_for "$work/stderr" "wrote [0-9]+ waiting write"
    # Today's count is read once they have landed.
    wait_for "$work/stdout" "hydrated day [0-9-]+: [0-9]+ completed"
    hydrated=$(grep -oE "hydrated day [0-9-]+: [0-9]+ completed" "$work/stdout" | head -1 | grep -oE "[0-9]+ completed" | grep -oE "[0-9]+")
    [ "$hydrated" -ge $((first + second)) ] ||
        fail "today's count read as $hydrated before the $second kept breaks landed"
    quit_app
    total=$((first + second + $(completed)))
    [ "$(rows "$database")" -eq "$total" ] || fail "$(rows "$database") breaks stored of $total"
    [ ! -e "$work/data/farlook/Farlook-waiting.jsonl" ] || fail "the journal is still there"
    nothing_lost
    ;;

kill-during-replay | term-during-replay)
    # A first run makes the history.
    start_app
    wait_for_completed 1
    quit_app
    mv "$work/stderr" "$work/stderr.first"
    journal="$work/data/farlook/Farlook-waiting.jsonl"
    # 20,000 writes of app seconds and as many of website seconds, a second
    # each, on a day long past, as a long spell of a held history leaves them.
    python3 -c '
import json, sys
day = 1740783600000  # 2025-03-01 00:00 in Berlin
with open(sys.argv[1], "w") as out:
    out.write(json.dumps({"farlookWaitingWrites": 1}) + "\n")
    for n in range(20000):
        out.write(json.dumps({"write": "appTime", "seconds": 1, "bundleIdentifier": "app%d" % n,
            "displayName": "App", "displayID": 1, "dayStart": day, "id": 2 * n + 1}) + "\n")
        out.write(json.dumps({"write": "websiteTime", "seconds": 1,
            "domain": "site%d.example" % n, "dayStart": day, "id": 2 * n + 2}) + "\n")
' "$journal"
    that_day="(SELECT id FROM DayRecord WHERE startOfDay = 1740783600000)"
    app_seconds() { sqlite3 -readonly "$database" "SELECT coalesce(sum(activeSeconds), 0) FROM AppUsageRecord WHERE day = $that_day;"; }
    site_seconds() { sqlite3 -readonly "$database" "SELECT coalesce(sum(activeSeconds), 0) FROM WebsiteUsageRecord WHERE day = $that_day;"; }
    start_app
    wait_for "$work/stderr" "40000 write\(s\) kept by an earlier run in $journal"
    until [ "$(sqlite3 -readonly "$database" "SELECT count(*) FROM JournalLineTaken;" 2>/dev/null || echo 0)" -ge 2000 ]; do
        kill -0 "$pid" 2>/dev/null || fail "the app left"
        sleep 0.05
    done
    if [ "$fault" = term-during-replay ]; then
        asked=$(date +%s%N)
        quit_app
        echo "quit in $((($(date +%s%N) - asked) / 1000000)) ms"
        said_once "[0-9]+ write\(s\) still wait at quit, 0 break\(s\) among them: kept in $journal, the next start writes them$"
    else
        kill -KILL "$pid"
        wait "$pid" 2>/dev/null || true
        pid=""
    fi
    echo "stopped with $(app_seconds) app and $(site_seconds) website second(s) written"
    [ -e "$journal" ] || fail "the journal went before all of it was written"
    mv "$work/stderr" "$work/stderr.second"
    start_app
    # As many as the journal still holds: the quit may have written it again
    # without the lines already taken.
    wait_for "$work/stderr" "[0-9]+ write\(s\) kept by an earlier run in $journal"
    wait_for "$work/stderr" "wrote [0-9]+ waiting write"
    quit_app
    [ "$(app_seconds)" = 20000.0 ] || fail "$(app_seconds) app seconds of 20000"
    [ "$(site_seconds)" = 20000.0 ] || fail "$(site_seconds) website seconds of 20000"
    [ ! -e "$journal" ] || fail "the journal is still there"
    nothing_lost
    ;;

hostile-journal)
    # A first run makes the history.
    start_app
    wait_for_completed 1
    quit_app
    journal="$work/data/farlook/Farlook-waiting.jsonl"
    day=1740783600000 # 2025-03-01 00:00 in Berlin
    far_day=$((day + 40 * 366 * 86400000))
    that_day="(SELECT id FROM DayRecord WHERE startOfDay = $day)"
    site_seconds() { sqlite3 -readonly "$database" "SELECT coalesce(sum(activeSeconds), 0) FROM WebsiteUsageRecord WHERE day = $that_day;"; }
    site() { echo "{\"write\":\"websiteTime\",\"seconds\":$1,\"domain\":\"example.org\",\"dayStart\":$2,\"id\":$3}"; }
    {
        echo '{"farlookWaitingWrites": 1}'
        site 5 $day 1
        site -999999999 $day 2
        site 1e308 $day 3
        site 5 $far_day 4
    } >"$journal"
    mv "$work/stderr" "$work/stderr.first"
    start_app
    wait_for "$work/stderr" "wrote 1 waiting write"
    quit_app
    said_once "3 line\(s\) of $journal could not be read or hold impossible values \(negative, endless or far-future\); kept in $journal.damaged, the other 1 write\(s\) are written$"
    [ "$(site_seconds)" = 5.0 ] || fail "$(site_seconds) website seconds on that day, not the good line's 5"
    [ "$(sqlite3 -readonly "$database" "SELECT count(*) FROM DayRecord WHERE startOfDay > $day + 3650 * 86400000;")" -eq 0 ] ||
        fail "a far-future day was kept"
    [ "$(grep -c . "$journal.damaged")" -eq 3 ] || fail "$journal.damaged does not hold the three bad lines"
    [ ! -e "$journal" ] || fail "the journal is still there"
    # What is not a file is never opened: a FIFO would hold the start, a
    # device would give bytes without end.
    for kind in fifo folder device; do
        case "$kind" in
        fifo) mkfifo "$journal"; what="a FIFO" ;;
        folder) mkdir "$journal"; what="a folder" ;;
        device) ln -s /dev/zero "$journal"; what="a link to /dev/zero" ;;
        esac
        mv "$work/stdout" "$work/stdout.before-$kind"
        mv "$work/stderr" "$work/stderr.before-$kind"
        start_app
        # The timer runs: the start went on past the journal.
        wait_for "$work/stdout" '^\[Farlook\] [0-9:]+ work '
        quit_app
        said_once "$journal is not a file of waiting writes \($what\); set aside as $journal.set-aside, unread$"
        [ -e "$journal.set-aside" ] || [ -L "$journal.set-aside" ] || fail "nothing set aside"
        [ ! -e "$journal" ] && [ ! -L "$journal" ] || fail "the $kind is still at the journal's path"
        rm -rf "$journal.set-aside"
    done
    nothing_lost
    ;;

kill-while-full)
    small_disk
    state_home="$work/data/state"
    journal="$work/data/farlook/Farlook-waiting.jsonl"
    start_app
    wait_for_completed 1
    until [ "$(rows "$database" 2>/dev/null || echo 0)" -ge 1 ]; do
        kill -0 "$pid" 2>/dev/null || fail "the app left"
        sleep 0.2
    done
    # Full first, so no journal can be kept from the moment writes wait.
    fill_disk
    mkfifo "$work/release"
    python3 -c '
import sqlite3, sys
connection = sqlite3.connect(sys.argv[1], isolation_level=None)
connection.execute("BEGIN EXCLUSIVE")
print("held", flush=True)
open(sys.argv[2]).read()
connection.execute("COMMIT")
connection.close()
' "$database" "$work/release" >"$work/holder" &
    helpers+=($!)
    holder=$!
    wait_for "$work/holder" "^held$"
    first=$(rows "$database")
    wait_for "$work/stderr" "cannot keep the [0-9]+ waiting write\(s\), [0-9]+ break\(s\) among them, on disk .*: [0-9]+ of them, [0-9]+ break\(s\) among them, are lost if Farlook stops before the history takes them"
    if grep -E "kept [0-9]+ waiting write" "$work/stderr"; then
        fail "said kept while nothing could be written"
    fi
    # Room for the journal, not for the history, which is still held.
    truncate -s -256K "$work/data/filler"
    wait_for "$work/stderr" "kept [0-9]+ waiting write\(s\), [0-9]+ break\(s\) among them, in $journal$"
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null || true
    pid=""
    kept=$(grep -oE "kept [0-9]+ waiting write\(s\), [0-9]+ break" "$work/stderr" | tail -1 | grep -oE "[0-9]+ break" | grep -oE "[0-9]+")
    [ "$kept" -ge 1 ] || fail "no break said kept"
    on_disk=$(grep -c '"write":"break"' "$journal" || true)
    [ "$on_disk" -ge "$kept" ] || fail "$kept break(s) said kept, $on_disk in $journal"
    echo >"$work/release"
    wait "$holder"
    free_disk
    mv "$work/stdout" "$work/stdout.second"
    mv "$work/stderr" "$work/stderr.second"
    start_app
    wait_for "$work/stderr" "[0-9]+ write\(s\) kept by an earlier run in $journal, [0-9]+ break\(s\) among them, are written first"
    wait_for "$work/stderr" "wrote [0-9]+ waiting write"
    quit_app
    stored=$(rows "$database")
    [ "$stored" -ge $((first + kept)) ] ||
        fail "$stored breaks stored; $first before the disk filled and $kept said kept"
    [ ! -e "$journal" ] || fail "the journal is still there"
    echo "$first break(s) before the disk filled, $kept said kept and written after the kill, $stored stored"
    ;;

*)
    echo "history-faults-run: unknown fault $fault" >&2
    exit 2
    ;;
esac
echo "history-faults-run ($fault): ok"
