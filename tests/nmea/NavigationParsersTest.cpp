// Navigation sensor sentences: field rules and the copies into the GNSS and heading states.
#include <gtest/gtest.h>

#include <string>

#include "SentenceLayer.h"
#include "TestSentences.h"

namespace corvane {
namespace {

using test::sentence;

// A line and the reason it must leave in lastReject, None for accepted.
struct RuleCase {
    const char* legend;
    std::string line;
    RejectReason reason;
};

// Each case gets a fresh layer of the given program and no sink, so only the field rules decide
// the result.
void expectReasons(std::span<const RuleCase> cases, Variant variant = Variant::Viewer) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        SentenceLayer layer(variant);
        ProcessSentence(layer, c.line, nullptr);
        EXPECT_EQ(layer.lastReject, c.reason) << RejectReasonName(layer.lastReject);
    }
}

TEST(NavigationParsers, AcceptedAndRefusedForms) {
    // GSV azimuths stop below 360 and elevations at 90. Sentence counts are single digits, and
    // extra trailing fields are refused as Fields. Units of more than one character and an HDOP of
    // 120 are refused as Range, while empty units are accepted.
    const RuleCase cases[] = {
        {"GSV with 3 blocks", sentence("$GPGSV,3,1,11,03,03,111,00,04,15,270,00,06,01,010,00"), RejectReason::None},
        {"GSV with 17 commas", sentence("$GPGSV,3,1,11,03,03,111,00,04,15,270,00,06,01,010,00,,"), RejectReason::Fields},
        {"GSV azimuth 360", sentence("$GPGSV,1,1,01,03,03,360,00"), RejectReason::Range},
        {"GSV elevation 91", sentence("$GPGSV,1,1,01,03,91,100,00"), RejectReason::Range},
        {"GSV sentence count 10", sentence("$GPGSV,10,1,01,03,03,100,00"), RejectReason::Range},
        {"RMC with 11 commas", sentence("$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W"), RejectReason::None},
        {"RMC with 14 commas", sentence("$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W,A,S,"), RejectReason::Fields},
        {"VTG unit of two characters", sentence("$GPVTG,054.7,TT,034.4,M,005.5,N,010.2,K,A"), RejectReason::Range},
        {"VTG with empty units", sentence("$GPVTG,,,,,,,,,N"), RejectReason::None},
        {"ZDA month 13", sentence("$GPZDA,201530.00,04,13,2002,00,00"), RejectReason::Range},
        {"ZDA zone hours 14", sentence("$GPZDA,201530.00,04,07,2002,14,00"), RejectReason::Range},
        {"GNS HDOP 120", sentence("$GNGNS,122310.2,3722.425671,N,12258.856215,W,AA,14,120,1005.543,6.5,,"), RejectReason::Range},
        {"GNS HDOP 0.9", sentence("$GNGNS,122310.2,3722.425671,N,12258.856215,W,AA,14,0.9,1005.543,6.5,,"), RejectReason::None},
        {"RMA is not counted", sentence("$GPRMA,A,4917.24,N,12309.57,W,1000.0,2000.0,123.4,321.0,10,E,A"), RejectReason::None},
        {"RMA too short for its position", sentence("$GPRMA,A,4917.24,N"), RejectReason::Range},
    };
    expectReasons(cases);
}

// GGA does not refuse these values. It stores replacements in the parsed body instead.
TEST(NavigationParsers, GgaSubstitutesOutOfRangeValues) {
    struct Case {
        const char* legend;
        std::string line;
        int satellites;
        float hdop;
        int station;
    };
    // 13 satellites become 0, HDOP 150 becomes 99.9, and station 2000 becomes 1023. An empty HDOP
    // gives kFloatEmpty and an empty station gives -1. A negative satellite count becomes 0, and
    // station "0012" reads as 12.
    const Case cases[] = {
        {"13 satellites and HDOP 150", sentence("$GPGGA,123519,4807.038,N,01131.000,E,1,13,150,545.4,M,46.9,M,,2000"), 0, 99.9F, 1023},
        {"empty HDOP and station", sentence("$GPGGA,123519,4807.038,N,01131.000,E,1,08,,545.4,M,46.9,M,,"), 8, kFloatEmpty, -1},
        {"negative satellites", sentence("$GPGGA,123519,4807.038,N,01131.000,E,1,-3,0.9,545.4,M,46.9,M,,0012"), 0, 0.9F, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        SentenceLayer layer;
        ASSERT_TRUE(ProcessSentence(layer, c.line, nullptr));
        const auto& b = layer.sentence.body.gga;
        EXPECT_EQ(b.satellitesInUse, c.satellites);
        EXPECT_FLOAT_EQ(b.hdop, c.hdop);
        EXPECT_EQ(b.stationId, c.station);
    }
}

// Time 123519.37 gives 12:35:19 with the fraction dropped. S and W make the coordinates negative,
// as degrees plus minutes / 60. The height is taken from the 46.9 field, not from 545.4.
TEST(NavigationParsers, GgaFillsTheGnssState) {
    SentenceLayer layer;
    ASSERT_TRUE(ProcessSentence(layer, sentence("$GPGGA,123519.37,4807.038,S,01131.000,W,2,08,0.9,545.4,M,46.9,M,,"), nullptr));
    const auto& g = layer.gnss[0];
    EXPECT_EQ(g.talkerCode, kTalkerGP);
    EXPECT_EQ(g.hour, 12);
    EXPECT_EQ(g.minute, 35);
    EXPECT_EQ(g.second, 19);
    EXPECT_NEAR(g.latitude, -(48 + 7.038 / 60), 1e-4);
    EXPECT_NEAR(g.longitude, -(11 + 31.0 / 60), 1e-4);
    EXPECT_EQ(g.fixQuality, 2);
    EXPECT_FLOAT_EQ(g.height, 46.9F);
    EXPECT_EQ(g.satellitesUsed, 8);
    EXPECT_EQ(g.ggaReceived, 1);
    EXPECT_EQ(g.positionValid, 1);
    EXPECT_EQ(g.timeValid, 1);
    EXPECT_EQ(textOf(g.lastFormatter), "GGA");
}

// One layer runs through all the steps, so each fix sentence overwrites positionValid set by the
// one before. RMC and GLL use their status letter, and GGA uses its fix quality.
TEST(NavigationParsers, PositionValidFollowsEveryFix) {
    struct Step {
        const char* legend;
        std::string line;
        int positionValid;
    };
    const Step steps[] = {
        {"RMC with status A", sentence("$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W"), 1},
        {"GGA with fix quality 0 clears it", sentence("$GPGGA,123520,4807.038,N,01131.000,E,0,00,,,M,,M,,"), 0},
        {"GLL with status A", sentence("$GPGLL,4916.45,N,12311.12,W,225444,A,A"), 1},
        {"RMC with status V clears it", sentence("$GPRMC,123521,V,,,,,,,230394,,"), 0},
    };
    SentenceLayer layer;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.legend);
        ASSERT_TRUE(ProcessSentence(layer, s.line, nullptr));
        EXPECT_EQ(layer.gnss[0].positionValid, s.positionValid);
    }
}

// Date 230394 gives day 23, month 3, year 2094. The second sentence has an empty course field, so
// courseValid drops back to 0, and the talker changes to GN.
TEST(NavigationParsers, RmcFormsAndDate) {
    SentenceLayer layer;
    ASSERT_TRUE(ProcessSentence(layer, sentence("$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W"), nullptr));
    EXPECT_EQ(layer.sentence.body.rmc.modeIndicator, 'A');
    const auto& g = layer.gnss[0];
    EXPECT_EQ(g.year, 2094);  // two-digit years are read as 20yy
    EXPECT_EQ(g.month, 3);
    EXPECT_EQ(g.day, 23);
    EXPECT_EQ(g.courseValid, 1);
    EXPECT_FLOAT_EQ(g.speedKnots, 22.4F);

    ASSERT_TRUE(ProcessSentence(layer, sentence("$GNRMC,001031.00,A,4404.13993,N,12118.86023,W,0.146,,100117,,,D,V"), nullptr));
    EXPECT_EQ(layer.sentence.body.rmc.modeIndicator, 'D');
    EXPECT_EQ(layer.sentence.body.rmc.navigationalStatus, 'V');
    EXPECT_EQ(layer.gnss[0].courseValid, 0);  // empty course
    EXPECT_EQ(layer.gnss[0].talkerCode, kTalkerGN);
}

// Sentence 3 of 3 with 11 satellites in view. Its third block is 27,05,244 with the SNR field
// empty, which the parsed body stores as kByteEmpty.
TEST(NavigationParsers, GsvBlocksOfTheLastSentence) {
    SentenceLayer layer;
    ASSERT_TRUE(ProcessSentence(layer, sentence("$GPGSV,3,3,11,22,42,067,42,24,14,311,43,27,05,244,"), nullptr));
    const auto& g = layer.gnss[0];
    EXPECT_EQ(g.blockCount, 3);
    EXPECT_EQ(g.sentenceNumber, 3);
    EXPECT_EQ(g.satellitesInView, 11);
    EXPECT_EQ(g.satelliteIds[2], 27);
    EXPECT_EQ(g.azimuths[1], 311);
    EXPECT_EQ(layer.sentence.body.gsv.blocks[2].snr, kByteEmpty);
}

// An empty HDT gives 511 and not valid. A later valid HDT sets the flag, and a following empty one
// does not clear it.
TEST(NavigationParsers, HeadingStateCopies) {
    SentenceLayer layer;
    ASSERT_TRUE(ProcessSentence(layer, sentence("$HEHDT,,T"), nullptr));
    EXPECT_FLOAT_EQ(layer.heading.headingTrue, 511.0F);
    EXPECT_EQ(layer.heading.headingValid, 0);
    ASSERT_TRUE(ProcessSentence(layer, sentence("$HEHDT,274.07,T"), nullptr));
    EXPECT_EQ(layer.heading.headingValid, 1);
    ASSERT_TRUE(ProcessSentence(layer, sentence("$HEHDT,,T"), nullptr));
    EXPECT_EQ(layer.heading.headingValid, 1);  // never cleared by the layer
    EXPECT_EQ(layer.sentence.family, SentenceFamily::Heading);

    // The ROT status letter is stored in the heading state's waterStatus field.
    ASSERT_TRUE(ProcessSentence(layer, sentence("$HEROT,-3.5,A"), nullptr));
    EXPECT_FLOAT_EQ(layer.heading.rateOfTurn, -3.5F);
    EXPECT_EQ(layer.heading.waterStatus, 'A');
}

// Both programs accept ZDA, but only the configuration program copies its date and time into the
// GNSS state.
TEST(NavigationParsers, ZdaTimeIsCopiedOnlyByTheConfigurationProgram) {
    const auto zda = sentence("$GPZDA,201530.00,04,07,2002,00,00");
    SentenceLayer viewer(Variant::Viewer);
    SentenceLayer config(Variant::Config);
    ASSERT_TRUE(ProcessSentence(viewer, zda, nullptr));
    ASSERT_TRUE(ProcessSentence(config, zda, nullptr));
    EXPECT_EQ(viewer.gnss[0].year, 0);
    EXPECT_EQ(viewer.gnss[0].timeValid, 0);
    EXPECT_EQ(config.gnss[0].year, 2002);
    EXPECT_EQ(config.gnss[0].hour, 20);
    EXPECT_EQ(config.gnss[0].timeValid, 1);
}

// The S and W offsets are stored negative, and only the viewer's GNSS state receives them.
TEST(NavigationParsers, DtmIsCopiedOnlyByTheViewer) {
    const auto dtm = sentence("$GPDTM,W84,,0.5,S,1.25,W,2.0,W84");
    SentenceLayer viewer(Variant::Viewer);
    SentenceLayer config(Variant::Config);
    ASSERT_TRUE(ProcessSentence(viewer, dtm, nullptr));
    ASSERT_TRUE(ProcessSentence(config, dtm, nullptr));
    EXPECT_EQ(textOf(viewer.gnss[0].localDatum), "W84");
    EXPECT_FLOAT_EQ(viewer.gnss[0].latitudeOffset, -0.5F);
    EXPECT_FLOAT_EQ(viewer.gnss[0].longitudeOffset, -1.25F);
    EXPECT_EQ(viewer.gnss[0].dtmReceived, 1);
    EXPECT_EQ(config.gnss[0].dtmReceived, 0);
}

// The lines keep their recorded checksums, so they test the checksum check as well as the field
// rules.
TEST(NavigationParsers, RecordedGpsSentencesAreAccepted) {
    // From receiver logs with GPS sentences between the AIS traffic (gpsd test logs).
    struct Case {
        const char* line;
        SentenceFamily family;
    };
    const Case cases[] = {
        {"$GPGSA,A,3,11,32,14,28,22,03,10,08,17,,,,2.02,1.03,1.74*00\r\n", SentenceFamily::Gnss},
        {"$GPRMC,213950.00,A,5250.53669,N,00542.34920,E,0.020,,070420,,,A*7D\r\n", SentenceFamily::Gnss},
        {"$GPZDA,130711,01,06,2011,01,00*49\r\n", SentenceFamily::Gnss},
        {"$GPGLL,5012.790800,N,00806.879600,W,130711,A,D*5B\r\n", SentenceFamily::Gnss},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        SentenceLayer layer;
        EXPECT_TRUE(ProcessSentence(layer, c.line, nullptr)) << RejectReasonName(layer.lastReject);
        EXPECT_EQ(layer.sentence.family, c.family);
    }
    // A fresh layer for the field checks. The GSA lists nine satellite ids, so satellitesUsed is
    // 9.
    SentenceLayer layer;
    ASSERT_TRUE(ProcessSentence(layer, cases[0].line, nullptr));
    EXPECT_EQ(layer.gnss[0].satellitesUsed, 9);
    EXPECT_EQ(layer.gnss[0].fixMode, 3);
    EXPECT_EQ(layer.gnss[0].selectionMode, 'A');
    ASSERT_TRUE(ProcessSentence(layer, cases[3].line, nullptr));
    // GLL 5012.790800 N and 00806.879600 W give 50° 12.7908' and a negative 8° 6.8796'.
    EXPECT_NEAR(layer.gnss[0].latitude, 50.0 + 12.7908 / 60, 1e-4);
    EXPECT_NEAR(layer.gnss[0].longitude, -(8.0 + 6.8796 / 60), 1e-4);
    EXPECT_EQ(layer.gnss[0].modeIndicator, 'D');
}

}  // namespace
}  // namespace corvane
