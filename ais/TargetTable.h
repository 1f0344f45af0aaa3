// The table of stations heard over AIS: 501 fixed slots, slot 0 the own ship.
#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

#include "AisDecoder.h"
#include "Text.h"
#include "Variant.h"

namespace corvane {

enum class TargetKind : std::uint8_t {
    BaseStation = 0,
    SarAircraft = 1,
    AidToNavigation = 2,
    ClassA = 3,
    ClassB = 4,
    SartOrEpirb = 5,
    MobDevice = 6,
    Free = 8,
};

struct ReportDate {
    std::uint16_t year = 0;
    std::uint8_t month = 0;
    std::uint8_t day = 0;
};
struct ReportTime {
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    std::uint8_t second = 0;
};

// The computer clock as the caller reads it: seconds since 1970 and the local date and time.
struct ClockReading {
    std::uint32_t seconds = 0;
    ReportDate date;
    ReportTime time;
};

struct TargetRecord {
    std::uint8_t kind = 0;              // TargetKind
    std::uint32_t mmsi = 0;
    std::uint8_t statusEpfd = 0;        // low nibble EPFD type, high nibble navigational status
    std::uint8_t flags = 0;             // bit 0 position accuracy, bit 1 RAIM, bit 2 DTE (1 = not ready)
    float longitude = 0;                // 181 = unknown
    float latitude = 0;                 // 91 = unknown
    float sog = 0;                      // knots
    float cog = 0;                      // degrees; 361 in a cleared record
    float heading = 0;                  // degrees; 511 = not available
    std::array<char, 21> name{};
    std::array<char, 8> callSign{};
    std::uint8_t shipType = 0;
    std::uint8_t toStarboard = 0;
    std::uint8_t toPort = 0;
    std::uint16_t toStern = 0;
    std::uint16_t toBow = 0;
    std::uint32_t imo = 0;
    float rateOfTurn = 0;               // degrees per minute; 9999, +-1001 special
    std::uint8_t etaMinute = 0, etaHour = 0, etaDay = 0, etaMonth = 0;
    std::uint8_t aisVersion = 0;
    float draught = 0;                  // metres
    std::array<char, 21> destination{};
    std::array<char, 8> vendorId{};
    std::uint8_t classBFlags = 0;       // bit 0 assigned, 1 CS unit, 2 display, 3 DSC, 4 band, 5 message 22
    std::uint8_t atonFlags = 0;         // bit 0 off-position, bits 1-5 type of aid, bit 6 virtual, bit 7 assigned
    // Kind-specific part: SAR aircraft altitude; AtoN status byte and name extension.
    float altitude = 0;                 // metres
    std::uint8_t atonStatus = 0;        // bit 0 health, bits 1-2 light, bits 3-4 RACON
    std::array<char, 15> nameExtension{};
    std::uint8_t ownPositionValid = 0;  // slot 0 only
    float range = 0;                    // nautical miles; -1 not computed
    float bearing = 0;                  // degrees
    float cpa = 0;                      // nautical miles; -1 not computable
    float tcpa = 0;                     // minutes
    std::uint8_t reportSecond = 0;      // UTC second of the last position report
    std::uint32_t lastUpdateTime = 0;   // seconds since 1970, stamped by the sentence handling
    ReportDate lastReportDate;
    ReportTime lastReportTime;
    ReportDate firstReportDate;
    ReportTime firstReportTime;
    std::uint32_t receivedCount = 0;        // VDM messages of this station
    std::uint32_t ownTransmittedCount = 0;  // VDO messages (slot 0)
    std::uint8_t lastMessageType = 0;
    std::uint8_t monitored = 0;

    std::uint8_t navigationalStatus() const { return statusEpfd >> 4; }
    std::uint8_t epfd() const { return statusEpfd & 0x0F; }
    TargetKind targetKind() const { return static_cast<TargetKind>(kind); }
};
static_assert(std::is_trivially_copyable_v<TargetRecord>);

// The latest safety related message of one type, consumed by the safety message handling.
struct SafetyMessageStore {
    DecodedMessage message;
    std::uint8_t isNew = 0;
    std::uint8_t fromOwn = 0;  // came in a VDO sentence (the own station's transmission)
};

// The AIS MOB device list seen from the table: name lookup and report intake. The list itself
// is built by the viewer; the table works without one.
struct MobReport {
    std::uint32_t mmsi = 0;
    float latitude = 91.0f;
    float longitude = 181.0f;
    float range = -1.0f;
    float bearing = 361.0f;
    std::uint8_t kind = 1;    // 1 position report, 14 safety related broadcast text
    bool test = false;        // not an active alarm
};
using MobName = std::array<char, 21>;

class MobDeviceDirectory {
public:
    // The stored name of a listed device; false when the MMSI is not listed.
    virtual bool lookupName(std::uint32_t mmsi, MobName& name) const = 0;
    // Takes one report; fills `name` with the list's name when it knows the device. Returns
    // true when the MMSI is unknown to the list.
    virtual bool reportIntake(const MobReport& report, MobName& name) = 0;

protected:
    MobDeviceDirectory() = default;
    MobDeviceDirectory(const MobDeviceDirectory&) = default;
    MobDeviceDirectory& operator=(const MobDeviceDirectory&) = default;
    ~MobDeviceDirectory() = default;
};

// A list that knows no device: the default.
class NoMobDevices final : public MobDeviceDirectory {
public:
    bool lookupName(std::uint32_t, MobName&) const override { return false; }
    bool reportIntake(const MobReport&, MobName&) override { return true; }
};

// The slot of each MMSI in the table, found in about one probe: open addressing over a bucket
// array twice the table's size, holding slot numbers (the MMSIs stay in the table's column).
class MmsiLookup {
public:
    static constexpr std::size_t kSlots = 501;  // the table's capacity
    static constexpr std::size_t kBuckets = 1024;
    using Column = std::array<std::uint32_t, kSlots>;

    MmsiLookup() { clear(); }
    void clear() { buckets_.fill(kEmpty); }
    // The slot whose column entry is `mmsi`, or -1.
    int find(const Column& mmsis, std::uint32_t mmsi) const;
    // Adds `slot`, whose column entry holds its MMSI already.
    void insert(const Column& mmsis, std::size_t slot);
    // Removes `slot` while its column entry still holds the MMSI it was added with.
    void erase(const Column& mmsis, std::size_t slot);

private:
    static constexpr std::int16_t kEmpty = -1;
    static std::size_t home(std::uint32_t mmsi) { return (mmsi * 2654435761u) >> 22; }  // the top 10 bits
    static std::size_t next(std::size_t bucket) { return (bucket + 1) & (kBuckets - 1); }
    std::array<std::int16_t, kBuckets> buckets_{};
};

// Call initTargetTable before the first use (and for "clear all ships").
struct TargetTable {
    static constexpr std::size_t kCapacity = MmsiLookup::kSlots;
    static constexpr std::uint8_t kLastTypeStaticPartB = 124;

    explicit TargetTable(Variant v = Variant::Viewer) : variant(v) {}

    Variant variant;
    std::array<TargetRecord, kCapacity> slots{};
    // Beside the records, kept by the table's operations: the MMSI of every slot, so the lookup
    // scans 2 KB instead of 500 records, and the second count of every slot's last report date
    // and time, the measure of eviction. The report date and time are written by updateTarget only.
    MmsiLookup::Column mmsiIndex{};
    std::array<std::uint32_t, kCapacity> reportSeconds{};
    MmsiLookup lookup;  // slots 1 .. count-1 by their MMSI
    // Which slot was heard from longest ago, kept as each report second changes: a tournament over
    // the slots 1 .. count-1 (each node the earlier report of its two halves, the lower slot of
    // equals, and the latest report beneath it), so eviction reads the winner instead of searching
    // the table, and a report costs a walk up the tree only when its second count changes.
    struct ReportOrder {
        static constexpr std::size_t kLeaves = 512;
        static constexpr std::uint16_t kNone = 0xFFFF;
        std::array<std::uint16_t, 2 * kLeaves> earliest = [] {  // slot of the earliest report, kNone for none
            std::array<std::uint16_t, 2 * kLeaves> none{};
            none.fill(kNone);
            return none;
        }();
        std::array<std::uint32_t, 2 * kLeaves> latest{};    // latest report second beneath the node
        // Enters `slot` with its second count, or as empty when `held` is false.
        void place(const std::array<std::uint32_t, MmsiLookup::kSlots>& seconds, std::size_t slot, bool held);
        void rebuild(const std::array<std::uint32_t, MmsiLookup::kSlots>& seconds, std::size_t count);
    } reportOrder;
    std::size_t count = 1;
    ReportDate referenceDate;           // UTC date and time from the position sensor
    ReportTime referenceTime;
    int lastUpdatedSlot = -1;
    bool lastSlotNew = false;           // the last updateTarget took its slot for a station not heard before
    int lastDecodedType = -1;           // 124 for type 24 part B
    SafetyMessageStore addressedSafety; // type 12
    SafetyMessageStore broadcastSafety; // type 14
    MobDeviceDirectory* mobDevices = nullptr;  // not owned; null means no list

    static_assert(ReportOrder::kLeaves >= kCapacity);

    TargetRecord& own() { return slots[0]; }
    const TargetRecord& own() const { return slots[0]; }
};

void initTargetTable(TargetTable& table, const ClockReading& now);
void clearSlot(TargetTable& table, std::size_t slot);
// Enters one decoded message; returns the slot index or -1 for a type outside 1 to 26.
int updateTarget(TargetTable& table, const DecodedMessage& message, bool isOwn, const ClockReading& now);
// Removes at most one target silent for more than 3600 seconds; returns its index or -1. Every
// slot at or above the index has moved down by one.
int ageTargets(TargetTable& table, std::uint32_t nowSeconds);
// First slot 1 .. count-1 holding `mmsi`, or -1.
int findTarget(const TargetTable& table, std::uint32_t mmsi);

// Seconds of a date and time by the table's own reckoning (years of 365 days from the century,
// a non-leap month table): what eviction compares.
std::uint32_t secondCount(const ReportDate& date, const ReportTime& time);

// Removes trailing '@' (the six-bit padding) from a text; spaces are kept.
std::string_view trimTrailingAt(std::string_view text);

}  // namespace corvane
