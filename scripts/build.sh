#!/usr/bin/env bash
# Configures and builds Farlook into ./build (override with FARLOOK_BUILD_DIR,
# the configuration with CMAKE_BUILD_TYPE); extra arguments go to cmake.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${FARLOOK_BUILD_DIR:-build}"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-RelWithDebInfo}" "$@" >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)"
