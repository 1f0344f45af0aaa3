// GSV sets and GSA use, fed through the sentence layer as a receiver sends them.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "FamilyState.h"
#include "SatelliteData.h"
#include "SentenceLayer.h"
#include "TestSentences.h"

namespace corvane {
namespace {

using test::sentence;

// Feeds lines through the sentence layer into a sky, as both programs do.
struct Feed {
    // showOnLast is passed to SatelliteSky. It decides whether a set is shown on its last sentence
    // or only when the next set starts.
    explicit Feed(bool showOnLast = false) : sky(showOnLast) {}
    // Returns true when the shown satellites changed.
    bool line(const std::string& body) {
        // A line refused by the sentence layer never reaches the sky.
        if (!ProcessSentence(layer, sentence(body), nullptr)) return false;
        // Only the first GNSS state slot is read, whatever the talker.
        const GnssState& g = layer.gnss[0];
        // lastFormatter is a character array, so the view ends at its first null.
        const std::string_view f(g.lastFormatter.data());
        // A GSV state is first turned into a GsvSentence, which also clamps its values, and goes
        // to the sky with its talker text.
        if (f == "GSV") return sky.addGsv(gsvFromState(g, layer.sentence.talkerText()));
        if (f == "GSA") return sky.addGsa(g, layer.sentence.talkerText());
        return false;
    }
    std::vector<int> ids() const {
        std::vector<int> out;
        for (const auto& s : sky.satellites()) out.push_back(s.id);
        return out;
    }
    // Lookup needs the constellation as well as the identifier, because the same number, such as
    // 5, can be shown for both GPS and Galileo.
    const Satellite* find(int id, Constellation c) const {
        for (const auto& s : sky.satellites())
            if (s.id == id && s.system == c) return &s;
        return nullptr;
    }
    SentenceLayer layer{Variant::Viewer};
    SatelliteSky sky;
};

// One set of three sentences holding 4, 4 and 3 blocks, for 11 satellites in view.
const char* kSet3[] = {
    "$GPGSV,3,1,11,03,03,111,00,04,15,270,00,06,01,010,00,13,06,292,00",
    "$GPGSV,3,2,11,14,25,170,00,16,57,208,39,18,67,296,40,19,40,246,00",
    "$GPGSV,3,3,11,22,42,067,42,24,14,311,43,27,05,244,00",
};

// Without showOnLast, the three sentences show nothing. Only the next set's first sentence shows
// the completed set, in the order received.
TEST(SatelliteSky, ASetIsShownWhenTheNextSetStarts) {
    Feed f;
    for (const char* l : kSet3) EXPECT_FALSE(f.line(l));
    EXPECT_TRUE(f.sky.satellites().empty());
    EXPECT_TRUE(f.line(kSet3[0]));
    EXPECT_EQ(f.ids(), (std::vector<int>{3, 4, 6, 13, 14, 16, 18, 19, 22, 24, 27}));
    EXPECT_EQ(f.sky.inView(), 11);
    const Satellite* s = f.find(16, Constellation::Gps);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->elevation, 57);
    EXPECT_EQ(s->azimuth, 208);
    EXPECT_EQ(s->snr, 39);
}

// With showOnLast, the set appears on its third sentence. Starting the set again returns false
// because nothing new is shown yet.
TEST(SatelliteSky, ShownOnTheLastSentenceWhenAsked) {
    Feed f(true);
    EXPECT_FALSE(f.line(kSet3[0]));
    EXPECT_FALSE(f.line(kSet3[1]));
    EXPECT_TRUE(f.line(kSet3[2]));
    EXPECT_EQ(f.ids().size(), 11U);
    // The next set's first sentence does not show the same set again.
    EXPECT_FALSE(f.line(kSet3[0]));
}

TEST(SatelliteSky, SetsOfZeroToManySatellites) {
    struct Case {
        const char* legend;
        std::vector<std::string> lines;
        std::size_t shown;
    };
    // Builds seven sentences whose blocks carry identifiers 1 to 28, four to a sentence.
    std::vector<std::string> seven;  // 7 sentences of 4 blocks: 28 satellites, 24 kept
    for (int n = 1; n <= 7; ++n) {
        std::string l = "$GPGSV,7," + std::to_string(n) + ",28";
        for (int b = 0; b < 4; ++b) l += "," + std::to_string((n - 1) * 4 + b + 1) + ",45,100,30";
        seven.push_back(l);
    }
    const Case cases[] = {
        {"no satellite in view", {"$GPGSV,1,1,00,,,,"}, 0},
        {"one satellite", {"$GPGSV,1,1,01,07,45,090,33"}, 1},
        {"sixteen satellites",
         {"$GPGSV,4,1,16,01,10,010,30,02,10,020,30,03,10,030,30,04,10,040,30",
          "$GPGSV,4,2,16,05,10,050,30,06,10,060,30,07,10,070,30,08,10,080,30",
          "$GPGSV,4,3,16,09,10,090,30,10,10,100,30,11,10,110,30,12,10,120,30",
          "$GPGSV,4,4,16,13,10,130,30,14,10,140,30,15,10,150,30,16,10,160,30"},
         16},
        {"twenty-eight satellites: the set keeps 24", seven, 24},
        {"a repeated identifier replaces its entry",
         {"$GPGSV,2,1,02,05,10,010,30", "$GPGSV,2,2,02,05,20,020,31"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        Feed f(true);
        // Each case feeds a fresh Feed; whether each line was accepted is not checked, only the
        // final count.
        for (const auto& l : c.lines) f.line(l);
        EXPECT_EQ(f.sky.satellites().size(), c.shown);
    }
}

TEST(SatelliteSky, MissingOrBadFieldsNeverGiveAPlace) {
    Feed f(true);
    // The four blocks lack, in order: elevation, azimuth, every value, and only the SNR. Each
    // identifier is still listed.
    f.line("$GPGSV,1,1,04,01,,090,30,02,45,,31,03,,,,04,30,120,");
    ASSERT_EQ(f.ids(), (std::vector<int>{1, 2, 3, 4}));
    const auto sats = f.sky.satellites();
    EXPECT_FALSE(sats[0].hasPlace());
    EXPECT_FALSE(sats[1].hasPlace());
    EXPECT_FALSE(sats[2].hasPlace());
    EXPECT_FALSE(sats[2].hasSnr());
    EXPECT_TRUE(sats[3].hasPlace());
    EXPECT_FALSE(sats[3].hasSnr());

    // Values the parser refuses never reach the sky; a state record holding them by other means
    // is read as absent.
    EXPECT_FALSE(f.line("$GPGSV,1,1,01,05,45,090,120"));
    EXPECT_FALSE(f.line("$GPGSV,1,1,01,05,95,090,30"));
    EXPECT_FALSE(f.line("$GPGSV,1,1,01,05,45,400,30"));
    GnssState g{};
    g.sentenceCount = 1;
    g.sentenceNumber = 1;
    // gsvFromState clamps the block count of 9 to 4.
    g.blockCount = 9;  // more than the four blocks a sentence holds
    g.satelliteIds = {5, 0x80, 6, 7};
    g.elevations = {200, 30, 0x80, 90};
    g.azimuths = {400, 10, 10, -1};
    g.snr = {150, 20, 20, 0x80};
    // Each out-of-range entry and each 0x80 entry is read as -1, or as 0 for the identifier. An
    // azimuth of -1 stays -1.
    const GsvSentence s = gsvFromState(g, "GP");
    EXPECT_EQ(s.blockCount, 4);
    EXPECT_EQ(s.blocks[0].elevation, -1);
    EXPECT_EQ(s.blocks[0].azimuth, -1);
    EXPECT_EQ(s.blocks[0].snr, -1);
    EXPECT_EQ(s.blocks[1].id, 0);
    EXPECT_EQ(s.blocks[2].elevation, -1);
    EXPECT_EQ(s.blocks[3].azimuth, -1);
    EXPECT_EQ(s.blocks[3].snr, -1);
}

// The shown identifiers tell whether a sentence was dropped. A number above the count, or a count
// or number of 0, is ignored. A new first sentence discards an unfinished set, while a gap within
// a set still shows the sentences that arrived.
TEST(SatelliteSky, SequenceErrors) {
    struct Case {
        const char* legend;
        std::vector<std::string> lines;
        std::vector<int> shown;
    };
    const Case cases[] = {
        {"sentence number above the count is dropped",
         {"$GPGSV,2,1,05,01,10,010,30", "$GPGSV,2,3,05,09,10,010,30", "$GPGSV,2,2,05,02,10,020,30"}, {1, 2}},
        {"sentence number 0 is dropped", {"$GPGSV,1,0,01,09,10,010,30", "$GPGSV,1,1,01,01,10,010,30"}, {1}},
        {"count 0 is dropped", {"$GPGSV,0,0,01,09,10,010,30", "$GPGSV,1,1,01,01,10,010,30"}, {1}},
        {"a set cut short by a new set: the new set only",
         {"$GPGSV,3,1,09,01,10,010,30", "$GPGSV,2,1,05,05,10,010,30", "$GPGSV,2,2,05,06,10,010,30"}, {5, 6}},
        {"a missing middle sentence shows what came",
         {"$GPGSV,3,1,09,01,10,010,30", "$GPGSV,3,3,09,03,10,010,30"}, {1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        Feed f(true);
        for (const auto& l : c.lines) f.line(l);
        EXPECT_EQ(f.ids(), c.shown);
    }
}

// Sets and GSA lists of several talkers are kept side by side. Use is marked per constellation, so
// GPGSA 05 and GAGSA 05 each mark only their own satellite 5.
TEST(SatelliteSky, EveryConstellationIsShownWithItsMark) {
    Feed f(true);
    f.line("$GPGSV,1,1,02,05,40,080,41,12,30,200,38");
    f.line("$GLGSV,1,1,02,70,50,100,35,71,20,300,30");
    f.line("$GAGSV,1,1,01,05,60,010,44");
    f.line("$GBGSV,1,1,01,11,35,150,40");
    f.line("$GPGSA,A,3,05,,,,,,,,,,,,1.6,0.9,1.3");
    f.line("$GAGSA,A,3,05,,,,,,,,,,,,1.6,0.9,1.3");
    ASSERT_EQ(f.sky.satellites().size(), 6U);
    const Satellite* gps5 = f.find(5, Constellation::Gps);
    const Satellite* gal5 = f.find(5, Constellation::Galileo);
    ASSERT_NE(gps5, nullptr);
    ASSERT_NE(gal5, nullptr);
    EXPECT_TRUE(gps5->used);
    EXPECT_TRUE(gal5->used);
    EXPECT_EQ(gal5->elevation, 60);
    EXPECT_FALSE(f.find(12, Constellation::Gps)->used);
    EXPECT_FALSE(f.find(70, Constellation::Glonass)->used);
    // Labels prefix R for GLONASS and C for BeiDou, while GPS shows the bare number.
    EXPECT_STREQ(f.find(70, Constellation::Glonass)->label().data(), "R70");
    EXPECT_STREQ(f.find(11, Constellation::BeiDou)->label().data(), "C11");
    EXPECT_STREQ(gps5->label().data(), "5");
    EXPECT_EQ(f.sky.inView(), 6);

    // A combined-talker GSA sorts its identifiers by range; a new GPS list replaces the old one.
    f.line("$GNGSA,A,3,12,70,,,,,,,,,,,1.6,0.9,1.3");
    EXPECT_FALSE(f.find(5, Constellation::Gps)->used);
    EXPECT_TRUE(f.find(12, Constellation::Gps)->used);
    EXPECT_TRUE(f.find(70, Constellation::Glonass)->used);
    EXPECT_TRUE(f.find(5, Constellation::Galileo)->used);
    // A combined set that repeats a GPS satellite shows it once.
    f.line("$GNGSV,1,1,02,12,30,200,38,13,10,100,20");
    EXPECT_EQ(f.sky.satellites().size(), 7U);
    // An empty combined GSA (no fix) clears every list.
    f.line("$GNGSA,A,1,,,,,,,,,,,,,,,");
    for (const auto& s : f.sky.satellites()) EXPECT_FALSE(s.used) << s.id;
}

// The GLONASS set is fed once and then the GPS set kStaleSets + 1 times. After that, only GPS
// satellite 5 remains.
TEST(SatelliteSky, ATalkerThatStopsIsDropped) {
    Feed f(true);
    f.line("$GLGSV,1,1,01,70,50,100,35");
    for (std::uint32_t i = 0; i <= SatelliteSky::kStaleSets; ++i) f.line("$GPGSV,1,1,01,05,40,080,41");
    EXPECT_EQ(f.ids(), (std::vector<int>{5}));
}

// Damaged and shuffled GSV and GSA traffic of several talkers: whatever passes the sentence layer,
// a satellite shown with a place has one inside the plot, and the sets stay within their tables.
TEST(SatelliteSky, ShuffledTrafficKeepsEverySatelliteInRange) {
    // A fixed seed keeps the random traffic the same on every run.
    std::mt19937 random(20261213);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    // The talkers include XX and QZ, which no constellation table names.
    const char* talkers[] = {"GP", "GL", "GA", "GB", "GN", "BD", "GQ", "XX", "QZ"};
    // One field in six, on average, is left empty.
    const auto field = [&](int low, int high) { return pick(0, 5) == 0 ? std::string() : std::to_string(pick(low, high)); };
    for (const bool showOnLast : {false, true}) {
        Feed f(showOnLast);
        for (int i = 0; i < 20000; ++i) {
            std::string l = "$";
            l += talkers[pick(0, 8)];
            // One line in four, on average, is a GSA; the rest are GSV with counts and numbers
            // from 0 to 9, some of them invalid.
            if (pick(0, 3) == 0) {
                l += "GSA,A," + std::to_string(pick(1, 3));
                for (int k = 0; k < 12; ++k) l += "," + field(-200, 300);
                l += ",1.0,1.0,1.0";
            } else {
                l += "GSV," + std::to_string(pick(0, 9)) + "," + std::to_string(pick(0, 9)) + "," + field(0, 300);
                const int blocks = pick(1, 4);
                for (int b = 0; b < blocks; ++b)
                    l += "," + field(-200, 300) + "," + field(-5, 95) + "," + field(-5, 365) + "," + field(-5, 105);
            }
            f.line(l);
            // The shown list never exceeds kMaxShown, and each value stays within its range after
            // every line.
            ASSERT_LE(f.sky.satellites().size(), SatelliteSky::kMaxShown);
            for (const auto& s : f.sky.satellites()) {
                ASSERT_GT(s.id, 0);
                if (s.hasPlace()) {
                    ASSERT_GE(s.elevation, 0);
                    ASSERT_LE(s.elevation, 90);
                    ASSERT_GE(s.azimuth, 0);
                    ASSERT_LE(s.azimuth, 359);
                }
                ASSERT_GE(s.snr, -1);
                ASSERT_LE(s.snr, 99);
            }
        }
    }
}

// A constellation talker (GL, GA, GB, BD, GQ) fixes the constellation whatever the number. GP and
// GN go by range: 1 to 32 is GPS, 33 and 120 are SBAS, 65 to 96 GLONASS, 193 QZSS, 201 BeiDou and
// 301 Galileo. 0 and 97 are Unknown.
TEST(Constellations, ByTalkerOrIdentifierRange) {
    struct Case {
        const char* talker;
        int id;
        Constellation expected;
    };
    const Case cases[] = {
        {"GP", 1, Constellation::Gps},      {"GP", 32, Constellation::Gps},       {"GP", 33, Constellation::Sbas},
        {"GP", 65, Constellation::Glonass}, {"GN", 96, Constellation::Glonass},   {"GN", 97, Constellation::Unknown},
        {"GN", 120, Constellation::Sbas},   {"GN", 193, Constellation::Qzss},     {"GN", 201, Constellation::BeiDou},
        {"GN", 301, Constellation::Galileo}, {"GL", 5, Constellation::Glonass},   {"GA", 1, Constellation::Galileo},
        {"GB", 1, Constellation::BeiDou},   {"BD", 1, Constellation::BeiDou},     {"GQ", 1, Constellation::Qzss},
        {"GN", 0, Constellation::Unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.talker) + " " + std::to_string(c.id));
        EXPECT_EQ(constellationOf(c.talker, c.id), c.expected);
    }
}

}  // namespace
}  // namespace corvane
