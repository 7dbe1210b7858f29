#!/usr/bin/env bash
# Starts farlook with the fast debug cadence in a fresh settings folder and
# waits for the engine's echo of a whole cycle, then for the long break that
# every fourth break brings. Standard output and the log share one file, as
# when both go to a pipe or a journal: each echo line must come with its log
# line, not when a buffer fills.
set -euo pipefail
farlook="$1"
work=$(mktemp -d)
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/config/farlook" "$work/data" "$work/runtime"
chmod 700 "$work/runtime"
printf '{"debugFastCycle": true, "hasCompletedOnboarding": true}\n' > "$work/config/farlook/settings.json"

XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime" \
  QT_LOGGING_RULES="org.farlook.Farlook.*.info=true" \
  "$farlook" > "$work/stdout" 2>&1 &
pid=$!

# wait_for PATTERN SECONDS: the echo holds a line matching PATTERN in time.
wait_for() {
  local deadline=$((SECONDS + $2))
  until grep -qE "$1" "$work/stdout"; do
    if [ $SECONDS -ge $deadline ] || ! kill -0 "$pid" 2>/dev/null; then
      echo "missing within $2 s: $1"
      echo "--- output"; cat "$work/stdout"
      exit 1
    fi
    sleep 0.5
  done
  echo "ok: $1"
}

start=$SECONDS
wait_for '^\[Farlook\] [0-9:]+ work 10 s → break at ' 25
wait_for '^\[Farlook\] [0-9:]+ pre-break warning \(0:03 to break\)' 25
wait_for '^\[Farlook\] [0-9:]+ break 5 s → ends ' 25
wait_for '^\[Farlook\] [0-9:]+ break complete \(today: 1\)' 25
# The next work interval follows the first completed break.
until [ "$(grep -cE '^\[Farlook\] [0-9:]+ work 10 s → break at ' "$work/stdout")" -ge 2 ]; do
  [ $((SECONDS - start)) -lt 40 ] || { echo "no second work interval"; cat "$work/stdout"; exit 1; }
  sleep 0.5
done
echo "ok: next work interval"
echo "first cycle after $((SECONDS - start)) s"
wait_for '^\[Farlook\] [0-9:]+ long break 8 s → ends ' 90

# Each engine echo follows its own log line within a few lines (another
# thread's line may fall between them).
awk -v prefix='org.farlook.Farlook.BreakEngine: ' '
  index($0, prefix) == 1 { logged[substr($0, length(prefix) + 1)] = NR; next }
  /^\[Farlook\] [0-9]+:[0-9:]+ / {
    message = $0; sub(/^\[Farlook\] [^ ]+ /, "", message)
    if (!(message in logged) || NR - logged[message] > 3) {
      print "echo out of step with the log at line " NR ": " $0; late = 1
    }
    delete logged[message]
  }
  END { exit late }' "$work/stdout" || { echo "--- output"; cat "$work/stdout"; exit 1; }
echo "ok: every echo line came with its log line"
