#!/usr/bin/env bash
# Runs a command against a private Xvfb server and stops the server afterwards.
# The server picks a free display itself (-displayfd), so parallel tests never collide.
# Usage: with-xvfb.sh COMMAND [ARGS...]   (screen size: FARLOOK_XVFB_SCREEN, default 1920x1200x24)
set -euo pipefail

coproc XVFB { exec Xvfb -displayfd 1 -screen 0 "${FARLOOK_XVFB_SCREEN:-1920x1200x24}" -nolisten tcp -noreset 2>/dev/null; }
xvfb_pid=$XVFB_PID
trap 'kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true' EXIT

if ! read -r -t 30 display <&"${XVFB[0]}"; then
    echo "with-xvfb.sh: Xvfb did not report a display" >&2
    exit 1
fi

status=0
DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$@" || status=$?
exit "$status"
