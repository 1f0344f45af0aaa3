#!/usr/bin/env bash
# The viewer under load, two measurements:
# 1. Live: the transponder simulator replays the AIS sentences of every recorded log of
#    tests/data/ais/logs (without their times: 2 a second at speed 1, so --speed 1000 gives 2,000
#    a second) over a pseudo-terminal, with its GPS fix and own reports; the viewer, connected to it
#    on the offscreen platform with the chart shown, fills its 500 target slots. After a warm-up,
#    the viewer's CPU time (user + system, from /proc) over the measuring window, as a share of
#    one core. The simulator's rate is counted first over TCP.
# 2. Replay: a 100,000-line log of the same sentences replayed at the top pace (File > Replay Pace,
#    as fast as possible) with the chart shown; the longest time between event-loop turns.
# Usage: bench/viewer/viewer-load.sh [SECONDS measured, default 30]
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-30}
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

# 1. Live over a pseudo-terminal.
"$sim" --link "$work/ais0" --traffic "$work/sentences.nmea" --speed 1000 > "$work/sim.out" 2>/dev/null &
pids+=($!)
for _ in $(seq 50); do [ -e "$work/ais0" ] && break; sleep 0.1; done
mkdir -p "$work/data"
"$viewer" --ais-port "$work/ais0" --ais-baud 38400 --no-splash --no-wizard --data-dir "$work/data" > /dev/null 2>&1 &
viewer_pid=$!
pids+=($viewer_pid)
ticks() { awk '{ print $14 + $15 }' "/proc/$viewer_pid/stat"; }
sleep 15  # start-up and the table filling
before=$(ticks)
sleep "$seconds"
after=$(ticks)
hz=$(getconf CLK_TCK)
share=$(awk -v a="$after" -v b="$before" -v hz="$hz" -v s="$seconds" 'BEGIN { printf "%.1f", 100 * (a - b) / hz / s }')

echo "load: $(uptime | sed 's/.*load average/load average/')"
echo "simulator: $rate sentences a second (counted over TCP)"
echo "live viewer, chart shown: $share % of one core over $seconds s"

# 2. Replay at the top pace.
awk '{ line[NR] = $0 } END { for (i = 0; i < 100000; ++i) print line[i % NR + 1] }' "$work/sentences.nmea" > "$work/replay.nmea"
printf '%s lines, ' "$(wc -l < "$work/replay.nmea")"
"$gaps" "$work/replay.nmea"
