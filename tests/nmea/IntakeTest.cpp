// The intake of encapsulated AIS sentences: assembly in both programs, de-armouring, the sink.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SentenceLayer.h"
#include "TestSentences.h"

namespace corvane {
namespace {

using test::sentence;

// Counts what the intake hands over, and keeps the last payload.
class RecordingSink final : public AisSink {
public:
    // Counts each call so a test can check that a sentence which is not AIS cleared the last
    // decoded message exactly once.
    void clearDecoded() override { ++cleared; }
    // Keeps the payload and the formatter of its sentence for each hand-over, and returns
    // `accept`, so a test can make the decoder refuse and see ProcessSentence report
    // RejectReason::Decode.
    bool enterPayload(const AisPayload& payload, const NmeaSentence& s) override {
        ++entered;
        last = payload;
        lastFormatter = std::string(s.formatterText());
        return accept;
    }
    int cleared = 0;
    int entered = 0;
    // True by default, so every test hands its messages through unless it sets this to false on
    // purpose.
    bool accept = true;
    AisPayload last{};
    std::string lastFormatter;
};

// A real two-part message 5 (gpsd sample): 71 characters, 2 fill bits on the second part.
const std::string kType5Part1 =
    "!AIVDM,2,1,1,A,55?MbV02;H;s<HtKR20EHE:0@T4@Dn2222222216L961O5Gf0NSQEp6ClRp8,0*1C\r\n";
// Second part: 11 characters less 2 fill bits, so 11*6 - 2 = 64 bits follow the 60*6 = 360 bits of
// part 1, giving 424 bits in all.
const std::string kType5Part2 = "!AIVDM,2,2,1,A,88888888880,2*25\r\n";
// One-part message type 1 on channel B: 28 characters with no fill bits, 28*6 = 168 bits.
const std::string kType1 = "!AIVDM,1,1,,B,177KQJ5000G?tO`K>RA1wUbN0TKH,0*5C\r\n";

// Checks that the first armoured character lands in the high bits of byte 0, and that a 30-bit
// field spanning five bytes comes out right.
TEST(Intake, SingleSentenceMessageIsDearmouredMostSignificantBitFirst) {
    SentenceLayer layer;
    RecordingSink sink;
    ASSERT_TRUE(ProcessSentence(layer, kType1, &sink));
    EXPECT_EQ(sink.entered, 1);
    EXPECT_EQ(sink.lastFormatter, "VDM");
    EXPECT_EQ(sink.last.bitCount, 168);
    // Shifting right by 2 keeps the top six bits of byte 0, which is the first character, the
    // message type.
    EXPECT_EQ(sink.last.bits[0] >> 2, 1);  // message type 1 in the first six bits
    // MMSI 477553000 in bits 8 to 37.
    std::uint32_t mmsi = 0;
    // Bit n sits in byte n/8 at shift 7 - n%8, counted from the top bit. For example, bit 37 is
    // byte 4, shift 2. Thirty bits are shifted into mmsi one at a time.
    for (int bit = 8; bit < 38; ++bit) {
        mmsi = (mmsi << 1) | ((sink.last.bits[static_cast<std::size_t>(bit / 8)] >> (7 - bit % 8)) & 1U);
    }
    EXPECT_EQ(mmsi, 477553000U);
    // The channel comes from the fifth field of the sentence.
    EXPECT_EQ(layer.transponder.channel, 'B');
    EXPECT_EQ(layer.sentence.family, SentenceFamily::Transponder);
}

// Runs the same two parts through each program, since both must take the fill bits from the last
// part and not the first.
TEST(Intake, TwoPartMessageTakesItsFillBitsFromTheLastPart) {
    for (const Variant variant : {Variant::Viewer, Variant::Config}) {
        SCOPED_TRACE(variant == Variant::Viewer ? "viewer" : "configuration program");
        SentenceLayer layer(variant);
        RecordingSink sink;
        // A first part returns false but leaves lastReject at None, which separates waiting for
        // more parts from a refusal.
        EXPECT_FALSE(ProcessSentence(layer, kType5Part1, &sink));
        EXPECT_EQ(layer.lastReject, RejectReason::None);  // waiting for part 2, not refused
        ASSERT_TRUE(ProcessSentence(layer, kType5Part2, &sink));
        ASSERT_EQ(sink.entered, 1);
        // 360 + 66 - 2 = 424 bits, so the 2 fill bits of part 2 were subtracted once.
        EXPECT_EQ(sink.last.bitCount, 424);
        EXPECT_EQ(sink.last.bits[0] >> 2, 5);
        // 424 bits fill exactly 53 bytes, so bits[53] is the first byte behind the message and
        // must still be zero.
        EXPECT_EQ(sink.last.bits[53], 0);  // nothing behind the message
    }
}

// Only the viewer's default layer is used. Each case feeds its steps in order to one layer and
// checks the return value and the reject reason after each step.
TEST(Intake, FragmentOrderInTheViewer) {
    struct Step {
        std::string line;
        bool complete;
        RejectReason reason;
    };
    // The same message under sequential id 2, so it goes to a different slot than kType5Part1 with
    // id 1.
    const std::string otherPart1 = sentence("!AIVDM,2,1,2,A,55?MbV02;H;s<HtKR20EHE:0@T4@Dn2222222216L961O5Gf0NSQEp6ClRp8,0");
    const std::string otherPart2 = sentence("!AIVDM,2,2,2,A,88888888880,2");
    struct Case {
        const char* legend;
        std::vector<Step> steps;
    };
    // Case one: a part 2 with nothing pending is refused, and a later part 1 then part 2 completes
    // the message. Case two: a new part 1 replaces the pending one. Case three: after part 1 of 2,
    // a part 3 of 3 is refused and clears the slot, so the original part 2 is refused as well.
    const Case cases[] = {
        {"second part first: dropped; the message completes when a later part 2 arrives",
         {{kType5Part2, false, RejectReason::Payload},
          {kType5Part1, false, RejectReason::None},
          {kType5Part2, true, RejectReason::None}}},
        {"two first parts back to back: the second restarts the slot",
         {{kType5Part1, false, RejectReason::None},
          {otherPart1, false, RejectReason::None},
          {otherPart2, true, RejectReason::None}}},
        {"a part that skips a number clears the slot",
         {{kType5Part1, false, RejectReason::None},
          {sentence("!AIVDM,3,3,1,A,88888888880,2"), false, RejectReason::Payload},
          {kType5Part2, false, RejectReason::Payload}}},
    };
    // A fresh layer and sink per case, so no pending part carries over from one case to the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        SentenceLayer layer;
        RecordingSink sink;
        int step = 0;
        for (const auto& s : c.steps) {
            SCOPED_TRACE(step++);
            EXPECT_EQ(ProcessSentence(layer, s.line, &sink), s.complete);
            EXPECT_EQ(layer.lastReject, s.reason);
        }
    }
}

// The MMSI in bits 8 to 37 of a payload.
std::uint32_t mmsiOf(const AisPayload& payload) {
    // Same bit extraction as the loop in the first test: bits 8 to 37 are read most significant
    // bit first.
    std::uint32_t mmsi = 0;
    for (int bit = 8; bit < 38; ++bit) {
        mmsi = (mmsi << 1) | ((payload.bits[static_cast<std::size_t>(bit / 8)] >> (7 - bit % 8)) & 1U);
    }
    return mmsi;
}

// Parts of two messages are interleaved. A part 2 must join only the part 1 with the same channel
// and sequential id, in both programs.
TEST(Intake, InterleavedMessagesAreKeptApartByChannelAndSequentialId) {
    // Two real type 5 messages from a receiver log, both with a first part of 64 characters and
    // sequential id 0, one on each channel.
    const std::string a1 = "!AIVDM,2,1,0,A,56K2=I02ADS``C;W3J0PuE8Tr0pvs>222222221@6`8376630:2T81SP`3iQ`888,0*51\r\n";
    // 64 characters in part 1 and 7 in part 2 with 2 fill bits: 384 + 42 - 2 = 424 bits, the same
    // length as the two-part message above.
    const std::string a2 = "!AIVDM,2,2,0,A,8888881,2*25\r\n";
    const std::string b1 = "!AIVDM,2,1,0,B,53aDAtl0000107?OSD1076t<5=@u80000000001S18:4440Ht70CDm1DQ0C@0000,0*53\r\n";
    const std::string b2 = "!AIVDM,2,2,0,B,0000000,2*27\r\n";
    // The B message again under sequential id 2, so A and B now differ in both channel and id.
    const std::string b1Seq2 = sentence("!AIVDM,2,1,2,B,53aDAtl0000107?OSD1076t<5=@u80000000001S18:4440Ht70CDm1DQ0C@0000,0");
    const std::string b2Seq2 = sentence("!AIVDM,2,2,2,B,0000000,2");
    // Part 2 of A under sequential id 1, which matches no pending part 1.
    const std::string a2Seq1 = sentence("!AIVDM,2,2,1,A,8888881,2");
    const std::uint32_t shipA = 431000932;  // MMSIs of the two messages, as gpsd decodes them
    const std::uint32_t shipB = 244650483;
    struct Step {
        std::string line;
        std::uint32_t completes;  // the MMSI of the message it completes, 0 for none
    };
    struct Case {
        const char* legend;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"each alone", {{a1, 0}, {a2, shipA}, {b1, 0}, {b2, shipB}}},
        {"A1 B1 B2 A2 on two channels with the same sequential id", {{a1, 0}, {b1, 0}, {b2, shipB}, {a2, shipA}}},
        {"A1 B1 A2 B2", {{a1, 0}, {b1, 0}, {a2, shipA}, {b2, shipB}}},
        {"sequential ids 0 and 2: A1 B1 B2 A2", {{a1, 0}, {b1Seq2, 0}, {b2Seq2, shipB}, {a2, shipA}}},
        {"part 2 on the other channel does not complete part 1", {{a1, 0}, {b2, 0}, {a2, shipA}}},
        {"part 2 with the same channel and another sequential id does not complete part 1", {{a1, 0}, {a2Seq1, 0}, {a2, shipA}}},
    };
    for (const Variant variant : {Variant::Viewer, Variant::Config}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.legend) + (variant == Variant::Viewer ? " (viewer)" : " (configuration program)"));
            SentenceLayer layer(variant);
            RecordingSink sink;
            int step = 0;
            for (const auto& s : c.steps) {
                SCOPED_TRACE(step++);
                const int before = sink.entered;
                const bool complete = ProcessSentence(layer, s.line, &sink);
                EXPECT_EQ(complete, s.completes != 0);
                // The content checks run only when this step should complete and added exactly one
                // payload, so sink.last belongs to this step.
                if (s.completes != 0 && sink.entered == before + 1) {
                    EXPECT_EQ(mmsiOf(sink.last), s.completes);
                    EXPECT_EQ(sink.last.bits[0] >> 2, 5);
                    EXPECT_EQ(sink.last.bitCount, 424);
                }
            }
        }
    }
}

// Ten messages are open at once under ids 0 to 9, with channels alternating. The second parts
// arrive in reverse order, and each must still find its own first part.
TEST(Intake, TenMessagesOfAFormatterAreAssembledSideBySide) {
    // Ten first parts with ten sequential ids, then their second parts in reverse order.
    for (const Variant variant : {Variant::Viewer, Variant::Config}) {
        SentenceLayer layer(variant);
        RecordingSink sink;
        for (int id = 0; id < 10; ++id) {
            // Even ids go to channel A and odd ids to channel B, so the slots differ by channel as
            // well as by id.
            const char channel = id % 2 == 0 ? 'A' : 'B';
            EXPECT_FALSE(ProcessSentence(layer, sentence("!AIVDM,2,1," + std::to_string(id) + "," + channel +
                                                             ",55?MbV02;H;s<HtKR20EHE:0@T4@Dn2222222216L961O5Gf0NSQEp6ClRp8,0"),
                                         &sink));
        }
        for (int id = 9; id >= 0; --id) {
            const char channel = id % 2 == 0 ? 'A' : 'B';
            EXPECT_TRUE(ProcessSentence(layer, sentence("!AIVDM,2,2," + std::to_string(id) + "," + channel + ",88888888880,2"), &sink));
        }
        // All ten completions reached the sink, one payload per message.
        EXPECT_EQ(sink.entered, 10);
    }
}

// The test does not fix which of the nine parts is refused, only that at least one is refused as
// Payload and nothing reaches the sink.
TEST(Intake, MessageLongerThanTheSlotIsDroppedNotOverrun) {
    // Nine parts of 62 characters claim 558 characters: more than AIS allows (5 slots, 168).
    const std::string part62(62, '0');
    for (const Variant variant : {Variant::Viewer, Variant::Config}) {
        SCOPED_TRACE(variant == Variant::Viewer ? "viewer" : "configuration program");
        SentenceLayer layer(variant);
        RecordingSink sink;
        bool dropped = false;
        for (int n = 1; n <= 9; ++n) {
            const auto line = sentence("!AIVDM,9," + std::to_string(n) + ",,A," + part62 + ",0");
            EXPECT_FALSE(ProcessSentence(layer, line, &sink));
            // Latches any Payload refusal among the nine steps.
            dropped = dropped || layer.lastReject == RejectReason::Payload;
        }
        EXPECT_TRUE(dropped);
        EXPECT_EQ(sink.entered, 0);
        // The slot is usable again afterwards.
        EXPECT_TRUE(ProcessSentence(layer, kType1, &sink));
    }
}

// 57 + 57 + 58 = 172 characters, and 172*6 = 1032 bits = 129 bytes, two bytes over the
// configuration program's buffer.
TEST(Intake, ConfigurationProgramRefusesAMessageBeyondItsBitBuffer) {
    // 172 characters fit the 172-character slot, but their 129 bytes do not fit the 127-byte
    // bit buffer.
    SentenceLayer layer(Variant::Config);
    RecordingSink sink;
    const int sizes[] = {57, 57, 58};
    for (int n = 1; n <= 3; ++n) {
        const std::string part(static_cast<std::size_t>(sizes[n - 1]), 'w');
        // The return value is ignored. Only the reason left after the last part is checked.
        ProcessSentence(layer, sentence("!AIVDM,3," + std::to_string(n) + ",4,A," + part + ",0"), &sink);
    }
    EXPECT_EQ(layer.lastReject, RejectReason::Payload);
    EXPECT_EQ(sink.entered, 0);
}

// The fill bits must be present and below 6. The fragment count and the sequential id are single
// digits. The payload must be valid six-bit characters and hold at least as many bits as the fill.
// ABM message identifiers are limited, with 8 refused and 12 accepted.
TEST(Intake, EncapsulatedFieldRules) {
    struct Case {
        const char* legend;
        std::string line;
        RejectReason reason;
    };
    const std::string p62(62, '0');
    const std::string p63(63, '0');
    const std::string p64(64, '0');
    const std::string p82(82, '0');
    const Case cases[] = {
        {"empty fill bits", sentence("!AIVDM,1,1,,A,15M67FC000G?ufbE`FepT@3n00Sa,"), RejectReason::Range},
        {"fill bits 6", sentence("!AIVDM,1,1,,A,15M67FC000G?ufbE`FepT@3n00Sa,6"), RejectReason::Range},
        {"63 characters with sequential id 1", sentence("!AIVDM,2,1,1,A," + p63 + ",0"), RejectReason::None},
        {"63 characters without sequential id", sentence("!AIVDM,2,1,,A," + p63 + ",0"), RejectReason::None},
        {"64 characters with sequential id 0", sentence("!AIVDM,2,1,0,A," + p64 + ",0"), RejectReason::None},
        {"62 characters without sequential id", sentence("!AIVDM,2,1,,A," + p62 + ",0"), RejectReason::None},
        {"82 characters: the line is longer than 98 after widening", sentence("!AIVDM,2,1,,A," + p82 + ",0"), RejectReason::Length},
        {"fragment number beyond the count", sentence("!AIVDM,2,3,1,A," + p62 + ",0"), RejectReason::Payload},
        {"fragment count 0", sentence("!AIVDM,0,1,1,A," + p62 + ",0"), RejectReason::Payload},
        {"fragment count 10", sentence("!AIVDM,10,1,,A,1,0"), RejectReason::Range},
        {"sequential id 10", sentence("!AIVDM,2,1,10,A,1,0"), RejectReason::Range},
        {"invalid six-bit character", sentence("!AIVDM,1,1,,A,1X,0"), RejectReason::Payload},
        {"more fill bits than payload bits", sentence("!AIVDM,1,1,,A,,2"), RejectReason::Payload},
        {"ABM with message identifier 8", sentence("!AIABM,1,1,0,244123456,1,8,1,0"), RejectReason::Range},
        {"ABM with message identifier 12", sentence("!AIABM,1,1,0,244123456,1,12,1,0"), RejectReason::None},
        {"ABM with empty sequential id", sentence("!AIABM,1,1,,244123456,1,12,1,0"), RejectReason::Range},
        {"BBM", sentence("!AIBBM,1,1,0,2,14,1,0"), RejectReason::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        SentenceLayer layer;
        // There is no sink, because only the reject reason left by each line is checked.
        ProcessSentence(layer, c.line, nullptr);
        EXPECT_EQ(layer.lastReject, c.reason) << RejectReasonName(layer.lastReject);
    }
}

// An empty payload with fill 0 completes as a zero-bit message. With fill 2, the same empty
// payload is refused by the field rules above.
TEST(Intake, EmptyPayloadWithoutFillBitsIsAnEmptyMessage) {
    SentenceLayer layer;
    RecordingSink sink;
    EXPECT_TRUE(ProcessSentence(layer, sentence("!AIVDM,1,1,,A,,0"), &sink));
    EXPECT_EQ(sink.last.bitCount, 0);
}

// An empty channel field on VDO is not refused. It is stored as 'x' and the message is still
// handed on.
TEST(Intake, VdoWithoutChannelIsHandedOnAndStoredAsX) {
    SentenceLayer layer;
    RecordingSink sink;
    ASSERT_TRUE(ProcessSentence(layer, sentence("!AIVDO,1,1,,,177KQJ5000G?tO`K>RA1wUbN0TKH,0"), &sink));
    EXPECT_EQ(layer.transponder.channel, 'x');
    EXPECT_EQ(sink.lastFormatter, "VDO");
}

// After a type 1 message, a GGA sentence calls clearDecoded once and resets the layer's last
// payload and last assembled message to zero length.
TEST(Intake, ParametricSentenceClearsTheLastDecodedMessage) {
    SentenceLayer layer;
    RecordingSink sink;
    ASSERT_TRUE(ProcessSentence(layer, kType1, &sink));
    ASSERT_TRUE(ProcessSentence(layer, sentence("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"), &sink));
    EXPECT_EQ(sink.cleared, 1);
    EXPECT_EQ(layer.lastPayload.bitCount, 0);
    EXPECT_EQ(layer.lastMessage.payloadLength, 0);
}

// A sink that returns false makes ProcessSentence return false and record Decode as the reason.
TEST(Intake, DecoderRefusalIsReported) {
    SentenceLayer layer;
    RecordingSink sink;
    sink.accept = false;
    EXPECT_FALSE(ProcessSentence(layer, kType1, &sink));
    EXPECT_EQ(layer.lastReject, RejectReason::Decode);
}

// The same complete ABM gives false in the viewer and true in the configuration program. The
// configuration program hands nothing to the sink and keeps the MMSI field in its transponder
// state.
TEST(Intake, ConfigurationProgramAcceptsCompleteAbmWithoutDecoding) {
    SentenceLayer viewer(Variant::Viewer);
    SentenceLayer config(Variant::Config);
    RecordingSink sink;
    const auto abm = sentence("!AIABM,1,1,0,244123456,1,12,1,0");
    EXPECT_FALSE(ProcessSentence(viewer, abm, &sink));
    EXPECT_TRUE(ProcessSentence(config, abm, &sink));
    EXPECT_EQ(sink.entered, 0);
    EXPECT_EQ(config.transponder.mmsi, 244123456U);
}

// Part 1 under id 1 followed by part 2 under id 7 must not assemble in either program.
TEST(Intake, BothProgramsCompareTheSequentialId) {
    const auto otherSequence = sentence("!AIVDM,2,2,7,A,88888888880,2");
    for (const Variant variant : {Variant::Viewer, Variant::Config}) {
        SCOPED_TRACE(variant == Variant::Viewer ? "viewer" : "configuration program");
        SentenceLayer layer(variant);
        RecordingSink sink;
        // Both strings are const std::string, so a list of pointers lets one loop feed them in
        // this order.
        for (auto* line : {&kType5Part1, &otherSequence}) {
            ProcessSentence(layer, *line, &sink);
        }
        EXPECT_EQ(sink.entered, 0);
    }
}

// DearmorPayload is called on a hand-filled slot, without ProcessSentence.
TEST(Intake, DearmouringInTheConfigurationProgramWorksOnWholeBytes) {
    struct Case {
        const char* legend;
        std::string payload;
        int fill;
        bool ok;
        int bits;
    };
    // The cases imply this rule. With fill 0, characters after the last group of four are dropped,
    // so 5 characters give 24 bits. Otherwise characters*6 - fill must be whole bytes: 7*6 - 2 =
    // 40 passes, while 5*6 - 2 = 28 fails with 0 bits.
    const Case cases[] = {
        {"four characters, no fill", "1234", 0, true, 24},
        {"left-over characters ignored with fill 0", "12345", 0, true, 24},
        {"three left over with fill 2", "1234567", 2, true, 40},
        {"two left over with fill 4", "123456", 4, true, 32},
        {"fill 2 with only one left over", "12345", 2, false, 0},
        {"fill 1", "1234567", 1, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        AssemblySlot slot;
        // Only the characters are copied with no terminator; payloadLength carries the length.
        c.payload.copy(slot.payload.data(), c.payload.size());
        slot.payloadLength = static_cast<std::uint16_t>(c.payload.size());
        slot.fillBits = static_cast<std::uint8_t>(c.fill);
        AisPayload payload;
        EXPECT_EQ(DearmorPayload(Variant::Config, slot, payload), c.ok);
        EXPECT_EQ(payload.bitCount, c.bits);
    }
}

// Each six-bit value is armoured and read back to itself.
TEST(Intake, SixBitArmouringRoundTrips) {
    for (std::uint8_t v = 0; v < 64; ++v) {
        SCOPED_TRACE(static_cast<int>(v));
        const auto c = ArmorSixBit(v);
        // 255 is the marker for a value or character outside the armouring.
        ASSERT_NE(c, 255);
        EXPECT_EQ(DearmorChar(static_cast<char>(c)), v);
    }
    // 64 no longer fits in six bits.
    EXPECT_EQ(ArmorSixBit(64), 255);
    // Characters between and beyond the two armouring ranges, NUL, and a byte above 0x7F all
    // decode to 255.
    for (const char c : {'/', 'X', '_', 'x', '\0', static_cast<char>(0xC8)}) {
        EXPECT_EQ(DearmorChar(c), 255) << static_cast<int>(c);
    }
}

// Real recorded traffic through the viewer's intake: every complete message reaches the sink.
TEST(Intake, RecordedLogsDeliverTheirMessages) {
    struct Case {
        const char* file;
        int messages;
    };
    // Expected counts of complete messages in each log, checked against how many payloads reached
    // the sink.
    const Case cases[] = {
        {"aisparser/seattle.log", 614},
        {"aisparser/tidemsg8.log", 178},
        {"ais-tools/multi-part.nmea", 43},
        {"ais-tools/mixed_types.nmea", 99},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::ifstream in(std::filesystem::path(CORVANE_AIS_LOGS_DIR) / c.file);
        // A missing log fails the case instead of counting zero messages.
        ASSERT_TRUE(in) << "recorded log missing";
        SentenceLayer layer;
        RecordingSink sink;
        std::string line;
        while (std::getline(in, line)) {
            // Log lines from which SentenceText yields nothing are skipped. The others are ended
            // with CR LF like the other test sentences.
            const std::string_view text = SentenceText(line);
            if (!text.empty()) {
                ProcessSentence(layer, std::string(text) + "\r\n", &sink);
            }
        }
        EXPECT_EQ(sink.entered, c.messages);
    }
}

}  // namespace
}  // namespace corvane
