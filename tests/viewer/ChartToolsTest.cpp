// Target trails and the range and bearing tool: the bounded trail store on its own, then both
// drawn by the real window's chart on the offscreen platform and read back from the image.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QInputDialog>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

#include "../links/EventWait.h"
#include "TargetTable.h"
#include "ImageProbe.h"
#include "ViewerFixture.h"
#include "chart/ChartPage.h"
#include "chart/ChartTools.h"
#include "chart/ChartWidget.h"
#include "chart/TargetTrails.h"
#include "wizard/TfrmWizardStartup.h"

namespace corvane::test {
namespace {

TEST(TargetTrails, KeepsPointsByTheTrackRuleWithinItsBoundsAndFollowsTheTable) {
    TargetTrails trails;
    // Standing still: one point a minute; moving: one every 0.05 nm.
    for (std::uint32_t t = 0; t <= 600; t += 2) trails.record(211000001, 1, 10.0, 54.0, t);
    EXPECT_EQ(trails.trail(211000001)->points.size(), 11U);
    const double step = 0.06 / 60 / std::cos(54.0 * 3.14159265 / 180);   // 0.06 nm east
    for (int i = 1; i <= 20; ++i) trails.record(211000002, 2, 10.0 + i * step, 54.0, 1000U + static_cast<std::uint32_t>(i));
    EXPECT_EQ(trails.trail(211000002)->points.size(), 20U);
    // A fast craft for an hour: never more than the bound, never older than 30 minutes.
    for (std::uint32_t t = 0; t < 3600; ++t) trails.record(211000003, 3, 10.0 + t * step, 54.0, 2000 + t);
    const auto& fast = trails.trail(211000003)->points;
    EXPECT_EQ(fast.size(), TargetTrails::kMaxPoints);
    EXPECT_LE(fast.back().time - fast.front().time, TargetTrails::kKeepSeconds);
    // The clock went back (a replay from an earlier hour): the trail starts again.
    trails.record(211000003, 3, 11.0, 54.0, 100);
    EXPECT_EQ(trails.trail(211000003)->points.size(), 1U);
    // Invalid positions are no points.
    trails.record(211000004, 4, 181.0, 91.0, 100);
    EXPECT_EQ(trails.trail(211000004), nullptr);
    // Full: no new station until the table lets go of some.
    for (std::uint32_t m = 0; m < 2 * TargetTrails::kMaxStations; ++m) trails.record(300000000 + m, 5, 10, 54, 100);
    EXPECT_EQ(trails.stationCount(), TargetTrails::kMaxStations);
    auto table = std::make_unique<TargetTable>(Variant::Viewer);
    initTargetTable(*table, {});
    table->count = 2;
    table->slots[1].mmsi = 211000002;
    trails.retain(*table, 1100);
    EXPECT_EQ(trails.stationCount(), 1U);
    EXPECT_NE(trails.trail(211000002), nullptr);
}

// A data folder whose settings hold a chart scale, so the view stays at it (a first start would
// choose its own scale from the traffic).
QString storedScale(const QTemporaryDir& dir) {
    QFile f(dir.filePath(QStringLiteral("CorvaneAisViewer.ini")));
    if (f.open(QIODevice::WriteOnly)) f.write("[VIEW]\r\nScaleID=4\r\n");
    return dir.path();
}

struct ChartScene {
    QTemporaryDir dir;
    ViewerWindow v{storedScale(dir)};
    ChartWidget* chart = nullptr;
    ChartTools* tools = nullptr;
    double ownLon = 4.0;
    double ownLat = 52.0;
    ChartScene() {
        v.w().wizard()->close();
        chart = v.w().chartPage()->chart();
        tools = v.w().chartTools();
        v.feed(rmcAt(ownLon, ownLat));
        v.w().chartPage()->repaintIfRequested();
    }
    QPoint screen(double lon, double lat) const {
        const ScreenPoint s = chart->chart().GeoToScreen(lon, lat);
        return {s.x, s.y};
    }
    QImage image() const { return chart->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

TEST(TargetTrailsOnTheChart, AFadingLineOfTheChosenLengthThatGoesWithItsTarget) {
    ChartScene s;
    ASSERT_NE(s.chart, nullptr);
    ASSERT_NE(s.tools, nullptr);
    // A target moving east across the view, 30 pixels a minute, for 20 minutes.
    const double pxPerDeg = s.chart->chart().axis().pxPerDegLon;
    const double step = 30.0 / pxPerDeg;
    const double startLon = s.ownLon - 12 * step;
    const double lat = s.ownLat + 80.0 / s.chart->chart().axis().pxPerDegLat;
    for (int minute = 0; minute <= 20; ++minute) {
        s.v.feed(positionReport(244000001, startLon + minute * step, lat));
        if (minute < 20) s.v.clock().advance(60);
    }
    s.v.w().chartPage()->repaintIfRequested();
    const auto pointAt = [&](double minute) { return s.screen(startLon + minute * step, lat); };

    s.v.w().actionNamed(QStringLiteral("mnuTrails0"))->trigger();
    const QImage off = s.image();
    s.v.w().actionNamed(QStringLiteral("mnuTrails30"))->trigger();
    EXPECT_EQ(s.v.w().settings().trailMinutes, 30);
    const QImage thirty = s.image();
    s.v.w().actionNamed(QStringLiteral("mnuTrails3"))->trigger();
    const QImage three = s.image();

    // 30 minutes: the whole way is drawn, fainter at its start than near the ship.
    const int old = differenceNear(off, thirty, pointAt(1.5));
    const int recent = differenceNear(off, thirty, pointAt(17.5));
    EXPECT_GT(old, 20) << "the oldest part is there";
    EXPECT_GT(recent, old + 40) << "and fainter than the newest";
    // 3 minutes: only the last three.
    EXPECT_EQ(differenceNear(off, three, pointAt(5.5)), 0);
    EXPECT_GT(differenceNear(off, three, pointAt(17.5)), 20);

    // The target leaves the table: its trail goes at the next tick.
    s.v.w().actionNamed(QStringLiteral("mnuTrails30"))->trigger();
    s.v.w().clearAllShips();
    s.v.w().chartPage()->repaintIfRequested();
    EXPECT_EQ(s.tools->trails().trail(244000001), nullptr);
    EXPECT_EQ(differenceNear(off, s.image(), pointAt(5.5)), 0);
}

TEST(RangeBearingOnTheChart, LineMarkerAndReadingFromOwnShipOrAChosenPointUntilEscape) {
    ChartScene s;
    ASSERT_NE(s.tools, nullptr);
    const QImage before = s.image();
    s.v.w().actionNamed(QStringLiteral("mnuRangeBearing"))->trigger();
    ASSERT_TRUE(s.tools->rangeToolActive());
    // The pointer 120 pixels north-east of the own ship.
    const QPoint own = s.screen(s.ownLon, s.ownLat);
    const QPoint pointer = own + QPoint(120, -120);
    QTest::mouseMove(s.chart, pointer);
    ASSERT_TRUE(s.tools->rangeTool().pointer().has_value());
    const GeoPosition p = *s.tools->rangeTool().pointer();
    // Expected on a flat sea: nm east and north of the own ship.
    const double east = (p.lon - s.ownLon) * 60 * std::cos(s.ownLat * 3.14159265 / 180);
    const double north = (p.lat - s.ownLat) * 60;
    const double range = std::hypot(east, north);
    const double bearing = std::atan2(east, north) * 180 / 3.14159265;
    const QString text = s.tools->readingText();
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    ASSERT_EQ(parts.size(), 5) << text.toStdString();   // RNG r nm BRG b°
    EXPECT_EQ(parts[0], "RNG");
    EXPECT_NEAR(parts[1].toDouble(), range, range * 0.01 + 0.01);
    EXPECT_EQ(parts[3], "BRG");
    EXPECT_NEAR(parts[4].chopped(1).toDouble(), bearing, 0.5);
    EXPECT_TRUE(parts[4].endsWith(QChar(0x00B0)));

    s.tools->setFixedRing(range / 2);
    const QImage drawn = s.image();
    // The bearing line's middle is drawn, and the fixed ring of half the range passes through it
    // and through the point opposite, where there is no line.
    EXPECT_GT(differenceNear(before, drawn, (own + pointer) / 2), 100);
    EXPECT_GT(differenceNear(before, drawn, own - (pointer - own) / 2, 3), 100);
    EXPECT_EQ(differenceNear(before, drawn, own - (pointer - own) / 4, 3), 0) << "inside the ring: nothing";
    EXPECT_DOUBLE_EQ(s.v.w().settings().fixedRingNm, range / 2);

    // A click chooses the origin; a right click returns it to the own ship.
    const QPoint chosen = own + QPoint(-100, 0);
    QTest::mouseClick(s.chart, Qt::LeftButton, Qt::NoModifier, chosen);
    ASSERT_TRUE(s.tools->rangeTool().chosenOrigin().has_value());
    EXPECT_NEAR(s.tools->rangeTool().chosenOrigin()->lon, s.chart->chart().ScreenToGeo(chosen.x(), chosen.y()).lon, 1e-9);
    QTest::mouseMove(s.chart, chosen + QPoint(0, 100));
    EXPECT_TRUE(s.tools->readingText().contains(QStringLiteral("180.0")));
    QTest::mouseClick(s.chart, Qt::RightButton, Qt::NoModifier, chosen);
    EXPECT_FALSE(s.tools->rangeTool().chosenOrigin().has_value());

    // Escape ends it: nothing of it stays on the chart.
    s.v.w().activateWindow();
    s.chart->setFocus();
    QTest::keyClick(s.chart, Qt::Key_Escape);
    EXPECT_FALSE(s.tools->rangeToolActive());
    EXPECT_FALSE(s.v.w().actionNamed(QStringLiteral("mnuRangeBearing"))->isChecked());
    EXPECT_EQ(differenceNear(before, s.image(), (own + pointer) / 2), 0);
}

TEST(RangeBearingOnTheChart, TheFixedRingIsSetInItsDialogAndRefusedBeyondItsRange) {
    ChartScene s;
    ASSERT_NE(s.tools, nullptr);
    s.v.w().actionNamed(QStringLiteral("mnuFixedRing"))->trigger();
    QInputDialog* dlg = s.tools->fixedRingDialog();
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(dlg->isVisible());
    dlg->setDoubleValue(1.5);
    dlg->accept();
    EXPECT_DOUBLE_EQ(s.tools->rangeTool().fixedRing(), 1.5);
    EXPECT_FALSE(s.tools->setFixedRing(1e9));
    EXPECT_FALSE(s.tools->setFixedRing(std::nan("")));
    EXPECT_DOUBLE_EQ(s.v.w().settings().fixedRingNm, 1.5);
}

}  // namespace
}  // namespace corvane::test
