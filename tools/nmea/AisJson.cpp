// Decoded AIS messages as JSON objects with the field names and units of gpsd's AIVDM JSON.
#include "AisJson.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <span>
#include <utility>

namespace corvane::tool {

namespace {

using namespace layouts;

// One JSON object, written into a buffer of its own and appended to the output whole. Each field
// first makes sure of room for all it writes (a field that would not fit is left out; the largest
// object, binary data of a full record as hex, needs less than a quarter of the buffer), so the
// writes behind that check are plain stores. The field writers are inlined where they are called,
// so a key is a handful of stores of known length, not a copy of unknown length.
class JsonObject {
public:
    explicit JsonObject(std::string& out) : out_(out) { buffer_[used_++] = '{'; }
    ~JsonObject() {
        buffer_[used_++] = '}';  // every field left room for it
        out_.append(buffer_.data(), used_);
    }
    JsonObject(const JsonObject&) = delete;
    JsonObject& operator=(const JsonObject&) = delete;

    [[gnu::always_inline]] void number(std::string_view key, std::uint64_t v) {
        if (!this->key(key, 20)) return;
        digits(v);
    }
    // Fixed decimals (0, 1 or 6), the digits printf's "%.*f" prints.
    [[gnu::always_inline]] void real(std::string_view key, float v, int decimals) {
        if (!this->key(key, 64)) return;
        switch (decimals) {
        case 0: fixed<0>(v); break;
        case 1: fixed<1>(v); break;
        default: fixed<6>(v); break;
        }
    }
    [[gnu::always_inline]] void boolean(std::string_view key, bool v) {
        if (!this->key(key, 5)) return;
        put(v ? std::string_view("true") : std::string_view("false"));
    }
    [[gnu::always_inline]] void text(std::string_view key, std::string_view v) {
        if (!this->key(key, 2 * v.size() + 2)) return;
        quoted(v);
    }

private:
    // Writes the separator and the key when the buffer holds them, `valueRoom` characters more and
    // the closing brace. Keys are the program's own names: nothing in them needs escaping.
    [[gnu::always_inline]] bool key(std::string_view k, std::size_t valueRoom) {
        if (buffer_.size() - used_ < k.size() + valueRoom + 5) return false;
        if (!first_) buffer_[used_++] = ',';
        first_ = false;
        buffer_[used_++] = '"';
        put(k);
        buffer_[used_++] = '"';
        buffer_[used_++] = ':';
        return true;
    }
    [[gnu::always_inline]] void put(std::string_view s) {
        std::memcpy(buffer_.data() + used_, s.data(), s.size());
        used_ += s.size();
    }
    // A float times a power of ten up to a million is exact in a double, so rounding that product
    // to a whole number (halves to even, as printf rounds) gives printf's digits without its
    // arbitrary-precision arithmetic; the places are a constant, so no division is a real one.
    template <std::size_t Places>
    void fixed(float v) {
        constexpr std::uint64_t kUnit = [] {
            std::uint64_t u = 1;
            for (std::size_t i = 0; i < Places; ++i) u *= 10;
            return u;
        }();
        const double scaled = std::nearbyint(std::fabs(static_cast<double>(v)) * static_cast<double>(kUnit));
        if (!std::isfinite(scaled) || scaled >= 1e18) {  // nan, inf and huge values: the general conversion
            const auto r = std::to_chars(buffer_.data() + used_, buffer_.data() + buffer_.size() - 1, static_cast<double>(v),
                                         std::chars_format::fixed, static_cast<int>(Places));
            if (r.ec == std::errc()) used_ = static_cast<std::size_t>(r.ptr - buffer_.data());
            return;
        }
        if (std::signbit(v)) buffer_[used_++] = '-';
        const auto n = static_cast<std::uint64_t>(scaled);
        digits(n / kUnit);
        if constexpr (Places > 0) {
            buffer_[used_++] = '.';
            backwards(buffer_.data() + used_ + Places, n % kUnit, Places);
            used_ += Places;
        }
    }
    // The decimal digits of `v` (as std::to_chars writes them).
    void digits(std::uint64_t v) {
        std::size_t count = 1;
        for (std::uint64_t limit = 10; count < 20 && v >= limit; limit *= 10) ++count;
        backwards(buffer_.data() + used_ + count, v, count);
        used_ += count;
    }
    // The last `count` decimal digits of `v`, leading zeros included, ending at `end`: two at a time.
    static void backwards(char* end, std::uint64_t v, std::size_t count) {
        static constexpr auto kPairs = [] {
            std::array<char, 200> pairs{};
            for (std::size_t i = 0; i < 100; ++i) {
                pairs[2 * i] = static_cast<char>('0' + i / 10);
                pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
            }
            return pairs;
        }();
        for (; count >= 2; count -= 2, v /= 100) {
            end -= 2;
            std::memcpy(end, kPairs.data() + 2 * (v % 100), 2);
        }
        if (count == 1) *--end = static_cast<char>('0' + v % 10);
    }
    // Text between quotes, '"' and '\\' escaped.
    void quoted(std::string_view s) {
        buffer_[used_++] = '"';
        for (const char c : s) {
            if (c == '"' || c == '\\') buffer_[used_++] = '\\';
            buffer_[used_++] = c;
        }
        buffer_[used_++] = '"';
    }
    std::string& out_;
    std::array<char, 4096> buffer_;  // written before it is read: not cleared
    std::size_t used_ = 0;
    bool first_ = true;
};

// A field of a layout, read from the record by the op it is stored with. The record offsets of
// the layout's fields are summed at compile time, so a read is one load at a constant place.
template <const auto& Layout>
class Reader {
public:
    explicit Reader(const DecodedMessage& message) : m_(message) {}
    static constexpr FieldRef at(std::size_t index) { return kRefs[index]; }
    std::uint32_t u(std::size_t index) const { return m_.unsignedAt(at(index)); }
    float f(std::size_t index) const { return m_.floatAt(at(index)); }
    std::string_view t(std::size_t index) const { return m_.textAt(at(index)); }

private:
    static constexpr auto kRefs = [] {
        std::array<FieldRef, std::size(Layout)> refs{};
        std::size_t offset = 0;
        for (std::size_t i = 0; i < refs.size(); ++i) {
            refs[i] = {static_cast<std::uint16_t>(offset), Layout[i].op, Layout[i].width};
            offset += storedSize(Layout[i].op, Layout[i].width);
        }
        return refs;
    }();
    const DecodedMessage& m_;
};

template <class R>
void position(JsonObject& j, const R& r, std::size_t lonIndex, std::size_t latIndex) {
    j.real("lon", r.f(lonIndex), 6);
    j.real("lat", r.f(latIndex), 6);
}

void dimensions(JsonObject& j, std::uint32_t packed) {
    j.number("to_bow", (packed >> 21) & 0x1FF);
    j.number("to_stern", (packed >> 12) & 0x1FF);
    j.number("to_port", (packed >> 6) & 0x3F);
    j.number("to_starboard", packed & 0x3F);
}

void turn(JsonObject& j, float rate) {
    if (rate == 9999.0f) j.text("turn", "nan");
    else if (rate == 1001.0f) j.text("turn", "fastright");
    else if (rate == -1001.0f) j.text("turn", "fastleft");
    else j.real("turn", rate, 0);
}

// A short text built in place: a timestamp, or binary data as hex. Writes past its end are dropped.
template <std::size_t N>
class ShortText {
public:
    void put(char c) {
        if (size_ < text_.size()) text_[size_++] = c;
    }
    // `v` in decimal with leading zeros to at least `width` digits, as printf's "%0*u".
    void padded(std::uint64_t v, std::size_t width) {
        std::array<char, 20> digits{};
        const auto count = static_cast<std::size_t>(std::to_chars(digits.data(), digits.data() + digits.size(), v).ptr - digits.data());
        for (std::size_t k = count; k < width; ++k) put('0');
        for (std::size_t k = 0; k < count; ++k) put(digits[k]);
    }
    std::string_view view() const { return {text_.data(), size_}; }

private:
    std::array<char, N> text_{};
    std::size_t size_ = 0;
};

// "bits:hex" of the binary data that starts `skipBits` (whole bytes) into the record's data and
// ends `tailBits` before the bit count.
void binaryData(JsonObject& j, std::string_view key, const DecodedMessage& m, FieldRef data, std::size_t dataStartBit,
                std::size_t skipBits, std::size_t bitCount) {
    const std::size_t start = dataStartBit + skipBits;
    const std::size_t bits = bitCount > start ? bitCount - start : 0;
    const auto bytes = m.bytesFrom(data);
    ShortText<2 * DecodedMessage::kSize + 16> text;
    text.padded(bits, 1);
    text.put(':');
    static constexpr char hex[] = "0123456789abcdef";
    for (std::size_t i = skipBits / 8; i < (skipBits + bits + 7) / 8 && i < bytes.size(); ++i) {
        text.put(hex[bytes[i] >> 4]);
        text.put(hex[bytes[i] & 0x0F]);
    }
    j.text(key, text.view());
}

template <class R>
void timestamp(JsonObject& j, const R& r) {
    ShortText<32> s;
    s.padded(r.u(kBsYear), 4);
    for (const auto& [separator, field] : {std::pair{'-', kBsMonth}, {'-', kBsDay}, {'T', kBsHour}, {':', kBsMinute}, {':', kBsSecond}}) {
        s.put(separator);
        s.padded(r.u(field), 2);
    }
    s.put('Z');
    j.text("timestamp", s.view());
}

void eta(JsonObject& j, std::uint32_t packed) {
    ShortText<16> s;
    s.padded((packed >> 16) & 0x0F, 2);
    s.put('-');
    s.padded((packed >> 11) & 0x1F, 2);
    s.put('T');
    s.padded((packed >> 6) & 0x1F, 2);
    s.put(':');
    s.padded(packed & 0x3F, 2);
    s.put('Z');
    j.text("eta", s.view());
}

// DAC (10 bits) and FI (6 bits) at the start of the binary data of types 6 and 8.
void applicationId(JsonObject& j, std::span<const std::uint8_t> data) {
    if (data.size() < 2) return;
    j.number("dac", static_cast<std::uint32_t>(data[0]) << 2 | data[1] >> 6);
    j.number("fid", data[1] & 0x3Fu);
}

// The 20-bit communication state gpsd prints: the selector bit in front of the 19 radio bits.
std::uint32_t radioWithSelector(std::uint32_t selector, std::uint32_t radio) { return (selector & 1u) << 19 | radio; }

template <class R>
void positionReport(JsonObject& j, const R& r) {
    j.number("status", r.u(kPosStatus));
    turn(j, r.f(kPosTurn));
    j.real("speed", r.f(kPosSpeed), 1);
    j.boolean("accuracy", r.u(kPosAccuracy) != 0);
    position(j, r, kPosLon, kPosLat);
    j.real("course", r.f(kPosCourse), 1);
    j.number("heading", r.u(kPosHeading));
    j.number("second", r.u(kPosSecond));
    j.boolean("raim", r.u(kPosRaim) != 0);
    j.number("radio", r.u(kPosRadio));
}

// The position part that types 18 and 19 share, field for field.
template <class R>
void classBPosition(JsonObject& j, const R& r) {
    static_assert(int{kCbSpeed} == int{kCxSpeed} && int{kCbLon} == int{kCxLon} && int{kCbHeading} == int{kCxHeading} &&
                  int{kCbRegional2} == int{kCxRegional2});
    j.number("reserved", r.u(kCbRegional));
    j.real("speed", r.f(kCbSpeed), 1);
    j.boolean("accuracy", r.u(kCbAccuracy) != 0);
    position(j, r, kCbLon, kCbLat);
    j.real("course", r.f(kCbCourse), 1);
    j.number("heading", r.u(kCbHeading));
    j.number("second", r.u(kCbSecond));
    j.number("regional", r.u(kCbRegional2));
}

template <const auto& Layout>
void binarySlot(JsonObject& j, const DecodedMessage& m, std::size_t bitCount) {
    const Reader<Layout> r{m};
    const bool addressed = r.u(kSsAddressed) != 0;
    const bool structured = r.u(kSsStructured) != 0;
    j.boolean("addressed", addressed);
    j.boolean("structured", structured);
    if (addressed) j.number("dest_mmsi", r.u(kSsDestinationOrData));
    const std::size_t dataIndex = addressed ? kSsData : kSsDestinationOrData;
    const std::size_t dataStart = addressed ? 70 : 40;
    const FieldRef data = r.at(dataIndex);
    if (structured) {
        const auto bytes = m.bytesFrom(data);
        if (bytes.size() >= 2) j.number("app_id", static_cast<std::uint32_t>(bytes[0]) << 8 | bytes[1]);
    }
    binaryData(j, "data", m, data, dataStart, structured ? 16 : 0, bitCount);
}

template <class R>
void dataLink(JsonObject& j, const R& r) {
    static constexpr std::array<std::string_view, 16> names = {
        "offset1", "number1", "timeout1", "increment1", "offset2", "number2", "timeout2", "increment2",
        "offset3", "number3", "timeout3", "increment3", "offset4", "number4", "timeout4", "increment4"};
    for (std::size_t i = 0; i < names.size(); ++i) j.number(names[i], r.u(kDlOffset1 + i));
}

template <class R>
void aidToNavigation(JsonObject& j, const R& r) {
    j.number("aid_type", r.u(kAtAidType));
    // gpsd joins the name and its extension into one text.
    std::array<char, 48> name{};
    const std::string_view base = r.t(kAtName);
    const std::string_view extension = r.t(kAtNameExtension);
    std::size_t n = 0;
    for (char c : base) name[n++] = c;
    for (char c : extension) {
        if (n + 1 >= name.size()) break;
        name[n++] = c;
    }
    j.text("name", std::string_view(name.data(), n));
    j.boolean("accuracy", r.u(kAtAccuracy) != 0);
    position(j, r, kAtLon, kAtLat);
    dimensions(j, r.u(kAtDimensions));
    j.number("epfd", r.u(kAtEpfd));
    j.number("second", r.u(kAtSecond));
    j.boolean("off_position", r.u(kAtOffPosition) != 0);
    j.number("regional", r.u(kAtRegional));
    j.boolean("raim", r.u(kAtRaim) != 0);
    j.boolean("virtual_aid", r.u(kAtVirtual) != 0);
    j.boolean("assigned", r.u(kAtAssigned) != 0);
}

template <class R>
void areaCorners(JsonObject& j, const R& r, std::size_t neLon) {
    j.real("ne_lon", r.f(neLon), 6);
    j.real("ne_lat", r.f(neLon + 1), 6);
    j.real("sw_lon", r.f(neLon + 2), 6);
    j.real("sw_lat", r.f(neLon + 3), 6);
}

}  // namespace

// Types 6 and 8 of the configuration program: a 6-bit and a 10-bit field (the DAC and FI bits)
// and the rest as six-bit text.
template <class R>
void configBinary(JsonObject& j, const R& r, std::size_t sixBit) {
    const std::uint32_t high = r.u(sixBit);
    const std::uint32_t low = r.u(sixBit + 1);
    j.number("dac", high << 4 | low >> 6);
    j.number("fid", low & 0x3Fu);
    j.text("text", r.t(sixBit + 2));
}

void appendAisJson(std::string& out, const DecodedMessage& m, const AisPayload& payload, Variant variant) {
    const std::size_t bitCount = payload.bitCount;
    JsonObject j(out);
    j.text("class", "AIS");
    j.number("type", m.type());
    j.number("repeat", m.repeat());
    j.number("mmsi", m.mmsi());
    if (variant == Variant::Config && m.type() == 6) {
        const Reader<kConfigAddressedBinary> r{m};
        j.number("seqno", r.u(kAbSequence));
        j.number("dest_mmsi", r.u(kAbDestination));
        j.boolean("retransmit", r.u(kAbRetransmit) != 0);
        configBinary(j, r, kAbData);
        return;
    }
    if (variant == Variant::Config && m.type() == 8) {
        configBinary(j, Reader<kConfigBroadcastBinary>{m}, kBbData);
        return;
    }
    switch (m.type()) {
    case 1:
    case 2:
    case 3: positionReport(j, Reader<kPosition>{m}); break;
    case 4:
    case 11: {
        const Reader<kBaseStation> r{m};
        timestamp(j, r);
        j.boolean("accuracy", r.u(kBsAccuracy) != 0);
        position(j, r, kBsLon, kBsLat);
        j.number("epfd", r.u(kBsEpfd));
        j.boolean("raim", r.u(kBsRaim) != 0);
        j.number("radio", r.u(kBsRadio));
        break;
    }
    case 5: {
        const Reader<kStaticVoyage> r{m};
        j.number("ais_version", r.u(kSvAisVersion));
        j.number("imo", r.u(kSvImo));
        j.text("callsign", r.t(kSvCallSign));
        j.text("shipname", r.t(kSvName));
        j.number("shiptype", r.u(kSvShipType));
        dimensions(j, r.u(kSvDimensions));
        j.number("epfd", r.u(kSvEpfd));
        eta(j, r.u(kSvEta));
        j.real("draught", r.f(kSvDraught), 1);
        j.text("destination", r.t(kSvDestination));
        j.number("dte", r.u(kSvDte));
        break;
    }
    case 6: {
        const Reader<kAddressedBinary> r{m};
        j.number("seqno", r.u(kAbSequence));
        j.number("dest_mmsi", r.u(kAbDestination));
        j.boolean("retransmit", r.u(kAbRetransmit) != 0);
        applicationId(j, m.bytesFrom(r.at(kAbData)));
        binaryData(j, "data", m, r.at(kAbData), 72, 16, bitCount);
        break;
    }
    case 7:
    case 13: {
        const Reader<kAcknowledge> r{m};
        j.number("mmsi1", r.u(kAckMmsi1));
        j.number("mmsi2", r.u(kAckMmsi2));
        j.number("mmsi3", r.u(kAckMmsi3));
        j.number("mmsi4", r.u(kAckMmsi4));
        break;
    }
    case 8: {
        const Reader<kBroadcastBinary> r{m};
        applicationId(j, m.bytesFrom(r.at(kBbData)));
        binaryData(j, "data", m, r.at(kBbData), 40, 16, bitCount);
        break;
    }
    case 9: {
        const Reader<kSarAircraft> r{m};
        j.number("alt", r.u(kSarAltitude));
        j.real("speed", r.f(kSarSpeed), 0);
        j.boolean("accuracy", r.u(kSarAccuracy) != 0);
        position(j, r, kSarLon, kSarLat);
        j.real("course", r.f(kSarCourse), 1);
        j.number("second", r.u(kSarSecond));
        j.number("regional", r.u(kSarRegional));
        j.number("dte", r.u(kSarDte));
        j.boolean("assigned", r.u(kSarAssigned) != 0);
        j.boolean("raim", r.u(kSarRaim) != 0);
        j.number("radio", radioWithSelector(r.u(kSarSelector), r.u(kSarRadio)));
        break;
    }
    case 10: j.number("dest_mmsi", Reader<kUtcInquiry>{m}.u(kUiDestination)); break;
    case 12: {
        const Reader<kAddressedSafety> r{m};
        j.number("seqno", r.u(kAsSequence));
        j.number("dest_mmsi", r.u(kAsDestination));
        j.boolean("retransmit", r.u(kAsRetransmit) != 0);
        j.text("text", r.t(kAsText));
        break;
    }
    case 14: j.text("text", Reader<kBroadcastSafety>{m}.t(kBsfText)); break;
    case 15: {
        const Reader<kInterrogation> r{m};
        j.number("mmsi1", r.u(kIqMmsi1));
        j.number("type1_1", r.u(kIqType11));
        j.number("offset1_1", r.u(kIqOffset11));
        j.number("type1_2", r.u(kIqType12));
        j.number("offset1_2", r.u(kIqOffset12));
        j.number("mmsi2", r.u(kIqMmsi2));
        j.number("type2_1", r.u(kIqType21));
        j.number("offset2_1", r.u(kIqOffset21));
        break;
    }
    case 16: {
        const Reader<kAssignment> r{m};
        j.number("mmsi1", r.u(kAmMmsi1));
        j.number("offset1", r.u(kAmOffset1));
        j.number("increment1", r.u(kAmIncrement1));
        j.number("mmsi2", r.u(kAmMmsi2));
        j.number("offset2", r.u(kAmOffset2));
        j.number("increment2", r.u(kAmIncrement2));
        break;
    }
    case 17: {
        const Reader<kDgnss> r{m};
        j.real("lon", r.f(kDgLon), 1);
        j.real("lat", r.f(kDgLat), 1);
        break;
    }
    case 18: {
        const Reader<kClassB> r{m};
        classBPosition(j, r);
        j.boolean("cs", r.u(kCbCs) != 0);
        j.boolean("display", r.u(kCbDisplay) != 0);
        j.boolean("dsc", r.u(kCbDsc) != 0);
        j.boolean("band", r.u(kCbBand) != 0);
        j.boolean("msg22", r.u(kCbMsg22) != 0);
        j.boolean("assigned", r.u(kCbAssigned) != 0);
        j.boolean("raim", r.u(kCbRaim) != 0);
        j.number("radio", radioWithSelector(r.u(kCbSelector), r.u(kCbRadio)));
        break;
    }
    case 19: {
        const Reader<kClassBExtended> r{m};
        classBPosition(j, r);
        j.text("shipname", r.t(kCxName));
        j.number("shiptype", r.u(kCxShipType));
        dimensions(j, r.u(kCxDimensions));
        j.number("epfd", r.u(kCxEpfd));
        j.boolean("raim", r.u(kCxRaim) != 0);
        j.number("dte", r.u(kCxDte));
        j.boolean("assigned", r.u(kCxAssigned) != 0);
        break;
    }
    case 20: dataLink(j, Reader<kDataLink>{m}); break;
    case 21: aidToNavigation(j, Reader<kAidToNavigation>{m}); break;
    case 22: {
        const Reader<kChannelManagement> r{m};
        j.number("channel_a", r.u(kCmChannelA));
        j.number("channel_b", r.u(kCmChannelB));
        j.number("txrx", r.u(kCmTxRx));
        j.boolean("power", r.u(kCmPower) != 0);
        areaCorners(j, r, kCmNeLon);
        j.boolean("addressed", r.u(kCmAddressed) != 0);
        j.boolean("band_a", r.u(kCmBandA) != 0);
        j.boolean("band_b", r.u(kCmBandB) != 0);
        j.number("zonesize", r.u(kCmZone));
        break;
    }
    case 23: {
        const Reader<kGroupAssignment> r{m};
        areaCorners(j, r, kGaNeLon);
        j.number("stationtype", r.u(kGaStationType));
        j.number("shiptype", r.u(kGaShipType));
        j.number("txrx", r.u(kGaTxRx));
        j.number("interval", r.u(kGaInterval));
        j.number("quiet", r.u(kGaQuiet));
        break;
    }
    case 24: {
        const Reader<kStaticPartA> a{m};
        if (a.u(kSaPart) == 1) {
            const Reader<kStaticPartB> r{m};
            j.text("part", "B");
            j.number("shiptype", r.u(kSbShipType));
            j.text("vendorid", r.t(kSbVendor));
            j.text("callsign", r.t(kSbCallSign));
            dimensions(j, r.u(kSbDimensions));
        } else {
            j.text("part", "A");
            j.text("shipname", a.t(kSaName));
        }
        break;
    }
    case 25: {
        if (Reader<kSingleSlotBroadcast>{m}.u(kSsAddressed) != 0) binarySlot<kSingleSlotAddressed>(j, m, bitCount);
        else binarySlot<kSingleSlotBroadcast>(j, m, bitCount);
        break;
    }
    case 26: {
        if (Reader<kMultiSlotBroadcast>{m}.u(kSsAddressed) != 0) binarySlot<kMultiSlotAddressed>(j, m, bitCount);
        else binarySlot<kMultiSlotBroadcast>(j, m, bitCount);
        // The binary data takes every bit left, so the radio status behind it is never reached.
        j.number("radio", 0);
        break;
    }
    default: break;
    }
}

}  // namespace corvane::tool
