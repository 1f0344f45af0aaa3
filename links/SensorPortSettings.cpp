// Reading and writing the sensor port sections, with every value checked against its range.
#include "SensorPortSettings.h"

#include <algorithm>
#include <cctype>

#include "IniFile.h"

namespace corvane {
namespace {

// Both bounds are inclusive: with low 0 and high 14, the value 14 is kept and 15 becomes the
// fallback.
int inRange(int value, int low, int high, int fallback) { return (value >= low && value <= high) ? value : fallback; }

constexpr int kBaudMembers = 15;  // br110 .. br256000

}  // namespace

std::string SensorPortSettings::tcpAddress() const {
    if (!tcpHost.empty()) {
        return tcpHost;
    }
    return std::to_string(ip[3]) + '.' + std::to_string(ip[2]) + '.' + std::to_string(ip[1]) + '.' +
           std::to_string(ip[0]);
}

SensorPortSettings defaultPortSettings(int port) {
    SensorPortSettings s;
    // Only the GPS and MOB ports change the baud rate. The AIS port keeps every struct default.
    if (port == kGpsPort || port == kMobPort) {
        s.baudRate = 12;  // 115200 bit/s
    }
    return s;
}

std::array<SensorPortSettings, kSensorPortCount> defaultPortSettings() {
    // The index order matches kAisPort, kGpsPort and kMobPort.
    return {defaultPortSettings(0), defaultPortSettings(1), defaultPortSettings(2)};
}

bool isHostText(const std::string& text) {
    // An empty text is refused here, but LoadPortSettings tests for empty before calling, so an
    // empty TCP_Host stays as it is.
    if (text.empty() || text.size() > 253) {
        return false;
    }
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return std::isalnum(u) != 0 || c == '.' || c == '-' || c == ':';
    });
}

void LoadPortSettings(const IniFile& ini, int port, SensorPortSettings& s) {
    // An unknown port index returns at once and leaves `s` untouched.
    if (port < 0 || port >= kSensorPortCount) {
        return;
    }
    // These per-port factory values are used only to replace a stored value that fails its check.
    const SensorPortSettings d = defaultPortSettings(port);
    const char* sec = kSensorPortSections[static_cast<std::size_t>(port)];
    s.port = ini.readString(sec, "Serial_Port", s.port);
    // A device name never holds control characters; such a value is damage.
    if (std::any_of(s.port.begin(), s.port.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; })) {
        s.port = d.port;
    }
    s.baudRate = inRange(ini.readInteger(sec, "Serial_BaudRate", s.baudRate), 0, kBaudMembers - 1, d.baudRate);
    s.parity = inRange(ini.readInteger(sec, "Serial_Parity", s.parity), 0, 4, d.parity);
    s.dataBits = inRange(ini.readInteger(sec, "Serial_DataBits", s.dataBits), 4, 8, d.dataBits);
    s.stopBits = inRange(ini.readInteger(sec, "Serial_StopBits", s.stopBits), 0, 2, d.stopBits);
    s.connect = ini.readBool(sec, "Serial_Connection", s.connect);
    static constexpr std::array<const char*, 4> kIpKeys{"TCP_Ip1", "TCP_Ip2", "TCP_Ip3", "TCP_Ip4"};
    for (std::size_t i = 0; i < kIpKeys.size(); ++i) {
        // Entry i holds key TCP_Ip(i+1), so TCP_Ip1 fills ip[0], the last byte of the written
        // address.
        s.ip[i] = inRange(ini.readInteger(sec, kIpKeys[i], s.ip[i]), 0, 255, d.ip[i]);
    }
    s.tcpPort = inRange(ini.readInteger(sec, "TCP_Port", s.tcpPort), 1, 65535, d.tcpPort);
    s.tcpHost = ini.readString(sec, "TCP_Host", s.tcpHost);
    // A rejected host is cleared, so tcpAddress() falls back to the four bytes.
    if (!s.tcpHost.empty() && !isHostText(s.tcpHost)) {
        s.tcpHost.clear();
    }
    // TCP is offered on the AIS port only, UDP on the AIS and GPS ports.
    const int type = inRange(ini.readInteger(sec, "Input_Type", static_cast<int>(s.inputType)), 0, 2, 0);
    // For example, type 1 (TCP) on the GPS port and type 2 (UDP) on the MOB port both fail this
    // test and become Serial.
    const bool offered = type == 0 || port == kAisPort || (port == kGpsPort && type == 2);
    s.inputType = offered ? static_cast<InputType>(type) : InputType::Serial;
    s.udpPort = inRange(ini.readInteger(sec, "UDP_Port", s.udpPort), 1, 65535, d.udpPort);
    s.udpShare = ini.readBool(sec, "UDP_Share", s.udpShare);
}

// Values are written as they are held, with no range checks. They are checked only on the next
// load.
void SavePortSettings(IniFile& ini, int port, const SensorPortSettings& s) {
    if (port < 0 || port >= kSensorPortCount) {
        return;
    }
    const char* sec = kSensorPortSections[static_cast<std::size_t>(port)];
    ini.writeString(sec, "Serial_Port", s.port);
    ini.writeInteger(sec, "Serial_BaudRate", s.baudRate);
    ini.writeInteger(sec, "Serial_Parity", s.parity);
    ini.writeInteger(sec, "Serial_DataBits", s.dataBits);
    ini.writeInteger(sec, "Serial_StopBits", s.stopBits);
    ini.writeBool(sec, "Serial_Connection", s.connect);
    ini.writeInteger(sec, "TCP_Ip1", s.ip[0]);
    ini.writeInteger(sec, "TCP_Ip2", s.ip[1]);
    ini.writeInteger(sec, "TCP_Ip3", s.ip[2]);
    ini.writeInteger(sec, "TCP_Ip4", s.ip[3]);
    ini.writeInteger(sec, "TCP_Port", s.tcpPort);
    ini.writeString(sec, "TCP_Host", s.tcpHost);
    // The enum's number is written: 0, 1 or 2.
    ini.writeInteger(sec, "Input_Type", static_cast<int>(s.inputType));
    ini.writeInteger(sec, "UDP_Port", s.udpPort);
    ini.writeBool(sec, "UDP_Share", s.udpShare);
}

}  // namespace corvane
