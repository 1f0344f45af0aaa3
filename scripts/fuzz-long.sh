#!/usr/bin/env bash
# Long fuzz runs by hand: each target runs ten million executions or SECONDS (default an hour),
# whichever comes first, from a scratch copy of its seed corpus, one target at a time, and its
# executions, coverage and result go into the table of docs/fuzzing.md as soon as it ends (a target
# not run keeps its row; every target has one).
#
#   scripts/fuzz-long.sh [-t SECONDS] [-n RUNS] [target ...]     (no target: every target)
#
# Each target gets a maximum input length fit for its format (-max_len) and the NMEA dictionary
# where its input is sentences. Scratch corpora, logs and crashing inputs go to $FUZZ_WORK
# (default /tmp/corvane-fuzz); the seed corpus in tests/fuzz/corpus is never changed. A crashing
# input belongs in tests/fuzz/corpus/<target>/ with its fix. Run it niced on a shared machine:
#   nice -n 19 scripts/fuzz-long.sh
# Two runs over different targets may go side by side (one per core, each with a FUZZ_WORK of its
# own): the table is written under one lock. A run stopped with SIGINT to the fuzzer (not to this
# script) ends in order and its row says "stopped by hand". On a shared machine the wall-clock
# rate says little; the table also gives the CPU time the target had and the rate per CPU second,
# with the load average at its end.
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

# Writes the table with `$1` (a target) given the row `$2`, the other rows as the file has them
# now, and a row "not run" for every target without one.
write_row() {
  local target=$1 new=$2 line name
  declare -A row
  # (one lock for every run on this machine, whatever its FUZZ_WORK)
  exec 9>>"${TMPDIR:-/tmp}/corvane-fuzz-table.lock"
  flock 9
  if [ -f "$doc" ]; then
    while IFS= read -r line; do
      name=$(sed -nE 's/^\| `([a-z_]+)` \|.*/\1/p' <<<"$line")
      # (a row of an older layout of the table counts as not run)
      [ -n "$name" ] && [ "$(tr -cd '|' <<<"$line" | wc -c)" -eq 12 ] && row[$name]=$line
    done <"$doc"
  fi
  row[$target]=$new
  for name in $(ls tests/fuzz/corpus); do
    [ -n "${row[$name]:-}" ] || row[$name]="| \`$name\` | 0 | - | - | - | - | $(max_len "$name") | - | not run | - | - |"
  done
  {
    cat <<'HEAD'
# Fuzzing

Every reader of outside input has a libFuzzer target in `tests/fuzz/` (seeds in
`tests/fuzz/corpus/<target>/`; the normal test run replays every seed). Long runs are made by hand
with `scripts/fuzz-long.sh`, one target at a time on one core, sanitizers on (`fuzz` preset); it
writes the table below. The goal is ten million executions per target with no crash; a row says
honestly how far its last run got: executions, wall time, the CPU time the target had (the machine
is shared, so the wall time says little), executions per wall second and per CPU second, the
maximum input length used, coverage at start and end, and the 1-minute load average at the end.

| Target | Executions | Wall time | CPU time | Rate | Rate per CPU s | max_len | Coverage | Result | Load | Date |
|---|---|---|---|---|---|---|---|---|---|---|
HEAD
    for name in $(printf '%s\n' "${!row[@]}" | sort); do echo "${row[$name]}"; done
    # Notes written by hand below the table stay.
    if [ -f "$doc" ] && grep -q '^## Notes' "$doc"; then echo; sed -n '/^## Notes/,$p' "$doc"; fi
  } >"$doc.new"
  mv "$doc.new" "$doc"
  flock -u 9
}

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
  timer=(); [ -x /usr/bin/time ] && timer=(/usr/bin/time -o "$work/$t.time" -f '%U %S')
  : >"$work/$t.time"
  "${timer[@]}" "$bin/$t" -runs="$runs" -max_total_time="$seconds" -max_len="$len" \
    -print_final_stats=1 -artifact_prefix="$work/crashes/$t/" "${dict[@]}" "$work/corpus/$t" >"$log" 2>&1 || rc=$?
  wall=$(( $(date +%s) - start ))
  cpu=$(awk 'NF == 2 && $1 ~ /^[0-9.]+$/ { printf "%.1f", $1 + $2 }' "$work/$t.time")
  [ -n "$cpu" ] || cpu="?"
  execs=$(grep -oE '^stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' || echo "?")
  covStart=$(grep -oE 'INITED cov: [0-9]+' "$log" | head -1 | grep -oE '[0-9]+$' || echo "?")
  covEnd=$(grep -oE '^#[0-9]+[[:space:]].*cov: [0-9]+' "$log" | tail -1 | grep -oE 'cov: [0-9]+' | grep -oE '[0-9]+$' || echo "?")
  rate="?"; cpuRate="?"
  if [ "$execs" != "?" ] && [ "$wall" -gt 0 ]; then rate=$(( execs / wall )); fi
  if [ "$execs" != "?" ] && [ "$cpu" != "?" ]; then cpuRate=$(awk -v n="$execs" -v c="$cpu" 'BEGIN { if (c > 0) printf "%d", n / c; else print "?" }'); fi
  if [ "$rc" -eq 0 ]; then
    if [ "$execs" != "?" ] && [ "$execs" -ge 10000000 ]; then result="no crash: goal reached"; else result="no crash: stopped at the time limit"; fi
  elif grep -q 'libFuzzer: run interrupted' "$log" && [ -z "$(ls -A "$work/crashes/$t")" ]; then
    result="no crash: stopped by hand"  # Ctrl-C or SIGINT to the fuzzer: its own orderly end
  else
    result="FAILED (exit $rc, see $log)"; status=1
  fi
  line="| \`$t\` | $execs | $wall s | $cpu s | $rate/s | $cpuRate/s | $len | $covStart → $covEnd | $result | $(cut -d' ' -f1 /proc/loadavg) | $(date -u +%Y-%m-%d) |"
  write_row "$t" "$line"
  echo "$line"
done
exit $status
