#!/usr/bin/env bash
# Takes the picture the README shows: the viewer connected to the transponder simulator running a
# traffic scenario, on a virtual X display (Xvfb), saved as a PNG.
#
#   scripts/screenshot.sh [--scenario NAME] [--after SECONDS] [--speed N] [--scale LEVEL] [OUT.png]
#
# Defaults: the program's own first start (no stored view, no preset scale) on the elbe scenario at
# its own pace, grabbed after a minute, into docs/screenshot.png. --scale LEVEL stores a scale
# level (0 to 14) before the start instead.
set -euo pipefail
cd "$(dirname "$0")/.."
scenario=elbe
after=60
speed=1
scale=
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
# a first start with the program's defaults, unless a scale was asked for
if [ -n "$scale" ]; then
  printf '[VIEW]\r\nScaleID=%s\r\n' "$scale" > "$work/data/CorvaneAisViewer.ini"
fi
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
