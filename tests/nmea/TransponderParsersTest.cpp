// AIS transponder sentences: field rules and the copies into the transponder state.
#include <gtest/gtest.h>

#include <string>

#include "SentenceLayer.h"
#include "TestSentences.h"

namespace corvane {
namespace {

using test::sentence;

// TXT refuses a total of 0 or 100 and reads an empty total as kByteEmpty. The addressed PVXQ,R,TXT
// form parses the same fields, giving a total of 1. A PVXQ TXT with identifier 101 and free text
// is refused.
TEST(TransponderParsers, TextSentence) {
    struct Case {
        const char* legend;
        std::string line;
        bool accepted;
        int total;
    };
    const Case cases[] = {
        {"total 100 is refused", sentence("$AITXT,100,01,21,EXTERNAL DGNSS IN USE"), false, 0},
        {"empty total reads as not available", sentence("$AITXT,,01,21,EXTERNAL DGNSS IN USE"), true, kByteEmpty},
        {"total 0 is refused", sentence("$AITXT,0,01,21,EXTERNAL DGNSS IN USE"), false, 0},
        {"addressed reply", sentence("$PVXQ,R,TXT,01,01,21,EXTERNAL DGNSS IN USE"), true, 1},
        {"transmitter-silent report is free text, not a standard TXT", sentence("$PVXQ,R,TXT,101,Tx silent"), false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        SentenceLayer layer;
        EXPECT_EQ(ProcessSentence(layer, c.line, nullptr), c.accepted);
        if (c.accepted) {
            // Total is checked only on accepted lines, since a refused line leaves the body
            // unchecked.
            EXPECT_EQ(layer.sentence.body.txt.total, c.total);
        }
    }
    SentenceLayer layer;
    // 70 characters of text are stored as 61 characters, and the identifier field "21" gives
    // textId 21.
    ASSERT_TRUE(ProcessSentence(layer, sentence("$AITXT,01,01,21," + std::string(70, 'T')), nullptr));
    EXPECT_EQ(textOf(layer.transponder.text).size(), 61U);  // cut to its field
    EXPECT_EQ(layer.transponder.textId, 21);
}

// In SSD, empty reference fields read as 512, 512, 64 and 64 and clear dimensionsValid. The call
// sign and name that were given set their flags, and the empty DTE field leaves dteValid 0.
TEST(TransponderParsers, StaticDataWithEmptyReferences) {
    SentenceLayer layer;
    ASSERT_TRUE(ProcessSentence(layer, sentence("$AISSD,PD1234,CORVANE TEST,,,,,,AI"), nullptr));
    const auto& t = layer.transponder;
    EXPECT_EQ(t.referenceA, 512);
    EXPECT_EQ(t.referenceB, 512);
    EXPECT_EQ(t.referenceC, 64);
    EXPECT_EQ(t.referenceD, 64);
    EXPECT_EQ(t.dimensionsValid, 0);
    EXPECT_EQ(t.callSignValid, 1);
    EXPECT_EQ(t.nameValid, 1);
    EXPECT_EQ(t.dteValid, 0);
    EXPECT_EQ(textOf(t.sourceId), "AI");
    EXPECT_EQ(t.ssdReceived, 0);  // the viewer has no such flag
}

// VSD is read by the Config variant. Ship type 336 becomes 256 with its flag clear, rather than
// 336 minus 256, which would be 80. ETA time 123000.00 gives hour 12 and minute 30, and the day
// comes from the following field, 24.
TEST(TransponderParsers, VoyageData) {
    SentenceLayer layer(Variant::Config);
    ASSERT_TRUE(ProcessSentence(layer, sentence("$AIVSD,336,5.5,23,ROTTERDAM,123000.00,24,12,0,0"), nullptr));
    const auto& t = layer.transponder;
    EXPECT_EQ(t.shipType, 256);  // 336 is no ship type: not available, never wrapped to 80
    EXPECT_EQ(t.shipTypeValid, 0);
    EXPECT_FLOAT_EQ(t.draught, 5.5F);
    EXPECT_EQ(t.draughtValid, 1);
    EXPECT_EQ(textOf(t.destination), "ROTTERDAM");
    EXPECT_EQ(t.hour, 12);
    EXPECT_EQ(t.minute, 30);
    EXPECT_EQ(t.day, 24);
    EXPECT_EQ(t.etaValid, 1);
    EXPECT_EQ(t.navigationalStatusValid, 1);
    EXPECT_EQ(t.vsdReceived, 1);

    // Empty fields are not available and set no valid flag, the draught included.
    SentenceLayer empty(Variant::Config);
    // With all nine fields empty, no valid flag is set and the draught holds kFloatEmpty.
    ASSERT_TRUE(ProcessSentence(empty, sentence("$AIVSD,,,,,,,,,"), nullptr));
    EXPECT_EQ(empty.transponder.shipTypeValid, 0);
    EXPECT_FLOAT_EQ(empty.transponder.draught, kFloatEmpty);
    EXPECT_EQ(empty.transponder.draughtValid, 0);
    EXPECT_EQ(empty.transponder.personsValid, 0);
    EXPECT_EQ(empty.transponder.navigationalStatusValid, 0);
    EXPECT_EQ(empty.transponder.etaValid, 0);
}

// The ALR alarm number "006" reads as 6. An empty ACK field gives alarmId 1000 with its flag
// clear, and "006" then sets the flag. ABK's message identifier is stored as a float, 12.0.
TEST(TransponderParsers, AlarmsAndAcknowledgements) {
    SentenceLayer layer;
    ASSERT_TRUE(ProcessSentence(layer, sentence("$AIALR,101530.00,006,A,V,AIS: general failure"), nullptr));
    EXPECT_EQ(layer.transponder.alarm.alarmNumber, 6);
    EXPECT_EQ(layer.transponder.alarm.condition, 'A');
    EXPECT_EQ(textOf(layer.transponder.alarm.text), "AIS: general failure");
    ASSERT_TRUE(ProcessSentence(layer, sentence("$AIACK,"), nullptr));
    EXPECT_EQ(layer.transponder.alarmId, 1000);
    EXPECT_EQ(layer.transponder.alarmIdValid, 0);
    ASSERT_TRUE(ProcessSentence(layer, sentence("$AIACK,006"), nullptr));
    EXPECT_EQ(layer.transponder.alarmIdValid, 1);
    ASSERT_TRUE(ProcessSentence(layer, sentence("$AIABK,244123456,B,12,3,0"), nullptr));
    EXPECT_EQ(layer.transponder.mmsi, 244123456U);
    EXPECT_FLOAT_EQ(layer.transponder.ackMessageId, 12.0F);
}

// ACA positions are degrees and minutes: 5230.00 N is 52 + 30/60 = 52.5, and 00300.00 E is 3.0.
// The trailing time 121530.00 gives hour 12.
TEST(TransponderParsers, ChannelManagement) {
    SentenceLayer layer;
    ASSERT_TRUE(ProcessSentence(
        layer, sentence("$AIACA,1,5230.00,N,00500.00,E,5100.00,N,00300.00,E,4,2087,0,2088,0,0,0,I,1,121530.00"), nullptr));
    const auto& t = layer.transponder;
    EXPECT_NEAR(t.northEastLatitude, 52.5, 1e-4);
    EXPECT_NEAR(t.southWestLongitude, 3.0, 1e-4);
    EXPECT_EQ(t.channelA, 2087);
    EXPECT_EQ(t.informationSource, 'I');
    EXPECT_EQ(t.hour, 12);
    EXPECT_EQ(t.acaValid, 1);
}

}  // namespace
}  // namespace corvane
