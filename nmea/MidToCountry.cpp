// The MID table and its lookup.
#include "MidToCountry.h"

#include <algorithm>
#include <array>

namespace corvane {

namespace {

// Rows come from MidTable.inc, and the lookup binary-searches them, which is why the asserts below
// demand strict MID order.
constexpr MidCountry kMidTable[] = {
#include "MidTable.inc"
};

// This row is returned when no table row has the MID; its names follow the language like those of
// any other row.
constexpr MidCountry kUnknown{0, "Unknown Country", "未知國家", "未知国家"};

// Uses >=, so a repeated MID fails the check as well as a row that is out of order.
constexpr bool sortedByMid() {
    for (std::size_t i = 1; i < std::size(kMidTable); ++i) {
        if (kMidTable[i - 1].mid >= kMidTable[i].mid) {
            return false;
        }
    }
    return true;
}
static_assert(std::size(kMidTable) == 275, "one row for every MID of the table");
static_assert(sortedByMid(), "rows in MID order, each MID once");

std::string_view nameIn(const MidCountry& row, MidLanguage language) {
    switch (language) {
        case MidLanguage::TraditionalChinese: return row.traditionalChinese;
        case MidLanguage::SimplifiedChinese: return row.simplifiedChinese;
        case MidLanguage::English: break;
    }
    return row.english;
}

}  // namespace

// Example: 412345678 is at least 100000000, so its MID is 412345678 / 1000000 = 412; 2301234 is
// below 10000000, giving 230.
std::uint32_t MidOf(std::uint32_t mmsi) {
    if (mmsi < 10000000U) {
        return mmsi / 10000U;
    }
    if (mmsi < 100000000U) {
        return mmsi / 100000U;
    }
    return mmsi / 1000000U;
}

// The result is inverted: false means a row was found.
bool MidToCountry(std::uint32_t mmsi, std::string_view& text, MidLanguage language) {
    const std::uint32_t mid = MidOf(mmsi);
    const auto* end = std::end(kMidTable);
    // lower_bound yields the first row whose MID is not below the sought one; only an equal MID
    // counts as found.
    const auto* row = std::lower_bound(std::begin(kMidTable), end, mid,
                                       [](const MidCountry& r, std::uint32_t m) { return r.mid < m; });
    if (row == end || row->mid != mid) {
        text = nameIn(kUnknown, language);
        return true;
    }
    text = nameIn(*row, language);
    return false;
}

std::span<const MidCountry> MidTable() { return kMidTable; }

}  // namespace corvane
