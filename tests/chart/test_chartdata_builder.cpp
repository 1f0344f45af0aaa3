// The chart data builder's encoding: pen-up marks on cut edges, lakes kept as holes, the GEO item
// table and file read back by the viewer's readers.
#include "chart/GeoItemFile.h"
#include "GeoItemWriter.h"
#include "SeaChartWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace corvane {
namespace {

using chartdata::BinArea;
using chartdata::BinPoint;
using chartdata::ChartPoint;
using chartdata::ChartPolygon;

// A single drawn stroke between two points; the defaulted equality compares both ends.
struct Segment {
    ChartPoint a;
    ChartPoint b;
    friend bool operator==(const Segment&, const Segment&) = default;
};

// The outline a reader draws: a stroke starts at the first point, at a point equal to the previous
// one and at the point after such a repeat; the first point closes the polygon.
std::vector<Segment> drawnSegments(const ChartPolygon& poly) {
    std::vector<Segment> out;
    const std::size_t n = poly.size();
    // i runs up to n so that the last step joins poly[n-1] back to poly[0]; an empty polygon skips
    // the loop. Example: {A, B, B, C} draws A-B and C-A, while B-B and B-C are pen-up.
    for (std::size_t i = 1; i <= n; ++i) {
        const ChartPoint& cur = poly[i % n];
        const bool start = cur == poly[i - 1] || (i >= 2 && poly[i - 1] == poly[i - 2]);
        if (!start) out.push_back({poly[i - 1], cur});
    }
    return out;
}

// Ray casting by crossing count. ChartPoint holds millionths of a degree, so the query is scaled
// by 1e6 before comparing. A point inside an odd number of rings returns true; with n 0 the loop
// never runs and the result is false.
bool insideEvenOdd(const ChartPolygon& poly, double lat, double lon) {
    bool inside = false;
    const std::size_t n = poly.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const double yi = poly[i].lat, yj = poly[j].lat, xi = poly[i].lon, xj = poly[j].lon;
        if ((yi > lat * 1e6) != (yj > lat * 1e6) && lon * 1e6 < (xj - xi) * (lat * 1e6 - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
}

TEST(ChartDataBuilder, CutEdgesArePenUpAndLakesStayWater) {
    // Land on the west part of a 2-degree cell at 114 E 22 N, a lake inside it.
    BinArea area;
    area.kind = BinArea::Kind::Rings;
    // The outer ring covers the cell west of a coast that runs from x 30000 at the south edge to
    // 35000 at the north. Its other three sides lie on the cell border.
    area.rings.push_back({{0, 0}, {30000, 0}, {35000, 65535}, {0, 65535}});
    // A triangle lying wholly inside the land; under the even-odd rule it stays water.
    area.rings.push_back({{5000, 20000}, {12000, 20000}, {12000, 40000}});
    // The cell has its origin at 114 E 22 N and is 2 degrees wide; 16-bit coordinates from 0 to
    // 65535 span it.
    const auto polys = chartdata::encodeCell(area, 114.0, 22.0, 2.0);
    ASSERT_EQ(polys.size(), 1u) << "all rings of a cell share one polygon for the even-odd fill";
    // Converts cell units to the expected ChartPoint, latitude first, both in millionths of a
    // degree. For example, pt(65535, 0) gives 22000000, 116000000.
    const auto pt = [](int x, int y) {
        return ChartPoint{static_cast<std::int32_t>(std::lround((22.0 + 2.0 * y / 65535) * 1e6)),
                          static_cast<std::int32_t>(std::lround((114.0 + 2.0 * x / 65535) * 1e6))};
    };
    const std::vector<Segment> expect{
        Segment{pt(30000, 0), pt(35000, 65535)},                             // the coast
        Segment{pt(5000, 20000), pt(12000, 20000)}, Segment{pt(12000, 20000), pt(12000, 40000)},
        Segment{pt(12000, 40000), pt(5000, 20000)},                          // the lake shore
    };
    // Only the coast and the three lake edges are drawn; the border sides are present but pen-up.
    EXPECT_EQ(drawnSegments(polys[0]), expect);

    struct Case {
        const char* legend;
        double lon, lat;
        bool land;
    };
    // 114.05 E 23.5 N is cell point (1638, 49151), inside the outer ring. The lake point (10000,
    // 24000) lies between the triangle edges at x 6400 and 12000. 115.5 E is x 49151, east of the
    // coast.
    const Case cases[] = {
        {"land", 114.05, 23.5, true},
        {"inside the lake", 114.0 + 2.0 * 10000 / 65535, 22.0 + 2.0 * 24000 / 65535, false},
        {"sea east of the coast", 115.5, 22.5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        EXPECT_EQ(insideEvenOdd(polys[0], c.lat, c.lon), c.land);
    }
}

TEST(ChartDataBuilder, PolygonsStayWithinThePointLimit) {
    BinArea area;
    area.kind = BinArea::Kind::Rings;
    // Centres are 1500 units apart with radius 500, so the islands never touch. The last one
    // reaches x 59500 + 500, which is still below 65535.
    for (int r = 0; r < 40; ++r) {   // 40 islands of 1000 points each
        chartdata::BinRing ring;
        for (int i = 0; i < 1000; ++i) {
            const double a = 6.283185307 * i / 1000;
            ring.push_back(BinPoint{static_cast<std::uint16_t>(1000 + 1500 * r + 500 * std::cos(a)),
                                    static_cast<std::uint16_t>(30000 + 500 * std::sin(a))});
        }
        area.rings.push_back(ring);
    }
    // 40000 points in one cell must be split into several polygons. Each part keeps within
    // kMaxPolygonPoints, and the total shows that no point is dropped.
    const auto polys = chartdata::encodeCell(area, 0, 0, 2);
    ASSERT_GE(polys.size(), 2u);
    std::size_t total = 0;
    for (const auto& p : polys) {
        EXPECT_LE(p.size(), chartdata::kMaxPolygonPoints);
        total += p.size();
    }
    EXPECT_GE(total, 40u * 1000u);
}

TEST(ChartDataBuilder, GeoTableWritesItemsTheViewerReads) {
    // Columns are tab-separated: class, category, longitude, latitude and three names. The comment
    // line is skipped; the non-numeric longitude and the longitude of 200 each add one error and
    // no item.
    const std::string table =
        "# comment\n"
        "6\t0\t114.17\t22.28\tHong Kong\t香港\t香港\n"
        "3\t2\t1.4\t51\tStrait of Dover\t多佛海峽\t多佛尔海峡\n"
        "9\t0\tnot-a-number\t1\tBroken\tx\tx\n"
        "6\t0\t200\t1\tOutside\tx\tx\n";
    std::vector<std::string> errors;
    const auto items = chartdata::parseGeoTable(table, errors);
    EXPECT_EQ(errors.size(), 2u);
    ASSERT_EQ(items.size(), 2u);

    const auto dir = std::filesystem::temp_directory_path() / "corvane_chartdata_test";
    std::filesystem::create_directories(dir);
    const auto path = (dir / "GEO_Item.bin").string();
    std::string error;
    ASSERT_TRUE(chartdata::writeGeoItems(path, items, error)) << error;
    FileByteSource file(path);
    GeoHeader header;
    ASSERT_TRUE(readGeoHeader(file, header));
    // The box surrounds Hong Kong only. The Dover lookup with 1 returns the second name column;
    // here, with 2, the name equals the third column.
    const auto hk = collectGeoItems(file, header, GeoViewBox{113.5, 114.9, 21.5, 22.9}, 7, 2);
    ASSERT_EQ(hk.size(), 1u);
    EXPECT_EQ(hk[0].name, "香港");
    EXPECT_EQ(hk[0].itemClass(), 6);
    EXPECT_EQ(hk[0].category(), 0);
    const auto dover = collectGeoItems(file, header, GeoViewBox{1.0, 1.9, 50.5, 51.5}, 7, 1);
    ASSERT_EQ(dover.size(), 1u);
    EXPECT_EQ(dover[0].name, "多佛海峽");
    EXPECT_EQ(dover[0].category(), 2);
    std::filesystem::remove_all(dir);
}

TEST(ChartDataBuilder, LongNamesKeepTheItemWithin500Bytes) {
    chartdata::GeoTableItem item;
    item.names = {std::string(300, 'a'), std::string(300, 'b'), std::string(300, 'c')};
    // Three 300-byte names make 900 bytes, yet the encoded item must fit in 500.
    const auto enc = chartdata::encodeGeoItem(item);
    EXPECT_LE(enc.size(), 500u);
    // The first two bytes hold the item length, low byte first; 500, for example, is 0xF4 then
    // 0x01.
    EXPECT_EQ(enc[0] | (enc[1] << 8), static_cast<int>(enc.size()));
}

TEST(ChartDataBuilder, CommittedNameTableIsComplete) {
    // Reads the committed table from the source tree. Each parse error becomes a separate failure.
    std::ifstream in(std::string(CORVANE_SOURCE_DIR) + "/tools/chartdata/geo_items.tsv", std::ios::binary);
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> errors;
    const auto items = chartdata::parseGeoTable(text.str(), errors);
    for (const auto& e : errors) ADD_FAILURE() << e;
    EXPECT_GT(items.size(), 300u);
    for (const auto& item : items) {
        // Each item is traced by its first name, so a failure points at its row.
        SCOPED_TRACE(item.names[0]);
        EXPECT_FALSE(item.names[1].empty());
        EXPECT_FALSE(item.names[2].empty());
        EXPECT_LE(item.itemClass, 6);
    }
}

}  // namespace
}  // namespace corvane
