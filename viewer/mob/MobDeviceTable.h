// The own crew's AIS man-overboard devices: a fixed table of 500 records, its file
// AIS_MOB_List.csv, the report intake that raises the alarm, ageing, and the MMSI checks of the
// device dialog. No toolkit: the list window drives it, tests drive it alone.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "ListFile.h"
#include "TargetTable.h"

namespace corvane {

// The fields and widths of a device record (58 bytes of data). The table is never written as a
// binary image, so the record keeps natural alignment: no field is ever read misaligned.
struct MobDeviceRecord {
    std::int32_t mmsi = 0;
    std::array<char, 21> name{};
    float latitude = 0;
    float longitude = 0;
    float range = 0;
    float bearing = 0;
    std::uint8_t state = 0;       // 0 not active, 1 active and alarming, 2 active and silenced
    std::uint32_t firstDate = 0;  // year bits 0-15, month 16-23, day 24-31
    std::uint32_t firstTime = 0;  // hour bits 0-7, minute 8-15, second 16-23
    std::uint32_t lastDate = 0;
    std::uint32_t lastTime = 0;
};
static_assert(std::is_trivially_copyable_v<MobDeviceRecord>);

std::uint32_t packDate(const ReportDate& d);
std::uint32_t packTime(const ReportTime& t);
ReportDate unpackDate(std::uint32_t packed);
ReportTime unpackTime(std::uint32_t packed);

// What one report did to the table.
struct MobIntakeResult {
    bool unknown = true;        // no record has the MMSI
    MobName name{};             // the record's name when known
    bool becameActive = false;  // a device went from state 0 to 1 (the table was sorted)
    int changedRecord = -1;     // a record that took the report without a re-sort
};

// Conditions of the MMSI field of the device dialog, in the order of their messages.
enum MobMmsiCheck : unsigned {
    kMmsiTooShort = 0x01,
    kMmsiBadCharacter = 0x02,
    kMmsiZero = 0x04,
    kMmsiInUse = 0x08,
    kMmsiNotMob = 0x10,
};

class MobDeviceTable {
public:
    static constexpr std::size_t kCapacity = 500;
    static constexpr std::uint32_t kAgeSeconds = 1080;  // 0.0125 day

    int count() const { return static_cast<int>(count_); }
    const MobDeviceRecord& record(int i) const { return records_[index(i)]; }
    bool full() const { return count_ >= kCapacity; }

    bool lookupName(std::uint32_t mmsi, MobName& name) const;
    bool contains(std::int32_t mmsi) const;
    // Appends while there is room; false when the table is full.
    bool append(std::int32_t mmsi, std::string_view name);
    // Replaces MMSI and name of record i (out-of-range indexes are ignored).
    void replace(int i, std::int32_t mmsi, std::string_view name);
    void remove(int i);
    // State 1 first, then 2, then 0; the order within each group is kept.
    void sortByState();
    // Clears the table and refills it with MMSI and name (runtime fields zero), at most 500.
    struct Entry {
        std::int32_t mmsi = 0;
        std::string name;
    };
    void rebuild(const std::vector<Entry>& entries);

    // One report of a MOB, SART or EPIRB identity. `testMode`: the "AIS MOB Test Mode" item.
    // `ownLat`/`ownLon`: the own ship, for a device that has no position of its own yet.
    MobIntakeResult intake(const MobReport& report, const ClockReading& now, bool testMode, float ownLat,
                           float ownLon);
    // Records in state 1 or 2 whose last report is more than 18 minutes old go to state 0 (the
    // table is then sorted). True when any record changed.
    bool age(std::uint32_t nowSeconds);
    // Silence: every record in state 1 goes to state 2. True when any changed.
    bool silence();
    int activeCount() const;
    int alarmingCount() const;

    // The file AIS_MOB_List.csv.
    struct LoadResult {
        bool existed = false;
        bool complete = true;  // every line was read
        int loaded = 0;
    };
    LoadResult load(const std::filesystem::path& path);
    // The same from a list file's lines already in memory.
    LoadResult load(const ListFileText& file);
    std::string fileText() const;
    // Writes the table; a file that was not read completely is first kept as "<file>.damaged".
    bool save(const std::filesystem::path& path);

private:
    std::size_t index(int i) const { return i >= 0 && static_cast<std::size_t>(i) < kCapacity ? static_cast<std::size_t>(i) : 0; }

    std::array<MobDeviceRecord, kCapacity> records_{};
    std::array<std::uint32_t, kCapacity> lastSeconds_{};  // the clock of the last report, for ageing
    std::size_t count_ = 0;
    bool keepOriginal_ = false;  // the file on disk holds more than the table read from it
};

// The set of MobMmsiCheck bits of a typed MMSI.
unsigned checkMobMmsi(std::string_view text, bool addMode, const MobDeviceTable& table);

}  // namespace corvane
