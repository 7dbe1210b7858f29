# Shared by the real-desktop runs (xfce.sh, kde.sh, gnome.sh); sourced, not run.
#
# Each run gives its shell and the app their own HOME and XDG folders under
# $work, starts Farlook with the fast debug cadence (a break every 15 s) and
# a 15 s idle threshold, and checks what a person would meet there. Results
# are "ok: ..." lines; the first failed check ends the run with status 1.
# Screenshots go to $shots (build/screenshots/desktops/<shell>-*.png).
#
# Hooks: after the break checks a run calls `run_hooks <stage>` for the stages
# "panel" (the app's item is in the panel) and "end"; a file
# tests/desktops/hooks/<shell>-<stage>.sh, when present, is sourced there with
# every variable and function of this file at hand (e.g. tray clicks and the
# popover's position).

desktops_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo_dir="$(cd "$desktops_dir/../.." && pwd)"
farlook="${FARLOOK_BINARY:-$repo_dir/build/bin/farlook}"
shots="${FARLOOK_DESKTOP_SHOTS:-$repo_dir/build/screenshots/desktops}"
idle_threshold=15

work="$(mktemp -d "${TMPDIR:-/tmp}/farlook-desktop.XXXXXX")"
chmod 755 "$work"
mkdir -p "$shots" "$work/home" "$work/config/farlook" "$work/data" "$work/cache" "$work/runtime"
chmod 700 "$work/runtime"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
export XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime"
unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY DISPLAY XDG_SESSION_TYPE

pids=()
app_pid=""
cleanup_desktop() {
    local status=$?
    if [ -n "$app_pid" ]; then kill -KILL "$app_pid" 2>/dev/null || true; fi
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
    done
    if [ "$status" -ne 0 ] && [ -f "$work/app.log" ]; then
        echo "--- app log (last 40 lines)" >&2
        tail -40 "$work/app.log" >&2
    fi
    # The document portal, started on the session bus, mounts a folder in
    # the runtime folder that outlives the bus.
    if mountpoint -q "$work/runtime/doc" 2>/dev/null; then
        fusermount3 -uz "$work/runtime/doc" 2>/dev/null || umount -l "$work/runtime/doc" 2>/dev/null || true
    fi
    if [ -z "${FARLOOK_KEEP_WORK:-}" ]; then
        rm -rf "$work" 2>/dev/null || echo "warning: could not remove $work" >&2
    else
        echo "work folder: $work"
    fi
    exit "$status"
}
trap cleanup_desktop EXIT

# Installs the Debian packages a run needs (these are not build dependencies).
install_packages() {
    local missing=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >/dev/null
}

fail() {
    echo "FAILED: $*" >&2
    exit 1
}
check() {
    local what="$1" expression="$2"
    awk "BEGIN { exit !($expression) }" || fail "$what ($expression)"
    echo "ok: $what"
}

# Waits up to `seconds` for `command` to succeed.
wait_until() {
    local seconds="$1"
    shift
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.2
    done
}

# Starts a private session bus for the run; exports its address.
start_session_bus() {
    dbus-daemon --session --nofork --address="unix:path=$work/bus" >/dev/null 2>&1 &
    pids+=($!)
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus"
    wait_until 10 test -S "$work/bus" || fail "the session bus did not start"
}

# Starts a private Xvfb server of 1920x1080; exports DISPLAY.
start_xvfb() {
    local fifo="$work/xvfb-display"
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$fifo" 2>/dev/null &
    pids+=($!)
    local display
    read -r -t 30 display <"$fifo" || fail "Xvfb did not start"
    export DISPLAY=":$display"
}

# Whether the session bus has an owner for `name`.
bus_has() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:"$1" 2>/dev/null | grep -q true
}

# The app's settings: the fast cadence and a custom idle threshold.
write_app_settings() {
    cat >"$work/config/farlook/settings.json" <<JSON
{"debugFastCycle": true, "hasCompletedOnboarding": true, "idleMode": "custom",
 "idleThresholdSeconds": $idle_threshold}
JSON
}

# Starts Farlook with the environment given as arguments (VAR=value ...).
start_app() {
    write_app_settings
    env "$@" QT_LOGGING_RULES="org.farlook.Farlook.*.debug=true" \
        "$farlook" >"$work/app.log" 2>&1 &
    app_pid=$!
}

# Counts the app's log lines matching an extended regular expression.
log_count() { grep -cE "$1" "$work/app.log" 2>/dev/null || true; }
# Waits until the log has more than `after` lines matching `pattern`.
wait_for_log() {
    local pattern="$1" after="$2" seconds="${3:-60}"
    wait_until "$seconds" log_has_more "$pattern" "$after" \
        || fail "no new '$pattern' line within ${seconds}s"
}
log_has_more() {
    kill -0 "$app_pid" 2>/dev/null || fail "the app quit"
    [ "$(log_count "$1")" -gt "$2" ] && return 0
    keep_active
    return 1
}

# Until the idle check, the person keeps touching the keyboard (a harmless
# Shift every few seconds, through the shell's `nudge`), so no idle pause
# comes while the run waits for a break.
stay_active=1
last_nudge=0
keep_active() {
    [ "$stay_active" = 1 ] || return 0
    [ $((SECONDS - last_nudge)) -ge 4 ] || return 0
    last_nudge=$SECONDS
    nudge
}

break_line='\] [0-9:]+ break [0-9]'
work_line='\] [0-9:]+ work [0-9]'
idle_pause_line='\] [0-9:]+ paused \(userIdle'

# The editor file: what is typed into the editor lands there.
typed_file="$work/typed.txt"
: >"$typed_file"

# Checks the editor holds exactly the lines typed before and after the break:
# any character typed while the break was on (a letter, or only a Return)
# must be absent.
check_typed_text() {
    wait_until 10 grep -q afterbreak "$typed_file" \
        || fail "text typed after the break did not reach the editor: $(tr '\n' ' ' <"$typed_file")"
    local typed
    typed="$(cat "$typed_file")"
    if [ "$typed" != $'beforebreak\nafterbreak' ]; then
        fail "the editor holds more or less than the text typed before and after the break: $(printf '%q' "$typed")"
    fi
    echo "ok: typing during the break stayed out of the editor; before and after reached it"
}

# Starts the Wayland runs' editor, a native GTK window (editor.py), and the
# checks of who has the keyboard there, from the shell's `active_window`
# ("caption|full screen").
start_wayland_editor() {
    GDK_BACKEND=wayland /usr/bin/python3 "$desktops_dir/editor.py" "$typed_file" >"$work/editor.log" 2>&1 &
    pids+=($!)
    intruder_backend=wayland
    focus_owner() { active_window; }
    editor_active() { [ "$(active_window)" = "farlook-editor|true" ]; }
    break_has_keyboard() { [[ "$(active_window)" =~ ^Farlook\ Break.*\|true$ ]]; }
}

# At the next break, a window opens (another editor, at its own size), which
# the window manager may give the focus while the break is on screen: the
# person types into it at once, and no letter may reach it. Where the
# compositor lets the break take the keyboard back only once the window has
# it (intruder_waits_for_the_break=1), the person types once the break has it
# again. The window is closed while the break is still on, and the editor
# gets the keyboard back after it.
intruder_file="$work/intruder.txt"
intruder_backend=x11
intruder_waits_for_the_break=0
type_into_a_window_opened_in_a_break() {
    local breaks works intruder
    : >"$intruder_file"
    breaks=$(log_count "$break_line")
    works=$(log_count "$work_line")
    wait_for_log "$break_line" "$breaks" 30
    GDK_BACKEND=$intruder_backend /usr/bin/python3 "$desktops_dir/editor.py" "$intruder_file" \
        farlook-intruder >"$work/intruder.log" 2>&1 &
    intruder=$!
    pids+=("$intruder")
    wait_until 4 grep -q shown "$work/intruder.log" \
        || fail "the window opened during the break did not show ($(cat "$work/intruder.log"))"
    if [ "$intruder_waits_for_the_break" = 1 ]; then
        # Its window manager activates the new window a moment after it shows.
        sleep 0.5
        wait_until 4 break_has_keyboard \
            || fail "the break did not take the keyboard back from the new window ($(focus_owner))"
    fi
    input type intruder
    screenshot "$shell_name-break-new-window"
    kill "$intruder" 2>/dev/null || true
    [ "$(log_count "$work_line")" -eq "$works" ] \
        || fail "the break was over before the typing into the new window was; nothing to judge"
    [ ! -s "$intruder_file" ] \
        || fail "typing during the break reached a window opened in it: $(printf '%q' "$(cat "$intruder_file")")"
    echo "ok: typing during the break stayed out of a window opened in it"
    wait_for_log "$work_line" "$works" 30
    wait_until 10 editor_active \
        || fail "the editor did not get the keyboard back after the window opened in the break ($(focus_owner))"
    echo "ok: the editor has the keyboard again after that break"
}

# With the editor in front, the person types a line before a break, one while
# the break's window has the keyboard, and one after the break: the editor
# gets back the keyboard and only the first and last lines. The shell's
# script provides:
#   input type WORD | input key NAME   the person's keyboard
#   focus_owner                        who has the keyboard, in words
#   editor_active, break_has_keyboard  whether the editor or the break has it
#   screenshot NAME                    a picture of the screen in $shots
# Sets last_input to the time of the last key.
type_through_a_break() {
    wait_until 30 editor_active || fail "the editor did not get the keyboard ($(focus_owner))"
    # From the start of a work interval, so the break is a whole interval away.
    wait_for_log "$work_line" "$(log_count "$work_line")" 30
    input type beforebreak && input key Return
    local breaks works
    breaks=$(log_count "$break_line")
    works=$(log_count "$work_line")
    wait_for_log "$break_line" "$breaks" 30
    wait_until 4 break_has_keyboard \
        || fail "the break's window did not take the keyboard ($(focus_owner))"
    echo "ok: the break's window has the keyboard ($(focus_owner))"
    # At once: the break lasts 5 s, and only what is typed while it is on
    # tells anything.
    input type inbreak && input key Return
    [ "$(log_count "$work_line")" -eq "$works" ] \
        || fail "the break was over before the typing in it was; nothing to judge"
    screenshot "$shell_name-break"
    wait_for_log "$work_line" "$works" 30
    wait_until 10 editor_active || fail "the editor did not get the keyboard back ($(focus_owner))"
    echo "ok: the editor has the keyboard again after the break ($(focus_owner))"
    screenshot "$shell_name-after-break"
    input type afterbreak && input key Return
    check_typed_text
    type_into_a_window_opened_in_a_break
    last_input=$(date +%s.%N)
}

# Checks an idle pause is logged within the threshold plus a few seconds of
# the last input at `last_input` (seconds since the epoch, fractional).
check_idle_pause() {
    local last_input="$1" before
    stay_active=0
    before=$(log_count "$idle_pause_line")
    wait_for_log "$idle_pause_line" "$before" $((idle_threshold + 30))
    local paused_at
    paused_at=$(date +%s.%N)
    check "idle pause within the threshold plus 5 s of the last input ($(awk "BEGIN{printf \"%.1f\", $paused_at - $last_input}") s)" \
        "$paused_at - $last_input <= $idle_threshold + 5 && $paused_at - $last_input >= $idle_threshold - 1"
}

run_hooks() {
    local hook="$desktops_dir/hooks/$shell_name-$1.sh"
    if [ -f "$hook" ]; then
        # shellcheck disable=SC1090
        source "$hook"
    fi
}
