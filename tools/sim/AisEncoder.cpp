// AIS message bit layouts and six-bit armouring for the simulator's own traffic.
#include "AisEncoder.h"

#include <cmath>

namespace corvane::sim {

void BitWriter::put(std::uint64_t value, int width) {
    for (int i = width - 1; i >= 0; --i) bits.push_back(((value >> i) & 1U) != 0);
}

void BitWriter::putSigned(std::int64_t value, int width) {
    put(static_cast<std::uint64_t>(value) & ((std::uint64_t{1} << width) - 1), width);
}

void BitWriter::putText(std::string_view text, int chars) {
    for (int i = 0; i < chars; ++i) {
        char c = i < static_cast<int>(text.size()) ? text[static_cast<std::size_t>(i)] : '@';
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c < 32 || c > 95) c = '?';
        put(static_cast<std::uint64_t>(c >= 64 ? c - 64 : c), 6);
    }
}

std::string BitWriter::armoured(int& fillBits) const {
    const std::size_t chars = (bits.size() + 5) / 6;
    fillBits = static_cast<int>(chars * 6 - bits.size());
    std::string out;
    out.reserve(chars);
    for (std::size_t i = 0; i < chars; ++i) {
        unsigned v = 0;
        for (std::size_t b = 0; b < 6; ++b) {
            const std::size_t at = i * 6 + b;
            v = (v << 1U) | (at < bits.size() && bits[at] ? 1U : 0U);
        }
        out.push_back(static_cast<char>(v < 40 ? v + 48 : v + 56));
    }
    return out;
}

BitWriter encodePosition(const PositionReport& r) {
    BitWriter w;
    w.put(1, 6);
    w.put(0, 2);
    w.put(r.mmsi, 30);
    w.put(static_cast<unsigned>(r.navStatus) & 15U, 4);
    w.putSigned(-128, 8);  // rate of turn not available
    const double sog = (r.sogKnots < 0 || r.sogKnots >= 102.2) ? 1023 : std::lround(r.sogKnots * 10);
    w.put(static_cast<std::uint64_t>(sog), 10);
    w.put(1, 1);  // position accuracy high
    w.putSigned(std::lround(r.longitude * 600000.0), 28);
    w.putSigned(std::lround(r.latitude * 600000.0), 27);
    const long cog = (r.cogDegrees < 0 || r.cogDegrees >= 360) ? 3600 : std::lround(r.cogDegrees * 10) % 3600;
    w.put(static_cast<std::uint64_t>(cog), 12);
    w.put(static_cast<unsigned>(r.heading) & 511U, 9);
    w.put(static_cast<unsigned>(r.utcSecond) & 63U, 6);
    w.put(0, 2);  // manoeuvre indicator
    w.put(0, 3);  // spare
    w.put(0, 1);  // RAIM
    w.put(0, 19); // radio status
    return w;
}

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
    const std::size_t count = std::max<std::size_t>(1, (payload.size() + kChunk - 1) / kChunk);
    std::vector<std::string> out;
    for (std::size_t i = 0; i < count; ++i) {
        const bool last = i + 1 == count;
        std::string s = "!" + std::string(talkerFormatter) + "," + std::to_string(count) + "," + std::to_string(i + 1) + ",";
        if (count > 1) s += std::to_string(sequenceId % 10);
        s += ",";
        s.push_back(channel);
        s += "," + payload.substr(i * kChunk, kChunk) + "," + std::to_string(last ? fill : 0);
        out.push_back(std::move(s));
    }
    return out;
}

}  // namespace corvane::sim
