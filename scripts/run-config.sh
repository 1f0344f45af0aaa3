#!/usr/bin/env bash
# Builds the configuration program and starts it against the transponder simulator (a
# pseudo-terminal at 38400 bit/s, offered to Auto as an extra port and typed in Manual).
# Installs missing Debian packages first. Extra arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default
bin=build/default
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "run-config: no display found; set DISPLAY or run under xvfb-run" >&2
fi
program=$bin/config/CorvaneAISClassAConfig
sim=$bin/tools/sim/corvane-transponder-sim
state=${XDG_STATE_HOME:-$HOME/.local/state}/corvane/sim-transponder.state
mkdir -p "$(dirname "$state")"
link=$(mktemp -u /tmp/corvane-sim.XXXXXX)
"$sim" --link "$link" --state "$state" >/dev/null &
sim_pid=$!
trap 'kill $sim_pid 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "$link" ] && break; sleep 0.1; done
echo "run-config: simulated transponder on $link (38400 bit/s); choose Auto, or Manual with that path"
"$program" --extra-port "$link" "$@"
