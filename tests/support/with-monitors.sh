#!/usr/bin/env bash
# Runs a command against a private X server showing 1, 2 or 4 RandR monitors
# of 1920x1080 each: "L" at +0+0 (primary, on output DUMMY0), "R" beside it at
# +1920+0, and for four "BL" and "BR" below them (no outputs). Xvfb cannot
# split its screen, so this uses Xorg with the dummy video driver.
#
#   tests/support/with-monitors.sh 1|2|4 <command> [args...]
#
# The command sees DISPLAY set to the new server; the script exits with the
# command's status. The server gets a free display number through -displayfd
# (safe for parallel test runs), its own config and log in a temporary
# folder, and is stopped when the command ends or the script is interrupted.
# Set FARLOOK_KEEP_XORG_LOG=1 to print the server log after a failure.
set -euo pipefail

count="${1:-}"
case "$count" in
1) fb=1920x1080 mode='"1920x1080" 148.50 1920 2008 2052 2200 1080 1084 1089 1125' ;;
2) fb=3840x1080 mode='"3840x1080" 134.40 3840 3880 3920 4000 1080 1083 1093 1120' ;;
4) fb=3840x2160 mode='"3840x2160" 132.00 3840 3880 3920 4000 2160 2163 2173 2200' ;;
*) echo "usage: $0 1|2|4 <command> [args...]" >&2; exit 2 ;;
esac
shift
if [ $# -eq 0 ]; then
    echo "usage: $0 1|2|4 <command> [args...]" >&2
    exit 2
fi

workdir="$(mktemp -d "${TMPDIR:-/tmp}/farlook-xorg.XXXXXX")"
xorg_pid=""
cleanup() {
    if [ -n "$xorg_pid" ] && kill -0 "$xorg_pid" 2>/dev/null; then
        kill "$xorg_pid" 2>/dev/null || true
        wait "$xorg_pid" 2>/dev/null || true
    fi
    rm -rf "$workdir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The refresh rates keep the pixel clock under the dummy driver's limit.
cat >"$workdir/xorg.conf" <<CONF
Section "ServerFlags"
    Option "AutoAddDevices" "false"
    Option "AutoEnableDevices" "false"
    Option "DontVTSwitch" "true"
    Option "AllowMouseOpenFail" "true"
    Option "AIGLX" "false"
EndSection
Section "Device"
    Identifier "dummy"
    Driver "dummy"
    VideoRam 65536
EndSection
Section "Monitor"
    Identifier "monitor"
    HorizSync 5.0-1000.0
    VertRefresh 5.0-200.0
    Modeline $mode
EndSection
Section "Screen"
    Identifier "screen"
    Device "dummy"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Virtual ${fb/x/ }
        Modes "$fb"
    EndSubSection
EndSection
CONF

mkfifo "$workdir/displayfd"
Xorg -displayfd 3 -config "$workdir/xorg.conf" -logfile "$workdir/xorg.log" \
    -nolisten tcp -noreset -novtswitch -sharevts 3>"$workdir/displayfd" \
    >/dev/null 2>&1 &
xorg_pid=$!

display=""
if ! read -r -t 20 display <"$workdir/displayfd" || [ -z "$display" ]; then
    echo "with-monitors: Xorg did not start" >&2
    [ "${FARLOOK_KEEP_XORG_LOG:-0}" = 1 ] && cat "$workdir/xorg.log" >&2
    exit 1
fi
export DISPLAY=":$display"

xrandr --fb "$fb" >/dev/null 2>&1 || true
xrandr --setmonitor L 1920/508x1080/286+0+0 DUMMY0 >/dev/null
if [ "$count" -ge 2 ]; then
    xrandr --setmonitor R 1920/508x1080/286+1920+0 none >/dev/null
fi
if [ "$count" -ge 4 ]; then
    xrandr --setmonitor BL 1920/508x1080/286+0+1080 none >/dev/null
    xrandr --setmonitor BR 1920/508x1080/286+1920+1080 none >/dev/null
fi

status=0
"$@" || status=$?
if [ "$status" -ne 0 ] && [ "${FARLOOK_KEEP_XORG_LOG:-0}" = 1 ]; then
    cat "$workdir/xorg.log" >&2
fi
exit "$status"
