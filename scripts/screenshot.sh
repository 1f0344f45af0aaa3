#!/usr/bin/env bash
# Takes the picture the README shows: the viewer connected to the transponder simulator running a
# traffic scenario, on a virtual X display (Xvfb), saved as a PNG.
#
#   scripts/screenshot.sh [--scenario NAME] [--after SECONDS] [--speed N] [--scale LEVEL] [OUT.png]
#
# Defaults: the elbe scenario at 8 times its pace, grabbed after 30 seconds (four simulated
# minutes: names in, the crossing coaster marked dangerous), into docs/screenshot.png.
set -euo pipefail
cd "$(dirname "$0")/.."
scenario=elbe
after=30
speed=8
scale=8
out=docs/screenshot.png
while [ $# -gt 0 ]; do
  case "$1" in
    --scenario) scenario=${2:?--scenario needs a name}; shift 2 ;;
    --after) after=${2:?--after needs seconds}; shift 2 ;;
    --speed) speed=${2:?--speed needs a number}; shift 2 ;;
    --scale) scale=${2:?--scale needs a level from 0 to 14}; shift 2 ;;
    -h|--help) sed -n '2,10p' "$0"; exit 0 ;;
    -*) echo "screenshot: unknown option $1" >&2; exit 2 ;;
    *) out=$1; shift ;;
  esac
done
case "$after" in ''|*[!0-9]*) echo "screenshot: --after needs whole seconds" >&2; exit 2 ;; esac
command -v xvfb-run >/dev/null || scripts/install-deps.sh
scripts/build-chart-data.sh
cmake --preset default >/dev/null
cmake --build --preset default --target CorvaneAisViewer corvane-transponder-sim corvane-screengrab >/dev/null
bin=build/default
work=$(mktemp -d /tmp/corvane-shot.XXXXXX)
sim_pid=
cleanup() {
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
link=$work/ais0
"$bin/tools/sim/corvane-transponder-sim" --link "$link" --scenario "$scenario" --speed "$speed" >/dev/null &
sim_pid=$!
for _ in $(seq 100); do [ -e "$link" ] && break; sleep 0.1; done
[ -e "$link" ] || { echo "screenshot: the simulator did not start" >&2; exit 1; }
mkdir -p "$(dirname "$out")" "$work/data"
# a first start, with the chart at 3 nm between range rings
printf '[VIEW]\r\nScaleID=%s\r\n' "$scale" > "$work/data/CorvaneAisViewer.ini"
# the viewer on its own display with a fresh data folder; the grab runs on the same display
xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  "$1" --no-splash --data-dir "$2" --ais-port "$3" --ais-baud 38400 &
  viewer=$!
  sleep "$4"
  "$5" "$6"
  rc=$?
  kill $viewer 2>/dev/null
  wait $viewer 2>/dev/null
  exit $rc' _ "$bin/viewer/CorvaneAisViewer" "$work/data" "$link" "$after" "$bin/tools/screengrab/corvane-screengrab" "$out"
echo "screenshot: $out ($(stat -c %s "$out") bytes)"
