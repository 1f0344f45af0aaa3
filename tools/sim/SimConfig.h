// The simulated transponder's configuration and its state file (a readable key = value text).
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::sim {

struct Dimensions {
    int a = 0, b = 0, c = 0, d = 0;  // metres from the antenna to bow, stern, port, starboard
    bool operator==(const Dimensions&) const = default;
};

struct MobEntry {
    std::uint32_t mmsi = 0;
    std::string name;
    bool operator==(const MobEntry&) const = default;
};

// Ports of the baud-rate settings: -1 USB, 3 pilot, 4 display, 5 long range, 6 DGPS, 7..9 sensors.
inline constexpr std::array<int, 8> kBaudPorts{-1, 3, 4, 5, 6, 7, 8, 9};
[[nodiscard]] bool isBaudPort(int port);
[[nodiscard]] bool isAllowedBaud(int port, int rate);

struct TransponderConfig {
    // identity (the last four are fixed by the factory; the state file may hold them)
    std::uint32_t mmsi = 244123456;
    std::uint32_t imo = 9123456;
    std::string model = "CVA-100";
    std::string serialNumber = "CV26A1000123";
    std::string firmware = "CVA-100 V2.1.4";
    std::string firmwareDetail = "2.1.4 build 20260115";
    // static data
    std::string callSign = "PCVN1";
    std::string name = "CORVANE TEST";
    Dimensions internal{50, 20, 5, 5};
    Dimensions external{48, 22, 4, 6};
    int dte = 0;
    // voyage data
    int shipType = 70;
    double draught = 5.4;
    int personsOnBoard = 12;
    std::string destination = "ROTTERDAM";
    int etaMonth = 6, etaDay = 15, etaHour = 14, etaMinute = 30;
    int navStatus = 0;
    // CPA settings (pairs 45, 46, 47)
    int cpaLimit = 20;  // tenths of a nautical mile
    int tcpaLimit = 10;
    int cpaAlarm = 1;
    // transceiver (pairs 30, 101, 102, 122)
    int txSilent = 0;
    int dscReceiver = 1;
    int gpsAntenna5V = 0;
    int n2kInstance = 0;
    // long range
    int lrManual = 0;
    std::array<int, 10> lrReplyFlags{1, 1, 1, 1, 1, 1, 1, 1, 1, 1};  // A B C E F I O P U W
    int message27 = 1;
    int channelA = 2002;
    int channelB = 2003;
    // baud rates per port
    std::map<int, int> baud{{-1, 38400}, {3, 38400}, {4, 38400}, {5, 4800}, {6, 4800}, {7, 4800}, {8, 4800}, {9, 4800}};
    // lists
    std::array<std::string, 10> destinations{};  // entries 1 to 10
    std::vector<MobEntry> mobList;                // at most kMaxMob
    // inland vessel data, tenths of a metre
    bool inland = false;
    int inlandLength = 850, inlandBeam = 95, inlandIntB = 200, inlandIntC = 40, inlandExtB = 150, inlandExtC = 50;

    static constexpr std::size_t kMaxMob = 50;
    static constexpr std::size_t kMaxText = 20;
    bool operator==(const TransponderConfig&) const = default;
};

// A text that may stand in a sentence field: printable ASCII without the characters that
// delimit sentences and fields, at most `limit` characters.
[[nodiscard]] bool isFieldText(std::string_view text, std::size_t limit = TransponderConfig::kMaxText);
// The text as the transponder keeps it: cut to the limit, upper case, delimiters replaced.
[[nodiscard]] std::string fieldText(std::string_view text, std::size_t limit = TransponderConfig::kMaxText);

// The state file. Reading returns the configuration, or an error text naming the line.
struct StateReadResult {
    std::optional<TransponderConfig> config;
    std::string error;  // empty when `config` holds a value
};
[[nodiscard]] StateReadResult parseState(std::string_view text);
[[nodiscard]] std::string formatState(const TransponderConfig& config);

}  // namespace corvane::sim
