// Country or area of a station from the maritime identification digits (MID) of its MMSI.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

namespace corvane {

// Languages of the country names.
enum class MidLanguage : int {
    English = 1,
    TraditionalChinese = 2,
    SimplifiedChinese = 3,
};

struct MidCountry {
    std::uint16_t mid;
    std::string_view english;
    std::string_view traditionalChinese;
    std::string_view simplifiedChinese;
};

// The MID of an MMSI by its size: below 10000000 (two leading zeros) MMSI / 10000, below
// 100000000 (one leading zero) MMSI / 100000, else MMSI / 1000000.
std::uint32_t MidOf(std::uint32_t mmsi);

// Writes the country name in `language` (UTF-8) to `text`. True when the MID is unknown; the
// text is then "Unknown Country" in that language. A language outside the three reads English.
bool MidToCountry(std::uint32_t mmsi, std::string_view& text, MidLanguage language);

// The whole table, in MID order (275 rows).
std::span<const MidCountry> MidTable();

}  // namespace corvane
