#!/usr/bin/env bash
# The whole test suite under load: a busy loop on every core while ctest runs the suite (two jobs
# at a time), RUNS times in a row (default 3). Every test that waits for a port, a process or a
# timer must wait for its condition with a deadline that holds on a loaded machine, so the suite
# passes each time. Prints one line per run and exits non-zero when any run failed.
#
#   scripts/stress-test.sh [RUNS]
#
# Logs go to $STRESS_WORK (default /tmp/corvane-stress). Build first (cmake --build --preset default).
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-3}
work=${STRESS_WORK:-/tmp/corvane-stress}
mkdir -p "$work"
cores=$(nproc)

busy=()
stop_busy() {
  for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap stop_busy EXIT
for _ in $(seq "$cores"); do
  ( while :; do :; done ) &
  busy+=($!)
done

status=0
for run in $(seq "$runs"); do
  log="$work/run-$run.log"
  start=$(date +%s)
  rc=0
  QT_QPA_PLATFORM=offscreen ctest --preset default -j2 --output-on-failure >"$log" 2>&1 || rc=$?
  wall=$(( $(date +%s) - start ))
  summary=$(grep -E 'tests passed|tests failed' "$log" | tail -1 || true)
  load=$(cut -d' ' -f1 /proc/loadavg)
  if [ "$rc" -eq 0 ]; then
    echo "run $run/$runs: passed ($summary) in $wall s, load $load on $cores cores"
  else
    echo "run $run/$runs: FAILED ($summary) in $wall s, load $load on $cores cores; see $log"
    grep -E '^\s+[0-9]+ - ' "$log" | sed 's/^/    /' || true
    status=1
  fi
done
exit $status
