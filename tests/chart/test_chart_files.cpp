// Coastline and GEO item file readers against crafted and damaged files.
#include "ChartFixtures.h"
#include "chart/GeoItemFile.h"
#include "chart/SeaChartFile.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace corvane {
namespace {

using test::Bytes;
using test::GeoFixture;
using test::GeoFixtureItem;
using test::SeaChartFixture;

// Result of reading one cell; the defaults (Sea, recordOk false, no polygons) stay when the open
// fails or the cell is not a record, so entry and recordOk mean something only when opened is
// true.
struct ReadResult {
    bool opened = false;
    SeaChartReader::Entry entry = SeaChartReader::Entry::Sea;
    bool recordOk = false;
    std::vector<std::size_t> polygonSizes;
};

// Opens a reader over the bytes and stops at a failed open. It then asks for the cell's index
// entry, and only for a Record entry reads the record at the offset that cellEntry wrote back.
// Each polygon arrives as a flat int32 span of two values per point, so a 4-point square (8
// values) is stored as 4.
ReadResult readCell(const Bytes& bytes, int row, int col) {
    MemoryByteSource src(bytes);
    SeaChartReader reader(src);
    ReadResult r;
    r.opened = reader.open();
    if (!r.opened) return r;
    // Filled by cellEntry; it is only read when the entry is Record.
    std::uint32_t offset = 0;
    r.entry = reader.cellEntry(row, col, offset);
    if (r.entry == SeaChartReader::Entry::Record) {
        r.recordOk = reader.readRecord(offset, [&](std::span<const std::int32_t> ll) { r.polygonSizes.push_back(ll.size() / 2); });
    }
    return r;
}

// Builds a fixture for the 1-degree cell whose south-west corner is (lat, lon). It holds a square
// inset 0.2 degrees from each side, plus one whole-land cell centred 1.5 degrees north, which is
// the next cell up.
SeaChartFixture squareAt(double lat, double lon, std::size_t extraPoints = 0) {
    SeaChartFixture f;
    test::Polygon p{{lat + 0.2, lon + 0.2}, {lat + 0.2, lon + 0.8}, {lat + 0.8, lon + 0.8}, {lat + 0.8, lon + 0.2}};
    // Extra points lie on the mid-latitude lat+0.5, running east from the west edge at steps of
    // 0.5/(n+1) degrees. With n = 1 that is one point at lon+0.45.
    for (std::size_t i = 0; i < extraPoints; ++i) p.push_back({lat + 0.5, lon + 0.2 + 0.5 * static_cast<double>(i) / (extraPoints + 1)});
    f.polygon(p);
    f.land(lat + 1.5, lon + 0.5);
    return f;
}

TEST(SeaChartReader, ReadsCellsOfACraftedFile) {
    const auto f = squareAt(22.0, 114.0);
    const Bytes b = f.bytes();
    // Cell size 1 degree; 22.5 N / 114.5 E is the centre of the cell holding the square.
    const int row = SeaChartFixture::row(22.5, 1);
    const int col = SeaChartFixture::col(114.5, 1);
    const auto rec = readCell(b, row, col);
    ASSERT_TRUE(rec.opened);
    EXPECT_EQ(rec.entry, SeaChartReader::Entry::Record);
    EXPECT_TRUE(rec.recordOk);
    // One polygon of the square's four corners, so no extra points were added.
    EXPECT_EQ(rec.polygonSizes, std::vector<std::size_t>{4});
    // Row - 1 is the land cell squareAt put at 23.5 N, so rows count upward toward the south.
    EXPECT_EQ(readCell(b, row - 1, col).entry, SeaChartReader::Entry::Land);
    // Row + 1 (21.5 N) has no data in the fixture and reads as open sea.
    EXPECT_EQ(readCell(b, row + 1, col).entry, SeaChartReader::Entry::Sea);
}

TEST(SeaChartReader, RefusesDamagedFiles) {
    const auto base = squareAt(22.0, 114.0);
    const int row = SeaChartFixture::row(22.5, 1);
    const int col = SeaChartFixture::col(114.5, 1);
    // Byte position of this cell's 32-bit index entry; most cases overwrite it with a damaged
    // offset.
    const std::size_t entry = base.indexAt(row, col);
    // The entry and recordOk fields are only compared for cases that open, so the ones that refuse
    // to open leave them at their defaults.
    struct Case {
        const char* legend;
        std::function<void(Bytes&)> damage;
        bool opens;
        SeaChartReader::Entry entry = SeaChartReader::Entry::Error;
        bool recordOk = false;
    };
    // The last record ends the file as a polygon count, then a point count, then 8 bytes per
    // point. With the 4-point square that puts the point count at size - 4*8 - 4 and the polygon
    // count 4 bytes earlier. Cases that damage the offset give Error from cellEntry. An offset
    // exactly at the end passes as Record, and the record read then fails. Header damage (fields
    // at bytes 0, 24 and 32, header of 36 bytes) refuses the open.
    const Case cases[] = {
        {.legend = "offset beyond the end of the file",
         .damage = [&](Bytes& b) { test::set32(b, entry, static_cast<std::uint32_t>(b.size() + 1)); },
         .opens = true, .entry = SeaChartReader::Entry::Error, .recordOk = false},
        {.legend = "offset before its own index entry",
         .damage = [&](Bytes& b) { test::set32(b, entry, static_cast<std::uint32_t>(entry - 4)); },
         .opens = true, .entry = SeaChartReader::Entry::Error, .recordOk = false},
        {.legend = "the reader's error value 5",
         .damage = [&](Bytes& b) { test::set32(b, entry, 5); },
         .opens = true, .entry = SeaChartReader::Entry::Error, .recordOk = false},
        {.legend = "offset exactly at the end: count cannot be read",
         .damage = [&](Bytes& b) { test::set32(b, entry, static_cast<std::uint32_t>(b.size())); },
         .opens = true, .entry = SeaChartReader::Entry::Record, .recordOk = false},
        {.legend = "polygon of 21001 points",
         .damage = [&](Bytes& b) { test::set32(b, b.size() - 4 * 8 - 4, 21001); },
         .opens = true, .entry = SeaChartReader::Entry::Record, .recordOk = false},
        {.legend = "point count larger than the bytes left",
         .damage = [&](Bytes& b) { test::set32(b, b.size() - 4 * 8 - 4, 20000); },
         .opens = true, .entry = SeaChartReader::Entry::Record, .recordOk = false},
        {.legend = "polygon count of four billion",
         .damage = [&](Bytes& b) { test::set32(b, b.size() - 4 * 8 - 8, 0xFFFFFFFFu); },
         .opens = true, .entry = SeaChartReader::Entry::Record, .recordOk = false},
        {.legend = "last point cut off",
         .damage = [&](Bytes& b) { b.resize(b.size() - 3); },
         .opens = true, .entry = SeaChartReader::Entry::Record, .recordOk = false},
        {.legend = "scale zero", .damage = [](Bytes& b) { test::set32(b, 0, 0); }, .opens = false},
        {.legend = "negative cell width", .damage = [](Bytes& b) { test::set32(b, 24, static_cast<std::uint32_t>(-1000000)); }, .opens = false},
        {.legend = "no columns", .damage = [](Bytes& b) { test::set32(b, 32, 0); }, .opens = false},
        {.legend = "index larger than the file", .damage = [](Bytes& b) { test::set32(b, 32, 100000); }, .opens = false},
        {.legend = "header only", .damage = [](Bytes& b) { b.resize(36); }, .opens = false},
        {.legend = "empty file", .damage = [](Bytes& b) { b.clear(); }, .opens = false},
    };
    // Every case damages a fresh copy of the base bytes, so the cases cannot affect each other.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        Bytes b = base.bytes();
        c.damage(b);
        const auto r = readCell(b, row, col);
        EXPECT_EQ(r.opened, c.opens);
        // A file that opened although it should not has already failed the test above, so its
        // entry is not compared as well.
        if (!c.opens || !r.opened) continue;
        EXPECT_EQ(r.entry, c.entry);
        EXPECT_EQ(r.recordOk, c.recordOk);
    }
}

// With 10-degree cells the world is 18 rows by 36 columns. Rows count from 90 N and columns from
// 180 W.
TEST(SeaChartReader, CellsOfABoxFollowTheGridEdges) {
    SeaChartFixture f;
    f.cellDeg = 10;
    const Bytes b = f.bytes();
    MemoryByteSource src(b);
    SeaChartReader reader(src);
    ASSERT_TRUE(reader.open());
    struct Case {
        const char* legend;
        double west, east, south, north;
        CellRange expect;
    };
    // Worked example, second case: north 10 gives row (90-10)/10 = 8. South 0 lands on the border
    // of row 9, which is dropped. West -10 gives column 17, and east 20 lands on the border of
    // column 20, so the last column is 19. The antimeridian case clamps east 200 to 180, which
    // gives column 35 only.
    const Case cases[] = {
        {"whole world", -180, 180, -90, 90, {0, 17, 0, 35}},
        {"east edge on a cell border drops that column", -10, 20, 0, 10, {8, 8, 17, 19}},
        {"south edge on a row border drops that row", 0, 5, 20, 30, {6, 6, 18, 18}},
        {"box beyond the antimeridian is clamped", 170, 200, -5, 5, {8, 9, 35, 35}},
        {"box west of -180 is clamped", -200, -175, -5, 5, {8, 9, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        const auto r = reader.cellsOf(c.west, c.east, c.south, c.north);
        EXPECT_EQ(r.firstRow, c.expect.firstRow);
        EXPECT_EQ(r.lastRow, c.expect.lastRow);
        EXPECT_EQ(r.firstColumn, c.expect.firstColumn);
        EXPECT_EQ(r.lastColumn, c.expect.lastColumn);
    }
}

// The same reader runs over a file on disk. readU32 must refuse a read that starts 2 bytes before
// the end and accept one that ends exactly at the end.
TEST(SeaChartReader, FileSourceReadsFromDiskAndStopsAtTheEnd) {
    const auto dir = std::filesystem::temp_directory_path() / "corvane_chart_files_test";
    const auto path = dir / "chart.bin";
    test::writeFile(path, squareAt(22.0, 114.0).bytes());
    FileByteSource file(path.string());
    ASSERT_TRUE(file.isOpen());
    SeaChartReader reader(file);
    EXPECT_TRUE(reader.open());
    std::uint32_t v = 0;
    EXPECT_FALSE(file.readU32(file.size() - 2, v));
    EXPECT_TRUE(file.readU32(file.size() - 4, v));
    // A missing file leaves the source closed, and a reader over a closed source refuses to open.
    FileByteSource missing((dir / "missing.bin").string());
    EXPECT_FALSE(missing.isOpen());
    SeaChartReader none(missing);
    EXPECT_FALSE(none.open());
    std::filesystem::remove_all(dir);
}

// Reads the header first and gives an empty list when it is refused. Otherwise it returns the
// items that collectGeoItems finds in the box for that level and language.
std::vector<GeoItem> collect(const Bytes& b, GeoViewBox box, int level, int language) {
    MemoryByteSource src(b);
    GeoHeader h;
    if (!readGeoHeader(src, h)) return {};
    return collectGeoItems(src, h, box, level, language);
}

TEST(GeoItemReader, ChoosesTheNameOfTheLanguage) {
    GeoFixture f;
    // Names are keyed by language number 0, 1 or 2. The first item has all three names; the second
    // has only the 0 name.
    f.items.push_back({.itemClass = 6, .category = 0, .lon = 114.17, .lat = 22.28,
                       .names = {{0, "Hong Kong"}, {1, "香港"}, {2, "香港"}}});
    f.items.push_back({.itemClass = 6, .category = 0, .lon = 114.5, .lat = 22.6, .names = {{0, "Only English"}}});
    // Here the language-2 name comes before the 0 name, so the test shows that lookup does not
    // depend on the order of the names in the item.
    f.items.push_back({.itemClass = 6, .category = 0, .lon = 114.6, .lat = 22.7, .names = {{2, "深圳"}, {0, "Shenzhen"}}});
    const Bytes b = f.bytes();
    const GeoViewBox box{113.5, 115.5, 21.5, 23.5};
    struct Case {
        const char* legend;
        int language;
        const char* first;
        const char* second;
        const char* third;
    };
    const Case cases[] = {
        {"English", 0, "Hong Kong", "Only English", "Shenzhen"},
        {"Traditional Chinese, else the English name", 1, "香港", "Only English", "Shenzhen"},
        {"Simplified Chinese", 2, "香港", "Only English", "深圳"},
        {"unknown language number: the English name", 7, "Hong Kong", "Only English", "Shenzhen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        const auto items = collect(b, box, 7, c.language);
        // Items come back in the order they were stored, which is why they can be checked by
        // index.
        ASSERT_EQ(items.size(), 3u);
        EXPECT_EQ(items[0].name, c.first);
        EXPECT_EQ(items[1].name, c.second);
        EXPECT_EQ(items[2].name, c.third);
        // Coordinates are integers in millionths of a degree: 114.17 becomes 114170000.
        EXPECT_EQ(items[0].lon, 114170000);
        EXPECT_EQ(items[0].lat, 22280000);
    }
}

TEST(GeoItemReader, DamagedListsEndQuietly) {
    // One well-formed item. The damaged cases either append bytes after it, which then read as the
    // next item's start, or patch it in place.
    const auto item = test::geoItemBytes({.itemClass = 6, .category = 0, .lon = 10.5, .lat = 50.5, .names = {{0, "Good"}}});
    const int cell = GeoFixture::cellOf(10.5, 50.5);
    struct Case {
        const char* legend;
        Bytes list;
        std::vector<std::string> expect;
    };
    // The first two tail bytes read as a little-endian length: {0xF5, 0x01} is 501, which is over
    // 500. {5, 0} is 5, shorter than the fixed part. {100, 0} reaches past the end of the list.
    auto withTail = [&](std::initializer_list<std::uint8_t> tail) {
        Bytes b = item;
        for (auto t : tail) b.push_back(static_cast<std::byte>(t));
        return b;
    };
    Bytes nameOutside = item;
    nameOutside[12 + 3] = std::byte{200};   // name length runs past the item
    Bytes fourNames = item;
    fourNames[11] = std::byte{9};           // more names than the item has: only real ones are read
    // In every tail case the good item before the damage is still returned, and reading stops
    // there without an error.
    const Case cases[] = {
        {"length 0 ends the list", withTail({0, 0, 6, 1, 2}), {"Good"}},
        {"length 0xFFFF ends the list", withTail({0xFF, 0xFF}), {"Good"}},
        {"length above 500 ends the list", withTail({0xF5, 0x01, 6}), {"Good"}},
        {"length shorter than the fixed part ends the list", withTail({5, 0, 6, 0, 0}), {"Good"}},
        {"item running past the end of the file", withTail({100, 0, 6}), {"Good"}},
        {"name outside its item gives an empty name", nameOutside, {""}},
        {"name count above the directory", fourNames, {"Good"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        GeoFixture f;
        // Replaces the fixture's list for the item's cell with the raw bytes, so the damage
        // reaches the reader unchanged.
        f.rawLists[cell] = c.list;
        const auto items = collect(f.bytes(), GeoViewBox{10, 11, 50, 51}, 7, 0);
        std::vector<std::string> names;
        for (const auto& i : items) names.push_back(i.name);
        EXPECT_EQ(names, c.expect);
    }
}

TEST(GeoItemReader, LongNamesAreCutOnACharacterBoundary) {
    std::string longName;
    // 40 three-byte characters, 120 bytes in all.
    for (int i = 0; i < 40; ++i) longName += "港";   // 3 bytes each: 120 bytes
    GeoFixture f;
    f.items.push_back({.itemClass = 6, .category = 0, .lon = 1.5, .lat = 1.5, .names = {{0, longName}}});
    const auto items = collect(f.bytes(), GeoViewBox{1, 2, 1, 2}, 7, 0);
    ASSERT_EQ(items.size(), 1u);
    // 99 bytes is exactly 33 whole characters. A cut inside a character would leave a length that
    // is not a multiple of 3.
    EXPECT_EQ(items[0].name.size(), 99u);
    EXPECT_EQ(items[0].name, longName.substr(0, 99));
}

// Each case patches one 32-bit header field in a valid empty fixture: the latitude scale at byte
// 60, the longitude scale at byte 64, and the cell count at byte 52.
TEST(GeoItemReader, DamagedHeadersAreRefused) {
    struct Case {
        const char* legend;
        std::size_t at;
        std::uint32_t value;
    };
    const Case cases[] = {
        {"latitude scale zero", 60, 0},
        {"negative longitude scale", 64, static_cast<std::uint32_t>(-5)},
        {"grid of more cells than the file holds", 52, 0x7FFFFFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        Bytes b = GeoFixture{}.bytes();
        test::set32(b, c.at, c.value);
        MemoryByteSource src(b);
        GeoHeader h;
        EXPECT_FALSE(readGeoHeader(src, h));
    }
    // A source with no bytes at all is refused as well.
    MemoryByteSource empty(std::span<const std::byte>{});
    GeoHeader h;
    EXPECT_FALSE(readGeoHeader(empty, h));
}

// The class byte holds the class in its low bits and the category in its top two bits (cls | cat
// << 6). Each class and category is shown only inside a window of levels. For example, class 2
// category 1 shows at level 6 but not at 2 or 7, and a category 3 port shows at 7 but not at 6.
TEST(GeoItemReader, ScaleFilterByClassAndCategory) {
    struct Case {
        const char* legend;
        int cls, cat, level;
        bool shown;
    };
    const Case cases[] = {
        {"class 4 category 1 at level 4", 4, 1, 4, true},
        {"class 4 category 1 at level 3", 4, 1, 3, false},
        {"class 1 category 0 at level 4", 1, 0, 4, true},
        {"class 1 category 0 at level 5", 1, 0, 5, false},
        {"class 2 category 1 at level 2", 2, 1, 2, false},
        {"class 2 category 1 at level 6", 2, 1, 6, true},
        {"class 2 category 1 at level 7", 2, 1, 7, false},
        {"class 2 category 3 at level 0", 2, 3, 0, true},
        {"port category 0 at level 1", 6, 0, 1, false},
        {"port category 0 at level 2", 6, 0, 2, true},
        {"port category 2 at level 5", 6, 2, 5, true},
        {"port category 3 at level 6", 6, 3, 6, false},
        {"port category 3 at level 7", 6, 3, 7, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        EXPECT_EQ(geoScaleFilter(static_cast<std::uint8_t>(c.cls | (c.cat << 6)), c.level), c.shown);
    }
}

// Packs class and category the same way the file does, and rounds the coordinates to millionths of
// a degree.
GeoItem named(int cls, int cat, double lon, double lat, std::string name) {
    GeoItem g;
    g.classByte = static_cast<std::uint8_t>(cls | (cat << 6));
    g.lon = static_cast<std::int32_t>(std::lround(lon * 1e6));
    g.lat = static_cast<std::int32_t>(std::lround(lat * 1e6));
    g.name = std::move(name);
    return g;
}

// declutterGeoItems returns one flag per item, in input order. Of two overlapping names the larger
// class byte wins. A town with class 4 and category 3 has the byte 4 | 3 << 6 = 196, which beats a
// port's byte of 6.
TEST(GeoDeclutter, OfTwoCollidingNamesTheLargerClassByteStays) {
    // Level 7: 12 pixels are 0.02 degrees of latitude; the items below are 0.005 degrees apart.
    struct Case {
        const char* legend;
        GeoItem first;
        GeoItem second;
        std::vector<bool> shown;
    };
    const Case cases[] = {
        {"island then port: the port stays", named(5, 0, 114.0, 22.0, "Island"), named(6, 0, 114.005, 22.005, "Port"),
         {false, true}},
        {"port then island: the port stays", named(6, 0, 114.0, 22.0, "Port"), named(5, 0, 114.005, 22.005, "Island"),
         {true, false}},
        {"a local town beats a world port", named(6, 0, 114.0, 22.0, "Big port"), named(4, 3, 114.005, 22.005, "Town"),
         {false, true}},
        {"a sea name never starts a chain", named(2, 0, 114.0, 22.0, "Sea"), named(0, 0, 114.005, 22.005, "Cape"),
         {true, true}},
        {"far apart in latitude", named(5, 0, 114.0, 22.0, "Island"), named(6, 0, 114.0, 22.1, "Port"), {true, true}},
        {"beyond the name's width in longitude", named(5, 0, 114.0, 22.0, "Is"), named(6, 0, 114.05, 22.0, "Port"),
         {true, true}},
    };
    // The two items are passed in the listed order, so the first two cases show that the result
    // does not depend on that order.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        EXPECT_EQ(declutterGeoItems({c.first, c.second}, 7), c.shown);
    }
}

TEST(GeoDeclutter, NamesFarApartAreAllShown) {
    std::vector<GeoItem> items;
    // Ports 1 degree apart in both axes are far beyond 12 pixels at level 7, so no pair collides.
    for (int i = 0; i < 50; ++i) items.push_back(named(6, 0, i * 1.0, i * 1.0, "P"));
    const auto shown = declutterGeoItems(items, 7);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), true), 50);
}

}  // namespace
}  // namespace corvane
