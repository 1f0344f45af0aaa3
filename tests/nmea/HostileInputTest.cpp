// Impossible values from a port: every number is checked on both sides before it is stored, an
// out-of-range value is not available, and the validity flags follow the latest sentence.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "SentenceLayer.h"
#include "TestSentences.h"

namespace corvane {
namespace {

using test::sentence;

// A good fix with time, date, position and course, as a receiver sends it before the bad line.
const std::string kGoodFix = sentence("$GPRMC,120000,A,4807.038,N,01131.000,E,5.0,084.4,230394,003.1,W");

// True when both coordinates lie within ±90 and ±180, whatever the validity flags say.
bool onTheWorld(const GnssState& g) { return std::fabs(g.latitude) <= 90.0F && std::fabs(g.longitude) <= 180.0F; }

TEST(HostileInput, ImpossibleFixValuesAreNotAvailableAndClearTheirValidity) {
    struct Case {
        const char* legend;
        std::string line;
        bool positionValid;
        bool timeValid;
        bool courseValid;
    };
    // Each case names the flag that must drop: a bad latitude or quality field clears only
    // positionValid, a bad time or date only timeValid, and a bad course only courseValid, while
    // the other flags keep what kGoodFix set.
    const Case cases[] = {
        {"GGA latitude -999999999999.0 with fix 1", sentence("$GPGGA,123519,-999999999999.0,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"), false, true, true},
        {"GGA latitude -9100.0 north", sentence("$GPGGA,123519,-9100.0,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"), false, true, true},
        {"GGA negative latitude south", sentence("$GPGGA,123519,-4807.038,S,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"), false, true, true},
        {"GGA negative longitude west", sentence("$GPGGA,123519,4807.038,N,-01131.000,W,1,08,0.9,545.4,M,46.9,M,,"), false, true, true},
        {"GGA latitude beyond 90", sentence("$GPGGA,123519,9000.5,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"), false, true, true},
        {"GGA longitude beyond 180", sentence("$GPGGA,123519,4807.038,N,18000.1,E,1,08,0.9,545.4,M,46.9,M,,"), false, true, true},
        {"GGA minutes of 60", sentence("$GPGGA,123519,4760.000,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"), false, true, true},
        {"GGA fix quality 257", sentence("$GPGGA,123519,4807.038,N,01131.000,E,257,08,0.9,545.4,M,46.9,M,,"), false, true, true},
        {"GGA fix quality -255", sentence("$GPGGA,123519,4807.038,N,01131.000,E,-255,08,0.9,545.4,M,46.9,M,,"), false, true, true},
        {"GGA fix quality 2147483649", sentence("$GPGGA,123519,4807.038,N,01131.000,E,2147483649,08,0.9,545.4,M,46.9,M,,"), false, true, true},
        {"GGA time 2563000", sentence("$GPGGA,2563000,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"), true, false, true},
        {"GGA second 92", sentence("$GPGGA,120092,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"), true, false, true},
        {"GGA negative time", sentence("$GPGGA,-123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"), true, false, true},
        {"GGA good", sentence("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"), true, true, true},
        {"GLL latitude -9100.0 with status A", sentence("$GPGLL,-9100.0,N,01131.000,E,123519,A,A"), false, true, true},
        {"RMC latitude of 22 digits", sentence("$GPRMC,120000,A,9999999999999999999999,N,01131.000,E,5.0,084.4,230394,003.1,W"), false, true, true},
        {"RMC day 257", sentence("$GPRMC,120000,A,4807.038,N,01131.000,E,5.0,084.4,2570394,003.1,W"), true, false, true},
        {"RMC month 13", sentence("$GPRMC,120000,A,4807.038,N,01131.000,E,5.0,084.4,231394,003.1,W"), true, false, true},
        {"RMC negative course", sentence("$GPRMC,120000,A,4807.038,N,01131.000,E,5.0,-84.4,230394,003.1,W"), true, true, false},
        {"VTG negative course", sentence("$GPVTG,-54.7,T,034.4,M,005.5,N,010.2,K,A"), true, true, false},
        {"VTG course 400", sentence("$GPVTG,400,T,034.4,M,005.5,N,010.2,K,A"), true, true, false},
        {"VTG good course", sentence("$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K,A"), true, true, true},
    };
    // Every case runs in both programs on a layer that has just taken kGoodFix, so all three flags
    // start set and a false expectation proves that the bad line cleared its flag.
    for (const Variant variant : {Variant::Viewer, Variant::Config}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.legend) + (variant == Variant::Viewer ? " (viewer)" : " (configuration program)"));
            SentenceLayer layer(variant);
            ASSERT_TRUE(ProcessSentence(layer, kGoodFix, nullptr));
            // The bad line must still be accepted as a sentence; only the affected value is
            // dropped.
            ASSERT_TRUE(ProcessSentence(layer, c.line, nullptr)) << RejectReasonName(layer.lastReject);
            const GnssState& g = layer.gnss[0];
            EXPECT_EQ(g.positionValid != 0, c.positionValid);
            EXPECT_EQ(g.timeValid != 0, c.timeValid);
            EXPECT_EQ(g.courseValid != 0, c.courseValid);
            // Whatever is stored, a valid flag never stands beside an impossible value.
            if (g.positionValid != 0) {
                EXPECT_TRUE(onTheWorld(g)) << g.latitude << " " << g.longitude;
            }
            if (g.timeValid != 0) {
                EXPECT_TRUE(g.hour < 24 && g.minute < 60 && g.second < 60);
            }
            if (g.courseValid != 0) {
                EXPECT_TRUE(g.courseTrue >= 0.0F && g.courseTrue <= 360.0F) << g.courseTrue;
            }
        }
    }
}

TEST(HostileInput, OutOfRangeNumbersAreNotAvailableNeverWrapped) {
    struct Case {
        const char* legend;
        std::string line;
        // Each case reads its field through a lambda without captures, which converts to this
        // function pointer, so one loop can check fields of different sentence types.
        long long (*stored)(const SentenceLayer&);
        long long expected;
    };
    // 4294967297 is 2^32 + 1 and would become 1 if cut to 32 bits. Each expected value is what the
    // layer stores for an unavailable field of that kind.
    const Case cases[] = {
        {"MMSI 4294967297 does not wrap to 1", sentence("$PMID,4294967297,1234567"),
         [](const SentenceLayer& l) -> long long { return l.sentence.body.mid.ownMmsi; }, kIdentityEmpty},
        {"MMSI of ten digits", sentence("$PMID,1000000000,1234567"),
         [](const SentenceLayer& l) -> long long { return l.sentence.body.mid.ownMmsi; }, kIdentityEmpty},
        {"negative MMSI", sentence("$PMID,-211000000,1234567"),
         [](const SentenceLayer& l) -> long long { return l.sentence.body.mid.ownMmsi; }, kIdentityEmpty},
        {"good MMSI", sentence("$PMID,211000000,1234567"),
         [](const SentenceLayer& l) -> long long { return l.sentence.body.mid.ownMmsi; }, 211000000},
        {"GGA fix quality 257", sentence("$GPGGA,123519,4807.038,N,01131.000,E,257,08,0.9,545.4,M,46.9,M,,"),
         [](const SentenceLayer& l) -> long long { return l.sentence.body.gga.fixQuality; }, kByteEmpty},
        {"GGA fix quality 2147483649", sentence("$GPGGA,123519,4807.038,N,01131.000,E,2147483649,08,0.9,545.4,M,46.9,M,,"),
         [](const SentenceLayer& l) -> long long { return l.sentence.body.gga.fixQuality; }, kByteEmpty},
        {"GGA time 2563000 is no hour 0", sentence("$GPGGA,2563000,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"),
         [](const SentenceLayer& l) -> long long { return l.sentence.body.gga.time.hour; }, 24},
        {"RMC day 257 is no day 1", sentence("$GPRMC,120000,A,4807.038,N,01131.000,E,5.0,084.4,2570394,003.1,W"),
         [](const SentenceLayer& l) -> long long { return l.sentence.body.rmc.date.day; }, 0},
        {"GNS latitude -999999999999.0", sentence("$GNGNS,122310.2,-999999999999.0,N,12258.856215,W,AA,14,0.9,1005.543,6.5,,"),
         [](const SentenceLayer& l) -> long long { return std::lround(l.heading.latitude); }, 91},
        {"GSV satellites in view 300", sentence("$GPGSV,1,1,300,03,03,111,00"),
         [](const SentenceLayer& l) -> long long { return l.sentence.body.gsv.satellitesInView; }, 0},
        {"ZDA year 70000", sentence("$GPZDA,201530.00,04,07,70000,00,00"),
         [](const SentenceLayer& l) -> long long { return l.sentence.body.zda.year; }, -1},
        {"TST value beyond 32 bits", sentence("$PTST,4294967296,1,A,B,00017"),
         [](const SentenceLayer& l) -> long long { return l.sentence.body.tst.firstValue; }, 99999},
        {"BTH value beyond 16 bits", sentence("$PBTH,65537,1,1,1,1,1,x"),
         [](const SentenceLayer& l) -> long long { return l.sentence.body.bth.values[0]; }, 256},
        {"BBM message identifier 264", sentence("!AIBBM,1,1,0,2,264,1,0"),
         [](const SentenceLayer& l) -> long long { return l.sentence.body.encapsulated.messageId; }, kByteEmpty},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        SentenceLayer layer;
        // The return value is ignored here; the assertion below decides whether the line counts.
        ProcessSentence(layer, c.line, nullptr);
        // A line starting with '!' may be refused as a whole, but the field read from its body
        // must still not hold a wrapped value.
        ASSERT_TRUE(layer.lastReject == RejectReason::None || layer.sentence.start == '!')
            << RejectReasonName(layer.lastReject);
        EXPECT_EQ(c.stored(layer), c.expected);
    }
}

TEST(HostileInput, GgaOnlyFeedHasTimeButNoDate) {
    SentenceLayer layer;
    ASSERT_TRUE(ProcessSentence(layer, sentence("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"), nullptr));
    EXPECT_EQ(layer.gnss[0].timeValid, 1);
    // Year and month stay at 0 because GGA carries a time but no date fields.
    EXPECT_EQ(layer.gnss[0].year, 0);
    EXPECT_EQ(layer.gnss[0].month, 0);
}

TEST(HostileInput, ChecksumAndFieldScanAgreeWhereTheChecksumStarts) {
    // The start character is never the checksum's '*': both readings take the first '*' after it.
    const std::string lines[] = {"**00\r\n", "**2A\r\n", "$**00\r\n", "*GPHDT,274.07,T*19\r\n", "$HEHDT,274.07,T*03\r\n"};
    for (const auto& line : lines) {
        SCOPED_TRACE(line);
        SentenceLayer layer;
        // checksumOk from the scan and the standalone VerifyChecksum must give the same verdict,
        // whichever way it goes.
        EXPECT_EQ(ScanAndWiden(layer, line).checksumOk, VerifyChecksum(line));
    }
}

}  // namespace
}  // namespace corvane
