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
    int rateOfTurn = -128;     // raw field value; -128 not available, 0 not turning
    bool accuracy = true;
};

struct ShipDimensions {  // metres from the antenna
    int toBow = 0, toStern = 0, toPort = 0, toStarboard = 0;
};

struct StaticVoyageData {  // message 5
    std::uint32_t mmsi = 0;
    std::uint32_t imo = 0;
    std::string callSign;     // up to 7 characters
    std::string name;         // up to 20
    int shipType = 0;
    ShipDimensions dimensions;
    int epfd = 1;             // GPS
    int etaMonth = 0, etaDay = 0, etaHour = 24, etaMinute = 60;
    double draught = 0;       // metres, 0.1 steps up to 25.5
    std::string destination;  // up to 20
};

struct BaseStationReport {  // message 4
    std::uint32_t mmsi = 0;
    int year = 0, month = 0, day = 0, hour = 24, minute = 60, second = 60;
    double longitude = 181;
    double latitude = 91;
    int epfd = 7;  // surveyed
};

struct SarAircraftReport {  // message 9
    std::uint32_t mmsi = 0;
    int altitude = 4095;  // metres
    int sogKnots = 1023;  // whole knots
    double longitude = 181;
    double latitude = 91;
    double cogDegrees = 360;
    int utcSecond = 60;
};

struct ClassBPosition {  // message 18 of a carrier-sense unit
    std::uint32_t mmsi = 0;
    double sogKnots = 102.3;
    double longitude = 181;
    double latitude = 91;
    double cogDegrees = 360;
    int heading = 511;
    int utcSecond = 60;
};

struct ClassBStatic {  // message 24, parts A and B
    std::uint32_t mmsi = 0;
    std::string name;        // part A, up to 20 characters
    int shipType = 0;        // part B from here
    std::string vendor;      // 3 characters
    int unitModel = 0;       // 4 bits
    std::uint32_t serial = 0;  // 20 bits
    std::string callSign;    // up to 7
    ShipDimensions dimensions;
};

struct AtonReport {  // message 21
    std::uint32_t mmsi = 0;
    int aidType = 0;
    std::string name;  // up to 34 characters: 20, the rest in the name extension
    double longitude = 181;
    double latitude = 91;
    ShipDimensions dimensions;
    int epfd = 7;
    int utcSecond = 60;
    bool offPosition = false;
    bool virtualAid = false;
};

[[nodiscard]] BitWriter encodePosition(const PositionReport& report);
[[nodiscard]] BitWriter encodeBaseStation(const BaseStationReport& report);
[[nodiscard]] BitWriter encodeStaticVoyage(const StaticVoyageData& data);
[[nodiscard]] BitWriter encodeSarAircraft(const SarAircraftReport& report);
[[nodiscard]] BitWriter encodeClassBPosition(const ClassBPosition& report);
[[nodiscard]] BitWriter encodeClassBStaticA(const ClassBStatic& data);
[[nodiscard]] BitWriter encodeClassBStaticB(const ClassBStatic& data);
[[nodiscard]] BitWriter encodeAton(const AtonReport& report);
[[nodiscard]] BitWriter encodeAddressedSafety(std::uint32_t source, std::uint32_t destination, int sequence,
                                              std::string_view text);  // message 12
[[nodiscard]] BitWriter encodeBroadcastSafety(std::uint32_t source, std::string_view text);  // message 14

// The sentence bodies ("!AIVDM,1,1,,A,...,0") of a message, split into fragments of at most 60
// payload characters; each still needs its checksum. Channel 0 leaves the channel field empty.
[[nodiscard]] std::vector<std::string> encapsulate(const BitWriter& message, std::string_view talkerFormatter,
                                                   char channel, int sequenceId);

}  // namespace corvane::sim
