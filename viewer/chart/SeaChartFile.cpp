// Coastline file: 36-byte header of nine int32 (scale S, north x S, south x S, east x S, west x S,
// cell height x S, cell width x S, unused, columns C); from offset 36 one uint32 per cell, row by
// row from the north (0 sea, 1 land, else record offset); a record is an int32 polygon count, then
// per polygon an int32 point count n and n pairs of int32 (latitude x S, longitude x S).
#include "SeaChartFile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace corvane {
namespace {

constexpr std::uint64_t kHeaderBytes = 36;
constexpr std::uint32_t kReaderErrorCode = 5;   // never a valid offset: the reader's own error value

int clampIndex(double v, int lo, int hi) {
    if (!(v >= lo)) return lo;   // also NaN
    if (v > hi) return hi;
    return static_cast<int>(v);
}

}  // namespace

bool SeaChartReader::open() {
    std::array<std::int32_t, 9> h{};
    for (std::size_t i = 0; i < h.size(); ++i) {
        if (!source_.readI32(4 * i, h[i])) return false;
    }
    if (h[0] <= 0 || h[5] <= 0 || h[6] <= 0 || h[8] <= 0 || h[1] <= h[2]) return false;
    const double s = h[0];
    header_.scale = s;
    header_.north = h[1] / s;
    header_.south = h[2] / s;
    header_.east = h[3] / s;
    header_.west = h[4] / s;
    header_.cellHeight = h[5] / s;
    header_.cellWidth = h[6] / s;
    header_.columns = h[8];
    const double rows = std::ceil((header_.north - header_.south) / header_.cellHeight - 1e-6);
    if (!(rows >= 1) || rows > 1e7) return false;
    header_.rows = static_cast<std::int32_t>(rows);
    // The whole index must lie in the file.
    const auto indexBytes = 4ULL * static_cast<std::uint64_t>(header_.columns) * static_cast<std::uint64_t>(header_.rows);
    return indexBytes <= source_.size() && kHeaderBytes <= source_.size() - indexBytes;
}

CellRange SeaChartReader::cellsOf(double west, double east, double south, double north) const {
    CellRange r;
    const double w = std::max(west, -180.0);
    const double e = std::min(east, 180.0);
    if (!(e > w) || !(north > south)) return r;
    const int maxCol = header_.columns - 1;
    const int maxRow = header_.rows - 1;
    r.firstColumn = clampIndex(std::trunc((w - header_.west) / header_.cellWidth), 0, maxCol);
    const double lastCol = std::trunc((e - header_.west) / header_.cellWidth);
    r.lastColumn = clampIndex(lastCol, 0, maxCol + 1);
    if (std::abs(e - (header_.west + r.lastColumn * header_.cellWidth)) < 1e-6) --r.lastColumn;
    r.lastColumn = std::min(r.lastColumn, maxCol);
    r.firstRow = clampIndex(std::trunc((header_.north - north) / header_.cellHeight), 0, maxRow);
    r.lastRow = clampIndex(std::trunc((header_.north - south) / header_.cellHeight), 0, maxRow + 1);
    if (std::abs(south - (header_.north - r.lastRow * header_.cellHeight)) < 1e-6) --r.lastRow;
    r.lastRow = std::min(r.lastRow, maxRow);
    return r;
}

SeaChartReader::Entry SeaChartReader::cellEntry(int row, int column, std::uint32_t& offset) {
    if (row < 0 || column < 0 || row >= header_.rows || column >= header_.columns) return Entry::Error;
    const std::uint64_t at = kHeaderBytes + 4ULL * (static_cast<std::uint64_t>(column) +
                                                    static_cast<std::uint64_t>(row) * static_cast<std::uint64_t>(header_.columns));
    std::uint32_t v = 0;
    if (!source_.readU32(at, v)) return Entry::Error;
    if (v == 0) return Entry::Sea;
    if (v == 1) return Entry::Land;
    if (v == kReaderErrorCode || v < at || v > source_.size()) return Entry::Error;
    offset = v;
    return Entry::Record;
}

bool SeaChartReader::readRecord(std::uint32_t offset, const PolygonSink& sink) {
    std::uint32_t count = 0;
    std::uint64_t at = offset;
    if (!source_.readU32(at, count)) return false;
    at += 4;
    // Every polygon needs at least its 4-byte point count: a count the file cannot hold is damage.
    if (static_cast<std::uint64_t>(count) * 4 > source_.size() - at) return false;
    for (std::uint32_t p = 0; p < count; ++p) {
        std::uint32_t n = 0;
        if (!source_.readU32(at, n)) return false;
        at += 4;
        if (n > kSeaChartMaxPolygonPoints) return false;
        const std::size_t bytes = static_cast<std::size_t>(n) * 8;
        // The buffer grows to the largest polygon and stays (nothing cleared per polygon).
        if (points_.size() < 2 * static_cast<std::size_t>(n)) points_.resize(2 * static_cast<std::size_t>(n));
        const std::span<std::int32_t> points(points_.data(), 2 * static_cast<std::size_t>(n));
        if constexpr (std::endian::native == std::endian::little) {
            // The file's little-endian words are the points as they are: read in place.
            if (!source_.read(at, std::as_writable_bytes(points))) return false;
            at += bytes;
        } else {
            raw_.resize(bytes);
            if (!source_.read(at, raw_)) return false;
            at += bytes;
            for (std::size_t i = 0; i < points.size(); ++i) {
                std::uint32_t u = 0;
                for (std::size_t k = 0; k < 4; ++k) u |= std::to_integer<std::uint32_t>(raw_[4 * i + k]) << (8 * k);
                points[i] = static_cast<std::int32_t>(u);
            }
        }
        sink(points);
    }
    return true;
}

}  // namespace corvane
