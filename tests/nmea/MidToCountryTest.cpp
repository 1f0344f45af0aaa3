// Country names from the MID of an MMSI, in the three languages.
#include <gtest/gtest.h>

#include "MidToCountry.h"

namespace corvane {
namespace {

// The MID is read from the first three significant digits. A nine-digit MMSI gives 412123456 →
// 412. With one leading zero, 23212345 / 100000 = 232. With two leading zeros, 2091234 / 10000 =
// 209.
TEST(MidToCountry, NamesByMmsiForm) {
    struct Case {
        const char* legend;
        std::uint32_t mmsi;
        MidLanguage language;
        std::string_view name;
        bool unknown;
    };
    const Case cases[] = {
        {"ship station, English", 412123456, MidLanguage::English, "China (People's Republic of)", false},
        {"ship station, Traditional Chinese", 416000123, MidLanguage::TraditionalChinese, "台灣", false},
        {"ship station, Simplified Chinese", 477553000, MidLanguage::SimplifiedChinese, "香港", false},
        {"one leading zero (group call): MMSI / 100000", 23212345, MidLanguage::English,
         "United Kingdom of Great Britain and Northern Ireland", false},
        {"two leading zeros (coast station): MMSI / 10000", 2091234, MidLanguage::English, "Cyprus (Republic of)", false},
        {"SAR aircraft prefix", 111232506, MidLanguage::English, "Used as a prefix for SAR aircraft", false},
        {"aid to navigation", 992351001, MidLanguage::English, "Aids to navigation", false},
        {"last row", 775000001, MidLanguage::English, "Venezuela (Bolivarian Republic of)", false},
        {"AIS-SART identity has no country", 970012345, MidLanguage::English, "Unknown Country", true},
        {"unknown MID in Traditional Chinese", 100000000, MidLanguage::TraditionalChinese, "未知國家", true},
        {"unknown MID in Simplified Chinese", 0, MidLanguage::SimplifiedChinese, "未知国家", true},
        {"beyond nine digits", 4294967295U, MidLanguage::English, "Unknown Country", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        std::string_view text;
        // The return value is true for an unknown MID, and the text is still set to the
        // unknown-country name in the requested language.
        EXPECT_EQ(MidToCountry(c.mmsi, text, c.language), c.unknown);
        EXPECT_EQ(text, c.name);
    }
}

TEST(MidToCountry, EveryRowHasThreeNames) {
    // For each row, mid*1000000 + 1 builds a nine-digit ship MMSI (232 → 232000001) that must
    // resolve without the unknown flag.
    for (const auto& row : MidTable()) {
        SCOPED_TRACE(row.mid);
        EXPECT_FALSE(row.english.empty());
        EXPECT_FALSE(row.traditionalChinese.empty());
        EXPECT_FALSE(row.simplifiedChinese.empty());
        std::string_view text;
        EXPECT_FALSE(MidToCountry(row.mid * 1000000U + 1U, text, MidLanguage::English));
    }
}

}  // namespace
}  // namespace corvane
