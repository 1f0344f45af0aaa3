// Counters, system check, GPS status, data log, command line and report of the diagnosis pages.
#include "DiagnosisLogic.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <fstream>

#include "Builders.h"
#include "FamilyState.h"
#include "PositionText.h"
#include "TargetTable.h"

namespace corvane {
namespace {

// printf into a std::string; the buffer is sized for the longest line of the report.
[[gnu::format(printf, 1, 2)]] std::string format(const char* fmt, ...) {
    std::array<char, 256> buf{};
    va_list args;
    va_start(args, fmt);
    // vsnprintf cuts longer output to 255 characters plus the NUL; a formatting error (negative n)
    // gives an empty string.
    const int n = std::vsnprintf(buf.data(), buf.size(), fmt, args);
    va_end(args);
    return n < 0 ? std::string() : std::string(buf.data());
}

// A value shown with fixed decimals: rounded at that decimal as the value was written (a float
// read as 2.35 is 2.3499999 in binary and still shows 2.4), then printed.
double decimal(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    // The nudge is 1e-4 in scaled units, away from zero: 2.3499999 * 10 = 23.499999, plus 0.0001
    // is 23.500099, which rounds to 24, giving 2.4; -2.3499999 likewise gives -2.4.
    return std::round(scaled + (scaled >= 0 ? 1e-4 : -1e-4)) / scale;
}

// The limits 180.1 and 90.1 accept 180 and 90 themselves, while the cleared values 181 and 91
// fail.
bool insidePosition(float lon, float lat) { return std::fabs(lon) < 180.1F && std::fabs(lat) < 90.1F; }

// Rule lines of '=': 42 wide for the report header, 36 wide for the footer.
const std::string kRule42(42, '=');
const std::string kRule36(36, '=');

std::string centred(std::string_view text, std::size_t width) {
    const std::size_t n = std::min(text.size(), width);
    // Text longer than the width is cut; the odd space goes to the right, e.g. "abc" in 8 gives 2
    // spaces, "abc", then 3 spaces.
    const std::size_t left = (width - n) / 2;
    return std::string(left, ' ') + std::string(text.substr(0, n)) + std::string(width - n - left, ' ');
}

}  // namespace

DiagnosisOwnVessel ownVesselFrom(const TargetRecord& own) {
    DiagnosisOwnVessel v;
    v.mmsi = own.mmsi;
    v.longitude = own.longitude;
    v.latitude = own.latitude;
    v.sog = own.sog;
    v.cog = own.cog;
    // the own report's time stamp says whether its position is valid (60 to 63: not available)
    v.positionValid = own.ownPositionValid != 0 && insidePosition(own.longitude, own.latitude);
    return v;
}

void clearTargetPositions(TargetTable& table) {
    for (auto& slot : table.slots) {
        // 181 and 91 fail insidePosition, so every entry reads as having no valid position until a
        // new report fills it.
        slot.longitude = 181.0F;
        slot.latitude = 91.0F;
    }
}

void CountEncapsulated(ReportCounters& c, std::string_view formatter, char channel) {
    const auto n = std::min<std::size_t>(formatter.size(), 3);
    // The array is zeroed first and at most three characters are copied, so its fourth character
    // stays NUL and a shorter formatter stays terminated.
    c.lastFormatter = {};
    std::copy_n(formatter.data(), n, c.lastFormatter.data());
    c.lastChannel = channel;
    if (formatter == "VDO") {
        if (channel == 'A') ++c.txA;
        if (channel == 'B') ++c.txB;
        return;
    }
    // Any other formatter counts on A only for letter 'A'; every other letter, or none, counts on
    // B.
    if (channel == 'A') {
        ++c.rxA;
    } else {
        ++c.rxB;
    }
}

SystemCheckValues SystemCheck(const ReportCounters& counters, const DiagnosisDevice& device, const DiagnosisOwnVessel& own) {
    SystemCheckValues v;
    v.firmware = device.firmwareReceived ? device.firmware : "---------";
    // The MMSI from the device's reply comes first, then the own vessel's; the formatted values
    // start with a space, e.g. 123456789 gives " 123456789", while the fallback has none.
    if (device.mmsiReceived) {
        v.mmsi = format(" %09u", static_cast<unsigned>(device.mmsi));
    } else if (own.mmsi != 0) {
        v.mmsi = format(" %09u", static_cast<unsigned>(own.mmsi));
    } else {
        v.mmsi = "000000000";
    }
    v.serialNumber = device.serialNumberReceived ? device.serialNumber : "---------";
    // The negated comparisons make a NaN coordinate count as lost as well.
    const bool lost = !(std::fabs(own.longitude) < 180.1F) || !(std::fabs(own.latitude) < 90.1F) || !own.positionValid;
    v.gps = lost ? "Lost" : "Fixed";
    v.txA = std::to_string(counters.txA);
    v.txB = std::to_string(counters.txB);
    v.rxA = std::to_string(counters.rxA);
    v.rxB = std::to_string(counters.rxB);
    v.firmwareOk = device.firmwareReceived;
    v.serialNumberOk = device.serialNumberReceived;
    v.mmsiOk = device.mmsiReceived || own.mmsi != 0;
    v.gpsOk = !lost;
    v.transmitterOff = device.transmitterOff;
    // The sums are taken in 64 bits, so two large 32-bit counters cannot wrap to 0; Tx is OK only
    // when the transmitter is on and at least one report was sent.
    v.txOk = !device.transmitterOff && std::uint64_t{counters.txA} + counters.txB > 0;
    v.rxOk = std::uint64_t{counters.rxA} + counters.rxB > 0;
    return v;
}

bool UpdateGpsStatus(GpsStatusTexts& t, SatelliteSky& sky, GnssState& gnss, std::string_view talker,
                     const DiagnosisOwnVessel& own, int language) {
    if (gnss.timeValid != 0) {
        // A GGA brings the time only: the date waits for a sentence that carries one.
        if (gnss.year > 0) t.date = format("%04d/%02d/%02d", gnss.year, gnss.month, gnss.day);
        t.time = format("%02d:%02d:%02d", gnss.hour, gnss.minute, gnss.second);
    }
    if (gnss.ggaReceived != 0) {
        // The flag is cleared so that later sentences without a new GGA leave the fix, HDOP and
        // satellite counts as they are.
        gnss.ggaReceived = 0;
        if (gnss.fixMode == 2 || gnss.fixMode == 3) {
            t.fixMode = format("%dD", gnss.fixMode);
            // An absent HDOP (a negative stand-in) is not available either.
            t.hdop = gnss.hdop >= 99.9F || gnss.hdop < 0 ? std::string("N/A") : format("%4.1f", decimal(gnss.hdop, 1));
        } else {
            t.fixMode = "Lost";
            t.hdop = "N/A";
        }
        t.inUse = format("%d", gnss.satellitesUsed);
        t.inView = format("%d", gnss.satellitesInView);
    }
    if (gnss.positionValid != 0) {
        t.latitude = formatDegMin4(own.latitude, true, language);
        t.longitude = formatDegMin4(own.longitude, false, language);
        // SOG 102.3 (the own vessel's default) and above, negative values, and COG 360 or above
        // read N/A.
        t.sog = own.sog >= 0 && own.sog <= 102.2F ? format("%5.2f kn", decimal(own.sog, 2)) : std::string("N/A");
        t.cog = own.cog >= 0 && own.cog < 360 ? format("%5.1f\u00B0", decimal(own.cog, 1)) : std::string("N/A");
    }
    // The formatter is read up to its NUL, so "GSV" or "GSA" compares exactly.
    const std::string_view formatter(gnss.lastFormatter.data(), std::char_traits<char>::length(gnss.lastFormatter.data()));
    // Only a GSV or GSA can report a change to the satellites drawn; other sentences return false.
    if (formatter == "GSV") return sky.addGsv(gsvFromState(gnss, talker));
    if (formatter == "GSA") return sky.addGsa(gnss, talker);
    return false;
}

bool DataLog::add(std::string_view line) {
    if (!enabled_) return false;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    // removed_ counts only this call's removals, so it is reset first; each line counts its length
    // plus 2 for CR LF.
    removed_ = 0;
    lines_.emplace_back(line);
    bytes_ += line.size() + 2;
    if (lines_.size() <= kMaxLines && bytes_ <= kMaxBytes) return true;
    // beyond the line limit one line goes; beyond the byte limit down to nine tenths of it, so
    // that such drops are rare
    const std::size_t byteGoal = bytes_ > kMaxBytes ? kMaxBytes / 10 * 9 : kMaxBytes;
    // After an earlier drop the first line is the old note; it goes first and is replaced below
    // without counting as a dropped line.
    if (dropped_ > 0) {
        bytes_ -= lines_.front().size() + 2;
        lines_.pop_front();
        ++removed_;
    }
    // Trimming to kMaxLines - 1 leaves room for the note: e.g. 100001 lines, none dropped before,
    // lose 2, leaving 99999 plus the note, 100000.
    while (lines_.size() > 1 && (lines_.size() > kMaxLines - 1 || bytes_ > byteGoal)) {
        bytes_ -= lines_.front().size() + 2;
        lines_.pop_front();
        ++removed_;
        ++dropped_;
    }
    // dropped_ counts since the last clear; kMaxBytes / 1 MiB prints 20.
    lines_.push_front(format("[%zu earlier lines dropped: the log keeps the last %zu MB]", dropped_, kMaxBytes / (1024U * 1024U)));
    bytes_ += lines_.front().size() + 2;
    // Lines after the note go, at index 1, so the note stays first; at least the note and one line
    // are kept.
    while (bytes_ > kMaxBytes && lines_.size() > 2) {  // the note itself never pushes the log over
        bytes_ -= lines_[1].size() + 2;
        lines_.erase(lines_.begin() + 1);
        ++removed_;
        ++dropped_;
    }
    return true;
}

bool DataLog::save(const std::string& path) const {
    // Binary mode writes "\r\n" as given on every platform; trunc replaces any earlier file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    for (const std::string& l : lines_) out << l << "\r\n";
    out.flush();
    // The stream's state after the flush tells whether every line was written.
    return static_cast<bool>(out);
}

std::optional<std::string> CommandLine(std::string_view typed) {
    // The text is cut to 84 characters before it is checked, so anything beyond that is ignored
    // without a message.
    typed = typed.substr(0, std::min(typed.size(), kMaxCommandLength));
    if (typed.empty()) return std::nullopt;
    for (const char c : typed) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return std::nullopt;
    }
    // The buffer is zero-filled and has one character beyond kMaxOutgoingLength, so data() ends in
    // a NUL.
    std::array<char, kMaxOutgoingLength + 1> sentence{};
    // A text that contains '*' or that ComposeSentence rejects is sent as typed with CR LF.
    if (typed.find('*') == std::string_view::npos && ComposeSentence(sentence, typed)) return std::string(sentence.data());
    return std::string(typed) + "\r\n";
}

std::vector<std::string> ConfigurationReportLines(const ConfigReportRecord& r, const DiagnosisDevice& device,
                                                  std::string_view versionLabel, const ReportStamp& time) {
    std::vector<std::string> l;
    l.push_back(kRule42);
    l.emplace_back(" Corvane AIS Class A Configuration Report ");
    l.push_back("      " + std::string(versionLabel));
    l.push_back("       " + format("%04d/%02d/%02d %02d:%02d:%02d", time.year, time.month, time.day, time.hour, time.minute, time.second));
    l.push_back(kRule42);
    l.push_back("   Serial Number = " + device.serialNumber);
    l.push_back("  Firmware Version = " + device.firmware);
    l.push_back(kRule42);
    static constexpr std::array<const char*, 8> kSections{"SHIP DATA", "VOYAGE", "CPA", "TRANSCEIVER", "BAUD RATE",
                                                          "LONG RANGE", "DESTINATION", "AIS MOB"};
    std::string missing;
    // kSections follows the order of r.read; e.g. CPA and AIS MOB unread give "INCOMPLETE: not
    // read from the transponder: CPA, AIS MOB".
    for (std::size_t i = 0; i < r.read.size(); ++i) {
        if (!r.read[i]) missing += std::string(missing.empty() ? "" : ", ") + kSections[i];
    }
    if (!missing.empty()) l.push_back("INCOMPLETE: not read from the transponder: " + missing);
    // Writes the placeholder and returns true for an unread page, so the section's values are
    // skipped.
    const auto notRead = [&](std::size_t page) {
        if (r.read[page]) return false;
        l.emplace_back("(not read from the transponder)");
        return true;
    };

    l.emplace_back();
    l.emplace_back("[SHIP DATA]");
    // SHIP DATA and VOYAGE share the section, each page's lines in their places
    const bool ship = r.read[0], voyage = r.read[1];
    if (ship) {
        l.push_back(format("Ship MMSI = %09u", static_cast<unsigned>(r.mmsi)));
        l.push_back(format("Ship IMO = %09u", static_cast<unsigned>(r.imo)));
        l.push_back("Ship Name = " + r.name);
        l.push_back("Ship Callsign = " + r.callSign);
    } else {
        l.emplace_back("Ship data: (not read from the transponder)");
    }
    l.push_back("Ship Type = " + (voyage ? r.shipType : std::string("(not read from the transponder)")));
    if (ship) {
        l.emplace_back("Dimension / Ref. for Position (m)");
        const auto& in = r.internalAntenna;
        const auto& ex = r.externalAntenna;
        l.push_back(format("  Internal: A = %3d, B = %3d, C = %3d, D = %3d", in[0], in[1], in[2], in[3]));
        l.push_back(format("  External: A = %3d, B = %3d, C = %3d, D = %3d", ex[0], ex[1], ex[2], ex[3]));
    }
    if (voyage) {
        // E.g. a draught of 5.25 becomes 5.3 and prints "05.3" (zero-padded to 4).
        l.push_back(format("Draught = %04.1f", decimal(r.draught, 1)));
        l.push_back(format("POB = %d", r.personsOnBoard));
        l.push_back("Destination = " + r.destination);
        l.push_back(format("ETA = %02d/%02d %02d:%02d", r.etaMonth, r.etaDay, r.etaHour, r.etaMinute));
        l.push_back("NAV. Status = " + r.navigationalStatus);
    } else {
        l.emplace_back("Voyage data: (not read from the transponder)");
    }

    l.emplace_back();
    l.emplace_back("[CPA]");
    if (!notRead(2)) {
    l.push_back(format("CPA = %04.1f", decimal(r.cpa, 1)));
    l.push_back(format("TCPA = %d", r.tcpa));
    l.emplace_back(r.alarm ? "ALARM = ON" : "ALARM = OFF");
    }

    l.emplace_back();
    l.emplace_back("[TRANSCEIVER]");
    if (!notRead(3)) {
    l.push_back("AIS TX = " + r.aisTransmitter);
    l.push_back("DSC RX = " + r.dscReceiver);
    l.push_back("GPS Antenna Voltage = " + r.antennaVoltage);
    l.push_back(format("NMEA 2000 Device Instance = %d", r.deviceInstance));
    }

    l.emplace_back();
    l.emplace_back("[BAUD RATE]");
    if (!notRead(4)) {
    constexpr std::array<const char*, 8> kPorts{"   PILOT   ", "   DISP    ", "LONG RANGE ", "   DGPS    ",
                                                "  SENSOR1  ", "  SENSOR2  ", "  SENSOR3  ", "    USB    "};
    // Each port label is 11 characters, so the "Baud Rate" texts line up.
    for (std::size_t i = 0; i < kPorts.size(); ++i) l.push_back(format("%sBaud Rate = %d", kPorts[i], r.baudRates[i]));
    }

    l.emplace_back();
    l.emplace_back("[LONG RANGE]");
    if (!notRead(5)) {
    l.emplace_back(r.longRangeAutomatic ? "LR RESPONSE = Automatic" : "LR RESPONSE = Manual");
    l.emplace_back(r.msg27Enabled ? "Msg 27 Enabled" : "Msg 27 Disabled");
    l.push_back(format("Ch A Channel = %d", r.channelA));
    l.push_back(format("Ch B Channel = %d", r.channelB));
    l.emplace_back("Function Reply:");
    l.emplace_back("   A   B   C   E   F   I   O   P   U   W");
    std::string replies = " ";
    // After the leading space each letter takes 4 characters, under the header's columns.
    for (const bool on : r.functionReply) replies += on ? " On " : " Off";
    l.push_back(replies);
    }

    l.emplace_back();
    l.emplace_back("[DESTINATION]");
    if (!notRead(6)) {
        // Destinations are numbered from 1 in a width of 2.
        for (std::size_t i = 0; i < r.destinations.size(); ++i) l.push_back(format("%2d ", static_cast<int>(i + 1)) + r.destinations[i]);
        if (r.destinations.empty()) l.emplace_back("(none)");
    }

    l.emplace_back();
    l.emplace_back("[AIS MOB]");
    if (!notRead(7)) {
        for (const auto& [mmsi, name] : r.mobList) l.push_back(mmsi + " " + name);
        if (r.mobList.empty()) l.emplace_back("(none)");
    }

    l.emplace_back();
    l.push_back(kRule36);
    // The footer texts are centred within 36 characters, the width of kRule36.
    l.push_back(centred("Settings read from the transponder", 36));
    l.push_back(centred("Corvane Marine", 36));
    l.push_back(centred("www.corvane.example", 36));
    l.push_back(kRule36);
    return l;
}

}  // namespace corvane
