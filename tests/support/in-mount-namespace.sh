#!/usr/bin/env bash
# Runs a command with a small disk of its own: a tmpfs of SIZE (as mount's
# size= takes it: 2m, 16m) mounted in a private mount namespace, so nothing
# outside sees it, its path handed over in FARLOOK_SMALL_DISK. The mount goes
# with the namespace when the command ends. Needs root; exits 77 (skipped)
# without.
#
#   in-mount-namespace.sh SIZE COMMAND [ARGUMENT...]
set -euo pipefail
if [ -z "${FARLOOK_SMALL_DISK:-}" ]; then
    if [ "$(id -u)" -ne 0 ] || ! unshare --mount --propagation private true 2>/dev/null; then
        echo "in-mount-namespace: SKIPPED: a small disk needs root and a mount namespace"
        exit 77
    fi
    disk="$(mktemp -d "${TMPDIR:-/tmp}/farlook-disk.XXXXXX")"
    status=0
    FARLOOK_SMALL_DISK="$disk" unshare --mount --propagation private bash "$0" "$@" || status=$?
    rm -rf "$disk"
    exit "$status"
fi
size="$1"
shift
mount -t tmpfs -o "size=$size,mode=0755" farlook-small-disk "$FARLOOK_SMALL_DISK"
exec "$@"
