#!/usr/bin/env bash
# Installs the Debian packages the project builds, tests and runs with; does nothing when all are present.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ clang-14 libclang-rt-14-dev ccache
  # Qt 6 (libqt6opengl6-dev must be named: Qt Charts needs it and it is only a recommendation)
  qt6-base-dev libqt6opengl6-dev qt6-serialport-dev qt6-charts-dev qt6-multimedia-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth socat
  # peak memory in the decoder throughput comparison (bench/ais/compare-gpsdecode.sh)
  time
  # independent AIS decoders the decoder is checked against
  gpsd-clients libais-tools
  # open chart data (GSHHG shorelines) and the tool that reads them
  libnetcdf-dev gmt-gshhg-low gmt-gshhg-high
  # fonts for every language of the windows and the chart: Chinese (Traditional and Simplified),
  # Cyrillic for the configuration program's Russian, and the degree sign and units
  fonts-wqy-microhei fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "install-deps: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo_cmd=(sudo)
fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq || true
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
