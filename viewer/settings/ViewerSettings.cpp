// Reading and writing CorvaneAisViewer.ini.
#include "ViewerSettings.h"

#include <charconv>
#include <cmath>

#include "IniFile.h"

namespace corvane {

// Only the first comma becomes a dot, then leading spaces and one plus sign are skipped, and the
// rest must parse whole as a finite number; " +12,5" gives 12.5, while "12,5 " (trailing space),
// "1,2,3", an empty text, "inf" or "nan" all give `current` back.
double parseStoredNumber(const std::string& text, double current) {
    std::string t = text;
    if (const auto comma = t.find(','); comma != std::string::npos) {
        t[comma] = '.';
    }
    std::string_view v = t;
    while (!v.empty() && v.front() == ' ') {
        v.remove_prefix(1);
    }
    if (!v.empty() && v.front() == '+') {
        v.remove_prefix(1);
    }
    double value = 0;
    const auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
    // from_chars accepts "inf" and "nan", so the isfinite test is what keeps them out; a partial
    // parse is caught by the end-pointer test.
    if (v.empty() || ec != std::errc{} || ptr != v.data() + v.size() || !std::isfinite(value)) {
        return current;
    }
    return value;
}

// to_chars with no format or precision gives the shortest text that reads back to the same double,
// so 5.0 is written as "5" and 0.1 as "0.1"; if it fails, "0" is written.
std::string formatStoredNumber(double value) {
    std::array<char, 64> buf{};
    const auto [ptr, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    if (ec != std::errc{}) {
        return "0";
    }
    return std::string(buf.data(), ptr);
}

// Rounds to tenths with std::round, halves away from zero: 2.349 gives 23.49, then 23, then 2.3,
// and 0.25 gives 2.5, then 3, then 0.3.
double roundCpaLimit(double miles) { return std::round(miles * 10.0) / 10.0; }

namespace {
// A stored number outside [lo, hi] is not one this program wrote: the key's default instead.
int readIntegerIn(const IniFile& ini, const char* section, const char* key, int lo, int hi, int def) {
    // A missing key, text that is not a number, or a number outside the range all give `def`; for
    // example, a stored TCPA of 150 reads as 10.
    const int v = ini.readInteger(section, key, def);
    return v >= lo && v <= hi ? v : def;
}
double readPositionIn(const IniFile& ini, const char* section, const char* key, double limit, double def) {
    // The default is passed in as text, so a missing key parses back to `def`; text that is not a
    // number also keeps `def`, and so does a value beyond plus or minus `limit`.
    const double v = parseStoredNumber(ini.readString(section, key, formatStoredNumber(def)), def);
    return v >= -limit && v <= limit ? v : def;
}
}  // namespace

IniFile::State ReadMainSettings(const std::filesystem::path& path, ViewerSettings& s) {
    const IniFile ini(path);
    readMainSettings(ini, s);
    return ini.state();
}

void readMainSettings(const IniFile& ini, ViewerSettings& s) {
    // Ports 0, 1 and 2 each load from their own keys.
    for (int port = 0; port < 3; ++port) {
        LoadPortSettings(ini, port, s.ports[static_cast<std::size_t>(port)]);
    }
    // Rounding comes before the range test: "100,04" becomes 100.0 and is kept, while "100.06"
    // becomes 100.1 and falls back to 5.
    s.cpaLimit = roundCpaLimit(parseStoredNumber(ini.readString("CPA", "CPA", "5"), 5.0));
    if (!(s.cpaLimit >= 0.0 && s.cpaLimit <= kMaxCpaLimit)) {
        s.cpaLimit = 5;
    }
    s.tcpaLimit = readIntegerIn(ini, "CPA", "TCPA", 0, kMaxTcpaLimit, 10);
    // An MMSI has nine digits; a negative or larger stored number is not one.
    s.ownMmsi = static_cast<std::uint32_t>(readIntegerIn(ini, "OWN_SHIP", "MMSI", 0, 999999999, 0));
    s.ownLon = readPositionIn(ini, "OWN_SHIP", "Lon", 180, 0);
    s.ownLat = readPositionIn(ini, "OWN_SHIP", "Lat", 90, 0);
    s.scaleId = readIntegerIn(ini, "VIEW", "ScaleID", 0, kMaxScaleId, 4);
    // This tracks whether the key is present, not whether it is valid: an out-of-range ScaleID
    // still counts as stored, while scaleId itself falls back to 4.
    s.viewStored = ini.hasKey("VIEW", "ScaleID");
    s.playLog = readIntegerIn(ini, "VIEW", "PlayLog", 1, kMaxPlayLog, 1);
    s.language = readIntegerIn(ini, "VIEW", "Language", 0, 2, 0);
    // AutoSRM is taken without any range check.
    s.autoSrm = ini.readInteger("SRM", "AutoSRM", 0);
    // The destination keys default to what `s` already holds, so a file without them leaves those
    // fields unchanged.
    s.destValid = ini.readBool("DESTINATION", "Valid", s.destValid);
    s.destName = ini.readString("DESTINATION", "Name", s.destName);
    s.destLon = readPositionIn(ini, "DESTINATION", "Lon", 180, s.destLon);
    s.destLat = readPositionIn(ini, "DESTINATION", "Lat", 90, s.destLat);
    LoadNmeaOutputSettings(ini, s.nmeaOutput);
    // Trails come in the lengths the View menu offers; any other number is off.
    const int trail = ini.readInteger("VIEW", "Trail_Minutes", 0);
    s.trailMinutes = trail == 3 || trail == 6 || trail == 12 || trail == 30 ? trail : 0;
    // The ring is first limited to plus or minus 100; a negative stored ring such as -3 then
    // becomes 0, meaning none.
    const double ring = readPositionIn(ini, "VIEW", "Fixed_Ring_Nm", kMaxFixedRingNm, 0);
    s.fixedRingNm = ring > 0 ? ring : 0;
    const int predictor = ini.readInteger("VIEW", "Predictor_Minutes", 0);
    s.predictorMinutes = predictor == 3 || predictor == 6 || predictor == 12 ? predictor : 0;
    s.nameLabels = ini.readBool("VIEW", "Name_Labels", false);
    // A place far off any screen is no place: the window is put back on the screen when shown.
    constexpr int kFarOff = 100000;
    // Placed only when both keys exist; each value outside plus or minus 100000 reads as 0 on its
    // own.
    s.mobWindowPlaced = ini.hasKey("MOB_LIST_WINDOW", "Left") && ini.hasKey("MOB_LIST_WINDOW", "Top");
    s.mobWindowLeft = readIntegerIn(ini, "MOB_LIST_WINDOW", "Left", -kFarOff, kFarOff, 0);
    s.mobWindowTop = readIntegerIn(ini, "MOB_LIST_WINDOW", "Top", -kFarOff, kFarOff, 0);
}

IniFile::State ReadCalibrationSettings(const std::filesystem::path& path, ViewerSettings& s) {
    const IniFile ini(path);
    readCalibrationSettings(ini, s);
    return ini.state();
}

void readCalibrationSettings(const IniFile& ini, ViewerSettings& s) {
    // Any stored number other than 0 counts as active.
    s.calibrationActive = ini.readInteger("CHART_CALIBRATION", "Active", 0) != 0;
    // The calibration coordinates stay as the text entered; they are not parsed here.
    s.calibrationLat = ini.readString("CHART_CALIBRATION", "Latitude", "0");
    s.calibrationLon = ini.readString("CHART_CALIBRATION", "Longitude", "0");
}

bool WriteMainSettings(const std::filesystem::path& path, const ViewerSettings& s) {
    IniFile ini(path);  // keeps the sections other parts of the program own
    writeMainSettings(ini, s);
    return ini.save();
}

// The IniFile passed in may already hold other sections, and only the keys below are set.
void writeMainSettings(IniFile& ini, const ViewerSettings& s) {
    for (int port = 0; port < 3; ++port) {
        SavePortSettings(ini, port, s.ports[static_cast<std::size_t>(port)]);
    }
    // A whole number is written as one (5, not 5.0), as earlier versions read it.
    ini.writeString("CPA", "CPA", formatStoredNumber(roundCpaLimit(s.cpaLimit)));
    ini.writeInteger("CPA", "TCPA", s.tcpaLimit);
    // The value read was limited to 0..999999999, so it fits in an int.
    ini.writeInteger("OWN_SHIP", "MMSI", static_cast<int>(s.ownMmsi));
    ini.writeString("OWN_SHIP", "Lon", formatStoredNumber(s.ownLon));
    ini.writeString("OWN_SHIP", "Lat", formatStoredNumber(s.ownLat));
    ini.writeInteger("VIEW", "ScaleID", s.scaleId);
    ini.writeInteger("VIEW", "Language", s.language);
    ini.writeInteger("VIEW", "PlayLog", s.playLog);
    ini.writeInteger("SRM", "AutoSRM", s.autoSrm);
    // Calibration is read by its own function but written together with the main settings.
    ini.writeInteger("CHART_CALIBRATION", "Active", s.calibrationActive ? 1 : 0);
    ini.writeString("CHART_CALIBRATION", "Latitude", s.calibrationLat);
    ini.writeString("CHART_CALIBRATION", "Longitude", s.calibrationLon);
    ini.writeBool("DESTINATION", "Valid", s.destValid);
    ini.writeString("DESTINATION", "Name", s.destName);
    ini.writeString("DESTINATION", "Lon", formatStoredNumber(s.destLon));
    ini.writeString("DESTINATION", "Lat", formatStoredNumber(s.destLat));
    SaveNmeaOutputSettings(ini, s.nmeaOutput);
    ini.writeInteger("VIEW", "Trail_Minutes", s.trailMinutes);
    ini.writeString("VIEW", "Fixed_Ring_Nm", formatStoredNumber(s.fixedRingNm));
    ini.writeInteger("VIEW", "Predictor_Minutes", s.predictorMinutes);
    ini.writeBool("VIEW", "Name_Labels", s.nameLabels);
    // Without a stored place, no MOB window keys are written, so the next start still sees the
    // window as unplaced.
    if (s.mobWindowPlaced) {
        ini.writeInteger("MOB_LIST_WINDOW", "Left", s.mobWindowLeft);
        ini.writeInteger("MOB_LIST_WINDOW", "Top", s.mobWindowTop);
    }
}

}  // namespace corvane
