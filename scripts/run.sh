#!/usr/bin/env bash
# Installs what is missing, builds, and starts Farlook.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
exec "${FARLOOK_BUILD_DIR:-build}/bin/farlook" "$@"
