// The stored settings of one sensor port (AIS, GPS, MOB) in its *_SENSOR_PORT section.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace corvane {

class IniFile;

// How a sensor port reaches its device. The number is what `Input_Type` stores.
enum class InputType : std::uint8_t { Serial = 0, Tcp = 1, Udp = 2 };

inline constexpr int kSensorPortCount = 3;
inline constexpr int kAisPort = 0;
inline constexpr int kGpsPort = 1;
inline constexpr int kMobPort = 2;
inline constexpr std::uint16_t kDefaultUdpPort = 10110;  // NMEA 0183 over UDP

struct SensorPortSettings {
    std::string port;          // Serial_Port: device name or path as the system gives it ("ttyUSB0", "/dev/ttyUSB0", "COM3")
    int baudRate = 9;          // Serial_BaudRate: member of TBaudRate (9 = 38400 bit/s)
    int parity = 0;            // Serial_Parity: member of TParity
    int dataBits = 8;          // Serial_DataBits: bit count
    int stopBits = 0;          // Serial_StopBits: member of TStopBits
    bool connect = false;      // Serial_Connection: connect at start
    std::array<int, 4> ip{1, 2, 168, 192};  // TCP_Ip1..TCP_Ip4; the address reads Ip4.Ip3.Ip2.Ip1
    int tcpPort = 3333;        // TCP_Port
    std::string tcpHost;       // TCP_Host: a host name typed instead of the four address bytes
    InputType inputType = InputType::Serial;  // Input_Type: 0 serial, 1 TCP (AIS only), 2 UDP (AIS, GPS)
    int udpPort = kDefaultUdpPort;            // UDP_Port
    bool udpShare = false;                    // UDP_Share: share the UDP port with other programs (broadcast feeds)

    // The address to connect to: the host name when one is stored, else the four bytes.
    [[nodiscard]] std::string tcpAddress() const;
};

// The factory settings of a port (0 AIS, 1 GPS, 2 MOB).
[[nodiscard]] SensorPortSettings defaultPortSettings(int port);
[[nodiscard]] std::array<SensorPortSettings, kSensorPortCount> defaultPortSettings();

inline constexpr std::array<const char*, kSensorPortCount> kSensorPortSections{"AIS_SENSOR_PORT", "GPS_SENSOR_PORT",
                                                                               "MOB_SENSOR_PORT"};

// Each value read defaults to the value `settings` holds, so a missing file leaves them as they
// are. A stored value out of its range (a damaged or hand-edited file) gives the factory default
// of that one value.
void LoadPortSettings(const IniFile& ini, int port, SensorPortSettings& settings);
void SavePortSettings(IniFile& ini, int port, const SensorPortSettings& settings);

// True for a host name or dotted address that can be handed to the network layer: letters,
// digits, '.', '-', ':' (IPv6), 1 to 253 characters.
[[nodiscard]] bool isHostText(const std::string& text);

}  // namespace corvane
