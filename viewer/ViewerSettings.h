// The viewer's settings file CorvaneAisViewer.ini: the sections the main window reads and writes.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace corvane {

class IniFile;

// One sensor port (0 AIS, 1 GPS, 2 MOB) as stored in its *_SENSOR_PORT section.
struct SensorPortSettings {
    std::string port;          // Serial_Port: device name or path as the system gives it ("ttyUSB0", "/dev/ttyUSB0", "COM3")
    int baudRate = 9;          // Serial_BaudRate: member of TBaudRate (9 = 38400 bit/s)
    int parity = 0;            // Serial_Parity
    int dataBits = 8;          // Serial_DataBits: bit count
    int stopBits = 0;          // Serial_StopBits: member of TStopBits
    bool connect = false;      // Serial_Connection: connect at start
    std::array<int, 4> ip{1, 2, 168, 192};  // TCP_Ip1..TCP_Ip4; the address reads Ip4.Ip3.Ip2.Ip1
    int tcpPort = 3333;        // TCP_Port
};

struct ViewerSettings {
    int cpaLimit = 5;          // CPA/CPA, nautical miles
    int tcpaLimit = 10;        // CPA/TCPA, minutes
    std::uint32_t ownMmsi = 0; // OWN_SHIP/MMSI
    double ownLon = 0;         // OWN_SHIP/Lon: start of the chart's own-ship reference
    double ownLat = 0;         // OWN_SHIP/Lat
    int scaleId = 4;           // VIEW/ScaleID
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
    std::array<SensorPortSettings, 3> ports = defaultPorts();

    static std::array<SensorPortSettings, 3> defaultPorts();
};

inline constexpr std::array<const char*, 3> kSensorPortSections{"AIS_SENSOR_PORT", "GPS_SENSOR_PORT", "MOB_SENSOR_PORT"};
inline constexpr const char* kSettingsFileName = "CorvaneAisViewer.ini";

// Each value read defaults to the value `settings` holds, so a missing file leaves them as they are.
void LoadPortSettings(const IniFile& ini, int port, SensorPortSettings& settings);
void SavePortSettings(IniFile& ini, int port, const SensorPortSettings& settings);
void ReadMainSettings(const std::filesystem::path& path, ViewerSettings& settings);
void ReadCalibrationSettings(const std::filesystem::path& path, ViewerSettings& settings);
// False when the file could not be written (the caller does not report it).
bool WriteMainSettings(const std::filesystem::path& path, const ViewerSettings& settings);

// A stored position: read as text, the first comma taken as the decimal point. Text that is not
// a number leaves `current`.
double parseStoredNumber(const std::string& text, double current);
// The text written for a position: the shortest form that reads back to the same value.
std::string formatStoredNumber(double value);

}  // namespace corvane
