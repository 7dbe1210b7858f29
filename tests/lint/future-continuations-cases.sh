#!/bin/sh
# The continuation lint over one line of C++ per case: each attached
# continuation is found, however it is spelled, and what is not one passes.
#
#   future-continuations-cases.sh <future-continuations.sh>
set -eu
lint="$1"
work=$(mktemp -d "${TMPDIR:-/tmp}/farlook-lint.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
# found|passes <TAB> line
while IFS='	' read -r expected line; do
    printf '%s\n' "$line" >"$work/case.cpp"
    if sh "$lint" "$work" >/dev/null; then outcome=passes; else outcome=found; fi
    if [ "$outcome" != "$expected" ]; then
        echo "FAILED: '$line' $outcome, expected $expected"
        failures=$((failures + 1))
    fi
done <<'CASES'
found	future.then(this, [] {});
found	future->then(this, [] {});
found	future.then (this, [] {});
found	pending -> onFailed([] {});
found	future.onCanceled( [] {});
passes	// future.then(this, [] {});
passes	continueOn(this, future, [] {});
passes	const bool thenable = true;
CASES
[ "$failures" -eq 0 ] && echo ok
