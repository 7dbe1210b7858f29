#!/usr/bin/env bash
# Runs a command against a private X server whose one 3840x1080 screen is
# split into two 1920x1080 RandR monitors side by side: "L" at +0+0 (primary,
# on output DUMMY0) and "R" at +1920+0 (no output). See with-monitors.sh.
#
#   tests/support/with-two-monitors.sh <command> [args...]
exec bash "$(dirname "$0")/with-monitors.sh" 2 "$@"
