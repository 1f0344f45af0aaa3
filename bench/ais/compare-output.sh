#!/usr/bin/env bash
# What two builds of corvane-nmea write, compared byte for byte: `decode`, `decode --count`,
# `decode --nmea` and `targets`, for both variants, on every file of tests/data and on the two
# benchmark feeds of compare-gpsdecode.sh (the recorded logs repeated, and the network feed of
# spread-mmsi.py). Prints each run that differs and exits 1 when any does.
# Usage: bench/ais/compare-output.sh BEFORE_TOOL [AFTER_TOOL] [REPEATS, default 20]
set -euo pipefail
cd "$(dirname "$0")/../.."
before=${1:?usage: compare-output.sh BEFORE_TOOL [AFTER_TOOL] [REPEATS]}
after=${2:-build/default/tools/nmea/corvane-nmea}
repeats=${3:-20}
work=$(mktemp -d /tmp/corvane-output-compare.XXXXXX)
trap 'rm -rf "$work"' EXIT
find tests/data/ais/logs -type f ! -name '*.chk' ! -name '*.json' -exec grep -l 'VD[MO],' {} + | sort | xargs cat > "$work/recorded.nmea"
for _ in $(seq "$repeats"); do cat "$work/recorded.nmea"; done > "$work/recorded-feed.nmea"
python3 bench/ais/spread-mmsi.py "$repeats" < "$work/recorded.nmea" > "$work/network-feed.nmea"
"$before" decode --nmea "$work/network-feed.nmea" > "$work/network-messages.nmea"
inputs=()
while IFS= read -r f; do inputs+=("$f"); done < <(find tests/data -type f | sort)
inputs+=("$work/recorded-feed.nmea" "$work/network-feed.nmea" "$work/network-messages.nmea")
runs=0 differ=0
for input in "${inputs[@]}"; do
  for variant in viewer config; do
    for mode in "decode" "decode --count" "decode --nmea" "targets"; do
      # shellcheck disable=SC2086
      "$before" $mode --variant "$variant" "$input" > "$work/before" 2>&1 || echo "exit $?" >> "$work/before"
      # shellcheck disable=SC2086
      "$after" $mode --variant "$variant" "$input" > "$work/after" 2>&1 || echo "exit $?" >> "$work/after"
      runs=$((runs + 1))
      if ! cmp -s "$work/before" "$work/after"; then
        echo "differs: $mode --variant $variant $input"
        differ=$((differ + 1))
      fi
    done
  done
done
echo "$runs runs, $differ differ"
[ "$differ" -eq 0 ]
