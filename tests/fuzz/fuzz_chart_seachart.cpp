// Fuzz target: a coastline file of the world sea chart, read the way a redraw reads it.
#include "chart/SeaChartFile.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    corvane::MemoryByteSource src(std::as_bytes(std::span(data, size)));
    corvane::SeaChartReader reader(src);
    // A source whose header does not open ends the input here, because cellsOf and cellEntry are
    // only reached with an opened reader.
    if (!reader.open()) return 0;
    const auto& h = reader.header();
    // The first box spans all longitudes between the header's own south and north limits; the
    // other two cross 180 east and 180 west.
    const double boxes[][4] = {{-180, 180, h.south, h.north}, {100, 200, -10, 40}, {-200, -170, -30, 0}};
    std::int64_t points = 0;
    for (const auto& b : boxes) {
        const auto range = reader.cellsOf(b[0], b[1], b[2], b[3]);
        bool ok = true;
        // Once an entry reports an error or a record fails to read, ok stops both loops for this
        // box and the next box starts fresh.
        for (int row = range.firstRow; ok && row <= range.lastRow; ++row) {
            for (int col = range.firstColumn; ok && col <= range.lastColumn; ++col) {
                std::uint32_t offset = 0;
                switch (reader.cellEntry(row, col, offset)) {
                case corvane::SeaChartReader::Entry::Record:
                    ok = reader.readRecord(offset, [&](std::span<const std::int32_t> ll) {
                        // Counting odd coordinates makes every point of each record be read, so
                        // the whole span is touched.
                        for (std::size_t i = 0; i < ll.size(); ++i) points += ll[i] & 1;
                    });
                    break;
                case corvane::SeaChartReader::Entry::Error: ok = false; break;
                default: break;
                }
            }
        }
    }
    return points < 0 ? 1 : 0;
}
