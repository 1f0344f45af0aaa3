// The viewer's settings file CorvaneAisViewer.ini: the sections the main window reads and writes.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "IniFile.h"
#include "NmeaOutputSettings.h"
#include "SensorPortSettings.h"

namespace corvane {

struct ViewerSettings {
    double cpaLimit = 5;       // CPA/CPA, nautical miles with one decimal (a whole number reads too)
    int tcpaLimit = 10;        // CPA/TCPA, minutes
    std::uint32_t ownMmsi = 0; // OWN_SHIP/MMSI
    double ownLon = 0;         // OWN_SHIP/Lon: start of the chart's own-ship reference
    double ownLat = 0;         // OWN_SHIP/Lat
    int scaleId = 4;           // VIEW/ScaleID
    bool viewStored = false;   // VIEW/ScaleID was in the file: not a first start, the view is kept
    int playLog = 1;           // VIEW/PlayLog: lines per replay tick
    int language = 0;          // VIEW/Language: 0 English, 1 Traditional Chinese, 2 Simplified Chinese
    int autoSrm = 0;           // SRM/AutoSRM: kept as read
    bool destValid = false;    // DESTINATION/Valid
    std::string destName;      // DESTINATION/Name
    double destLon = 0;        // DESTINATION/Lon
    double destLat = 0;        // DESTINATION/Lat
    bool calibrationActive = false;    // CHART_CALIBRATION/Active
    std::string calibrationLat = "0";  // CHART_CALIBRATION/Latitude, as entered
    std::string calibrationLon = "0";  // CHART_CALIBRATION/Longitude, as entered
    std::array<SensorPortSettings, kSensorPortCount> ports = defaultPortSettings();
    NmeaOutputSettings nmeaOutput;     // NMEA_OUTPUT: what the viewer serves to the network
    int trailMinutes = 0;              // VIEW/Trail_Minutes: target trails, 0 off, 3, 6, 12 or 30
    double fixedRingNm = 0;            // VIEW/Fixed_Ring_Nm: the range tool's fixed ring, 0 none
    int predictorMinutes = 0;          // VIEW/Predictor_Minutes: course predictors, 0 off, 3, 6 or 12
    bool nameLabels = false;           // VIEW/Name_Labels: target names beside their symbols
    bool mobWindowPlaced = false;      // MOB_LIST_WINDOW/Left and Top were stored: where the user put it
    int mobWindowLeft = 0;             // MOB_LIST_WINDOW/Left, screen pixels of the window's frame
    int mobWindowTop = 0;              // MOB_LIST_WINDOW/Top
};

inline constexpr const char* kSettingsFileName = "CorvaneAisViewer.ini";
// Largest values the program sets; a stored number beyond them reads as the key's default.
inline constexpr int kMaxCpaLimit = 100;     // nautical miles, as the CPA/TCPA dialog allows
inline constexpr int kMaxTcpaLimit = 100;    // minutes
inline constexpr int kMaxScaleId = 14;       // the chart's scale levels 0 .. 14
inline constexpr int kMaxPlayLog = 5000;     // the fastest replay pace
inline constexpr double kMaxFixedRingNm = 100;  // the range tool's fixed ring

// Both return how the file was found; an unreadable or damaged file leaves every default.
IniFile::State ReadMainSettings(const std::filesystem::path& path, ViewerSettings& settings);
IniFile::State ReadCalibrationSettings(const std::filesystem::path& path, ViewerSettings& settings);
// The same from a settings file already read, and the writing into one (what WriteMainSettings saves).
void readMainSettings(const IniFile& ini, ViewerSettings& settings);
void readCalibrationSettings(const IniFile& ini, ViewerSettings& settings);
void writeMainSettings(IniFile& ini, const ViewerSettings& settings);
// False when the file could not be written.
bool WriteMainSettings(const std::filesystem::path& path, const ViewerSettings& settings);

// A CPA limit with one decimal: the nearest tenth of a mile, never a cut binary fraction.
double roundCpaLimit(double miles);

// A stored position: read as text, the first comma taken as the decimal point. Text that is not
// a number leaves `current`.
double parseStoredNumber(const std::string& text, double current);
// The text written for a position: the shortest form that reads back to the same value.
std::string formatStoredNumber(double value);

}  // namespace corvane
