// Builds the AIS radio messages the simulator sends (position reports, safety messages) as
// armoured VDM/VDO sentence bodies.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::sim {

// Bits of one message, most significant bit first.
class BitWriter {
public:
    void put(std::uint64_t value, int width);        // the low `width` bits of value
    void putSigned(std::int64_t value, int width);   // two's complement in `width` bits
    void putText(std::string_view text, int chars);  // six-bit text, padded with '@'
    [[nodiscard]] std::size_t size() const { return bits.size(); }
    // The six-bit armoured payload and its fill bits.
    [[nodiscard]] std::string armoured(int& fillBits) const;

private:
    std::vector<bool> bits;
};

struct PositionReport {  // message 1
    std::uint32_t mmsi = 0;
    int navStatus = 15;
    double sogKnots = 0;       // 102.3 not available
    double longitude = 181;    // degrees
    double latitude = 91;
    double cogDegrees = 360;
    int heading = 511;
    int utcSecond = 60;
};

[[nodiscard]] BitWriter encodePosition(const PositionReport& report);
[[nodiscard]] BitWriter encodeAddressedSafety(std::uint32_t source, std::uint32_t destination, int sequence,
                                              std::string_view text);  // message 12
[[nodiscard]] BitWriter encodeBroadcastSafety(std::uint32_t source, std::string_view text);  // message 14

// The sentence bodies ("!AIVDM,1,1,,A,...,0") of a message, split into fragments of at most 60
// payload characters; each still needs its checksum.
[[nodiscard]] std::vector<std::string> encapsulate(const BitWriter& message, std::string_view talkerFormatter,
                                                   char channel, int sequenceId);

}  // namespace corvane::sim
