#!/usr/bin/env bash
# Builds the viewer and starts it with live traffic from the transponder simulator.
# Installs missing Debian packages first. Extra arguments go to the viewer.
# With --config first, starts the configuration program against the simulator instead.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--config" ]; then
  shift
  exec scripts/run-config.sh "$@"
fi
scripts/install-deps.sh
scripts/build-chart-data.sh
cmake --preset default >/dev/null
cmake --build --preset default
bin=build/default
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "run-viewer: no display found; set DISPLAY or run under xvfb-run" >&2
fi
viewer=$bin/viewer/CorvaneAisViewer
sim=$bin/tools/sim/corvane-transponder-sim
log=tests/data/ais/logs/gpsd/daemon/ais-nmea-type6-fid55.log
if [ -x "$sim" ] && [ -x "$viewer" ]; then
  link=$(mktemp -u /tmp/corvane-sim.XXXXXX)
  "$sim" --link "$link" --traffic "$log" --speed 5 >/dev/null &
  sim_pid=$!
  trap 'kill $sim_pid 2>/dev/null || true' EXIT
  for _ in $(seq 50); do [ -e "$link" ] && break; sleep 0.1; done
  "$viewer" --ais-port "$link" --ais-baud 38400 "$@"
elif [ -x "$viewer" ]; then
  exec "$viewer" --replay "$log" "$@"
else
  # Until the viewer window lands, show what the sentence layer makes of a recorded feed.
  exec $bin/tools/nmea/corvane-nmea check "$log"
fi
