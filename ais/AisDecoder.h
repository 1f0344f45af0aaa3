// Table-driven AIS message decoder: payload bits -> packed DecodedMessage record.
#pragma once
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "AisPayload.h"
#include "MessageLayouts.h"
#include "Variant.h"

namespace corvane {

// The packed record of one decoded message: the layout's fields one after another in the storage
// form of their op (1, 2 or 4 bytes little-endian, 32-bit floats, text with a terminating zero,
// binary bytes), no padding. Byte 0 is the type, byte 1 the repeat indicator, bytes 2-5 the MMSI.
struct DecodedMessage {
    static constexpr std::size_t kSize = 175;
    std::array<std::uint8_t, kSize> bytes{};

    std::uint8_t type() const { return bytes[0]; }
    std::uint8_t repeat() const { return bytes[1]; }
    std::uint32_t mmsi() const { return load32(2); }

    // The value of a scalar field, read in the storage size of its op.
    std::uint32_t unsignedAt(FieldRef f) const {
        switch (storedSize(f.op)) {
        case 1: return bytes[f.offset];
        case 2: return load16(f.offset);
        default: return load32(f.offset);
        }
    }
    float floatAt(FieldRef f) const { return std::bit_cast<float>(load32(f.offset)); }
    // A text field: the characters up to its terminating zero (or the end of the record).
    std::string_view textAt(FieldRef f) const {
        if (f.offset >= kSize) return {};
        const auto* start = reinterpret_cast<const char*>(bytes.data() + f.offset);
        const std::size_t room = kSize - f.offset;
        const void* nul = std::memchr(start, 0, room);
        return {start, nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - start) : room};
    }
    // Bytes from a field's offset to the end of the record (binary data).
    std::span<const std::uint8_t> bytesFrom(FieldRef f) const {
        if (f.offset >= kSize) return {};
        return std::span<const std::uint8_t>(bytes).subspan(f.offset);
    }

private:
    std::uint16_t load16(std::size_t at) const {
        return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
    }
    std::uint32_t load32(std::size_t at) const {
        return static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
               (static_cast<std::uint32_t>(bytes[at + 2]) << 16) | (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
    }
};
static_assert(std::is_trivially_copyable_v<DecodedMessage>);

// Every fixed part of every layout fits into the record with room to spare.
static_assert(maxFixedRecordSize() <= DecodedMessage::kSize);

// MMSI ranges the system tells apart (tested in this order).
enum class MmsiClass : std::uint8_t {
    CoastStation = 0,
    Sart = 5,
    MobDevice = 6,
    Epirb = 7,
    Ship = 8,
};

MmsiClass classifyMmsi(std::uint32_t mmsi);

// Character code of a six-bit value: 0 '@', 1 'A' ... 31 '_', 32 ' ' ... 63 '?'.
constexpr char sixBitToChar(std::uint8_t v) {
    v &= 0x3F;
    return static_cast<char>(v < 32 ? v + 64 : v);
}

// Unsigned value of `width` bits (1 to 32) from bit `position`, first bit most significant. Bytes
// beyond the end of `buffer` read as zero, so no position can read outside it.
// Inline, as the decoder reads every field and every text character through it.
inline std::uint32_t readBits(std::span<const std::uint8_t> buffer, std::size_t position, unsigned width) {
    if (width == 0 || width > 32) return 0;
    const std::size_t first = position / 8;
    if (first + 8 <= buffer.size()) {
        // Inside the buffer: one 64-bit big-endian window, one load.
        std::uint64_t word = 0;
        std::memcpy(&word, buffer.data() + first, sizeof word);
        if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
        return static_cast<std::uint32_t>((word << (position % 8)) >> (64u - width));
    }
    // Up to five bytes hold the field; those past the end of the buffer are zero bits.
    std::uint64_t window = 0;
    for (std::size_t i = 0; i < 5; ++i) {
        const std::size_t at = first + i;
        window = (window << 8) | (at < buffer.size() ? buffer[at] : 0u);
    }
    const unsigned shift = 40u - static_cast<unsigned>(position % 8) - width;
    return static_cast<std::uint32_t>((window >> shift) & ((std::uint64_t{1} << width) - 1u));
}

// Two's complement of the field width.
constexpr std::int32_t signExtend(std::uint32_t raw, unsigned width) {
    if (width == 0 || width >= 32) return static_cast<std::int32_t>(raw);
    const std::uint32_t signBit = 1u << (width - 1);
    return (raw & signBit) ? static_cast<std::int32_t>(raw | ~((signBit << 1) - 1u)) : static_cast<std::int32_t>(raw);
}

// The layout that decodes `payload`, or null when its type has none (type 0, above 26; for the
// configuration program above 24). Types 24, 25 and 26 pick their sub-layout from bit 38.
const MessageLayout* selectLayout(const AisPayload& payload, Variant variant = Variant::Viewer);

// Zero-fills `out` and decodes `payload` into it. False when there is no layout or the bit count
// is 1 or less.
bool decodeMessage(const AisPayload& payload, DecodedMessage& out, Variant variant = Variant::Viewer);

}  // namespace corvane
