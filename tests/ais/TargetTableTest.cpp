// The target table: slot search, per-type updates, distress devices, eviction and ageing.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "LostTargets.h"
#include "PayloadHelper.h"
#include "TargetTable.h"

namespace corvane {
namespace {

using test::PayloadBuilder;

// Tests the AIS target table through its free functions. initTargetTable resets the table,
// updateTarget decodes a message into a slot chosen by MMSI (slot 0 for an own-ship VDO),
// ageTargets removes silent stations and findTarget looks a slot up. The helpers below assemble
// payload bits with PayloadBuilder, decode them and feed the result in at a chosen clock reading.
// That lets each test control both the seconds counter and the wall-clock time that ageing and
// eviction compare. A fake MOB device directory records what the table reports for distress
// devices, and isLostTarget is checked on standalone records.
ClockReading at(std::uint32_t seconds, std::uint8_t hour = 12, std::uint8_t minute = 0, std::uint8_t second = 0) {
    return ClockReading{.seconds = seconds, .date = {2026, 12, 13}, .time = {hour, minute, second}};
}

// A payload that does not decode fails the current test at this call site but still returns
// whatever decodeMessage left in m, so the test goes on and shows any further differences.
DecodedMessage decoded(const PayloadBuilder& b) {
    DecodedMessage m;
    EXPECT_TRUE(decodeMessage(b.build(), m));
    return m;
}

// Builds a position report with fixed motion, checked by the slot-order test below. Speed 123
// tenths reads back as 12.3 kn, and 2400000 and 31200000 read as 4.0 and 52.0 degrees (2400000 /
// 600000 = 4). Course 900 reads as 90.0 and heading as 91. The two single bits set to 1 become the
// accuracy and RAIM flags.
DecodedMessage positionReport(std::uint32_t mmsi, std::uint32_t status = 0, std::uint32_t sogTenths = 123,
                              std::uint32_t second = 30, std::uint32_t type = 1) {
    PayloadBuilder b;
    b.put(type, 6).put(0, 2).put(mmsi, 30).put(status, 4).put(10, 8).put(sogTenths, 10).put(1, 1)
        .putSigned(2400000, 28).putSigned(31200000, 27).put(900, 12).put(91, 9).put(second, 6).put(0, 4).put(0, 1)
        .put(1, 1).put(0, 19);
    return decoded(b);
}

// The packed dimension word carries 100, 20, 5 and 6 in 9, 9, 6 and 6 bits, read back as bow,
// stern, port and starboard. The ETA word packs month 5, day 15, hour 14 and minute 30, and
// draught 122 reads back as 12.2.
DecodedMessage staticVoyage(std::uint32_t mmsi, std::string_view name, std::string_view destination = "HAMBURG") {
    PayloadBuilder b;
    b.put(5, 6).put(0, 2).put(mmsi, 30).put(1, 2).put(9134270, 30).text("PD1234", 7).text(name, 20).put(70, 8)
        .put((100u << 21) | (20u << 12) | (5u << 6) | 6u, 30).put(1, 4).put((5u << 16) | (15u << 11) | (14u << 6) | 30u, 20)
        .put(122, 8).text(destination, 20).put(0, 1).put(0, 1);
    return decoded(b);
}

DecodedMessage broadcastSafety(std::uint32_t mmsi, std::string_view text) {
    PayloadBuilder b;
    // The text field gets exactly as many characters as the string, so the whole phrase reaches
    // the table's text search.
    b.put(14, 6).put(0, 2).put(mmsi, 30).put(0, 2).text(text, text.size());
    return decoded(b);
}

DecodedMessage staticPartB(std::uint32_t mmsi) {
    PayloadBuilder b;
    // Part number 1 selects part B. 'SRT' and 'DK1234' become vendor id and call sign, 37 the ship
    // type, and the dimension word gives bow 12.
    b.put(24, 6).put(0, 2).put(mmsi, 30).put(1, 2).put(37, 8).text("SRT", 7).text("DK1234", 7)
        .put((12u << 21) | (3u << 12) | (2u << 6) | 2u, 30).put(0, 6);
    return decoded(b);
}

std::string nameOf(const TargetRecord& r) { return std::string(textOf(r.name)); }

// A MOB device list that knows some devices and records what it is told.
class FakeMobList final : public MobDeviceDirectory {
public:
    // MMSI to name for the devices the list knows; lookupName fails for every other MMSI.
    std::map<std::uint32_t, std::string> names;
    // Every report passed to reportIntake, in call order, so tests read the latest one with
    // back().
    std::vector<MobReport> reports;
    bool lookupName(std::uint32_t mmsi, MobName& name) const override {
        const auto it = names.find(mmsi);
        if (it == names.end()) return false;
        assignText(name, it->second);
        return true;
    }
    // Records the report first, then returns true only for an unknown MMSI. For a known one, the
    // list's name is written into name and false is returned.
    bool reportIntake(const MobReport& report, MobName& name) override {
        reports.push_back(report);
        return !lookupName(report.mmsi, name);
    }
};

struct TableFixture : ::testing::Test {
    TargetTable table;
    // Each test starts from a freshly initialised table at seconds count 1000, so entries made
    // with the default now of 1000 count as just heard.
    void SetUp() override { initTargetTable(table, at(1000)); }
    // Runs updateTarget at 12:00:00 with the given seconds count and returns the slot updated, or
    // -1.
    int enter(const DecodedMessage& m, bool own = false, std::uint32_t now = 1000) {
        return updateTarget(table, m, own, at(now));
    }
};

// Slot 0 is reserved for the own ship and is the only slot marked monitored. Every slot holds 181
// and 91 as empty longitude and latitude, outside the valid ranges, and carries the init time.
TEST_F(TableFixture, InitialisedTableHoldsOnlyTheOwnShip) {
    EXPECT_EQ(table.count, 1u);
    EXPECT_EQ(table.lastUpdatedSlot, -1);
    EXPECT_EQ(table.lastDecodedType, -1);
    // Checks the own slot, the first target slot and one deep in the table.
    for (std::size_t i : {std::size_t{0}, std::size_t{1}, std::size_t{500}}) {
        SCOPED_TRACE(i);
        const TargetRecord& r = table.slots[i];
        EXPECT_EQ(r.mmsi, 0u);
        EXPECT_EQ(r.longitude, 181.0f);
        EXPECT_EQ(r.latitude, 91.0f);
        EXPECT_EQ(r.targetKind(), TargetKind::Free);
        EXPECT_EQ(r.range, 0.0f);
        EXPECT_EQ(r.ownPositionValid, 0);
        EXPECT_EQ(r.monitored, i == 0 ? 1 : 0);
        EXPECT_EQ(r.lastUpdateTime, 1000u);
    }
}

// Slots are handed out from 1 in the order stations are first heard. count includes the own slot,
// so two stations give 3.
TEST_F(TableFixture, StationsGetSlotsInOrderOfFirstHearing) {
    EXPECT_EQ(enter(positionReport(244670000)), 1);
    EXPECT_TRUE(table.lastSlotNew);
    EXPECT_EQ(enter(positionReport(211000000)), 2);
    EXPECT_EQ(enter(positionReport(244670000)), 1);
    EXPECT_FALSE(table.lastSlotNew) << "heard before";
    EXPECT_EQ(table.count, 3u);
    const TargetRecord& r = table.slots[1];
    EXPECT_EQ(r.targetKind(), TargetKind::ClassA);
    EXPECT_FLOAT_EQ(r.sog, 12.3f);
    EXPECT_FLOAT_EQ(r.longitude, 4.0f);
    EXPECT_FLOAT_EQ(r.latitude, 52.0f);
    EXPECT_FLOAT_EQ(r.cog, 90.0f);
    EXPECT_FLOAT_EQ(r.heading, 91.0f);
    EXPECT_EQ(r.flags & 0x03, 0x03) << "accuracy and RAIM";
    EXPECT_EQ(r.reportSecond, 30);
    EXPECT_EQ(r.firstReportTime.hour, 12);
    EXPECT_EQ(table.lastUpdatedSlot, 1);
    EXPECT_EQ(table.lastDecodedType, 1);
}

// The own flag routes the message to slot 0 whatever its MMSI, and no target slot is taken, so
// count stays 1.
TEST_F(TableFixture, VdoAlwaysGoesToSlotZero) {
    EXPECT_EQ(enter(positionReport(244000001), true), 0);
    EXPECT_EQ(table.slots[0].mmsi, 244000001u);
    // Another MMSI in a later VDO still updates slot 0 and leaves its MMSI.
    EXPECT_EQ(enter(positionReport(244000002, 0, 55), true), 0);
    EXPECT_EQ(table.slots[0].mmsi, 244000001u);
    // Speed 55 tenths shows the later VDO's motion data was applied.
    EXPECT_FLOAT_EQ(table.slots[0].sog, 5.5f);
    EXPECT_EQ(table.count, 1u);
}

// A default message and one with 27 in its first byte are both refused with -1, without taking a
// slot or recording a type.
TEST_F(TableFixture, UnknownTypesChangeNothing) {
    DecodedMessage m;  // type 0
    EXPECT_EQ(enter(m), -1);
    m.bytes[0] = 27;
    EXPECT_EQ(enter(m), -1);
    EXPECT_EQ(table.count, 1u);
    EXPECT_EQ(table.lastDecodedType, -1);
}

// Fixed-width text fields come back with their trailing '@' padding stripped, while spaces before
// the padding survive.
TEST_F(TableFixture, StaticDataTextsLoseTrailingAtButKeepSpaces) {
    ASSERT_EQ(enter(staticVoyage(244670000, "ABC")), 1);
    const TargetRecord& r = table.slots[1];
    EXPECT_EQ(nameOf(r), "ABC");
    EXPECT_EQ(textOf(r.callSign), "PD1234");
    EXPECT_EQ(textOf(r.destination), "HAMBURG");
    EXPECT_EQ(r.toBow, 100);
    EXPECT_EQ(r.toStern, 20);
    EXPECT_EQ(r.toPort, 5);
    EXPECT_EQ(r.toStarboard, 6);
    EXPECT_EQ(r.etaMonth, 5);
    EXPECT_EQ(r.etaDay, 15);
    EXPECT_EQ(r.etaHour, 14);
    EXPECT_EQ(r.etaMinute, 30);
    EXPECT_FLOAT_EQ(r.draught, 12.2f);
    EXPECT_EQ(r.imo, 9134270u);
    EXPECT_EQ(r.aisVersion, 1);
    EXPECT_EQ(r.epfd(), 1);
    EXPECT_EQ(r.shipType, 70);

    // Re-entering the same MMSI overwrites the name in place, so r still refers to the same slot.
    enter(staticVoyage(244670000, "MARY ANN"));
    EXPECT_EQ(nameOf(r), "MARY ANN");
    enter(staticVoyage(244670000, "SEA  @@"));
    EXPECT_EQ(nameOf(r), "SEA  ") << "trailing '@' go, spaces stay";
}

// Type 9 gives altitude 303, speed 42 in whole units and course 1545 tenths, read as 154.5. The
// message carries no text, yet the table names the slot SAR itself.
TEST_F(TableFixture, SarAircraftIsAlwaysNamedSar) {
    PayloadBuilder b;
    b.put(9, 6).put(0, 2).put(111232511, 30).put(303, 12).put(42, 10).put(0, 1).putSigned(-3767306, 28)
        .putSigned(34886400, 27).put(1545, 12).put(15, 6).put(0, 8).put(1, 1).put(0, 3).put(0, 1).put(0, 1).put(0, 1).put(0, 19);
    ASSERT_EQ(enter(decoded(b)), 1);
    const TargetRecord& r = table.slots[1];
    EXPECT_EQ(nameOf(r), "SAR");
    EXPECT_EQ(r.targetKind(), TargetKind::SarAircraft);
    EXPECT_FLOAT_EQ(r.altitude, 303.0f);
    EXPECT_FLOAT_EQ(r.sog, 42.0f);
    EXPECT_FLOAT_EQ(r.cog, 154.5f);
    EXPECT_EQ(r.reportSecond, 15);
}

// A part B report from an MMSI not yet in the table still takes a slot and makes it Class B, with
// an empty name. lastDecodedType records 124 for it, not the raw type 24.
TEST_F(TableFixture, StaticPartBFromAnUnknownStationMakesANamelessClassB) {
    ASSERT_EQ(enter(staticPartB(338123456)), 1);
    const TargetRecord& r = table.slots[1];
    EXPECT_EQ(r.targetKind(), TargetKind::ClassB);
    EXPECT_EQ(nameOf(r), "");
    EXPECT_EQ(textOf(r.callSign), "DK1234");
    EXPECT_EQ(textOf(r.vendorId), "SRT");
    EXPECT_EQ(r.shipType, 37);
    EXPECT_EQ(r.toBow, 12);
    EXPECT_EQ(table.lastDecodedType, 124);
}

// Types 7 and 17 only claim a slot by MMSI. The acknowledge leaves its slot Free, while the DGNSS
// message marks its slot as a base station.
TEST_F(TableFixture, MessagesThatOnlyFindASlot) {
    PayloadBuilder ack;
    ack.put(7, 6).put(0, 2).put(2655651, 30).put(0, 2).put(265538450, 30).put(0, 2);
    ASSERT_EQ(enter(decoded(ack)), 1);
    EXPECT_EQ(table.slots[1].targetKind(), TargetKind::Free);
    EXPECT_EQ(table.lastDecodedType, 7);
    PayloadBuilder dgnss;
    dgnss.put(17, 6).put(0, 2).put(2734450, 30).put(0, 2).put(0, 80);
    ASSERT_EQ(enter(decoded(dgnss)), 2);
    EXPECT_EQ(table.slots[2].targetKind(), TargetKind::BaseStation);
}

// Two status-14 reports are needed because the distress branch looks at the status the slot held
// before the update. On the second report, motion fields are zeroed while the position stays. The
// list's name is applied and one report of kind 1 goes to the directory.
TEST_F(TableFixture, MobDeviceBecomesADistressTargetOnItsSecondActiveReport) {
    FakeMobList list;
    list.names[972123456] = "SMITH";
    table.mobDevices = &list;
    ASSERT_EQ(enter(positionReport(972123456, 14)), 1);
    const TargetRecord& r = table.slots[1];
    EXPECT_EQ(r.targetKind(), TargetKind::ClassA) << "the slot held status 0 before this report";
    EXPECT_FLOAT_EQ(r.sog, 12.3f);
    EXPECT_TRUE(list.reports.empty());

    ASSERT_EQ(enter(positionReport(972123456, 14)), 1);
    EXPECT_EQ(r.targetKind(), TargetKind::MobDevice);
    EXPECT_EQ(r.sog, 0.0f);
    EXPECT_EQ(r.cog, 0.0f);
    EXPECT_EQ(r.heading, 0.0f);
    EXPECT_EQ(r.rateOfTurn, 0.0f);
    EXPECT_FLOAT_EQ(r.latitude, 52.0f);
    EXPECT_EQ(nameOf(r), "SMITH");
    ASSERT_EQ(list.reports.size(), 1u);
    EXPECT_EQ(list.reports[0].kind, 1);
    EXPECT_FALSE(list.reports[0].test);
    EXPECT_FLOAT_EQ(list.reports[0].latitude, 52.0f);

    // A test report (status 15) from a SART.
    ASSERT_EQ(enter(positionReport(970000001, 15)), 2);
    ASSERT_EQ(enter(positionReport(970000001, 15)), 2);
    EXPECT_EQ(table.slots[2].targetKind(), TargetKind::SartOrEpirb);
    EXPECT_TRUE(list.reports.back().test);
    EXPECT_EQ(nameOf(table.slots[2]), "") << "unknown to the list";
}

// Without a directory pointer, the second status-14 report still turns the slot into a SART or
// EPIRB target.
TEST_F(TableFixture, DistressBranchWorksWithoutAMobList) {
    enter(positionReport(974000001, 14));
    enter(positionReport(974000001, 14));
    EXPECT_EQ(table.slots[1].targetKind(), TargetKind::SartOrEpirb);
}

// Every type 14 message is reported to the directory as kind 14 and stored as the latest broadcast
// safety message. Only distress MMSIs get a name: the list's name if the device is known,
// otherwise a phrase found in the text. When several phrases appear, the table's own phrase order
// decides, not their order in the text, as the fourth row shows.
TEST_F(TableFixture, BroadcastSafetyTextNamesDistressDevices) {
    FakeMobList list;
    list.names[972000002] = "JONES";
    table.mobDevices = &list;
    struct Row {
        const char* legend;
        std::uint32_t mmsi;
        const char* text;
        const char* name;
        bool test;
    } rows[] = {
        {.legend = "listed MOB device takes the list's name", .mmsi = 972000002, .text = "MOB ACTIVE", .name = "JONES", .test = false},
        {.legend = "unlisted SART takes the phrase", .mmsi = 970000003, .text = "SART ACTIVE", .name = "SART ACTIVE", .test = false},
        {.legend = "test phrase inside a longer text", .mmsi = 972000004, .text = "THIS IS MOB TEST 1", .name = "MOB TEST", .test = true},
        {.legend = "first phrase of the list wins", .mmsi = 974000005, .text = "MOB TEST SART ACTIVE", .name = "SART ACTIVE", .test = false},
        {.legend = "ship MMSI: text not searched", .mmsi = 244000006, .text = "MOB ACTIVE", .name = "", .test = false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        const int slot = enter(broadcastSafety(row.mmsi, row.text));
        ASSERT_GT(slot, 0);
        EXPECT_EQ(nameOf(table.slots[static_cast<std::size_t>(slot)]), row.name);
        ASSERT_FALSE(list.reports.empty());
        EXPECT_EQ(list.reports.back().kind, 14);
        EXPECT_EQ(list.reports.back().mmsi, row.mmsi);
        EXPECT_EQ(list.reports.back().test, row.test);
        EXPECT_EQ(table.broadcastSafety.isNew, 1);
        EXPECT_EQ(table.broadcastSafety.message.mmsi(), row.mmsi);
    }
    // A name already held is kept.
    enter(broadcastSafety(970000003, "SART TEST"));
    // 970000003 sits in slot 2, entered by the second row. Its name stays, but the test flag
    // follows the new text.
    EXPECT_EQ(nameOf(table.slots[2]), "SART ACTIVE");
    EXPECT_TRUE(list.reports.back().test);
}

// A type 12 entered as own VDO goes to slot 0 and is copied whole into the addressed-safety store
// with fromOwn set; the broadcast store stays untouched.
TEST_F(TableFixture, AddressedSafetyMessageGoesToItsStore) {
    PayloadBuilder b;
    b.put(12, 6).put(0, 2).put(2275200, 30).put(0, 2).put(215724000, 30).put(0, 2).text("REPORT", 6);
    const DecodedMessage m = decoded(b);
    ASSERT_EQ(enter(m, true), 0);
    EXPECT_EQ(table.addressedSafety.isNew, 1);
    EXPECT_EQ(table.addressedSafety.fromOwn, 1);
    EXPECT_EQ(table.addressedSafety.message.bytes, m.bytes);
    EXPECT_EQ(table.broadcastSafety.isNew, 0);
}

// Each ageTargets call removes only the first slot silent for more than 3600 s and returns its
// index, or -1 when none is.
TEST_F(TableFixture, AgeingRemovesOneSilentTargetPerTick) {
    for (std::uint32_t i = 0; i < 4; ++i) enter(positionReport(244000000 + i));
    for (std::size_t i = 1; i < table.count; ++i) table.slots[i].lastUpdateTime = 10000;
    table.slots[1].lastUpdateTime = 10000 - 3601;
    table.slots[3].lastUpdateTime = 10000 - 3601;
    table.slots[2].lastUpdateTime = 10000 - 3600;  // exactly an hour is not more than an hour
    EXPECT_EQ(ageTargets(table, 10000), 1);
    EXPECT_EQ(table.count, 4u);
    EXPECT_EQ(table.slots[1].mmsi, 244000001u) << "later slots moved down";
    EXPECT_EQ(table.slots[2].mmsi, 244000002u);
    EXPECT_EQ(table.slots[4].targetKind(), TargetKind::Free);
    EXPECT_EQ(findTarget(table, 244000003), 3);
    // Removing slot 1 shifted the other stale station, 244000002, from slot 3 to slot 2. So the
    // second call returns 2, and the third finds none, leaving count 3.
    EXPECT_EQ(ageTargets(table, 10000), 2);
    EXPECT_EQ(ageTargets(table, 10000), -1);
    EXPECT_EQ(table.count, 3u);
    EXPECT_EQ(findTarget(table, 244000000), -1);
    EXPECT_EQ(findTarget(table, 244000001), 1);
}

// Many more stations than slots, heard at times spread over the day (some ahead of the sensor's
// time), with ageing in between: every station in the table is found in its own slot, and each
// new station takes the slot heard from longest ago.
TEST_F(TableFixture, BusyFullTableFindsEveryStationAndEvictsTheOldest) {
    // Ages are measured back from this reference; reference is its seconds count, on the same
    // scale the test reads from reportSeconds.
    table.referenceDate = {2026, 12, 13};
    table.referenceTime = {12, 0, 0};
    const std::uint32_t reference = secondCount(table.referenceDate, table.referenceTime);
    std::uint32_t mmsi = 200000000;
    // 3000 new MMSIs far exceed the table's capacity, so most rounds after the table fills evict a
    // slot.
    for (int round = 0; round < 3000; ++round) {
        // (round * 7) % 24 cycles through all hours, so some stamps lie after the 12:00 reference.
        const auto hour = static_cast<std::uint8_t>((round * 7) % 24);  // now and then after 12:00
        const auto minute = static_cast<std::uint8_t>((round * 13) % 60);
        const bool full = table.count == TargetTable::kCapacity;
        // Copied before the update, which overwrites the evicted slot's stamp.
        const auto before = table.reportSeconds;
        const int slot = updateTarget(table, positionReport(++mmsi), false, ClockReading{.seconds = 1000, .date = {2026, 12, 13},
                                                                                      .time = {hour, minute, 0}});
        ASSERT_GT(slot, 0);
        if (full) {
            // Ages count back from the sensor's time; a stamp ahead of it is the oldest of all.
            std::size_t oldest = 1;
            // Unsigned subtraction turns a stamp ahead of the reference into a huge age. The
            // strict > keeps the lowest slot among equal ages.
            for (std::size_t i = 2; i < table.count; ++i)
                if (reference - before[i] > reference - before[oldest]) oldest = i;
            EXPECT_EQ(static_cast<std::size_t>(slot), oldest) << "round " << round;
        }
        // Every 500 rounds one slot (round % 300 + 1) is stamped 0, so ageTargets at 10000 has at
        // least one target more than an hour silent to remove.
        if (round % 500 == 499) {
            table.slots[static_cast<std::size_t>(round % 300 + 1)].lastUpdateTime = 0;
            EXPECT_GT(ageTargets(table, 10000), 0);
        }
        if (round % 97 == 0) {
            // A station heard again keeps its slot.
            EXPECT_EQ(updateTarget(table, positionReport(table.slots[table.count - 1].mmsi), false, at(1000)),
                      static_cast<int>(table.count - 1));
        }
    }
    // Every remaining MMSI must be found at its own slot and appear only once.
    std::set<std::uint32_t> seen;
    for (std::size_t i = 1; i < table.count; ++i) {
        EXPECT_EQ(findTarget(table, table.slots[i].mmsi), static_cast<int>(i));
        EXPECT_TRUE(seen.insert(table.slots[i].mmsi).second);
    }
    EXPECT_EQ(findTarget(table, 200000001), -1) << "the first stations have long been evicted";
}

TEST_F(TableFixture, AgeingIgnoresStampsAheadOfTheClock) {
    enter(positionReport(244000000));
    table.slots[1].lastUpdateTime = 20000;  // the clock was set back
    EXPECT_EQ(ageTargets(table, 10000), -1);
}

// Station i lands in slot i + 1, so the 11:00 station (i == 299) sits in slot 300. With the
// reference at 12:30 it is 90 minutes old against 30 for all others, so it is the one evicted.
TEST_F(TableFixture, FullTableOverwritesTheOldestReport) {
    // Every station heard last at 12:00, except the one in slot 300, heard at 11:00.
    for (std::uint32_t i = 0; i < 500; ++i)
        updateTarget(table, positionReport(200000000 + i), false, at(1000, i == 299 ? 11 : 12));
    ASSERT_EQ(table.count, 501u);
    // A name and the monitored flag are set so the test can see the evicted slot is cleared, not
    // inherited.
    table.slots[300].name = {'O', 'L', 'D'};
    table.slots[300].monitored = 1;
    table.referenceDate = {2026, 12, 13};
    table.referenceTime = {12, 30, 0};
    const int slot = enter(positionReport(211111111), false, 2000);
    EXPECT_EQ(slot, 300);
    EXPECT_TRUE(table.lastSlotNew) << "an evicted slot is new to its station";
    EXPECT_EQ(table.count, 501u);
    const TargetRecord& r = table.slots[300];
    EXPECT_EQ(r.mmsi, 211111111u);
    EXPECT_EQ(nameOf(r), "");
    EXPECT_EQ(r.monitored, 0);
    EXPECT_EQ(findTarget(table, 200000299), -1);
    EXPECT_EQ(findTarget(table, 211111111), 300);
    // The new station is now the latest: the next eviction takes another slot.
    EXPECT_NE(enter(positionReport(211111112), false, 2001), 300);
}

TEST_F(TableFixture, FullTableWithoutReferenceDateStillTakesTheOldest) {
    // No date from the position sensor yet: every difference wraps, the oldest report still wins.
    for (std::uint32_t i = 0; i < 500; ++i) {
        ClockReading clock = at(1000);
        // Only station 41, in slot 42, carries an earlier date, which makes its report the oldest.
        if (i == 41) clock.date = {2026, 11, 30};
        updateTarget(table, positionReport(200000000 + i), false, clock);
    }
    EXPECT_EQ(enter(positionReport(211111111)), 42);
}

// Stamps equal to the reference give every slot age 0, and the tie goes to the lowest target slot,
// 1.
TEST_F(TableFixture, FullTableOfEqualReportsTakesTheFirstSlot) {
    for (std::uint32_t i = 0; i < 500; ++i) enter(positionReport(200000000 + i));
    table.referenceDate = {2026, 12, 13};
    table.referenceTime = {12, 0, 0};  // every difference is 0
    EXPECT_EQ(enter(positionReport(211111112)), 1);
}

// A date and time no calendar holds must still leave eviction returning a target slot.
TEST_F(TableFixture, ReferenceDateOutsideTheCalendarIsHarmless) {
    for (std::uint32_t i = 0; i < 500; ++i) enter(positionReport(200000000 + i));
    table.referenceDate = {2099, 99, 99};
    table.referenceTime = {99, 99, 99};
    EXPECT_GT(enter(positionReport(211111111)), 0);
}

// Slot 1 is aged out and then reused by a new station. Static data, the monitored flag and the
// received counter must all start from zero.
TEST_F(TableFixture, ReusedSlotsNeverShowThePreviousStationsData) {
    enter(staticVoyage(244670000, "OLD SHIP", "ROTTERDAM"));
    table.slots[1].monitored = 1;
    table.slots[1].receivedCount = 40;
    table.slots[1].lastUpdateTime = 0;
    ASSERT_EQ(ageTargets(table, 5000), 1);
    ASSERT_EQ(enter(positionReport(211000000)), 1);
    const TargetRecord& r = table.slots[1];
    EXPECT_EQ(textOf(r.destination), "");
    EXPECT_EQ(r.toBow, 0);
    EXPECT_EQ(r.imo, 0u);
    EXPECT_EQ(r.monitored, 0);
    EXPECT_EQ(r.receivedCount, 0u);

    // "Clear all ships" empties the target slots as at program start.
    enter(staticVoyage(211000000, "SECOND", "KIEL"));
    // Reinitialising at 6000 clears every target slot, so the next station again takes slot 1 with
    // empty texts.
    initTargetTable(table, at(6000));
    ASSERT_EQ(enter(positionReport(219000000)), 1);
    EXPECT_EQ(nameOf(table.slots[1]), "");
    EXPECT_EQ(textOf(table.slots[1].destination), "");
}

// In the Config variant, an own type 1 or 3 report with second 30 or 12 sets ownPositionValid,
// second 60 clears it, and a type 5 leaves it as it was. The default variant does not set it in
// the same update.
TEST(TargetTableConfig, OwnPositionValidFollowsTheReportSecond) {
    TargetTable table(Variant::Config);
    initTargetTable(table, {});
    updateTarget(table, positionReport(244000001, 0, 10, 30), true, {});
    EXPECT_EQ(table.own().ownPositionValid, 1);
    updateTarget(table, positionReport(244000001, 0, 10, 60), true, {});
    EXPECT_EQ(table.own().ownPositionValid, 0);
    updateTarget(table, positionReport(244000001, 0, 10, 12, 3), true, {});
    EXPECT_EQ(table.own().ownPositionValid, 1);
    updateTarget(table, staticVoyage(244000001, "OWN"), true, {});
    EXPECT_EQ(table.own().ownPositionValid, 1) << "type 5 says nothing about the position";

    // The viewer leaves it to the position sensor handling.
    TargetTable viewer;
    initTargetTable(viewer, {});
    updateTarget(viewer, positionReport(244000001, 0, 10, 30), true, {});
    EXPECT_EQ(viewer.own().ownPositionValid, 0);
}

// In the Config variant, two status-14 reports from the MMSI the viewer turns into a MOB device
// still leave a Class A target with its speed.
TEST(TargetTableConfig, PositionReportsAlwaysTakeTheUsualBranch) {
    TargetTable table(Variant::Config);
    initTargetTable(table, {});
    updateTarget(table, positionReport(972123456, 14), false, {});
    updateTarget(table, positionReport(972123456, 14), false, {});
    EXPECT_EQ(table.slots[1].targetKind(), TargetKind::ClassA);
    EXPECT_FLOAT_EQ(table.slots[1].sog, 12.3f);
}

// Each row builds a bare record heard at 100000 and asks isLostTarget after the given silence. The
// first two rows bracket 35 s, 3.5 times the 10 s interval. The last row shows status 15 only
// stops loss for distress MMSIs.
TEST(LostTarget, SilenceCountsAgainstTheStationsReportingInterval) {
    struct Row {
        const char* legend;
        std::uint32_t mmsi;
        std::uint8_t kind;
        std::uint8_t navStatus;
        float sog;
        std::uint32_t silentSeconds;
        bool lost;
    } rows[] = {
        {.legend = "Class A at 12 kn, 3.5 times 10 s passed", .mmsi = 244000001, .kind = 3, .navStatus = 0, .sog = 12, .silentSeconds = 36, .lost = true},
        {.legend = "Class A at 12 kn, not yet", .mmsi = 244000001, .kind = 3, .navStatus = 0, .sog = 12, .silentSeconds = 34, .lost = false},
        {.legend = "Class A at anchor: 3 minutes a report", .mmsi = 244000001, .kind = 3, .navStatus = 1, .sog = 0, .silentSeconds = 600, .lost = false},
        {.legend = "active SART silent for five minutes", .mmsi = 970111111, .kind = 3, .navStatus = 14, .sog = 0, .silentSeconds = 300, .lost = true},
        {.legend = "SART whose test ended", .mmsi = 970111111, .kind = 3, .navStatus = 15, .sog = 0, .silentSeconds = 300, .lost = false},
        {.legend = "MOB device whose test ended", .mmsi = 972111111, .kind = 3, .navStatus = 15, .sog = 0, .silentSeconds = 300, .lost = false},
        {.legend = "a ship reporting status 15 is still a ship", .mmsi = 244000001, .kind = 3, .navStatus = 15, .sog = 12, .silentSeconds = 36, .lost = true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        TargetRecord t{};
        t.mmsi = row.mmsi;
        t.kind = row.kind;
        // The navigation status sits in the upper four bits of statusEpfd.
        t.statusEpfd = static_cast<std::uint8_t>(row.navStatus << 4);
        t.sog = row.sog;
        t.range = 2.0F;
        t.lastUpdateTime = 100000;
        EXPECT_EQ(isLostTarget(t, 100000 + row.silentSeconds), row.lost);
    }
}

}  // namespace
}  // namespace corvane
