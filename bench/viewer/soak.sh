#!/usr/bin/env bash
# A day at sea: the viewer's real window (offscreen) on the strait scenario of the transponder
# simulator for 24 simulated hours, at 2,000 sentences a wall second, with the alerting on (dangerous
# and lost targets, the audible CPA alarm, distress devices: the simulator's --mob device of the
# crew in the water, safety messages), every alert acknowledged a simulated minute after it was
# raised. Prints memory (start, after the first half hour, peak, end), the longest time between two
# event-loop turns, and every alert raised, acknowledged and cleared, checked against the scenario
# (see bench/viewer/Soak.cpp). Exit status 1 when an event the scenario defines was not raised
# exactly once.
#
#   bench/viewer/soak.sh [--hours H] [--rate N] [--scenario NAME] [--seed N] [--no-mob] [--trace MMSI] [--slow MS]
#
# A full day takes 24 h x the scenario's sentences a simulated second / N wall seconds (the strait
# sends about 55 a second: some 40 minutes at 2,000) when the machine keeps up; the line printed
# every simulated hour shows how it goes. On a shared machine run it niced and shorter
# (--hours 4), or with --rate 0 (as fast as the window takes the sentences).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build/default
soak=$build/bench/viewer/viewer_soak
if [ ! -x "$soak" ]; then
  cmake --preset default >/dev/null
  cmake --build --preset default --target viewer_soak >/dev/null
fi
export QT_QPA_PLATFORM=offscreen
echo "load at start: $(cut -d' ' -f1-3 /proc/loadavg)"
status=0
"$soak" "$@" || status=$?
echo "load at end: $(cut -d' ' -f1-3 /proc/loadavg)"
exit $status
