#!/usr/bin/env bash
# Builds the world sea chart files (VWSC_Bin/*.bin, GEO_Bin/GEO_Item.bin) from GSHHG and the
# project's named item table when they are missing or were built by another version of the builder
# or table. Idempotent: a stamp of the builder's sources and the table says what the files are.
# The files go to build/chart-data (or $CORVANE_CHART_DATA_DIR); every build's program folder
# (build/<preset>/viewer) links to it, so the viewer finds them beside its executable.
set -euo pipefail
cd "$(dirname "$0")/.."

out=${CORVANE_CHART_DATA_DIR:-$PWD/build/chart-data}
table=tools/chartdata/geo_items.tsv
files=(VWSC_Bin/Vexa_WorldSeaChart.bin VWSC_Bin/Vexa_WorldSeaChart_L.bin VWSC_Bin/Vexa_WorldSeaChart_LL.bin
       GEO_Bin/GEO_Item.bin)

stamp=$(cat tools/chartdata/*.cpp tools/chartdata/*.h "$table" | sha256sum | cut -d' ' -f1)
up_to_date=1
for f in "${files[@]}"; do
  [ -s "$out/$f" ] || up_to_date=0
done
[ "$(cat "$out/.stamp" 2>/dev/null)" = "$stamp" ] || up_to_date=0
[ "$up_to_date" -eq 1 ] && exit 0

for res in h i l; do
  if [ ! -r "/usr/share/gmt-gshhg/binned_GSHHS_$res.nc" ]; then
    echo "chart-data: GSHHG shorelines missing (/usr/share/gmt-gshhg); run scripts/install-deps.sh" >&2
    exit 1
  fi
done

builder=build/default/tools/chartdata/corvane-chartdata
cmake --preset default >/dev/null
cmake --build --preset default --target corvane-chartdata >/dev/null
"$builder" --out "$out" --gshhg /usr/share/gmt-gshhg --table "$table"
echo "$stamp" > "$out/.stamp"

# Program folders of builds configured before the data existed.
for dir in build/*/; do
  [ -d "$dir/viewer" ] || continue
  for sub in VWSC_Bin GEO_Bin; do
    [ -e "$dir/viewer/$sub" ] || ln -sfn "$out/$sub" "$dir/viewer/$sub"
  done
done
