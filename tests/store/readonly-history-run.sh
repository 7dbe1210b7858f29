#!/usr/bin/env bash
# The app started against a history it may read but not write: one line
# "history is read-only: …", the timer runs, no write is attempted and
# nothing appears beside the file. Run as root, the read-only run is made as
# nobody (root may write any file).
#
#   readonly-history-run.sh <farlook binary>
set -euo pipefail
farlook="$1"
work="$(mktemp -d "${TMPDIR:-/tmp}/farlook-readonly.XXXXXX")"
pid=""
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
chmod 755 "$work"
mkdir -p "$work/config/farlook" "$work/data/farlook"
# Qt refuses a runtime folder others may read and falls back to one the
# user's other runs share, where another Farlook may hold the lock.
mkdir -m 700 "$work/runtime"
echo '{"hasCompletedOnboarding": true}' >"$work/config/farlook/settings.json"
database="$work/data/farlook/Farlook.sqlite"
fail() { echo "readonly-history-run: FAILED: $1" >&2; cat "$work/stderr" >&2 || true; exit 1; }

# Runs the app until its timer has started, then asks it to quit; `$@`
# prefixes the command.
run_app() {
    # Emptied first: the wait below must not find the previous run's line
    # before this run's redirection has truncated the file.
    : >"$work/stdout"
    : >"$work/stderr"
    XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime" \
        QT_QPA_PLATFORM=offscreen DBUS_SESSION_BUS_ADDRESS=disabled: TZ="${TZ:-}" \
        "$@" "$farlook" >"$work/stdout" 2>"$work/stderr" &
    pid=$!
    local deadline=$((SECONDS + 50))
    until grep -q "work 20 min → break at" "$work/stderr"; do
        kill -0 "$pid" 2>/dev/null || { wait "$pid" || true; pid=""; fail "the app left before its timer started"; }
        [ "$SECONDS" -lt "$deadline" ] || fail "the timer did not start"
        sleep 0.1
    done
    kill -TERM "$pid"
    local status=0
    wait "$pid" || status=$?
    pid=""
    [ "$status" -eq 0 ] || fail "exit status $status"
}

# A first, ordinary run creates the history; one day of it is then stored.
run_app env
[ -s "$database" ] || fail "no history was created"
today=$(sqlite3 "$database" 'SELECT COUNT(*) FROM DayRecord;')

chmod 444 "$database"
as_user=(env)
if [ "$(id -u)" -eq 0 ]; then
    chown -R nobody:nogroup "$work"
    chmod 700 "$work/runtime"
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME="$work")
fi
before_sum=$(sha256sum "$database" | cut -d' ' -f1)
before_files=$(ls -A "$work/data/farlook")

run_app "${as_user[@]}"

lines=$(grep -c "history is read-only: " "$work/stderr" || true)
[ "$lines" -eq 1 ] || fail "$lines read-only lines instead of one"
grep -q "work 20 min → break at" "$work/stderr" || fail "the timer did not start"
writes='(recordBreak|recordPause|addActiveTime|addWebsiteTime|pruneHistory|task mutation|deleteTask)'
if grep -E "$writes failed|flushed [0-9]+ bucket" "$work/stderr"; then
    fail "a write was attempted or reported"
fi
[ "$(sha256sum "$database" | cut -d' ' -f1)" = "$before_sum" ] || fail "the history changed"
[ "$(ls -A "$work/data/farlook")" = "$before_files" ] || fail "files appeared beside the history"
[ "$(sqlite3 "$database" 'SELECT COUNT(*) FROM DayRecord;')" = "$today" ] || fail "rows changed"
grep "history is read-only: " "$work/stderr"
echo ok
