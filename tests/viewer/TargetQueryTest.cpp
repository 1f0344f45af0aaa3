// Asking about a target and seeing where it goes: the rows of the target query on their own, then
// the real window offscreen: hover text, the Target Information window following its target until
// it is lost and gone, course predictors and CPA points read back from the rendered chart, name
// labels, the AIS MOB device's Locate and Set as Destination, and a course due north.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include <cmath>

#include "Geodesy.h"
#include "TargetTable.h"
#include "ImageProbe.h"
#include "ViewerFixture.h"
#include "alarms/AlarmDesk.h"
#include "alarms/AlarmWindows.h"
#include "chart/ChartPage.h"
#include "chart/ChartWidget.h"
#include "chart/TargetMarks.h"
#include "list/ValueWords.h"
#include "mainwindow/ViewerCore.h"
#include "mob/MobListWindow.h"
#include "query/TargetInfoWindow.h"
#include "query/TargetQuery.h"
#include "query/TargetQueryDesk.h"
#include "selection/ShipGridOrder.h"
#include "texts/LangTexts.h"
#include "wizard/TfrmWizardStartup.h"

namespace corvane::test {
namespace {

const QString kDeg(QChar(0x00B0));

// A class A position report with its own status, speed (knots) and course (degrees).
std::string report(std::uint32_t mmsi, double lon, double lat, double sogKnots, double cog, int status = 0) {
    return aisSentence({{1, 6}, {0, 2}, {mmsi, 30}, {status, 4}, {0x80, 8},
                        {static_cast<std::int64_t>(std::llround(sogKnots * 10)), 10}, {1, 1},
                        {static_cast<std::int64_t>(std::llround(lon * 600000.0)), 28},
                        {static_cast<std::int64_t>(std::llround(lat * 600000.0)), 27},
                        {static_cast<std::int64_t>(std::llround(cog * 10)), 12}, {511, 9}, {30, 6}, {0, 25}});
}

// A GPS fix moving `sog` knots on `cog` degrees.
std::string fixMoving(double lon, double lat, double sog, double cog) {
    char body[160];
    std::snprintf(body, sizeof body, "GPRMC,101500.00,A,%02d%08.5f,N,%03d%08.5f,E,%.1f,%.1f,070326,,,A",
                  static_cast<int>(lat), (lat - std::floor(lat)) * 60, static_cast<int>(lon), (lon - std::floor(lon)) * 60,
                  sog, cog);
    return nmea(std::string("$") + body);
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QString fileText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A data folder whose settings hold a chart scale (a first start chooses its own): by default
// level 9, 40 pixels to the mile.
QString storedScale(const QTemporaryDir& dir, const QByteArray& more = {}, int level = 9) {
    QFile f(dir.filePath(QStringLiteral("CorvaneAisViewer.ini")));
    if (f.open(QIODevice::WriteOnly)) f.write("[VIEW]\r\nScaleID=" + QByteArray::number(level) + "\r\n" + more);
    return dir.path();
}

// With CORVANE_GRAB_DIR set, a picture of a window for a look at its layout.
void grabTo(QWidget* w, const char* name) {
    const QString dir = qEnvironmentVariable("CORVANE_GRAB_DIR");
    if (!dir.isEmpty()) w->grab().save(dir + "/" + name + ".png");
}

// ---- The rows on their own ------------------------------------------------------------------

TEST(TargetQueryRows, ValuesAgeAndStateOfATarget) {
    LangTexts texts;
    ValueWords words;
    words.load(texts);
    const TargetQuery query(texts, words);
    TargetRecord t;
    t.kind = static_cast<std::uint8_t>(TargetKind::ClassA);
    t.mmsi = 244000001;
    t.longitude = 4.0F;
    t.latitude = 52.0F;
    t.sog = 12.3F;
    t.cog = 359.96F;
    t.range = 1.5F;
    t.bearing = 45.0F;
    t.cpa = 0.4F;
    t.tcpa = 7.24F;
    t.lastUpdateTime = 1000;
    std::memcpy(t.name.data(), "NORDIC STAR@@@", 14);
    struct Row {
        const char* legend;
        std::uint32_t now;
        bool ownValid;
        float tcpa;
        const char* key;
        QString want;
    } rows[] = {
        {"name without its padding", 1000, true, 7.24F, "Name", "NORDIC STAR"},
        {"MMSI", 1000, true, 7.24F, "MMSI", "244000001"},
        {"SOG", 1000, true, 7.24F, "SOG", "12.30 Kn"},
        {"a course that rounds to 360 is north", 1000, true, 7.24F, "COG", "0.0" + kDeg},
        {"range", 1000, true, 7.24F, "Range", "1.50 nm"},
        {"bearing", 1000, true, 7.24F, "Bearing", "45.0" + kDeg},
        {"CPA", 1000, true, 7.24F, "CPA", "0.40 nm"},
        {"TCPA", 1000, true, 7.24F, "TCPA", "7.2 min"},
        {"closest approach passed", 1000, true, -2.0F, "TCPA", "Pass"},
        {"no own position: no CPA", 1000, false, 7.24F, "CPA", "N/A"},
        {"just heard", 1000, true, 7.24F, "Last_Report", "0 s ago"},
        {"seconds", 1059, true, 7.24F, "Last_Report", "59 s ago"},
        {"minutes and seconds", 1061, true, 7.24F, "Last_Report", "1 min 01 s ago"},
        {"hours and minutes", 1000 + 3700, true, 7.24F, "Last_Report", "1 h 01 min ago"},
        {"a clock that went back", 900, true, 7.24F, "Last_Report", "0 s ago"},
        {"heard", 1030, true, 7.24F, "State", "Heard"},
        {"lost after 600 s", 1000 + 601, true, 7.24F, "State", "LOST - last report 10 min 01 s ago"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.legend);
        TargetRecord target = t;
        target.tcpa = r.tcpa;
        const auto values = query.rows(target, 3, r.ownValid, r.now, TargetQuery::stateOf(target, 3, r.now));
        ASSERT_EQ(values.size(), std::size(TargetQuery::kRowKeys));
        const auto it = std::find_if(values.begin(), values.end(), [&](const QueryRow& q) { return std::strcmp(q.key, r.key) == 0; });
        ASSERT_NE(it, values.end());
        EXPECT_EQ(it->value, r.want);
    }
    // No name sent: the label falls back to the MMSI, the window says N/A.
    TargetRecord unnamed = t;
    unnamed.name.fill('\0');
    EXPECT_EQ(targetLabel(unnamed), "244000001");
    EXPECT_EQ(targetLabel(t), "NORDIC STAR");
    EXPECT_EQ(query.rows(unnamed, 3, true, 1000, QueryState::Heard)[0].value, "N/A");
    // The state of a station never heard is no claim about its age.
    TargetRecord silent = t;
    silent.lastUpdateTime = 0;
    EXPECT_EQ(query.ageText(silent, 5000), "N/A");
    EXPECT_EQ(TargetQuery::stateOf(silent, 3, 5000), QueryState::Heard);
}

TEST(CoursePredictorGeometry, DeadReckoningAndTheClosestPointOfApproach) {
    // Ten knots for six minutes is one mile; a degree of latitude is 60 miles.
    const GeoPosition north = deadReckon(4.0, 52.0, 10, 0, 6);
    EXPECT_NEAR(north.lat - 52.0, 1.0 / 60.0, 1e-4);
    EXPECT_NEAR(north.lon, 4.0, 1e-9);
    const GeoPosition east = deadReckon(4.0, 52.0, 10, 90, 6);
    const LocalScale s = localScale(4.0F, 52.0F);
    EXPECT_NEAR((east.lon - 4.0) * s.nmPerDegreeLon, 1.0, 1e-3);
    EXPECT_NEAR(east.lat, 52.0, 1e-6);

    // Own ship stopped; a target 2 nm east and 0.5 nm north steaming west at 10 knots passes 0.5 nm
    // north of the own ship after 12 minutes: that is its CPA point, the own ship stays put.
    TargetRecord t;
    t.longitude = static_cast<float>(4.0 + 2.0 / s.nmPerDegreeLon);
    t.latitude = static_cast<float>(52.0 + 0.5 / s.nmPerDegreeLat);
    t.sog = 10;
    t.cog = 270;
    const CpaResult r = computeCpa(52.0F, 4.0F, 0.0F, 0.0F, t.latitude, t.longitude, t.sog, t.cog);
    t.cpa = r.cpa;
    t.tcpa = r.tcpa;
    EXPECT_NEAR(t.tcpa, 12.0, 0.05);
    const auto cpa = cpaPoint(t, 4.0, 52.0, 0, 0);
    ASSERT_TRUE(cpa.has_value());
    EXPECT_NEAR((cpa->target.lon - 4.0) * s.nmPerDegreeLon, 0.0, 0.01);
    EXPECT_NEAR((cpa->target.lat - 52.0) * s.nmPerDegreeLat, 0.5, 0.01);
    EXPECT_NEAR(cpa->own.lon, 4.0, 1e-9);
    // Passed, not computed or without a course: no point.
    for (const float tcpa : {-3.0F, 0.0F}) {
        TargetRecord passed = t;
        passed.tcpa = tcpa;
        EXPECT_FALSE(cpaPoint(passed, 4.0, 52.0, 0, 0).has_value()) << tcpa;
    }
    TargetRecord noCourse = t;
    noCourse.cog = 361;
    EXPECT_FALSE(cpaPoint(noCourse, 4.0, 52.0, 0, 0).has_value());

    // Stationary and course-less stations draw no vector; an aircraft may be fast.
    struct Motion {
        float sog, cog;
        bool aircraft, drawn;
    } motions[] = {{0.4F, 90, false, false}, {0.5F, 90, false, true},  {10, 360, false, false},
                   {102.3F, 90, false, false}, {300, 90, true, true}, {300, 90, false, false}};
    for (const Motion& m : motions) {
        TargetRecord station;
        station.sog = m.sog;
        station.cog = m.cog;
        EXPECT_EQ(hasCourseToDraw(station, m.aircraft), m.drawn) << m.sog << " kn " << m.cog;
    }
}

// ---- The real window ------------------------------------------------------------------------


struct Scene {
    QTemporaryDir dir;
    ViewerWindow v;
    ChartWidget* chart = nullptr;
    TargetMarks* marks = nullptr;
    explicit Scene(const QByteArray& settings = {}) : v(storedScale(dir, settings)) {
        v.w().wizard()->close();
        chart = v.w().chartPage()->chart();
        marks = v.w().targetMarks();
        v.w().resize(1200, 800);
        v.w().show();
    }
    QPoint screen(double lon, double lat) const {
        const ScreenPoint s = chart->chart().GeoToScreen(lon, lat);
        return {s.x, s.y};
    }
    QImage image() {
        v.w().chartPage()->repaintIfRequested();
        return chart->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    int slot(std::uint32_t mmsi) { return slotOf(v.w().core().table, mmsi); }
};

TEST(TargetQueryWindow, HoverTextAndADoubleClickOpenAWindowThatFollowsTheTargetUntilItIsGone) {
    Scene s;
    ASSERT_NE(s.chart, nullptr);
    s.v.feed(fixMoving(4.0, 52.0, 0.0, 0.0));
    // A target 1 nm north-east, steaming south-west at 10 knots.
    const LocalScale scale = localScale(4.0F, 52.0F);
    const double lon = 4.0 + 0.7071 / scale.nmPerDegreeLon;
    const double lat = 52.0 + 0.7071 / scale.nmPerDegreeLat;
    s.v.feed(report(244000001, lon, lat, 10, 225));
    const int slot = s.slot(244000001);
    ASSERT_GE(slot, 1);
    s.v.w().chartPage()->repaintIfRequested();
    const QPoint at = s.chart->chart().symbolRect(slot).center();

    // The pointer resting on the symbol.
    QHelpEvent help(QEvent::ToolTip, at, s.chart->mapToGlobal(at));
    QCoreApplication::sendEvent(s.chart, &help);
    const QString hover = s.chart->hoverText(slot);
    EXPECT_TRUE(hover.startsWith("MMSI:244000001\nName:")) << hover.toStdString();
    EXPECT_TRUE(hover.contains("SOG/COG: 10.00 Kn / 225.0" + kDeg)) << hover.toStdString();
    EXPECT_TRUE(hover.contains("RNG/BRG: 1.00 nm / ")) << hover.toStdString();
    EXPECT_TRUE(hover.contains("CPA/TCPA: 0.00 nm / 6.0 min")) << hover.toStdString();
    EXPECT_TRUE(hover.contains("Last report: 0 s ago")) << hover.toStdString();
    EXPECT_EQ(QToolTip::text(), hover);

    // A double-click on the symbol opens the window on the target.
    TfrmTargetInfo* info = s.v.w().targetQuery()->window();
    EXPECT_FALSE(info->isVisible());
    QTest::mouseDClick(s.chart, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_TRUE(info->isVisible());
    EXPECT_FALSE(info->isModal());
    EXPECT_EQ(info->value("MMSI"), "244000001");
    EXPECT_EQ(info->value("SOG"), "10.00 Kn");
    EXPECT_EQ(info->value("COG"), "225.0" + kDeg);
    EXPECT_EQ(info->value("Range"), "1.00 nm");
    EXPECT_EQ(info->value("CPA"), "0.00 nm");
    EXPECT_EQ(info->value("TCPA"), "6.0 min");
    EXPECT_EQ(info->value("State"), "Heard");
    grabTo(info, "target-info");

    // It follows the target: a new report moves the values, silence ages them, then lost, then gone.
    s.v.clock().advance(30);
    s.v.feed(report(244000001, lon, lat, 12, 225));
    EXPECT_EQ(info->value("SOG"), "12.00 Kn");
    s.v.clock().advance(95);
    s.v.w().flushViews();
    EXPECT_EQ(info->value("Last_Report"), "1 min 35 s ago");
    s.v.clock().advance(600);
    s.v.w().flushViews();
    EXPECT_TRUE(info->value("State").startsWith("LOST")) << info->value("State").toStdString();
    EXPECT_TRUE(info->stateLabel()->text().startsWith("LOST"));
    s.v.w().clearAllShips();
    EXPECT_TRUE(info->gone());
    EXPECT_TRUE(info->stateLabel()->text().startsWith("GONE")) << info->stateLabel()->text().toStdString();
    EXPECT_EQ(info->value("MMSI"), "244000001") << "what was known stays readable";
}

TEST(TargetQueryWindow, OpensFromTheGridTheListAndTheMenuForTheRightTarget) {
    Scene s;
    s.v.feed(fixMoving(4.0, 52.0, 0.0, 0.0));
    const std::uint32_t mmsis[] = {244000001, 244000002, 244000003};
    for (std::size_t i = 0; i < std::size(mmsis); ++i) s.v.feed(report(mmsis[i], 4.01 + 0.01 * static_cast<double>(i), 52.01, 5, 90));
    TfrmTargetInfo* info = s.v.w().targetQuery()->window();
    // The grid, in its own order: the row's station, not the slot of the row number.
    QTableView* grid = s.v.w().gridView();
    const int row = s.v.rowOf(244000002);
    ASSERT_GE(row, 0);
    const QModelIndex index = grid->model()->index(row, 1);
    Q_EMIT grid->doubleClicked(index);
    EXPECT_EQ(info->value("MMSI"), "244000002");
    // The list: line i is slot i.
    QListWidget* list = s.v.w().shipList();
    const int slot3 = s.slot(244000003);
    Q_EMIT list->itemDoubleClicked(list->item(slot3));
    EXPECT_EQ(info->value("MMSI"), "244000003");
    // The menu item asks for the selected ship.
    s.v.w().selectSlot(s.slot(244000001), true, true);
    s.v.w().actionNamed(QStringLiteral("mnuTargetInfo"))->trigger();
    EXPECT_EQ(info->value("MMSI"), "244000001");
    // The own ship is no target to ask about.
    s.v.w().targetQuery()->openSlot(0);
    EXPECT_EQ(info->value("MMSI"), "244000001");
}

TEST(CoursePredictors, VectorsEndWhereCourseAndSpeedTakeTheShipAndTheChoiceIsKept) {
    auto s = std::make_unique<Scene>();
    ASSERT_NE(s->marks, nullptr);
    // Own ship 6 knots north; a target 10 knots east, a stationary one and one without a course.
    s->v.feed(fixMoving(4.0, 52.0, 6.0, 0.0));
    const LocalScale scale = localScale(4.0F, 52.0F);
    const double pxPerNm = s->chart->chart().axis().pxPerDegLat / scale.nmPerDegreeLat;
    ASSERT_GT(pxPerNm, 20) << "the view is wide enough to tell the ends apart";
    const double tLon = 4.0 - 1.5 / scale.nmPerDegreeLon;
    const double tLat = 52.0 - 1.0 / scale.nmPerDegreeLat;
    s->v.feed(report(244000001, tLon, tLat, 10, 90));
    s->v.feed(report(244000002, 4.0 + 1.5 / scale.nmPerDegreeLon, tLat, 0, 90));
    s->v.feed(report(244000003, 4.0 + 1.5 / scale.nmPerDegreeLon, 52.0 + 1.0 / scale.nmPerDegreeLat, 10, 360));
    s->v.w().actionNamed(QStringLiteral("mnuPredictors0"))->trigger();
    const QImage off = s->image();
    s->v.w().actionNamed(QStringLiteral("mnuPredictors6"))->trigger();
    EXPECT_EQ(s->marks->predictorMinutes(), 6);
    const QImage on = s->image();
    struct Probe {
        const char* legend;
        double eastNm, northNm;   // from the own ship
        bool drawn;
    } probes[] = {
        // The target: 1 nm in 6 minutes, from its symbol's edge to its end, and nothing beyond.
        {"target vector, near its end", -1.5 + 0.9, -1.0, true},
        {"target vector, its end", -1.5 + 1.0, -1.0, true},
        {"past the target vector's end", -1.5 + 1.3, -1.0, false},
        // The own ship: 0.6 nm north.
        {"own vector, its end", 0, 0.6, true},
        {"past the own vector's end", 0, 0.9, false},
        // A stationary target and one without a course draw none.
        {"east of the stationary target", 1.5 + 0.7, -1.0, false},
        {"north of the target without a course", 1.5, 1.0 + 0.7, false},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.legend);
        const QPoint at = s->screen(4.0 + p.eastNm / scale.nmPerDegreeLon, 52.0 + p.northNm / scale.nmPerDegreeLat);
        const int difference = differenceNear(off, on, at, 1);
        if (p.drawn) {
            EXPECT_GT(difference, 60) << at.x() << "," << at.y();
        } else {
            EXPECT_LT(difference, 30) << at.x() << "," << at.y();
        }
    }
    s->v.w().actionNamed(QStringLiteral("mnuPredictors12"))->trigger();
    s->v.w().actionNamed(QStringLiteral("mnuNameLabels"))->trigger();
    EXPECT_TRUE(s->marks->labelsShown());
    s->image();
    grabTo(&s->v.w(), "predictors-labels");
    const QString dir = s->v.dataDir();
    s->v.close();
    const QString stored = fileText(dir + "/CorvaneAisViewer.ini");
    EXPECT_TRUE(stored.contains("Predictor_Minutes=12")) << stored.toStdString();
    EXPECT_TRUE(stored.contains("Name_Labels=")) << stored.toStdString();
    ViewerWindow again(dir);
    ASSERT_NE(again.w().targetMarks(), nullptr);
    EXPECT_EQ(again.w().targetMarks()->predictorMinutes(), 12);
    EXPECT_TRUE(again.w().actionNamed(QStringLiteral("mnuPredictors12"))->isChecked());
    EXPECT_TRUE(again.w().actionNamed(QStringLiteral("mnuNameLabels"))->isChecked());
}

TEST(CoursePredictors, TheCpaPointOfADangerousTargetIsDrawnWhereBothShipsWillBe) {
    Scene s;
    // Own ship stopped; a target 2 nm east, 0.5 nm north, steaming west: CPA 0.5 nm in 12 minutes
    // (inside the 5 nm and 20 minute limits given here), so dangerous.
    s.v.w().settings().tcpaLimit = 20;
    s.v.w().core().setLimits(5, 20);
    s.v.feed(fixMoving(4.0, 52.0, 0.0, 0.0));
    const LocalScale scale = localScale(4.0F, 52.0F);
    const double tLon = 4.0 + 2.0 / scale.nmPerDegreeLon;
    const double tLat = 52.0 + 0.5 / scale.nmPerDegreeLat;
    s.v.feed(report(244000009, tLon, tLat, 10, 270));
    const int slot = s.slot(244000009);
    ASSERT_GE(slot, 1);
    const TargetRecord& t = s.v.w().core().table.slots[static_cast<std::size_t>(slot)];
    ASSERT_NEAR(t.tcpa, 12.0, 0.1);
    ASSERT_TRUE(s.chart->chart().symbol(slot).flag(SymbolFlag::Dangerous));
    const QImage with = s.image();
    // The same target outside the limits: no CPA point.
    s.v.w().settings().tcpaLimit = 10;
    s.v.w().core().setLimits(5, 10);
    s.v.feed(report(244000009, tLon, tLat, 10, 270));
    ASSERT_FALSE(s.chart->chart().symbol(slot).flag(SymbolFlag::Dangerous));
    const QImage without = s.image();
    // The target's CPA point 0.5 nm north of the own ship; the joining line halfway to the own ship.
    const QPoint cpa = s.screen(4.0, 52.0 + 0.5 / scale.nmPerDegreeLat);
    EXPECT_GT(differenceNear(without, with, cpa, 1), 100);
    const QPoint between = s.screen(4.0, 52.0 + 0.25 / scale.nmPerDegreeLat);
    EXPECT_GT(differenceNear(without, with, between, 1), 60);
    const QPoint aside = s.screen(4.0 - 1.0 / scale.nmPerDegreeLon, 52.0 + 0.5 / scale.nmPerDegreeLat);
    EXPECT_LT(differenceNear(without, with, aside, 1), 30);
}

TEST(TargetSymbolsOnTheChart, AHullWithoutHeadingPointsAlongItsCourse) {
    Scene s;
    s.v.feed(fixMoving(4.0, 52.0, 0.0, 0.0));
    struct Case {
        const char* legend;
        int heading;   // 511: not available
        double cog;    // 360: not available
        float want;
    } cases[] = {
        {"heading given", 45, 90, 45},
        {"no heading: the course", 511, 90, 90},
        {"neither: north", 511, 360, 0},
    };
    std::uint32_t mmsi = 244000100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        s.v.feed(aisSentence({{1, 6}, {0, 2}, {++mmsi, 30}, {0, 4}, {0x80, 8}, {80, 10}, {1, 1},
                              {static_cast<std::int64_t>(std::llround(4.01 * 600000.0)), 28},
                              {static_cast<std::int64_t>(std::llround(52.01 * 600000.0)), 27},
                              {static_cast<std::int64_t>(std::llround(c.cog * 10)), 12}, {c.heading, 9}, {30, 6}, {0, 25}}));
        const int slot = s.slot(mmsi);
        ASSERT_GE(slot, 1);
        EXPECT_EQ(s.chart->chart().symbol(slot).heading, c.want);
    }
}

TEST(NameLabels, BesideEachSymbolNeverOverItOrOverEachOther) {
    Scene s;
    s.v.feed(fixMoving(4.0, 52.0, 0.0, 0.0));
    const LocalScale scale = localScale(4.0F, 52.0F);
    s.v.feed(report(244000001, 4.0 - 1.0 / scale.nmPerDegreeLon, 52.0 + 1.0 / scale.nmPerDegreeLat, 5, 90));
    // Two ships a few pixels apart: the second label would cover the first.
    s.v.feed(report(244000002, 4.0 + 1.0 / scale.nmPerDegreeLon, 52.0 - 1.0 / scale.nmPerDegreeLat, 5, 90));
    s.v.feed(report(244000003, 4.0 + 1.0 / scale.nmPerDegreeLon + 1e-5, 52.0 - 1.0 / scale.nmPerDegreeLat, 5, 90));
    const QImage off = s.image();
    s.v.w().actionNamed(QStringLiteral("mnuNameLabels"))->trigger();
    const QImage on = s.image();
    const auto& placed = s.marks->placedLabels();
    ASSERT_EQ(placed.size(), 2U) << "the own ship has no label, and one of the close pair is left out";
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const QRect symbol = s.chart->chart().symbolRect(placed[i].slot);
        EXPECT_FALSE(placed[i].box.intersects(symbol)) << "label over its symbol";
        EXPECT_GE(placed[i].box.left(), symbol.right()) << "right of the symbol";
        EXPECT_LE(std::abs(placed[i].box.center().y() - symbol.center().y()), 1);
        for (std::size_t j = i + 1; j < placed.size(); ++j) EXPECT_FALSE(placed[i].box.intersects(placed[j].box));
        // Ink in the label's box.
        int most = 0;
        for (int x = placed[i].box.left(); x <= placed[i].box.right(); x += 2) {
            most = std::max(most, differenceNear(off, on, QPoint(x, placed[i].box.center().y()), 2));
        }
        EXPECT_GT(most, 100);
    }
    s.v.w().actionNamed(QStringLiteral("mnuNameLabels"))->trigger();
    s.image();
    EXPECT_TRUE(s.marks->placedLabels().empty());
}

TEST(ShipListDirections, ATargetDueNorthShowsZeroNotThreeSixty) {
    ViewerWindow v;
    v.w().wizard()->close();
    v.feed(fixMoving(4.0, 52.0, 0.0, 0.0));
    // A hair west of due north: the bearing is 359.99 degrees, shown to the tenth as 0.0.
    v.feed(report(244000005, 3.99999, 52.1, 5, 0));
    const QString bearing = v.cell(244000005, colBearing);
    EXPECT_EQ(bearing.trimmed(), "0.0" + kDeg);
    EXPECT_EQ(v.cell(244000005, colCog).trimmed(), "0.0" + kDeg);
}

TEST(TargetQueryWindow, SpeaksTheLanguageChosen) {
    Scene s;
    s.v.feed(fixMoving(4.0, 52.0, 0.0, 0.0));
    s.v.feed(report(244000001, 4.01, 52.01, 5, 90));
    s.v.w().targetQuery()->openSlot(s.slot(244000001));
    TfrmTargetInfo* info = s.v.w().targetQuery()->window();
    struct Language {
        int index;
        QString caption, predictors, labels, locate, heard;
    } languages[] = {
        {1, "目標資訊", "航向預測線", "船名標籤", "定位", "接收中"},
        {2, "目标信息", "航向预测线", "船名标签", "定位", "接收中"},
        {0, "Target Information", "Course Predictors", "Name Labels", "Locate", "Heard"},
    };
    for (const Language& l : languages) {
        SCOPED_TRACE(l.index);
        s.v.w().ApplyLanguage(l.index);
        s.v.w().flushViews();
        EXPECT_EQ(info->windowTitle(), l.caption);
        EXPECT_EQ(info->value("State"), l.heard);
        EXPECT_EQ(s.v.w().findChild<QMenu*>(QStringLiteral("mnuPredictors"))->title(), l.predictors);
        EXPECT_EQ(s.v.w().actionNamed(QStringLiteral("mnuNameLabels"))->text(), l.labels);
        EXPECT_EQ(s.v.w().alarms().mobList()->locateButton()->text(), l.locate);
        if (l.index == 1) grabTo(info, "target-info-tw");
    }
}

// ---- The AIS MOB device's Locate and Set as Destination -------------------------------------

TEST(MobDeviceActions, LocateCentresAndSelectsAndSetAsDestinationSetsIt) {
    QTemporaryDir dir;
    writeFile(dir.path() + "/AIS_MOB_List.csv", "972000001,Smith\n972000002,Jones\n");
    ViewerWindow v(storedScale(dir));
    v.w().wizard()->close();
    v.w().show();
    v.feed(fixMoving(5.20, 52.75, 0.0, 0.0));
    // Smith's device raises its alarm north-east of the ship; Jones's has never reported.
    v.feed(report(972000001, 5.25, 52.76, 0.4, 90, 14));
    v.feed(report(972000001, 5.25, 52.76, 0.4, 90, 14));
    TfrmAISMOBList* list = v.w().alarms().mobList();
    list->TimerTick();
    ASSERT_TRUE(list->isVisible());
    ASSERT_EQ(list->cell(0, 1), "Smith");
    list->selectRow(0);
    grabTo(list, "mob-list");
    // Six buttons side by side, none over another, even at the window's smallest width.
    for (const int width : {list->width(), list->minimumWidth()}) {
        list->resize(width, list->height());
        const auto buttons = list->findChildren<QPushButton*>(QString(), Qt::FindChildrenRecursively);
        for (const QPushButton* a : buttons) {
            if (a->isHidden() || a->window() != list) continue;
            EXPECT_LE(a->geometry().right(), a->parentWidget()->width()) << a->objectName().toStdString();
            for (const QPushButton* b : buttons) {
                if (a != b && !b->isHidden() && b->window() == list && a->parentWidget() == b->parentWidget()) {
                    EXPECT_FALSE(a->geometry().intersects(b->geometry())) << a->objectName().toStdString() << " " << b->objectName().toStdString();
                }
            }
        }
    }
    list->locateButton()->click();
    const GeoPosition centre = v.w().chartPage()->chart()->chart().centre();
    EXPECT_NEAR(centre.lon, 5.25, 1e-3);
    EXPECT_NEAR(centre.lat, 52.76, 1e-3);
    EXPECT_EQ(v.w().selectedSlot(), slotOf(v.w().core().table, 972000001));
    list->destinationButton()->click();
    EXPECT_TRUE(v.w().settings().destValid);
    EXPECT_EQ(v.w().settings().destName, "MOB Smith");
    EXPECT_NEAR(v.w().settings().destLon, 5.25, 1e-4);
    EXPECT_NEAR(v.w().settings().destLat, 52.76, 1e-4);
    EXPECT_TRUE(fileText(dir.path() + "/CorvaneAisViewer.ini").contains("Name=MOB Smith")) << "kept at once";
    // A device with no position: said, nothing moved, the destination kept.
    list->selectRow(1);
    ASSERT_EQ(list->cell(1, 1), "Jones");
    const std::size_t told = v.prompter().told.size();
    list->destinationButton()->click();
    ASSERT_EQ(v.prompter().told.size(), told + 1);
    EXPECT_TRUE(v.prompter().told.back().text.contains("Jones")) << v.prompter().told.back().text.toStdString();
    EXPECT_EQ(v.w().settings().destName, "MOB Smith");
}

TEST(MobDeviceActions, TheDistressAlertLocatesItsDevice) {
    QTemporaryDir dir;
    ViewerWindow v(storedScale(dir));
    v.w().wizard()->close();
    v.w().show();
    v.feed(fixMoving(5.20, 52.75, 0.0, 0.0));
    // An active AIS-SART that is not the own crew's.
    v.feed(report(970222222, 5.30, 52.70, 0.0, 0, 14));
    v.feed(report(970222222, 5.30, 52.70, 0.0, 0, 14));
    AlarmDesk& desk = v.w().alarms();
    ASSERT_TRUE(desk.distressAlert()->isVisible());
    grabTo(desk.distressAlert(), "distress-alert");
    // The line is read whole: its range and bearing are not cut at the window's edge.
    const QString line = desk.distressAlert()->lines().value(0);
    ASSERT_TRUE(line.contains(" nm ")) << line.toStdString();
    EXPECT_GT(desk.distressAlert()->width(), desk.distressAlert()->fontMetrics().horizontalAdvance(line));
    desk.distressLocateButton()->click();
    const GeoPosition centre = v.w().chartPage()->chart()->chart().centre();
    EXPECT_NEAR(centre.lon, 5.30, 1e-3);
    EXPECT_NEAR(centre.lat, 52.70, 1e-3);
    desk.distressDestinationButton()->click();
    EXPECT_TRUE(v.w().settings().destValid);
    EXPECT_EQ(v.w().settings().destName, "MOB AIS-SART 970222222");
    EXPECT_NEAR(v.w().settings().destLat, 52.70, 1e-4);
}

TEST(MobListPlace, RememberedAcrossRunsAndKeptOnAScreenThatChanged) {
    QTemporaryDir dir;
    const QRect desk = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* legend;
        QPoint stored;
        bool kept;   // the stored place itself (it is on the screen)
    } cases[] = {
        {"on the screen", desk.topLeft() + QPoint(60, 40), true},
        {"far right and below (a larger screen before)", QPoint(desk.right() + 900, desk.bottom() + 700), false},
        {"above and left of the screen", QPoint(desk.left() - 500, desk.top() - 300), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        const QByteArray ini = QStringLiteral("[MOB_LIST_WINDOW]\r\nLeft=%1\r\nTop=%2\r\n").arg(c.stored.x()).arg(c.stored.y()).toLatin1();
        QTemporaryDir runDir;
        ViewerWindow v(storedScale(runDir, ini));
        v.w().wizard()->close();
        TfrmAISMOBList* list = v.w().alarms().mobList();
        v.w().alarms().mnuAISMOBListClick();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
        const QRect frame = list->frameGeometry();
        EXPECT_TRUE(desk.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        if (c.kept) {
            EXPECT_EQ(list->pos(), c.stored);
        }
    }
    // Where the operator puts it is written at close.
    ViewerWindow v(storedScale(dir));
    v.w().wizard()->close();
    TfrmAISMOBList* list = v.w().alarms().mobList();
    v.w().alarms().mnuAISMOBListClick();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
    list->move(desk.topLeft() + QPoint(123, 77));
    v.close();
    const QString stored = fileText(dir.path() + "/CorvaneAisViewer.ini");
    EXPECT_TRUE(stored.contains(QStringLiteral("Left=%1").arg(desk.left() + 123))) << stored.toStdString();
    EXPECT_TRUE(stored.contains(QStringLiteral("Top=%1").arg(desk.top() + 77))) << stored.toStdString();
}

}  // namespace
}  // namespace corvane::test
