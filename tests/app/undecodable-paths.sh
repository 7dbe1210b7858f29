#!/usr/bin/env bash
# Folders named by bytes that are not UTF-8: the app says which variable and
# does not start, and nothing is written anywhere, least of all in a folder
# whose name has U+FFFD in place of the bytes. A name that is UTF-8 beyond
# ASCII is used as it is.
#
#   undecodable-paths.sh <farlook binary>
set -euo pipefail
farlook="$1"
work="$(mktemp -d "${TMPDIR:-/tmp}/farlook-paths.XXXXXX")"
pid=""
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "undecodable-paths: FAILED: $1" >&2; exit 1; }
bad=$'\xff\xfe'
replacement=$'\xef\xbf\xbd'

# Runs the binary with `env` assignments in a fresh folder; sets $run, $status
# and $elapsed_ms. Left running for at most 8 s, then asked to quit.
start() {
    run="$work/$1"
    shift
    mkdir -p "$run/runtime"
    chmod 700 "$run/runtime"
    local started
    started=$(date +%s%N)
    env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u HOME XDG_RUNTIME_DIR="$run/runtime" \
        QT_QPA_PLATFORM=offscreen DBUS_SESSION_BUS_ADDRESS=disabled: "$@" \
        "$farlook" >"$run/stdout" 2>"$run/stderr" &
    pid=$!
    for _ in $(seq 80); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -TERM "$pid" 2>/dev/null || true
    status=0
    wait "$pid" || status=$?
    pid=""
    elapsed_ms=$((($(date +%s%N) - started) / 1000000))
}

# name | variable whose value holds the bad bytes | the other assignments
while IFS='|' read -r name variable others; do
    mkdir -p "$work/$name"
    start "$name" $others "$variable=$work/$name/folder$bad"
    # shellcheck disable=SC2016
    lines=$(grep -c "$variable is not valid UTF-8 (.*folder\\\\xff\\\\xfe)" "$run/stderr" || true)
    echo "$name: exit status $status after ${elapsed_ms} ms"
    [ "$status" -eq 1 ] || { cat "$run/stderr" >&2; fail "$name: exit status $status"; }
    [ "$lines" -eq 1 ] || { cat "$run/stderr" >&2; fail "$name: no one line naming $variable"; }
    if find "$work/$name" -name "*$replacement*" | grep -q .; then
        fail "$name: a folder named with U+FFFD was made: $(find "$work/$name" -name "*$replacement*")"
    fi
    if find "$work/$name" -name farlook | grep -q .; then
        fail "$name: files were made: $(find "$work/$name" -name farlook)"
    fi
done <<ROWS
data|XDG_DATA_HOME|XDG_CONFIG_HOME=$work/data/config
config|XDG_CONFIG_HOME|XDG_DATA_HOME=$work/config/data
home|HOME|
ROWS

# UTF-8 beyond ASCII: the history is made in the folder named, byte for byte.
named="$work/utf8/donn"$'\xc3\xa9'"es"
mkdir -p "$named"
start utf8 XDG_CONFIG_HOME="$named/config" XDG_DATA_HOME="$named/data"
echo "utf8: exit status $status after ${elapsed_ms} ms"
[ "$status" -eq 0 ] || { cat "$run/stderr" >&2; fail "utf8: exit status $status"; }
[ -f "$named/data/farlook/Farlook.sqlite" ] || fail "utf8: no history in $named/data/farlook"
if grep -q "not valid UTF-8" "$run/stderr"; then fail "utf8: refused a UTF-8 name"; fi
echo ok
