// Crafted world sea chart and GEO item files for the chart tests: written byte by byte from the
// file layout, independent of the data builder.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace corvane::test {

using Bytes = std::vector<std::byte>;

// Builds chart test files in memory as little-endian byte vectors and writes them to disk. put8,
// put16 and put32 append values low byte first, and set32 patches a slot already reserved. The
// fixtures use set32 to fill index tables after appending the data the entries point to.
// SeaChartFixture lays out a 36-byte header, one 4-byte entry per grid cell and polygon records.
// GeoFixture lays out a 128-byte header, a 360 x 180 cell index and per-cell item lists built by
// geoItemBytes, and writeFile stores either result.
inline void put8(Bytes& b, std::uint32_t v) { b.push_back(static_cast<std::byte>(v & 0xFF)); }
inline void put16(Bytes& b, std::uint32_t v) {
    put8(b, v);
    put8(b, v >> 8);
}
inline void put32(Bytes& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
// Overwrites four bytes at offset at, low byte first. b must already be at least at + 4 bytes
// long.
inline void set32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) b[at + i] = static_cast<std::byte>((v >> (8 * i)) & 0xFF);
}

struct LatLon {
    double lat;
    double lon;
};
using Polygon = std::vector<LatLon>;

// A coastline file with the whole world as the grid (scale 1e6 per degree, north 90, west -180).
struct SeaChartFixture {
    // Cell size in degrees; rows, columns and the header's cell size all follow from it.
    double cellDeg = 1.0;
    std::map<std::pair<int, int>, bool> landCells;                      // (row, col) -> whole land
    std::map<std::pair<int, int>, std::vector<Polygon>> polygonCells;   // (row, col) -> record

    int columns() const { return static_cast<int>(std::lround(360.0 / cellDeg)); }
    int rows() const { return static_cast<int>(std::lround(180.0 / cellDeg)); }
    // Rows count down from latitude 90 and columns up from longitude -180. With 1-degree cells,
    // latitude 52.3 and longitude 4.5 give row 37 and column 184.
    static int row(double lat, double cell) { return static_cast<int>(std::floor((90.0 - lat) / cell)); }
    static int col(double lon, double cell) { return static_cast<int>(std::floor((lon + 180.0) / cell)); }
    void land(double lat, double lon) { landCells[{row(lat, cellDeg), col(lon, cellDeg)}] = true; }
    // A polygon is filed only under the cell of its first point, even if it reaches into others. p
    // must not be empty.
    void polygon(const Polygon& p) {
        polygonCells[{row(p.front().lat, cellDeg), col(p.front().lon, cellDeg)}].push_back(p);
    }

    // Row-major entry after the 36-byte header. Row 37, column 184 at 1-degree cells gives 36 + 4
    // * (184 + 37 * 360) = 54052.
    std::size_t indexAt(int r, int c) const { return 36 + 4 * static_cast<std::size_t>(c + r * columns()); }

    Bytes bytes() const {
        constexpr double s = 1e6;
        Bytes b;
        const auto cell = static_cast<std::uint32_t>(std::lround(cellDeg * s));
        // Nine header words stored as 32-bit two's complement, so the negative bounds appear as
        // their unsigned bit pattern.
        for (std::int64_t v : {std::int64_t{1000000}, std::int64_t{90000000}, std::int64_t{-90000000},
                               std::int64_t{180000000}, std::int64_t{-180000000}, std::int64_t{cell},
                               std::int64_t{cell}, std::int64_t{0}, std::int64_t{columns()}}) {
            put32(b, static_cast<std::uint32_t>(v));
        }
        // The index table starts zeroed; cells that are neither land nor polygon keep entry 0.
        b.resize(36 + 4 * static_cast<std::size_t>(columns() * rows()), std::byte{0});
        for (const auto& [rc, isLand] : landCells) {
            if (isLand) set32(b, indexAt(rc.first, rc.second), 1);
        }
        // Polygon cells are written after land cells, so a cell in both maps ends up pointing at
        // its record. The entry holds the record's byte offset from the file start.
        for (const auto& [rc, polys] : polygonCells) {
            set32(b, indexAt(rc.first, rc.second), static_cast<std::uint32_t>(b.size()));
            put32(b, static_cast<std::uint32_t>(polys.size()));
            for (const auto& poly : polys) {
                put32(b, static_cast<std::uint32_t>(poly.size()));
                for (const auto& p : poly) {
                    // Coordinates are rounded to millionths of a degree and stored latitude first.
                    put32(b, static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(p.lat * s))));
                    put32(b, static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(p.lon * s))));
                }
            }
        }
        return b;
    }
};

struct GeoName {
    int language;
    std::string text;
};
struct GeoFixtureItem {
    int itemClass = 0;
    int category = 0;
    double lon = 0;
    double lat = 0;
    std::vector<GeoName> names;
};

inline Bytes geoItemBytes(const GeoFixtureItem& item) {
    Bytes b;
    // Item length counts the 12-byte fixed part, a 4-byte entry per name and the text bytes. One
    // name 'AB' gives 12 + 4 + 2 = 18.
    std::size_t len = 12 + 4 * item.names.size();
    for (const auto& n : item.names) len += n.text.size();
    put16(b, static_cast<std::uint32_t>(len));
    // Class keeps its low six bits, and category fills the bits above them in the same byte.
    put8(b, static_cast<std::uint32_t>((item.itemClass & 0x3F) | (item.category << 6)));
    put32(b, static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(item.lon * 1e6))));
    put32(b, static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(item.lat * 1e6))));
    put8(b, static_cast<std::uint32_t>(item.names.size()));
    // Each name entry stores the language, the text's offset from the item start and its length.
    // Texts follow all entries in the same order, so a lone 'AB' starts at offset 16.
    std::size_t at = 12 + 4 * item.names.size();
    for (const auto& n : item.names) {
        put8(b, static_cast<std::uint32_t>(n.language));
        put16(b, static_cast<std::uint32_t>(at));
        put8(b, static_cast<std::uint32_t>(n.text.size()));
        at += n.text.size();
    }
    for (const auto& n : item.names) {
        for (char ch : n.text) b.push_back(static_cast<std::byte>(ch));
    }
    return b;
}

// A GEO item file of 1 x 1 degree cells (360 x 180); each item goes into its cell's list, or a
// cell's list is given raw (to craft damaged lists).
struct GeoFixture {
    std::vector<GeoFixtureItem> items;
    std::map<int, Bytes> rawLists;   // cell index -> list bytes

    static int cellOf(double lon, double lat) {
        // Cell index is row times 360 plus column, with rows counted from latitude 90. Longitude
        // 4.5 and latitude 52.3 give 37 * 360 + 184 = 13504.
        return static_cast<int>(std::floor(90 - lat)) * 360 + static_cast<int>(std::floor(lon + 180));
    }
    Bytes bytes() const {
        // Zero-filled 128-byte header, with the bounds and the two 1000000 cell steps written at
        // bytes 44 to 64.
        Bytes b(128, std::byte{0});
        set32(b, 44, 90000000);
        set32(b, 48, static_cast<std::uint32_t>(-90000000));
        set32(b, 52, 180000000);
        set32(b, 56, static_cast<std::uint32_t>(-180000000));
        set32(b, 60, 1000000);
        set32(b, 64, 1000000);
        b.resize(128 + 4 * 360 * 180, std::byte{0});
        // Generated items for a cell are appended after any raw bytes given for that cell.
        std::map<int, Bytes> lists = rawLists;
        for (const auto& item : items) {
            auto& l = lists[cellOf(item.lon, item.lat)];
            const auto ib = geoItemBytes(item);
            l.insert(l.end(), ib.begin(), ib.end());
        }
        // std::map order appends the lists by ascending cell index. Each index entry holds its
        // list's offset from the file start.
        for (auto& [cell, list] : lists) {
            set32(b, 128 + 4 * static_cast<std::size_t>(cell), static_cast<std::uint32_t>(b.size()));
            b.insert(b.end(), list.begin(), list.end());
            // Generated lists end with a zero two-byte length. Raw lists get no terminator, so a
            // test controls exactly how a damaged list ends.
            if (!rawLists.count(cell)) put16(b, 0);
        }
        return b;
    }
};

// Creates any missing parent directories and replaces an existing file.
inline void writeFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace corvane::test
