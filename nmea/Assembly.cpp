// Multi-sentence assembly of encapsulated AIS messages and six-bit de-armouring.
#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>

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

// One received fragment: the fields of the slot it starts or continues, its payload still in the
// sentence record (not copied until it is kept).
struct Fragment {
    std::array<char, 4> formatter{};
    std::uint32_t destinationMmsi = 0;
    std::uint8_t fragmentCount = 0;
    std::uint8_t lastFragment = 0;
    std::uint8_t sequenceId = 0;
    char channel = 0;
    std::uint8_t messageId = 0;
    std::uint8_t fillBits = 0;
    const char* payload = nullptr;
    std::uint16_t payloadLength = 0;
};

// Copies `n` payload characters (at most a slot's buffer) and a NUL into `dst`.
void copyPayload(AssemblySlot& dst, const char* payload, std::size_t n) {
    n = std::min(n, kViewerAssembledChars);
    std::copy_n(payload, n, dst.payload.data());
    dst.payload[n] = '\0';
    dst.payloadLength = static_cast<std::uint16_t>(n);
}

// Copies a slot (without the unused tail of its payload buffer), or makes a slot of a fragment.
template <class Source>
void copySlot(AssemblySlot& dst, const Source& src) {
    dst.formatter = src.formatter;
    dst.destinationMmsi = src.destinationMmsi;
    dst.fragmentCount = src.fragmentCount;
    dst.lastFragment = src.lastFragment;
    dst.sequenceId = src.sequenceId;
    dst.channel = src.channel;
    dst.messageId = src.messageId;
    dst.fillBits = src.fillBits;
    if constexpr (std::is_same_v<Source, AssemblySlot>) {
        dst.complete = src.complete;
        dst.reserved = src.reserved;
        copyPayload(dst, src.payload.data(), src.payloadLength);
    } else {
        dst.complete = 0;
        dst.reserved = 0;
        copyPayload(dst, src.payload, src.payloadLength);
    }
}

// The assembled payload text each program holds: 175 characters in the viewer, 172 in the
// configuration program (a five-slot AIS message needs 168).
std::size_t assembledLimit(Variant variant) {
    return variant == Variant::Viewer ? kViewerAssembledChars : kConfigAssembledChars;
}

// A slot holds a message under assembly while its last fragment number is set.
bool inProgress(const AssemblySlot& slot) { return slot.lastFragment != 0; }

// The fragment of the sentence.
Fragment fragmentOf(const NmeaSentence& s) {
    const auto& e = s.body.encapsulated;
    const std::uint32_t f = s.formatterKey();
    Fragment fragment;
    fragment.formatter = s.formatter;
    fragment.destinationMmsi = f == FormatterKey("ABM") ? e.destinationMmsi : 0U;
    fragment.fragmentCount = static_cast<std::uint8_t>(e.fragmentCount);
    fragment.lastFragment = static_cast<std::uint8_t>(e.fragmentNumber);
    fragment.sequenceId = static_cast<std::uint8_t>(e.sequenceId);
    fragment.channel = e.channel;
    fragment.messageId =
        (f == FormatterKey("ABM") || f == FormatterKey("BBM")) ? static_cast<std::uint8_t>(e.messageId) : std::uint8_t{0};
    fragment.fillBits = static_cast<std::uint8_t>(e.fillBits);
    fragment.payload = e.payload.data();
    fragment.payloadLength = static_cast<std::uint16_t>(std::min<std::size_t>(e.payloadLength, kMaxPayloadChars));
    return fragment;
}

// Fragments of one message share the channel and the sequential id: a receiver interleaves the
// messages of both channels, and without them part 2 of one message would complete part 1 of
// another (one ship's MMSI with another's destination).
bool sameStream(const AssemblySlot& a, const Fragment& b) {
    return a.channel == b.channel && a.sequenceId == b.sequenceId;
}

bool continues(const AssemblySlot& slot, const Fragment& fragment) {
    return inProgress(slot) && sameStream(slot, fragment) && slot.messageId == fragment.messageId &&
           slot.fragmentCount == fragment.fragmentCount && slot.destinationMmsi == fragment.destinationMmsi &&
           fragment.lastFragment == slot.lastFragment + 1;
}

}  // namespace

// Both programs keep four rings of ten slots, one ring per formatter, so up to ten messages of a
// formatter are assembled side by side, each keyed by channel and sequential id. A fragment 1
// starts a message: it replaces a partial message of the same channel and sequential id (whose
// remaining parts were lost), else takes a free slot, else the oldest. Any other fragment must
// continue a message of its channel and sequential id with the next number, or it is dropped. A
// message longer than the program's buffer is more fragments than AIS allows: dropped, never
// overrun. A complete message leaves its slot; the viewer hands on VDM and VDO, the
// configuration program every formatter (it accepts a complete ABM or BBM undecoded).
bool AssembleFragment(SentenceLayer& layer, AssemblySlot& out) {
    const auto& s = layer.sentence;
    const std::uint32_t f = s.formatterKey();
    const int ring = ringIndex(f);
    if (ring < 0) {
        return false;
    }
    const Fragment fragment = fragmentOf(s);
    const std::size_t limit = assembledLimit(layer.variant);
    const auto drop = [&layer] {
        layer.lastReject = RejectReason::Payload;
        return false;
    };
    if (fragment.fragmentCount < 1 || fragment.lastFragment < 1 || fragment.lastFragment > fragment.fragmentCount ||
        fragment.payloadLength > limit) {
        return drop();
    }
    auto& r = layer.rings.rings[static_cast<std::size_t>(ring)];
    const bool hands = layer.variant == Variant::Config || delivers(f);
    if (fragment.fragmentCount == 1) {
        copySlot(out, fragment);
        return hands;
    }
    if (fragment.lastFragment == 1) {
        std::size_t at = r.slots.size();
        for (std::size_t i = 0; i < r.slots.size() && at == r.slots.size(); ++i) {
            if (inProgress(r.slots[i]) && sameStream(r.slots[i], fragment)) {
                at = i;
            }
        }
        for (std::size_t k = 0; k < r.slots.size() && at == r.slots.size(); ++k) {
            const std::size_t i = (r.current + k) % r.slots.size();
            if (!inProgress(r.slots[i])) {
                at = i;
            }
        }
        if (at == r.slots.size()) {
            at = r.current % r.slots.size();
        }
        copySlot(r.slots[at], fragment);
        r.current = static_cast<std::uint8_t>((at + 1) % r.slots.size());
        return false;
    }
    AssemblySlot* slot = nullptr;
    for (auto& candidate : r.slots) {
        if (continues(candidate, fragment)) {
            slot = &candidate;
            break;
        }
    }
    if (slot == nullptr) {
        // A part was lost: the partial message of its channel and sequential id cannot complete.
        for (auto& candidate : r.slots) {
            if (inProgress(candidate) && sameStream(candidate, fragment)) {
                candidate = AssemblySlot{};
            }
        }
        return drop();
    }
    if (slot->payloadLength + fragment.payloadLength > limit) {
        *slot = AssemblySlot{};
        return drop();
    }
    std::copy_n(fragment.payload, fragment.payloadLength, slot->payload.data() + slot->payloadLength);
    slot->payloadLength = static_cast<std::uint16_t>(slot->payloadLength + fragment.payloadLength);
    slot->payload[slot->payloadLength] = '\0';
    slot->lastFragment = fragment.lastFragment;
    // The fill bits belong to the end of the message: they come with its last fragment.
    slot->fillBits = fragment.fillBits;
    if (slot->lastFragment != slot->fragmentCount) {
        return false;
    }
    copySlot(out, *slot);
    *slot = AssemblySlot{};
    return hands;
}

namespace {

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
