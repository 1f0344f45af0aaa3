// The eight configuration pages as values: filled from the transponder's replies, checked, and
// turned into the exact series of lines their "Config" sends. The windows only show these values.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "DeviceData.h"
#include "SentenceLayer.h"

namespace corvane::config {

enum class Page : int { ShipData = 0, Voyage, Cpa, Transceiver, BaudRate, LongRange, Destination, AisMob };
inline constexpr int kPageCount = 8;

// RequestSet bits of each page (Read Device asks for 127).
int PageRequestFlags(Page page);

struct ShipType {
    const char* text;
    int number;
};
inline constexpr std::array<ShipType, 21> kShipTypes{{
    {"20 = WIG", 20}, {"30 = Vessel-Fishing", 30}, {"31 = Vessel-Towing", 31},
    {"32 = Vessel-Tow,L>200m,W>25m", 32}, {"33 = Vessel-Dredge,Underwater OP", 33}, {"34 = Vessel-Diving OP", 34},
    {"35 = Vessel-Military OP", 35}, {"36 = Vessel-Sailing", 36}, {"37 = Vessel-Pleasure craft", 37}, {"40 = HSC", 40},
    {"50 = Pilot vessel", 50}, {"51 = Search & rescue vessel", 51}, {"52 = Tug", 52}, {"53 = Port tender", 53},
    {"54 = Anti-pollution vessel", 54}, {"55 = Law enforcement vessel", 55}, {"58 = Medical transport", 58},
    {"59 = Resolution 18(Mob-83)", 59}, {"60 = Passenger ship", 60}, {"70 = Cargo ship", 70}, {"80 = Tanker", 80},
}};
// The ship-type numbers a page can hold (0 is "not available"), each shown as "NN = category".
inline constexpr int kMaxShipType = 99;
// "71 = Cargo, hazard category A"; the listed types keep their own texts ("70 = Cargo ship").
std::string ShipTypeText(int number);

inline constexpr std::array<const char*, 16> kNavStatuses{
    "0:under way using engine", "1:at anchor", "2:not under command", "3:restricted manoeuvrability",
    "4:contrained by her draught", "5:moored", "6:agound", "7:engaged in  fishing", "8:under way sailing",
    "9:reserved for DG,HS,MP,IMO hazard,HSC", "10:reserved for DG,HS,MP,IMO hazard,WIG", "11:reserved",
    "12:reserved", "13:reserved", "14:reserved", "15:not defined(default)"};
// Baud-rate ports in the page's order: pilot, display, long range, DGPS, sensors 1 to 3, USB.
inline constexpr std::array<int, 8> kBaudPortOrder{3, 4, 5, 6, 7, 8, 9, -1};
inline constexpr std::array<int, 6> kUsbRates{115200, 57600, 38400, 19200, 9600, 4800};
inline constexpr std::array<int, 4> kPortRates{38400, 19200, 9600, 4800};

// Inland dimension boxes: length, beam, internal A to D, external A to D.
enum InlandBox { kInlandLength, kInlandBeam, kInlandIntA, kInlandIntB, kInlandIntC, kInlandIntD,
                 kInlandExtA, kInlandExtB, kInlandExtC, kInlandExtD, kInlandBoxCount };

struct ShipDataPage {
    std::string mmsi, imo;  // up to nine digits
    std::string name;       // at most 20
    std::string callSign;   // at most 7
    std::array<int, 4> internal{};  // A, B (0..511), C, D (0..63)
    std::array<int, 4> external{};
    std::array<std::string, kInlandBoxCount> inland{"xxx.x", "xxx.x", "xxx.x", "xxx.x", "xxx.x", "xxx.x",
                                                    "xxx.x", "xxx.x", "xxx.x", "xxx.x"};
    bool operator==(const ShipDataPage&) const = default;
};

struct VoyagePage {
    int shipType = -1;         // the type number, 0 to kMaxShipType; -1 none known
    std::string draught = "0.0";
    int personsOnBoard = 0;    // 0..8191
    std::string destination;   // at most 20
    int etaMonth = 1, etaDay = 1, etaHour = 0, etaMinute = 0;
    int navStatus = 15;
    bool operator==(const VoyagePage&) const = default;
};

struct CpaPage {
    std::string cpa = "00.0";  // nautical miles, "09.9"
    int tcpa = 0;              // minutes 0..99
    int alarm = -1;            // -1 none selected, 0 ON, 1 OFF
    bool operator==(const CpaPage&) const = default;
};

struct TransceiverPage {
    int aisTx = 0;        // 0 ON, 1 OFF
    int dscRx = 0;        // 0 ON, 1 OFF, 2 empty
    int gpsVoltage = 0;   // 0 3.3V, 1 5V
    std::string deviceInstance = "0";
    bool operator==(const TransceiverPage&) const = default;
};

struct BaudRatePage {
    std::array<int, 8> selection{-1, -1, -1, -1, -1, -1, -1, -1};  // entry per box of kBaudPortOrder; -1 none
    bool operator==(const BaudRatePage&) const = default;
    [[nodiscard]] int rate(std::size_t box) const;  // the selected rate (first entry when none)
};

struct LongRangePage {
    int response = 0;  // 0 Automatic, 1 Manual
    std::array<bool, 10> replyFlags{};  // A B C E F I O P U W
    bool message27 = false;
    std::string channelA = "2002", channelB = "2003";
    bool operator==(const LongRangePage&) const = default;
};

struct DestinationPage {
    std::array<std::string, 10> rows{};
    bool operator==(const DestinationPage&) const = default;
};

struct MobPage {
    std::array<std::string, 50> mmsi{};
    std::array<std::string, 50> name{};
    int replyRow = 0;  // next row a reply fills
    void clear() { *this = MobPage(); }
    bool operator==(const MobPage&) const = default;
};

struct ConfigPages {
    ShipDataPage ship;
    VoyagePage voyage;
    CpaPage cpa;
    TransceiverPage transceiver;
    BaudRatePage baud;
    LongRangePage longRange;
    DestinationPage destinations;
    MobPage mob;
    bool inlandMode = false;
    bool operator==(const ConfigPages&) const = default;
};

// ---- replies ---------------------------------------------------------------------------------

// The page a just-processed sentence fills (the sentence in layer.sentence, its family copy done),
// or -1. Clears the received and valid flags it used. A value beyond a field's limit is held at
// the limit; a value that means nothing (a baud rate the port cannot run, an MOB number that is no
// number) is not shown. `part`, when given, names the part of the page filled: the SSD source
// (0 internal, 1 external), the baud-rate box, or -1 when the reply left its part unknown.
int ApplyReply(ConfigPages& pages, SentenceLayer& layer, int* part = nullptr);
// Copies one page's values.
void CopyPage(ConfigPages& to, const ConfigPages& from, Page page);
// Device-data items that appear on pages (MMSI, IMO, device instance, inland dimensions).
void ApplyDeviceData(ConfigPages& pages, const DeviceData& data, unsigned items);

// ---- edit rules ------------------------------------------------------------------------------

// An inland box after a key: digits and the first point, one digit after it, at most "800.0".
std::string InlandBoxText(std::string_view typed);
// Recomputes the A and D boxes (and a length or beam shorter than a distance) from the others.
void RecomputeInland(ShipDataPage& page);
// The device-instance box: digits only; above 252 becomes "0".
std::string DeviceInstanceText(std::string_view typed);
// A destination or MOB name cell: at most 20 characters, upper case.
std::string ListText(std::string_view text);

// ---- typed values ----------------------------------------------------------------------------

// A value typed into a page that cannot be written as it stands. Nothing is changed to fit: the
// write is refused and the message names the field (`field`, a key of the FIELD_CHECK texts).
struct TypedFault {
    enum class Kind { OutOfRange, NotADate, MmsiDigits, ChannelBand } kind = Kind::OutOfRange;
    const char* field = "";
    std::string typed;
    int low = 0, high = 0;  // the limits of OutOfRange
};
// The first value of `page` that cannot be written as typed; kind and field empty (field "") when
// every value can.
TypedFault TypedFaultOf(Page page, const ConfigPages& pages);
// A VHF maritime channel number: 1 to 28 or 60 to 88, alone or with 1000 or 2000 added.
bool IsVhfChannel(int number);
// An IMO number of seven digits whose last is its check digit (the first six weighted 7 to 2).
bool ImoCheckDigitOk(std::uint32_t imo);
// The maritime identification digits of a nine-digit ship MMSI are allocated to a country.
bool MidKnown(std::uint32_t mmsi);

// ---- Config ----------------------------------------------------------------------------------

// One step of a Config: a pause, then a line (when not empty), then a progress step.
struct SendStep {
    std::string line;      // complete with checksum and CR LF; empty: a pause only
    bool built = false;    // sent as a built sentence (a failure in manual mode is reported)
    int pauseBeforeMs = 0;
    int pauseAfterMs = 0;
    bool progress = false;
    bool stopOnFailure = false;
};

enum class ConfigMessage {
    None,
    MobSameMmsi,        // "MMSI number is the same, please change the MMSI"
    MobWrongMmsi,       // "Please key in correctly AIS MOB MMSI (972xxxxxx)"
    NotANumber,         // "'%s' is not a valid floating point value"
    DraughtRange,       // draught outside 0 to 25.5 m
    BadText,            // a text holds a character a sentence cannot carry
    BadNumber,          // an identity or channel box holds no number
    InlandDimensions,   // an inland box holds no dimension
    BuildFailed,
};

struct ConfigPlan {
    std::vector<SendStep> steps;
    bool showWait = false;     // "Setting Data. Please wait..."
    int waitMax = 0;
    bool endsConnection = false;  // baud rates: stop and tell text slot 21
    int requestAfter = 0;      // RequestSet after the steps
    ConfigMessage message = ConfigMessage::None;
    std::string messageArgument;
    int cursorRow = -1;        // grid row to select with the message
};

// Builds the lines of `page`'s Config from its values. Built sentences use (and change) the
// layer's state records as the builders do. `pages` may be adjusted as Config does (an
// unselected box takes its first entry, list texts are cut and upper-cased).
ConfigPlan PlanConfig(Page page, ConfigPages& pages, SentenceLayer& layer);

}  // namespace corvane::config
