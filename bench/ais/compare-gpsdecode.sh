#!/usr/bin/env bash
# corvane-nmea against gpsd's `gpsdecode` on the same large feeds, runs alternated, median of three,
# on two inputs:
# - recorded: every recorded log of tests/data/ais/logs, concatenated REPEATS times;
# - network: the same logs with the station identities spread over about 43,000 MMSIs
#   (bench/ais/spread-mmsi.py, deterministic), like a national network's feed: the target table
#   of 500 slots evicts all the time.
# For each input:
# - whole path: `corvane-nmea decode --count` (framing, assembly, decoding, target table) and
#   `gpsdecode -j` on the feed;
# - JSON: `corvane-nmea decode` and `gpsdecode -j -s` (the same JSON form: type 24 parts apart)
#   on the same messages, the feed's messages as clean sentence groups (`decode --nmea`), so both
#   programs decode and write the same messages.
# Prints CPU seconds (user + system), lines per second, the ratios, JSON objects written, peak
# memory at 1x and 10x the input (REPEATS/10 and REPEATS copies) and, with valgrind installed, the
# heap allocations at both sizes (equal counts = no allocation per sentence).
# With a second corvane-nmea (BASELINE, an earlier build) its runs are alternated with the others
# and printed beside them: before and after, measured side by side.
# Usage: bench/ais/compare-gpsdecode.sh [REPEATS] [corvane-nmea binary] [BASELINE corvane-nmea]
set -euo pipefail
cd "$(dirname "$0")/../.."
repeats=${1:-200}
tool=${2:-build/default/tools/nmea/corvane-nmea}
baseline=${3:-}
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
# repeat <file> <copies> <out>
repeat() { for _ in $(seq "$2"); do cat "$1"; done > "$3"; }
command -v python3 >/dev/null || { echo "python3 is needed to make the network feed" >&2; exit 1; }
repeat "$work/recorded.nmea" "$repeats" "$work/recorded-10x.nmea"
repeat "$work/recorded.nmea" $((repeats / 10)) "$work/recorded-1x.nmea"
python3 bench/ais/spread-mmsi.py "$repeats" < "$work/recorded.nmea" > "$work/network-10x.nmea"
python3 bench/ais/spread-mmsi.py $((repeats / 10)) < "$work/recorded.nmea" > "$work/network-1x.nmea"
for feed in recorded network; do
  for size in 10x 1x; do "$tool" decode --nmea "$work/$feed-$size.nmea" > "$work/$feed-messages-$size.nmea"; done
done

# run <name> <input> <command...>: one run; adds its CPU seconds to the name's list and keeps the
# largest peak KB.
declare -A runs peak
run() {
  local name=$1 input=$2; shift 2
  /usr/bin/time -f '%U %S %M' -o "$work/time" "$@" < "$input" > /dev/null 2> /dev/null || true
  read -r user sys kb < "$work/time"
  runs[$name]+=" $(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.2f", u + s }')"
  (( kb > ${peak[$name]:-0} )) && peak[$name]=$kb
  return 0
}
# The median of a name's runs.
cpu() { tr ' ' '\n' <<< "${runs[$1]}" | sed '/^$/d' | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
for _ in 1 2 3; do
  for feed in recorded network; do
    run "$feed count" "$work/$feed-10x.nmea" "$tool" decode --count
    run "$feed gpsd" "$work/$feed-10x.nmea" gpsdecode -j
    run "$feed json" "$work/$feed-messages-10x.nmea" "$tool" decode
    run "$feed gpsd-json" "$work/$feed-messages-10x.nmea" gpsdecode -j -s
    if [ -n "$baseline" ]; then
      run "$feed count-baseline" "$work/$feed-10x.nmea" "$baseline" decode --count
      run "$feed json-baseline" "$work/$feed-messages-10x.nmea" "$baseline" decode
    fi
  done
done
for feed in recorded network; do
  run "$feed count-1x" "$work/$feed-1x.nmea" "$tool" decode --count
  run "$feed gpsd-1x" "$work/$feed-1x.nmea" gpsdecode -j
  run "$feed json-1x" "$work/$feed-messages-1x.nmea" "$tool" decode
  run "$feed gpsd-json-1x" "$work/$feed-messages-1x.nmea" gpsdecode -j -s
done

lines() { wc -l < "$1"; }
rate() { awk -v n="$1" -v t="$2" 'BEGIN { printf "%.0f", n / (t + 0.0001) }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", a / (b + 0.0001) }'; }
row() { printf '  %-30s %8s %14s %10s %10s\n' "$@"; }

echo "load: $(uptime | sed 's/.*load average/load average/')"
echo "CPU seconds: median of three runs, the programs alternated"
declare -A title=([recorded]="recorded logs" [network]="network feed (about 43,000 stations, bench/ais/spread-mmsi.py)")
for feed in recorded network; do
  whole=$(lines "$work/$feed-10x.nmea")
  messages=$(lines "$work/$feed-messages-10x.nmea")
  ours_objects=$("$tool" decode "$work/$feed-messages-1x.nmea" | wc -l)
  gpsd_objects=$(gpsdecode -j -s < "$work/$feed-messages-1x.nmea" 2>/dev/null | grep -c '"class":"AIS"' || true)
  count=$(cpu "$feed count"); gpsd=$(cpu "$feed gpsd"); json=$(cpu "$feed json"); gpsd_json=$(cpu "$feed gpsd-json")
  printf '%s: %s copies\n' "${title[$feed]}" "$repeats"
  printf ' whole path: %s lines\n' "$whole"
  row "" "cpu s" "lines/s" "peak KB" "KB at 1x"
  row "corvane-nmea decode --count" "$count" "$(rate "$whole" "$count")" "${peak[$feed count]}" "${peak[$feed count-1x]}"
  row "gpsdecode -j" "$gpsd" "$(rate "$whole" "$gpsd")" "${peak[$feed gpsd]}" "${peak[$feed gpsd-1x]}"
  printf '  ratio: %s x\n' "$(ratio "$gpsd" "$count")"
  if [ -n "$baseline" ]; then
    b=$(cpu "$feed count-baseline")
    row "baseline decode --count" "$b" "$(rate "$whole" "$b")" "" ""
    printf '  baseline ratio: %s x\n' "$(ratio "$gpsd" "$b")"
  fi
  printf ' JSON: %s lines, the same messages for both (at 1x: %s objects from corvane-nmea, %s from gpsdecode)\n' \
    "$messages" "$ours_objects" "$gpsd_objects"
  row "corvane-nmea decode" "$json" "$(rate "$messages" "$json")" "${peak[$feed json]}" "${peak[$feed json-1x]}"
  row "gpsdecode -j -s" "$gpsd_json" "$(rate "$messages" "$gpsd_json")" "${peak[$feed gpsd-json]}" "${peak[$feed gpsd-json-1x]}"
  printf '  ratio: %s x\n' "$(ratio "$gpsd_json" "$json")"
  if [ -n "$baseline" ]; then
    b=$(cpu "$feed json-baseline")
    row "baseline decode" "$b" "$(rate "$messages" "$b")" "" ""
    printf '  baseline ratio: %s x\n' "$(ratio "$gpsd_json" "$b")"
  fi
done
printf 'ratios (gpsdecode CPU / corvane-nmea CPU): recorded %s x count, %s x JSON; network %s x count, %s x JSON\n' \
  "$(ratio "$(cpu 'recorded gpsd')" "$(cpu 'recorded count')")" "$(ratio "$(cpu 'recorded gpsd-json')" "$(cpu 'recorded json')")" \
  "$(ratio "$(cpu 'network gpsd')" "$(cpu 'network count')")" "$(ratio "$(cpu 'network gpsd-json')" "$(cpu 'network json')")"

if command -v valgrind >/dev/null; then
  # heap allocations of one program run: "total heap usage: N allocs"
  allocs() { valgrind --tool=memcheck "$@" 2>&1 >/dev/null | sed -n 's/.*total heap usage: \([0-9,]*\) allocs.*/\1/p'; }
  once=$work/recorded.nmea
  repeat "$once" 10 "$work/recorded-ten.nmea"
  printf 'heap allocations, 1 and 10 copies of the recorded logs: decode --count %s / %s, decode %s / %s\n' \
    "$(allocs "$tool" decode --count "$once")" "$(allocs "$tool" decode --count "$work/recorded-ten.nmea")" \
    "$(allocs "$tool" decode "$once")" "$(allocs "$tool" decode "$work/recorded-ten.nmea")"
fi
