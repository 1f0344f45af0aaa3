// Configuration pages: how replies fill them (and malformed replies do not), the edit rules,
// the validation messages and the exact lines each page's Config sends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PageRules.h"
#include "TestSentences.h"

namespace corvane::config {
namespace {

using test::sentence;

// Feeds lines through the configuration program's intake and the page handlers.
struct Intake {
    // The layer runs in the Config variant, the same variant the planning tests use.
    SentenceLayer layer{Variant::Config};
    ConfigPages pages;
    // Each line that ProcessSentence accepts is handed to ApplyReply. What ApplyReply returns is
    // collected in feed order, and rejected lines add nothing.
    std::vector<int> feed(const std::vector<std::string>& lines) {
        std::vector<int> changed;
        for (const std::string& l : lines) {
            if (ProcessSentence(layer, l, nullptr)) changed.push_back(ApplyReply(pages, layer));
        }
        return changed;
    }
};

// Plans can hold steps with no line, which only wait or count progress. These are dropped so the
// tests compare just what is sent.
std::vector<std::string> lines(const ConfigPlan& plan) {
    std::vector<std::string> out;
    for (const SendStep& s : plan.steps) {
        if (!s.line.empty()) out.push_back(s.line);
    }
    return out;
}

TEST(PageReplies, ShipDataFromBothSources) {
    Intake in;
    // Both replies carry the same name and call sign. The AI reply fills the internal dimensions
    // and the GP reply fills the external ones.
    in.feed({sentence("$AISSD,PCVN1,CORVANE TEST,050,020,05,05,0,AI"), sentence("$AISSD,PCVN1,CORVANE TEST,048,022,04,06,0,GP")});
    EXPECT_EQ(in.pages.ship.name, "CORVANE TEST");
    EXPECT_EQ(in.pages.ship.callSign, "PCVN1");
    EXPECT_EQ(in.pages.ship.internal, (std::array<int, 4>{50, 20, 5, 5}));
    EXPECT_EQ(in.pages.ship.external, (std::array<int, 4>{48, 22, 4, 6}));
}

TEST(PageReplies, VoyageLooksUpTypeAndStatus) {
    Intake in;
    in.feed({sentence("$AIVSD,070,05.4,12,ROTTERDAM,143000.00,15,06,5,0")});
    const VoyagePage& v = in.pages.voyage;
    EXPECT_EQ(v.shipType, 70);
    EXPECT_EQ(v.draught, "5.4");
    EXPECT_EQ(v.personsOnBoard, 12);
    EXPECT_EQ(v.destination, "ROTTERDAM");
    // "143000.00" gives hour 14 and minute 30, and the fields "15,06" give day 15 and month 6.
    EXPECT_EQ((std::array<int, 4>{v.etaMonth, v.etaDay, v.etaHour, v.etaMinute}), (std::array<int, 4>{6, 15, 14, 30}));
    EXPECT_EQ(v.navStatus, 5);
    // A reply with only a type leaves every other field empty. The checks below show the resulting
    // defaults: draught "0.0", ETA 1 January 00:00 and nav status 15.
    in.feed({sentence("$AIVSD,099,,,,,,,,")});
    EXPECT_EQ(in.pages.voyage.shipType, 99);  // every type number is kept, none becomes another
    EXPECT_EQ(ShipTypeText(99), "99 = Other, no additional information");
    EXPECT_EQ(in.pages.voyage.draught, "0.0");  // an empty draught is "not available", never a number
    EXPECT_EQ((std::array<int, 4>{in.pages.voyage.etaMonth, in.pages.voyage.etaDay, in.pages.voyage.etaHour,
                                  in.pages.voyage.etaMinute}),
              (std::array<int, 4>{1, 1, 0, 0}));
    EXPECT_EQ(in.pages.voyage.navStatus, 15);
}

TEST(PageReplies, PairsAndLists) {
    Intake in;
    in.feed({sentence("$PVXQ,R,CPA,045,25,046,6,047,0,,"), sentence("$PVXQ,R,TSV,030,1,101,1,102,1,122,7"),
             sentence("$PVXQ,R,CLR,1,1010101010,0,2010,2011"), sentence("$PVXQ,R,DES,3,HAMBURG"),
             sentence("$PVXQ,R,MBL,972000001,CREW ONE"), sentence("$PVXQ,R,MBL,999,NOBODY"),
             sentence("$PVXQ,R,MBL,972000002,CREW TWO")});
    // CPA values travel as tenths, so 25 becomes "02.5". The alarm index is the inverse of the
    // wire value: alarm field 0 gives index 1.
    EXPECT_EQ(in.pages.cpa.cpa, "02.5");
    EXPECT_EQ(in.pages.cpa.tcpa, 6);
    EXPECT_EQ(in.pages.cpa.alarm, 1);
    EXPECT_EQ(in.pages.transceiver.aisTx, 1);
    // The DSC field works the same way, so a wire 1 gives dscRx 0. The AIS and GPS-voltage fields
    // keep their values.
    EXPECT_EQ(in.pages.transceiver.dscRx, 0);
    EXPECT_EQ(in.pages.transceiver.gpsVoltage, 1);
    EXPECT_EQ(in.pages.transceiver.deviceInstance, "7");
    EXPECT_EQ(in.pages.longRange.response, 1);
    // The flag digits "1010101010" map one to one onto the ten booleans.
    EXPECT_EQ(in.pages.longRange.replyFlags, (std::array<bool, 10>{true, false, true, false, true, false, true, false, true, false}));
    EXPECT_FALSE(in.pages.longRange.message27);
    EXPECT_EQ(in.pages.longRange.channelA, "2010");
    // DES row numbers count from 1, so row 3 lands at index 2.
    EXPECT_EQ(in.pages.destinations.rows[2], "HAMBURG");
    EXPECT_EQ(in.pages.mob.mmsi[0], "972000001");
    EXPECT_EQ(in.pages.mob.name[0], "CREW ONE");
    // Entries are placed in arrival order into the next free row. The invalid 999 entry does not
    // use up a row.
    EXPECT_EQ(in.pages.mob.mmsi[1], "972000002");  // the 999 entry filled no row
}

TEST(PageReplies, BaudRatesSelectTheirEntry) {
    struct Row {
        const char* legend;
        int port, rate;
        std::size_t box;
        int selection;
    };
    // Ports map to boxes (3→0, 4→1, 6→3, 9→6, -1 for USB→7). Each box has its own rate list, so
    // 4800 is entry 3 on sensor port 9 but entry 5 on USB. A rate missing from a box's list gives
    // -1.
    const Row rows[] = {
        {"pilot 38400", 3, 38400, 0, 0},      {"pilot 14400 is not a rate: no selection", 3, 14400, 0, -1},
        {"display 9600", 4, 9600, 1, 2},      {"sensor 3 at 4800", 9, 4800, 6, 3},
        {"USB 57600", -1, 57600, 7, 1},       {"USB 4800", -1, 4800, 7, 5},
        {"DGPS 115200: no selection", 6, 115200, 3, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.legend);
        Intake in;
        // Prefilling with 9 makes sure the reply really wrote the selection, including the -1
        // results.
        in.pages.baud.selection.fill(9);
        in.feed({sentence("$PVXQ,R,BAU," + std::to_string(r.port) + "," + std::to_string(r.rate))});
        EXPECT_EQ(in.pages.baud.selection[r.box], r.selection);
    }
}

// A reply value beyond a field's limit is held at the limit: a Config that follows never writes
// "not available" or a smaller number back for it.
TEST(PageReplies, ValuesBeyondTheLimitsAreHeldThere) {
    Intake in;
    // Each value is past its limit: CPA 999.9 NM, TCPA 200, draught 30.0, 9000 persons, antenna
    // distances 600/511/99, and instance 300.
    in.feed({sentence("$PVXQ,R,CPA,045,9999,046,200,047,1,,"), sentence("$AIVSD,071,30.0,9000,X,,,,5,"),
             sentence("$AISSD,PCVN1,CORVANE,600,511,99,64,0,AI"), sentence("$PVXQ,R,TSV,030,0,101,1,102,0,122,300")});
    // Oversized values are clamped to the limit: 9999 tenths becomes "99.9", TCPA 200 becomes 99,
    // draught 30.0 becomes "25.5" and 9000 persons become 8191.
    EXPECT_EQ(in.pages.cpa.cpa, "99.9");
    EXPECT_EQ(in.pages.cpa.tcpa, 99);
    EXPECT_EQ(in.pages.voyage.shipType, 71);
    EXPECT_EQ(in.pages.voyage.draught, "25.5");
    EXPECT_EQ(in.pages.voyage.personsOnBoard, 8191);
    EXPECT_EQ(in.pages.ship.internal, (std::array<int, 4>{511, 511, 63, 0}));  // D empty: unchanged
    // An instance of 300 is held at 252, the same upper bound used by the device-data reader and
    // DeviceInstanceText.
    EXPECT_EQ(in.pages.transceiver.deviceInstance, "252");
    // MOB numbers that are no numbers make no rows
    in.feed({sentence("$PVXQ,R,MBL,abc,ONE"), sentence("$PVXQ,R,MBL,99999999999,TWO"), sentence("$PVXQ,R,MBL,0,THREE"),
             sentence("$PVXQ,R,MBL,972000005,FOUR")});
    // The non-numeric, eleven-digit and zero MMSIs are all refused, so the first valid entry takes
    // row 0 and row 1 stays empty.
    EXPECT_EQ(in.pages.mob.mmsi[0], "972000005");
    EXPECT_EQ(in.pages.mob.mmsi[1], "");
}

TEST(PageReplies, MalformedOrForeignRepliesLeaveThePagesAlone) {
    const std::string rows[] = {
        sentence("$PVXQ,R,CPA,045,25,046,6"),                 // wrong comma count
        sentence("$PVXQ,C,CPA,045,25,046,6,047,0,,"),         // a command, not a reply
        sentence("$PVXQ,R,BAU,2,38400"),                      // a port the page does not have
        sentence("$PVXQ,R,BAU,3"),                            // short
        sentence("$PVXQ,R,DES,11,TOO FAR"),                   // beyond the ten rows
        sentence("$PVXQ,R,DES,0,NOWHERE"),
        sentence("$PVXQ,R,DES,4,"),                           // empty text
        sentence("$PVXQ,R,MBL,972000001"),                    // no name field
        sentence("$AISSD,PCVN1,CORVANE,050,020"),              // short
        sentence("$AIVSD,070,05.4"),                          // short
        "$PVXQ,R,CPA,045,25,046,6,047,0,,*00\r\n",          // wrong checksum
        std::string("$PVXQ,R,DES,1,\x01\x02\xfe*", 19) + "\r\n",  // binary junk
        "$PVXQ,R,TSV," + std::string(200, '1') + "\r\n",    // far too long
    };
    for (const std::string& line : rows) {
        SCOPED_TRACE(line);
        Intake in;
        // The check compares the whole page set, so even a partial write by a rejected reply fails
        // the test.
        const ConfigPages before = in.pages;
        in.feed({line});
        EXPECT_EQ(in.pages, before);
    }
}

TEST(PageReplies, MoreThanFiftyMobEntriesFillFiftyRows) {
    Intake in;
    std::vector<std::string> replies;
    // Sixty distinct MMSIs, 972000100 to 972000159, are sent one after another.
    for (int i = 0; i < 60; ++i) replies.push_back(sentence("$PVXQ,R,MBL," + std::to_string(972000100 + i) + ",CREW"));
    in.feed(replies);
    // The reply row stops at 50, and row 49 holds the fiftieth number, 972000100 + 49. The ten
    // surplus entries are dropped.
    EXPECT_EQ(in.pages.mob.replyRow, 50);
    EXPECT_EQ(in.pages.mob.mmsi[49], "972000149");
}

TEST(EditRules, InlandBoxes) {
    struct Row {
        const char* typed;
        const char* shown;
    };
    // A box keeps digits and one point with at most one decimal. Letters, a second point and
    // further decimals are dropped. "8000" and anything above 800.0 are shown as "800.0", and
    // empty or point-only text stays as typed.
    const Row rows[] = {{"12.34", "12.3"}, {"1a2.5", "12.5"}, {"8000", "800.0"}, {"900.5", "800.0"}, {"1.2.3", "1.2"},
                        {"", ""}, {"..", "."}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed);
        EXPECT_EQ(InlandBoxText(r.typed), r.shown);
    }
}

TEST(EditRules, InlandLengthShorterThanADistanceGrows) {
    ShipDataPage p;
    p.inland[kInlandLength] = "20.0";
    p.inland[kInlandIntB] = "25.0";
    p.inland[kInlandExtB] = "5.0";
    p.inland[kInlandBeam] = "10.0";
    p.inland[kInlandIntC] = "4.0";
    p.inland[kInlandExtC] = "3.0";
    // The distance 25.0 exceeds the length 20.0, so the length grows to 25.0. The complements
    // follow: A is 25.0 - 25.0 = 0 and 25.0 - 5.0 = 20.0, D is 10.0 - 4.0 = 6.0 and 10.0 - 3.0 =
    // 7.0. All are written in the padded "000.0" form.
    RecomputeInland(p);
    EXPECT_EQ(p.inland[kInlandLength], "025.0");
    EXPECT_EQ(p.inland[kInlandIntA], "000.0");
    EXPECT_EQ(p.inland[kInlandExtA], "020.0");
    EXPECT_EQ(p.inland[kInlandIntD], "006.0");
    EXPECT_EQ(p.inland[kInlandExtD], "007.0");
}

TEST(EditRules, DeviceInstance) {
    EXPECT_EQ(DeviceInstanceText("12a"), "12");
    EXPECT_EQ(DeviceInstanceText("252"), "252");
    // A value above 252 is replaced by "0" rather than clamped, unlike the reply path.
    EXPECT_EQ(DeviceInstanceText("253"), "0");
    // List text is upper-cased and cut to 20 characters, so the trailing " 1234" is lost.
    EXPECT_EQ(ListText("hamburg port of call 1234"), "HAMBURG PORT OF CALL");
}

struct Planned {
    SentenceLayer layer{Variant::Config};
    ConfigPages pages;
    // Every plan is built against a fresh Config layer and the page data as edited so far.
    ConfigPlan plan(Page p) { return PlanConfig(p, pages, layer); }
};

// An empty MOB list sends no entry: no row holds a number the user did not type.
TEST(PageConfig, AnEmptyMobListSendsNoEntry) {
    Planned p;
    // A default page set sends no MOB line at all. Filling row index 2 then sends only that row,
    // with its name upper-cased.
    EXPECT_TRUE(lines(p.plan(Page::AisMob)).empty());
    p.pages.mob.mmsi[2] = "972000003";
    p.pages.mob.name[2] = "three";
    EXPECT_EQ(lines(p.plan(Page::AisMob)), (std::vector<std::string>{sentence("$PVXQ,C,MBL,972000003,THREE")}));
}

TEST(PageConfig, CpaPairs) {
    struct Row {
        const char* legend;
        const char* cpa;
        int tcpa, alarm;
        const char* line;  // empty: nothing sent
    };
    // CPA is sent in tenths after decimal rounding, so "2.3" gives 23 and "00.5" gives 5. The
    // alarm index is inverted on the wire, and an unchosen alarm (-1) also sends 1. A TCPA of 100
    // is past 99 and produces no line.
    const Row rows[] = {
        {"2.5 NM, 6 min, OFF", "02.5", 6, 1, "$PDBG,045,25,046,6,047,0,,"},
        {"2.3 NM rounds, never truncates", "2.3", 10, 0, "$PDBG,045,23,046,10,047,1,,"},
        {"no alarm chosen sends ON", "00.5", 0, -1, "$PDBG,045,5,046,0,047,1,,"},
        {"TCPA 100 sends nothing", "02.0", 100, 0, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.legend);
        Planned p;
        p.pages.cpa = {r.cpa, r.tcpa, r.alarm};
        const auto out = lines(p.plan(Page::Cpa));
        // An empty expected line means the plan must send nothing.
        if (std::string(r.line).empty()) {
            EXPECT_TRUE(out.empty());
        } else {
            ASSERT_EQ(out.size(), 1U);
            EXPECT_EQ(out[0], sentence(r.line));
        }
    }
}

TEST(PageConfig, TransceiverLine) {
    Planned p;
    p.pages.transceiver = {1, 0, 1, "7"};
    // The four fields come out as 30, 101, 102 and 122 pairs. A dscRx of 0 sends 1 at 101, the
    // inverse of the reply mapping.
    EXPECT_EQ(lines(p.plan(Page::Transceiver)), (std::vector<std::string>{sentence("$PVXQ,C,DBG,30,1,101,1,102,1,122,7")}));
}

TEST(PageConfig, BaudRatesInPortOrderThenTheClosingPair) {
    Planned p;
    // Box 4 has no selection (-1). Boxes 0 to 3 pick entries 0 to 3 of their own lists.
    p.pages.baud.selection = {0, 1, 2, 3, -1, 0, 0, 0};
    const ConfigPlan plan = p.plan(Page::BaudRate);
    // Boxes go out in port order 3 to 9, then USB (-1), followed by the closing $PDBG pair. USB
    // entry 0 is 115200, so its list differs from the serial ports' lists.
    EXPECT_EQ(lines(plan), (std::vector<std::string>{
                               sentence("$PVXQ,C,BAU,3,38400"), sentence("$PVXQ,C,BAU,4,19200"), sentence("$PVXQ,C,BAU,5,9600"),
                               sentence("$PVXQ,C,BAU,6,4800"), sentence("$PVXQ,C,BAU,7,38400"), sentence("$PVXQ,C,BAU,8,38400"),
                               sentence("$PVXQ,C,BAU,9,38400"), sentence("$PVXQ,C,BAU,-1,115200"), sentence("$PDBG,701,1000,,,,,,")}));
    EXPECT_TRUE(plan.endsConnection);
    // The plan allows waiting up to 12 and closes the connection when done, because the closing
    // pair follows the rate changes.
    EXPECT_EQ(plan.waitMax, 12);
    // Planning writes back into the page: the unselected box is set to entry 0, matching the 38400
    // sent for port 7.
    EXPECT_EQ(p.pages.baud.selection[4], 0);  // the box without a selection took its first entry
    int progress = 0;
    for (const SendStep& s : plan.steps) progress += s.progress ? 1 : 0;
    // Twelve steps count as progress although only nine lines are sent, so some progress steps
    // carry no line.
    EXPECT_EQ(progress, 12);
}

TEST(PageConfig, DestinationsAllTenRowsUpperCase) {
    Planned p;
    p.pages.destinations.rows[0] = "hamburg";
    p.pages.destinations.rows[9] = "a very long destination name";
    // Every one of the ten rows is sent, empty ones included, numbered from 1, upper-cased and cut
    // to 20 characters.
    const auto out = lines(p.plan(Page::Destination));
    ASSERT_EQ(out.size(), 10U);
    EXPECT_EQ(out[0], sentence("$PVXQ,C,DES,1,HAMBURG"));
    EXPECT_EQ(out[1], sentence("$PVXQ,C,DES,2,"));
    EXPECT_EQ(out[9], sentence("$PVXQ,C,DES,10,A VERY LONG DESTINAT"));
}

TEST(PageConfig, MobListValidation) {
    struct Row {
        const char* legend;
        std::vector<std::pair<std::string, std::string>> rows;
        ConfigMessage message;
        int cursor;
        std::size_t sent;
    };
    // The cursor is the 1-based row to move to, or -1 when nothing is wrong. Any refusal sends no
    // line. A valid MMSI here starts with 972, and checking continues past empty rows, so row 3 is
    // still caught after a gap.
    const Row rows[] = {
        {"two good rows", {{"972000001", "A"}, {"972000002", "B"}}, ConfigMessage::None, -1, 2},
        {"same MMSI twice stops on the second", {{"972000001", "A"}, {"972000001", "B"}}, ConfigMessage::MobSameMmsi, 2, 0},
        {"wrong form in row 1 with row 2 filled", {{"244000001", "A"}, {"972000002", "B"}}, ConfigMessage::MobWrongMmsi, 1, 0},
        {"a single wrong entry is refused too", {{"244000001", "A"}}, ConfigMessage::MobWrongMmsi, 1, 0},
        {"wrong form after a gap", {{"972000001", "A"}, {"", ""}, {"123", "C"}}, ConfigMessage::MobWrongMmsi, 3, 0},
        {"empty list sends nothing", {{"", ""}}, ConfigMessage::None, -1, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.legend);
        Planned p;
        // clear() starts from an empty list so that only the rows given by the table are checked.
        p.pages.mob.clear();
        for (std::size_t i = 0; i < r.rows.size(); ++i) {
            p.pages.mob.mmsi[i] = r.rows[i].first;
            p.pages.mob.name[i] = r.rows[i].second;
        }
        const ConfigPlan plan = p.plan(Page::AisMob);
        EXPECT_EQ(plan.message, r.message);
        EXPECT_EQ(plan.cursorRow, r.cursor);
        EXPECT_EQ(lines(plan).size(), r.sent);
        if (r.message == ConfigMessage::None) {
            // An accepted plan holds one step per row, all 50, even when most rows send nothing.
            EXPECT_EQ(plan.steps.size(), 50U);
        }
    }
}

TEST(PageConfig, VoyageChecksTheDraught) {
    struct Row {
        const char* draught;
        ConfigMessage message;
    };
    // The valid range is 0 to 25.5, both ends included. Empty or non-numeric text is NotANumber
    // rather than out of range, and any refusal sends no line.
    const Row rows[] = {{"5.4", ConfigMessage::None}, {"0", ConfigMessage::None}, {"25.5", ConfigMessage::None},
                        {"abc", ConfigMessage::NotANumber}, {"", ConfigMessage::NotANumber}, {"25.6", ConfigMessage::DraughtRange}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.draught);
        Planned p;
        p.pages.voyage.draught = r.draught;
        const ConfigPlan plan = p.plan(Page::Voyage);
        EXPECT_EQ(plan.message, r.message);
        EXPECT_EQ(lines(plan).size(), r.message == ConfigMessage::None ? 1U : 0U);
    }
    Planned p;
    p.pages.voyage = {70, "5.4", 12, "rotterdam", 6, 15, 14, 30, 5};
    // Type 70 is sent without padding, while the draught is padded to "05.4". The destination is
    // upper-cased, the ETA becomes hhmmss.00 followed by day and month, and the final field stays
    // empty.
    EXPECT_EQ(lines(p.plan(Page::Voyage)), (std::vector<std::string>{sentence("$ECVSD,70,05.4,12,ROTTERDAM,143000.00,15,06,5,")}));
}

TEST(PageConfig, ShipDataSendsIdentityThenBothAntennas) {
    Planned p;
    p.pages.ship.mmsi = "244123456";
    p.pages.ship.imo = "9123456";
    p.pages.ship.name = "new name";
    p.pages.ship.callSign = "pcvn2";
    p.pages.ship.internal = {50, 20, 5, 5};
    p.pages.ship.external = {48, 22, 4, 6};
    const ConfigPlan plan = p.plan(Page::ShipData);
    const auto out = lines(plan);
    ASSERT_EQ(out.size(), 3U);
    // The IMO is zero-padded to nine digits, so 9123456 becomes "009123456".
    EXPECT_EQ(out[0], sentence("$PMID,244123456,009123456"));
    // The name and call sign are upper-cased in the internal-antenna line, which ends with the AI
    // source. The external line carries its own distances and the GP source.
    EXPECT_EQ(out[1].substr(0, 32), "$ECSSD,PCVN2,NEW NAME,50,20,5,5,");
    EXPECT_NE(out[1].find(",AI*"), std::string::npos);
    EXPECT_NE(out[2].find(",48,22,4,6,"), std::string::npos);
    EXPECT_NE(out[2].find(",GP*"), std::string::npos);
    // A request follows after the three lines.
    EXPECT_EQ(plan.requestAfter, 3);

    p.pages.ship.mmsi = "24412345X";
    // A single bad character in the MMSI refuses the plan, and so does a comma in the name. The
    // same check catches '*', '$' and '!' in the table further on.
    EXPECT_EQ(p.plan(Page::ShipData).message, ConfigMessage::BadNumber);
    p.pages.ship.mmsi = "244123456";
    p.pages.ship.name = "A,B";
    EXPECT_EQ(p.plan(Page::ShipData).message, ConfigMessage::BadText);
}

TEST(PageConfig, InlandModeAddsTheDimensionsLine) {
    Planned p;
    p.pages.inlandMode = true;
    // Of the ten boxes, the line uses indices 0, 1, 3, 4, 7 and 8, with leading zeros trimmed
    // ("085.0" becomes "85.0"). It goes out as the fourth line, after the three ship-data lines.
    p.pages.ship.inland = {"085.0", "009.5", "065.0", "020.0", "004.0", "005.5", "070.0", "015.0", "005.0", "004.5"};
    const auto out = lines(p.plan(Page::ShipData));
    ASSERT_EQ(out.size(), 4U);
    EXPECT_EQ(out[3], sentence("$PIWWSSD,,,85.0,09.5,,,,20.0,04.0,15.0,05.0"));
    p.pages.ship.inland[kInlandBeam] = "xxx.x";
    // In inland mode a box that is not a number refuses the whole page, not just the inland line.
    EXPECT_EQ(p.plan(Page::ShipData).message, ConfigMessage::InlandDimensions);
}

TEST(PageConfig, LongRangeLine) {
    Planned p;
    p.pages.longRange = {1, {true, false, true, false, true, false, true, false, true, false}, true, "2010", "2011"};
    // The flags are sent as a string of ten digits, and message27 true is sent as 1.
    EXPECT_EQ(lines(p.plan(Page::LongRange)), (std::vector<std::string>{sentence("$AICLR,1,1010101010,1,2010,2011")}));
    p.pages.longRange.channelA = "20a";
    EXPECT_EQ(p.plan(Page::LongRange).message, ConfigMessage::BadNumber);
}

}  // namespace
}  // namespace corvane::config

namespace corvane::config {
namespace {

// Each row changes one field of an otherwise default page set. The test checks that the refusal
// names the matching message and that the plan has no steps at all, not even wait or progress
// steps.
TEST(PageConfig, EveryRefusalNamesItsMessageAndSendsNothing) {
    struct Row {
        const char* legend;
        Page page;
        void (*edit)(ConfigPages&);
        ConfigMessage message;
    };
    const Row rows[] = {
        {"ship: MMSI not a number", Page::ShipData, [](ConfigPages& p) { p.ship.mmsi = "12a"; }, ConfigMessage::BadNumber},
        {"ship: IMO not a number", Page::ShipData, [](ConfigPages& p) { p.ship.imo = "x"; }, ConfigMessage::BadNumber},
        {"ship: call sign with '*'", Page::ShipData, [](ConfigPages& p) { p.ship.callSign = "AB*C"; }, ConfigMessage::BadText},
        {"ship: inland box empty", Page::ShipData, [](ConfigPages& p) { p.inlandMode = true; }, ConfigMessage::InlandDimensions},
        {"voyage: draught text", Page::Voyage, [](ConfigPages& p) { p.voyage.draught = "5,4"; }, ConfigMessage::NotANumber},
        {"voyage: draught too deep", Page::Voyage, [](ConfigPages& p) { p.voyage.draught = "26"; }, ConfigMessage::DraughtRange},
        {"voyage: destination with '$'", Page::Voyage, [](ConfigPages& p) { p.voyage.destination = "$PORT"; }, ConfigMessage::BadText},
        {"CPA: not a number", Page::Cpa, [](ConfigPages& p) { p.cpa.cpa = "a.b"; }, ConfigMessage::NotANumber},
        {"transceiver: no instance", Page::Transceiver, [](ConfigPages& p) { p.transceiver.deviceInstance = "x"; }, ConfigMessage::BadNumber},
        {"LR: channel B empty", Page::LongRange, [](ConfigPages& p) { p.longRange.channelB.clear(); }, ConfigMessage::BadNumber},
        {"destination with '!'", Page::Destination, [](ConfigPages& p) { p.destinations.rows[4] = "A!B"; }, ConfigMessage::BadText},
        {"MOB: name with ','", Page::AisMob, [](ConfigPages& p) {
             p.mob.mmsi[0] = "972000001";
             p.mob.name[0] = "A,B";
         }, ConfigMessage::BadText},
        {"MOB: row 50 outside 972", Page::AisMob, [](ConfigPages& p) { p.mob.mmsi[49] = "244000001"; }, ConfigMessage::MobWrongMmsi},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.legend);
        SentenceLayer layer(Variant::Config);
        ConfigPages pages;
        r.edit(pages);
        // A fresh layer and page set per row keep one refusal from affecting the next.
        const ConfigPlan plan = PlanConfig(r.page, pages, layer);
        EXPECT_EQ(plan.message, r.message);
        EXPECT_TRUE(plan.steps.empty());
    }
}

}  // namespace
}  // namespace corvane::config
