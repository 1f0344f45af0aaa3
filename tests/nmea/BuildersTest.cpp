// Outgoing sentences: exact layouts, empty fields for not-available values, checksum and CR LF.
#include <gtest/gtest.h>

#include <string>

#include "Builders.h"
#include "TestSentences.h"

namespace corvane {
namespace {

using test::sentence;

// Builds one sentence from the layer's stored values into a fresh buffer and returns it as a
// string, or the marker "(refused)" when BuildSentence reports failure; the marker has no '$', so
// it can never equal an expected sentence.
std::string build(SentenceLayer& layer, std::string_view talker, std::string_view formatter) {
    // One byte beyond the longest outgoing line holds the terminating NUL that out.data() relies
    // on; value-initialisation starts the buffer as all NUL bytes.
    std::array<char, kMaxOutgoingLength + 1> out{};
    if (!BuildSentence(layer, out, talker, formatter)) {
        return "(refused)";
    }
    return out.data();
}

// Overwrites all four code/value pairs at once, so each test states every pair and none carries
// over from the layer's initial values.
void setPairs(DeviceState& d, std::array<std::int16_t, 4> codes, std::array<std::int32_t, 4> values) {
    d.codes = codes;
    d.values = values;
}

TEST(Builders, DbgShortAndAddressedForms) {
    SentenceLayer layer;
    // Code 999 with kValueEmpty is the fourth pair, and both of its fields come out empty, which
    // gives the trailing ",,". Codes are printed as three digits, so 45 becomes 045, while values
    // are printed without padding.
    setPairs(layer.device, {45, 46, 47, 999}, {5, 10, 1, kValueEmpty});
    EXPECT_EQ(build(layer, "P", "DBG"), sentence("$PDBG,045,5,046,10,047,1,,"));

    // A letter in pairDirection switches to the addressed form, which puts the letter and the
    // formatter after $PVXQ.
    layer.device.pairDirection = 'C';
    EXPECT_EQ(build(layer, "P", "DBG"), sentence("$PVXQ,C,DBG,045,5,046,10,047,1,,"));
    // The letter applies to one sentence only.
    EXPECT_EQ(build(layer, "P", "DBG"), sentence("$PDBG,045,5,046,10,047,1,,"));

    layer.device.pairDirection = '0';  // not a letter: short form
    EXPECT_EQ(build(layer, "P", "DBG"), sentence("$PDBG,045,5,046,10,047,1,,"));
}

TEST(Builders, ReceivedDbgWithDigitDirectionBuildsTheShortForm) {
    SentenceLayer layer;
    // Parsing an addressed DBG stores its direction character in pairDirection, even when that
    // character is a digit.
    ASSERT_TRUE(ProcessSentence(layer, sentence("$PVXQ,7,DBG,099,0,,,,,,"), nullptr));
    EXPECT_EQ(layer.device.pairDirection, '7');
    // Because '7' is not a letter, the reply takes the short form; the received pair 099,0 is
    // echoed and the three unset pairs give six empty fields.
    EXPECT_EQ(build(layer, "P", "DBG"), sentence("$PDBG,099,0,,,,,,"));
}

TEST(Builders, TstProductInformationRequest) {
    SentenceLayer layer;
    // These first and second values come out as empty fields, as the expected line shows, while
    // command code 17 is padded to five digits, 00017.
    layer.device.tstFirstValue = 99999;
    layer.device.tstSecondValue = 99;
    layer.device.tstCommandCode = 17;
    EXPECT_EQ(build(layer, "P", "TST"), sentence("$PTST,,,,,00017"));
    std::array<char, kMaxOutgoingLength + 1> out{};
    // ComposeProductInfoRequest needs no layer and must yield the same line that the TST builder
    // gives for these values.
    ASSERT_TRUE(ComposeProductInfoRequest(out));
    EXPECT_EQ(std::string(out.data()), sentence("$PTST,,,,,00017"));
}

TEST(Builders, MidWithNineDigitIdentities) {
    SentenceLayer layer;
    // MMSI 2345678 is padded to nine digits, 002345678; kIdentityEmpty for the IMO leaves the last
    // field empty.
    layer.device.ownMmsi = 2345678;
    layer.device.ownImo = kIdentityEmpty;
    EXPECT_EQ(build(layer, "P", "MID"), sentence("$PMID,002345678,"));
}

TEST(Builders, VsdDraughtAndEmptyFields) {
    struct Case {
        const char* legend;
        float draught;
        std::string expected;
    };
    // Each case builds a fresh Config-variant layer, so the draught is the only thing that differs
    // between the three expected lines.
    const Case cases[] = {
        {"draught 5", 5.0F, sentence("$ECVSD,70,05.0,12,HAMBURG,123000.00,24,12,0,0")},
        {"draught 25.6 is out of range", 25.6F, sentence("$ECVSD,70,,12,HAMBURG,123000.00,24,12,0,0")},
        {"empty draught", kFloatEmpty, sentence("$ECVSD,70,,12,HAMBURG,123000.00,24,12,0,0")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        SentenceLayer layer(Variant::Config);
        auto& t = layer.transponder;
        t.shipType = 70;
        // The draught is printed with two integer digits and one decimal, so 5.0 becomes 05.0;
        // 25.6 is outside the accepted range and, like kFloatEmpty, gives an empty field.
        t.draught = c.draught;
        t.personsOnBoard = 12;
        assignText(t.destination, "HAMBURG");
        // Hour 12, minute 30, second 0 and hundredths 0 make the time field 123000.00; day 24 and
        // month 12 follow as separate fields.
        t.hour = 12;
        t.minute = 30;
        t.second = 0;
        t.hundredths = 0;
        t.day = 24;
        t.month = 12;
        t.navigationalStatus = 0;
        t.regionalFlags = 0;
        EXPECT_EQ(build(layer, "EC", "VSD"), c.expected);
    }
}

TEST(Builders, SsdRoundTripsThroughTheParser) {
    SentenceLayer sender(Variant::Config);
    auto& t = sender.transponder;
    assignText(t.callSign, "PD1234");
    assignText(t.name, "CORVANE TEST");
    t.referenceA = 50;
    t.referenceB = 20;
    t.referenceC = 5;
    t.referenceD = 64;  // not available: empty field
    t.dte = 0;
    assignText(t.sourceId, "AI");
    // The built line is then fed to a second layer, proving the parser reads back what the builder
    // writes.
    const auto line = build(sender, "EC", "SSD");
    EXPECT_EQ(line, sentence("$ECSSD,PD1234,CORVANE TEST,50,20,5,,0,AI"));

    SentenceLayer receiver(Variant::Config);
    ASSERT_TRUE(ProcessSentence(receiver, line, nullptr));
    EXPECT_EQ(textOf(receiver.transponder.name), "CORVANE TEST");
    // The empty dimension field reads back as 64 and leaves dimensionsValid at 0, while
    // ssdReceived still marks the sentence as seen.
    EXPECT_EQ(receiver.transponder.referenceD, 64);
    EXPECT_EQ(receiver.transponder.dimensionsValid, 0);
    EXPECT_EQ(receiver.transponder.ssdReceived, 1);
}

TEST(Builders, TextThatWouldBreakTheFramingIsRefused) {
    SentenceLayer layer(Variant::Config);
    assignText(layer.transponder.callSign, "PD1234");
    // A comma would add a field and a '*' would start the checksum early, so a name holding either
    // is refused rather than written.
    assignText(layer.transponder.name, "EVIL,*NAME");
    EXPECT_EQ(build(layer, "EC", "SSD"), "(refused)");

    std::array<char, kMaxOutgoingLength + 1> out{};
    // An embedded CR LF would end the line and start a second sentence; the composer returns false
    // instead of writing it.
    EXPECT_FALSE(ComposeDestinationEntry(out, 1, "ROTTERDAM*00\r\n$PVXQ,C,BAU,4,4800"));
    EXPECT_FALSE(ComposeMobListEntry(out, 972123456, "JOHN,DOE"));
    // A space is allowed in text; only framing characters cause a refusal.
    ASSERT_TRUE(ComposeMobListEntry(out, 972123456, "JOHN DOE"));
    EXPECT_EQ(std::string(out.data()), sentence("$PVXQ,C,MBL,972123456,JOHN DOE"));
}

TEST(Builders, LineLongerThanTheBufferIsRefused) {
    std::array<char, kMaxOutgoingLength + 1> out{};
    // "$PVXQ,C,DES,1," plus 95 letters is already 109 characters before the checksum, more than
    // the buffer takes.
    EXPECT_FALSE(ComposeDestinationEntry(out, 1, std::string(95, 'A')));
    // On refusal the buffer is left as an empty string, so no partial line remains in it.
    EXPECT_STREQ(out.data(), "");
}

TEST(Builders, ComposedConfigurationLines) {
    std::array<char, kMaxOutgoingLength + 1> out{};
    ASSERT_TRUE(ComposeConfigQuery(out, "SSD"));
    EXPECT_EQ(std::string(out.data()), sentence("$AIAIQ,SSD"));
    // A baud query with -1 keeps the second field empty, which gives the trailing comma.
    ASSERT_TRUE(ComposeBaudQuery(out, -1));
    EXPECT_EQ(std::string(out.data()), sentence("$PVXQ,Q,BAU,-1,"));
    ASSERT_TRUE(ComposeBaudSetting(out, 4, 38400));
    EXPECT_EQ(std::string(out.data()), sentence("$PVXQ,C,BAU,4,38400"));
    // Settings are written pair by pair in the given order; unlike the DBG builder, these codes
    // are not padded, so 30 stays 30.
    ASSERT_TRUE(ComposeTransceiverSettings(out, {30, 0, 101, 1, 102, 0, 122, 3}));
    EXPECT_EQ(std::string(out.data()), sentence("$PVXQ,C,DBG,30,0,101,1,102,0,122,3"));
    ASSERT_TRUE(ComposeDestinationEntry(out, 10, "ROTTERDAM"));
    EXPECT_EQ(std::string(out.data()), sentence("$PVXQ,C,DES,10,ROTTERDAM"));
    LongRangeSettings lr;
    lr.manualResponse = true;
    // The ten reply flags are packed in order into one field of 0 and 1 digits, 1101100110;
    // manualResponse and message27 each become 1.
    lr.replyFlags = {true, true, false, true, true, false, false, true, true, false};
    lr.message27 = true;
    lr.channelA = "2087";
    lr.channelB = "2088";
    ASSERT_TRUE(ComposeLongRangeSettings(out, lr));
    EXPECT_EQ(std::string(out.data()), sentence("$AICLR,1,1101100110,1,2087,2088"));
    // Lengths get one decimal and the internal values get two integer digits, so 5 becomes 05.0
    // and 2.5 becomes 02.5, while 100 keeps three; two empty fields lead and three sit between the
    // beam and internalB.
    ASSERT_TRUE(ComposeInlandDimensions(out, {.shipLength = 110, .shipBeam = 11.4, .internalB = 5, .internalC = 2.5,
                                              .externalB = 100, .externalC = 6}));
    EXPECT_EQ(std::string(out.data()), sentence("$PIWWSSD,,,110.0,11.4,,,,05.0,02.5,100.0,06.0"));
}

TEST(Builders, ComposedFreeTextSentences) {
    std::array<char, kMaxOutgoingLength + 1> out{};
    // ComposeSentence takes a complete body that begins with '$' and only appends the checksum and
    // CR LF.
    ASSERT_TRUE(ComposeSentence(out, "$PVXQ,R,TXT,PROD. INFO. BEGIN"));
    EXPECT_EQ(std::string(out.data()), sentence("$PVXQ,R,TXT,PROD. INFO. BEGIN"));
    // Refused in turn: a body without a leading '$', a '*' inside the body, an embedded CR LF, and
    // a 102-character body ("$PVXQ,R,TXT," is 12 characters, plus 90) that is too long once
    // framed.
    EXPECT_FALSE(ComposeSentence(out, "PVXQ,R,TXT,NO START"));
    EXPECT_FALSE(ComposeSentence(out, "$PVXQ,R,TXT,A*B"));
    EXPECT_FALSE(ComposeSentence(out, "$PVXQ,R,TXT,TWO\r\n$LINES"));
    EXPECT_FALSE(ComposeSentence(out, "$PVXQ,R,TXT," + std::string(90, 'A')));
}

TEST(Builders, EveryBuiltLineHasUpperCaseChecksumAndCrLf) {
    // A default layer is used, so each formatter is built from the layer's initial values.
    SentenceLayer layer;
    for (const char* formatter : {"DBG", "TST", "MID", "SSD", "VSD"}) {
        SCOPED_TRACE(formatter);
        // SSD and VSD are built with the EC talker and the others with P.
        const auto line = build(layer, formatter[0] == 'S' || formatter[0] == 'V' ? "EC" : "P", formatter);
        ASSERT_GE(line.size(), 5U);
        EXPECT_EQ(line.substr(line.size() - 2), "\r\n");
        const auto star = line.rfind('*');
        ASSERT_NE(star, std::string::npos);
        // The two characters after the last '*' must be upper-case hex digits; VerifyChecksum then
        // checks their value.
        for (const char c : line.substr(star + 1, 2)) {
            EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) << c;
        }
        EXPECT_TRUE(VerifyChecksum(line));
    }
    std::array<char, kMaxOutgoingLength + 1> out{};
    EXPECT_FALSE(BuildSentence(layer, out, "AI", "VDM"));  // no builder
}

}  // namespace
}  // namespace corvane
