// Coastline file: 36-byte header of nine int32 (scale, north, south, east, west, cell height,
// cell width, unused, columns), one uint32 per cell row-major from the north (0 sea, 1 land,
// else record offset), records of int32 polygon count, then per polygon int32 n and n (lat, lon).
#include "SeaChartWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace corvane::chartdata {
namespace {

constexpr int kMaxD = 65535;

bool onSameBorder(BinPoint a, BinPoint b) {
    return (a.x == b.x && (a.x == 0 || a.x == kMaxD)) || (a.y == b.y && (a.y == 0 || a.y == kMaxD));
}

void putU32(std::vector<char>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Ring without consecutive duplicates (also across the closing edge).
BinRing dedupe(const BinRing& ring) {
    BinRing out;
    out.reserve(ring.size());
    for (const auto& p : ring) {
        if (out.empty() || !(out.back() == p)) out.push_back(p);
    }
    while (out.size() > 1 && out.back() == out.front()) out.pop_back();
    return out;
}

}  // namespace

std::vector<ChartPolygon> encodeCell(const BinArea& area, double lonSw, double latSw, double cellDeg) {
    const auto toChart = [&](BinPoint p) {
        const double lon = lonSw + cellDeg * p.x / kMaxD;
        const double lat = latSw + cellDeg * p.y / kMaxD;
        return ChartPoint{static_cast<std::int32_t>(std::lround(lat * kChartScale)),
                          static_cast<std::int32_t>(std::lround(lon * kChartScale))};
    };
    // Each ring: its points, a point repeated before every edge that lies on the cell border, and
    // the first point again at the end (closing edge drawn unless it is a border edge).
    std::vector<ChartPolygon> rings;
    for (const auto& raw : area.rings) {
        BinRing ring = dedupe(raw);
        if (ring.size() < 3) continue;
        while (ring.size() > kMaxPolygonPoints / 2 - 8) {       // never met with GSHHG high: thin out
            BinRing thin;
            for (std::size_t i = 0; i < ring.size(); i += 2) thin.push_back(ring[i]);
            ring = std::move(thin);
        }
        ChartPolygon enc;
        enc.reserve(ring.size() * 2 + 2);
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const auto next = ring[(i + 1) % ring.size()];
            enc.push_back(toChart(ring[i]));
            if (onSameBorder(ring[i], next)) enc.push_back(toChart(ring[i]));
        }
        enc.push_back(toChart(ring.front()));
        rings.push_back(std::move(enc));
    }
    // Rings are joined into polygons of at most kMaxPolygonPoints so that an even-odd fill keeps lakes
    // as holes. Sorted by the latitude of their first points, the rings are chained by bridges from
    // one first point to the next, and the chain is walked back at the end: every bridge is run
    // twice (no area), carries pen-up marks, and a scan line crosses only the few bridges near it.
    std::stable_sort(rings.begin(), rings.end(), [](const ChartPolygon& a, const ChartPolygon& b) {
        return a.front().lat < b.front().lat || (a.front().lat == b.front().lat && a.front().lon < b.front().lon);
    });
    std::vector<ChartPolygon> polygons;
    std::vector<ChartPoint> chain;   // first points of the rings of the polygon being filled
    const auto closeChain = [&] {
        if (chain.size() < 2) return;
        auto& poly = polygons.back();
        poly.push_back(poly.back());                // pen up for the way back
        for (std::size_t k = chain.size() - 1; k-- > 0;) {
            poly.push_back(chain[k]);
            poly.push_back(chain[k]);
        }
    };
    for (auto& ring : rings) {
        const bool fits = !polygons.empty() && polygons.back().size() + ring.size() + 2 * (chain.size() + 2) <= kMaxPolygonPoints;
        if (fits) {
            auto& poly = polygons.back();
            poly.push_back(poly.back());            // pen up for the bridge to this ring
            poly.insert(poly.end(), ring.begin(), ring.end());
            chain.push_back(ring.front());
        } else {
            closeChain();
            chain.assign(1, ring.front());
            polygons.push_back(std::move(ring));
        }
    }
    if (!polygons.empty()) closeChain();
    return polygons;
}

bool writeFileAtomically(const std::string& path, const char* data, std::size_t size, std::string& error) {
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(data, static_cast<std::streamsize>(size));
        if (!out) {
            error = "cannot write " + tmp;
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        error = "cannot rename " + tmp + ": " + ec.message();
        return false;
    }
    return true;
}

bool writeSeaChart(const std::string& path, const GshhgBinned& source, double minLakeKm2, SeaChartStats& stats,
                   std::string& error) {
    const int nx = source.binsPerRow();
    const int ny = source.binRows();
    const double cellDeg = source.binSizeDegrees();
    const auto cellUnits = static_cast<std::int32_t>(std::lround(cellDeg * kChartScale));
    const std::size_t cells = static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny);

    std::vector<char> header;
    for (std::int32_t v : {kChartScale, 90 * kChartScale, -90 * kChartScale, 180 * kChartScale, -180 * kChartScale,
                           cellUnits, cellUnits, 0, nx}) {
        putU32(header, static_cast<std::uint32_t>(v));
    }
    std::vector<std::uint32_t> index(cells, 0);
    std::vector<char> records;
    const std::size_t recordsStart = header.size() + 4 * cells;

    for (int bin = 0; bin < nx * ny; ++bin) {
        const int row = bin / nx;
        const int binCol = bin % nx;
        double lonSw = binCol * cellDeg;
        if (lonSw >= 180.0) lonSw -= 360.0;
        const double latSw = 90.0 - (row + 1) * cellDeg;
        const int col = static_cast<int>(std::lround((lonSw + 180.0) / cellDeg));
        const std::size_t cell = static_cast<std::size_t>(row) * static_cast<std::size_t>(nx) +
                                 static_cast<std::size_t>(col);
        const BinArea area = source.assemble(bin, minLakeKm2);
        if (area.kind == BinArea::Kind::Empty) continue;
        if (area.kind == BinArea::Kind::Full) {
            index[cell] = 1;
            ++stats.fullCells;
            continue;
        }
        const auto polygons = encodeCell(area, lonSw, latSw, cellDeg);
        if (polygons.empty()) continue;
        const std::size_t offset = recordsStart + records.size();
        if (offset > 0xFFFFFFF0u) {
            error = "chart file would exceed 4 GB";
            return false;
        }
        index[cell] = static_cast<std::uint32_t>(offset);
        putU32(records, static_cast<std::uint32_t>(polygons.size()));
        for (const auto& poly : polygons) {
            putU32(records, static_cast<std::uint32_t>(poly.size()));
            for (const auto& p : poly) {
                putU32(records, static_cast<std::uint32_t>(p.lat));
                putU32(records, static_cast<std::uint32_t>(p.lon));
            }
            stats.points += poly.size();
            stats.maxPointsInPolygon = std::max(stats.maxPointsInPolygon, poly.size());
        }
        stats.polygons += polygons.size();
        ++stats.polygonCells;
    }

    std::vector<char> file(header);
    file.reserve(header.size() + 4 * cells + records.size());
    for (auto v : index) putU32(file, v);
    file.insert(file.end(), records.begin(), records.end());
    if (!writeFileAtomically(path, file.data(), file.size(), error)) return false;
    stats.bytes = recordsStart + records.size();
    return true;
}

}  // namespace corvane::chartdata
