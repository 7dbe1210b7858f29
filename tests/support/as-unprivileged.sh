#!/usr/bin/env bash
# Runs a test as an ordinary user: root may write any file, so a test of
# read-only files run as root would prove nothing. Run as root, the command
# is started as nobody (setpriv); run as anyone else, it is started as is.
#
#   as-unprivileged.sh <command> [args...]
set -euo pipefail
if [ "$(id -u)" -ne 0 ]; then
    exec "$@"
fi
exec setpriv --reuid=nobody --regid=nogroup --clear-groups --reset-env -- \
    env TZ="${TZ:-}" LC_ALL="${LC_ALL:-C.UTF-8}" QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" \
    TMPDIR=/tmp HOME=/tmp "$@"
