// Reader of the GEO item file (named seas, straits, capes, islands, ports and towns), the scale
// filter and the de-cluttering of the collected names.
#pragma once

#include "ByteSource.h"

#include <cstdint>
#include <string>
#include <vector>

namespace corvane {

inline constexpr std::size_t kGeoNameMaxBytes = 99;       // name room of the 124-byte in-memory entry
inline constexpr std::size_t kGeoMaxItemsPerRedraw = 1000;
inline constexpr int kGeoEnglish = 0;  // language code of the English name

struct GeoHeader {
    std::int32_t north = 0;   // x latitude scale
    std::int32_t south = 0;
    std::int32_t east = 0;    // x longitude scale
    std::int32_t west = 0;
    std::int32_t latScale = 0;
    std::int32_t lonScale = 0;
    int columns = 0;
    int rows = 0;
};

struct GeoItem {
    std::uint8_t classByte = 0;     // class in bits 0-5, scale category in bits 6-7
    std::int32_t lon = 0;           // x longitude scale
    std::int32_t lat = 0;           // x latitude scale
    std::string name;               // UTF-8, at most 99 bytes

    int itemClass() const { return classByte & 0x3F; }
    int category() const { return classByte >> 6; }
};

bool readGeoHeader(ByteSource& source, GeoHeader& header);

// Whether an item of this class byte is shown at scale level L.
bool geoScaleFilter(std::uint8_t classByte, int level);

struct GeoViewBox {
    double west = 0;
    double east = 0;
    double south = 0;
    double north = 0;
};

// Items of the cells under the view box that pass the scale filter, in cell order, with the name in
// the given language (0 English, 1 Traditional Chinese, 2 Simplified Chinese); an item without a
// name in that language has its English name, and one without either its first name.
std::vector<GeoItem> collectGeoItems(ByteSource& source, const GeoHeader& header, const GeoViewBox& box, int level,
                                     int language, std::size_t maxItems = kGeoMaxItemsPerRedraw);

// Shown flag per item after the collision de-cluttering of scale level L.
std::vector<bool> declutterGeoItems(const std::vector<GeoItem>& items, int level);

}  // namespace corvane
