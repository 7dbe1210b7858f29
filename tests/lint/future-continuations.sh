#!/bin/sh
# Fails when C++ code attaches a QFuture continuation (then, onCanceled,
# onFailed). In Qt 6.4 one attached while another thread finishes the future
# can run twice, the second time on a moved-away promise: the store thread's
# SIGSEGV in QFutureInterfaceBase::reportStarted(). Answers are taken with
# continueOn() (src/platform/continueon.h), or waited for where no event loop
# runs. Calls through a pointer and with spaces before the parenthesis
# count too; comment lines are not looked at.
set -eu
[ $# -gt 0 ] || { echo "usage: future-continuations.sh <dir>..."; exit 2; }
found=$(grep -rnE --include='*.cpp' --include='*.h' \
    '(\.|->)[[:space:]]*(then|onCanceled|onFailed)[[:space:]]*\(' "$@" \
    | grep -vE '^[^:]+:[0-9]+:[[:space:]]*//' || true)
if [ -n "$found" ]; then
    echo "QFuture continuations (use continueOn):"
    echo "$found"
    exit 1
fi
