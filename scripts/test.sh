#!/usr/bin/env bash
# Builds everything (normal build) and runs every test. Installs missing Debian packages first.
# Usage: scripts/test.sh [ctest arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build-chart-data.sh
cmake --preset default >/dev/null
cmake --build --preset default
export QT_QPA_PLATFORM=offscreen
ctest --preset default -j"$(nproc)" "$@"
