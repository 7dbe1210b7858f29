#!/usr/bin/env bash
# HOME unset, and every XDG_ variable with it: Farlook takes the account's
# home folder from the password database, says so, and keeps its files
# there; an account whose home is "/" or not there gets a clear error, and
# nothing is made at the file system's root. One row each:
#
#   home        the account's home is a folder: the timer starts with the
#               settings found there and the history is made there
#   root        the account's home is "/"
#   missing     the account's home does not exist
#
# Each row runs the app as root in a root folder of its own: a scratch tmpfs
# with the system's folders bound in, /tmp a tmpfs, and a password database
# of its own bound over /etc/passwd, all in a mount namespace (a user
# namespace too when not run as root), so nothing reaches the real root or
# the real password database. Skipped (77) where no namespace can be made.
#
#   home-unset.sh <farlook binary>
set -euo pipefail
farlook="$(realpath "$1")"
here="$(cd "$(dirname "$0")" && pwd)"

if [ -z "${FARLOOK_IN_MOUNT_NAMESPACE:-}" ]; then
    if [ "$(id -u)" -eq 0 ] && unshare --mount --propagation private true 2>/dev/null; then
        exec env FARLOOK_IN_MOUNT_NAMESPACE=1 unshare --mount --propagation private \
            bash "$here/home-unset.sh" "$farlook"
    fi
    if unshare --user --map-root-user --mount true 2>/dev/null; then
        exec env FARLOOK_IN_MOUNT_NAMESPACE=1 unshare --user --map-root-user --mount \
            bash "$here/home-unset.sh" "$farlook"
    fi
    echo "home-unset: SKIPPED: no mount namespace can be made here"
    exit 77
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/farlook-home.XXXXXX")"
root="$work/root"
pid=""
cleanup() {
    [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    # Never rm -r the root folder: the system's folders are bound in it.
    # Lazily: the whole tree bound in goes with it.
    umount -l "$root" 2>/dev/null || true
    rmdir "$root" 2>/dev/null || true
    rm -rf "$work/logs" "$work/passwd"
    rmdir "$work"
}
trap cleanup EXIT
mkdir -p "$root" "$work/logs"
mount -t tmpfs farlook-scratch-root "$root"
made=()
for folder in usr bin sbin lib lib32 lib64 libx32 etc dev proc sys var opt run; do
    if [ -L "/$folder" ]; then
        ln -s "$(readlink "/$folder")" "$root/$folder"
    elif [ -d "/$folder" ]; then
        mkdir "$root/$folder"
        mount --rbind "/$folder" "$root/$folder"
    else
        continue
    fi
    made+=("$folder")
done
mkdir "$root/tmp"
mount -t tmpfs farlook-scratch-tmp "$root/tmp"
mkdir -p "$root$(dirname "$farlook")"
mount --bind "$(dirname "$farlook")" "$root$(dirname "$farlook")"
top="${farlook#/}"
top="${top%%/*}"
made+=(tmp "$top")
: >"$work/passwd"
mount --bind "$work/passwd" "$root/etc/passwd"

fail() {
    echo "home-unset ($row): FAILED: $1" >&2
    cat "$work/logs/stderr" >&2 || true
    exit 1
}

# The entry of the account the app runs as (root here), with home $1.
account_home() {
    awk -F: -v OFS=: -v home="$1" '$3 == 0 { $6 = home } { print }' /etc/passwd >"$work/passwd"
}

start_app() {
    chroot "$root" env -i PATH=/usr/bin:/bin TZ=UTC LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen \
        DBUS_SESSION_BUS_ADDRESS=disabled: DBUS_SYSTEM_BUS_ADDRESS=disabled: \
        "$farlook" >"$work/logs/stdout" 2>"$work/logs/stderr" &
    pid=$!
}

# Nothing at the root but the folders bound in and the account's home.
only_made_at_root() {
    local name extra=""
    for name in $(ls -A "$root"); do
        case " ${made[*]} $1 " in
        *" $name "*) ;;
        *) extra="$extra /$name" ;;
        esac
    done
    [ -z "$extra" ] || fail "made at the root:$extra"
}

row=home
mkdir -p "$root/scratch-home/.config/farlook"
echo '{"hasCompletedOnboarding": true}' >"$root/scratch-home/.config/farlook/settings.json"
account_home /scratch-home
start_app
deadline=$((SECONDS + 60))
until grep -q "work 20 min → break at" "$work/logs/stderr"; do
    kill -0 "$pid" 2>/dev/null || fail "the app left"
    [ "$SECONDS" -lt "$deadline" ] || fail "the timer did not start with the settings in the home"
    sleep 0.1
done
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "exit status $status"
[ -s "$root/scratch-home/.local/share/farlook/Farlook.sqlite" ] || fail "no history in the home"
[ "$(grep -c "HOME is not set: using /scratch-home, the home folder the password database gives user root$" "$work/logs/stderr")" -eq 1 ] ||
    fail "not one line saying which home is used"
only_made_at_root scratch-home
echo "$row: ok"

for row in root missing; do
    case "$row" in
    root) account_home / && shown='"/"' ;;
    missing) account_home /nonexistent && shown='"/nonexistent"' ;;
    esac
    start_app
    status=0
    wait "$pid" || status=$?
    pid=""
    [ "$status" -eq 1 ] || fail "exit status $status, not 1"
    grep -q "HOME is not set, and the password database gives user 0 no home folder that exists ($shown): Farlook does not start" \
        "$work/logs/stderr" || fail "no line saying why it does not start"
    only_made_at_root scratch-home
    echo "$row: ok"
done
echo ok
