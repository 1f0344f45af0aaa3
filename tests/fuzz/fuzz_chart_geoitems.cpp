// Fuzz target: the GEO item file, collected and de-cluttered the way a redraw does.
#include "chart/GeoItemFile.h"

#include <cstddef>
#include <cstdint>
#include <span>

// Lets the declutter results reach the return value, so the collection and declutter work counts
// toward the result.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    corvane::MemoryByteSource src(std::as_bytes(std::span(data, size)));
    corvane::GeoHeader header;
    if (!corvane::readGeoHeader(src, header)) return 0;
    // Besides a corner box, two boxes run past 180 degrees and one past 90, so out-of-range view
    // limits reach the collector as well.
    const corvane::GeoViewBox boxes[] = {{-180, -170, 80, 90}, {170, 190, -20, -10}, {-185, -175, 88, 91}};
    std::size_t shown = 0;
    int level = 0;
    for (const auto& box : boxes) {
        for (int language = 0; language < 3; ++language) {
            const auto items = corvane::collectGeoItems(src, header, box, level, language);
            for (bool s : corvane::declutterGeoItems(items, level)) shown += s ? 1 : 0;
            // Stepping by 7 modulo 15 gives the nine calls the levels 0, 7, 14, 6, 13, 5, 12, 4,
            // 11.
            level = (level + 7) % 15;
        }
    }
    return shown > size ? 1 : 0;
}
