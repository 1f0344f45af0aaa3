// Reading and writing CorvaneAisViewer.ini.
#include "ViewerSettings.h"

#include <charconv>
#include <cmath>

#include "IniFile.h"

namespace corvane {

// Turns stored text into a number, returning current unchanged when the text is not one finite
// number; for example " +1,5" becomes 1.5, while "abc" or "1.5 " gives back current.
double parseStoredNumber(const std::string& text, double current) {
    std::string t = text;
    // Only the first comma becomes a point, so "1,5" reads as 1.5, but "1,5,0" still fails at its
    // second comma.
    if (const auto comma = t.find(','); comma != std::string::npos) {
        t[comma] = '.';
    }
    std::string_view v = t;
    while (!v.empty() && v.front() == ' ') {
        v.remove_prefix(1);
    }
    // from_chars does not take a leading plus sign, so it is stripped here; a minus sign is left
    // for from_chars to read.
    if (!v.empty() && v.front() == '+') {
        v.remove_prefix(1);
    }
    double value = 0;
    const auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
    // The whole rest of the text must be used, so trailing spaces or letters fail; "inf" and "nan"
    // parse but are refused by the finiteness check.
    if (v.empty() || ec != std::errc{} || ptr != v.data() + v.size() || !std::isfinite(value)) {
        return current;
    }
    return value;
}

// to_chars without a format gives the shortest text that reads back as the same double, so a write
// and a later parseStoredNumber keep the value exactly.
std::string formatStoredNumber(double value) {
    std::array<char, 64> buf{};
    const auto [ptr, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    if (ec != std::errc{}) {
        return "0";
    }
    return std::string(buf.data(), ptr);
}

// The third argument of each read is used when the key is absent; the destination fields pass
// their current values, so a missing key leaves them as they were.
void ReadMainSettings(const std::filesystem::path& path, ViewerSettings& s) {
    const IniFile ini(path);
    for (int port = 0; port < 3; ++port) {
        LoadPortSettings(ini, port, s.ports[static_cast<std::size_t>(port)]);
    }
    s.cpaLimit = ini.readInteger("CPA", "CPA", 5);
    s.tcpaLimit = ini.readInteger("CPA", "TCPA", 10);
    // An MMSI has nine digits; a negative or larger stored number is not one.
    const int mmsi = ini.readInteger("OWN_SHIP", "MMSI", 0);
    s.ownMmsi = (mmsi >= 0 && mmsi <= 999999999) ? static_cast<std::uint32_t>(mmsi) : 0U;
    s.ownLon = parseStoredNumber(ini.readString("OWN_SHIP", "Lon", "0"), 0);
    s.ownLat = parseStoredNumber(ini.readString("OWN_SHIP", "Lat", "0"), 0);
    s.scaleId = ini.readInteger("VIEW", "ScaleID", 4);
    s.playLog = ini.readInteger("VIEW", "PlayLog", 1);
    s.language = ini.readInteger("VIEW", "Language", 0);
    s.autoSrm = ini.readInteger("SRM", "AutoSRM", 0);
    s.destValid = ini.readBool("DESTINATION", "Valid", s.destValid);
    s.destName = ini.readString("DESTINATION", "Name", s.destName);
    // The current destLon goes in twice: as text for a missing key and as the fallback for text
    // that does not parse.
    s.destLon = parseStoredNumber(ini.readString("DESTINATION", "Lon", formatStoredNumber(s.destLon)), s.destLon);
    s.destLat = parseStoredNumber(ini.readString("DESTINATION", "Lat", formatStoredNumber(s.destLat)), s.destLat);
}

// Latitude and longitude stay as text here; nothing checks that they are numbers.
void ReadCalibrationSettings(const std::filesystem::path& path, ViewerSettings& s) {
    const IniFile ini(path);
    s.calibrationActive = ini.readInteger("CHART_CALIBRATION", "Active", 0) != 0;
    s.calibrationLat = ini.readString("CHART_CALIBRATION", "Latitude", "0");
    s.calibrationLon = ini.readString("CHART_CALIBRATION", "Longitude", "0");
}

// Calibration is written here but read only by ReadCalibrationSettings, not by ReadMainSettings.
bool WriteMainSettings(const std::filesystem::path& path, const ViewerSettings& s) {
    IniFile ini(path);  // keeps the sections other parts of the program own
    for (int port = 0; port < 3; ++port) {
        SavePortSettings(ini, port, s.ports[static_cast<std::size_t>(port)]);
    }
    ini.writeInteger("CPA", "CPA", s.cpaLimit);
    ini.writeInteger("CPA", "TCPA", s.tcpaLimit);
    ini.writeInteger("OWN_SHIP", "MMSI", static_cast<int>(s.ownMmsi));
    ini.writeString("OWN_SHIP", "Lon", formatStoredNumber(s.ownLon));
    ini.writeString("OWN_SHIP", "Lat", formatStoredNumber(s.ownLat));
    ini.writeInteger("VIEW", "ScaleID", s.scaleId);
    ini.writeInteger("VIEW", "Language", s.language);
    ini.writeInteger("VIEW", "PlayLog", s.playLog);
    ini.writeInteger("SRM", "AutoSRM", s.autoSrm);
    ini.writeInteger("CHART_CALIBRATION", "Active", s.calibrationActive ? 1 : 0);
    ini.writeString("CHART_CALIBRATION", "Latitude", s.calibrationLat);
    ini.writeString("CHART_CALIBRATION", "Longitude", s.calibrationLon);
    ini.writeBool("DESTINATION", "Valid", s.destValid);
    ini.writeString("DESTINATION", "Name", s.destName);
    ini.writeString("DESTINATION", "Lon", formatStoredNumber(s.destLon));
    ini.writeString("DESTINATION", "Lat", formatStoredNumber(s.destLat));
    // The result is that of save alone; the writes before it report no errors.
    return ini.save();
}

}  // namespace corvane
