// The NMEA_OUTPUT section: read with a default for every damaged value, written back whole.
#include "NmeaOutputSettings.h"

#include <algorithm>
#include <cctype>

#include "IniFile.h"

namespace corvane {
namespace {

// Needs exactly four dot-separated parts, each of 1 to 3 digits and at most 255. The loop runs to
// i == size so the last part is checked. "1.2.3" gives 3 parts, and "1.2.3.4." ends in an empty
// part; both are false. The empty string fails at once.
bool isIpv4(const std::string& text) {
    int parts = 0;
    std::size_t i = 0;
    while (i <= text.size()) {
        const std::size_t dot = std::min(text.find('.', i), text.size());
        const std::string part = text.substr(i, dot - i);
        if (part.empty() || part.size() > 3 || !std::all_of(part.begin(), part.end(), [](unsigned char c) { return std::isdigit(c) != 0; }) ||
            std::stoi(part) > 255) {
            return false;
        }
        ++parts;
        i = dot + 1;
    }
    return parts == 4;
}

// Checks only the shape: length, at least two colons, and the character set ("::1" passes). Text
// that passes but does not parse reaches the server's apply as a null address and is reported
// there.
bool isIpv6(const std::string& text) {
    return text.size() >= 2 && text.size() <= 45 && std::count(text.begin(), text.end(), ':') >= 2 &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c) != 0 || c == ':' || c == '.'; });
}

int readPortIn(const IniFile& ini, const char* key, int def) {
    const int v = ini.readInteger(kNmeaOutputSection, key, def);
    // A value outside 1 to 65535, 0 included, reads as the default.
    return v >= 1 && v <= 65535 ? v : def;
}

std::string readAddress(const IniFile& ini, const char* key, const std::string& def) {
    const std::string v = ini.readString(kNmeaOutputSection, key, def);
    return isIpAddressText(v) ? v : def;
}

}  // namespace

bool isIpAddressText(const std::string& text) { return isIpv4(text) || isIpv6(text); }

void LoadNmeaOutputSettings(const IniFile& ini, NmeaOutputSettings& s) {
    const NmeaOutputSettings d;
    // A missing key keeps the caller's current flag, and any value other than 1 reads as off.
    // Addresses and ports fall back to the defaults instead.
    s.tcpEnabled = ini.readInteger(kNmeaOutputSection, "TCP_Enabled", s.tcpEnabled ? 1 : 0) == 1;
    s.tcpAddress = readAddress(ini, "TCP_Address", d.tcpAddress);
    s.tcpPort = readPortIn(ini, "TCP_Port", d.tcpPort);
    s.udpEnabled = ini.readInteger(kNmeaOutputSection, "UDP_Enabled", s.udpEnabled ? 1 : 0) == 1;
    s.udpAddress = readAddress(ini, "UDP_Address", d.udpAddress);
    s.udpPort = readPortIn(ini, "UDP_Port", d.udpPort);
}

// Writes every key, so the section is always complete.
void SaveNmeaOutputSettings(IniFile& ini, const NmeaOutputSettings& s) {
    ini.writeInteger(kNmeaOutputSection, "TCP_Enabled", s.tcpEnabled ? 1 : 0);
    ini.writeString(kNmeaOutputSection, "TCP_Address", s.tcpAddress);
    ini.writeInteger(kNmeaOutputSection, "TCP_Port", s.tcpPort);
    ini.writeInteger(kNmeaOutputSection, "UDP_Enabled", s.udpEnabled ? 1 : 0);
    ini.writeString(kNmeaOutputSection, "UDP_Address", s.udpAddress);
    ini.writeInteger(kNmeaOutputSection, "UDP_Port", s.udpPort);
}

}  // namespace corvane
