#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Tests that need an X
# server, a D-Bus bus or a sound server start their own.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
build_dir="${FARLOOK_BUILD_DIR:-build}"
cd "$build_dir"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
