#!/usr/bin/env bash
# Configures and builds Farlook into ./build (override with FARLOOK_BUILD_DIR,
# the configuration with CMAKE_BUILD_TYPE); extra arguments go to cmake.
# When ccache is installed it caches compiles, keyed on paths relative to the
# checkout, so a second build directory or a second checkout reuses them.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${FARLOOK_BUILD_DIR:-build}"
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
  # Compiles that use a precompiled header are cached only when ccache may
  # ignore the header's __DATE__/__TIME__ and its command-line macros.
  export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:+$CCACHE_SLOPPINESS,}pch_defines,time_macros"
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-RelWithDebInfo}" "${launcher[@]}" "$@" >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)"
