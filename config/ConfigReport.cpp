// Lines of the configuration report.
#include "ConfigReport.h"

#include <algorithm>
#include <cstdio>

namespace corvane::config {

namespace {

template <class... Args>
std::string format(const char* fmt, Args... args) {
    std::array<char, 160> buf{};
    const int n = std::snprintf(buf.data(), buf.size(), fmt, args...);
    return n < 0 ? std::string() : std::string(buf.data());
}

unsigned number(const std::string& text) {
    std::uint32_t v = 0;
    return ParseDecimal(text, v, 9) ? v : 0U;
}

// A value typed with one decimal, shown "%04.1f" without passing through a binary float.
std::string tenthsText(const std::string& text) {
    int t = 0;
    std::string clean;
    for (char c : text) clean.push_back(c == '_' ? '0' : c);
    if (!ParseTenths(clean, t, 99999)) t = 0;
    return format("%02d.%d", t / 10, t % 10);
}

std::string centred(std::string_view text, std::size_t width) {
    const std::size_t left = text.size() < width ? (width - text.size()) / 2 : 0;
    std::string out(left, ' ');
    out += text.substr(0, std::min(text.size(), width));
    out.resize(width, ' ');
    return out;
}

}  // namespace

std::vector<std::string> ConfigReportLines(const ConfigPages& r, const DeviceData& device, const ReportClock& now) {
    const std::string rule(42, '=');
    std::vector<std::string> out;
    out.push_back(rule);
    out.emplace_back(" Corvane AIS Class A Configuration Report ");
    out.push_back(format("      %s", kVersionLabel));
    out.push_back("       " + format("%04d/%02d/%02d %02d:%02d:%02d", now.year, now.month, now.day, now.hour, now.minute, now.second));
    out.push_back(rule);
    out.push_back(format("   Serial Number = %s", device.serialNumber.data()));
    out.push_back(format("  Firmware Version = %s", device.firmware.data()));
    out.push_back(rule);
    out.emplace_back();
    out.emplace_back("[SHIP DATA]");
    out.push_back(format("Ship MMSI = %09u", number(r.ship.mmsi)));
    out.push_back(format("Ship IMO = %09u", number(r.ship.imo)));
    out.push_back("Ship Name = " + r.ship.name);
    out.push_back("Ship Callsign = " + r.ship.callSign);
    out.push_back(std::string("Ship Type = ") + kShipTypes[static_cast<std::size_t>(std::clamp(r.voyage.shipType, 0, 20))].text);
    out.emplace_back("Dimension / Ref. for Position (m)");
    const auto& i = r.ship.internal;
    const auto& e = r.ship.external;
    out.push_back(format("  Internal: A = %3d, B = %3d, C = %3d, D = %3d", i[0], i[1], i[2], i[3]));
    out.push_back(format("  External: A = %3d, B = %3d, C = %3d, D = %3d", e[0], e[1], e[2], e[3]));
    out.push_back("Draught = " + tenthsText(r.voyage.draught));
    out.push_back(format("POB = %d", r.voyage.personsOnBoard));
    out.push_back("Destination = " + r.voyage.destination);
    out.push_back(format("ETA = %d/%d %d:%d", r.voyage.etaMonth, r.voyage.etaDay, r.voyage.etaHour, r.voyage.etaMinute));
    out.push_back(std::string("NAV. Status = ") + kNavStatuses[static_cast<std::size_t>(std::clamp(r.voyage.navStatus, 0, 15))]);
    out.emplace_back();
    out.emplace_back("[CPA]");
    out.push_back("CPA = " + tenthsText(r.cpa.cpa));
    out.push_back(format("TCPA = %d", r.cpa.tcpa));
    out.emplace_back(r.cpa.alarm == 1 ? "ALARM = OFF" : "ALARM = ON");
    out.emplace_back();
    out.emplace_back("[TRANSCEIVER]");
    out.push_back(std::string("GPS Antenna Voltage = ") + (r.transceiver.gpsVoltage == 0 ? "3.3V" : "5V"));
    out.emplace_back();
    out.emplace_back("[BAUD RATE]");
    static constexpr std::array<const char*, 8> kLabels{"   PILOT   ", "   DISP    ", "LONG RANGE ", "   DGPS    ",
                                                        "  SENSOR1  ", "  SENSOR2  ", "  SENSOR3  ", "    USB    "};
    for (std::size_t b = 0; b < 8; ++b) out.push_back(format("%sBaud Rate = %d", kLabels[b], r.baud.rate(b)));
    out.emplace_back();
    out.emplace_back("[LONG RANGE]");
    out.emplace_back(r.longRange.response == 1 ? "LR RESPONSE = Manual" : "LR RESPONSE = Automatic");
    out.emplace_back(r.longRange.message27 ? "Msg 27 Enabled" : "Msg 27 Disabled");
    out.push_back(format("Ch A Channel = %u", number(r.longRange.channelA)));
    out.push_back(format("Ch B Channel = %u", number(r.longRange.channelB)));
    out.emplace_back("Function Reply:");
    out.emplace_back("   A   B   C   E   F   I   O   P   U   W");
    std::string flags = " ";
    for (bool f : r.longRange.replyFlags) flags += f ? " On " : " Off";
    out.push_back(flags);
    out.emplace_back();
    out.emplace_back(36, '=');
    out.push_back(centred("Set up with Corvane care", 36));
    out.push_back(centred("Corvane Marine Electronics", 36));
    out.push_back(centred("www.corvane.example", 36));
    out.emplace_back(36, '=');
    return out;
}

}  // namespace corvane::config
