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

# A test that fails is run once more before the run fails: the real-binary
# tests against X servers and buses are still known to stumble now and then
# when the machine is loaded; a second failure fails the run.
# Twice as many tests run at once as there are cores: most of their time is
# spent waiting on X servers, buses and the app's own timers (on two cores,
# two at a time kept the cores busy about a quarter of the run).
run_tests() {
  (cd "$1" && ctest --output-on-failure --parallel "$(($(nproc) * 2))" --timeout 600 \
    --repeat until-pass:2)
}

# Both builds keep only line tables of debug information: backtraces keep
# their files and lines, and the builds take a good part less time.
bash scripts/build.sh -DFARLOOK_DEBUG_LINE_TABLES_ONLY=ON
run_tests "${FARLOOK_BUILD_DIR:-build}"

debug_dir="${FARLOOK_DEBUG_BUILD_DIR:-build-debug}"
FARLOOK_BUILD_DIR="$debug_dir" CMAKE_BUILD_TYPE=Debug bash scripts/build.sh -DFARLOOK_BUILD_BENCH=OFF \
  -DFARLOOK_QML_AHEAD_OF_TIME=OFF -DFARLOOK_DEBUG_LINE_TABLES_ONLY=ON
run_tests "$debug_dir"
