#!/usr/bin/env bash
# corvane-nmea against gpsd's `gpsdecode` on the same large feeds, runs alternated, best of three:
# - whole path: `corvane-nmea decode --count` (framing, assembly, decoding, target table) and
#   `gpsdecode -j` on every recorded log of tests/data/ais/logs, concatenated REPEATS times;
# - JSON: `corvane-nmea decode` and `gpsdecode -j -s` (the same JSON form: type 24 parts apart)
#   on the same messages, the recorded logs' messages as clean sentence groups (`decode --nmea`),
#   so both programs decode and write the same messages.
# Prints CPU seconds (user + system), lines per second, the ratios, JSON objects written, peak
# memory at 1x and 10x the input (REPEATS/10 and REPEATS copies) and, with valgrind installed, the
# heap allocations at both sizes (equal counts = no allocation per sentence).
# Usage: bench/ais/compare-gpsdecode.sh [REPEATS] [corvane-nmea binary]
set -euo pipefail
cd "$(dirname "$0")/../.."
repeats=${1:-200}
tool=${2:-build/default/tools/nmea/corvane-nmea}
data=tests/data/ais/logs
(( repeats >= 10 )) || { echo "REPEATS must be at least 10" >&2; exit 2; }
command -v gpsdecode >/dev/null || { echo "gpsdecode not found (Debian package gpsd-clients)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time not found (Debian package time; scripts/install-deps.sh installs it)" >&2; exit 1; }
if [ ! -x "$tool" ]; then
  cmake --preset default >/dev/null && cmake --build --preset default -j2 --target corvane-nmea >/dev/null
fi

work=$(mktemp -d /tmp/corvane-compare.XXXXXX)
trap 'rm -rf "$work"' EXIT
find "$data" -type f ! -name '*.chk' ! -name '*.json' -exec grep -l 'VD[MO],' {} + | sort | xargs cat > "$work/recorded.nmea"
"$tool" decode --nmea "$work/recorded.nmea" > "$work/messages.nmea"
# repeat <file> <copies> <out>
repeat() { for _ in $(seq "$2"); do cat "$1"; done > "$3"; }
for feed in recorded messages; do
  repeat "$work/$feed.nmea" "$repeats" "$work/$feed-10x.nmea"
  repeat "$work/$feed.nmea" $((repeats / 10)) "$work/$feed-1x.nmea"
done

# run <name> <input> <command...>: one run; keeps the best CPU seconds and the largest peak KB.
declare -A cpu peak
run() {
  local name=$1 input=$2; shift 2
  /usr/bin/time -f '%U %S %M' -o "$work/time" "$@" < "$input" > /dev/null 2> /dev/null || true
  read -r user sys kb < "$work/time"
  local c
  c=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.2f", u + s }')
  cpu[$name]=$(awk -v a="$c" -v b="${cpu[$name]:-$c}" 'BEGIN { print (a < b ? a : b) }')
  (( kb > ${peak[$name]:-0} )) && peak[$name]=$kb
  return 0
}
for _ in 1 2 3; do
  run count "$work/recorded-10x.nmea" "$tool" decode --count
  run gpsd "$work/recorded-10x.nmea" gpsdecode -j
  run json "$work/messages-10x.nmea" "$tool" decode
  run gpsd-json "$work/messages-10x.nmea" gpsdecode -j -s
done
run count-1x "$work/recorded-1x.nmea" "$tool" decode --count
run gpsd-1x "$work/recorded-1x.nmea" gpsdecode -j
run json-1x "$work/messages-1x.nmea" "$tool" decode
run gpsd-json-1x "$work/messages-1x.nmea" gpsdecode -j -s

lines() { wc -l < "$1"; }
rate() { awk -v n="$1" -v t="$2" 'BEGIN { printf "%.0f", n / (t + 0.0001) }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", a / (b + 0.0001) }'; }
recorded=$(lines "$work/recorded-10x.nmea")
messages=$(lines "$work/messages-10x.nmea")
ours_objects=$("$tool" decode "$work/messages.nmea" | wc -l)
gpsd_objects=$(gpsdecode -j -s < "$work/messages.nmea" 2>/dev/null | grep -c '"class":"AIS"' || true)

echo "load: $(uptime | sed 's/.*load average/load average/')"
printf 'whole path: %s lines of recorded logs (%s copies)\n' "$recorded" "$repeats"
printf '  %-30s %8s %14s %10s %10s\n' "" "cpu s" "lines/s" "peak KB" "KB at 1x"
printf '  %-30s %8s %14s %10s %10s\n' "corvane-nmea decode --count" "${cpu[count]}" "$(rate "$recorded" "${cpu[count]}")" "${peak[count]}" "${peak[count-1x]}"
printf '  %-30s %8s %14s %10s %10s\n' "gpsdecode -j" "${cpu[gpsd]}" "$(rate "$recorded" "${cpu[gpsd]}")" "${peak[gpsd]}" "${peak[gpsd-1x]}"
printf '  ratio: %s x\n' "$(ratio "${cpu[gpsd]}" "${cpu[count]}")"
printf 'JSON: %s lines, the same messages for both (per copy: %s objects from corvane-nmea, %s from gpsdecode)\n' \
  "$messages" "$ours_objects" "$gpsd_objects"
printf '  %-30s %8s %14s %10s %10s\n' "corvane-nmea decode" "${cpu[json]}" "$(rate "$messages" "${cpu[json]}")" "${peak[json]}" "${peak[json-1x]}"
printf '  %-30s %8s %14s %10s %10s\n' "gpsdecode -j -s" "${cpu[gpsd-json]}" "$(rate "$messages" "${cpu[gpsd-json]}")" "${peak[gpsd-json]}" "${peak[gpsd-json-1x]}"
printf '  ratio: %s x\n' "$(ratio "${cpu[gpsd-json]}" "${cpu[json]}")"

if command -v valgrind >/dev/null; then
  # heap allocations of one program run: "total heap usage: N allocs"
  allocs() { valgrind --tool=memcheck "$@" 2>&1 >/dev/null | sed -n 's/.*total heap usage: \([0-9,]*\) allocs.*/\1/p'; }
  once=$work/recorded.nmea
  repeat "$once" 10 "$work/recorded-ten.nmea"
  printf 'heap allocations, 1 and 10 copies of the recorded logs: decode --count %s / %s, decode %s / %s\n' \
    "$(allocs "$tool" decode --count "$once")" "$(allocs "$tool" decode --count "$work/recorded-ten.nmea")" \
    "$(allocs "$tool" decode "$once")" "$(allocs "$tool" decode "$work/recorded-ten.nmea")"
fi
