// The whole intake: received lines through ProcessSentence into the decoder and the target table.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "AisIntake.h"
#include "SentenceLayer.h"

namespace corvane {
namespace {

// "!AIVDM,..." without checksum -> the line with checksum and CR LF.
std::string line(std::string body) {
    // The checksum XORs every character after the leading '!' or '$', so index 0 is skipped; for
    // "!AB" it is 0x41 ^ 0x42 = 0x03, giving "!AB*03\r\n".
    unsigned sum = 0;
    for (std::size_t i = 1; i < body.size(); ++i) sum ^= static_cast<unsigned char>(body[i]);
    char tail[8];
    // "*XX\r\n" plus the terminator needs six bytes, which fits in tail; the mask keeps the format
    // at two hex digits.
    std::snprintf(tail, sizeof tail, "*%02X\r\n", sum & 0xFF);
    return body + tail;
}

struct IntakeFixture {
    // Members are initialised in declaration order, so table exists before intake takes a
    // reference to it; moving intake above table would hand it a reference to an unconstructed
    // table.
    explicit IntakeFixture(Variant v = Variant::Viewer) : layer(std::make_unique<SentenceLayer>(v)), table(std::make_unique<TargetTable>(v)), intake(*table, v) {
        // After this the table already counts one entry (slot 0), so every count below is one more
        // than the number of stations.
        initTargetTable(*table, {});
        // A fixed clock makes report times checkable: the time {1, 2, 3} shows up as
        // firstReportTime.second == 3.
        intake.setNow({.seconds = 5000, .date = {2026, 12, 13}, .time = {1, 2, 3}});
    }
    // True only when a sentence completes; a first fragment or a rejected line gives false.
    bool feed(const std::string& text) { return ProcessSentence(*layer, text, &intake); }

    std::unique_ptr<SentenceLayer> layer;
    std::unique_ptr<TargetTable> table;
    AisIntake intake;
};

struct IntakeTest : IntakeFixture, ::testing::Test {};

// Type 1 of 371798000 and the two fragments of a type 5 of 351759000 (gpsd sample).
const std::string kPosition = "15RTgt0PAso;90TKcjM8h6g208CQ";
const std::string kStaticFirst = "55?MbV02;H;s<HtKR20EHE:0@T4@Dn2222222216L961O5Gf0NSQEp6ClRp8";
const std::string kStaticSecond = "88888888880";

// Stations take slots in arrival order, starting at 1, and slot 0 is left for the own ship.
TEST_F(IntakeTest, ReceivedMessagesFillTheTableAndCountPerSlot) {
    EXPECT_TRUE(feed(line("!AIVDM,1,1,,A," + kPosition + ",0")));
    EXPECT_EQ(intake.lastSlot(), 1);
    // The first fragment is buffered and enters nothing until its partner with the same sequential
    // id arrives.
    EXPECT_FALSE(feed(line("!AIVDM,2,1,1,A," + kStaticFirst + ",0"))) << "first of two fragments";
    EXPECT_TRUE(feed(line("!AIVDM,2,2,1,A," + kStaticSecond + ",2")));
    ASSERT_EQ(table->count, 3u);
    const TargetRecord& ship = table->slots[2];
    EXPECT_EQ(ship.mmsi, 351759000u);
    EXPECT_EQ(textOf(ship.name), "EVER DIADEM         ") << "trailing spaces are kept, only '@' go";
    EXPECT_EQ(ship.receivedCount, 1u);
    EXPECT_EQ(ship.lastMessageType, 5);
    EXPECT_EQ(ship.firstReportTime.second, 3);
    EXPECT_EQ(table->slots[1].receivedCount, 1u);
    EXPECT_EQ(table->slots[1].lastMessageType, 1);
    // decoded() holds the most recently completed message, here the two-fragment type 5.
    EXPECT_EQ(intake.decoded().type(), 5);

    // Without a channel letter the message is entered but not counted.
    EXPECT_TRUE(feed(line("!AIVDM,1,1,,," + kPosition + ",0")));
    // In the viewer variant a message without a channel letter still refreshes the entry, but
    // receivedCount stays at 1.
    EXPECT_EQ(table->slots[1].receivedCount, 1u);
}

// All rows share one fixture, so the expected values are running totals: after A then B the counts
// are own 2, A 1, B 1.
TEST_F(IntakeTest, OwnReportsCountPerChannel) {
    struct Row {
        const char* legend;
        const char* channel;
        std::uint32_t own, a, b;
    } rows[] = {
        {.legend = "channel A", .channel = "A", .own = 1, .a = 1, .b = 0},
        {.legend = "channel B", .channel = "B", .own = 2, .a = 1, .b = 1},
        {.legend = "no channel: decoded, not counted", .channel = "", .own = 2, .a = 1, .b = 1},
        {.legend = "another letter counts as own only", .channel = "1", .own = 3, .a = 1, .b = 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        EXPECT_TRUE(feed(line(std::string("!AIVDO,1,1,,") + row.channel + "," + kPosition + ",0")));
        // Own-ship reports always land in slot 0.
        EXPECT_EQ(intake.lastSlot(), 0);
        EXPECT_EQ(table->own().ownTransmittedCount, row.own);
        EXPECT_EQ(intake.channels().channelA, row.a);
        EXPECT_EQ(intake.channels().channelB, row.b);
        // Own reports raise ownTransmittedCount only, never receivedCount.
        EXPECT_EQ(table->own().receivedCount, 0u);
    }
    EXPECT_EQ(table->own().mmsi, 371798000u);
    // Own reports add no slot, so only slot 0 is present.
    EXPECT_EQ(table->count, 1u);
}

TEST_F(IntakeTest, ParametricSentenceClearsTheDecodedMessage) {
    ASSERT_TRUE(feed(line("!AIVDM,1,1,,A," + kPosition + ",0")));
    EXPECT_EQ(intake.decoded().mmsi(), 371798000u);
    // A parametric '$' sentence is accepted (true) and resets the decoded message rather than
    // keeping the last AIS one.
    EXPECT_TRUE(feed(line("$GPGGA,120000.00,5200.0000,N,00400.0000,E,1,08,1.0,10.0,M,45.0,M,,")));
    EXPECT_EQ(intake.decoded().type(), 0);
    EXPECT_EQ(intake.decoded().mmsi(), 0u);
}

TEST_F(IntakeTest, UndecodableMessagesEnterNothing) {
    // Type 27 (long-range broadcast) has no layout.
    EXPECT_FALSE(feed(line("!AIVDM,1,1,,A,KC5E2b@U19PFdLbL,0")));
    // lastReject records why the layer refused the line, here a failed decode rather than a
    // framing error.
    EXPECT_EQ(layer->lastReject, RejectReason::Decode);
    EXPECT_EQ(table->count, 1u);
    // -1 marks that no slot was touched by the last sentence.
    EXPECT_EQ(intake.lastSlot(), -1);
}

TEST(IntakeHostile, ImpossibleEncapsulatedLinesEnterNothing) {
    // Each line alone into a fresh table: refused or waiting, never a station. Then a good report.
    struct Case {
        const char* legend;
        std::string text;
        RejectReason reason;
    };
    const Case cases[] = {
        {"fragment count 257", line("!AIVDM,257,1,,A," + kPosition + ",0"), RejectReason::Range},
        {"fragment count -255", line("!AIVDM,-255,1,,A," + kPosition + ",0"), RejectReason::Range},
        {"fragment number 0", line("!AIVDM,1,0,,A," + kPosition + ",0"), RejectReason::Payload},
        {"fragment number beyond the count", line("!AIVDM,1,2,,A," + kPosition + ",0"), RejectReason::Payload},
        {"fragment count 0", line("!AIVDM,0,0,,A," + kPosition + ",0"), RejectReason::Payload},
        {"sequential id 4294967297", line("!AIVDM,2,1,4294967297,A," + kStaticFirst + ",0"), RejectReason::Range},
        {"fill bits 2147483649", line("!AIVDM,1,1,,A," + kPosition + ",2147483649"), RejectReason::Range},
        {"fill bits -1", line("!AIVDM,1,1,,A," + kPosition + ",-1"), RejectReason::Range},
        {"payload beyond the line", line("!AIVDM,1,1,,A," + std::string(90, 'w') + ",0"), RejectReason::Length},
        {"second part of a message never started", line("!AIVDM,2,2,3,B," + kStaticSecond + ",2"), RejectReason::Payload},
        {"six-bit character outside the armour", line("!AIVDM,1,1,,A,15RTgt0PAso;90TKcjM8h6g208C\x7f,0"), RejectReason::Payload},
    };
    // Both variants must refuse the same lines for the same reasons.
    for (const Variant variant : {Variant::Viewer, Variant::Config}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.legend) + (variant == Variant::Viewer ? " (viewer)" : " (configuration program)"));
            // A fresh fixture per case keeps fragment state from one case out of the next.
            IntakeFixture f(variant);
            EXPECT_FALSE(f.feed(c.text));
            EXPECT_EQ(f.layer->lastReject, c.reason) << RejectReasonName(f.layer->lastReject);
            EXPECT_EQ(f.table->count, 1u);
            // A good report afterwards shows the rejected line left the layer and table able to
            // take input.
            EXPECT_TRUE(f.feed(line("!AIVDM,1,1,,A," + kPosition + ",0")));
            EXPECT_EQ(f.table->count, 2u);
        }
    }
}

struct ConfigIntakeTest : IntakeFixture, ::testing::Test {
    ConfigIntakeTest() : IntakeFixture(Variant::Config) {}
};

// In the configuration variant a message without a channel is counted, but no message type is
// stored and the channel counters stay at zero.
TEST_F(ConfigIntakeTest, CountsWithoutChannelsOrMessageType) {
    EXPECT_TRUE(feed(line("!AIVDM,1,1,,," + kPosition + ",0")));
    EXPECT_EQ(table->slots[1].receivedCount, 1u);
    EXPECT_EQ(table->slots[1].lastMessageType, 0);
    EXPECT_TRUE(feed(line("!AIVDO,1,1,,A," + kPosition + ",0")));
    EXPECT_EQ(table->own().ownTransmittedCount, 1u);
    EXPECT_EQ(intake.channels().channelA, 0u);
    EXPECT_EQ(table->own().ownPositionValid, 1) << "UTC second 33";
}

TEST(IntakeReplay, RecordedLogsFillOneSlotPerStation) {
    struct Row {
        const char* log;
        bool overflows;  // more than 500 stations: the table ends full
    } rows[] = {
        {.log = "gpsd/daemon/ais-nmea.log", .overflows = false},
        {.log = "aisparser/seattle.log", .overflows = false},
        {.log = "gpsd/daemon/ais-nmea-type6-fid55.log", .overflows = true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.log);
        IntakeFixture f;
        // CORVANE_AIS_LOGS_DIR has to be defined at build time.
        std::ifstream in(std::string(CORVANE_AIS_LOGS_DIR) + "/" + row.log);
        ASSERT_TRUE(in);
        std::size_t decoded = 0;
        std::set<std::uint32_t> stations;
        for (std::string text; std::getline(in, text);) {
            while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
            // Anything before the first '$' or '!' is dropped, and lines with neither are skipped.
            const auto start = text.find_first_of("$!");
            if (start == std::string::npos) continue;
            // Parametric sentences also return true, so only '!' sentences are counted as decoded.
            if (f.feed(text.substr(start) + "\r\n") && f.layer->sentence.start == '!') {
                ++decoded;
                stations.insert(f.intake.decoded().mmsi());
            }
        }
        // Checks that the log was actually read and mostly decoded.
        EXPECT_GT(decoded, 100u);
        // Each distinct MMSI gets one slot plus slot 0; an overflowing log stops at capacity.
        EXPECT_EQ(f.table->count, row.overflows ? TargetTable::kCapacity : stations.size() + 1);
        std::set<std::uint32_t> inTable;
        std::uint32_t received = 0;
        for (std::size_t i = 1; i < f.table->count; ++i) {
            // mmsiIndex must mirror the MMSI stored in the same slot.
            EXPECT_EQ(f.table->slots[i].mmsi, f.table->mmsiIndex[i]);
            EXPECT_EQ(stations.count(f.table->slots[i].mmsi), 1u);
            EXPECT_TRUE(inTable.insert(f.table->slots[i].mmsi).second) << "one slot per station";
            received += f.table->slots[i].receivedCount;
        }
        // When the table overflows, messages from stations without a slot are decoded but counted
        // nowhere, so the sum only matches without overflow.
        if (!row.overflows) {
            EXPECT_EQ(received, decoded);
        }
    }
}

}  // namespace
}  // namespace corvane
