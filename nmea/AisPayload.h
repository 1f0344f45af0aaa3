// The de-armoured bits of one AIS radio message, handed from the sentence layer to the decoder.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "Variant.h"

namespace corvane {

// Bit 0 of the message is the most significant bit of bits[0]; every byte behind the valid bits
// is zero, so a field that runs past the end reads zero bits.
struct AisPayload {
    static constexpr std::size_t kViewerBytes = 170;  // 5-slot message: 168 chars * 6 bits = 126 bytes
    static constexpr std::size_t kConfigBytes = 127;
    std::array<std::uint8_t, kViewerBytes> bits{};
    std::uint16_t bitCount = 0;

    static constexpr std::size_t capacity(Variant v) { return v == Variant::Viewer ? kViewerBytes : kConfigBytes; }
};

}  // namespace corvane
