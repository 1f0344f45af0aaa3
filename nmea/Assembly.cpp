// Multi-sentence assembly of encapsulated AIS messages and six-bit de-armouring.
#include <algorithm>
#include <array>
#include <cstring>

#include "SentenceLayer.h"

namespace corvane {

namespace {

int ringIndex(std::uint32_t formatter) {
    switch (formatter) {
        case FormatterKey("ABM"): return 0;
        case FormatterKey("BBM"): return 1;
        case FormatterKey("VDM"): return 2;
        case FormatterKey("VDO"): return 3;
        default: return -1;
    }
}

bool delivers(std::uint32_t formatter) { return formatter == FormatterKey("VDM") || formatter == FormatterKey("VDO"); }

// Four characters (24 bits) into three bytes, first character in the top six bits. Characters
// beyond `n` count as 0. False on a character that is not six-bit armour.
bool dearmorGroup(const char* chars, std::size_t n, std::uint8_t* bytes, std::size_t byteCount) {
    std::uint8_t v[4] = {0, 0, 0, 0};
    if (n >= 4) {
        v[0] = DearmorChar(chars[0]);
        v[1] = DearmorChar(chars[1]);
        v[2] = DearmorChar(chars[2]);
        v[3] = DearmorChar(chars[3]);
    } else {
        for (std::size_t i = 0; i < n; ++i) {
            v[i] = DearmorChar(chars[i]);
        }
    }
    if (((v[0] | v[1] | v[2] | v[3]) & 0xC0U) != 0) {
        return false;  // 255 marks an invalid character
    }
    const std::uint32_t group = (std::uint32_t{v[0]} << 18) | (std::uint32_t{v[1]} << 12) | (std::uint32_t{v[2]} << 6) | v[3];
    const std::uint8_t out[3] = {static_cast<std::uint8_t>(group >> 16), static_cast<std::uint8_t>(group >> 8),
                                 static_cast<std::uint8_t>(group)};
    std::copy_n(out, byteCount, bytes);
    return true;
}

// Copies a slot without the unused tail of its payload buffer.
void copySlot(AssemblySlot& dst, const AssemblySlot& src) {
    dst.formatter = src.formatter;
    dst.destinationMmsi = src.destinationMmsi;
    dst.fragmentCount = src.fragmentCount;
    dst.lastFragment = src.lastFragment;
    dst.sequenceId = src.sequenceId;
    dst.channel = src.channel;
    dst.messageId = src.messageId;
    dst.complete = src.complete;
    dst.fillBits = src.fillBits;
    dst.reserved = src.reserved;
    const std::size_t n = std::min<std::size_t>(src.payloadLength, kViewerAssembledChars);
    std::copy_n(src.payload.data(), n, dst.payload.data());
    dst.payload[n] = '\0';
    dst.payloadLength = static_cast<std::uint16_t>(n);
}

// Appends a fragment's payload behind `length` characters; the caller has checked that it fits.
template <std::size_t N>
void appendPayload(std::array<char, N>& payload, std::uint16_t& length, const EncapsulatedBody& e) {
    const std::size_t n = std::min<std::size_t>(e.payloadLength, N - 1 - std::min<std::size_t>(length, N - 1));
    std::copy_n(e.payload.data(), n, payload.data() + length);
    length = static_cast<std::uint16_t>(length + n);
    payload[length] = '\0';
}

// Viewer: four rings of ten slots, one ring per formatter.
bool assembleViewer(SentenceLayer& layer, AssemblySlot& out) {
    const auto& s = layer.sentence;
    const auto& e = s.body.encapsulated;
    const std::uint32_t f = s.formatterKey();
    const int ring = ringIndex(f);
    if (ring < 0) {
        return false;
    }
    auto& r = layer.rings.rings[static_cast<std::size_t>(ring)];
    auto& slot = r.slots[r.current % r.slots.size()];
    if (slot.complete != 0) {
        return false;
    }
    const auto destination = f == FormatterKey("ABM") ? e.destinationMmsi : 0U;
    const auto messageId = (f == FormatterKey("ABM") || f == FormatterKey("BBM")) ? static_cast<std::uint8_t>(e.messageId) : std::uint8_t{0};
    const auto count = static_cast<std::uint8_t>(e.fragmentCount);
    const auto number = static_cast<std::uint8_t>(e.fragmentNumber);
    if (number == 1) {
        slot.complete = 0;
        slot.reserved = 0;
        slot.formatter = s.formatter;
        slot.destinationMmsi = destination;
        slot.fragmentCount = count;
        slot.lastFragment = number;
        slot.sequenceId = static_cast<std::uint8_t>(e.sequenceId);
        slot.channel = e.channel;
        slot.messageId = messageId;
        slot.fillBits = static_cast<std::uint8_t>(e.fillBits);
        std::copy_n(e.payload.data(), e.payloadLength, slot.payload.data());
        slot.payload[e.payloadLength] = '\0';
        slot.payloadLength = e.payloadLength;
    } else {
        // The sequential id tells the messages of the two channels apart: a receiver interleaves
        // them, and without it part 2 of one message would complete part 1 of another (a type 5
        // with one ship's name and another's destination).
        const bool continues = messageId == slot.messageId && count == slot.fragmentCount &&
                               destination == slot.destinationMmsi && number == slot.lastFragment + 1 &&
                               static_cast<std::uint8_t>(e.sequenceId) == slot.sequenceId;
        // A message longer than the slot's 175 characters is more fragments than AIS allows: the
        // slot is dropped rather than overrun.
        if (!continues || slot.payloadLength + e.payloadLength > kViewerAssembledChars) {
            slot = AssemblySlot{};
            layer.lastReject = RejectReason::Payload;
            return false;
        }
        appendPayload(slot.payload, slot.payloadLength, e);
        slot.lastFragment = number;
        // The fill bits belong to the end of the message: they come with its last fragment.
        slot.fillBits = static_cast<std::uint8_t>(e.fillBits);
    }
    if (slot.lastFragment != slot.fragmentCount) {
        return false;
    }
    r.current = static_cast<std::uint8_t>((r.current + 1) % r.slots.size());
    slot.complete = 1;
    if (!delivers(f)) {
        return false;
    }
    slot.complete = 0;
    copySlot(out, slot);
    return true;
}

// Configuration program: one slot for every formatter; a complete ABM or BBM is also handed on.
bool assembleConfig(SentenceLayer& layer, AssemblySlot& out) {
    const auto& s = layer.sentence;
    const auto& e = s.body.encapsulated;
    const std::uint32_t f = s.formatterKey();
    if (ringIndex(f) < 0) {
        return false;
    }
    auto& slot = layer.configSlot;
    const auto count = static_cast<std::uint8_t>(e.fragmentCount);
    const auto number = static_cast<std::uint8_t>(e.fragmentNumber);
    const bool continues = s.formatter == slot.formatter && count == slot.fragmentCount &&
                           e.sequenceId == slot.sequenceId && number == slot.lastFragment + 1;
    bool complete = false;
    if (continues) {
        // A message longer than the slot's 172 characters cannot be a real one: drop it.
        if (slot.payloadLength + e.payloadLength > kConfigAssembledChars) {
            slot = ConfigAssemblySlot{};
            layer.lastReject = RejectReason::Payload;
            return false;
        }
        appendPayload(slot.payload, slot.payloadLength, e);
        slot.lastFragment = number;
        complete = number == count;
        if (complete) {
            slot.fillBits = static_cast<std::uint8_t>(e.fillBits);
        }
    } else {
        slot = ConfigAssemblySlot{};
        slot.fragmentCount = count;
        slot.lastFragment = number;
        slot.sequenceId = e.sequenceId;
        slot.channel = e.channel;
        slot.formatter = s.formatter;
        slot.fillBits = static_cast<std::uint8_t>(e.fillBits);
        std::copy_n(e.payload.data(), e.payloadLength, slot.payload.data());
        slot.payloadLength = e.payloadLength;
        complete = number == 1 && count == 1;
    }
    if (!complete) {
        return false;
    }
    out.formatter = slot.formatter;
    out.destinationMmsi = 0;
    out.fragmentCount = slot.fragmentCount;
    out.lastFragment = slot.lastFragment;
    out.sequenceId = static_cast<std::uint8_t>(slot.sequenceId);
    out.channel = slot.channel;
    out.messageId = 0;
    out.complete = 0;
    out.fillBits = slot.fillBits;
    out.reserved = 0;
    std::copy_n(slot.payload.data(), slot.payloadLength, out.payload.data());
    out.payload[slot.payloadLength] = '\0';
    out.payloadLength = slot.payloadLength;
    return true;
}

// `groups` groups of four characters into three bytes each; false on a character that is not
// six-bit armour. The caller has checked that the bytes fit.
bool dearmorWholeGroups(const char* chars, std::size_t groups, std::uint8_t* bytes) {
    std::uint8_t invalid = 0;  // collects bits 6 and 7 of every value: set only by 255
    for (std::size_t g = 0; g < groups; ++g, chars += 4, bytes += 3) {
        const std::uint8_t a = DearmorChar(chars[0]);
        const std::uint8_t b = DearmorChar(chars[1]);
        const std::uint8_t c = DearmorChar(chars[2]);
        const std::uint8_t d = DearmorChar(chars[3]);
        invalid |= static_cast<std::uint8_t>(a | b | c | d);
        bytes[0] = static_cast<std::uint8_t>((a << 2) | (b >> 4));
        bytes[1] = static_cast<std::uint8_t>((b << 4) | (c >> 2));
        bytes[2] = static_cast<std::uint8_t>((c << 6) | d);
    }
    return (invalid & 0xC0U) == 0;
}

// Zeroes the fill bits of the last character, so every bit behind the message reads 0.
void clearBehind(AisPayload& payload) {
    const std::size_t full = payload.bitCount / 8;
    const unsigned partial = payload.bitCount % 8;
    if (full < payload.bits.size() && partial != 0) {
        payload.bits[full] = static_cast<std::uint8_t>(payload.bits[full] & (0xFF00U >> partial));
    }
    const std::size_t from = full + (partial != 0 ? 1 : 0);
    if (from < payload.bits.size()) {
        std::fill(payload.bits.begin() + static_cast<std::ptrdiff_t>(from), payload.bits.end(), std::uint8_t{0});
    }
}

}  // namespace

bool AssembleFragment(SentenceLayer& layer, AssemblySlot& out) {
    return layer.variant == Variant::Viewer ? assembleViewer(layer, out) : assembleConfig(layer, out);
}

std::uint8_t ArmorSixBit(std::uint8_t value) {
    if (value <= 39) return static_cast<std::uint8_t>(value + 48);
    if (value <= 63) return static_cast<std::uint8_t>(value + 56);
    return 255;
}

namespace {

constexpr std::uint8_t dearmorValue(std::uint8_t u) {
    if (u < '0' || u > 'w' || (u >= 'X' && u <= '_')) {
        return 255;
    }
    auto sum = static_cast<std::uint8_t>(u + 0x28);
    sum = static_cast<std::uint8_t>(sum > 128 ? sum + 0x20 : sum + 0x28);
    return static_cast<std::uint8_t>(sum & 0x3F);
}

constexpr std::array<std::uint8_t, 256> kDearmor = [] {
    std::array<std::uint8_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        table[i] = dearmorValue(static_cast<std::uint8_t>(i));
    }
    return table;
}();

}  // namespace

std::uint8_t DearmorChar(char c) { return kDearmor[static_cast<std::uint8_t>(c)]; }

bool DearmorPayload(Variant variant, const AssemblySlot& slot, AisPayload& payload) {
    // The bytes are written in place and everything behind them zeroed at the end; a failure
    // leaves the payload cleared.
    payload.bitCount = 0;
    const auto fail = [&payload] {
        payload = AisPayload{};
        return false;
    };
    const std::size_t n = std::min<std::size_t>(slot.payloadLength, slot.payload.size());
    const char* chars = slot.payload.data();
    const std::size_t capacity = AisPayload::capacity(variant);
    if (variant == Variant::Viewer) {
        // The fill bits are part of the last character: more fill bits than payload bits is not a message.
        if (slot.fillBits > n * 6) {
            return fail();
        }
        const std::size_t bytes = (n * 6 + 7) / 8;
        if (bytes > capacity) {
            return fail();
        }
        if (!dearmorWholeGroups(chars, n / 4, payload.bits.data())) {
            return fail();
        }
        const std::size_t i = (n / 4) * 4;
        const std::size_t at = (n / 4) * 3;
        const std::size_t left = n - i;
        if (left > 0 && !dearmorGroup(chars + i, left, payload.bits.data() + at, std::min<std::size_t>(3, (left * 6 + 7) / 8))) {
            return fail();
        }
        payload.bitCount = static_cast<std::uint16_t>(n * 6 - slot.fillBits);
        clearBehind(payload);
        return true;
    }
    // Configuration program: whole bytes only, into its 127-byte buffer.
    const std::size_t i = (n / 4) * 4;
    const std::size_t at = (n / 4) * 3;
    if (at > capacity) {
        return fail();  // more whole groups than the 127-byte buffer holds
    }
    if (!dearmorWholeGroups(chars, n / 4, payload.bits.data())) {
        return fail();
    }
    std::size_t bits = at * 8;
    const std::size_t left = n - i;
    switch (slot.fillBits) {
        case 0: break;  // characters left over are ignored
        case 2:
            if (left < 3 || at + 2 > capacity || !dearmorGroup(chars + i, 3, payload.bits.data() + at, 2)) {
                return fail();
            }
            bits += 16;
            break;
        case 4:
            if (left < 2 || at + 1 > capacity || !dearmorGroup(chars + i, 2, payload.bits.data() + at, 1)) {
                return fail();
            }
            bits += 8;
            break;
        default: return fail();
    }
    payload.bitCount = static_cast<std::uint16_t>(bits);
    clearBehind(payload);
    return true;
}

}  // namespace corvane
