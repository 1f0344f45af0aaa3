#!/usr/bin/env bash
# Throughput of `corvane-nmea decode --count` (the whole intake: framing, assembly, decoding, target
# table) against gpsd's `gpsdecode` on the same large feed: every recorded log of tests/data/ais/logs
# concatenated many times into a temporary file. Prints CPU and wall times (best of three runs),
# lines per second, the ratio, and the peak memory of both at two input sizes (flat = no growth).
# Usage: bench/ais/compare-gpsdecode.sh [REPEATS] [corvane-nmea binary]
set -euo pipefail
cd "$(dirname "$0")/../.."
repeats=${1:-200}
tool=${2:-build/default/tools/nmea/corvane-nmea}
data=tests/data/ais/logs
command -v gpsdecode >/dev/null || { echo "gpsdecode not found (Debian package gpsd-clients)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time not found (Debian package time; scripts/install-deps.sh installs it)" >&2; exit 1; }
if [ ! -x "$tool" ]; then
  cmake --preset default >/dev/null && cmake --build --preset default --target corvane-nmea >/dev/null
fi

work=$(mktemp -d /tmp/corvane-compare.XXXXXX)
trap 'rm -rf "$work"' EXIT
find "$data" -type f ! -name '*.chk' ! -name '*.json' -exec grep -l 'VD[MO],' {} + | sort | xargs cat > "$work/once.nmea"
for _ in $(seq "$repeats"); do cat "$work/once.nmea"; done > "$work/feed.nmea"
lines=$(wc -l < "$work/feed.nmea")
bytes=$(wc -c < "$work/feed.nmea")

# measure <label> <input> <command...>: best CPU seconds (user+sys), best wall seconds, peak KB.
measure() {
  local input=$1; shift
  local best_cpu="" best_wall="" peak=0
  for _ in 1 2 3; do
    /usr/bin/time -f '%U %S %e %M' -o "$work/time" "$@" < "$input" > /dev/null 2> /dev/null || true
    read -r user sys wall kb < "$work/time"
    cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.2f", u + s }')
    best_cpu=$(awk -v a="$cpu" -v b="${best_cpu:-$cpu}" 'BEGIN { print (a < b ? a : b) }')
    best_wall=$(awk -v a="$wall" -v b="${best_wall:-$wall}" 'BEGIN { print (a < b ? a : b) }')
    (( kb > peak )) && peak=$kb
  done
  echo "$best_cpu $best_wall $peak"
}

read -r ours_cpu ours_wall ours_kb < <(measure "$work/feed.nmea" "$tool" decode --count)
read -r gpsd_cpu gpsd_wall gpsd_kb < <(measure "$work/feed.nmea" gpsdecode)
read -r _ _ ours_small_kb < <(measure "$work/once.nmea" "$tool" decode --count)
read -r _ _ gpsd_small_kb < <(measure "$work/once.nmea" gpsdecode)

rate() { awk -v n="$lines" -v t="$1" 'BEGIN { printf "%.0f", n / (t + 0.0001) }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", a / (b + 0.0001) }'; }
printf 'feed: %s lines, %s bytes (%s copies of the recorded logs)\n' "$lines" "$bytes" "$repeats"
printf '%-28s %8s %8s %14s %12s %12s\n' "" "cpu s" "wall s" "lines/s (cpu)" "peak KB" "peak KB 1x"
printf '%-28s %8s %8s %14s %12s %12s\n' "corvane-nmea decode --count" "$ours_cpu" "$ours_wall" "$(rate "$ours_cpu")" "$ours_kb" "$ours_small_kb"
printf '%-28s %8s %8s %14s %12s %12s\n' "gpsdecode" "$gpsd_cpu" "$gpsd_wall" "$(rate "$gpsd_cpu")" "$gpsd_kb" "$gpsd_small_kb"
printf 'throughput ratio (cpu): %s x   (wall): %s x\n' "$(ratio "$gpsd_cpu" "$ours_cpu")" "$(ratio "$gpsd_wall" "$ours_wall")"
