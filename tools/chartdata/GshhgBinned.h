// Reader of GMT's binned GSHHG shoreline files (netCDF) and assembly of each bin's dry area.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace corvane::chartdata {

// A point inside one bin, in units of bin size / 65535 from the bin's south-west corner.
struct BinPoint {
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    friend bool operator==(const BinPoint&, const BinPoint&) = default;
};
using BinRing = std::vector<BinPoint>;

struct BinArea {
    enum class Kind { Empty, Full, Rings } kind = Kind::Empty;
    std::vector<BinRing> rings;   // filled with the even-odd rule: lake rings are holes
};

class GshhgBinned {
public:
    // Loads every variable of the file; false with a message in error() when the file is unusable.
    bool load(const std::string& path);
    const std::string& error() const { return error_; }

    int binsPerRow() const { return nx_; }
    int binRows() const { return ny_; }
    int binSizeMinutes() const { return binMinutes_; }
    double binSizeDegrees() const { return binMinutes_ / 60.0; }

    // Dry area of bin b: land, islands in lakes; lakes of at least minLakeKm2 are holes,
    // smaller lakes count as land.
    BinArea assemble(int bin, double minLakeKm2) const;

    // Area in km2 of the GSHHS polygon with the given id (0 when unknown).
    double polygonArea(std::int64_t id) const;

private:
    bool cornerLevels(int bin, double minLakeKm2, int (&levels)[4]) const;

    std::string error_;
    int nx_ = 0;
    int ny_ = 0;
    int binMinutes_ = 0;
    std::vector<std::int64_t> nodeInfo_, firstSeg_, nSeg_, segInfo_, segStart_, segAnt_, segGid_;
    std::vector<std::int64_t> parent_, nodePoly_;
    std::vector<double> area_, areaScale_;
    std::vector<std::int64_t> dx_, dy_;
};

}  // namespace corvane::chartdata
