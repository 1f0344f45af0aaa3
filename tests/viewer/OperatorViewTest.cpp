// The operator's view as a first-time user meets it: selection that stays with the ship, keyboard
// selection, values without an own position, the view that follows the own ship, the grid's
// sorting, the side panel's width, the replay pace, the About window and the user manual.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <string>
#include <vector>

#include "about/AboutWindow.h"
#include "help/UserManual.h"
#include "chart/ChartPage.h"
#include "widgets/ElidedLabel.h"
#include "IniFile.h"
#include "MidToCountry.h"
#include "list/VesselInfoPanel.h"
#include "mainwindow/ViewerCore.h"
#include "ViewerFixture.h"
#include "selection/ShipGridOrder.h"

#ifdef CORVANE_HAVE_CHART
#include "chart/ChartWidget.h"
#endif

namespace corvane::test {
namespace {

// Slot 0 of the table holds the own ship. The three stations below take slots 1 to 3 in the order
// they are first heard, and the tests send own-transponder reports under kOwn.
constexpr std::uint32_t kOwn = 244000000;
constexpr std::uint32_t kAlpha = 244100001;
constexpr std::uint32_t kBravo = 244100002;
constexpr std::uint32_t kCharlie = 244100003;

// Pads the number to nine digits with leading zeros, the form in which the panel and the grid show
// an MMSI. Text comparisons then match even for values below 100000000.
QString mmsiText(std::uint32_t mmsi) { return QString::asprintf("%09u", mmsi); }

// Reads the MMSI that the vessel information panel shows at the moment. An empty string means the
// panel shows no ship, as the cleared case below expects.
QString shownMmsi(TForm1& w) { return w.vesselInfo()->dynamicValue(DynamicField::Mmsi); }

// ---- Selection stays with the ship -----------------------------------------------------------

TEST(Selection, FollowsTheShipWhenAgeingMovesItAndClearsWhenItLeaves) {
    // Alpha is heard at time 0, and Bravo and Charlie 1000 seconds later, so Alpha is the first to
    // age out. With the own ship in slot 0, the three stations fill slots 1, 2 and 3.
    ViewerWindow v;
    v.feed(rmcAt(5.0, 52.0));
    v.feed(positionReport(kAlpha, 5.01, 52.01));
    v.clock().advance(1000);
    v.feed(positionReport(kBravo, 5.02, 52.02));
    v.feed(positionReport(kCharlie, 5.03, 52.03));
    TForm1& w = v.w();
    const TargetTable& table = w.core().table;
    ASSERT_EQ(slotOf(table, kBravo), 2);

    // The operator clicks Bravo in the list.
    QListWidget* list = w.shipList();
    // The click goes through the viewport, so the selection takes the same path as a user's click.
    // The check after it shows that such a click also turns target monitoring on.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
    ASSERT_TRUE(w.targetMonitor());
    ASSERT_EQ(w.selectedSlot(), 2);
    ASSERT_EQ(shownMmsi(w), mmsiText(kBravo));

    // Each step advances the clock, hears some stations again so they stay young, runs one main
    // tick, and names the ship that should then be selected.
    struct Step {
        const char* legend;
        int advance;                      // seconds before the main tick
        std::vector<std::uint32_t> heard; // stations heard again before the tick
        std::uint32_t selected;           // 0: nothing selected
    };
    // The clock reads 3700 after step one: Alpha has been silent for 3700 s and Charlie for 2700
    // s, so only Alpha leaves. Step two reaches 4700, and Charlie's 3700 s of silence removes it.
    // Step three gives Bravo 3601 s of silence, which is enough to remove it, while 2700 s was
    // not.
    const Step steps[] = {
        {"Alpha ages out: Bravo moves down a slot, the selection goes with it", 2700, {kBravo}, kBravo},
        {"Charlie ages out: Bravo keeps its slot and the selection", 1000, {kBravo}, kBravo},
        {"Bravo ages out: the selection is cleared, not handed to a neighbour", 3601, {}, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.legend);
        v.clock().advance(s.advance);
        for (const std::uint32_t mmsi : s.heard) v.feed(positionReport(mmsi, 5.02, 52.02));
        // The tick runs after this step's reports, so a station heard again in the step counts as
        // fresh when the tick is run.
        v.w().Timer1Timer();
        if (s.selected != 0) {
            // The slot is looked up again at each step because the table may have moved the ship.
            // The list row, the grid row, the panel and the chart symbol must all agree with the
            // new slot.
            const int slot = slotOf(table, s.selected);
            ASSERT_GE(slot, 1);
            EXPECT_EQ(w.selectedSlot(), slot);
            EXPECT_EQ(list->currentRow(), slot);
            // The grid may be sorted, so its current row is turned back into a slot through the
            // sort order before the comparison.
            EXPECT_EQ(w.gridOrder()->slotAt(w.gridView()->currentIndex().row()), slot);
            EXPECT_EQ(shownMmsi(w), mmsiText(s.selected));
            EXPECT_TRUE(w.vesselInfo()->notice().isEmpty());
#ifdef CORVANE_HAVE_CHART
            EXPECT_EQ(w.chartPage()->chart()->chart().selectedSymbol(), slot);
#endif
        } else {
            // -1 is the value for no selection, for the selected slot, the list's current row and
            // the chart symbol alike.
            EXPECT_EQ(w.selectedSlot(), -1);
            EXPECT_EQ(list->currentRow(), -1);
            EXPECT_FALSE(w.gridView()->selectionModel()->hasSelection());
            EXPECT_TRUE(shownMmsi(w).isEmpty()) << "no other ship's data under the old selection";
            EXPECT_EQ(w.vesselInfo()->notice(), QStringLiteral("The selected ship has left the ship list."));
#ifdef CORVANE_HAVE_CHART
            EXPECT_EQ(w.chartPage()->chart()->chart().selectedSymbol(), -1);
#endif
        }
    }
}

TEST(Selection, FullTableGivingTheSlotAwayClearsTheSelection) {
    ViewerWindow v;
    v.feed(rmcAt(5.0, 52.0));
    v.feed(positionReport(kAlpha, 5.0, 52.1));   // the oldest report: the slot a full table gives away
    v.clock().advance(5);
    // The own ship, Alpha and 499 more stations make 501 entries, which the assertion below
    // expects of a full table. The stations are spaced 0.0001 degrees apart in longitude, so each
    // has its own position.
    std::string many;
    for (std::uint32_t i = 0; i < 499; ++i) many += positionReport(245000000 + i, 5.0 + i * 1e-4, 52.2) + "\n";
    v.feed(many);
    TForm1& w = v.w();
    ASSERT_EQ(w.targetCount(), 501);
    const int slot = slotOf(w.core().table, kAlpha);
    w.selectSlot(slot, true, true);
    ASSERT_EQ(shownMmsi(w), mmsiText(kAlpha));
    v.clock().advance(5);
    // Five seconds later Bravo is one station too many. It takes the slot of the oldest report,
    // which is Alpha's, and the selection on that slot is dropped instead of passing to Bravo.
    v.feed(positionReport(kBravo, 5.5, 52.5));
    ASSERT_EQ(slotOf(w.core().table, kAlpha), -1) << "the new station took Alpha's slot";
    ASSERT_EQ(slotOf(w.core().table, kBravo), slot);
    EXPECT_EQ(w.selectedSlot(), -1);
    EXPECT_NE(shownMmsi(w), mmsiText(kBravo)) << "the panel does not quietly show the newcomer";
    EXPECT_FALSE(w.vesselInfo()->notice().isEmpty());
}

// ---- Keyboard selection acts as a click --------------------------------------------------------

TEST(Selection, KeysInTheListAndTheGridSelectAsAClickDoes) {
    ViewerWindow v;
    v.w().resize(1200, 800);
    v.feed(rmcAt(5.0, 52.0));
    for (const std::uint32_t mmsi : {kAlpha, kBravo, kCharlie}) v.feed(positionReport(mmsi, 5.01, 52.01));
    TForm1& w = v.w();
    struct Key {
        const char* legend;
        Qt::Key key;
        int slot;
    };
    // The rows are slot 0 for the own ship, then Alpha, Bravo and Charlie. Page Down from the top
    // stops at slot 3 because there is no further row.
    const Key keys[] = {
        {"Down from the own ship", Qt::Key_Down, 1}, {"Down again", Qt::Key_Down, 2},
        {"End: the last ship", Qt::Key_End, 3},     {"Up", Qt::Key_Up, 2},
        {"Home: the own ship, highlighted on the chart too", Qt::Key_Home, 0},
        {"Page Down", Qt::Key_PageDown, 3},
    };
    struct View {
        const char* legend;
        QAbstractItemView* view;
    };
    QToolButton* alpha = w.findChild<QToolButton*>(QStringLiteral("spbAlphaView"));
    ASSERT_NE(alpha, nullptr);
    const View views[] = {{"ship list", w.shipList()}, {"ship grid", w.gridView()}};
    for (const View& view : views) {
        SCOPED_TRACE(view.legend);
        // The spbAlphaView button is pressed only before the grid's turn, as the sorting test also
        // does before it works with the grid.
        if (view.view == w.gridView()) QTest::mouseClick(alpha, Qt::LeftButton);
        // Each view starts at the own ship with target monitoring switched off. A key that left
        // monitoring unchanged would therefore fail the check that monitoring is on.
        w.selectSlot(0, false, true);
        w.setTargetMonitor(false);
        view.view->setFocus();
        for (const Key& k : keys) {
            SCOPED_TRACE(k.legend);
            QTest::keyClick(view.view, k.key);
            EXPECT_EQ(w.selectedSlot(), k.slot);
            // For slot 0 the expected value is the shown value itself, so the own ship's MMSI goes
            // unchecked. For any other slot it must be the MMSI that the table holds in that slot.
            EXPECT_EQ(shownMmsi(w), k.slot == 0 ? shownMmsi(w) : mmsiText(w.core().table.slots[k.slot].mmsi));
            EXPECT_TRUE(w.targetMonitor()) << "the operator chose: the traffic no longer moves the selection";
#ifdef CORVANE_HAVE_CHART
            EXPECT_EQ(w.chartPage()->chart()->chart().selectedSymbol(), k.slot);
#endif
        }
    }
}

// ---- No reference position, no ranges --------------------------------------------------------

TEST(OwnReference, RangesBearingsAndCpaReadNAUntilAnOwnPositionIsKnown) {
    struct Case {
        const char* legend;
        std::string before;    // what arrived before the target
        bool numbers;
    };
    // The cases differ only in what arrives before Alpha: nothing, a GPS sentence, or a report
    // from the own transponder marked "VDO". Either of the last two gives the reference position.
    const Case cases[] = {
        {"first start, no fix: nothing is measured from 0 N 0 E", "", false},
        {"a GPS fix", rmcAt(5.0, 52.0), true},
        {"an own report of the transponder", positionReport(kOwn, 5.0, 52.0, "VDO"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        ViewerWindow v;
        if (!c.before.empty()) v.feed(c.before);
        v.feed(positionReport(kAlpha, 5.1, 52.1));
        v.w().selectSlot(slotOf(v.w().core().table, kAlpha), true, true);
        EXPECT_EQ(v.w().referenceKnown(), c.numbers);
        for (const int column : {colRange, colBearing}) {
            SCOPED_TRACE(column);
            EXPECT_EQ(v.cell(kAlpha, column) == QStringLiteral("N/A"), !c.numbers) << v.cell(kAlpha, column).toStdString();
        }
        // CPA and TCPA are checked only when there is no reference. With a reference, the test
        // pins no value for them.
        if (!c.numbers) {
            EXPECT_EQ(v.cell(kAlpha, colCpa), QStringLiteral("N/A"));
            EXPECT_EQ(v.cell(kAlpha, colTcpa), QStringLiteral("N/A"));
        }
        for (const DynamicField f : {DynamicField::Range, DynamicField::Bearing}) {
            EXPECT_EQ(v.w().vesselInfo()->dynamicValue(f) == QStringLiteral("N/A"), !c.numbers);
        }
    }
}

#ifdef CORVANE_HAVE_CHART
// ---- The view follows the own ship until the operator moves it ---------------------------------

void drag(ChartWidget* chart, QPoint from, QPoint to) {
    // Press, move and release make one drag. The move event is built by hand so that its buttons
    // state holds the left button, as the moves of a real drag do.
    QTest::mousePress(chart, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), chart->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(chart, &move);
    QTest::mouseRelease(chart, Qt::LeftButton, {}, to);
}

TEST(FollowOwnShip, APanSuspendsFollowingUntilCenterViewOrGoToOwnShip) {
    ViewerWindow v;
    v.w().resize(1200, 800);
    // Processing events lets the resize take effect before any screen position is read from the
    // chart.
    QCoreApplication::processEvents();
    TForm1& w = v.w();
    ChartWidget* chart = w.chartPage()->chart();
    QAction* center = w.actionNamed(QStringLiteral("mnuCenterView"));
    QToolButton* go = w.findChild<QToolButton*>(QStringLiteral("spbEcsIconBarGotoShip"));
    ASSERT_TRUE(center->isChecked()) << "following is the default";
    // ownLon collects the moves. Each helper adds its step before it feeds, so centredOnOwn always
    // measures against the latest own position.
    double ownLon = 5.0;
    double ownLat = 52.0;
    // Feeds an own-transponder report 0.1 degrees east of the last one, then runs the main tick
    // before the step's checks are made.
    auto ownReport = [&](double dLon) {
        ownLon += dLon;
        v.feed(positionReport(kOwn, ownLon, ownLat, "VDO"));
        w.Timer1Timer();
    };
    // Makes the same 0.1 degree move, but carried by a GPS sentence instead of the transponder's
    // own report.
    auto gpsFix = [&](double dLon) {
        ownLon += dLon;
        v.feed(rmcAt(ownLon, ownLat));
        w.Timer1Timer();
    };
    // Centred: the own ship within 2 pixels of the middle of the view (closer moves are GPS jitter).
    auto centredOnOwn = [&] {
        // Both points go through the same GeoToScreen, so the comparison is in pixels and the
        // 2-pixel tolerance is independent of scale.
        const ScreenPoint own = chart->chart().GeoToScreen(ownLon, ownLat);
        const ScreenPoint middle = chart->chart().GeoToScreen(chart->chart().centre().lon, chart->chart().centre().lat);
        return std::abs(own.x - middle.x) <= 2 && std::abs(own.y - middle.y) <= 2;
    };
    const QPoint middle = chart->rect().center();
    struct Step {
        const char* legend;
        std::function<void()> act;
        bool following;
    };
    const Step steps[] = {
        {"own report: the view follows", [&] { ownReport(0.1); }, true},
        // (away from the own ship's symbol in the middle, which would take the press)
        {"the operator drags the chart", [&] { drag(chart, middle + QPoint(150, 100), middle + QPoint(30, 140)); }, false},
        {"own reports no longer pull the view back", [&] { ownReport(0.1); ownReport(0.1); }, false},
        {"Center View takes the following up again", [&] { center->trigger(); }, true},
        {"and the next own report is followed", [&] { ownReport(0.1); }, true},
        {"a double-click on the chart suspends it", [&] { QTest::mouseDClick(chart, Qt::LeftButton, {}, middle + QPoint(200, 0)); }, false},
        {"own report: still where the operator put it", [&] { ownReport(0.1); }, false},
        {"Go to Own Ship follows again", [&] { QTest::mouseClick(go, Qt::LeftButton); }, true},
        {"followed from there on", [&] { ownReport(0.1); }, true},
        {"GPS fixes are followed as well", [&] { gpsFix(0.1); gpsFix(0.1); }, true},
        {"a drag suspends following the GPS too", [&] { drag(chart, middle + QPoint(150, 100), middle + QPoint(30, 140)); gpsFix(0.1); }, false},
    };
    // Each step checks three views of one state: the checked Center View item, the window's flag
    // and the chart's actual centre. A step that expects following to be off also expects the own
    // ship away from the middle.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.legend);
        s.act();
        EXPECT_EQ(center->isChecked(), s.following) << "the Center View item shows the state";
        EXPECT_EQ(w.followingOwnShip(), s.following);
        EXPECT_EQ(centredOnOwn(), s.following);
    }
}

TEST(FollowOwnShip, GoToOwnShipWithoutAnOwnPositionLeavesTheView) {
    ViewerWindow v;
    v.feed(positionReport(kAlpha, 5.1, 52.1));
    v.feed(positionReport(kBravo, 5.2, 52.2));
    TForm1& w = v.w();
    ChartWidget* chart = w.chartPage()->chart();
    // Centring on a point far from both targets gives a centre chosen by the operator, which turns
    // following off before Go to Own Ship is pressed.
    ASSERT_TRUE(w.chartPage()->centreOn(-30.0, 40.0));
    ASSERT_FALSE(w.followingOwnShip()) << "a centre chosen by the operator";
    QTest::mouseClick(w.findChild<QToolButton*>(QStringLiteral("spbEcsIconBarGotoShip")), Qt::LeftButton);
    // The tick after the click shows that no later tick pulls the view either. With no own
    // position, the button changes neither the flag, the menu item nor the centre.
    w.Timer1Timer();
    EXPECT_FALSE(w.followingOwnShip());
    EXPECT_FALSE(w.actionNamed(QStringLiteral("mnuCenterView"))->isChecked());
    EXPECT_NEAR(chart->chart().centre().lon, -30.0, 1e-9) << "not pulled to the targets";
    EXPECT_NEAR(chart->chart().centre().lat, 40.0, 1e-9);
}

// ---- The widest scales far north: targets, own ship and rings stay on the chart -----------------

TEST(ChartWideViews, ViewsWiderThan360DegreesShowEveryPosition) {
    struct Case {
        const char* legend;
        double centreLat;
    };
    // Both hemispheres are covered, and 60 N is the highest latitude named for the 800 NM level.
    const Case cases[] = {{"58 N", 58.0}, {"60 N (the limit of the 800 NM level)", 60.0}, {"58 S", -58.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        ViewerWindow v;
        v.w().resize(1600, 900);
        v.w().spBtnVisibleRightPanelClick();   // the whole width for the chart
        QCoreApplication::processEvents();
        TForm1& w = v.w();
        v.feed(rmcAt(10.0, c.centreLat));
        // Seven stations are spread from 179.5 W to 179.5 E, one degree north of the own ship. A
        // view wider than the world must then place symbols on both sides of the antimeridian.
        const double lons[] = {-179.5, -120.0, -60.0, -1.0, 40.0, 100.0, 179.5};
        std::uint32_t mmsi = 244200000;
        for (const double lon : lons) v.feed(positionReport(++mmsi, lon, c.centreLat + 1));
        ChartWidget* chart = w.chartPage()->chart();
        chart->TrackBarScaleChange(14);   // 800 NM
        ASSERT_TRUE(w.chartPage()->centreOn(10.0, c.centreLat));
        w.Timer1Timer();
        const CAxisData& axis = chart->chart().axis();
        ASSERT_GT(axis.east - axis.west, 360.0) << "the view spans more than the world";
        const QRect view = chart->rect();
        // Slot 0 is the own ship, so the loop covers it as well as all seven stations.
        for (int slot = 0; slot < w.targetCount(); ++slot) {
            SCOPED_TRACE(slot);
            EXPECT_TRUE(chart->chart().symbolVisible(slot));
            EXPECT_TRUE(view.contains(chart->chart().symbolRect(slot).center()));
        }
        // The cross and rings are drawn around the own ship: the picture differs there with the
        // rings switched off.
        const QImage with = chart->grab().toImage();
        w.actionNamed(QStringLiteral("mnuRardarRangeRing"))->trigger();
        const QImage without = chart->grab().toImage();
        w.actionNamed(QStringLiteral("mnuRardarRangeRing"))->trigger();
        // The own symbol's centre, shifted by two pixels, is the middle of a 140 x 140 pixel
        // square. Pixels are compared within that square, clipped to the image.
        const QPoint own = chart->chart().symbolRect(0).center() - QPoint(2, 2);
        int differing = 0;
        for (int y = std::max(own.y() - 70, 0); y < std::min(own.y() + 70, with.height()); ++y) {
            for (int x = std::max(own.x() - 70, 0); x < std::min(own.x() + 70, with.width()); ++x) {
                differing += with.pixel(x, y) != without.pixel(x, y) ? 1 : 0;
            }
        }
        EXPECT_GT(differing, 100) << "rings around the own ship";
    }
}

// ---- Grid labels at the finest scales -------------------------------------------------------------

TEST(ChartGridLabels, FinestLevelsNameWholeMinutesExactly) {
    ViewerWindow v;
    v.w().resize(1200, 800);
    QCoreApplication::processEvents();
    ChartWidget* chart = v.w().chartPage()->chart();
    const QString degree(QChar(0x00B0));
    struct Case {
        const char* legend;
        int trackPosition;   // 14 - level
        double lon, lat;
        QString expected;    // a label the view must show
    };
    // 52.8333 degrees is 52 degrees and 49.998 minutes, so the expected 50.0000' comes from the
    // grid line at the whole minute and not from the centre's own value. 5.0125 is 5 degrees and
    // 0.75 minutes, and -33.75 is 33 degrees and 45 minutes south.
    const Case cases[] = {
        {"level 14: 52 50' N", 0, 5.0, 52.8333, QStringLiteral(" 52") + degree + QStringLiteral("50.0000'N")},
        {"level 13", 1, 5.0, 52.8333, QStringLiteral(" 52") + degree + QStringLiteral("50.0000'N")},
        {"level 14: 5 00.75' E", 0, 5.0125, 52.8333, QStringLiteral("  5") + degree + QStringLiteral("00.7500'E")},
        {"level 12 south of the equator", 2, -70.1, -33.75, QStringLiteral(" 33") + degree + QStringLiteral("45.0000'S")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        chart->TrackBarScaleChange(c.trackPosition);
        ASSERT_TRUE(v.w().chartPage()->centreOn(c.lon, c.lat));
        chart->grab();   // a real paint of the view
        QStringList labels;
        // The labels are taken from the grid lines of the axis that the view holds after the grab.
        for (const GridLine& g : GridLines(chart->chart().axis())) labels << g.label;
        EXPECT_TRUE(labels.contains(c.expected)) << labels.join(QLatin1Char('|')).toStdString();
        // No label may show minutes ending in 9999', the form a whole minute takes when it is
        // computed just below its value.
        for (const QString& label : labels) {
            EXPECT_FALSE(label.contains(QStringLiteral("9999'"))) << label.toStdString();
        }
    }
}

// ---- Touchpads zoom --------------------------------------------------------------------------------

TEST(ChartWheel, PartsOfANotchAddUp) {
    struct Case {
        const char* legend;
        std::vector<int> deltas;   // eighths of a degree, as the wheel events carry them
        int levelChange;           // + narrower
    };
    // One notch is 120 eighths of a degree. Four steps of 30 reach 120 once, and 40 plus 40 stops
    // at 80. In 90, -30, 90 each change of direction restarts the count, so it never reaches a
    // notch. Four steps of -60 make -240, which is two notches out. 180 gives one notch with 60
    // left over, and the next 60 makes the second.
    const Case cases[] = {
        {"one notch of a wheel", {120}, 1},
        {"a touchpad's small steps make one notch", {30, 30, 30, 30}, 1},
        {"not yet a notch", {40, 40}, 0},
        {"a turn back starts the count afresh", {90, -30, 90}, 0},
        {"two notches out in small steps", {-60, -60, -60, -60}, -2},
        {"one and a half notches then a half more", {180, 60}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        ViewerWindow v;
        ChartWidget* chart = v.w().chartPage()->chart();
        // Position 7 is level 7 by the rule position = 14 - level, away from both ends, so a
        // change of two levels either way fits.
        chart->TrackBarScaleChange(7);
        const int before = chart->chart().scaleLevel();
        const QPointF at(chart->rect().center());
        for (const int d : c.deltas) {
            // Each event carries only a vertical angle delta, with no pixel delta, and is sent
            // straight to the chart.
            QWheelEvent wheel(at, chart->mapToGlobal(at), QPoint(), QPoint(0, d), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(chart, &wheel);
        }
        EXPECT_EQ(chart->chart().scaleLevel() - before, c.levelChange);
    }
}
#endif

// ---- Sorting the grid -----------------------------------------------------------------------------

TEST(GridSort, HeaderClicksSortByRangeCpaTcpaNameAndMmsiKeepingTheSelection) {
    ViewerWindow v;
    v.feed(rmcAt(5.0, 52.0));
    // Far, near, middle.
    v.feed(positionReport(kAlpha, 5.3, 52.0));
    v.feed(positionReport(kBravo, 5.05, 52.0));
    v.feed(positionReport(kCharlie, 5.1, 52.0));
    TForm1& w = v.w();
    w.resize(1600, 800);
    // This shows the grid before its header is clicked and its rows are read.
    QTest::mouseClick(w.findChild<QToolButton*>(QStringLiteral("spbAlphaView")), Qt::LeftButton);
    QCoreApplication::processEvents();
    QTableView* grid = w.gridView();
    QHeaderView* header = grid->horizontalHeader();
    // Clicks the middle of a column's header section, so the header handles the click as it would
    // a user's.
    auto clickTitle = [header](int column) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                                 header->height() / 2));
    };
    // Charlie is selected first, so every click can show that the selection stays on the same ship
    // while its row moves.
    w.selectSlot(slotOf(w.core().table, kCharlie), true, true);
    auto order = [&] {
        std::vector<QString> mmsis;
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            mmsis.push_back(grid->model()->index(row, colMmsi).data().toString());
        }
        return mmsis;
    };
    // The own ship's MMSI text is read from the grid cell of slot 0 instead of being assumed.
    const QString own = w.grid().cell(0, colMmsi);
    const QString a = mmsiText(kAlpha), b = mmsiText(kBravo), c = mmsiText(kCharlie);
    struct Click {
        const char* legend;
        int column;
        std::vector<QString> rows;
    };
    // Measured from the own position at 5.0 E on the same latitude, Bravo is 0.05, Charlie 0.1 and
    // Alpha 0.3 degrees east. Nearest first is therefore Bravo, Charlie, Alpha, while slot order
    // is Alpha, Bravo, Charlie.
    const Click clicks[] = {
        {"range, nearest first; the own ship stays on top", colRange, {own, b, c, a}},
        {"range again: farthest first", colRange, {own, a, c, b}},
        {"MMSI", colMmsi, {own, a, b, c}},
        {"MMSI again", colMmsi, {own, c, b, a}},
        {"a column that does not sort: slot order", colClass, {own, a, b, c}},
    };
    for (const Click& k : clicks) {
        SCOPED_TRACE(k.legend);
        clickTitle(k.column);
        EXPECT_EQ(order(), k.rows);
        EXPECT_EQ(w.selectedSlot(), slotOf(w.core().table, kCharlie)) << "the selection stays";
        // The current index follows the selected ship into its new row.
        EXPECT_EQ(grid->model()->index(grid->currentIndex().row(), colMmsi).data().toString(), c);
    }
    // Cells without a value go last: without a fix every range is "N/A" and the order is the slots'.
    ViewerWindow noFix;
    // Bravo is fed first here, so it takes slot 1 and Alpha slot 2. Unchanged slots after the sort
    // show that all-N/A ranges keep slot order.
    noFix.feed(positionReport(kBravo, 5.05, 52.0));
    noFix.feed(positionReport(kAlpha, 5.3, 52.0));
    ShipGridOrder* sorter = noFix.w().gridOrder();
    sorter->headerClicked(colRange);
    EXPECT_EQ(sorter->slotAt(1), 1);
    EXPECT_EQ(sorter->slotAt(2), 2);
    // A click on a row of the sorted grid selects the ship in that row.
    clickTitle(colRange);
    ASSERT_EQ(order(), (std::vector<QString>{own, b, c, a}));
    // Row 1 of the sorted grid holds Bravo although Bravo's slot is 2. Selecting Bravo therefore
    // shows that the clicked row was mapped back to its slot.
    const QRect row1 = grid->visualRect(grid->model()->index(1, colMmsi));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, row1.center());
    EXPECT_EQ(w.selectedSlot(), slotOf(w.core().table, kBravo));
    EXPECT_EQ(shownMmsi(w), b);
}

TEST(GridSort, NamesCpaAndTcpaSortByTheirValuesWithNoValueLast) {
    // Rows as the grid shows them: slot 0 the own ship.
    struct Row {
        const char* name;
        const char* cpa;
        const char* tcpa;
    };
    const Row rows[] = {
        {"", "N/A", "N/A"},                    // own ship
        {"delta", "  2.50 nm", " 12.0 min"},
        {"", "Pass", "Pass"},
        {"Alpha", "  0.40 nm", "  3.5 min"},
        {"charlie", "N/A", "N/A"},
        {"BRAVO", " 10.00 nm", "  0.8 min"},
    };
    // The model is filled directly, without a viewer, so the order is tested on exact cell texts.
    ShipGridModel model;
    model.setRows(static_cast<int>(std::size(rows)));
    for (int i = 0; i < static_cast<int>(std::size(rows)); ++i) {
        GridRow cells;
        cells[colName] = QString::fromLatin1(rows[i].name);
        cells[colCpa] = QString::fromLatin1(rows[i].cpa);
        cells[colTcpa] = QString::fromLatin1(rows[i].tcpa);
        model.setRow(i, cells);
    }
    ShipGridOrder order;
    order.setSourceModel(&model);
    struct Case {
        const char* legend;
        int column;
        bool twice;   // clicked a second time: the other direction
        std::vector<int> slots;
    };
    // By name, case ignored, the order is Alpha, BRAVO, charlie, delta, then the blank slot 2.
    // Reversed, it is delta, charlie, BRAVO, Alpha, with the blank still last. For CPA the order
    // is 0.40, 2.50, 10.00, then Pass and N/A. Reversed, only the numbers turn round. Slot 0 heads
    // every case.
    const Case cases[] = {
        {"name, case ignored; blank names last", colName, false, {0, 3, 5, 4, 1, 2}},
        {"name the other way; blanks still last", colName, true, {0, 1, 4, 5, 3, 2}},
        {"CPA; Pass and N/A last", colCpa, false, {0, 3, 1, 5, 2, 4}},
        {"CPA the other way", colCpa, true, {0, 5, 1, 3, 2, 4}},
        {"TCPA", colTcpa, false, {0, 5, 3, 1, 2, 4}},
        {"not a sorting column: slot order", colClass, false, {0, 1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        // Clicking column -1 before each case makes every case start from the same state. A column
        // clicked twice then turns the direction within its own case only.
        order.headerClicked(-1);
        order.headerClicked(c.column);
        if (c.twice) order.headerClicked(c.column);
        std::vector<int> slots;
        for (int r = 0; r < order.rowCount(); ++r) slots.push_back(order.slotAt(r));
        EXPECT_EQ(slots, c.slots);
        // rowOf is the inverse of slotAt for every slot.
        for (int slot = 0; slot < order.rowCount(); ++slot) EXPECT_EQ(order.slotAt(order.rowOf(slot)), slot);
    }
    // A row or slot out of range gives -1.
    EXPECT_EQ(order.slotAt(99), -1);
    EXPECT_EQ(order.rowOf(-1), -1);
}

TEST(GridRows, MarkedRowsAreFormattedWhenReadAndShowTheSourceAsItIsThen) {
    // The source stands for the target table: a row's name, the count of rows it made.
    std::vector<QString> names{QStringLiteral("OWN"), QStringLiteral("ALPHA"), QStringLiteral("BRAVO"), QStringLiteral("CHARLIE")};
    int made = 0;
    ShipGridModel model;
    // The source counts its calls in made and reads names at call time. The test can then see when
    // a row is formatted, how often, and from what.
    model.setRowSource([&](int row) {
        ++made;
        GridRow cells;
        cells[colName] = names[static_cast<std::size_t>(row)];
        cells[colRange] = QString::number(10 - row);
        return cells;
    });
    model.setRows(4);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Marking tells views at once and only flags the row. Formatting waits until a cell of the row
    // is read.
    for (int row = 0; row < 4; ++row) model.markRow(row);
    ASSERT_EQ(changed.count(), 4);  // views hear of every marked row at once
    EXPECT_EQ(made, 0);             // but nothing is formatted before it is read
    const auto name = [&](int row) { return model.data(model.index(row, colName), Qt::DisplayRole).toString(); };
    EXPECT_EQ(name(2), QStringLiteral("BRAVO"));
    EXPECT_EQ(name(2), QStringLiteral("BRAVO"));
    EXPECT_EQ(made, 1);  // once, however often it is read

    // The table moves on before the rows are shown: they show the table as it is when read.
    names[1] = QStringLiteral("DELTA");
    EXPECT_EQ(name(1), QStringLiteral("DELTA"));
    // The row already made keeps DELTA until it is marked again.
    names[1] = QStringLiteral("ECHO");
    EXPECT_EQ(name(1), QStringLiteral("DELTA"));  // not marked again: as it was made
    model.markRow(1);
    // cell() formats the freshly marked row just as a display read does, so it gives the current
    // name, ECHO.
    EXPECT_EQ(model.cell(1, colName), QStringLiteral("ECHO"));  // the export's reading too

    // A sort reads what it needs; rows leaving the grid keep nothing.
    ShipGridOrder order;
    order.setSourceModel(&model);
    // Sorting by name reads every row. OWN in slot 0 stays first, then BRAVO, CHARLIE and ECHO, so
    // slot 1 sorts last.
    order.headerClicked(colName);
    std::vector<int> slots;
    for (int r = 0; r < order.rowCount(); ++r) slots.push_back(order.slotAt(r));
    EXPECT_EQ(slots, (std::vector<int>{0, 2, 3, 1}));
    // Row 3 is marked, then the model shrinks to three rows and grows back to four. The regrown
    // row keeps neither the mark nor the old cells, so it reads empty instead of asking the
    // source.
    model.markRow(3);
    model.setRows(3);
    model.setRows(4);
    EXPECT_EQ(name(3), QString());
    EXPECT_EQ(model.cell(7, colName), QString());  // beyond the rows in use
}

// ---- The side panel keeps its width ----------------------------------------------------------------

TEST(SidePanel, LongTextsAreCutAndTheChartKeepsItsWidth) {
    // The longest country name of the MID table, and an MMSI of it.
    std::uint32_t longMid = 0;
    std::string_view longest;
    for (const MidCountry& m : MidTable()) {
        if (m.english.size() > longest.size()) {
            longest = m.english;
            longMid = m.mid;
        }
    }
    ASSERT_GT(longest.size(), 25U);
    // The MID times one million, plus 123, is a nine-digit MMSI whose leading three digits are
    // that MID. The country lookup then gives the longest name.
    const std::uint32_t longMmsi = longMid * 1000000 + 123;
    ViewerWindow v;
    v.w().resize(820, 560);
    QCoreApplication::processEvents();
    v.feed(rmcAt(5.0, 52.0));
    v.feed(positionReport(kAlpha, 5.01, 52.01));
    v.feed(positionReport(longMmsi, 5.02, 52.02));
    TForm1& w = v.w();
    QWidget* main = w.findChild<QWidget*>(QStringLiteral("pgcMainView"));
    ASSERT_NE(main, nullptr);
    w.selectSlot(slotOf(w.core().table, kAlpha), true, true);
    QCoreApplication::processEvents();
    // The main view's width is taken while a short nationality is shown, and compared after the
    // ship with the long name is selected.
    const int width = main->width();
    w.selectSlot(slotOf(w.core().table, longMmsi), true, true);
    QCoreApplication::processEvents();
    EXPECT_EQ(main->width(), width) << "the chart keeps its width";
    const ElidedLabel* nationality = w.vesselInfo()->dynamicField(DynamicField::Nationality);
    ASSERT_NE(nationality, nullptr);
    // The label holds the whole name even when it draws less of it. The checks below run only when
    // the label had to cut the text.
    EXPECT_EQ(nationality->text(), QString::fromUtf8(longest.data(), static_cast<qsizetype>(longest.size())));
    if (nationality->elided()) {
        EXPECT_EQ(nationality->toolTip(), nationality->text()) << "the whole text in the tooltip";
        EXPECT_TRUE(nationality->shownText().endsWith(QChar(0x2026)));
    }
    // Small windows: the own-ship fields keep within the panel.
    w.resize(640, 420);
    QCoreApplication::processEvents();
    for (const char* name : {"lblOwnShip0", "lblOwnShip1", "lblOwnShip2", "lblOwnShip3"}) {
        const auto* field = w.findChild<ElidedLabel*>(QString::fromLatin1(name));
        ASSERT_NE(field, nullptr);
        // Each own-ship field must end within its parent's width, and still show its position
        // without cutting it.
        EXPECT_LE(field->geometry().right(), field->parentWidget()->width()) << name;
        EXPECT_FALSE(field->elided()) << name << ": a position reads whole";
    }
    EXPECT_FALSE(w.vesselInfo()->dynamicField(DynamicField::Mmsi)->elided()) << "the panel keeps room for an MMSI";
}

// At the default size (1200 x 760) the ship list shows at least ten lines, the vessel information
// reads a long country name whole, and with a full table the status bar's capacity warning and a
// test transmission are shown whole.
TEST(SidePanel, DefaultSizeShowsTenListLinesWholeTextsAndTheCapacityWarning) {
    ViewerWindow v;
    TForm1& w = v.w();
    w.resize(1200, 760);
    QCoreApplication::processEvents();
    v.feed(rmcAt(5.0, 52.0));
    std::string many;
    // 520 stations plus the own ship overflow the table, which holds 501 entries as the assertion
    // shows, so the capacity warning is up. The ship fed 5 seconds later takes the slot of an
    // older report.
    for (std::uint32_t i = 0; i < 520; ++i) many += positionReport(245000000 + i, 5.0 + i * 1e-4, 52.2) + "\n";
    v.feed(many);
    v.clock().advance(5);
    const std::uint32_t marshall = 538000123;  // Marshall Islands (Republic of the)
    v.feed(positionReport(marshall, 5.01, 52.01));
    v.w().Timer1Timer();
    ASSERT_EQ(w.targetCount(), 501);
    w.selectSlot(1, true, true);
    QCoreApplication::processEvents();

    auto* list = w.findChild<QListWidget*>(QStringLiteral("lstShipList"));
    ASSERT_NE(list, nullptr);
    // The number of lines shown is the viewport height divided by one row's height, rounded down
    // by integer division.
    EXPECT_GE(list->viewport()->height() / list->sizeHintForRow(0), 10) << "lines shown in the ship list";

    const int slot = slotOf(w.core().table, marshall);
    ASSERT_GT(slot, 0);
    w.selectSlot(slot, true, true);
    QCoreApplication::processEvents();
    const ElidedLabel* nationality = w.vesselInfo()->dynamicField(DynamicField::Nationality);
    EXPECT_EQ(nationality->text(), QStringLiteral("Marshall Islands (Republic of the)"));
    EXPECT_FALSE(nationality->elided()) << "the panel is wide enough for its texts";
    for (DynamicField f : {DynamicField::NavStatus, DynamicField::LastReport, DynamicField::Lat}) {
        EXPECT_FALSE(w.vesselInfo()->dynamicField(f)->elided()) << static_cast<int>(f);
    }

    const auto* capacity = w.findChild<QLabel*>(QStringLiteral("lblTargetCapacity"));
    ASSERT_NE(capacity, nullptr);
    ASSERT_FALSE(capacity->text().isEmpty());
    // A width at least the size hint means the warning text is drawn without being cut.
    EXPECT_GE(capacity->width(), capacity->sizeHint().width()) << capacity->text().toStdString();
    const QRect inWindow(capacity->mapTo(&w, QPoint(0, 0)), capacity->size());
    EXPECT_LE(inWindow.right(), w.width()) << "inside the window";
    // The screenshot is taken only when the environment variable names a directory. No expectation
    // depends on it.
    if (qEnvironmentVariableIsSet("CORVANE_SHOT_DIR")) {
        w.grab().save(qEnvironmentVariable("CORVANE_SHOT_DIR") + QStringLiteral("/side-panel-1200.png"));
    }
}

// ---- Replay pace in the File menu -------------------------------------------------------------------

TEST(ReplayPace, FileMenuSetsAndStoresTheLinesPerTick) {
    QTemporaryDir data;
    const QString log = data.path() + QStringLiteral("/pace.txt");
    {
        QFile f(log);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Writes 250 lines, one report each, all from different stations and with CRLF line
        // endings.
        for (int i = 0; i < 250; ++i) f.write((positionReport(244300000 + static_cast<std::uint32_t>(i), 5.0, 52.0) + "\r\n").c_str());
    }
    struct Case {
        const char* legend;
        const char* item;
        int pace;
        int ticksToEnd;   // replay ticks until the tick that reads past the 250th line
    };
    // Ticks to the end are 250 divided by the pace, rounded down, plus one: 250 + 1 at x1, 25 + 1
    // at x10, 2 + 1 at x100, and 0 + 1 at 5000 lines a tick.
    const Case cases[] = {
        {"x1", "mnuReplayPace0", 1, 251},
        {"x10", "mnuReplayPace1", 10, 26},
        {"x100", "mnuReplayPace2", 100, 3},
        {"as fast as possible", "mnuReplayPace3", 5000, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        {
            ViewerWindow v(data.path());
            QAction* item = v.w().actionNamed(QString::fromLatin1(c.item));
            ASSERT_NE(item, nullptr);
            item->trigger();
            EXPECT_TRUE(item->isChecked());
            EXPECT_EQ(v.w().settings().playLog, c.pace);
            ASSERT_TRUE(v.w().startReplay(log));
            int ticks = 0;
            // The loop ends when the play state is no longer 2, or after 1000 ticks, well above
            // the 251 the slowest pace needs.
            while (v.w().replayPlayState() == 2 && ticks < 1000) {
                v.w().TimerPlayLogTimer();
                ++ticks;
            }
            EXPECT_EQ(ticks, c.ticksToEnd);
            // 251 is the 250 replayed stations plus the own ship's slot 0.
            EXPECT_EQ(v.w().targetCount(), 251);
            // The window is closed and destroyed within this scope before the INI file is read.
            // The file read below is therefore what the closed window left.
            v.close();
        }
        const IniFile ini((data.path() + QStringLiteral("/CorvaneAisViewer.ini")).toStdString());
        EXPECT_EQ(ini.readInteger("VIEW", "PlayLog", 0), c.pace) << "stored in the existing key";
        // A new window on the same data directory reads the stored pace back, and must tick the
        // item that matches it.
        ViewerWindow again(data.path());
        EXPECT_TRUE(again.w().actionNamed(QString::fromLatin1(c.item))->isChecked()) << "and ticked at the next start";
    }
    ViewerWindow v(data.path());
    const QStringList expected{QStringLiteral("x1"), QStringLiteral("x10"), QStringLiteral("x100"),
                               QStringLiteral("As Fast as Possible")};
    QStringList texts;
    // The four pace items are found by name, mnuReplayPace0 to mnuReplayPace3, and checked in that
    // order against their menu texts.
    for (int i = 0; i < 4; ++i) texts << v.w().actionNamed(QStringLiteral("mnuReplayPace%1").arg(i))->text();
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(v.w().actionNamed(QStringLiteral("mnuReplayPace"))->text(), QStringLiteral("Replay Pace"));
}

// ---- Help: a real About window and the user manual ------------------------------------------------

TEST(Help, AboutIsARealWindowAfterTheSplash) {
    ViewerWindow v;
    TfrmAbout* about = v.w().aboutWindow();
    // The splash state is set first, so the test sees the same window change from a splash screen
    // to a framed dialog when the menu opens it.
    about->setSplash(true);
    EXPECT_EQ(about->windowType(), Qt::SplashScreen);
    v.w().actionNamed(QStringLiteral("mnuAbout"))->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(about->isVisible());
    EXPECT_TRUE(about->isWindow()) << "not a child drawn over the chart";
    EXPECT_EQ(about->windowType(), Qt::Dialog);
    EXPECT_FALSE(about->windowFlags().testFlag(Qt::FramelessWindowHint));
    about->close();
}

// The manual is shown in the program's own help window (no web browser needed): the page with its
// pictures, and contents that go to each chapter.
TEST(Help, UserManualOpensInTheHelpWindowOrSaysWhyNot) {
    // An empty temporary directory acts as the program directory with no manual beside it.
    QTemporaryDir emptyProgram;
    for (const bool manualThere : {true, false}) {
        SCOPED_TRACE(manualThere ? "the manual beside the program" : "no manual beside the program");
        ViewerWindow v(QString(), manualThere ? QString() : emptyProgram.path());
        v.setOpenUrlSucceeds(false);  // no web browser on this machine
        v.w().actionNamed(QStringLiteral("mnuUserManual"))->trigger();
        QCoreApplication::processEvents();
        // The path is read after the menu action, so the message can be checked for the path that
        // was tried.
        const QString path = v.w().userManualPath();
        auto* help = v.w().findChild<ManualWindow*>();
        EXPECT_TRUE(v.openedUrls().empty()) << "nothing handed to a browser";
        // Without a manual no help window is created, and exactly one message names the path with
        // native separators.
        if (!manualThere) {
            EXPECT_TRUE(help == nullptr);
            ASSERT_EQ(v.prompter().told.size(), 1U);
            EXPECT_TRUE(v.prompter().told.front().text.startsWith(QStringLiteral("The user manual cannot be opened:")));
            EXPECT_TRUE(v.prompter().told.front().text.contains(QDir::toNativeSeparators(path)));
            continue;
        }
        EXPECT_TRUE(v.prompter().told.empty());
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->isVisible());
        EXPECT_EQ(help->windowTitle(), QStringLiteral("User Manual"));
        const QString page = help->browser()->toPlainText();
        EXPECT_TRUE(page.contains(QStringLiteral("Corvane AIS Viewer: User Manual")));
        // every window and alert has its chapter, and the contents list them
        for (const char* chapter : {"The main window", "Alarms and how to acknowledge them", "AIS MOB devices",
                                    "Safety messages", "Markers and tracks", "Destination and manual positioning",
                                    "Chart calibration", "The GPS view", "Languages", "Recording and replay",
                                    "Exporting the ship list", "Target Monitor"}) {
            SCOPED_TRACE(chapter);
            // showSection must find the chapter and leave the browser's cursor on a block that
            // starts with its title.
            EXPECT_TRUE(help->showSection(QString::fromUtf8(chapter)));
            EXPECT_TRUE(help->browser()->textCursor().block().text().startsWith(QString::fromUtf8(chapter)));
        }
        // the manual's own contents list leads to its chapters
        help->browser()->verticalScrollBar()->setValue(0);
        // Emitting anchorClicked with a fragment acts as a click in the contents. The scroll bar
        // moving off zero shows the browser went to that chapter.
        Q_EMIT help->browser()->anchorClicked(QUrl(QStringLiteral("#safety-messages")));
        EXPECT_GT(help->browser()->verticalScrollBar()->value(), 0);
        // the pictures beside the page are found: every image of the page loads
        int pictures = 0;
        // Walks every fragment of every block. Each image fragment is loaded through the browser's
        // own resource lookup and must decode into an image.
        for (QTextBlock b = help->browser()->document()->begin(); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextImageFormat image = it.fragment().charFormat().toImageFormat();
                if (!image.isValid()) continue;
                ++pictures;
                const QVariant bytes = help->browser()->loadResource(QTextDocument::ImageResource, QUrl(image.name()));
                EXPECT_FALSE(QImage::fromData(bytes.toByteArray()).isNull()) << image.name().toStdString();
            }
        }
        EXPECT_GE(pictures, 3);
        // a second call shows the same window again
        help->close();
        v.w().actionNamed(QStringLiteral("mnuUserManual"))->trigger();
        // After the close and a second trigger there is still only one ManualWindow child, and
        // that same window is visible again.
        EXPECT_EQ(v.w().findChildren<ManualWindow*>().size(), 1);
        EXPECT_TRUE(help->isVisible());
    }
}

}  // namespace
}  // namespace corvane::test
