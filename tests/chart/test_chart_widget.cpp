// The chart widget driven like a user: drag to pan, click without moving, double-click to centre,
// wheel and track bar to zoom, clicks and right clicks on symbols, centring on the ships.
#include "chart/ChartWidget.h"
#include "chart/TargetSymbols.h"
#include "TargetTable.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace corvane {
namespace {

// folder and palette are declared before widget, so they are built before it and destroyed after
// it. The constructor fixes size, level 7 and centre 10 E 50 N, so each test starts from the same
// view.
struct WidgetFixture {
    QTemporaryDir folder;
    DisplayPalette palette;
    ChartWidget widget{palette, folder.path()};
    WidgetFixture() {
        widget.resize(640, 480);
        widget.show();
        widget.chart().SetScaleLevel(7);
        widget.chart().SetCentre(10, 50);
        widget.chart().PlaceSymbols(0);
    }
    GeoPosition centre() const { return widget.chart().centre(); }
};

TEST(ChartWidget, DragPansAndAClickDoesNot) {
    WidgetFixture f;
    const double ppd = f.widget.chart().axis().pxPerDegLon;
    QTest::mousePress(&f.widget, Qt::LeftButton, {}, QPoint(400, 240));
    // Press and release at the same pixel: the centre longitude must stay exactly 10.
    QTest::mouseRelease(&f.widget, Qt::LeftButton, {}, QPoint(400, 240));
    EXPECT_DOUBLE_EQ(f.centre().lon, 10) << "a click without movement does not pan";

    // The spy starts after the plain click, so it counts only the drag.
    QSignalSpy moved(&f.widget, &ChartWidget::viewChanged);
    QTest::mousePress(&f.widget, Qt::LeftButton, {}, QPoint(400, 240));
    QTest::mouseMove(&f.widget, QPoint(340, 240));
    // The move stops at 340 but the release lands at 280, so the pan is measured to the release
    // point. That is 120 pixels left; at 100 pixels per degree, for example, the centre would move
    // to 11.2 E.
    QTest::mouseRelease(&f.widget, Qt::LeftButton, {}, QPoint(280, 240));
    EXPECT_NEAR(f.centre().lon, 10 + 120 / ppd, 1e-9) << "dragging 120 pixels left moves the view east";
    EXPECT_NEAR(f.centre().lat, 50, 1e-9);
    // Exactly one viewChanged is expected for the whole drag, even though a move event came
    // between the press and the release.
    EXPECT_EQ(moved.count(), 1);
}

TEST(ChartWidget, DoubleClickCentresOnThePoint) {
    WidgetFixture f;
    // Center View is switched on first, so the check below can see the double-click turn it off.
    f.widget.chart().SetCenterView(true);
    // The target is computed before the double-click, while the old centre still applies;
    // afterwards the same pixel maps to another position.
    const GeoPosition target = f.widget.chart().ScreenToGeo(500, 100);
    QTest::mouseDClick(&f.widget, Qt::LeftButton, {}, QPoint(500, 100));
    EXPECT_NEAR(f.centre().lon, target.lon, 1e-6);
    EXPECT_NEAR(f.centre().lat, target.lat, 1e-6);
    EXPECT_FALSE(f.widget.chart().centerView()) << "double-click switches Center View off";
}

TEST(ChartWidget, ZoomingOutNearThePoleClampsTheCentre) {
    WidgetFixture f;
    f.widget.chart().SetCentre(10, 80);
    QSignalSpy scale(&f.widget, &ChartWidget::scaleLevelChanged);
    // Track bar position 14 maps to scale level 0. At that widest level the centre latitude is
    // expected to drop from 80 to 60, and scaleLevelChanged to fire once.
    f.widget.TrackBarScaleChange(14);   // level 0, 800 NM
    EXPECT_EQ(f.widget.chart().scaleLevel(), 0);
    EXPECT_DOUBLE_EQ(f.centre().lat, 60);
    EXPECT_EQ(scale.count(), 1);

    f.widget.ZoomIn();
    EXPECT_EQ(f.widget.chart().scaleLevel(), 1);
    // An angle delta of 240 is two notches of 120, so the wheel zooms in twice, from level 1 to 3.
    QWheelEvent wheel(QPointF(100, 100), f.widget.mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, 240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&f.widget, &wheel);
    EXPECT_EQ(f.widget.chart().scaleLevel(), 3) << "two wheel steps forward zoom in twice";
    // Twenty further steps stop at 14, the most detailed level; extra ZoomIn calls change nothing.
    for (int i = 0; i < 20; ++i) f.widget.ZoomIn();
    EXPECT_EQ(f.widget.chart().scaleLevel(), 14);
}

TEST(ChartWidget, ClicksOnSymbols) {
    WidgetFixture f;
    TPaintChart& c = f.widget.chart();
    ShipSymbolState own;
    own.setFlag(SymbolFlag::OwnShip, true);
    // Slot 0 holds the own ship at the chart centre. Slot 3 holds a plain target a few hundredths
    // of a degree north-east, with heading and COG 45.
    c.SetOwnShip(10, 50, 360);
    c.SetSymbol(0, 10, 50, 0, 360, own);
    c.SetSymbol(3, 10.05, 50.02, 45, 45, ShipSymbolState{});
    QSignalSpy clicked(&f.widget, &ChartWidget::symbolClicked);
    QSignalSpy menu(&f.widget, &ChartWidget::symbolContextMenuRequested);
    QSignalSpy chartMenu(&f.widget, &ChartWidget::chartContextMenuRequested);

    // Clicking the centre of the slot's own rectangle keeps the test independent of how positions
    // map to pixels.
    const QPoint target = c.symbolRect(3).center();
    QTest::mouseClick(&f.widget, Qt::LeftButton, {}, target);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 3);
    // A left click both emits the slot number and selects that slot, setting its Selected flag.
    EXPECT_EQ(c.selectedSymbol(), 3);
    EXPECT_TRUE(c.symbol(3).flag(SymbolFlag::Selected));

    QTest::mouseClick(&f.widget, Qt::RightButton, {}, target);
    ASSERT_EQ(menu.count(), 1);
    EXPECT_EQ(menu.at(0).at(0).toInt(), 3);
    // A right click on the own ship must not open the symbol menu.
    QTest::mouseClick(&f.widget, Qt::RightButton, {}, c.symbolRect(0).center());
    EXPECT_EQ(menu.count(), 1) << "no menu for the own ship";
    // (20, 20) lies away from both symbols, so the chart menu fires instead.
    QTest::mouseClick(&f.widget, Qt::RightButton, {}, QPoint(20, 20));
    EXPECT_EQ(chartMenu.count(), 1) << "right click on open chart";

    // In monitored-only mode a target shows only after SetSymbolMonitored. The own-ship slot 0
    // stays visible throughout.
    c.SetMonitoredOnly(true);
    EXPECT_FALSE(c.symbolVisible(3)) << "not monitored: hidden in monitored-only mode";
    EXPECT_TRUE(c.symbolVisible(0));
    c.SetSymbolMonitored(3, true);
    EXPECT_TRUE(c.symbolVisible(3));

    c.SetSymbol(600, 10, 50, 0, 0, ShipSymbolState{});   // slots above 500 are ignored
    // After ClearSymbol, slot 3 is hidden even though it was marked monitored.
    c.ClearSymbol(3);
    EXPECT_FALSE(c.symbolVisible(3));
}

TEST(ChartWidget, OwnShipSlotUsesTheStoredPositionWhenItsOwnIsInvalid) {
    WidgetFixture f;
    TPaintChart& c = f.widget.chart();
    c.SetOwnShip(10.01, 50.01, 360);
    // Slot 0 gets the impossible position 181, 91, yet it is expected to stay visible at the
    // position passed to SetOwnShip.
    c.SetSymbol(0, 181, 91, 0, 360, ShipSymbolState{});
    EXPECT_TRUE(c.symbolVisible(0));
    const ScreenPoint own = c.GeoToScreen(10.01, 50.01);
    // The expected corner is 13 pixels up and left of the own-ship pixel; an own ship at (320,
    // 240) would give (307, 227).
    EXPECT_EQ(c.symbolRect(0).topLeft(), QPoint(own.x - 15 + 2, own.y - 15 + 2));
}

TEST(ChartWidget, CentreOnShipsWithoutOwnFix) {
    // The view starts at 10 E 50 N; two targets have their middle at 10 E 51 N (about 111 km away).
    struct Case {
        const char* legend;
        int level;
        bool moves;
    };
    const Case cases[] = {
        {"ring interval 6 is below the distance: the view moves to the middle", 7, true},
        {"ring interval 800 is above the distance: the view stays", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        // Each case builds a fresh fixture, so the view starts again at 50 N.
        WidgetFixture f;
        TPaintChart& chart = f.widget.chart();
        chart.SetScaleLevel(c.level);
        // This first call takes up any pending move from the level change, so the later call
        // reports only the centring.
        f.widget.ProcessViewMoved();
        // Slot 0 has no valid position, so there is no own fix. Slots 1 and 2, at 50.9 N and 51.1
        // N, have their middle at 51 N, about 60 nautical miles from the view.
        chart.SetSymbol(0, 181, 91, 0, 360, ShipSymbolState{});
        chart.SetSymbol(1, 10, 50.9, 0, 0, ShipSymbolState{});
        chart.SetSymbol(2, 10, 51.1, 0, 0, ShipSymbolState{});
        // Switching Center View on is what may move the view. Per the case rows, a move is
        // expected only at level 7, whose ring interval is smaller than that distance.
        chart.SetCenterView(true);
        EXPECT_NEAR(f.centre().lat, c.moves ? 51 : 50, 1e-4);
        EXPECT_EQ(f.widget.ProcessViewMoved(), c.moves);
        EXPECT_FALSE(f.widget.ProcessViewMoved()) << "nothing moved since the last tick";
    }
}

TEST(TargetSymbols, RecordsBecomeSymbolInputs) {
    WidgetFixture f;
    TPaintChart& chart = f.widget.chart();
    // vessel and aton are references into the table slots, so each later edit changes what
    // ApplyTargetSymbol reads.
    TargetTable table;
    table.count = 4;
    TargetRecord& vessel = table.slots[3];
    vessel.kind = 3;
    vessel.mmsi = 211234567;
    assignText(vessel.name, "TEST");
    vessel.longitude = 10.05f;
    vessel.latitude = 50.02f;
    vessel.heading = 90;
    vessel.cog = 180;
    vessel.cpa = 1;
    vessel.tcpa = 5;
    vessel.lastUpdateTime = 1000;
    vessel.range = 20;  // beyond 12 nm: only the 600 s rule makes it lost
    TargetRecord& aton = table.slots[2];
    aton.kind = 2;
    aton.atonFlags = 0x41;
    aton.longitude = 10.0f;
    aton.latitude = 50.0f;

    SymbolExtras extras;
    extras.now = 1500;
    // 500 s of silence at range 20 is not lost. CPA 1 with TCPA 5 is expected to mark the target
    // dangerous, and false lets the update select the slot.
    ASSERT_TRUE(ApplyTargetSymbol(chart, table, 3, extras, false));
    const ShipSymbolState& s = chart.symbol(3);
    EXPECT_TRUE(s.flag(SymbolFlag::Dangerous));
    EXPECT_FALSE(s.flag(SymbolFlag::Lost));
    EXPECT_EQ(s.heading, 90.0f);
    {
        // Within 12 nm a Class A ship reporting every 10 s is lost after 35 s of silence.
        TargetRecord near = vessel;
        // near is a copy, so its range and the moved clock leave the table entry untouched.
        // Silence of 35 s is not lost; 36 s is.
        near.range = 5;
        extras.now = 1035;
        EXPECT_FALSE(SymbolInputs(near, 3, extras).flag(SymbolFlag::Lost));
        extras.now = 1036;
        EXPECT_TRUE(SymbolInputs(near, 3, extras).flag(SymbolFlag::Lost));
        // The clock returns to 1500 for the updates below.
        extras.now = 1500;
    }
    EXPECT_EQ(chart.selectedSymbol(), 3) << "selected unless Target Monitor is checked";
    EXPECT_EQ(SymbolToolTip(vessel), QStringLiteral("MMSI:211234567\nName:TEST\nMonitored:Not Monitored"));

    vessel.cpa = 0;  // collision course: the symbol agrees with the alarm
    ASSERT_TRUE(ApplyTargetSymbol(chart, table, 3, extras, false));
    EXPECT_TRUE(chart.symbol(3).flag(SymbolFlag::Dangerous));
    vessel.cpa = -1;  // not computed
    ASSERT_TRUE(ApplyTargetSymbol(chart, table, 3, extras, false));
    // CPA -1 means not computed and clears the dangerous flag, while CPA 0 keeps it.
    EXPECT_FALSE(chart.symbol(3).flag(SymbolFlag::Dangerous));
    vessel.cpa = 1;

    // Kind 2 with the same flag value as in the symbol test sets VirtualAton and AtonOffPosition.
    // Passing true keeps the current selection.
    ASSERT_TRUE(ApplyTargetSymbol(chart, table, 2, extras, true));
    EXPECT_TRUE(chart.symbol(2).flag(SymbolFlag::VirtualAton));
    EXPECT_TRUE(chart.symbol(2).flag(SymbolFlag::AtonOffPosition));
    EXPECT_EQ(chart.selectedSymbol(), 3) << "Target Monitor checked: the selection stays";

    // 601 s after the last update exceeds 600 s, so the vessel is lost even at range 20. CPA 6 is
    // expected to be above the danger limit.
    extras.now = 1000 + 601;
    vessel.cpa = 6;
    ASSERT_TRUE(ApplyTargetSymbol(chart, table, 3, extras, false));
    EXPECT_TRUE(chart.symbol(3).flag(SymbolFlag::Lost)) << "silent for 601 s";
    EXPECT_FALSE(chart.symbol(3).flag(SymbolFlag::Dangerous)) << "CPA above the limit";

    vessel.longitude = 181;
    vessel.heading = 10;
    // With longitude 181 the update returns false, and the stored heading stays 90 rather than the
    // new 10.
    EXPECT_FALSE(ApplyTargetSymbol(chart, table, 3, extras, false));
    EXPECT_EQ(chart.symbol(3).heading, 90.0f) << "no valid position: the symbol keeps its last state";
}

}  // namespace
}  // namespace corvane
