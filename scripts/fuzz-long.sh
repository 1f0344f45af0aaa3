#!/usr/bin/env bash
# Long fuzz runs by hand: each target runs ten million executions or SECONDS (default an hour),
# whichever comes first, from a scratch copy of its seed corpus, one target at a time, and its
# executions, coverage and result go into the table of docs/fuzzing.md (a target not run keeps its
# row).
#
#   scripts/fuzz-long.sh [-t SECONDS] [-n RUNS] [target ...]     (no target: every target)
#
# Each target gets a maximum input length fit for its format (-max_len) and the NMEA dictionary
# where its input is sentences. Scratch corpora, logs and crashing inputs go to $FUZZ_WORK
# (default /tmp/corvane-fuzz); the seed corpus in tests/fuzz/corpus is never changed. A crashing
# input belongs in tests/fuzz/corpus/<target>/ with its fix. Run it niced on a shared machine:
#   nice -n 19 scripts/fuzz-long.sh
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=3600
runs=10000000
while [ $# -gt 0 ]; do
  case $1 in
    -t) seconds=$2; shift 2 ;;
    -n) runs=$2; shift 2 ;;
    *) break ;;
  esac
done
work=${FUZZ_WORK:-/tmp/corvane-fuzz}
bin=build/fuzz/tests/fuzz
doc=docs/fuzzing.md

if [ ! -d "$bin" ]; then
  cmake --preset fuzz >/dev/null && cmake --build --preset fuzz
fi
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(ls tests/fuzz/corpus)
fi
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

# The longest input worth trying per format: longer inputs only repeat what shorter ones reach and
# make each execution dearer.
max_len() {
  case $1 in
    ais_decode_fuzzer) echo 256 ;;            # one message: at most 1008 payload bits
    text_forms_fuzzer) echo 64 ;;             # a few numbers
    config_reply_fuzzer) echo 1024 ;;         # a few replies of 82 characters
    nmea_intake_fuzzer|links_line_assembly_fuzzer|ais_intake_fuzzer) echo 2048 ;;  # two dozen lines
    settings_files_fuzzer|language_files_fuzzer|config_file_fuzzer|sim_state_fuzzer) echo 4096 ;;
    alarm_list_files_fuzzer|fuzz_nav_files) echo 8192 ;;  # a full list of 200 to 256 lines
    *) echo 16384 ;;                          # binary chart data
  esac
}

declare -A row
if [ -f "$doc" ]; then
  while IFS= read -r line; do
    name=$(sed -nE 's/^\| `([a-z_]+)` \|.*/\1/p' <<<"$line")
    [ -n "$name" ] && row[$name]=$line
  done <"$doc"
fi

status=0
for t in "${targets[@]}"; do
  [ -x "$bin/$t" ] || { echo "$t: no such fuzz target in $bin" >&2; status=1; continue; }
  mkdir -p "$work/corpus/$t" "$work/crashes/$t"
  cp -n tests/fuzz/corpus/"$t"/* "$work/corpus/$t/" 2>/dev/null || true
  dict=()
  case $t in
    nmea_intake_fuzzer|ais_intake_fuzzer|links_line_assembly_fuzzer|config_reply_fuzzer)
      dict=(-dict=tests/fuzz/nmea.dict) ;;
  esac
  len=$(max_len "$t")
  log="$work/$t.log"
  start=$(date +%s)
  rc=0
  "$bin/$t" -runs="$runs" -max_total_time="$seconds" -max_len="$len" -print_final_stats=1 \
    -artifact_prefix="$work/crashes/$t/" "${dict[@]}" "$work/corpus/$t" >"$log" 2>&1 || rc=$?
  wall=$(( $(date +%s) - start ))
  execs=$(grep -oE '^stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' || echo "?")
  covStart=$(grep -oE 'INITED cov: [0-9]+' "$log" | head -1 | grep -oE '[0-9]+$' || echo "?")
  covEnd=$(grep -oE '^#[0-9]+[[:space:]].*cov: [0-9]+' "$log" | tail -1 | grep -oE 'cov: [0-9]+' | grep -oE '[0-9]+$' || echo "?")
  rate="?"
  if [ "$execs" != "?" ] && [ "$wall" -gt 0 ]; then rate=$(( execs / wall )); fi
  if [ "$rc" -eq 0 ]; then
    if [ "$execs" != "?" ] && [ "$execs" -ge 10000000 ]; then result="no crash: goal reached"; else result="no crash: stopped at the time limit"; fi
  else
    result="FAILED (exit $rc, see $log)"; status=1
  fi
  line="| \`$t\` | $execs | $wall s | $rate/s | $len | $covStart → $covEnd | $result | $(date -u +%Y-%m-%d) |"
  row[$t]=$line
  echo "$line"
done

{
  cat <<'HEAD'
# Fuzzing

Every reader of outside input has a libFuzzer target in `tests/fuzz/` (seeds in
`tests/fuzz/corpus/<target>/`; the normal test run replays every seed). Long runs are made by hand
with `scripts/fuzz-long.sh`, one target at a time on one core, sanitizers on (`fuzz` preset); it
writes the table below. The goal is ten million executions per target with no crash; a row says
honestly how far its last run got (executions, wall time, rate, the maximum input length used,
coverage at start and end).

| Target | Executions | Wall time | Rate | max_len | Coverage | Result | Date |
|---|---|---|---|---|---|---|---|
HEAD
  for name in $(printf '%s\n' "${!row[@]}" | sort); do echo "${row[$name]}"; done
} >"$doc"
exit $status
