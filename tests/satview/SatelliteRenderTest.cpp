// The sky plot and the signal bars rendered to images: disc positions for known azimuth and
// elevation, colours by use in the fix, the background's circles, the bars' heights and colours.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QTest>

#include <cstdlib>
#include <vector>

#include "SatelliteData.h"
#include "TDrawSatelliteMap.h"
#include "TPaintSatellite.h"
#include "TPaintSatelliteChart.h"
#include "TSatelliteSignalChart.h"

namespace corvane {
namespace {

// Distinct colours, so every element of a render is told apart.
SatelliteColours testColours() {
    SatelliteColours c;
    c.face = QColor(200, 200, 200);
    c.rings = QColor(255, 0, 0);
    c.cross = QColor(255, 255, 255);
    c.letterBox = QColor(128, 128, 128);
    c.letterPen = Qt::black;
    c.letterText = Qt::white;
    c.used = QColor(0, 255, 0);
    c.unused = QColor(0, 0, 255);
    c.outline = QColor(0, 0, 0);
    return c;
}

Satellite sat(int id, int elevation, int azimuth, bool used, Constellation c = Constellation::Gps, int snr = 40) {
    Satellite s;
    s.id = id;
    s.elevation = elevation;
    s.azimuth = azimuth;
    s.used = used;
    s.system = c;
    s.snr = snr;
    return s;
}

// A pixel of `colour` (within `tolerance` per channel, for smoothed text) around p.
bool near(const QImage& img, QPoint p, const QColor& colour, int reach = 1, int tolerance = 0) {
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const QPoint q = p + QPoint(dx, dy);
            if (!img.rect().contains(q)) continue;
            const QColor c = img.pixelColor(q);
            if (std::abs(c.red() - colour.red()) <= tolerance && std::abs(c.green() - colour.green()) <= tolerance &&
                std::abs(c.blue() - colour.blue()) <= tolerance)
                return true;
        }
    return false;
}

TEST(SkyPlot, GeometryOfA200PixelPlot) {
    TDrawSatelliteMap map;
    map.setSize(200, 200);
    EXPECT_EQ(map.radius(), 92);
    struct Case {
        const char* legend;
        int elevation;
        int azimuth;
        QPoint expected;
    };
    const Case cases[] = {
        {"elevation 0 azimuth 90 at the right end", 0, 90, {192, 100}},
        {"elevation 0 azimuth 0 at the top", 0, 0, {100, 8}},
        {"elevation 0 azimuth 180 at the bottom", 0, 180, {100, 192}},
        {"elevation 0 azimuth 270 at the left end", 0, 270, {8, 100}},
        {"elevation 45 azimuth 45 up right", 45, 45, {132, 67}},
        {"elevation 60 azimuth 300", 60, 300, {73, 84}},
    };
    // The place is truncated from a degree factor of 0.0174533: within a pixel of the exact point.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        const QPoint d = map.place(c.elevation, c.azimuth) - c.expected;
        EXPECT_LE(std::abs(d.x()), 1) << d.x();
        EXPECT_LE(std::abs(d.y()), 1) << d.y();
    }
    EXPECT_EQ(map.place(90, 0), QPoint(100, 100));  // elevation 90 exactly at the centre
    map.setSize(10, 10);
    EXPECT_EQ(map.radius(), 0);  // smaller than the margins: a point, never negative
}

TEST(SkyPlot, BackgroundCirclesCrossAndLetters) {
    TDrawSatelliteMap map;
    map.setSize(200, 200);
    map.setColours(testColours());
    QImage img(200, 200, QImage::Format_ARGB32);
    QPainter p(&img);
    map.draw(p);
    p.end();
    const QColor ring = testColours().rings;
    // Circles of radius 30, 60 and 90, the horizon at 92 (the plot radius), none beyond.
    for (const int r : {30, 60, 90, 92}) {
        SCOPED_TRACE(r);
        const QPoint diagonal(100 + static_cast<int>(r * 0.7071), 100 - static_cast<int>(r * 0.7071));
        EXPECT_TRUE(near(img, diagonal, ring));
    }
    EXPECT_FALSE(near(img, QPoint(100 + 85, 100 - 85) / 1, ring, 2));
    EXPECT_EQ(img.pixelColor(100, 50), testColours().cross);
    EXPECT_EQ(img.pixelColor(150, 100), testColours().cross);
    // The N box lies at (cx - 7, cy - R - 5), 16 x 18 pixels.
    EXPECT_EQ(img.pixelColor(93, 3), testColours().letterPen);
    EXPECT_EQ(img.pixelColor(108, 20), testColours().letterPen);
    EXPECT_TRUE(near(img, QPoint(100, 10), testColours().letterText, 5, 60));
}

TEST(SkyPlot, DiscsByPlaceAndUse) {
    TPaintSatelliteChart chart;
    chart.resize(200, 200);
    chart.setColours(testColours());
    chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    const std::vector<Satellite> sats{
        sat(5, 90, 0, true), sat(7, 0, 90, false), sat(8, 45, 225, true),
        sat(9, -1, 100, true),  // no elevation: not plotted
        sat(3, 30, -1, true),   // no azimuth: not plotted
    };
    EXPECT_EQ(chart.showSatellites(sats), 3);
    const QImage img = chart.render();
    const auto fillAt = [&](QPoint centre) { return img.pixelColor(centre + QPoint(-7, 0)); };
    EXPECT_EQ(fillAt({100, 100}), testColours().used);
    EXPECT_EQ(fillAt(chart.map().place(0, 90)), testColours().unused);
    const QPoint sw = chart.map().place(45, 225);
    EXPECT_EQ(fillAt(sw), testColours().used);
    EXPECT_EQ(chart.disc(0)->pos(), QPoint(90, 90));
    // The window itself shows the same.
    const QImage shown = chart.grab().toImage();
    EXPECT_EQ(shown.pixelColor(QPoint(100, 100) + QPoint(-7, 0)), testColours().used);
    EXPECT_EQ(shown.pixelColor(chart.map().place(0, 90) + QPoint(-7, 0)), testColours().unused);
    EXPECT_EQ(chart.disc(1)->pos(), chart.map().place(0, 90) - QPoint(10, 10));
    EXPECT_TRUE(chart.disc(3)->isHidden());
    // The places of satellites that have none stay background.
    EXPECT_NE(fillAt(chart.map().place(0, 100)), testColours().used);

    // Placing follows a resize.
    chart.resize(300, 300);
    EXPECT_EQ(chart.disc(0)->pos(), QPoint(140, 140));
}

TEST(SkyPlot, IndexesBeyondTheDiscsAreIgnored) {
    TPaintSatelliteChart chart;
    chart.resize(200, 200);
    chart.SetSatellite(32, 12, 45, 45, true);
    chart.SetSatellite(-1, 12, 45, 45, true);
    EXPECT_EQ(chart.disc(32), nullptr);
    std::vector<Satellite> many;
    for (int i = 1; i <= 40; ++i) many.push_back(sat(i, 30, i * 9, i > 30));
    EXPECT_EQ(chart.showSatellites(many), TPaintSatelliteChart::kDiscs);
    // With more than 32 the used ones are kept first.
    EXPECT_EQ(chart.disc(0)->satellite().id, 31);
    EXPECT_EQ(chart.count(), 32);
}

// Leftmost column holding a text pixel of a disc painted alone.
int leftmostText(int id) {
    QImage img(20, 20, QImage::Format_ARGB32);
    img.fill(Qt::white);
    SatelliteColours c = testColours();
    c.used = Qt::white;
    c.outline = Qt::white;
    QPainter p(&img);
    TPaintSatellite::paintDisc(p, sat(id, 0, 0, true), c);
    p.end();
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 20; ++y)
            if (qGray(img.pixel(x, y)) < 128) return x;
    return -1;
}

TEST(SkyPlot, NumberPlacedByItsDigits) {
    // "7" from x = 6, "77" from x = 3: the same first glyph three pixels further left.
    const int one = leftmostText(7);
    const int two = leftmostText(77);
    ASSERT_GE(one, 0);
    EXPECT_EQ(one - two, 3);
}

// White circles on the light face of either program (no picture behind them) are drawn in a grey
// that shows: the rings and the horizon are seen.
TEST(SkyPlot, RingsAndHorizonShowOnALightFace) {
    TDrawSatelliteMap map;
    map.setSize(200, 200);
    map.setColours(SatelliteColours::config());
    QImage img(200, 200, QImage::Format_ARGB32);
    QPainter p(&img);
    map.draw(p);
    p.end();
    const QColor face = SatelliteColours::config().face;
    for (const int r : {30, 60, 92}) {
        SCOPED_TRACE(r);
        const QPoint diagonal(100 + static_cast<int>(r * 0.7071), 100 - static_cast<int>(r * 0.7071));
        int darker = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) darker += qGray(img.pixel(diagonal + QPoint(dx, dy))) < qGray(face.rgb()) - 60 ? 1 : 0;
        EXPECT_GT(darker, 0);
    }
}

// Every disc's number contrasts with its fill: a dark (blue) unused disc has a white number, a
// light (lime) used one a black number, in either program's colours.
TEST(SkyPlot, NumbersContrastWithTheirDisc) {
    struct Case {
        const char* legend;
        SatelliteColours colours;
        bool used;
        QColor number;
    };
    const Case cases[] = {
        {"viewer test colours, unused blue", testColours(), false, Qt::white},
        {"viewer test colours, used lime", testColours(), true, Qt::black},
        {"configuration program, unused", SatelliteColours::config(), false, Qt::white},
        {"configuration program, used", SatelliteColours::config(), true, Qt::black},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        QImage img(20, 20, QImage::Format_ARGB32);
        img.fill(Qt::gray);
        QPainter p(&img);
        TPaintSatellite::paintDisc(p, sat(18, 0, 0, c.used), c.colours);
        p.end();
        // the number's pixels lie inside the disc, away from its outline
        int numberPixels = 0;
        for (int y = 5; y < 15; ++y)
            for (int x = 4; x < 16; ++x) numberPixels += near(img, {x, y}, c.number, 0, 40) ? 1 : 0;
        EXPECT_GT(numberPixels, 4);
        const QColor fill = c.used ? c.colours.used : c.colours.unused;
        const auto luminance = [](const QColor& q) { return 0.2126 * q.redF() + 0.7152 * q.greenF() + 0.0722 * q.blueF(); };
        EXPECT_GT(std::abs(luminance(fill) - luminance(c.number)), 0.4) << "number and disc differ in brightness";
    }
}

TEST(SkyPlot, ConstellationsMarkedByOutline) {
    const SatelliteColours c = testColours();
    EXPECT_EQ(TPaintSatellite::outlineFor(Constellation::Gps, c), c.outline);
    EXPECT_NE(TPaintSatellite::outlineFor(Constellation::Glonass, c), c.outline);
    EXPECT_NE(TPaintSatellite::outlineFor(Constellation::Galileo, c), TPaintSatellite::outlineFor(Constellation::BeiDou, c));
    QImage img(20, 20, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    TPaintSatellite::paintDisc(p, sat(70, 0, 0, false, Constellation::Glonass), c);
    p.end();
    EXPECT_EQ(img.pixelColor(10, 1), TPaintSatellite::outlineFor(Constellation::Glonass, c));
}

TEST(SignalBars, OneBarPerSatelliteColouredByUse) {
    TSatelliteSignalChart chart;
    chart.setColours(testColours());
    chart.setMinimumBars(16);
    chart.setValueMarks(false);
    chart.resize(600, 300);
    chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    const std::vector<Satellite> sats{sat(5, 40, 80, true, Constellation::Gps, 45), sat(12, 20, 200, false, Constellation::Gps, 30),
                                      sat(70, 50, 100, false, Constellation::Glonass, -1), sat(12, 25, 100, false, Constellation::Unknown, 20)};
    chart.setSatellites(sats);
    QApplication::processEvents();
    ASSERT_EQ(chart.barCount(), 16);
    EXPECT_EQ(chart.barLabel(0), QStringLiteral("5"));
    EXPECT_EQ(chart.barLabel(2), QStringLiteral("R70"));
    EXPECT_EQ(chart.barLabel(3), QStringLiteral("12"));  // a repeated label keeps its own bar
    EXPECT_EQ(chart.barValue(3), 20);
    EXPECT_EQ(chart.barLabel(4), QStringLiteral("---"));
    EXPECT_EQ(chart.barLabel(15), QStringLiteral("---"));
    EXPECT_EQ(chart.barValue(0), 45);
    EXPECT_EQ(chart.barValue(1), 30);
    EXPECT_EQ(chart.barValue(2), 0);  // no ratio: no bar, never the previous satellite's
    EXPECT_TRUE(chart.barUsed(0));
    EXPECT_FALSE(chart.barUsed(1));
    const QImage img = chart.grab().toImage();
    EXPECT_TRUE(near(img, chart.barPoint(0, 20), testColours().used, 0));
    EXPECT_TRUE(near(img, chart.barPoint(1, 15), testColours().unused, 0));
    EXPECT_FALSE(near(img, chart.barPoint(0, 50), testColours().used, 0));  // above its height

    // A new set replaces the bars and their colours.
    chart.setSatellites(std::vector<Satellite>{sat(12, 20, 200, true, Constellation::Gps, 30)});
    QApplication::processEvents();
    EXPECT_EQ(chart.barCount(), 16);
    EXPECT_TRUE(chart.barUsed(0));
    EXPECT_FALSE(chart.barUsed(1));
    const QImage again = chart.grab().toImage();
    EXPECT_TRUE(near(again, chart.barPoint(0, 15), testColours().used, 0));
}

}  // namespace
}  // namespace corvane
