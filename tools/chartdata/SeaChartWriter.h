// Writes a coastline file of the viewer's world sea chart from binned GSHHG shorelines.
#pragma once

#include "GshhgBinned.h"

#include <cstdint>
#include <string>
#include <vector>

namespace corvane::chartdata {

inline constexpr std::int32_t kChartScale = 1'000'000;      // coordinate units per degree
inline constexpr std::size_t kMaxPolygonPoints = 21000;     // the viewer refuses longer polygons

struct ChartPoint {
    std::int32_t lat = 0;
    std::int32_t lon = 0;
    friend bool operator==(const ChartPoint&, const ChartPoint&) = default;
};
using ChartPolygon = std::vector<ChartPoint>;

// The polygons of one cell. All rings of the cell go into one polygon where they fit, so an
// even-odd fill keeps lakes as water; bridges between rings and edges cut along the cell border
// carry the pen-up mark (the point repeated) so they are never drawn as coastline.
std::vector<ChartPolygon> encodeCell(const BinArea& area, double lonSw, double latSw, double cellDeg);

struct SeaChartStats {
    std::size_t fullCells = 0;
    std::size_t polygonCells = 0;
    std::size_t polygons = 0;
    std::size_t points = 0;
    std::size_t maxPointsInPolygon = 0;
    std::size_t bytes = 0;
};

// Writes bytes to a temporary file beside path and renames it over path, so that a reader never
// sees half a file.
bool writeFileAtomically(const std::string& path, const char* data, std::size_t size, std::string& error);

// Writes the whole file (header, cell index, cell records) atomically: a temporary file renamed.
bool writeSeaChart(const std::string& path, const GshhgBinned& source, double minLakeKm2, SeaChartStats& stats,
                   std::string& error);

}  // namespace corvane::chartdata
