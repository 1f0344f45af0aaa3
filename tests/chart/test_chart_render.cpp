// The chart rendered to images: land and sea at known positions, outline pen-up, calibration
// shift, antimeridian passes, damaged and missing files, grid, rings, geometry and palette.
#include "ChartFixtures.h"
#include "chart/ChartOverlays.h"
#include "Geodesy.h"
#include "chart/TPaintChart.h"

#include <QApplication>
#include <cmath>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace corvane {
namespace {

using test::SeaChartFixture;

// View size for every render; the screen centre is (640, 400).
constexpr int kW = 1280;
constexpr int kH = 800;

// A program folder with crafted chart files (1-degree cells in all three files).
class ChartFolder {
public:
    // Writes one coastline file for each level band and a GEO item file with a single class 4,
    // category 1 town. The polygon in the detailed file repeats its second vertex.
    ChartFolder() {
        SeaChartFixture detailed;
        detailed.land(22.5, 114.5);                                  // 22..23 N, 114..115 E
        detailed.polygon({{20.2, 114.2}, {20.2, 114.8}, {20.2, 114.8}, {20.8, 114.8}, {20.8, 114.2}});
        write("VWSC_Bin/Vexa_WorldSeaChart.bin", detailed.bytes());
        SeaChartFixture medium;
        medium.land(-17.5, 179.5);                                   // both sides of the antimeridian
        medium.land(-17.5, -179.5);
        write("VWSC_Bin/Vexa_WorldSeaChart_L.bin", medium.bytes());
        SeaChartFixture coarse;
        coarse.land(50.5, 10.5);
        write("VWSC_Bin/Vexa_WorldSeaChart_LL.bin", coarse.bytes());
        test::GeoFixture geo;
        geo.items.push_back({.itemClass = 4, .category = 1, .lon = 116.0, .lat = 21.0, .names = {{0, "Town"}}});
        write("GEO_Bin/GEO_Item.bin", geo.bytes());
    }
    // Folder to pass to the chart; it is removed when the QTemporaryDir member is destroyed.
    QString path() const { return dir_.path(); }
    void write(const QString& rel, const test::Bytes& bytes) const {
        test::writeFile((dir_.path() + QLatin1Char('/') + rel).toStdString(), bytes);
    }

private:
    QTemporaryDir dir_;
};

// Renders the chart into an image and reads colours back at geographic or screen positions.
struct Render {
    // Declared before chart so that it is built first, since the chart is constructed from it.
    DisplayPalette palette;
    TPaintChart chart;
    QImage image{kW, kH, QImage::Format_ARGB32_Premultiplied};

    // Calibration is disabled by default so that land appears at the file's own coordinates; the
    // calibration test turns it back on.
    explicit Render(const QString& folder, bool overlays = false) : chart(palette, folder) {
        chart.SetViewSize(kW, kH);
        chart.ShowGrid(overlays);
        chart.ShowRangeRings(overlays);
        chart.seaChart().SetCalibrationDisabled(true);
    }
    // Sets the level before the centre, fails the test if the centre is refused, and then paints.
    void view(double lon, double lat, int level) {
        chart.SetScaleLevel(level);
        ASSERT_TRUE(chart.SetCentre(lon, lat));
        paint();
    }
    void paint() {
        // Black matches neither the sea nor the land colour, so any pixel the chart leaves
        // unpainted fails a colour check.
        image.fill(Qt::black);
        QPainter p(&image);
        chart.Paint(p, image.size());
    }
    QColor at(double lon, double lat) const {
        // The longitude is unwrapped against the current view first, so a point across the
        // antimeridian projects to the near side of the screen.
        const ScreenPoint s = chart.GeoToScreen(chart.axis().UnwrapLongitude(lon), lat);
        return at(s.x, s.y);
    }
    QColor at(int x, int y) const { return image.pixelColor(x, y); }
    QColor sea() const { return palette[PaletteRole::Sea]; }
    QColor land() const { return palette[PaletteRole::Land]; }
    QColor coast() const { return palette[PaletteRole::Coast]; }
};

TEST(ChartRender, LandAndSeaAtKnownPositions) {
    ChartFolder folder;
    Render r(folder.path());
    // Level 5 selects the detailed coastline file, as the next line confirms.
    r.view(114.5, 21.5, 5);
    EXPECT_EQ(r.chart.seaChart().lastRedraw().coastlineFile, QStringLiteral("VWSC_Bin/Vexa_WorldSeaChart.bin"));
    struct Case {
        const char* legend;
        double lon, lat;
        bool land;
    };
    // The land cell covers 22..23 N and 114..115 E. The polygon covers 20.2..20.8 N and
    // 114.2..114.8 E.
    const Case cases[] = {
        {"inside the whole-land cell", 114.5, 22.5, true},
        {"north-east corner of the land cell", 114.95, 22.95, true},
        {"sea south of the land cell", 114.5, 21.5, false},
        {"sea east of the land cell", 115.2, 22.5, false},
        {"inside the polygon", 114.5, 20.5, true},
        {"sea between polygon and cell border", 114.1, 20.5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        EXPECT_EQ(r.at(c.lon, c.lat), c.land ? r.land() : r.sea());
    }
}

// True when a coast-coloured pixel lies within 1 pixel of the point.
bool coastNear(const Render& r, double lon, double lat) {
    const ScreenPoint s = r.chart.GeoToScreen(lon, lat);
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (r.at(s.x + dx, s.y + dy) == r.coast()) return true;
        }
    }
    return false;
}

TEST(ChartRender, RepeatedPointLeavesAGapInTheOutlineOnly) {
    ChartFolder folder;
    Render r(folder.path());
    // Level 7 centred on the polygon, so each of its edges is well inside the view.
    r.view(114.5, 20.5, 7);
    EXPECT_TRUE(coastNear(r, 114.5, 20.2)) << "south edge is outlined";
    EXPECT_TRUE(coastNear(r, 114.5, 20.8)) << "north edge is outlined";
    EXPECT_TRUE(coastNear(r, 114.2, 20.5)) << "closing west edge is outlined";
    // The edge from the repeated vertex at (20.2, 114.8) north to (20.8, 114.8) is drawn with the
    // pen up. The closing edge back to the first vertex is still drawn.
    EXPECT_FALSE(coastNear(r, 114.8, 20.5)) << "east edge follows the repeated point: pen up";
    EXPECT_EQ(r.at(114.79, 20.5), r.land()) << "the area is still filled up to the east edge";
}

// Probes 0.0005 degrees around the land cell's south-west corner at 22 N and 114 E to find where
// that corner lands after the shift.
TEST(ChartRender, CalibrationShiftsTheCoastlineButNotTheNames) {
    ChartFolder folder;
    struct Case {
        const char* legend;
        bool disabled;
        bool user;
        double userLat;
        double dLon;   // expected shift of the land cell's corner, degrees
        double dLat;
    };
    // The user latitude shift adds to the built-in one: -0.003 + 0.005 = 0.002.
    const Case cases[] = {
        {"calibration disabled: no shift", true, false, 0, 0, 0},
        {"built-in shift", false, false, 0, 0.0056374, -0.003},
        {"built-in shift and a user latitude shift", false, true, 0.005, 0.0056374, 0.002},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        Render r(folder.path());
        r.chart.seaChart().SetCalibrationDisabled(c.disabled);
        r.chart.seaChart().SetUserCalibration(c.user, c.userLat, 0);
        // Level 10 zooms in far enough for 0.0005-degree probes to fall on separate pixels.
        r.view(114.0, 22.0, 10);
        // The south-west corner of the land cell, shifted: just north-east of it is land, just
        // south-west of it is sea.
        const double lon = 114.0 + c.dLon;
        const double lat = 22.0 + c.dLat;
        EXPECT_EQ(r.at(lon + 0.0005, lat + 0.0005), r.land());
        EXPECT_EQ(r.at(lon - 0.0005, lat + 0.0005), r.sea());
        EXPECT_EQ(r.at(lon + 0.0005, lat - 0.0005), r.sea());
    }
}

TEST(ChartRender, ViewsAcrossTheAntimeridianDrawBothSides) {
    ChartFolder folder;
    // Centres on each side of the antimeridian and on ±180 itself. Level 3 selects the medium
    // file, which has land on both sides.
    for (double centre : {180.0, 179.9, -179.9, -180.0}) {
        SCOPED_TRACE(centre);
        Render r(folder.path());
        r.view(centre, -17.5, 3);
        EXPECT_EQ(r.chart.seaChart().lastRedraw().coastlineFile, QStringLiteral("VWSC_Bin/Vexa_WorldSeaChart_L.bin"));
        const int cx = kW / 2;
        const int y = kH / 2;
        const ScreenPoint west = r.chart.GeoToScreen(r.chart.axis().UnwrapLongitude(179.5), -17.5);
        const ScreenPoint east = r.chart.GeoToScreen(r.chart.axis().UnwrapLongitude(-179.5), -17.5);
        // After unwrapping, 179.5 E must lie left of 179.5 W, with both within 60 pixels of the
        // centre.
        EXPECT_LT(west.x, east.x);
        EXPECT_LT(std::abs(west.x - cx), 60);
        EXPECT_LT(std::abs(east.x - cx), 60);
        EXPECT_EQ(r.at(west.x, y), r.land()) << "179.5 E";
        EXPECT_EQ(r.at(east.x, y), r.land()) << "179.5 W";
        // The neighbouring cells one degree further out on each side have no land.
        EXPECT_EQ(r.at(r.chart.axis().UnwrapLongitude(178.5), -17.5), r.sea());
        EXPECT_EQ(r.at(r.chart.axis().UnwrapLongitude(-178.5), -17.5), r.sea());
    }
}

TEST(ChartRender, CoastlineFileFollowsTheScaleLevel) {
    struct Case {
        int level;
        const char* file;
    };
    // Levels 0 and 1 use the coarse file, 2 to 4 the medium file, and 5 and up the detailed file.
    const Case cases[] = {{0, "_LL.bin"}, {1, "_LL.bin"}, {2, "_L.bin"}, {4, "_L.bin"}, {5, "Chart.bin"}, {14, "Chart.bin"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_TRUE(TDrawSeaChart::coastlineFileFor(c.level).endsWith(QLatin1String(c.file)));
    }
    ChartFolder folder;
    Render r(folder.path());
    // Level 1 must read the coarse file, since only that file has land at 50.5 N and 10.5 E.
    r.view(10.5, 50.5, 1);
    EXPECT_EQ(r.at(10.5, 50.5), r.land()) << "the land cell only the coarse file has";
}

TEST(ChartRender, MissingOrDamagedFilesLeaveTheSea) {
    // Samples every 7th pixel in both directions and requires the sea colour at each one.
    const auto allSea = [](const Render& r) {
        for (int y = 0; y < kH; y += 7) {
            for (int x = 0; x < kW; x += 7) {
                if (r.at(x, y) != r.sea()) return false;
            }
        }
        return true;
    };
    {
        SCOPED_TRACE("empty program folder");
        QTemporaryDir empty;
        Render r(empty.path());
        r.view(114.5, 22.0, 5);
        EXPECT_TRUE(allSea(r));
        // With no file present, no coastline file is recorded for the redraw.
        EXPECT_TRUE(r.chart.seaChart().lastRedraw().coastlineFile.isEmpty());
    }
    struct Case {
        const char* legend;
        std::function<void(test::Bytes&, const SeaChartFixture&)> damage;
    };
    const Case cases[] = {
        {"record offset beyond the end", [](test::Bytes& b, const SeaChartFixture& f) {
             // The detailed file is replaced by a fixture holding only a five-point polygon. Its
             // cell's index entry is pointed far past the end.
             test::set32(b, f.indexAt(SeaChartFixture::row(20.5, 1), SeaChartFixture::col(114.5, 1)), 0x7FFFFFF0u);
         }},
        {"polygon over 21000 points", [](test::Bytes& b, const SeaChartFixture&) { test::set32(b, b.size() - 5 * 8 - 4, 30000); }},
        {"file cut in the middle of the index", [](test::Bytes& b, const SeaChartFixture&) { b.resize(b.size() / 2); }},
        {"header of zeros", [](test::Bytes& b, const SeaChartFixture&) { std::fill(b.begin(), b.begin() + 36, std::byte{0}); }},
    };
    // Each case expects the polygon's interior and the area west of it to stay sea, so a damaged
    // record draws none of the polygon.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        ChartFolder folder;
        SeaChartFixture f;
        f.polygon({{20.2, 114.2}, {20.2, 114.8}, {20.8, 114.8}, {20.8, 114.2}, {20.5, 114.1}});
        test::Bytes b = f.bytes();
        c.damage(b, f);
        folder.write("VWSC_Bin/Vexa_WorldSeaChart.bin", b);
        Render r(folder.path());
        r.view(114.5, 20.5, 5);
        EXPECT_EQ(r.at(114.5, 20.5), r.sea());
        EXPECT_EQ(r.at(113.0, 20.5), r.sea());
    }
}

TEST(ChartRender, ExtremeCentresPaintWithoutFault) {
    ChartFolder folder;
    // Centres at the poles, at the antimeridian and just inside them, each at a low, middle and
    // high level, with the grid, the rings and the own ship all drawn.
    for (const auto& [lon, lat] : {std::pair{0.0, 90.0}, std::pair{180.0, -90.0}, std::pair{-180.0, 89.99}, std::pair{179.99, 0.0}}) {
        for (int level : {0, 3, 7, 14}) {
            SCOPED_TRACE(testing::Message() << lon << " " << lat << " level " << level);
            Render r(folder.path(), true);
            r.chart.SetOwnShip(lon, lat, 45);
            r.view(lon, lat, level);
            EXPECT_FALSE(r.chart.seaChart().lastRedraw().damaged);
            // The view bounds and scale must stay finite even at 90 degrees, where a degree of
            // longitude has no width.
            EXPECT_TRUE(std::isfinite(r.chart.axis().west) && std::isfinite(r.chart.axis().pxPerDegLon));
        }
    }
}

TEST(ChartRender, GeoItemsFollowTheScaleFilter) {
    ChartFolder folder;
    // Level 3 and level 4 fall on either side of where class 4 category 1 starts to show in
    // geoScaleFilter.
    for (int level : {3, 4}) {
        SCOPED_TRACE(level);
        Render r(folder.path());
        r.view(116.0, 21.0, level);
        const ScreenPoint s = r.chart.GeoToScreen(116.0, 21.0);
        const QColor geo4 = r.palette[PaletteRole::Geo4];
        int marks = 0;
        // Counts pixels of the Geo4 colour in an 11 by 11 box around the town's position.
        for (int dy = -5; dy <= 5; ++dy) {
            for (int dx = -5; dx <= 5; ++dx) marks += r.at(s.x + dx, s.y + dy) == geo4 ? 1 : 0;
        }
        EXPECT_EQ(marks > 0, level == 4) << "a category 1 town shows from level 4";
    }
}

TEST(ChartRender, TargetEastOfTheAntimeridianIsRightOfCentre) {
    ChartFolder folder;
    Render r(folder.path());
    r.chart.SetScaleLevel(3);
    ASSERT_TRUE(r.chart.SetCentre(179.5, -17.5));
    ShipSymbolState vessel;
    // The target lies at 179 W while the centre is 179.5 E. Unwrapped to 181, it is about half a
    // degree east of the centre.
    r.chart.SetSymbol(7, -179.0, -17.5, 90.0f, 90.0f, vessel);
    r.paint();
    const QRect box = r.chart.symbolRect(7);
    EXPECT_GT(box.center().x(), kW / 2);
    EXPECT_LT(box.center().x(), kW / 2 + 100);
    // Checks the target fill colour just below and left of the symbol's centre.
    EXPECT_EQ(r.at(box.center().x() - 2, box.center().y() + 2), r.palette[PaletteRole::TargetFill]);
}

TEST(ChartRender, GridLabelsSitAboveAndLeftOfTheirLines) {
    CAxisData a;
    a.setSize(kW, kH);
    a.setScaleLevel(0);
    a.setCentre(10, 20);
    // The bounds are set by hand and pxPerDegLat is recomputed so that line positions follow from
    // 47.3 N: 40 N lies at (47.3 - 40) * px.
    a.north = 47.3;
    a.south = -7.3;
    a.pxPerDegLat = kH / (a.north - a.south);
    auto lines = GridLines(a);
    ASSERT_FALSE(lines.empty());
    const GridLine& first = lines.front();
    EXPECT_TRUE(first.latitude);
    EXPECT_EQ(first.label, QStringLiteral(" 40°00'N")) << "60 N lies above the view; 40 N is the first line";
    EXPECT_EQ(first.position, static_cast<int>((47.3 - 40) * a.pxPerDegLat));
    // Latitude labels sit at x = 2, 16 pixels above their line.
    EXPECT_EQ(first.labelAt, QPoint(2, first.position - 16));
    EXPECT_EQ(lines[1].label, QStringLiteral(" 20°00'N"));
    EXPECT_EQ(lines[2].label, QStringLiteral("  0°00'S")) << "the equator reads with S";

    a.setScaleLevel(7);
    a.north = 47.3;
    lines = GridLines(a);
    // At level 7 the lines are a quarter degree apart, so 47.25 N is the first line and reads
    // 47°15'.
    EXPECT_EQ(lines.front().label, QStringLiteral(" 47°15'N")) << "48, 47.75 and 47.5 N lie above the view";

    bool sawZero = false;
    a.setCentre(0.1, 10);
    for (const auto& g : GridLines(a)) {
        if (!g.latitude && g.label == QStringLiteral("  0°00'W")) {
            sawZero = true;
            // Longitude labels sit 20 pixels left of their line, at y = 2.
            EXPECT_EQ(g.labelAt, QPoint(g.position - 20, 2));
        }
    }
    EXPECT_TRUE(sawZero) << "the meridian 0 reads with W";

    a.setScaleLevel(6);
    a.setCentre(20, 75);
    std::vector<int> xs;
    for (const auto& g : GridLines(a)) {
        if (!g.latitude) xs.push_back(g.position);
    }
    ASSERT_GE(xs.size(), 2u);
    // At level 6 near 75 N the meridians are spaced 2 degrees apart, so neighbouring lines differ
    // by 2 * pxPerDegLon.
    EXPECT_NEAR(xs[1] - xs[0], 2 * a.pxPerDegLon, 1.5) << "at 75 N and 12 NM the meridians are 2 degrees apart";

    a.setScaleLevel(9);
    bool minutesForm = false;
    for (const auto& g : GridLines(a)) minutesForm = minutesForm || g.label.contains(QLatin1Char('.'));
    EXPECT_TRUE(minutesForm) << "from level 8 the labels give decimal minutes";
}

TEST(ChartRender, GridIsDrawnWhereItsLinesAre) {
    ChartFolder folder;
    Render r(folder.path(), true);
    r.chart.ShowRangeRings(false);
    r.view(114.5, 21.5, 5);
    const QColor line = r.palette[PaletteRole::Line];
    for (const auto& g : GridLines(r.chart.axis())) {
        // Skips longitude lines and lines too close to the top or bottom edge for a label to fit
        // above them.
        if (!g.latitude || g.position < 20 || g.position > kH - 5) continue;
        SCOPED_TRACE(g.label.toStdString());
        int dots = 0;
        // Counts line-coloured pixels along the row, starting at x = 100 to stay clear of the
        // label.
        for (int x = 100; x < kW; ++x) dots += r.at(x, g.position) == line ? 1 : 0;
        EXPECT_GT(dots, (kW - 100) / 4) << "a dotted line across the view";
        int ink = 0;
        for (int y = g.labelAt.y(); y < g.position; ++y) {
            for (int x = 2; x < 60; ++x) ink += qGray(r.at(x, y).rgb()) < 120 ? 1 : 0;   // dark text on the light sea
        }
        EXPECT_GT(ink, 10) << "label just above the line at the left edge";
    }
}

TEST(ChartRender, RingsAndOwnShipCross) {
    // At level 7 one ring step is 6 NM, and at level 14 it is 0.05 NM.
    EXPECT_EQ(RangeRingCount(800, 600), 7);
    EXPECT_EQ(ScaleLabelText(7), QStringLiteral(" 6.000nm"));
    EXPECT_EQ(ScaleLabelText(14), QStringLiteral(" 0.050nm"));

    QTemporaryDir empty;
    Render r(empty.path(), true);
    r.chart.ShowGrid(false);
    r.chart.SetScaleLevel(7);
    r.chart.SetCentre(10, 50);
    r.chart.SetOwnShip(10, 50, 360);
    r.paint();
    const QColor ring = r.palette[PaletteRole::Ring];
    const ScreenPoint own = r.chart.GeoToScreen(10, 50);
    // An arm of the cross reaches 12 pixels west of the own ship.
    EXPECT_EQ(r.at(own.x - 12, own.y), ring) << "cross";
    int ringPixels = 0;
    // At level 7, 60 pixels is one 6 NM ring step (0.1 NM per pixel).
    for (int x = own.x + 55; x <= own.x + 65; ++x) {
        for (int y = own.y - 2; y <= own.y + 2; ++y) ringPixels += r.at(x, y) == ring ? 1 : 0;
    }
    EXPECT_GT(ringPixels, 0) << "first ring 60 pixels out";
    const double px = 1 / r.chart.axis().pxPerDegLon;
    // Moves are measured in pixels at the current scale: a move of 2 pixels is below the repaint
    // threshold, and a move of 4 pixels is above it.
    EXPECT_FALSE(r.chart.SetOwnShip(10 + 2 * px, 50, 360)) << "GPS jitter of 2 pixels asks for no repaint";
    EXPECT_TRUE(r.chart.SetOwnShip(10 + 4 * px, 50, 360));
    EXPECT_FALSE(r.chart.SetOwnShip(10, 91, 360)) << "latitude outside -90..90 is ignored";
    // The rejected latitude of 91 left the stored position unchanged.
    EXPECT_DOUBLE_EQ(r.chart.ownLat(), 50);

    // Three view widths converted to degrees of longitude.
    const double away = 3 * kW / r.chart.axis().pxPerDegLon;
    r.chart.SetOwnShip(10 + away, 50, 360);
    r.paint();
    int anyRing = 0;
    for (int y = 0; y < kH; y += 2) {
        for (int x = 0; x < kW; x += 2) anyRing += r.at(x, y) == ring ? 1 : 0;
    }
    EXPECT_EQ(anyRing, 0) << "own ship 3 view widths away: no rings in view";

    ScreenPoint last{-1, -1};
    QImage img(200, 200, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    CAxisData a;
    a.setSize(200, 200);
    a.setCentre(10, 50);
    // DrawRings writes back the screen position of the cross it drew. A following call keeps that
    // position while the ship has moved 2 pixels or less.
    DrawRings(p, a, r.palette, 10, 50, last);
    const ScreenPoint first = last;
    DrawRings(p, a, r.palette, 10 + 1.5 / a.pxPerDegLon, 50, last);
    EXPECT_EQ(last, first) << "a move of 2 pixels or less keeps the cross still";
    DrawRings(p, a, r.palette, 10 + 4 / a.pxPerDegLon, 50, last);
    EXPECT_NE(last, first);
}

TEST(ChartGeometry, BoundsProjectionAndUnwrapping) {
    CAxisData a;
    // The default level is 7.
    EXPECT_EQ(a.scaleLevel, 7);
    a.setSize(kW, kH);
    ASSERT_TRUE(a.setCentre(0, 0));
    const LocalScale s = localScale(0, 0);
    EXPECT_NEAR(s.nmPerDegreeLat, 60.0, 0.01);
    // At level 7 each pixel is 6/60 = 0.1 NM, so the view is 1280 * 0.1 = 128 NM wide. At the
    // equator, at about 60 NM per degree, that is about 2.13 degrees.
    EXPECT_NEAR(a.east - a.west, 2 * 640 * (6.0 / 60) / s.nmPerDegreeLon, 1e-9);
    EXPECT_EQ(a.GeoToScreen(0, 0), (ScreenPoint{640, 400}));
    const GeoPosition g = a.ScreenToGeo(640, 400);
    EXPECT_NEAR(g.lon, 0, 1e-9);
    EXPECT_NEAR(g.lat, 0, 1e-9);

    // A refused centre leaves the previous centre unchanged.
    EXPECT_FALSE(a.setCentre(10, 90.5)) << "latitude outside -90..90 is refused";
    EXPECT_EQ(a.centreLon, 0);
    // A longitude of 190 is normalised into -180..180 and becomes -170.
    ASSERT_TRUE(a.setCentre(190, 10));
    EXPECT_EQ(a.centreLon, -170);
    ASSERT_TRUE(a.setCentre(10, 90)) << "the pole itself gives finite bounds";
    EXPECT_TRUE(std::isfinite(a.west) && std::isfinite(a.pxPerDegLon));

    a.setScaleLevel(3);
    a.setCentre(179.5, 0);
    struct Case {
        const char* legend;
        double lon;
        double expect;
    };
    // With the centre at 179.5 E, 179 W is unwrapped to 181 so that it lies just east of the
    // centre. 179 E stays as it is.
    const Case cases[] = {{"179 W east of the antimeridian", -179, 181}, {"179 E", 179, 179}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        EXPECT_EQ(a.UnwrapLongitude(c.lon), c.expect);
    }
    // With the centre at 179.5 W, 179 E becomes -181, both through UnwrapLongitude and through
    // UnwrapLongitudeOutside.
    a.setCentre(-179.5, 0);
    EXPECT_EQ(a.UnwrapLongitude(179), -181);
    EXPECT_EQ(a.UnwrapLongitudeOutside(179), -181);
    EXPECT_EQ(a.UnwrapLongitudeOutside(-179), -179);
}

TEST(ChartGeometry, AngleTextsRoundToTheShownDigit) {
    const QString deg(QChar(0x00B0));
    struct Case {
        const char* legend;
        double value;
        int format;
        QString text;
    };
    // Format 0 gives degrees, 1 degrees and minutes, 2 adds seconds, and 3 gives minutes with four
    // decimals. The sign is dropped, and rounding to the last shown digit carries upward:
    // 59.9999999999 reads as 60°00'.
    const Case cases[] = {
        {"a line computed as 52 5/6 reads 50 minutes", 52.0 + 50.0 / 60.0, 3, QStringLiteral(" 52") + deg + QStringLiteral("50.0000'")},
        {"just below a whole degree carries into it", 59.9999999999, 1, QStringLiteral(" 60") + deg + QStringLiteral("00'")},
        {"seconds carry into the minute", 10.0 + 5.0 / 60.0 - 1e-12, 2, QStringLiteral(" 10") + deg + QStringLiteral("05'00\"")},
        {"south and west: the sign is the caller's letter", -33.75, 3, QStringLiteral(" 33") + deg + QStringLiteral("45.0000'")},
        {"a fine step of 0.15625 minutes rounds to four decimals", 5.0 + 0.15625 / 60.0, 3, QStringLiteral("  5") + deg + QStringLiteral("00.1563'")},
        {"degrees alone are not rounded up", 47.9, 0, QStringLiteral(" 47") + deg},
        {"not a number gives zero, not an overflow", std::nan(""), 3, QStringLiteral("  0") + deg + QStringLiteral("00.0000'")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        EXPECT_EQ(FormatAngle(c.value, c.format), c.text);
    }
}

TEST(ChartGeometry, CentreLatitudeLimitByLevel) {
    struct Case {
        int level;
        double limit;
    };
    // The largest centre latitude allowed at each level, applied the same way north and south.
    const Case cases[] = {{0, 60}, {1, 75}, {2, 70}, {3, 80}, {4, 81}, {5, 82}, {6, 83}, {7, 83.5}, {8, 83.5}, {9, 83.75}, {14, 83.75}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(ClampCentreLatitude(89, c.level), c.limit);
        EXPECT_EQ(ClampCentreLatitude(-89, c.level), -c.limit);
        // A latitude inside the limit comes back unchanged.
        EXPECT_EQ(ClampCentreLatitude(10, c.level), 10);
    }
}

TEST(ChartPalette, InterfaceColoursFollowTheSystemAndChartColoursStay) {
    DisplayPalette p;
    QPalette system;
    system.setColor(QPalette::Active, QPalette::Window, QColor(30, 40, 50));
    // Only the interface roles take the system palette; the chart roles keep their fixed colours.
    p.ApplyPalette(system);
    EXPECT_EQ(p[PaletteRole::Window], QColor(30, 40, 50));
    EXPECT_EQ(p[PaletteRole::Sea], QColor(0xA7, 0xE0, 0xE9)) << "COLORREF 0xE9E0A7";
    EXPECT_EQ(p[PaletteRole::Land], QColor(0xCC, 0xC5, 0x7B));
    EXPECT_EQ(p[PaletteRole::Alert], QColor(255, 0, 0));
    EXPECT_EQ(p[PaletteRole::DangerousFill], QColor(0xEE, 0x5A, 0x6C));
    EXPECT_EQ(p.at(47), QColor(0xEC, 0xEC, 0xEC));
}

}  // namespace
}  // namespace corvane
