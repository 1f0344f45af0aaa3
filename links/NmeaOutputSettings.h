// The NMEA_OUTPUT section of the viewer's settings file: what the NMEA output serves and sends.
#pragma once
#include <cstdint>
#include <string>

namespace corvane {

class IniFile;

inline constexpr std::uint16_t kDefaultOutputPort = 10110;  // NMEA 0183 over TCP and UDP

struct NmeaOutputSettings {
    bool tcpEnabled = false;                 // TCP_Enabled: off until the operator switches it on
    std::string tcpAddress = "127.0.0.1";    // TCP_Address: the local address listened on
    int tcpPort = kDefaultOutputPort;        // TCP_Port
    bool udpEnabled = false;                 // UDP_Enabled
    std::string udpAddress = "127.0.0.1";    // UDP_Address: where the datagrams go
    int udpPort = kDefaultOutputPort;        // UDP_Port
    friend bool operator==(const NmeaOutputSettings&, const NmeaOutputSettings&) = default;
};

inline constexpr const char* kNmeaOutputSection = "NMEA_OUTPUT";
// A value out of its range (or an address that is not one) reads as its default.
void LoadNmeaOutputSettings(const IniFile& ini, NmeaOutputSettings& settings);
void SaveNmeaOutputSettings(IniFile& ini, const NmeaOutputSettings& settings);

// A literal IPv4 address ("192.168.1.20") or IPv6 address ("::1"); host names are not taken (a name
// lookup would hold the window, and a listener must name one of this computer's addresses).
[[nodiscard]] bool isIpAddressText(const std::string& text);

}  // namespace corvane
