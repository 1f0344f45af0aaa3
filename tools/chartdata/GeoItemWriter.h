// Reads the project's table of named chart items and writes the viewer's GEO item file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::chartdata {

inline constexpr std::int32_t kGeoScale = 1'000'000;   // units per degree of latitude and longitude
inline constexpr std::size_t kGeoMaxItemBytes = 500;

struct GeoTableItem {
    int itemClass = 0;      // 0..63
    int category = 0;       // 0..3: the widest scale level the item is shown at
    double lon = 0;
    double lat = 0;
    std::array<std::string, 3> names;   // English, Traditional Chinese, Simplified Chinese (UTF-8)
    int line = 0;
};

// Table lines: class TAB category TAB longitude TAB latitude TAB English TAB Traditional TAB
// Simplified. '#' starts a comment line. Bad lines are reported in errors and skipped.
std::vector<GeoTableItem> parseGeoTable(std::string_view text, std::vector<std::string>& errors);

// One item in the file's layout (length, class byte, position, name directory, names), names cut at
// a UTF-8 boundary so that the item stays within 500 bytes.
std::vector<std::uint8_t> encodeGeoItem(const GeoTableItem& item);

bool writeGeoItems(const std::string& path, const std::vector<GeoTableItem>& items, std::string& error);

}  // namespace corvane::chartdata
