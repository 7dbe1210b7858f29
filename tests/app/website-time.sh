#!/usr/bin/env bash
# Website time end to end with the real binary: a browser the person has
# allowed is in front (an X window posing as Firefox, owned by the process
# that serves its scripted accessibility tree on a private session bus), and
# the domain of its showing tab reaches the history's website table. Run
# under with-xvfb.sh.
#
#   website-time.sh <farlook binary> <tests/support folder>
set -euo pipefail
farlook="$1"
support="$2"
work="$(mktemp -d "${TMPDIR:-/tmp}/farlook-website.XXXXXX")"
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
    [ -f "$work/bus.pid" ] && kill "$(cat "$work/bus.pid")" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "website-time: FAILED: $1" >&2
    [ -f "$work/stderr" ] && tail -30 "$work/stderr" >&2
    exit 1
}
# wait_for WHAT SECONDS COMMAND...: polls COMMAND until it succeeds.
wait_for() {
    local what="$1" deadline=$((SECONDS + $2))
    shift 2
    until "$@"; do
        [ $SECONDS -lt $deadline ] || fail "no $what within the time allowed"
        sleep 0.25
    done
}

mkdir -p "$work/config/farlook" "$work/data" "$work/runtime"
chmod 700 "$work/runtime"
# Onboarding done, idle pauses off (Xvfb gets no input), statistics on for
# Firefox and the person's consent recorded as the pane records it.
cat >"$work/config/farlook/settings.json" <<'JSON'
{"hasCompletedOnboarding": true, "idleMode": "off",
 "websiteStats.firefox": true, "websiteStatsConsent.firefox": "granted"}
JSON

dbus-daemon --session --fork --print-address=3 --print-pid=4 \
    3>"$work/bus.address" 4>"$work/bus.pid"
export DBUS_SESSION_BUS_ADDRESS="$(cat "$work/bus.address")"

/usr/bin/python3 "$support/scripted-atspi-tree.py" --attribute DocURL >"$work/tree.out" &
pids+=($!)
wait_for "accessibility tree" 15 grep -q '^ready ' "$work/tree.out"
browser_pid=$(awk '/^ready /{print $2}' "$work/tree.out")

/usr/bin/python3 "$support/x11-input.py" focus 100 100 800 600 "$browser_pid" firefox \
    >"$work/focus.out" &
pids+=($!)
wait_for "browser window" 15 grep -q '^focused' "$work/focus.out"

XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime" \
    "$farlook" >"$work/stdout" 2>"$work/stderr" &
app=$!
pids+=($app)

# The tracker writes its counted time every 30 s.
database="$work/data/farlook/Farlook.sqlite"
domain_seconds() {
    sqlite3 "$database" "SELECT COALESCE(SUM(activeSeconds), 0) FROM WebsiteUsageRecord
        WHERE domain = 'showing.example.com';" 2>/dev/null || echo 0
}
credited() {
    kill -0 "$app" 2>/dev/null || fail "farlook exited"
    awk "BEGIN { exit !($(domain_seconds) >= 5) }"
}
wait_for "website time in the history" 60 credited

others=$(sqlite3 "$database" "SELECT COUNT(*) FROM WebsiteUsageRecord
    WHERE domain <> 'showing.example.com';")
[ "$others" -eq 0 ] || fail "time credited to a tab that is not showing"
echo "showing.example.com: $(domain_seconds) s"

kill -TERM "$app"
status=0
wait "$app" || status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
echo ok
