#!/usr/bin/env bash
# Long fuzz runs by hand: each target runs ten million executions or SECONDS (default an hour),
# whichever comes first, from a scratch copy of its seed corpus, and prints one result line.
#
#   scripts/fuzz-long.sh [-t SECONDS] [target ...]     (no target: every target)
#
# Scratch corpora, logs and crashing inputs go to $FUZZ_WORK (default /tmp/corvane-fuzz); the
# seed corpus in tests/fuzz/corpus is never changed. The file fuzzers write each input to a
# temporary file, so their temporary folder is a RAM disk when one exists (about three times as
# many executions a second). A crashing input belongs in tests/fuzz/corpus/<target>/ with its fix.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=3600
if [ "${1:-}" = "-t" ]; then seconds=$2; shift 2; fi
work=${FUZZ_WORK:-/tmp/corvane-fuzz}
bin=build/fuzz/tests/fuzz

if [ ! -d "$bin" ]; then
  cmake --preset fuzz >/dev/null && cmake --build --preset fuzz
fi
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(ls tests/fuzz/corpus)
fi
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

status=0
for t in "${targets[@]}"; do
  [ -x "$bin/$t" ] || { echo "$t: no such fuzz target in $bin" >&2; status=1; continue; }
  mkdir -p "$work/corpus/$t" "$work/crashes/$t"
  cp -n tests/fuzz/corpus/"$t"/* "$work/corpus/$t/" 2>/dev/null || true
  dict=()
  case $t in
    nmea_intake_fuzzer|ais_intake_fuzzer|ais_decode_fuzzer|links_line_assembly_fuzzer)
      dict=(-dict=tests/fuzz/nmea.dict) ;;
  esac
  log="$work/$t.log"
  start=$(date +%s)
  rc=0
  "$bin/$t" -runs=10000000 -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$work/crashes/$t/" "${dict[@]}" "$work/corpus/$t" >"$log" 2>&1 || rc=$?
  wall=$(( $(date +%s) - start ))
  execs=$(grep -oE '^stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' || echo "?")
  covStart=$(grep -oE 'INITED cov: [0-9]+' "$log" | head -1 | grep -oE '[0-9]+$' || echo "?")
  covEnd=$(grep -oE '^#[0-9]+[[:space:]].*cov: [0-9]+' "$log" | tail -1 | grep -oE 'cov: [0-9]+' | grep -oE '[0-9]+$' || echo "?")
  if [ "$rc" -eq 0 ]; then result="no crash, no report"; else result="FAILED (exit $rc, see $log)"; status=1; fi
  echo "| \`$t\` | $execs ($wall s) | $covStart → $covEnd | $result |"
done
exit $status
