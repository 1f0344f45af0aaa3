// Builds AisPayloads from armoured payload text or bit strings for tests.
#pragma once
#include <cstdint>
#include <string_view>

#include "AisPayload.h"

namespace corvane::test {

// Six-bit de-armouring of a payload text (the characters of a VDM payload field).
inline AisPayload payloadFrom(std::string_view armoured, int fillBits = 0) {
    AisPayload p;
    std::size_t bit = 0;
    for (char ch : armoured) {
        int v = static_cast<unsigned char>(ch) - 48;
        if (v > 40) v -= 8;
        for (int i = 5; i >= 0; --i, ++bit)
            if ((v >> i) & 1) p.bits[bit / 8] |= static_cast<std::uint8_t>(0x80 >> (bit % 8));
    }
    p.bitCount = static_cast<std::uint16_t>(armoured.size() * 6 - static_cast<std::size_t>(fillBits));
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
