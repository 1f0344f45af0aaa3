// AIS message bit layouts and six-bit armouring for the simulator's own traffic.
#include "AisEncoder.h"

#include <algorithm>
#include <cmath>

namespace corvane::sim {

namespace {

// Longitude and latitude in 1/10000 minute (28 and 27 bits); out-of-range values go out as not
// available (181, 91).
void putPosition(BitWriter& w, double longitude, double latitude) {
    // NaN fails the fabs test too and goes out as 181 or 91. Multiplying by 600000 turns degrees
    // into 1/10000 minute: 54.0 becomes 32,400,000.
    const double lon = std::fabs(longitude) <= 180 ? longitude : 181;
    const double lat = std::fabs(latitude) <= 90 ? latitude : 91;
    // 181 × 600000 = 108,600,000 fits a signed 28-bit field, and 91 × 600000 = 54,600,000 fits a
    // signed 27-bit field.
    w.putSigned(std::lround(lon * 600000.0), 28);
    w.putSigned(std::lround(lat * 600000.0), 27);
}

// Course over ground in 0.1 degree steps; 3600 not available. A course that rounds up to 360.0
// is 0.0.
std::uint64_t cogField(double degrees) {
    // The negated comparison also sends NaN to 3600. For example, 359.96 rounds to 3600, and %
    // 3600 makes it 0.
    if (!(degrees >= 0 && degrees < 360)) return 3600;
    return static_cast<std::uint64_t>(std::lround(degrees * 10) % 3600);
}

// Speed over ground in 0.1 knot steps; 1022 stands for 102.2 knots or more, 1023 not available.
std::uint64_t sogField(double knots) {
    // NaN and anything above 102.25 go out as 1023. For example, 102.24 becomes 1022, and 102.25
    // rounds to 1023 and is held at 1022 by the min.
    if (!(knots >= 0) || knots > 102.25) return 1023;
    return static_cast<std::uint64_t>(std::min(1022L, std::lround(knots * 10)));
}

void putDimensions(BitWriter& w, const ShipDimensions& d) {
    // Each dimension is clamped to its field's maximum: 511 for the 9-bit bow and stern fields, 63
    // for the 6-bit side fields.
    w.put(static_cast<std::uint64_t>(std::clamp(d.toBow, 0, 511)), 9);
    w.put(static_cast<std::uint64_t>(std::clamp(d.toStern, 0, 511)), 9);
    w.put(static_cast<std::uint64_t>(std::clamp(d.toPort, 0, 63)), 6);
    w.put(static_cast<std::uint64_t>(std::clamp(d.toStarboard, 0, 63)), 6);
}

}  // namespace

// Writes from bit width-1 down to bit 0, so fields are laid out most significant bit first, in the
// order they are put.
void BitWriter::put(std::uint64_t value, int width) {
    for (int i = width - 1; i >= 0; --i) bits.push_back(((value >> i) & 1U) != 0);
}

void BitWriter::putSigned(std::int64_t value, int width) {
    // Masks to the field width: -128 in 8 bits becomes 0x80.
    put(static_cast<std::uint64_t>(value) & ((std::uint64_t{1} << width) - 1), width);
}

void BitWriter::putText(std::string_view text, int chars) {
    for (int i = 0; i < chars; ++i) {
        // Positions past the end of the text get '@', which maps to six-bit value 0.
        char c = i < static_cast<int>(text.size()) ? text[static_cast<std::size_t>(i)] : '@';
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        // After upper-casing, characters 32..63 keep their value and 64..95 map to 0..31; anything
        // else becomes '?'.
        if (c < 32 || c > 95) c = '?';
        put(static_cast<std::uint64_t>(c >= 64 ? c - 64 : c), 6);
    }
}

std::string BitWriter::armoured(int& fillBits) const {
    // Rounds up to whole characters: 168 bits give 28 characters and 0 fill bits, 170 bits give 29
    // characters and 4 fill bits.
    const std::size_t chars = (bits.size() + 5) / 6;
    fillBits = static_cast<int>(chars * 6 - bits.size());
    std::string out;
    out.reserve(chars);
    for (std::size_t i = 0; i < chars; ++i) {
        unsigned v = 0;
        for (std::size_t b = 0; b < 6; ++b) {
            const std::size_t at = i * 6 + b;
            // Bit positions past the end read as 0, which supplies the fill bits.
            v = (v << 1U) | (at < bits.size() && bits[at] ? 1U : 0U);
        }
        // Values 0..39 map to '0'..'W' and 40..63 map to '`'..'w'.
        out.push_back(static_cast<char>(v < 40 ? v + 48 : v + 56));
    }
    return out;
}

// The fields add up to 168 bits, which is 28 armoured characters with no fill.
BitWriter encodePosition(const PositionReport& r) {
    BitWriter w;
    w.put(1, 6);
    w.put(0, 2);
    w.put(r.mmsi, 30);
    // The mask keeps navStatus in its 4-bit field; rate of turn is clamped to the signed 8-bit
    // range -128..127.
    w.put(static_cast<unsigned>(r.navStatus) & 15U, 4);
    w.putSigned(std::clamp(r.rateOfTurn, -128, 127), 8);
    w.put(sogField(r.sogKnots), 10);
    w.put(r.accuracy ? 1 : 0, 1);
    putPosition(w, r.longitude, r.latitude);
    w.put(cogField(r.cogDegrees), 12);
    w.put(static_cast<unsigned>(r.heading) & 511U, 9);
    w.put(static_cast<unsigned>(r.utcSecond) & 63U, 6);
    w.put(0, 2);  // manoeuvre indicator
    w.put(0, 3);  // spare
    w.put(0, 1);  // RAIM
    w.put(0, 19); // radio status
    return w;
}

BitWriter encodeBaseStation(const BaseStationReport& r) {
    BitWriter w;
    w.put(4, 6);
    w.put(0, 2);
    w.put(r.mmsi, 30);
    // Date and time are clamped to the field ranges, which include the not-available values (month
    // 0, hour 24, minute and second 60).
    w.put(static_cast<std::uint64_t>(std::clamp(r.year, 0, 9999)), 14);
    w.put(static_cast<std::uint64_t>(std::clamp(r.month, 0, 12)), 4);
    w.put(static_cast<std::uint64_t>(std::clamp(r.day, 0, 31)), 5);
    w.put(static_cast<std::uint64_t>(std::clamp(r.hour, 0, 24)), 5);
    w.put(static_cast<std::uint64_t>(std::clamp(r.minute, 0, 60)), 6);
    w.put(static_cast<std::uint64_t>(std::clamp(r.second, 0, 60)), 6);
    w.put(1, 1);  // position accuracy high
    putPosition(w, r.longitude, r.latitude);
    w.put(static_cast<std::uint64_t>(r.epfd) & 15U, 4);
    w.put(0, 10);  // spare
    w.put(0, 1);   // RAIM
    w.put(0, 19);  // radio status
    return w;
}

// The fields add up to 424 bits, which is 71 characters with 2 fill bits, so encapsulate splits
// message 5 into two sentences.
BitWriter encodeStaticVoyage(const StaticVoyageData& d) {
    BitWriter w;
    w.put(5, 6);
    w.put(0, 2);
    w.put(d.mmsi, 30);
    w.put(0, 2);  // AIS version: ITU-R M.1371-1
    w.put(d.imo, 30);
    w.putText(d.callSign, 7);
    w.putText(d.name, 20);
    w.put(static_cast<std::uint64_t>(d.shipType) & 255U, 8);
    putDimensions(w, d.dimensions);
    w.put(static_cast<std::uint64_t>(d.epfd) & 15U, 4);
    w.put(static_cast<std::uint64_t>(std::clamp(d.etaMonth, 0, 12)), 4);
    w.put(static_cast<std::uint64_t>(std::clamp(d.etaDay, 0, 31)), 5);
    w.put(static_cast<std::uint64_t>(std::clamp(d.etaHour, 0, 24)), 5);
    w.put(static_cast<std::uint64_t>(std::clamp(d.etaMinute, 0, 60)), 6);
    // Draught in tenths of a metre: 12.6 gives 126, and anything from 25.5 m up is sent as 255.
    w.put(static_cast<std::uint64_t>(std::clamp(std::lround(d.draught * 10), 0L, 255L)), 8);
    w.putText(d.destination, 20);
    w.put(0, 1);  // DTE ready
    w.put(0, 1);  // spare
    return w;
}

BitWriter encodeSarAircraft(const SarAircraftReport& r) {
    BitWriter w;
    w.put(9, 6);
    w.put(0, 2);
    w.put(r.mmsi, 30);
    w.put(static_cast<std::uint64_t>(std::clamp(r.altitude, 0, 4095)), 12);
    // Speed here is in whole knots, clamped to the 10-bit range, unlike the tenth-knot field of
    // messages 1 and 18.
    w.put(static_cast<std::uint64_t>(std::clamp(r.sogKnots, 0, 1023)), 10);
    w.put(1, 1);  // position accuracy high
    putPosition(w, r.longitude, r.latitude);
    w.put(cogField(r.cogDegrees), 12);
    w.put(static_cast<unsigned>(r.utcSecond) & 63U, 6);
    w.put(0, 8);   // regional
    w.put(0, 1);   // DTE ready
    w.put(0, 3);   // spare
    w.put(0, 1);   // autonomous mode
    w.put(0, 1);   // RAIM
    w.put(0, 1);   // SOTDMA
    w.put(0, 19);  // radio status
    return w;
}

BitWriter encodeClassBPosition(const ClassBPosition& r) {
    BitWriter w;
    w.put(18, 6);
    w.put(0, 2);
    w.put(r.mmsi, 30);
    w.put(0, 8);  // regional
    w.put(sogField(r.sogKnots), 10);
    w.put(1, 1);  // position accuracy high
    putPosition(w, r.longitude, r.latitude);
    w.put(cogField(r.cogDegrees), 12);
    w.put(static_cast<unsigned>(r.heading) & 511U, 9);
    w.put(static_cast<unsigned>(r.utcSecond) & 63U, 6);
    w.put(0, 2);   // regional
    w.put(1, 1);   // carrier-sense unit
    w.put(0, 1);   // no display
    w.put(1, 1);   // DSC
    w.put(1, 1);   // whole marine band
    w.put(1, 1);   // takes message 22
    w.put(0, 1);   // autonomous mode
    w.put(0, 1);   // RAIM
    w.put(1, 1);   // ITDMA
    w.put(0b1100000000000000110, 19);  // radio status: carrier-sense fill
    return w;
}

BitWriter encodeClassBStaticA(const ClassBStatic& d) {
    BitWriter w;
    w.put(24, 6);
    w.put(0, 2);
    w.put(d.mmsi, 30);
    w.put(0, 2);  // part A
    w.putText(d.name, 20);  // 160 bits: receivers take part A by this length
    return w;
}

// Part B adds up to 168 bits. The vendor text is 3 six-bit characters, followed by the 4-bit model
// and the 20-bit serial number.
BitWriter encodeClassBStaticB(const ClassBStatic& d) {
    BitWriter w;
    w.put(24, 6);
    w.put(0, 2);
    w.put(d.mmsi, 30);
    w.put(1, 2);  // part B
    w.put(static_cast<std::uint64_t>(d.shipType) & 255U, 8);
    w.putText(d.vendor, 3);
    w.put(static_cast<std::uint64_t>(d.unitModel) & 15U, 4);
    w.put(d.serial & 0xFFFFFU, 20);
    w.putText(d.callSign, 7);
    putDimensions(w, d.dimensions);
    w.put(0, 4);  // EPFD not given
    w.put(0, 2);  // spare
    return w;
}

// Without the extension the message is 272 bits. A 26-character name such as "WRECK ALPHA (VIRTUAL
// MARK)" adds 6 extension characters (36 bits), padded from 308 to 312 bits.
BitWriter encodeAton(const AtonReport& r) {
    BitWriter w;
    w.put(21, 6);
    w.put(0, 2);
    w.put(r.mmsi, 30);
    w.put(static_cast<std::uint64_t>(r.aidType) & 31U, 5);
    // The first 20 characters go in the name field, and the extension takes at most the next 14,
    // so names beyond 34 characters are cut.
    const std::string_view name = r.name;
    w.putText(name.substr(0, 20), 20);
    w.put(1, 1);  // position accuracy high
    putPosition(w, r.longitude, r.latitude);
    putDimensions(w, r.dimensions);
    w.put(static_cast<std::uint64_t>(r.epfd) & 15U, 4);
    w.put(static_cast<unsigned>(r.utcSecond) & 63U, 6);
    w.put(r.offPosition ? 1 : 0, 1);
    w.put(0, 8);  // regional: status not given
    w.put(0, 1);  // RAIM
    w.put(r.virtualAid ? 1 : 0, 1);
    w.put(0, 1);  // autonomous mode
    w.put(0, 1);  // spare
    if (name.size() > 20) {
        const std::string_view extension = name.substr(20, 14);
        w.putText(extension, static_cast<int>(extension.size()));
        while (w.size() % 8 != 0) w.put(0, 1);  // spare to the byte boundary
    }
    return w;
}

// The 72 header bits plus at most 156 six-bit characters come to at most 1008 bits.
BitWriter encodeAddressedSafety(std::uint32_t source, std::uint32_t destination, int sequence, std::string_view text) {
    BitWriter w;
    w.put(12, 6);
    w.put(0, 2);
    w.put(source, 30);
    w.put(static_cast<unsigned>(sequence) & 3U, 2);
    w.put(destination, 30);
    w.put(0, 1);  // retransmit flag
    w.put(0, 1);  // spare
    const int chars = static_cast<int>(std::min<std::size_t>(text.size(), 156));
    w.putText(text, chars);
    return w;
}

// The 40 header bits plus at most 161 characters come to at most 1006 bits.
BitWriter encodeBroadcastSafety(std::uint32_t source, std::string_view text) {
    BitWriter w;
    w.put(14, 6);
    w.put(0, 2);
    w.put(source, 30);
    w.put(0, 2);  // spare
    const int chars = static_cast<int>(std::min<std::size_t>(text.size(), 161));
    w.putText(text, chars);
    return w;
}

std::vector<std::string> encapsulate(const BitWriter& message, std::string_view talkerFormatter, char channel,
                                     int sequenceId) {
    int fill = 0;
    const std::string payload = message.armoured(fill);
    constexpr std::size_t kChunk = 60;  // keeps every sentence within 82 characters
    // An empty payload still yields one sentence. A 71-character payload yields two: 60
    // characters, then 11.
    const std::size_t count = std::max<std::size_t>(1, (payload.size() + kChunk - 1) / kChunk);
    std::vector<std::string> out;
    for (std::size_t i = 0; i < count; ++i) {
        const bool last = i + 1 == count;
        std::string s = "!" + std::string(talkerFormatter) + "," + std::to_string(count) + "," + std::to_string(i + 1) + ",";
        // The sequential message id is written only when there are several fragments, and only as
        // one digit (id % 10).
        if (count > 1) s += std::to_string(sequenceId % 10);
        s += ",";
        if (channel != '\0') s.push_back(channel);
        // Fill bits belong only to the last fragment; every earlier one ends in ",0".
        s += "," + payload.substr(i * kChunk, kChunk) + "," + std::to_string(last ? fill : 0);
        out.push_back(std::move(s));
    }
    return out;
}

}  // namespace corvane::sim
