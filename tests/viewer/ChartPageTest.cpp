// The "Radar View" page follows the target table: symbols, own ship, selection and clicks.
#include <gtest/gtest.h>

#include <QTest>

#include <cmath>

#include "ChartPage.h"
#include "ViewerCore.h"
#include "ViewerFixture.h"

#ifdef CORVANE_HAVE_CHART
#include "ChartWidget.h"
#endif

namespace corvane::test {
namespace {

#ifdef CORVANE_HAVE_CHART
TEST(ChartPage, SymbolsFollowTheTableAndAClickSelectsTheShip) {
    ViewerWindow v;
    v.w().resize(1200, 800);
    v.feed("$GPRMC,194907.00,A,5241.99815,N,00517.56525,E,0.005,,010809,,,A*7B");
    v.replayAll(sharedLog("gpsd/daemon/ait250.log"));
    ChartWidget* chart = v.w().chartPage()->chart();
    ASSERT_NE(chart, nullptr);
    const TargetTable& table = v.w().core().table;
    ASSERT_GT(table.count, 2U);
    EXPECT_EQ(chart->chart().symbolCount(), static_cast<int>(table.count));
    EXPECT_NEAR(chart->chart().ownLat(), table.own().latitude, 1e-4) << "the own ship follows the fixes";
    int visible = 0;
    for (int slot = 1; slot < static_cast<int>(table.count); ++slot) {
        const TargetRecord& r = table.slots[static_cast<std::size_t>(slot)];
        if (std::abs(r.latitude) <= 90 && std::abs(r.longitude) <= 180) {
            EXPECT_TRUE(chart->chart().symbolVisible(slot)) << slot;
            ++visible;
        }
    }
    ASSERT_GT(visible, 0);
    // Choosing a ship in the list highlights its symbol.
    const int slot = 1;
    v.w().selectSlot(slot, true, true);
    EXPECT_EQ(chart->chart().selectedSymbol(), slot);
    // Clearing all ships leaves the own ship alone on the chart.
    v.w().clearAllShips();
    EXPECT_EQ(chart->chart().symbolCount(), 1);
}
#else
TEST(ChartPage, PlainPanelWithoutTheChart) {
    ViewerWindow v;
    EXPECT_FALSE(v.w().chartPage()->hasChart());
}
#endif

}  // namespace
}  // namespace corvane::test
