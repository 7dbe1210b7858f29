#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test twice: in the release
# configuration users run, then in a Debug build (./build-debug, override with
# FARLOOK_DEBUG_BUILD_DIR) where Qt's and the standard library's assertions are
# on and, to save compiling it twice, the QML is compiled when it loads rather
# than at build time. Both builds compile their sources in batches (a unity
# build), as the app's own build does.
# Tests that need an X server, a D-Bus bus or a sound server start their own.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

# A test that fails fails the run: the real-binary tests wait on what the app
# does, not on times, and hold on two loaded cores beside another Farlook.
# Twice as many tests run at once as there are cores: most of their time is
# spent waiting on X servers, buses and the app's own timers (on two cores,
# two at a time kept the cores busy about a quarter of the run).
# The tests see nothing of the desktop they are started from: no display, no
# session bus, and folders of this run's own for runtime files, settings,
# history and caches, so a Farlook the same user runs meanwhile (or its
# single-instance lock) is never met. Tests that need a peer start their own.
run_tests() {
  local scratch
  scratch="$(mktemp -d "${TMPDIR:-/tmp}/farlook-tests.XXXXXX")"
  mkdir -m 700 "$scratch/runtime"
  local status=0
  (cd "$1" && env -u DISPLAY -u WAYLAND_DISPLAY -u XAUTHORITY -u AT_SPI_BUS_ADDRESS \
    -u SESSION_MANAGER -u XDG_SESSION_ID -u XDG_SESSION_TYPE -u XDG_CURRENT_DESKTOP \
    DBUS_SESSION_BUS_ADDRESS=disabled: XDG_RUNTIME_DIR="$scratch/runtime" \
    XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" \
    XDG_CACHE_HOME="$scratch/cache" XDG_STATE_HOME="$scratch/state" \
    ctest --output-on-failure --parallel "$(($(nproc) * 2))" --timeout 600) || status=$?
  rm -rf "$scratch"
  return "$status"
}

# Both builds keep only line tables of debug information: backtraces keep
# their files and lines, and the builds take a good part less time.
bash scripts/build.sh -DFARLOOK_DEBUG_LINE_TABLES_ONLY=ON
run_tests "${FARLOOK_BUILD_DIR:-build}"

debug_dir="${FARLOOK_DEBUG_BUILD_DIR:-build-debug}"
FARLOOK_BUILD_DIR="$debug_dir" CMAKE_BUILD_TYPE=Debug bash scripts/build.sh -DFARLOOK_BUILD_BENCH=OFF \
  -DFARLOOK_QML_AHEAD_OF_TIME=OFF -DFARLOOK_DEBUG_LINE_TABLES_ONLY=ON
run_tests "$debug_dir"
