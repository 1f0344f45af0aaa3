// The real main window fed by the simulator's harbour approach on a simulated clock: everything
// the simulated transponder sends (GPS, own VDO, the scenario's traffic) goes through processLine
// second by second while the window's clock and main tick follow. Of all stations, only the
// coaster crossing ahead of the own ship is marked dangerous, and it is within a few minutes.
#include <gtest/gtest.h>

#include <QFile>
#include <QScreen>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>

#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include "alarms/AlarmDesk.h"
#include "alarms/AlarmWindows.h"
#include "alarms/DangerousTargetsWindow.h"
#include "chart/ChartPage.h"
#include "chart/ChartWidget.h"
#include "Geodesy.h"
#include "Scenario.h"
#include "SimTraffic.h"
#include "TargetGeometry.h"
#include "mainwindow/ViewerCore.h"
#include "ViewerFixture.h"

namespace corvane::test {
namespace {

// Whether the window shows the target of a slot as dangerous: its chart symbol when the chart is
// built in, else the danger test on its slot with the window's limits.
bool shownDangerous(TForm1& w, int slot) {
    const ChartPage* page = w.chartPage();
    if (page != nullptr && page->hasChart()) return page->chart()->chart().symbol(slot).flag(SymbolFlag::Dangerous);
    const GeometryOptions& limits = w.core().geometry;
    return isDangerous(w.core().table.slots[static_cast<std::size_t>(slot)], limits.cpaLimit, limits.tcpaLimit);
}

// One simulated second: what the simulator sent in it goes through the window, whose clock and
// main tick follow.
void runSecond(ViewerWindow& v, sim::SimulatedRun& run, int second) {
    std::string block;
    for (const std::string& line : run.until(second * 1000)) block += line;
    v.clock().advance(1);
    v.feed(block);
    v.w().Timer1Timer();
}

// The elbe scenario of a seed fed to a window second by second: the window's clock and main tick
// follow the simulated time.
struct ElbeRun {
    explicit ElbeRun(ViewerWindow& window, std::uint32_t seed)
        : v(window),
          scenario(sim::Scenario::make("elbe", seed, config.mmsi)),
          traffic(config, io, sim::OwnShip{}, sim::TrafficOptions{}),
          run(traffic, v.clock().now.toSecsSinceEpoch()) {
        traffic.setScenario(scenario.get(), 1.0);
    }
    void second(int s) { runSecond(v, run, s); }
    ViewerWindow& v;
    sim::TransponderConfig config;
    sim::SentenceIo io;
    std::unique_ptr<sim::Scenario> scenario;
    sim::SimTraffic traffic;
    sim::SimulatedRun run;
};

class ScenarioViewer : public ::testing::TestWithParam<std::uint32_t> {};

// With the sound off (the default) the coaster's first dangerous evaluation raises the visual
// alert; once acknowledged nothing raises it again, as no other station turns dangerous.
TEST_P(ScenarioViewer, OnlyTheCrossingCoasterTurnsDangerousAndRaisesTheVisualAlert) {
    ViewerWindow v;
    ElbeRun elbe(v, GetParam());
    const std::uint32_t coaster = elbe.scenario->collisionMmsi();

    AlarmDesk& desk = v.w().alarms();
    ASSERT_FALSE(desk.cpaAlarm().enabled());
    std::map<std::uint32_t, int> firstDanger;  // MMSI -> simulated second
    int raisedAgain = 0;
    constexpr int kSeconds = 15 * 60;
    for (int second = 1; second <= kSeconds; ++second) {
        elbe.second(second);
        const bool before = firstDanger.contains(coaster);
        if (before && desk.dangerFlashing()) ++raisedAgain;
        for (int slot = 1; slot < v.w().targetCount(); ++slot) {
            if (shownDangerous(v.w(), slot))
                firstDanger.try_emplace(v.w().core().table.slots[static_cast<std::size_t>(slot)].mmsi, second);
        }
        if (!before && firstDanger.contains(coaster)) {
            SCOPED_TRACE(second);
            EXPECT_TRUE(desk.dangerPanel()->isVisible());
            EXPECT_TRUE(desk.dangerPanel()->text().startsWith("DANGER "));
            EXPECT_TRUE(desk.dangerFlashing());
            EXPECT_FALSE(desk.sounds().isActive(kCpaAlarmSound)) << "no CPA sound unless switched on";
            ASSERT_TRUE(desk.dangerList()->isVisible());
            EXPECT_EQ(desk.dangerList()->grid()->rowCount(), 1);
            desk.dangerList()->acknowledgeButton()->click();
            EXPECT_FALSE(desk.dangerFlashing());
        }
    }
    EXPECT_EQ(raisedAgain, 0) << "acknowledged: silent until another target turns dangerous";
    EXPECT_TRUE(v.w().ownPositionValid());
    EXPECT_GT(v.w().targetCount(), 60) << "the stations of the scenario are in the table";
    ASSERT_TRUE(firstDanger.contains(coaster)) << "the crossing coaster was never marked dangerous";
    EXPECT_LE(firstDanger.at(coaster), 5 * 60) << "within the first five minutes";
    std::set<std::uint32_t> others;
    for (const auto& [mmsi, second] : firstDanger)
        if (mmsi != coaster) others.insert(mmsi);
    EXPECT_TRUE(others.empty()) << "also dangerous: " << ::testing::PrintToString(others);
}

// Eight minutes in, a ship's transponder falls silent a few miles ahead: the viewer raises one
// lost-target alert, for that ship alone, and its symbol is drawn as lost.
TEST_P(ScenarioViewer, SilentTransponderRaisesOneLostTargetAlert) {
    ViewerWindow v;
    ElbeRun elbe(v, GetParam());
    const std::uint32_t silent = elbe.scenario->silentMmsi();
    ASSERT_NE(silent, 0U);
    AlarmDesk& desk = v.w().alarms();
    int raised = 0;
    bool waiting = false;
    std::set<std::uint32_t> lost;
    int lostAt = -1;
    for (int second = 1; second <= 11 * 60; ++second) {
        elbe.second(second);
        if (desk.lostWatch().waiting() && !waiting) ++raised;
        waiting = desk.lostWatch().waiting();
        for (const DangerousTarget& t : desk.lostWatch().targets()) lost.insert(t.mmsi);
        if (lostAt < 0 && !desk.lostWatch().targets().empty()) lostAt = second;
    }
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(lost, std::set<std::uint32_t>{silent});
    EXPECT_GT(lostAt, 8 * 60);
    EXPECT_LT(lostAt, 9 * 60) << "within a minute of falling silent";
    EXPECT_TRUE(desk.lostAlert()->isVisible());
    EXPECT_TRUE(desk.lostPanel()->isVisible());
    EXPECT_EQ(desk.lostPanel()->text(), "LOST 1");
    const int slot = slotOf(v.w().core().table, silent);
    const ChartPage* page = v.w().chartPage();
    if (page != nullptr && page->hasChart()) {
        EXPECT_TRUE(page->chart()->chart().symbol(slot).flag(SymbolFlag::Lost));
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, ScenarioViewer, ::testing::Values(1U, 2U));

// The busy strait brings more stations than the table's 500 slots: the table fills and stays full.
TEST(ScenarioViewerStrait, FillsTheTargetTable) {
    ViewerWindow v;
    sim::TransponderConfig config;
    sim::SentenceIo io;
    auto scenario = sim::Scenario::make("strait", 1, config.mmsi);
    sim::SimTraffic traffic(config, io, sim::OwnShip{}, sim::TrafficOptions{});
    traffic.setScenario(scenario.get(), 1.0);
    sim::SimulatedRun run(traffic, v.clock().now.toSecsSinceEpoch());
    for (int second = 10; second <= 240; second += 10) {
        std::string block;
        for (const std::string& line : run.until(second * 1000)) block += line;
        v.clock().advance(10);
        v.feed(block);
        v.w().Timer1Timer();
    }
    EXPECT_EQ(v.w().targetCount(), 501);
    EXPECT_EQ(v.w().grid().rows(), 501);
}

// A first start (no view stored) gives the window the screen and, as the harbour approach is heard,
// the chart the narrowest scale whose view holds the ten stations nearest to the own ship; a stored
// scale is kept, and so is the window size of a later start.
TEST(ScenarioViewerStart, FirstStartFitsTheScreenAndTheNearestTraffic) {
    struct Case {
        const char* legend;
        bool stored;
    };
    for (const Case c : {Case{"first start", false}, Case{"a stored view", true}}) {
        SCOPED_TRACE(c.legend);
        QTemporaryDir data;
        if (c.stored) {
            QFile ini(data.path() + QStringLiteral("/CorvaneAisViewer.ini"));
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
            ini.write("[VIEW]\r\nScaleID=4\r\n");
        }
        ViewerWindow v(data.path());
        const QRect screen = v.w().screen()->availableGeometry();
        if (c.stored) {
            EXPECT_EQ(v.w().size(), QSize(1200, 760));
        } else {
            EXPECT_EQ(v.w().frameGeometry().size(), screen.size());
        }
        sim::TransponderConfig config;
        sim::SentenceIo io;
        auto scenario = sim::Scenario::make("elbe", 1, config.mmsi);
        sim::SimTraffic traffic(config, io, sim::OwnShip{}, sim::TrafficOptions{});
        traffic.setScenario(scenario.get(), 1.0);
        sim::SimulatedRun run(traffic, v.clock().now.toSecsSinceEpoch());
        for (int second = 1; second <= 75; ++second) runSecond(v, run, second);
        if (const QString dir = QString::fromLocal8Bit(qgetenv("CORVANE_SCREENSHOT_DIR")); !dir.isEmpty()) {
            v.w().grab().save(dir + (c.stored ? QStringLiteral("/stored-view.png") : QStringLiteral("/first-start.png")));
        }
        ASSERT_TRUE(v.w().ownPositionValid());
        const int level = v.w().chartPage()->scaleLevel(-1);
        if (c.stored) {
            EXPECT_EQ(level, 4);
            continue;
        }
        EXPECT_GT(level, 4) << "narrower than the 48 NM between rings of before";
        // The ten stations nearest to the own ship (targets of the table, by great-circle distance).
        const TargetTable& table = v.w().core().table;
        const TargetRecord& own = table.own();
        std::vector<std::pair<double, int>> byDistance;
        for (std::size_t slot = 1; slot < table.count; ++slot) {
            const TargetRecord& t = table.slots[slot];
            if (std::abs(t.longitude) > 180 || std::abs(t.latitude) > 90) continue;
            byDistance.emplace_back(greatCircleKm(own.longitude, own.latitude, t.longitude, t.latitude), static_cast<int>(slot));
        }
        ASSERT_GE(byDistance.size(), 10U);
        std::sort(byDistance.begin(), byDistance.end());
        byDistance.resize(10);
        const ChartWidget* chart = v.w().chartPage()->chart();
        CAxisData narrower = chart->chart().axis();
        ASSERT_TRUE(narrower.setScaleLevel(level + 1));
        narrower.computeBounds();
        // In view: the whole symbol (31 pixels) inside the chart.
        const QRect whole = chart->rect().adjusted(16, 16, -16, -16);
        bool oneOutside = false;
        for (const auto& [km, slot] : byDistance) {
            const TargetRecord& t = table.slots[static_cast<std::size_t>(slot)];
            const ScreenPoint p = chart->chart().GeoToScreen(t.longitude, t.latitude);
            EXPECT_TRUE(whole.contains(p.x, p.y)) << "slot " << slot << " at " << km << " km is out of view";
            const ScreenPoint q = narrower.GeoToScreen(t.longitude, t.latitude);
            oneOutside = oneOutside || !whole.contains(q.x, q.y);
        }
        EXPECT_TRUE(oneOutside) << "one level narrower would hold them too";
        // The operator's own scale ends the choice at once.
        v.w().chartPage()->zoomOut();
        const int chosen = v.w().chartPage()->scaleLevel(-1);
        v.w().Timer1Timer();
        EXPECT_EQ(v.w().chartPage()->scaleLevel(-1), chosen);
    }
}

}  // namespace
}  // namespace corvane::test
