#!/usr/bin/env bash
# Makes the pictures of the user manual (docs/manual/images/*.png): the viewer fed by the
# simulator's harbour approach on a simulated clock, grabbed in English, Traditional and
# Simplified Chinese. No display is needed (Qt's offscreen platform); the same program gives the
# same pictures.
#
#   scripts/manual-screenshots.sh [OUT_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/manual/images}
scripts/build-chart-data.sh
cmake --preset default >/dev/null
cmake --build --preset default --target CorvaneAisViewer corvane-manualshots >/dev/null
mkdir -p "$out"
QT_QPA_PLATFORM=offscreen build/default/tools/manualshots/corvane-manualshots build/default/viewer "$out" 2>/dev/null
du -ch "$out"/*.png | tail -1
