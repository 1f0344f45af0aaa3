// The configuration program's diagnosis without the window: the encapsulated-report counters, the
// system check values and texts, the GPS status texts with the satellite sets, the data log, the
// free command line and the configuration report lines. Standard library and the shared core only.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "SatelliteData.h"

namespace corvane {

struct GnssState;
struct TargetRecord;
struct TargetTable;

// What the program knows of the transponder from its replies (product information and device data).
struct DiagnosisDevice {
    std::string firmware;
    std::string serialNumber;
    std::uint32_t mmsi = 0;
    bool firmwareReceived = false;
    bool serialNumberReceived = false;
    bool mmsiReceived = false;
    bool transmitterOff = false;  // the TRANSCEIVER page read from the device says AIS TX OFF
};

// The own vessel's entry of the program's target table (updated by the own VDO reports).
struct DiagnosisOwnVessel {
    std::uint32_t mmsi = 0;
    float longitude = 181.0F;
    float latitude = 91.0F;
    float sog = 102.3F;
    float cog = 360.0F;
    bool positionValid = false;
};
// The entry as the diagnosis reads it: its position is valid when it holds one (a cleared entry
// holds longitude 181 and latitude 91) and the last own report's time stamp was a second (0 to 59),
// not 60 to 63 (no valid position).
DiagnosisOwnVessel ownVesselFrom(const TargetRecord& own);
// "Reset checks": every entry's position set to not available.
void clearTargetPositions(TargetTable& table);

// Reports sent and heard per channel.
struct ReportCounters {
    std::uint32_t txA = 0;
    std::uint32_t txB = 0;
    std::uint32_t rxA = 0;
    std::uint32_t rxB = 0;
    char lastChannel = 0;
    std::array<char, 4> lastFormatter{};
};
// One accepted encapsulated sentence: a VDO on channel A or B counts as sent on that channel (a VDO
// without a channel letter is not counted); any other counts as heard on channel A when its letter
// is "A", else on channel B.
void CountEncapsulated(ReportCounters& counters, std::string_view formatter, char channel);

// The SYSTEM CHECK page's texts and its six checks.
struct SystemCheckValues {
    std::string firmware;
    std::string mmsi;
    std::string serialNumber;
    std::string gps;
    std::string txA, txB, rxA, rxB;
    bool firmwareOk = false;
    bool mmsiOk = false;
    bool serialNumberOk = false;
    bool gpsOk = false;
    bool txOk = false;
    bool rxOk = false;
    bool transmitterOff = false;  // the Tx line names the silenced transmitter; its check stays red
};
SystemCheckValues SystemCheck(const ReportCounters& counters, const DiagnosisDevice& device, const DiagnosisOwnVessel& own);

// The GPS STATUS page's texts; a field not updated by a sentence keeps its text.
struct GpsStatusTexts {
    std::string date, time, fixMode, hdop, inUse, inView, latitude, longitude, sog, cog;
};
inline constexpr int kMinimumSignalBars = 16;

// One family-1 sentence: updates the texts from the GNSS state (clearing its GGA-received flag)
// and the own vessel, and a GSV or GSA the satellite sets. True when the satellites to draw
// changed (a new GSV set started, or the used list changed).
bool UpdateGpsStatus(GpsStatusTexts& texts, SatelliteSky& sky, GnssState& gnss, std::string_view talker,
                     const DiagnosisOwnVessel& own, int language = 0);

// The DATA LOG page's lines. Received lines are kept while logging is on, within kMaxBytes
// (counted with their CR LF) and kMaxLines: beyond either, the oldest lines are dropped, a tenth
// of the limit at a time, and the first line of the log says how many were dropped, so a log left
// on for days, or a device flooding the port, cannot exhaust the memory.
class DataLog {
public:
    static constexpr std::size_t kMaxLines = 100000;
    static constexpr std::size_t kMaxBytes = 20U * 1024U * 1024U;
    void setEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }
    // A received line, CR LF (and any other line end) removed. False when logging is off.
    bool add(std::string_view line);
    // Lines the last add took from the front of the log (the earlier note included); when not 0,
    // the first line is the note that tells the drop.
    std::size_t removedFromFront() const { return removed_; }
    std::size_t bytes() const { return bytes_; }
    void clear() {
        lines_.clear();
        bytes_ = 0;
        dropped_ = 0;
        removed_ = 0;
    }
    const std::deque<std::string>& lines() const { return lines_; }
    // Writes the lines to a file, each followed by CR LF. False when the file cannot be written.
    bool save(const std::string& path) const;

private:
    bool enabled_ = false;
    std::deque<std::string> lines_;
    std::size_t bytes_ = 0;
    std::size_t dropped_ = 0;  // lines dropped since the last clear
    std::size_t removed_ = 0;
};

// The free command line: at most 84 characters and CR LF. A sentence typed without its checksum
// ("$AIAIQ,SSD") gets one, as the transponder drops sentences without; one typed with "*hh", or
// any other text, goes out as typed. Control characters are refused (nullopt), so one command is
// one line to the transponder; an empty command too.
inline constexpr std::size_t kMaxCommandLength = 84;
std::optional<std::string> CommandLine(std::string_view typed);

// The report record the configuration pages fill after each reply.
struct ConfigReportRecord {
    std::uint32_t mmsi = 0;
    std::uint32_t imo = 0;
    std::string name;
    std::string callSign;
    std::string shipType;  // the ship-type entry's text
    std::array<int, 4> internalAntenna{};  // A, B, C, D
    std::array<int, 4> externalAntenna{};
    double draught = 0;
    int personsOnBoard = 0;
    std::string destination;
    int etaMonth = 0, etaDay = 0, etaHour = 0, etaMinute = 0;
    std::string navigationalStatus;  // the status entry's text
    double cpa = 0;
    int tcpa = 0;
    bool alarm = false;
    std::string antennaVoltage;  // "3.3V" or "5V"
    // PILOT, DISP, LONG RANGE, DGPS, SENSOR1, SENSOR2, SENSOR3, USB.
    std::array<int, 8> baudRates{};
    bool longRangeAutomatic = false;
    bool msg27Enabled = false;
    int channelA = 0;
    int channelB = 0;
    // Function reply letters A B C E F I O P U W.
    std::array<bool, 10> functionReply{};
    std::string aisTransmitter;  // "ON" or "OFF"
    std::string dscReceiver;     // "ON" or "OFF"
    int deviceInstance = 0;      // NMEA 2000
    std::vector<std::string> destinations;                    // the list's entries, in row order
    std::vector<std::pair<std::string, std::string>> mobList;  // MMSI and name
    // Pages the device replied to: SHIP DATA, VOYAGE, CPA, TRANSCEIVER, BAUD RATE, LR,
    // DESTINATION, AIS MOB. A page not read is printed as such, never as values.
    std::array<bool, 8> read{true, true, true, true, true, true, true, true};
};

struct ReportStamp {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
inline constexpr std::string_view kConfigVersionLabel = "Ver 1.1 Build20150320";
// The report's lines in order, from the header with the version label and time to the footer.
std::vector<std::string> ConfigurationReportLines(const ConfigReportRecord& record, const DiagnosisDevice& device,
                                                  std::string_view versionLabel, const ReportStamp& time);

}  // namespace corvane
