// Table-driven AIS message decoder: one loop walks a layout over the payload bits.
#include "AisDecoder.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace corvane {

MmsiClass classifyMmsi(std::uint32_t mmsi) {
    if (mmsi >= 970000000u && mmsi <= 970999999u) return MmsiClass::Sart;
    if (mmsi >= 972000000u && mmsi <= 972999999u) return MmsiClass::MobDevice;
    if (mmsi >= 974000000u && mmsi <= 974999999u) return MmsiClass::Epirb;
    if (mmsi >= 2000000u && mmsi <= 7999999u) return MmsiClass::CoastStation;
    return MmsiClass::Ship;
}

const MessageLayout* selectLayout(const AisPayload& payload, Variant variant) {
    const std::span<const std::uint8_t> bits(payload.bits);
    const unsigned type = readBits(bits, 0, 6);
    const unsigned lastType = variant == Variant::Viewer ? 26 : 24;
    if (type == 0 || type > lastType) return nullptr;
    if (variant == Variant::Config) {
        if (type == 6) return &layouts::kConfigAddressedBinaryLayout;
        if (type == 8) return &layouts::kConfigBroadcastBinaryLayout;
        if (type == 21) return &layouts::kConfigAidToNavigationLayout;
    }
    if (type <= 23) return &layouts::kLayouts[type - 1];
    const unsigned flag = type == 24 ? readBits(bits, 38, 2) : readBits(bits, 38, 1);
    switch (type) {
    case 24: return &layouts::kLayouts[flag == 1 ? layouts::kLayout24B : layouts::kLayout24A];
    case 25: return &layouts::kLayouts[flag == 1 ? layouts::kLayout25Addressed : layouts::kLayout25Broadcast];
    default: return &layouts::kLayouts[flag == 1 ? layouts::kLayout26Addressed : layouts::kLayout26Broadcast];
    }
}

namespace {

// Writes fields into the record one after another and never past its end: a write that fits is
// one store, one that runs over the end keeps the bytes that fit.
class RecordWriter {
public:
    explicit RecordWriter(DecodedMessage& out) : bytes_(out.bytes.data()) {}

    std::size_t position() const { return pos_; }
    std::size_t room() const { return pos_ < kSize ? kSize - pos_ : 0; }

    void put8(std::uint32_t v) { putByte(static_cast<std::uint8_t>(v)); }
    void put16(std::uint32_t v) { putBytes(v, 2); }
    void put32(std::uint32_t v) { putBytes(v, 4); }
    void putFloat(float v) { put32(std::bit_cast<std::uint32_t>(v)); }
    void putByte(std::uint8_t v) {
        if (pos_ < kSize) bytes_[pos_] = v;
        ++pos_;
    }
    // Up to eight bytes held in `word`, the first in its lowest byte.
    void putBytes(std::uint64_t word, std::size_t n) {
        if (pos_ + n <= kSize) {
            std::memcpy(bytes_ + pos_, &word, n);
            pos_ += n;
            return;
        }
        for (std::size_t i = 0; i < n; ++i) putByte(static_cast<std::uint8_t>(word >> (8 * i)));
    }
    // Zeroes every byte not written.
    void zeroRest() {
        if (pos_ < kSize) std::memset(bytes_ + pos_, 0, kSize - pos_);
    }

private:
    static constexpr std::size_t kSize = DecodedMessage::kSize;
    static_assert(std::endian::native == std::endian::little, "the record stores values little-endian");
    std::uint8_t* bytes_;
    std::size_t pos_ = 0;
};

// `count` six-bit characters from bit `position` into the record, eight to a 64-bit load where
// the bytes lie inside the buffer.
void putText(std::span<const std::uint8_t> bits, std::size_t position, std::size_t count, RecordWriter& out) {
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const std::size_t at = position + 6 * i;
        if (at / 8 + 8 > bits.size()) break;
        std::uint64_t word = 0;
        std::memcpy(&word, bits.data() + at / 8, sizeof word);
        if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
        word <<= at % 8;  // the 48 bits of the eight characters lead; at most 7 bits are lost at the bottom
        std::uint64_t chars = 0;
        for (unsigned k = 0; k < 8; ++k)
            chars |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(sixBitToChar(static_cast<std::uint8_t>(word >> (58 - 6 * k))))) << (8 * k);
        out.putBytes(chars, 8);
    }
    for (; i < count; ++i)
        out.putByte(static_cast<std::uint8_t>(sixBitToChar(static_cast<std::uint8_t>(readBits(bits, position + 6 * i, 6)))));
}

float rateOfTurn(std::uint32_t raw) {
    switch (raw) {
    case 128: return 9999.0f;   // not available
    case 127: return 1001.0f;   // turning right, no rate
    case 129: return -1001.0f;  // turning left, no rate
    default: break;
    }
    const std::int32_t v = signExtend(raw, 8);
    const double rate = static_cast<double>(v) / 4.733;
    return static_cast<float>(v < 0 ? -(rate * rate) : rate * rate);
}

inline void decodeScalar(const FieldDescriptor& d, std::uint32_t raw, RecordWriter& out) {
    const double scale = static_cast<double>(d.scale);
    switch (d.op) {
    case FieldOp::UInt8:
    case FieldOp::TimeStamp: out.put8(raw); break;
    case FieldOp::UInt16: out.put16(raw); break;
    case FieldOp::Heading: out.put16(raw > 359 ? 511 : raw); break;
    case FieldOp::UnsignedScaled:
    case FieldOp::Course: out.putFloat(static_cast<float>(raw * scale)); break;
    case FieldOp::RateOfTurn: out.putFloat(rateOfTurn(raw)); break;
    case FieldOp::Longitude:
    case FieldOp::Latitude:
        out.putFloat(static_cast<float>(signExtend(raw, static_cast<unsigned>(d.width)) * scale / 60.0));
        break;
    default: out.put32(raw); break;  // UInt32, Mmsi, RadioStatus, Dimensions, Eta
    }
}

// A layout without variable blocks, decoded where the message holds every one of its fields: the
// loop below unrolled at compile time, each field's place, width and op constant.
constexpr bool isWhole(std::span<const FieldDescriptor> layout) {
    for (const auto& d : layout)
        if (d.op == FieldOp::TextToEnd || d.op == FieldOp::BinaryData) return false;
    return true;
}

constexpr std::size_t bitOffset(std::span<const FieldDescriptor> layout, std::size_t index) {
    std::size_t bits = 0;
    for (std::size_t i = 0; i < index; ++i) bits += static_cast<std::size_t>(layout[i].width);
    return bits;
}

template <const auto& Layout, std::size_t I>
inline void decodeWholeField(std::span<const std::uint8_t> bits, RecordWriter& out) {
    constexpr FieldDescriptor d = Layout[I];
    constexpr std::size_t pos = bitOffset(Layout, I);
    if constexpr (d.op == FieldOp::Text) {
        putText(bits, pos, static_cast<std::size_t>(d.width + 5) / 6, out);
        out.putByte(0);
    } else {
        decodeScalar(d, readBits(bits, pos, static_cast<unsigned>(d.width)), out);
    }
}

template <const auto& Layout>
void decodeWhole(std::span<const std::uint8_t> bits, DecodedMessage& out) {
    static_assert(isWhole(Layout));
    RecordWriter writer(out);
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (decodeWholeField<Layout, I>(bits, writer), ...);
    }(std::make_index_sequence<std::size(Layout)>());
    writer.zeroRest();
}

struct WholeDecoder {
    const FieldDescriptor* layout;  // the layout it decodes
    void (*decode)(std::span<const std::uint8_t>, DecodedMessage&);
    std::size_t bits;               // the message length it needs
};

template <const auto& Layout>
constexpr WholeDecoder whole() {
    return {Layout, &decodeWhole<Layout>, layoutBits(Layout)};
}

// The whole-message decoders of the layouts without variable blocks, in the order of kLayouts.
constexpr std::array<WholeDecoder, layouts::kLayouts.size()> kWholeDecoders = {{
    whole<layouts::kPosition>(), whole<layouts::kPosition>(), whole<layouts::kPosition>(), whole<layouts::kBaseStation>(),
    whole<layouts::kStaticVoyage>(), {}, whole<layouts::kAcknowledge>(), {}, whole<layouts::kSarAircraft>(),
    whole<layouts::kUtcInquiry>(), whole<layouts::kBaseStation>(), {}, whole<layouts::kAcknowledge>(), {},
    whole<layouts::kInterrogation>(), whole<layouts::kAssignment>(), whole<layouts::kDgnss>(), whole<layouts::kClassB>(),
    whole<layouts::kClassBExtended>(), whole<layouts::kDataLink>(), {}, whole<layouts::kChannelManagement>(),
    whole<layouts::kGroupAssignment>(), whole<layouts::kStaticPartA>(), whole<layouts::kStaticPartB>(), {}, {}, {}, {},
}};
constexpr WholeDecoder kConfigAidToNavigationDecoder = whole<layouts::kConfigAidToNavigation>();

constexpr bool wholeDecodersMatchLayouts() {
    for (std::size_t i = 0; i < kWholeDecoders.size(); ++i) {
        const auto& fields = layouts::kLayouts[i].fields;
        if (isWhole(fields) != (kWholeDecoders[i].layout != nullptr)) return false;
        if (kWholeDecoders[i].layout != nullptr && kWholeDecoders[i].layout != fields.data()) return false;
    }
    return true;
}
#ifndef __SANITIZE_ADDRESS__  // the address sanitizer makes the addresses of globals non-constant
static_assert(wholeDecodersMatchLayouts());
#endif

// The whole-message decoder of `layout`, or null.
const WholeDecoder* wholeDecoderOf(const MessageLayout* layout) {
    if (layout == &layouts::kConfigAidToNavigationLayout) return &kConfigAidToNavigationDecoder;
    // Its place in kLayouts by address (a layout outside the table lands beyond its end).
    const std::uintptr_t from = reinterpret_cast<std::uintptr_t>(layouts::kLayouts.data());
    const std::size_t index = (reinterpret_cast<std::uintptr_t>(layout) - from) / sizeof(MessageLayout);
    if (index >= kWholeDecoders.size() || layout != &layouts::kLayouts[index]) return nullptr;
    return kWholeDecoders[index].layout != nullptr ? &kWholeDecoders[index] : nullptr;
}

}  // namespace

bool decodeMessage(const AisPayload& payload, DecodedMessage& out, Variant variant) {
    const MessageLayout* layout = selectLayout(payload, variant);
    // The bit count never reaches past the program's payload buffer, whatever the caller wrote.
    const std::size_t capacityBits = AisPayload::capacity(variant) * 8;
    const std::size_t bitCount = std::min<std::size_t>(payload.bitCount, capacityBits);
    if (layout == nullptr || bitCount <= 1) {
        out.bytes.fill(0);
        return false;
    }
    const std::span<const std::uint8_t> bits(payload.bits.data(), AisPayload::capacity(variant));
    const bool wholeFieldsOnly = variant == Variant::Config;
    // Every field inside the message (the usual case): the unrolled form, no test per field. Its
    // reads of up to eight bytes from a field's first byte stay inside the buffer.
    if (const WholeDecoder* whole = wholeDecoderOf(layout); whole != nullptr && whole->bits <= bitCount && whole->bits / 8 + 8 <= bits.size()) {
        whole->decode(bits, out);
        return true;
    }

    RecordWriter writer(out);
    std::size_t pos = 0;
    for (const FieldDescriptor& d : layout->fields) {
        if (pos >= bitCount) break;
        const auto width = static_cast<std::size_t>(d.width);
        if (wholeFieldsOnly && pos + width > bitCount) break;
        switch (d.op) {
        case FieldOp::Text: {
            putText(bits, pos, (width + 5) / 6, writer);
            writer.putByte(0);
            pos += width;
            break;
        }
        case FieldOp::TextToEnd: {
            // The text always ends with a zero byte inside the record: a 175-character type 12
            // payload would otherwise write one byte past it, and the spare bits stored behind a
            // type 21 name extension would read as one more character of the name.
            const std::size_t room = writer.room() > 0 ? writer.room() - 1 : 0;
            const std::size_t chars = std::min((bitCount - pos) / 6, room);
            putText(bits, pos, chars, writer);
            writer.putByte(0);
            pos += chars * 6;
            break;
        }
        case FieldOp::BinaryData: {
            const std::size_t left = bitCount - pos;
            const std::size_t groups = std::min((left + 7) / 8, writer.room());
            std::size_t i = 0;
            // Seven whole bytes to a 64-bit load while they and the load lie inside.
            for (; 8 * i + 56 <= left && (pos + 8 * i) / 8 + 8 <= bits.size() && i + 7 <= groups; i += 7) {
                const std::size_t at = pos + 8 * i;
                std::uint64_t word = 0;
                std::memcpy(&word, bits.data() + at / 8, sizeof word);
                word = __builtin_bswap64(__builtin_bswap64(word) << (at % 8));
                writer.putBytes(word, 7);
            }
            for (; i < groups; ++i) {
                const std::size_t take = std::min<std::size_t>(8, left - 8 * i);
                const std::uint32_t v = readBits(bits, pos + 8 * i, static_cast<unsigned>(take)) << (8 - take);
                writer.putByte(static_cast<std::uint8_t>(v));
            }
            pos = bitCount;
            break;
        }
        default:
            decodeScalar(d, readBits(bits, pos, static_cast<unsigned>(width)), writer);
            pos += width;
            break;
        }
    }
    writer.zeroRest();
    return true;
}

}  // namespace corvane
