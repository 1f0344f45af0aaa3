// The report record and the identity of the transponder for the Diagnosis tab.
#include "ConfigReport.h"

#include <algorithm>

#include "Text.h"

namespace corvane::config {

namespace {

// The text must be one to nine decimal digits. Anything else gives 0, so an empty box, "12a" or a
// ten-digit text all report as 0.
std::uint32_t number(const std::string& text) {
    std::uint32_t v = 0;
    return ParseDecimal(text, v, 9) ? v : 0U;
}

// A value kept as typed with one decimal ("_5.4" from the mask: blanks are zeros), in tenths and
// then as a number, so that the report shows the digits read, not a binary neighbour.
double tenths(const std::string& text) {
    // Every underscore becomes a zero before parsing, so "_5.4" reads as "05.4", which is 54
    // tenths and reports as 5.4. A text ParseTenths refuses, or one above 99999 tenths, reports as
    // 0.0.
    std::string clean;
    for (const char c : text) clean.push_back(c == '_' ? '0' : c);
    int t = 0;
    if (!ParseTenths(clean, t, 99999)) t = 0;
    return t / 10.0;
}

}  // namespace

ConfigReportRecord reportRecordFrom(const ConfigPages& r, const std::array<bool, kPageCount>& read) {
    ConfigReportRecord out;
    // Only the first min(out.read.size(), read.size()) flags are copied. Any flag past that keeps
    // its default.
    for (std::size_t i = 0; i < out.read.size() && i < read.size(); ++i) out.read[i] = read[i];
    // Box value 0 stands for ON on the transmitter, DSC receiver and alarm boxes. Any other value,
    // not just 1, reports as OFF.
    out.aisTransmitter = r.transceiver.aisTx == 0 ? "ON" : "OFF";
    out.dscReceiver = r.transceiver.dscRx == 0 ? "ON" : "OFF";
    out.deviceInstance = static_cast<int>(number(r.transceiver.deviceInstance));
    // Empty destination rows and MOB rows with an empty MMSI are left out. Each kept MOB row pairs
    // its MMSI with the name at the same index.
    for (const std::string& d : r.destinations.rows) {
        if (!d.empty()) out.destinations.push_back(d);
    }
    for (std::size_t i = 0; i < r.mob.mmsi.size(); ++i) {
        if (!r.mob.mmsi[i].empty()) out.mobList.emplace_back(r.mob.mmsi[i], r.mob.name[i]);
    }
    out.mmsi = number(r.ship.mmsi);
    out.imo = number(r.ship.imo);
    out.name = r.ship.name;
    out.callSign = r.ship.callSign;
    out.shipType = ShipTypeText(r.voyage.shipType);
    out.internalAntenna = r.ship.internal;
    out.externalAntenna = r.ship.external;
    out.draught = tenths(r.voyage.draught);
    out.personsOnBoard = r.voyage.personsOnBoard;
    out.destination = r.voyage.destination;
    out.etaMonth = r.voyage.etaMonth;
    out.etaDay = r.voyage.etaDay;
    out.etaHour = r.voyage.etaHour;
    out.etaMinute = r.voyage.etaMinute;
    // The status is clamped into the table, so a value below 0 shows the first entry and one past
    // the end shows the last, never reading outside kNavStatuses.
    out.navigationalStatus = kNavStatuses[static_cast<std::size_t>(std::clamp(r.voyage.navStatus, 0, static_cast<int>(kNavStatuses.size()) - 1))];
    out.cpa = tenths(r.cpa.cpa);
    out.tcpa = r.cpa.tcpa;
    out.alarm = r.cpa.alarm == 0;
    out.antennaVoltage = r.transceiver.gpsVoltage == 0 ? "3.3V" : "5V";
    for (std::size_t b = 0; b < out.baudRates.size(); ++b) out.baudRates[b] = r.baud.rate(b);
    out.longRangeAutomatic = r.longRange.response == 0;
    out.msg27Enabled = r.longRange.message27;
    out.channelA = static_cast<int>(number(r.longRange.channelA));
    out.channelB = static_cast<int>(number(r.longRange.channelB));
    out.functionReply = r.longRange.replyFlags;
    return out;
}

DiagnosisDevice diagnosisDeviceFrom(const DeviceData& d) {
    DiagnosisDevice out;
    out.firmware = std::string(textOf(d.firmware));
    out.serialNumber = std::string(textOf(d.serialNumber));
    out.mmsi = d.ownMmsi;
    out.firmwareReceived = d.firmwareReceived;
    out.serialNumberReceived = d.serialReceived;
    out.mmsiReceived = d.mmsiReceived;
    return out;
}

}  // namespace corvane::config
