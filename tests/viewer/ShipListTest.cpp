// Ship list, grid and vessel information of the real window, fed with recorded traffic.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "list/SearchWindow.h"
#include "list/ShipGridModel.h"
#include "list/VesselInfoPanel.h"
#include "mainwindow/ViewerCore.h"
#include "ViewerFixture.h"

namespace corvane::test {
namespace {

// Each MMSI is looked up in the replayed log through v.rowOf. The class B ship and the AtoN are
// asserted to be present before their rows are used.
constexpr std::uint32_t kEverDiadem = 351759000;  // type 5, Class A
constexpr std::uint32_t kClassB = 338087471;      // type 18
constexpr std::uint32_t kAtonWithExtension = 123456789;

class ShipListTest : public ::testing::Test {
protected:
    // Every test starts from a window that has replayed the whole recorded log, so slots, counts
    // and selections come from that traffic.
    void SetUp() override { v.replayAll(recordedLog("gpsd/sample.aivdm")); }
    ViewerWindow v;
};

TEST_F(ShipListTest, RowsFollowTheTargetTableSlotBySlot) {
    const TargetTable& table = v.w().core().table;
    ASSERT_GT(table.count, 50U);
    // The grid rows and list lines both equal table.count. Slot 0 is the own ship, labelled "Own",
    // so the frame title counts only table.count - 1 other ships.
    ASSERT_EQ(v.w().grid().rows(), static_cast<int>(table.count));
    ASSERT_EQ(v.w().shipList()->count(), static_cast<int>(table.count));
    EXPECT_EQ(v.w().grid().cell(0, colNo), "Own");
    for (int slot = 1; slot < static_cast<int>(table.count); ++slot) {
        SCOPED_TRACE(slot);
        const TargetRecord& r = table.slots[static_cast<std::size_t>(slot)];
        // Every other row shows its slot in three places and its MMSI with zeros to nine digits.
        // The list line begins with "(%03d)  " and the MMSI, which makes 16 characters.
        EXPECT_EQ(v.w().grid().cell(slot, colNo), QString::asprintf("%3d", slot));
        EXPECT_EQ(v.w().grid().cell(slot, colMmsi), QString::asprintf("%09u", r.mmsi));
        EXPECT_EQ(v.w().shipList()->item(slot)->text().left(16), QString::asprintf("(%03d)  %09u", slot, r.mmsi));
    }
    EXPECT_EQ(v.w().shipListFrame()->title(), QStringLiteral("SHIP LIST : %1").arg(table.count - 1));
}

TEST_F(ShipListTest, AnUpdateRewritesOnlyTheRowOfItsShip) {
    const char* report = "!AIVDM,1,1,,B,15N0>s?P00G?k7RKAC4h;ww00@C:,0*1C";
    // The first feed gives the ship a slot. The spies are created after it, so they record only
    // the signals from the second feed.
    v.feed(report);
    const int slot = v.w().core().table.lastUpdatedSlot;
    ASSERT_GT(slot, 0);
    QSignalSpy changed(&v.w().grid(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&v.w().grid(), &QAbstractItemModel::modelReset);
    v.feed(report);  // the same ship again: its RX COUNT changes, nothing else
    ASSERT_FALSE(changed.isEmpty());
    // Every dataChanged range must start and end on that one row. A model reset would redraw the
    // whole grid and fail the check that follows.
    for (const QList<QVariant>& signal : changed) {
        const auto topLeft = signal.at(0).value<QModelIndex>();
        const auto bottomRight = signal.at(1).value<QModelIndex>();
        EXPECT_EQ(topLeft.row(), slot);
        EXPECT_EQ(bottomRight.row(), slot);
    }
    EXPECT_TRUE(reset.isEmpty());
    // After the two feeds in this test, the RX COUNT cell reads "2".
    EXPECT_EQ(v.w().grid().cell(slot, colRxCount), "2");
}

TEST_F(ShipListTest, ClassAStaticDataInGridColumns) {
    struct Row {
        const char* legend;
        int column;
        QString want;
    };
    const Row rows[] = {
        {"class label", colClass, "[A]"},
        {"name without @ padding", colName, "EVER DIADEM"},
        {"call sign", colCallSign, "3FOF8"},
        {"ship type number and text", colShipType, "(70)Cargo ship"},
        {"cargo from the units digit", colCargo, "(70)N/A; Harmless"},
        {"length is bow plus stern", colLength, "295m"},
        {"beam is port plus starboard", colBeam, "32m"},
        {"destination", colDestination, "NEW YORK"},
        {"ETA month/day hour:minute", colEta, "5/15 14:00"},
        {"message type", colMsgId, "5"},
        {"no own fix: CPA not available", colCpa, "N/A"},
        {"no own fix: TCPA not available", colTcpa, "N/A"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.legend);
        // Texts keep the blanks the station sent (only '@' padding is removed).
        EXPECT_EQ(v.cell(kEverDiadem, r.column).trimmed(), r.want);
    }
}

// The untrimmed cells show the 28-character padding that the test before this one trims off.
TEST_F(ShipListTest, ShipTypeAndCargoTextsArePaddedTo28Characters) {
    EXPECT_EQ(v.cell(kEverDiadem, colShipType), "(70)" + QString("Cargo ship").leftJustified(28));
    EXPECT_EQ(v.cell(kEverDiadem, colCargo), "(70)" + QString("N/A; Harmless").leftJustified(28));
}

TEST_F(ShipListTest, ClassBShowsNotAvailableForClassAOnlyFields) {
    ASSERT_GE(v.rowOf(kClassB), 1);
    EXPECT_EQ(v.cell(kClassB, colClass), "[B]");
    EXPECT_EQ(v.cell(kClassB, colRot), "N/A");
    EXPECT_EQ(v.cell(kClassB, colDestination), "N/A");
    EXPECT_EQ(v.cell(kClassB, colEta), "N/A");
    // Selecting the slot fills the vessel information panel that the checks below read.
    v.w().selectSlot(v.rowOf(kClassB), true, true);
    const VesselInfoPanel* info = v.w().vesselInfo();
    EXPECT_EQ(info->dynamicValue(DynamicField::NavStatus), "N/A");
    EXPECT_EQ(info->dynamicValue(DynamicField::Rot), "N/A");
    EXPECT_EQ(info->dynamicValue(DynamicField::Mmsi), "338087471");
    EXPECT_EQ(info->dynamicValue(DynamicField::Nationality), "United States of America");
    EXPECT_EQ(info->staticValue(StaticField::Imo), "N/A");
    EXPECT_EQ(info->staticValue(StaticField::Destination), "N/A");
    EXPECT_EQ(info->staticValue(StaticField::Eta), "N/A");
    // The draught reads "N/A " with a trailing blank, unlike the other fields.
    EXPECT_EQ(info->staticValue(StaticField::Draught), "N/A ");
    EXPECT_FALSE(info->atonMode());
}

TEST_F(ShipListTest, AtonPageJoinsNameAndExtension) {
    const int slot = v.rowOf(kAtonWithExtension);
    ASSERT_GE(slot, 1);
    EXPECT_EQ(v.cell(kAtonWithExtension, colClass), "[AtoN]");
    EXPECT_EQ(v.cell(kAtonWithExtension, colSog), "N/A");
    // For an AtoN, selecting the slot puts the panel in AtoN mode and shows tab 1. The name field
    // joins the name and its extension into one text.
    v.w().selectSlot(slot, true, true);
    const VesselInfoPanel* info = v.w().vesselInfo();
    EXPECT_TRUE(info->atonMode());
    EXPECT_TRUE(info->tabs()->isTabVisible(1));
    EXPECT_EQ(info->atonValue(AtonField::Name), "CHINA ROSE MURPHY EXPRESS ALERT");
    EXPECT_EQ(info->atonValue(AtonField::Type), "Cardinal Mark N");
    EXPECT_EQ(info->atonValue(AtonField::Mmsi), "123456789");
    // Back to a vessel: the AtoN tab is hidden again.
    v.w().selectSlot(v.rowOf(kEverDiadem), true, true);
    EXPECT_FALSE(info->tabs()->isTabVisible(1));
}

TEST_F(ShipListTest, ListFollowsTrafficUntilTheUserPicksAShip) {
    EXPECT_FALSE(v.w().targetMonitor());
    const TargetTable& table = v.w().core().table;
    // A user click on a list line ticks "Target Monitor(&M)" and shows that ship.
    const int picked = v.rowOf(kEverDiadem);
    QListWidget* list = v.w().shipList();
    // The list scrolls first so that the item's rectangle lies inside the viewport. Otherwise the
    // click could land on another line or outside the list.
    list->scrollToItem(list->item(picked));
    const QRect r = list->visualItemRect(list->item(picked));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_TRUE(v.w().targetMonitor());
    EXPECT_EQ(v.w().selectedSlot(), picked);
    EXPECT_EQ(v.w().vesselInfo()->staticValue(StaticField::Name).trimmed(), "EVER DIADEM");
    // Traffic from another ship does not move the selection now.
    v.feed("!AIVDM,1,1,,B,15N0>s?P00G?k7RKAC4h;ww00@C:,0*1C");
    EXPECT_EQ(v.w().selectedSlot(), picked);
    // Without the monitor the list follows the last updated ship.
    v.w().setTargetMonitor(false);
    v.feed("!AIVDM,1,1,,B,15N0>s?P00G?k7RKAC4h;ww00@C:,0*1C");
    // With the monitor off, a new report moves the selection to the slot it updated.
    EXPECT_EQ(v.w().selectedSlot(), table.lastUpdatedSlot);
}

// The toolbar shows whether the selection follows the traffic, and a press on it switches that as
// the View menu item does.
TEST_F(ShipListTest, ToolbarShowsAndSwitchesTargetMonitor) {
    // The button is found by its object name, so renaming it breaks this lookup.
    auto* button = v.w().findChild<QToolButton*>(QStringLiteral("spbTargetMonitor"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->text(), "Target Monitor");
    EXPECT_FALSE(button->isChecked()) << "following the traffic at the start";
    const int picked = v.rowOf(kEverDiadem);
    QListWidget* list = v.w().shipList();
    list->scrollToItem(list->item(picked));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(picked)).center());
    EXPECT_TRUE(button->isChecked()) << "a ship picked by the user: the button is pressed";
    // A press toggles the same state as the View menu item. The last check shows that the menu
    // action follows the button.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(v.w().targetMonitor()) << "a press lets the selection follow again";
    v.feed("!AIVDM,1,1,,B,15N0>s?P00G?k7RKAC4h;ww00@C:,0*1C");
    EXPECT_EQ(v.w().selectedSlot(), v.w().core().table.lastUpdatedSlot);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(v.w().targetMonitor());
    EXPECT_TRUE(v.w().actionNamed("mnuTargetMonitor")->isChecked());
}

TEST_F(ShipListTest, SearchByMmsiDigitsAndByName) {
    TfrmSearch* search = v.w().searchWindow();
    // The menu handler shows the search window before its mode and text are set.
    v.w().mnuSearchClick();
    ASSERT_TRUE(search->isVisible());
    search->setMode(SearchMode::Mmsi);
    // Leading zeros count: 004000003 holds "4000".
    search->setSearchText("4000");
    QTest::mouseClick(search->findNextButton(), Qt::LeftButton);
    ASSERT_GE(v.w().selectedSlot(), 0);
    // The match is checked against the zero-padded MMSI text of the selected row.
    EXPECT_TRUE(v.w().grid().cell(v.w().selectedSlot(), colMmsi).contains("4000"));
    // A successful search ticks Target Monitor, so later traffic does not move the selection away
    // from the ship that was found.
    EXPECT_TRUE(v.w().targetMonitor());

    search->setMode(SearchMode::Name);
    search->setSearchText("diadem");
    // F3 repeats the search with the current mode and text. The lower-case "diadem" finds "EVER
    // DIADEM".
    v.w().mnuSearchAgainClick();  // F3
    EXPECT_EQ(v.w().selectedSlot(), v.rowOf(kEverDiadem));

    v.prompter().told.clear();
    search->setSearchText("NO SUCH SHIP");
    QTest::mouseClick(search->findNextButton(), Qt::LeftButton);
    // The prompter records every message in told. The failure message quotes the searched text.
    ASSERT_EQ(v.prompter().told.size(), 1U);
    EXPECT_EQ(v.prompter().told[0].text, "Vessel Name \"NO SUCH SHIP\" can't be found!");

    v.prompter().told.clear();
    search->setSearchText("");
    v.w().mnuSearchAgainClick();
    EXPECT_TRUE(v.prompter().told.empty()) << "F3 with no text says nothing";
    // Find Next with a blank text warns, where F3 with a blank text stays silent.
    QTest::mouseClick(search->findNextButton(), Qt::LeftButton);
    ASSERT_EQ(v.prompter().told.size(), 1U);
    EXPECT_EQ(v.prompter().told[0].text, "The search string can't be blank!");
}

TEST_F(ShipListTest, DoubleClickOnNoHeaderClearsAllShipsAfterConfirmation) {
    QHeaderView* header = v.w().gridView()->horizontalHeader();
    // The point lies 5 pixels inside the No. section, halfway down the header.
    const QPoint noHeader(header->sectionViewportPosition(colNo) + 5, header->height() / 2);
    // The queued false answers the first confirmation as Cancel.
    v.prompter().answers = {false};
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, noHeader);
    EXPECT_GT(v.w().grid().rows(), 1) << "Cancel keeps the ships";
    ASSERT_EQ(v.prompter().asked.size(), 1U);
    EXPECT_EQ(v.prompter().asked[0].text, "Are you sure to clear all ships?");
    // With the queued answer used up, the second double-click clears the grid and list down to the
    // own-ship row, and the title shows 0.
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, noHeader);
    EXPECT_EQ(v.w().grid().rows(), 1);
    EXPECT_EQ(v.w().shipList()->count(), 1);
    EXPECT_EQ(v.w().shipListFrame()->title(), "SHIP LIST : 0");
}

}  // namespace
}  // namespace corvane::test
