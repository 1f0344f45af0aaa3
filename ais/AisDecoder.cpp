// Table-driven AIS message decoder: one loop walks a layout over the payload bits.
#include "AisDecoder.h"

#include <algorithm>
#include <cmath>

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

// Writes fields into the record one after another and never past its end.
class RecordWriter {
public:
    explicit RecordWriter(DecodedMessage& out) : bytes_(out.bytes) {}

    std::size_t position() const { return pos_; }
    std::size_t room() const { return bytes_.size() - pos_; }

    void put8(std::uint32_t v) { putLittleEndian(v, 1); }
    void put16(std::uint32_t v) { putLittleEndian(v, 2); }
    void put32(std::uint32_t v) { putLittleEndian(v, 4); }
    void putFloat(float v) { put32(std::bit_cast<std::uint32_t>(v)); }
    void putByte(std::uint8_t v) {
        if (pos_ < bytes_.size()) bytes_[pos_] = v;
        ++pos_;
    }
    bool full() const { return pos_ >= bytes_.size(); }

private:
    void putLittleEndian(std::uint32_t v, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) putByte(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    std::span<std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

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

void decodeScalar(const FieldDescriptor& d, std::uint32_t raw, RecordWriter& out) {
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

}  // namespace

bool decodeMessage(const AisPayload& payload, DecodedMessage& out, Variant variant) {
    out.bytes.fill(0);
    const MessageLayout* layout = selectLayout(payload, variant);
    if (layout == nullptr) return false;
    // The bit count never reaches past the program's payload buffer, whatever the caller wrote.
    const std::size_t capacityBits = AisPayload::capacity(variant) * 8;
    const std::size_t bitCount = std::min<std::size_t>(payload.bitCount, capacityBits);
    if (bitCount <= 1) return false;
    const std::span<const std::uint8_t> bits(payload.bits.data(), AisPayload::capacity(variant));
    const bool wholeFieldsOnly = variant == Variant::Config;

    RecordWriter writer(out);
    std::size_t pos = 0;
    for (const FieldDescriptor& d : layout->fields) {
        if (pos >= bitCount) break;
        const auto width = static_cast<std::size_t>(d.width);
        if (wholeFieldsOnly && pos + width > bitCount) break;
        switch (d.op) {
        case FieldOp::Text: {
            const std::size_t chars = (width + 5) / 6;
            for (std::size_t i = 0; i < chars; ++i)
                writer.putByte(static_cast<std::uint8_t>(sixBitToChar(static_cast<std::uint8_t>(readBits(bits, pos + 6 * i, 6)))));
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
            for (std::size_t i = 0; i < chars; ++i)
                writer.putByte(static_cast<std::uint8_t>(sixBitToChar(static_cast<std::uint8_t>(readBits(bits, pos + 6 * i, 6)))));
            writer.putByte(0);
            pos += chars * 6;
            break;
        }
        case FieldOp::BinaryData: {
            const std::size_t left = bitCount - pos;
            const std::size_t groups = std::min((left + 7) / 8, writer.room());
            for (std::size_t i = 0; i < groups; ++i) {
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
    return true;
}

}  // namespace corvane
