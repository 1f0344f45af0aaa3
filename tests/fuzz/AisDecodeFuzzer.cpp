// Fuzz target: decodeMessage and updateTarget on arbitrary payload bits and bit counts.
//
// Input: byte 0 selects the program (even viewer, odd configuration program), bytes 1-2 are the
// bit count (little-endian, any value), the rest are the payload bytes. The bits behind the bit
// count are left as they come: the decoder must stay inside its buffers either way.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "AisDecoder.h"
#include "TargetGeometry.h"
#include "TargetTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvane;
    if (size < 3) return 0;
    const Variant variant = (data[0] & 1) != 0 ? Variant::Config : Variant::Viewer;
    AisPayload payload;
    payload.bitCount = static_cast<std::uint16_t>(data[1] | data[2] << 8);
    std::copy_n(data + 3, std::min(size - 3, payload.bits.size()), payload.bits.begin());

    DecodedMessage message;
    if (!decodeMessage(payload, message, variant)) return 0;
    struct Context {
        explicit Context(Variant v) : table(v) { table.mobDevices = &noDevices; }
        NoMobDevices noDevices;
        TargetTable table;
    };
    auto context = std::make_unique<Context>(variant);
    TargetTable& table = context->table;
    initTargetTable(table, {});
    // Twice as a target: the second report takes the branches that depend on what the slot holds.
    for (const bool own : {false, true, false}) {
        const int slot = updateTarget(table, message, own, {});
        if (slot >= 0) updateTargetGeometry(table, static_cast<std::size_t>(slot), 4.0f, 52.0f, 10.0f);
    }
    return 0;
}
