// Reader of the world sea chart's coastline files (header, cell index, cell records).
#pragma once

#include "ByteSource.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace corvane {

inline constexpr std::uint32_t kSeaChartMaxPolygonPoints = 21000;

struct SeaChartHeader {
    double scale = 0;          // coordinate units per degree
    double north = 0;          // degrees; rows are counted from here
    double south = 0;
    double east = 0;           // not used
    double west = 0;           // degrees; columns are counted from here
    double cellHeight = 0;     // degrees
    double cellWidth = 0;
    std::int32_t columns = 0;
    std::int32_t rows = 0;     // derived from north, south and the cell height
};

struct CellRange {
    int firstRow = 0;
    int lastRow = -1;
    int firstColumn = 0;
    int lastColumn = -1;
    bool empty() const { return lastRow < firstRow || lastColumn < firstColumn; }
};

class SeaChartReader {
public:
    enum class Entry { Sea, Land, Record, Error };
    using PolygonSink = std::function<void(std::span<const std::int32_t> latLon)>;

    explicit SeaChartReader(ByteSource& source) : source_(source) {}

    // Reads and checks the 36-byte header; false for a file that cannot be a chart.
    bool open();
    const SeaChartHeader& header() const { return header_; }

    // Cells under a box in degrees; west and east may pass +-180 (clamped), north and south are
    // limited to the file's limits by the caller.
    CellRange cellsOf(double west, double east, double south, double north) const;

    // Index entry of a cell: sea, whole land, or a record offset that lies inside the file.
    Entry cellEntry(int row, int column, std::uint32_t& offset);

    // Hands each polygon of the record at offset to sink as (lat, lon) pairs in file units. False
    // when the record is damaged (a polygon over 21000 points, a count beyond the file's end).
    bool readRecord(std::uint32_t offset, const PolygonSink& sink);

private:
    ByteSource& source_;
    SeaChartHeader header_;
    std::vector<std::int32_t> points_;
    std::vector<std::byte> raw_;
};

}  // namespace corvane
