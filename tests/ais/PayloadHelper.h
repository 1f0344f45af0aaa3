// Builds AisPayloads from armoured payload text or bit strings for tests.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "AisPayload.h"
#include "SentenceLayer.h"
#include "Text.h"

namespace corvane::test {

// The payload of one sentence group, de-armoured by the sentence layer.
inline AisPayload payloadFrom(std::string_view armoured, int fillBits = 0, Variant variant = Variant::Viewer) {
    AssemblySlot slot;
    assignText(slot.payload, armoured);
    slot.payloadLength = static_cast<std::uint16_t>(std::min(armoured.size(), slot.payload.size() - 1));
    slot.fillBits = static_cast<std::uint8_t>(fillBits);
    AisPayload p;
    [[maybe_unused]] const bool ok = DearmorPayload(variant, slot, p);
    return p;
}

// A payload written field by field, most significant bit first.
class PayloadBuilder {
public:
    PayloadBuilder& put(std::uint64_t value, unsigned width) {
        for (unsigned i = width; i-- > 0; ++bit_)
            if (i < 64 && bit_ / 8 < payload_.bits.size() && ((value >> i) & 1u)) payload_.bits[bit_ / 8] |= static_cast<std::uint8_t>(0x80 >> (bit_ % 8));
        return *this;
    }
    PayloadBuilder& putSigned(std::int64_t value, unsigned width) { return put(static_cast<std::uint64_t>(value) & ((1ull << width) - 1), width); }
    PayloadBuilder& text(std::string_view s, std::size_t chars) {
        for (std::size_t i = 0; i < chars; ++i) {
            const unsigned char c = i < s.size() ? static_cast<unsigned char>(s[i]) : '@';
            put(c >= 64 ? c - 64u : c, 6);
        }
        return *this;
    }
    std::size_t bits() const { return bit_; }
    // The payload with the bit count written so far (or a given one).
    AisPayload build() const { return build(bit_); }
    AisPayload build(std::size_t bitCount) const {
        AisPayload p = payload_;
        // Bits behind the bit count are zero, as the sentence layer delivers them.
        for (std::size_t b = bitCount; b < p.bits.size() * 8; ++b) p.bits[b / 8] &= static_cast<std::uint8_t>(~(0x80 >> (b % 8)));
        p.bitCount = static_cast<std::uint16_t>(bitCount);
        return p;
    }

private:
    AisPayload payload_;
    std::size_t bit_ = 0;
};

}  // namespace corvane::test
