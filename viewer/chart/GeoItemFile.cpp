// GEO item file: 128-byte header of int32 (44 north x Sy, 48 south x Sy, 52 east x Sx, 56 west x Sx,
// 60 Sy, 64 Sx); from 128 one int32 list offset per 1 x 1 degree cell, row-major from the north;
// an item list is items back to back, each: uint16 length (1..500; 0, 0xFFFF or above 500 ends the
// list), class byte, int32 lon x Sx, int32 lat x Sy, uint8 name count k, k x (uint8 language,
// uint16 offset in the item, uint8 length), then the UTF-8 names.
#include "GeoItemFile.h"

#include "ScaleTable.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace corvane {
namespace {

// The cell index starts right after the header, and every list offset read from it is an absolute
// position in the source.
constexpr std::uint64_t kGeoHeaderBytes = 128;
// Length 2, class 1, longitude 4, latitude 4 and name count 1 make 12 bytes, so the name
// descriptors start at byte 12.
constexpr std::size_t kItemFixedBytes = 12;
// This also sizes buf, so an item longer than this cannot be read and ends its list.
constexpr std::size_t kMaxItemBytes = 500;
// At most three descriptors are looked at, even when the count byte says more.
constexpr std::size_t kMaxNames = 3;
// A damaged index may point every cell at one long list: bound the work of one redraw.
constexpr std::size_t kMaxItemsScanned = 200000;

// Little-endian; callers read only at 3 and 7, inside the fixed part that every accepted item has.
std::int32_t get32(const std::array<std::byte, kMaxItemBytes>& b, std::size_t at) {
    return static_cast<std::int32_t>(std::to_integer<std::uint32_t>(b[at]) | (std::to_integer<std::uint32_t>(b[at + 1]) << 8) |
                                     (std::to_integer<std::uint32_t>(b[at + 2]) << 16) |
                                     (std::to_integer<std::uint32_t>(b[at + 3]) << 24));
}

// Longest prefix of at most max bytes that ends on a UTF-8 character boundary.
std::string utf8Prefix(std::string s, std::size_t max) {
    if (s.size() <= max) return s;
    std::size_t n = max;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    s.resize(n);
    return s;
}

int truncClamp(double v, int lo, int hi) {
    // Truncates toward zero and then clamps; NaN fails the first test and gives lo, and -0.7 gives
    // 0.
    v = std::trunc(v);
    if (!(v >= lo)) return lo;
    if (v > hi) return hi;
    return static_cast<int>(v);
}

}  // namespace

bool readGeoHeader(ByteSource& source, GeoHeader& h) {
    if (!source.readI32(44, h.north) || !source.readI32(48, h.south) || !source.readI32(52, h.east) ||
        !source.readI32(56, h.west) || !source.readI32(60, h.latScale) || !source.readI32(64, h.lonScale)) {
        return false;
    }
    // Both scales are divisors below; zero would divide by zero.
    if (h.latScale <= 0 || h.lonScale <= 0) return false;
    // Whole scale units from west to east, plus one when west is off a boundary: with scale 10,
    // west -5 and east 25 give 2 - 0 + 1 = 3.
    const std::int64_t cols = std::int64_t{h.east} / h.lonScale - std::int64_t{h.west} / h.lonScale +
                              (h.west % h.lonScale != 0 ? 1 : 0);
    const std::int64_t rows = std::int64_t{h.north} / h.latScale - std::int64_t{h.south} / h.latScale +
                              (h.south % h.latScale != 0 ? 1 : 0);
    // The caps bound cols x rows, so the index size below cannot overflow, and an empty or
    // oversized grid is refused.
    if (cols <= 0 || rows <= 0 || cols > 3600 || rows > 1800) return false;
    h.columns = static_cast<int>(cols);
    h.rows = static_cast<int>(rows);
    const auto indexBytes = 4ULL * static_cast<std::uint64_t>(cols * rows);
    // Split in two so size - indexBytes never wraps: header and whole index must fit in the
    // source.
    return indexBytes <= source.size() && kGeoHeaderBytes <= source.size() - indexBytes;
}

bool geoScaleFilter(std::uint8_t classByte, int level) {
    // Class 1 and 2 items hide category 1 below level 3 and from level 7, and category 0 from
    // level 5. Other classes show nothing at levels 0 and 1, then admit more categories as the
    // level rises.
    const int cls = classByte & 0x3F;
    const int cat = classByte >> 6;
    if (cls == 1 || cls == 2) {
        if (level < 3 && cat == 1) return false;
        if (level >= 5 && cat == 0) return false;
        if (level >= 7 && cat == 1) return false;
        return true;
    }
    if (level <= 1) return false;
    if (level <= 3) return cat == 0;
    if (level == 4) return cat <= 1;
    if (level <= 6) return cat <= 2;
    return true;
}

std::vector<GeoItem> collectGeoItems(ByteSource& source, const GeoHeader& header, const GeoViewBox& box, int level,
                                     int language, std::size_t maxItems) {
    std::vector<GeoItem> items;
    const double w = box.west;
    const double e = box.east;
    double n = box.north;
    // A north beyond a pole is folded back by 180 before the first row is chosen.
    if (n > 90) n -= 180;
    else if (n < -90) n += 180;
    // Column 0 is 180 degrees west, so a west of -170.5 gives column 9; a west below -180 is
    // shifted by 360 first.
    const int firstCol = truncClamp(w + 180 + (w < -180 ? 360 : 0), 0, 360);
    const int firstRow = truncClamp(90 - n, 0, 180);
    // Cells spanned, inclusive: west 10.2 and east 12.9 give 12 - 10 + 1 = 3 columns.
    const int ncols = std::min(360, truncClamp(std::abs(std::trunc(e) - std::trunc(w)), 0, 1000) + 1);
    const int nrows = std::min(180, truncClamp(std::abs(std::trunc(box.north) - std::trunc(box.south)), 0, 1000) + 1);
    std::size_t scanned = 0;
    std::array<std::byte, kMaxItemBytes> buf{};

    for (int i = 0; i < nrows; ++i) {
        int row = firstRow + i;
        // Rows and columns wrap around, and cells outside the file's own grid are skipped.
        if (row > 179) row -= 180;
        if (row < 0 || row >= header.rows) continue;
        for (int j = 0; j < ncols; ++j) {
            int col = firstCol + j;
            if (col >= 360) col -= 360;
            if (col < 0 || col >= header.columns) continue;
            // The index is row-major with header.columns entries per row.
            const std::uint64_t entryAt = kGeoHeaderBytes + 4ULL * (static_cast<std::uint64_t>(row) * static_cast<std::uint64_t>(header.columns) +
                                                                   static_cast<std::uint64_t>(col));
            std::int32_t list = 0;
            // An offset of zero or less marks an empty cell.
            if (!source.readI32(entryAt, list) || list <= 0) continue;
            std::uint64_t at = static_cast<std::uint32_t>(list);
            // The counter is shared by all cells, so the bound covers the whole call.
            while (scanned < kMaxItemsScanned) {
                std::uint16_t len = 0;
                if (!source.readU16(at, len)) break;
                if (len == 0 || len == 0xFFFF || len > kMaxItemBytes) break;
                // An item shorter than its fixed part, or running past the end, ends the list.
                if (len < kItemFixedBytes || !source.read(at, std::span(buf.data(), len))) break;
                ++scanned;
                const std::size_t itemLen = len;
                // The item is stepped over before filtering, so a hidden item still leads to the
                // next one.
                at += itemLen;
                const auto classByte = std::to_integer<std::uint8_t>(buf[2]);
                if (!geoScaleFilter(classByte, level)) continue;
                GeoItem item;
                item.classByte = classByte;
                item.lon = get32(buf, 3);
                item.lat = get32(buf, 7);
                const std::size_t k = std::min<std::size_t>(std::to_integer<std::size_t>(buf[11]), kMaxNames);
                // The name in the language, else the English one, else the first.
                int chosenRank = 3;
                // Each descriptor must lie wholly inside the item.
                for (std::size_t m = 0; m < k && 12 + 4 * m + 4 <= itemLen; ++m) {
                    const std::size_t d = 12 + 4 * m;
                    const int lang = std::to_integer<int>(buf[d]);
                    const std::size_t off = std::to_integer<std::size_t>(buf[d + 1]) | (std::to_integer<std::size_t>(buf[d + 2]) << 8);
                    const std::size_t nameLen = std::to_integer<std::size_t>(buf[d + 3]);
                    if (off > itemLen || nameLen > itemLen - off) continue;   // name outside its item
                    // Rank 0 is the asked language, 1 English and 2 the first descriptor; rank 3
                    // is never taken. With language 2 and descriptors [0, 1], English wins and the
                    // second is skipped.
                    const int rank = lang == language ? 0 : lang == kGeoEnglish ? 1 : m == 0 ? 2 : 3;
                    if (rank >= chosenRank) continue;
                    item.name.assign(reinterpret_cast<const char*>(buf.data() + off), nameLen);
                    chosenRank = rank;
                    if (rank == 0) break;
                }
                item.name = utf8Prefix(std::move(item.name), kGeoNameMaxBytes);
                items.push_back(std::move(item));
                // Reaching maxItems ends the whole collection, not just this cell.
                if (items.size() >= maxItems) return items;
            }
        }
    }
    return items;
}

std::vector<bool> declutterGeoItems(const std::vector<GeoItem>& items, int level) {
    constexpr int kHidden = -99;
    const int l = std::clamp(level, 0, kScaleLevels - 1);
    // 12 pixels in millionths of a degree of latitude at this level.
    const auto d = static_cast<std::int64_t>(static_cast<double>(ScaleTable[static_cast<std::size_t>(l)].ringInterval) *
                                             1e6 / 60 / 60 * 12);
    // Only the first 32000 items are compared; later ones stay hidden in the result.
    const int n = static_cast<int>(std::min<std::size_t>(items.size(), 32000));
    // Per item: -1 for no neighbour, an item index for a link, kHidden for hidden.
    std::vector<int> link(static_cast<std::size_t>(n), -1);
    const auto cls = [&](int i) { return items[static_cast<std::size_t>(i)].classByte; };
    for (int s = 0; s < n; ++s) {
        const auto& is = items[static_cast<std::size_t>(s)];
        // Classes 1 and 2 never start a comparison, but they can still be the neighbour t of
        // another item.
        if (is.itemClass() == 1 || is.itemClass() == 2) continue;
        const auto width = d * static_cast<std::int64_t>(is.name.size());
        for (int t = s + 1; t < n; ++t) {
            const auto& it = items[static_cast<std::size_t>(t)];
            // A collision is closer than d in latitude and, in longitude, closer than d times the
            // byte length of s's name, so longer labels claim more width.
            if (std::llabs(std::int64_t{is.lat} - it.lat) < d && std::llabs(std::int64_t{is.lon} - it.lon) < width) {
                const int v = link[static_cast<std::size_t>(s)];
                // When s has no link or links forward, t joins s's chain and s points to t; when s
                // already links back, s is hidden.
                if (v == -1 || v >= s) {
                    link[static_cast<std::size_t>(t)] = v == -1 ? s : v;
                    link[static_cast<std::size_t>(s)] = t;
                } else {
                    link[static_cast<std::size_t>(s)] = kHidden;
                }
            }
        }
        int r = link[static_cast<std::size_t>(s)];
        if (r <= 0) continue;
        int current = s;
        auto a = cls(s);
        // The chain is walked, keeping the larger class byte and hiding the other, with ties
        // hiding the later one. The guard stops the walk after n + 1 steps if the links loop.
        for (int guard = 0; guard <= n; ++guard) {
            auto b = cls(r);
            if (a < b) {
                link[static_cast<std::size_t>(current)] = kHidden;
            } else {
                link[static_cast<std::size_t>(r)] = kHidden;
                b = a;
            }
            r = link[static_cast<std::size_t>(r)];
            if (r == -1 || r == kHidden || r == current || r < 0) break;
            current = r;
            a = b;
        }
    }
    // Sized to all items, so those past the 32000 limit read false.
    std::vector<bool> shown(items.size(), false);
    for (int i = 0; i < n; ++i) shown[static_cast<std::size_t>(i)] = link[static_cast<std::size_t>(i)] != kHidden;
    return shown;
}

}  // namespace corvane
