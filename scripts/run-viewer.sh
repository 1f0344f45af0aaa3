#!/usr/bin/env bash
# Builds the viewer and starts it with live traffic from the transponder simulator: by default the
# elbe scenario (own ship coming in from the German Bight, about 85 stations around it).
# Installs missing Debian packages first.
#
#   scripts/run-viewer.sh [--scenario NAME] [--seed N] [--speed N] [--log FILE] [viewer options...]
#
#   --scenario NAME  elbe (default), anchorage or strait
#   --seed N         another seed gives other names, speeds and timing
#   --speed N        the scenario (or log) runs N times as fast
#   --log FILE       replay the VDM sentences of a recorded log instead of a scenario
# Every other argument goes to the viewer.
# With --config first, starts the configuration program against the simulator instead.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--config" ]; then
  shift
  exec scripts/run-config.sh "$@"
fi
scenario=elbe
seed=
speed=
log=
viewer_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --scenario) scenario=${2:?--scenario needs a name}; shift 2 ;;
    --seed) seed=${2:?--seed needs a number}; shift 2 ;;
    --speed) speed=${2:?--speed needs a number}; shift 2 ;;
    --log) log=${2:?--log needs a file}; shift 2 ;;
    *) viewer_args+=("$1"); shift ;;
  esac
done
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
if [ -n "$log" ]; then
  traffic=(--traffic "$log" --speed "${speed:-5}")
else
  traffic=(--scenario "$scenario")
  [ -n "$seed" ] && traffic+=(--seed "$seed")
  [ -n "$speed" ] && traffic+=(--speed "$speed")
fi
if [ -x "$sim" ] && [ -x "$viewer" ]; then
  link=$(mktemp -u /tmp/corvane-sim.XXXXXX)
  "$sim" --link "$link" "${traffic[@]}" >/dev/null &
  sim_pid=$!
  trap 'kill $sim_pid 2>/dev/null || true' EXIT
  for _ in $(seq 50); do [ -e "$link" ] && break; kill -0 $sim_pid 2>/dev/null || break; sleep 0.1; done
  [ -e "$link" ] || { echo "run-viewer: the simulator did not start" >&2; exit 1; }
  "$viewer" --ais-port "$link" --ais-baud 38400 ${viewer_args[@]+"${viewer_args[@]}"}
else
  log=${log:-tests/data/ais/logs/gpsd/daemon/ais-nmea-type6-fid55.log}
  if [ -x "$viewer" ]; then
    exec "$viewer" --replay "$log" ${viewer_args[@]+"${viewer_args[@]}"}
  fi
  # Until the viewer window lands, show what the sentence layer makes of a recorded feed.
  exec $bin/tools/nmea/corvane-nmea check "$log"
fi
