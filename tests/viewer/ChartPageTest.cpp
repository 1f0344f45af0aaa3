// The "Radar View" page follows the target table: symbols, own ship, selection and clicks.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "chart/ChartPage.h"
#include "mainwindow/ViewerCore.h"
#include "ViewerFixture.h"

#ifdef CORVANE_HAVE_CHART
#include "chart/ChartWidget.h"
#endif

namespace corvane::test {
namespace {

#ifdef CORVANE_HAVE_CHART
// Feeds one own-ship sentence, replays a recorded log, then compares the chart with the table: one
// symbol per slot, the own latitude within 1e-4 degrees, every target with an in-range position
// shown, a list selection highlighting the same slot, and a clear leaving a single symbol.
TEST(ChartPage, SymbolsFollowTheTableAndAClickSelectsTheShip) {
    ViewerWindow v;
    v.w().resize(1200, 800);
    v.feed("$GPRMC,194907.00,A,5241.99815,N,00517.56525,E,0.005,,010809,,,A*7B");
    v.replayAll(recordedLog("gpsd/daemon/ait250.log"));
    ChartWidget* chart = v.w().chartPage()->chart();
    ASSERT_NE(chart, nullptr);
    const TargetTable& table = v.w().core().table;
    // A count above two means at least slots 1 and 2 exist, so the loop below checks more than one
    // target.
    ASSERT_GT(table.count, 2U);
    EXPECT_EQ(chart->chart().symbolCount(), static_cast<int>(table.count));
    EXPECT_NEAR(chart->chart().ownLat(), table.own().latitude, 1e-4) << "the own ship follows the fixes";
    int visible = 0;
    // Slot 0 is left out; only slots from 1 up are checked for visibility here.
    for (int slot = 1; slot < static_cast<int>(table.count); ++slot) {
        const TargetRecord& r = table.slots[static_cast<std::size_t>(slot)];
        // Slots with a latitude beyond 90 or a longitude beyond 180 in size are passed over, since
        // only in-range positions are required to be drawn.
        if (std::abs(r.latitude) <= 90 && std::abs(r.longitude) <= 180) {
            EXPECT_TRUE(chart->chart().symbolVisible(slot)) << slot;
            ++visible;
        }
    }
    // Without this, a table where no target had an in-range position would let the loop pass while
    // checking nothing.
    ASSERT_GT(visible, 0);
    // Choosing a ship in the list highlights its symbol.
    const int slot = 1;
    v.w().selectSlot(slot, true, true);
    EXPECT_EQ(chart->chart().selectedSymbol(), slot);
    // Clearing all ships leaves the own ship alone on the chart.
    v.w().clearAllShips();
    EXPECT_EQ(chart->chart().symbolCount(), 1);
}

// Counts the paint events of a widget.
class PaintCounter final : public QObject {
public:
    // Raised by eventFilter for each Paint event of the watched widget and polled by qWaitFor in
    // the test below.
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        // Returning false passes the event on, so counting never stops the widget from painting.
        return false;
    }
};

// A report moves the ship's symbol on the chart with the view refresh that follows it, between
// main ticks (the window here runs no main tick).
TEST(ChartPage, SymbolMovesWithTheViewRefresh) {
    ViewerWindow v;
    v.w().resize(1200, 800);
    // Own ship at 5 E 52 N and a target 0.001 degrees north of it, so both lie near the centre
    // chosen below.
    v.feed(rmcAt(5.0, 52.0));
    v.feed(positionReport(244000001, 5.0, 52.001));
    ChartWidget* chart = v.w().chartPage()->chart();
    chart->TrackBarScaleChange(0);  // the narrowest level: a move of 100 m is many pixels
    v.w().chartPage()->centreOn(5.0, 52.0);
    const int slot = slotOf(v.w().core().table, 244000001);
    ASSERT_GT(slot, 0);
    const QRect before = chart->chart().symbolRect(slot);
    // Lets paints caused by the setup happen before the counter is installed, so any paint counted
    // later follows the moved report.
    QCoreApplication::processEvents();
    PaintCounter counter;
    chart->installEventFilter(&counter);
    // The target moves 0.002 degrees east; at the narrowest level that is expected to shift its
    // symbol to the right by a visible amount.
    const std::string moved = positionReport(244000001, 5.002, 52.001) + "\r\n";
    // The report goes straight to processLine with no Timer1Timer call, so the repaint has to come
    // from the report path itself.
    v.w().processLine(moved, true);
    // qWaitFor keeps processing events until the lambda is true or its timeout runs out.
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.paints > 0; })) << "the chart is painted again";
    EXPECT_GT(chart->chart().symbolRect(slot).center().x(), before.center().x()) << "the symbol moved east";
    // The counter is a local destroyed before the window, so the filter is removed while both
    // still exist.
    chart->removeEventFilter(&counter);
}

// ---- The view as the operator drives it: scale, Center View, go to own ship, full screen ------

// A settings file in a fresh data folder, as a previous run would have left it.
void writeSettings(const QString& dir, double lon, double lat, const char* scaleId) {
    // Each case writes its own file in a fresh folder, so the window started on that folder reads
    // only these values.
    QFile f(QDir(dir).filePath(QStringLiteral("CorvaneAisViewer.ini")));
    // An ASSERT in a void helper returns only from the helper; the calling test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Longitude and latitude are written with six decimals, and the scale id is written exactly as
    // given, so an id outside the table such as "99" reaches the reader unchanged.
    f.write(QStringLiteral("[OWN_SHIP]\r\nLon=%1\r\nLat=%2\r\n[VIEW]\r\nScaleID=%3\r\n")
                .arg(lon, 0, 'f', 6)
                .arg(lat, 0, 'f', 6)
                .arg(QString::fromLatin1(scaleId))
                .toLatin1());
}

// findChild searches all descendants by object name and returns nullptr when none matches, which
// callers check with ASSERT_NE.
QToolButton* button(TForm1& w, const char* name) { return w.findChild<QToolButton*>(QString::fromLatin1(name)); }
QSlider* trackBar(TForm1& w) { return w.findChild<QSlider*>(QStringLiteral("TrackBarScale")); }
QString scaleLabel(TForm1& w) { return w.findChild<QLabel*>(QStringLiteral("lblScale"))->text(); }

// Pixels between the own ship and a point one ring interval north of it: one ring spacing.
int ringPixels(const TPaintChart& chart) {
    // The interval is divided by 60 to turn minutes of latitude into degrees before it is added to
    // the centre latitude.
    const double ring = chart.axis().ringInterval();
    const ScreenPoint a = chart.GeoToScreen(chart.centre().lon, chart.centre().lat);
    const ScreenPoint b = chart.GeoToScreen(chart.centre().lon, chart.centre().lat + ring / 60.0);
    // Screen y grows downward, so the northern point has the smaller y and the difference is a
    // positive pixel count.
    return a.y - b.y;
}

TEST(ChartView, StoredScaleGivesTrackBarLabelAndRingsTheSameLevel) {
    struct Case {
        const char* legend;
        const char* scaleId;
        int level;
        const char* label;
    };
    const Case cases[] = {
        {"default level of a first start (48 NM)", "4", 4, "48.000nm"},
        {"widest level", "0", 0, "800.000nm"},
        {"6 NM, label padded to six places", "7", 7, " 6.000nm"},
        {"narrowest level", "14", 14, " 0.050nm"},
        {"a level outside the table reads as the file's default", "99", 4, "48.000nm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        // A new temporary folder per case keeps a file written for one case from being read by the
        // next.
        QTemporaryDir dir;
        writeSettings(dir.path(), 7.5, 54.2, c.scaleId);
        ViewerWindow v(dir.path());
        v.w().resize(1200, 800);
        // Lets the resize take effect before the ring spacing, which depends on the widget
        // geometry, is measured.
        QCoreApplication::processEvents();
        const TPaintChart& chart = v.w().chartPage()->chart()->chart();
        EXPECT_EQ(chart.scaleLevel(), c.level);
        // The track bar runs opposite to the level: level 4 gives 10, the narrowest level 14 gives
        // 0 and the widest level 0 gives 14.
        EXPECT_EQ(trackBar(v.w())->value(), 14 - c.level);
        EXPECT_EQ(scaleLabel(v.w()), QString::fromLatin1(c.label));
        // The same 60-pixel spacing is required at every level; only the distance one ring stands
        // for changes.
        EXPECT_NEAR(ringPixels(chart), 60, 1) << "a ring spacing of 60 pixels is one ring interval";
    }
}

TEST(ChartView, ZoomButtonsAndTrackBarMoveTheLevelTogether) {
    enum class Act { ZoomIn, ZoomOut, TrackBar };
    struct Case {
        const char* legend;
        const char* startScaleId;
        Act act;
        int times;
        int trackValue;
        int level;
        const char* label;
    };
    const Case cases[] = {
        {"zoom in narrows the view by one level", "4", Act::ZoomIn, 1, 0, 5, "24.000nm"},
        {"zoom out widens it by one level", "4", Act::ZoomOut, 1, 0, 3, "96.000nm"},
        {"zoom in stops at the narrowest level", "13", Act::ZoomIn, 3, 0, 14, " 0.050nm"},
        {"zoom out stops at the widest level", "1", Act::ZoomOut, 3, 0, 0, "800.000nm"},
        {"the track bar picks a level directly", "4", Act::TrackBar, 1, 2, 12, " 0.250nm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        QTemporaryDir dir;
        writeSettings(dir.path(), 7.5, 54.2, c.startScaleId);
        {
            // The inner scope ends this window before the second one opens on the same folder, so
            // the second start reads what the first left behind.
            ViewerWindow v(dir.path());
            for (int i = 0; i < c.times; ++i) {
                if (c.act == Act::TrackBar) {
                    trackBar(v.w())->setValue(c.trackValue);
                } else {
                    QToolButton* b = button(v.w(), c.act == Act::ZoomIn ? "spbEcsIconBarZoomIn" : "spbEcsIconBarZoomOut");
                    ASSERT_NE(b, nullptr);
                    ASSERT_TRUE(b->isVisible());
                    QTest::mouseClick(b, Qt::LeftButton);
                }
            }
            const TPaintChart& chart = v.w().chartPage()->chart()->chart();
            EXPECT_EQ(chart.scaleLevel(), c.level);
            EXPECT_EQ(trackBar(v.w())->value(), 14 - c.level);
            EXPECT_EQ(scaleLabel(v.w()), QString::fromLatin1(c.label));
            EXPECT_NEAR(ringPixels(chart), 60, 1);
            // Closing is where the level is expected to reach the settings file that the next
            // start reads.
            v.close();
        }
        ViewerWindow again(dir.path());
        EXPECT_EQ(again.w().chartPage()->chart()->chart().scaleLevel(), c.level) << "the next start keeps the level";
        EXPECT_EQ(scaleLabel(again.w()), QString::fromLatin1(c.label));
    }
}

// The middle of the box around every target with a position.
GeoPosition middleOfTargets(const TargetTable& table) {
    // The starting bounds lie beyond any coordinate, so the first counted target sets both ends;
    // with no target counted the result works out to (0, 0).
    double minLon = 1e9, maxLon = -1e9, minLat = 1e9, maxLat = -1e9;
    for (std::size_t i = 1; i < table.count; ++i) {
        const TargetRecord& r = table.slots[i];
        // Slots whose longitude is above 180 or latitude above 90 do not widen the box.
        if (!(r.longitude <= 180 && r.latitude <= 90)) continue;
        minLon = std::min<double>(minLon, r.longitude);
        maxLon = std::max<double>(maxLon, r.longitude);
        minLat = std::min<double>(minLat, r.latitude);
        maxLat = std::max<double>(maxLat, r.latitude);
    }
    // The middle of the box, e.g. longitudes -122.4 and -122.2 give -122.3.
    return {(minLon + maxLon) / 2, (minLat + maxLat) / 2};
}

TEST(ChartView, CenterViewBringsTheShipsIntoView) {
    const QString log = recordedLog("aisparser/seattle.log");
    // Where the recorded traffic lies, as a first run finds it.
    GeoPosition middle;
    {
        // The probe window has no settings folder and ends with its scope; it only measures where
        // the replayed targets lie.
        ViewerWindow probe;
        probe.replayAll(log);
        ASSERT_GT(probe.w().targetCount(), 10);
        middle = middleOfTargets(probe.w().core().table);
    }
    struct Case {
        const char* legend;
        double startLon, startLat;
        std::optional<GeoPosition> ownFix;
        bool moves;
        GeoPosition expected;
    };
    const Case cases[] = {
        {"no own fix, stored start far away: the middle of the targets", 0, 0, std::nullopt, true, middle},
        {"an own fix: the own ship", 0, 0, GeoPosition{-122.6, 47.9}, true, {-122.6, 47.9}},
        {"no own fix, start already at the traffic: the view stays", middle.lon + 0.05, middle.lat, std::nullopt,
         false, {middle.lon + 0.05, middle.lat}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        QTemporaryDir dir;
        writeSettings(dir.path(), c.startLon, c.startLat, "4");
        ViewerWindow v(dir.path());
        v.w().resize(1200, 800);
        if (c.ownFix) v.feed(rmcAt(c.ownFix->lon, c.ownFix->lat));
        v.replayAll(log);
        // One main tick before the checks, so the state the operator would see after the replay is
        // in place.
        v.w().Timer1Timer();
        ChartWidget* chart = v.w().chartPage()->chart();
        // The own position is valid exactly when an own-ship sentence was fed.
        ASSERT_EQ(v.w().core().table.own().ownPositionValid != 0, c.ownFix.has_value());
        QAction* center = v.w().actionNamed(QStringLiteral("mnuCenterView"));
        ASSERT_NE(center, nullptr);
        // Center View is on from the start; switching it off leaves the view where it is, and
        // switching it on again centres.
        ASSERT_TRUE(center->isChecked());
        center->trigger();
        EXPECT_FALSE(center->isChecked());
        EXPECT_FALSE(chart->chart().centerView());
        const GeoPosition before = chart->chart().centre();
        // A tick with Center View off must leave the longitude where it was.
        v.w().Timer1Timer();
        EXPECT_DOUBLE_EQ(chart->chart().centre().lon, before.lon);
        if (!c.moves) {
            // Puts the view back on the stored start so that the check after re-enabling can see
            // it stay there; CentreOnUser reports success as true.
            ASSERT_TRUE(chart->CentreOnUser(c.startLon, c.startLat));   // back to the stored start
        }
        center->trigger();
        EXPECT_TRUE(center->isChecked());
        EXPECT_TRUE(chart->chart().centerView());
        EXPECT_NEAR(chart->chart().centre().lon, c.expected.lon, 1e-4);
        EXPECT_NEAR(chart->chart().centre().lat, c.expected.lat, 1e-4);
        // The main tick finishes the move: the flag is cleared, the symbols placed.
        v.w().Timer1Timer();
        EXPECT_FALSE(chart->chart().viewMoved());
        if (c.moves) {
            const QRect view = chart->rect();
            int inside = 0;
            // Counts targets whose symbol is both visible and centred inside the widget rectangle.
            for (int slot = 1; slot < v.w().targetCount(); ++slot) {
                if (chart->chart().symbolVisible(slot) && view.contains(chart->chart().symbolRect(slot).center())) ++inside;
            }
            EXPECT_GT(inside, 0) << "targets are on the screen";
        }
    }
}

TEST(ChartView, GoToOwnShipCentresOnTheFix) {
    struct Case {
        const char* legend;
        const char* scaleId;
        std::optional<GeoPosition> fix;
        GeoPosition expected;
    };
    // With no own position the click must leave the view at -30, 40, where the pan below put it.
    const Case cases[] = {
        {"no fix yet: the view stays where the operator left it", "4", std::nullopt, {-30, 40}},
        {"a fix in the German Bight", "4", GeoPosition{8.1, 54.05}, {8.1, 54.05}},
        {"a fix near the pole at the widest level: latitude held at 60", "0", GeoPosition{12.0, 85.0}, {12.0, 60.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        QTemporaryDir dir;
        writeSettings(dir.path(), 7.5, 54.2, c.scaleId);
        ViewerWindow v(dir.path());
        if (c.fix) v.feed(rmcAt(c.fix->lon, c.fix->lat));
        ChartWidget* chart = v.w().chartPage()->chart();
        // The operator has panned far away first.
        ASSERT_TRUE(chart->CentreOnUser(-30, 40));
        QToolButton* go = button(v.w(), "spbEcsIconBarGotoShip");
        ASSERT_NE(go, nullptr);
        EXPECT_EQ(go->toolTip(), QStringLiteral("Go to own ship"));
        QTest::mouseClick(go, Qt::LeftButton);
        EXPECT_NEAR(chart->chart().centre().lon, c.expected.lon, 1e-4);
        EXPECT_NEAR(chart->chart().centre().lat, c.expected.lat, 1e-4);
    }
}

TEST(ChartView, PointerPositionIsShownBesideTheScale) {
    // At the narrowest level a pixel is under a thousandth of a minute, so the pointer at the
    // centre reads the centre to the hundredth of a minute.
    struct Case {
        const char* legend;
        double centreLon, centreLat;
        int dx;               // pointer right of the centre, in pixels
        const char* pattern;  // the label text
    };
    const Case cases[] = {
        {"north-east, degrees and decimal minutes", 8.5001, 54.2501, 0, "^ 54\u00B015\\.00\\d\\d'N    8\u00B030\\.00\\d\\d'E$"},
        {"south-west", -122.5001, -33.2501, 0, "^ 33\u00B015\\.00\\d\\d'S  122\u00B030\\.00\\d\\d'W$"},
        {"east of the antimeridian folds back to west", 179.9999, -17.5001, 400,
         "^ 17\u00B030\\.00\\d\\d'S  179\u00B059\\.\\d{4}'W$"},
    };
    ViewerWindow v;
    v.w().resize(1200, 800);
    QCoreApplication::processEvents();
    ChartWidget* chart = v.w().chartPage()->chart();
    // The narrowest level is set once for all cases; only the centre changes between them.
    chart->TrackBarScaleChange(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        ASSERT_TRUE(chart->chart().SetCentre(c.centreLon, c.centreLat));
        const QPoint at(chart->width() / 2 + c.dx, chart->height() / 2);
        // A plain move with no button pressed, sent straight to the chart so no real pointer is
        // needed.
        QMouseEvent move(QEvent::MouseMove, QPointF(at), chart->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(chart, &move);
        const QString shown = v.w().findChild<QLabel*>(QStringLiteral("lblStatusBarCoordinate"))->text();
        EXPECT_TRUE(QRegularExpression(QString(c.pattern)).match(shown).hasMatch()) << shown.toStdString();
    }
    // A Leave event is expected to clear the pointer text.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(chart, &leave);
    EXPECT_TRUE(v.w().chartPage()->pointerText().isEmpty()) << "nothing shown once the pointer left the chart";
}

TEST(ChartView, FullScreenButtonAndRangeRingItem) {
    ViewerWindow v;
    QToolButton* screen = button(v.w(), "spbEcsIconBarScreen");
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->isVisible());
    // The normal tooltip is kept so the test can see it change in full screen and come back
    // afterwards.
    const QString normalHint = screen->toolTip();
    QTest::mouseClick(screen, Qt::LeftButton);
    EXPECT_TRUE(v.w().fullScreenOn());
    EXPECT_TRUE(v.w().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(v.w().windowFlags().testFlag(Qt::FramelessWindowHint));
    // In full screen every menu bar entry is hidden while the toolbar button stays.
    for (QAction* menu : v.w().menuBar()->actions()) {
        EXPECT_FALSE(menu->isVisible()) << menu->text().toStdString();
    }
    EXPECT_NE(screen->toolTip(), normalHint);
    EXPECT_TRUE(screen->isVisible()) << "the way back stays on the toolbar";
    QTest::mouseClick(screen, Qt::LeftButton);
    EXPECT_FALSE(v.w().fullScreenOn());
    EXPECT_FALSE(v.w().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(v.w().windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(v.w().isVisible());
    for (QAction* menu : v.w().menuBar()->actions()) {
        EXPECT_TRUE(menu->isVisible()) << menu->text().toStdString();
    }
    EXPECT_EQ(screen->toolTip(), normalHint);

    // The object name is looked up exactly as spelled in the window.
    QAction* rings = v.w().actionNamed(QStringLiteral("mnuRardarRangeRing"));
    ASSERT_NE(rings, nullptr);
    EXPECT_TRUE(rings->isChecked());
    EXPECT_EQ(rings->text(), QStringLiteral("Radar Range Scale(&R)"));
    // Each trigger toggles the range rings; they start on, so two triggers bring them back.
    rings->trigger();
    EXPECT_FALSE(v.w().chartPage()->chart()->chart().rangeRingsShown());
    rings->trigger();
    EXPECT_TRUE(v.w().chartPage()->chart()->chart().rangeRingsShown());
}
// ---- The monitored ship list from the chart: the symbols' pop-up menu and the View filter ------

// Right button on a symbol, as the operator presses it; the menu pops up without blocking.
void rightClick(ChartWidget* chart, int slot) {
    // Press and release both go to the symbol's centre, so the chart sees a right click on that
    // symbol.
    QTest::mousePress(chart, Qt::RightButton, Qt::NoModifier, chart->chart().symbolRect(slot).center());
    QTest::mouseRelease(chart, Qt::RightButton, Qt::NoModifier, chart->chart().symbolRect(slot).center());
}

// Hidden actions stay in the menu, so only visible ones are collected; the tests expect exactly
// one.
QStringList visibleItems(const QMenu* menu) {
    QStringList texts;
    for (const QAction* a : menu->actions()) {
        if (a->isVisible()) texts << a->text();
    }
    return texts;
}

constexpr std::uint32_t kNorth = 244123001;
constexpr std::uint32_t kSouth = 244123002;

// Own ship at 5 E 52 N with two targets beside it, at the narrowest level, all on the screen.
struct MonitorScene {
    ViewerWindow v;
    ChartWidget* chart = nullptr;
    MonitorScene() {
        v.w().resize(1200, 800);
        v.w().show();
        QCoreApplication::processEvents();
        v.feed(rmcAt(5.0, 52.0));
        // The two targets lie 0.0006 degrees north and south of the own ship.
        v.feed(positionReport(kNorth, 5.0, 52.0006));
        v.feed(positionReport(kSouth, 5.0, 51.9994));
        chart = v.w().chartPage()->chart();
        // The narrowest level keeps the two nearby targets apart on the screen.
        chart->TrackBarScaleChange(0);
        v.w().chartPage()->centreOn(5.0, 52.0);
        // A main tick places the symbols before any test clicks on them.
        v.w().Timer1Timer();
    }
    const TargetTable& table() { return v.w().core().table; }
    bool onScreen(int slot) const {
        // On screen means the symbol is visible and its centre lies inside the widget rectangle.
        return chart->chart().symbolVisible(slot) && chart->rect().contains(chart->chart().symbolRect(slot).center());
    }
};

TEST(MonitoredShips, PopUpMenuAddsAndRemovesTheTargetUnderThePointer) {
    struct Case {
        const char* legend;
        std::uint32_t mmsi;
        const char* offered;  // the one item the menu shows
        bool monitoredAfter;
        int countAfter;
    };
    // The cases run in order on one scene, so each starts from the list the one before left.
    const Case cases[] = {
        {"a target off the list is offered Add", kNorth, "Add to Monitored Ship List", true, 1},
        {"a second target joins the list", kSouth, "Add to Monitored Ship List", true, 2},
        {"a monitored target is offered Remove", kNorth, "Remove from Monitored Ship List", false, 1},
        {"the last one leaves the list", kSouth, "Remove from Monitored Ship List", false, 0},
        {"a removed target can be added again", kNorth, "Add to Monitored Ship List", true, 1},
    };
    MonitorScene s;
    QMenu* menu = s.v.w().symbolMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), QStringLiteral("PopupMenu2"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        const int slot = slotOf(s.table(), c.mmsi);
        ASSERT_GE(slot, 1);
        ASSERT_TRUE(s.onScreen(slot));
        rightClick(s.chart, slot);
        ASSERT_TRUE(menu->isVisible());
        ASSERT_EQ(visibleItems(menu), QStringList{QString::fromLatin1(c.offered)});
        QAction* item = nullptr;
        // Takes the last visible action, which the assert above shows to be the only one.
        for (QAction* a : menu->actions()) {
            if (a->isVisible()) item = a;
        }
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(item).center());
        EXPECT_FALSE(menu->isVisible());
        const TargetRecord& r = s.table().slots[static_cast<std::size_t>(slot)];
        EXPECT_EQ(r.monitored != 0, c.monitoredAfter);
        EXPECT_EQ(s.v.w().monitoredCount(), c.countAfter);
        // The tooltip pads the MMSI to nine digits and shows an empty name for a target that only
        // sent position reports.
        EXPECT_EQ(s.chart->symbolToolTip(slot), QString::asprintf("MMSI:%09u\nName:\nMonitored:%s", c.mmsi,
                                                                  c.monitoredAfter ? "Monitored" : "Not Monitored"));
    }
}

TEST(MonitoredShips, OwnShipHasNoMenuAndGoneTargetsAreNotMarked) {
    MonitorScene s;
    QMenu* menu = s.v.w().symbolMenu();
    ASSERT_TRUE(s.onScreen(0));
    // Slot 0 is the symbol right-clicked here, and no menu must open for it.
    rightClick(s.chart, 0);
    EXPECT_FALSE(menu->isVisible()) << "no menu on the own ship";

    // The menu stays open while traffic goes on: the item acts on the station it was opened on.
    const int slot = slotOf(s.table(), kNorth);
    rightClick(s.chart, slot);
    ASSERT_TRUE(menu->isVisible());
    // The ships are cleared while the menu is still open, before its item is triggered.
    s.v.w().clearAllShips();
    for (QAction* a : menu->actions()) {
        if (a->isVisible()) a->trigger();
    }
    menu->hide();
    EXPECT_EQ(s.v.w().monitoredCount(), 0) << "nothing marked for a target that has gone";
    // After the clear only one slot remains.
    EXPECT_EQ(s.table().count, 1U);
    EXPECT_EQ(s.table().slots[static_cast<std::size_t>(slot)].monitored, 0);

    // A monitored target that leaves the table leaves the count with it.
    s.v.feed(positionReport(kNorth, 5.0, 52.0006));
    const int again = slotOf(s.table(), kNorth);
    ASSERT_GE(again, 1);
    // A tick places the re-added target's symbol so the right click finds it.
    s.v.w().Timer1Timer();
    rightClick(s.chart, again);
    // The target is not on the list, so the first action is expected to be the Add item.
    menu->actions().front()->trigger();
    menu->hide();
    ASSERT_EQ(s.v.w().monitoredCount(), 1);
    // Clearing the ships takes the monitored target, and the count, with it.
    s.v.w().clearAllShips();
    EXPECT_EQ(s.v.w().monitoredCount(), 0);
}

TEST(MonitoredShips, ShowMonitoredShipsOnlyHidesTheOthers) {
    MonitorScene s;
    const int north = slotOf(s.table(), kNorth);
    const int south = slotOf(s.table(), kSouth);
    rightClick(s.chart, north);
    // The first action adds the north target to the list.
    s.v.w().symbolMenu()->actions().front()->trigger();
    s.v.w().symbolMenu()->hide();
    ASSERT_EQ(s.table().slots[static_cast<std::size_t>(north)].monitored, 1);
    QAction* only = s.v.w().actionNamed(QStringLiteral("mnuViewSelectShip"));
    ASSERT_NE(only, nullptr);
    EXPECT_EQ(only->text(), QStringLiteral("Show Monitored Ships Only"));
    struct Case {
        const char* legend;
        bool northShown, southShown;
    };
    const Case cases[] = {
        {"filter on: only the monitored target and the own ship", true, false},
        {"filter off: every target again", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        // Each trigger toggles the filter: the first case turns it on, the second off.
        only->trigger();
        EXPECT_TRUE(s.chart->chart().symbolVisible(0)) << "the own ship is always shown";
        EXPECT_EQ(s.chart->chart().symbolVisible(north), c.northShown);
        EXPECT_EQ(s.chart->chart().symbolVisible(south), c.southShown);
        // SymbolAt must not return the south slot when its symbol is hidden.
        EXPECT_EQ(s.chart->chart().SymbolAt(s.chart->chart().symbolRect(south).center()) == south, c.southShown)
            << "a hidden symbol takes no clicks";
    }
    // Under the filter, a target taken off the list disappears from the chart.
    only->trigger();
    rightClick(s.chart, north);
    // The north target is on the list, so the last action is expected to be Remove.
    s.v.w().symbolMenu()->actions().back()->trigger();
    s.v.w().symbolMenu()->hide();
    EXPECT_FALSE(s.chart->chart().symbolVisible(north));
    EXPECT_TRUE(s.chart->chart().symbolVisible(0));
}
#else
// Built without CORVANE_HAVE_CHART, the page only has to report that it holds no chart.
TEST(ChartPage, PlainPanelWithoutTheChart) {
    ViewerWindow v;
    EXPECT_FALSE(v.w().chartPage()->hasChart());
}
#endif

}  // namespace
}  // namespace corvane::test
