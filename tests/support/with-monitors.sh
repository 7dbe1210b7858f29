#!/usr/bin/env bash
# Runs a command against a private X server showing 1, 2 or 4 RandR monitors
# of 1920x1080 each: one, two side by side, or four in a 2x2 grid, the first
# primary on output DUMMY0 and the others on no output. Like
# with-two-monitors.sh (Xorg's dummy video driver, since Xvfb cannot split its
# screen), with the count as the first argument:
#
#   tests/support/with-monitors.sh 4 <command> [args...]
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
    exit 1
fi
export DISPLAY=":$display"

xrandr --fb "$fb" >/dev/null 2>&1 || true
xrandr --setmonitor M1 1920/508x1080/286+0+0 DUMMY0 >/dev/null
[ "$count" -ge 2 ] && xrandr --setmonitor M2 1920/508x1080/286+1920+0 none >/dev/null
if [ "$count" -ge 4 ]; then
    xrandr --setmonitor M3 1920/508x1080/286+0+1080 none >/dev/null
    xrandr --setmonitor M4 1920/508x1080/286+1920+1080 none >/dev/null
fi

status=0
"$@" || status=$?
exit "$status"
