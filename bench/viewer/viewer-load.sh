#!/usr/bin/env bash
# The viewer under load, two measurements:
# 1. Live: the transponder simulator sends 2,000 sentences a second over a pseudo-terminal, with its
#    GPS fix and own reports: the AIS sentences of every recorded log of tests/data/ais/logs
#    (without their times: 2 a second at speed 1, so --speed 1000), and the strait scenario (more
#    stations than the 500 slots; its speed is set from its own rate). The viewer, connected to it
#    with the chart shown, fills its 500 target slots, on the offscreen platform and on the xcb
#    platform against Xvfb (what users run: the window is drawn and sent to an X server). After a
#    warm-up, the viewer's CPU time (user + system, from /proc) over the measuring window, as a
#    share of one core. The simulator's rate from the logs is counted first over TCP.
# 2. Replay: a 100,000-line log of the same sentences replayed at the top pace (File > Replay Pace,
#    as fast as possible) with the chart shown; the longest time between event-loop turns.
# With BASELINE (an earlier CorvaneAisViewer) every live measurement is taken of it too, the two
# alternated, and printed beside each other: before and after, measured side by side.
# Usage: bench/viewer/viewer-load.sh [SECONDS measured, default 30] [BASELINE viewer]
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-30}
baseline=${2:-}
build=build/default
sim=$build/tools/sim/corvane-transponder-sim
viewer=$build/viewer/CorvaneAisViewer
gaps=$build/bench/viewer/viewer_replay_responsiveness
if [ ! -x "$sim" ] || [ ! -x "$viewer" ] || [ ! -x "$gaps" ]; then
  cmake --preset default >/dev/null
  cmake --build --preset default -j2 --target corvane-transponder-sim CorvaneAisViewer viewer_replay_responsiveness >/dev/null
fi
command -v python3 >/dev/null || { echo "python3 is needed to count the simulator's rate" >&2; exit 1; }
export QT_QPA_PLATFORM=offscreen

work=$(mktemp -d /tmp/corvane-viewer-load.XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The sentences alone, from the '!' to the checksum: no receiver times, so the pace is set by --speed.
find tests/data/ais/logs -type f ! -name '*.chk' ! -name '*.json' -exec grep -l 'VD[MO],' {} + | sort | xargs cat |
  grep -o '![A-Z][A-Z]VD[MO],[^*]*\*[0-9A-Fa-f][0-9A-Fa-f]' > "$work/sentences.nmea"

# The simulator's rate, counted over TCP for 5 seconds.
"$sim" --tcp 0 --traffic "$work/sentences.nmea" --speed 1000 > "$work/sim-tcp.out" 2>/dev/null &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/sim-tcp.out" ] && break; sleep 0.1; done
address=$(head -1 "$work/sim-tcp.out")
rate=$(python3 - "$address" <<'EOF'
import socket, sys, time
host, port = sys.argv[1].rsplit(":", 1)
s = socket.create_connection((host, int(port)))
s.settimeout(1)
lines, start = 0, time.monotonic()
while time.monotonic() - start < 5:
    try:
        lines += s.recv(65536).count(b"\n")
    except socket.timeout:
        pass
print(round(lines / (time.monotonic() - start)))
EOF
)
kill "${pids[-1]}"; wait "${pids[-1]}" 2>/dev/null || true; unset 'pids[-1]'

# 1. Live over a pseudo-terminal: live <platform> <simulator arguments...> prints the viewer's CPU
# share. On "xcb" the viewer draws on a real X server (Xvfb, the xcb platform users run); the
# server's own share is printed beside it.
hz=$(getconf CLK_TCK)
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
share() { awk -v a="$2" -v b="$1" -v hz="$hz" -v s="$seconds" 'BEGIN { printf "%.1f", 100 * (a - b) / hz / s }'; }
live() {
  local platform=$1; shift
  local program=$viewer
  if [ "$platform" = baseline ]; then program=$baseline; platform=$1; shift; fi
  local started=${#pids[@]}
  rm -f "$work/ais0"
  "$sim" --link "$work/ais0" "$@" > "$work/sim.out" 2>/dev/null &
  pids+=($!)
  for _ in $(seq 50); do [ -e "$work/ais0" ] && break; sleep 0.1; done
  rm -rf "$work/data"; mkdir -p "$work/data"
  local display="" xvfb_pid=""
  if [ "$platform" = xcb ]; then
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3> "$work/display" 2>/dev/null &
    xvfb_pid=$!
    pids+=($xvfb_pid)
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    display=:$(head -1 "$work/display")
  fi
  DISPLAY=$display QT_QPA_PLATFORM=$platform "$program" --ais-port "$work/ais0" --ais-baud 38400 --no-splash --no-wizard \
    --data-dir "$work/data" > /dev/null 2>&1 &
  local viewer_pid=$!
  pids+=($viewer_pid)
  sleep 15  # start-up and the table filling
  local before xbefore="" after xafter=""
  before=$(ticks "$viewer_pid")
  [ -n "$xvfb_pid" ] && xbefore=$(ticks "$xvfb_pid")
  sleep "$seconds"
  after=$(ticks "$viewer_pid")
  [ -n "$xvfb_pid" ] && xafter=$(ticks "$xvfb_pid")
  printf '%s %% of one core' "$(share "$before" "$after")"
  [ -n "$xvfb_pid" ] && printf ' (X server %s %%)' "$(share "$xbefore" "$xafter")"
  echo
  for pid in "${pids[@]:$started}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  pids=("${pids[@]:0:$started}")
}

# The strait scenario's own rate (its first ten minutes, dumped), and the speed that makes it 2,000 a second.
strait_lines=$("$sim" --scenario strait --dump 600 2>/dev/null | wc -l)
strait_speed=$(awk -v n="$strait_lines" 'BEGIN { printf "%.0f", 2000 / (n / 600) }')

echo "load: $(uptime | sed 's/.*load average/load average/')"
echo "simulator: $rate sentences a second from the logs (counted over TCP)"
echo "live viewer, chart shown, CPU over $seconds s after a 15 s warm-up:"
# both <label> <platform> <simulator arguments...>: the live measurement of this build and, with a
# baseline, of the baseline right after it.
both() {
  local label=$1 platform=$2 shown=$2; shift 2
  [ "$platform" = xcb ] && shown="xcb on Xvfb"
  printf '  %s, %s: ' "$label" "$shown"; live "$platform" "$@"
  if [ -n "$baseline" ]; then printf '  %s, %s, baseline: ' "$label" "$shown"; live baseline "$platform" "$@"; fi
}
both "recorded logs at 2,000/s" offscreen --traffic "$work/sentences.nmea" --speed 1000
command -v Xvfb >/dev/null && both "recorded logs at 2,000/s" xcb --traffic "$work/sentences.nmea" --speed 1000
both "strait scenario at 2,000/s (--speed $strait_speed)" offscreen --scenario strait --speed "$strait_speed"
command -v Xvfb >/dev/null && both "strait scenario at 2,000/s (--speed $strait_speed)" xcb --scenario strait --speed "$strait_speed"

# 2. Replay at the top pace.
awk '{ line[NR] = $0 } END { for (i = 0; i < 100000; ++i) print line[i % NR + 1] }' "$work/sentences.nmea" > "$work/replay.nmea"
printf '%s lines, ' "$(wc -l < "$work/replay.nmea")"
"$gaps" "$work/replay.nmea"
