#!/usr/bin/env bash
# The sea chart drawn by two builds of corvane-chart-render, compared byte for byte: every scale
# level of the places the chart bench draws, plus Oslo and the Bering Strait (a view across the
# antimeridian), at 1280 x 800. Prints the views that differ and exits 1 when any does.
# Usage: bench/chart/compare-render.sh BEFORE_RENDER [AFTER_RENDER]
set -euo pipefail
cd "$(dirname "$0")/../.."
before=${1:?usage: compare-render.sh BEFORE_RENDER [AFTER_RENDER]}
after=${2:-build/default/bench/chart/corvane-chart-render}
data=build/chart-data
[ -d "$data" ] || { echo "chart data missing: run scripts/build-chart-data.sh" >&2; exit 1; }
export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d /tmp/corvane-chart-compare.XXXXXX)
trap 'rm -rf "$work"' EXIT
places=("HongKong 114.17 22.28" "Turku 21.9 60.2" "Dover 1.4 51.0" "Fiji180 179.9 -17.3"
        "NorwayFjords 5.5 61.5" "ChileFjords -74.0 -49.0" "Oslo 10.7 59.9" "Bering -169.0 65.8")
views=0 differ=0
for place in "${places[@]}"; do
  read -r name lon lat <<< "$place"
  for level in $(seq 0 14); do
    "$before" "$data" "$lon" "$lat" "$level" 1280 800 "$work/before.png" > /dev/null 2>&1
    "$after" "$data" "$lon" "$lat" "$level" 1280 800 "$work/after.png" > /dev/null 2>&1
    views=$((views + 1))
    if ! cmp -s "$work/before.png" "$work/after.png"; then
      echo "differs: $name level $level"
      differ=$((differ + 1))
    fi
  done
done
echo "$views views, $differ differ"
[ "$differ" -eq 0 ]
