#!/usr/bin/env bash
# Builds the world sea chart files from open data (GSHHG) when they are missing.
# The chart builder is added with the chart; until then there is nothing to do.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -x scripts/chart-data.sh ] && exec scripts/chart-data.sh "$@"
exit 0
