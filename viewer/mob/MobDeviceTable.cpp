// The AIS MOB device table, its file and its alarm states.
#include "MobDeviceTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

#include "ListFile.h"

namespace corvane {
namespace {

// Keeps up to 500 MOB device records in a fixed array, with a parallel array of last-report clock
// seconds, so every reorder (remove, sortByState) moves both arrays together. Reports enter
// through intake, which stamps each matching record and raises state 0 to 1. age drops stale
// active records back to 0, and silence turns 1 into 2; intake and age re-sort so active records
// come first. load fills the table from the list file and flags a file that was only partly read,
// so that save keeps that file before writing fileText.
constexpr float kNoLatitude = 91.0F;
constexpr float kNoLongitude = 181.0F;

// The limits are 90.1 and 180.1, so the not-available values 91 and 181 fail while any real
// position passes.
bool validPosition(float lat, float lon) { return std::fabs(lat) <= 90.1F && std::fabs(lon) <= 180.1F; }

// A device loaded or added has no position yet: the not-available values, never 0 N 0 E.
MobDeviceRecord freshRecord(std::int32_t mmsi, std::string_view name) {
    MobDeviceRecord r;
    r.mmsi = mmsi;
    assignText(r.name, name);
    r.latitude = kNoLatitude;
    r.longitude = kNoLongitude;
    // Range -1 and bearing 361 are the not-available marks that the list window shows as N/A.
    r.range = -1.0F;
    r.bearing = 361.0F;
    return r;
}

}  // namespace

// Zero stays the mark of a never-stamped record, because any real date has a nonzero day and so
// packs to a nonzero value.
std::uint32_t packDate(const ReportDate& d) {
    return static_cast<std::uint32_t>(d.year) | static_cast<std::uint32_t>(d.month) << 16 |
           static_cast<std::uint32_t>(d.day) << 24;
}
// Example: 12:34:56 packs to 12 + 34·256 + 56·65536 = 3678732, and the top byte stays zero.
std::uint32_t packTime(const ReportTime& t) {
    return static_cast<std::uint32_t>(t.hour) | static_cast<std::uint32_t>(t.minute) << 8 |
           static_cast<std::uint32_t>(t.second) << 16;
}
ReportDate unpackDate(std::uint32_t p) {
    return {static_cast<std::uint16_t>(p & 0xFFFF), static_cast<std::uint8_t>((p >> 16) & 0xFF),
            static_cast<std::uint8_t>((p >> 24) & 0xFF)};
}
ReportTime unpackTime(std::uint32_t p) {
    return {static_cast<std::uint8_t>(p & 0xFF), static_cast<std::uint8_t>((p >> 8) & 0xFF),
            static_cast<std::uint8_t>((p >> 16) & 0xFF)};
}

// Compares through unsigned so a report's MMSI matches the stored signed value. The first matching
// record gives the name, and a false result leaves name untouched.
bool MobDeviceTable::lookupName(std::uint32_t mmsi, MobName& name) const {
    for (std::size_t i = 0; i < count_; ++i) {
        if (static_cast<std::uint32_t>(records_[i].mmsi) == mmsi) {
            name = records_[i].name;
            return true;
        }
    }
    return false;
}

bool MobDeviceTable::contains(std::int32_t mmsi) const {
    // Only the first count_ records are searched; the cleared slots past them hold MMSI 0 and
    // would otherwise match contains(0).
    return std::any_of(records_.begin(), records_.begin() + static_cast<std::ptrdiff_t>(count_),
                       [mmsi](const MobDeviceRecord& r) { return r.mmsi == mmsi; });
}

bool MobDeviceTable::append(std::int32_t mmsi, std::string_view name) {
    if (count_ >= kCapacity) {
        return false;  // no record beyond the 500th is ever written
    }
    records_[count_] = freshRecord(mmsi, name);
    // The clock restarts at 0 so the new slot carries nothing from a record once stored there.
    lastSeconds_[count_] = 0;
    ++count_;
    return true;
}

void MobDeviceTable::replace(int i, std::int32_t mmsi, std::string_view name) {
    if (i < 0 || static_cast<std::size_t>(i) >= count_) {
        return;
    }
    // Only MMSI and name change; state, position and stamps stay, so editing a record keeps its
    // alarm data.
    records_[static_cast<std::size_t>(i)].mmsi = mmsi;
    assignText(records_[static_cast<std::size_t>(i)].name, name);
}

void MobDeviceTable::remove(int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= count_) {
        return;
    }
    const auto at = static_cast<std::size_t>(i);
    // Shifts every later record and its clock down one place, keeping the two arrays in step.
    std::copy(records_.begin() + static_cast<std::ptrdiff_t>(at) + 1, records_.begin() + static_cast<std::ptrdiff_t>(count_),
              records_.begin() + static_cast<std::ptrdiff_t>(at));
    std::copy(lastSeconds_.begin() + static_cast<std::ptrdiff_t>(at) + 1,
              lastSeconds_.begin() + static_cast<std::ptrdiff_t>(count_), lastSeconds_.begin() + static_cast<std::ptrdiff_t>(at));
    --count_;
    // The vacated last slot is cleared so nothing stale lies beyond count_.
    records_[count_] = MobDeviceRecord{};
    lastSeconds_[count_] = 0;
}

void MobDeviceTable::sortByState() {
    // Sorts a permutation of indexes, then applies it to both arrays. Example: states 0,2,1,1 give
    // the order 2,3,1,0, that is states 1,1,2,0. Any state other than 1 or 2 ranks with 0.
    std::vector<std::size_t> order(count_);
    std::iota(order.begin(), order.end(), std::size_t{0});
    auto rank = [this](std::size_t i) {
        const std::uint8_t s = records_[i].state;
        return s == 1 ? 0 : (s == 2 ? 1 : 2);
    };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return rank(a) < rank(b); });
    std::vector<MobDeviceRecord> records(count_);
    std::vector<std::uint32_t> seconds(count_);
    for (std::size_t i = 0; i < count_; ++i) {
        records[i] = records_[order[i]];
        seconds[i] = lastSeconds_[order[i]];
    }
    std::copy(records.begin(), records.end(), records_.begin());
    std::copy(seconds.begin(), seconds.end(), lastSeconds_.begin());
}

void MobDeviceTable::rebuild(const std::vector<Entry>& entries) {
    // Runtime fields and clocks are dropped. Entries past the 500th are ignored, because the loop
    // stops at the first refused append.
    records_.fill(MobDeviceRecord{});
    lastSeconds_.fill(0);
    count_ = 0;
    for (const Entry& e : entries) {
        if (!append(e.mmsi, e.name)) {
            break;
        }
    }
}

MobIntakeResult MobDeviceTable::intake(const MobReport& report, const ClockReading& now, bool testMode, float ownLat,
                                       float ownLon) {
    MobIntakeResult result;
    // Every record with the MMSI takes the report, not just the first, and result.name ends as the
    // last matching record's name.
    for (std::size_t i = 0; i < count_; ++i) {
        MobDeviceRecord& r = records_[i];
        if (static_cast<std::uint32_t>(r.mmsi) != report.mmsi) {
            continue;
        }
        result.unknown = false;
        result.name = r.name;
        // A test report outside test mode still marks the device known but changes no record.
        if (!testMode && report.test) {
            continue;
        }
        // Only kind 1 with a usable position updates position, range and bearing; other kinds just
        // refresh stamps and state.
        if (report.kind == 1 && validPosition(report.latitude, report.longitude)) {
            r.latitude = report.latitude;
            r.longitude = report.longitude;
            r.range = report.range;
            r.bearing = report.bearing;
        }
        bool activated = false;
        if (r.state == 0) {
            // The first-seen stamp is set only on activation, so later reports leave it alone
            // until ageing returns the record to state 0.
            r.firstDate = packDate(now.date);
            r.firstTime = packTime(now.time);
            r.state = 1;
            activated = true;
            // A record with no valid position, or a kind 14 report, is placed at the own ship with
            // range 0 and bearing 0, so the list and the locate actions have a point to use.
            if (!validPosition(r.latitude, r.longitude) || report.kind == 14) {
                r.latitude = ownLat;
                r.longitude = ownLon;
                r.range = 0;
                r.bearing = 0;
            }
        }
        r.lastDate = packDate(now.date);
        r.lastTime = packTime(now.time);
        lastSeconds_[i] = now.seconds;
        if (activated) {
            result.becameActive = true;
        } else if (result.changedRecord < 0) {
            result.changedRecord = static_cast<int>(i);
        }
    }
    if (result.becameActive) {
        // Sorting moves records, so any index gathered before it is invalid; that is why
        // changedRecord goes back to -1.
        sortByState();
        result.changedRecord = -1;
    }
    return result;
}

bool MobDeviceTable::age(std::uint32_t nowSeconds) {
    bool changed = false;
    for (std::size_t i = 0; i < count_; ++i) {
        MobDeviceRecord& r = records_[i];
        // The nowSeconds > last guard keeps a clock that went back from wrapping the unsigned
        // difference. Example: last 1000, now 2081 gives 1081 > 1080 and the record drops to 0;
        // now 2080 does not.
        if ((r.state == 1 || r.state == 2) && nowSeconds > lastSeconds_[i] && nowSeconds - lastSeconds_[i] > kAgeSeconds) {
            r.state = 0;
            changed = true;
        }
    }
    if (changed) {
        sortByState();
    }
    return changed;
}

// No re-sort is needed, because state-1 records already lead the state-2 ones, so turning them
// into 2 keeps the groups contiguous.
bool MobDeviceTable::silence() {
    bool changed = false;
    for (std::size_t i = 0; i < count_; ++i) {
        if (records_[i].state == 1) {
            records_[i].state = 2;
            changed = true;
        }
    }
    return changed;
}

int MobDeviceTable::activeCount() const {
    // Counts silenced records too; alarmingCount counts state 1 only.
    return static_cast<int>(std::count_if(records_.begin(), records_.begin() + static_cast<std::ptrdiff_t>(count_),
                                          [](const MobDeviceRecord& r) { return r.state != 0; }));
}

int MobDeviceTable::alarmingCount() const {
    return static_cast<int>(std::count_if(records_.begin(), records_.begin() + static_cast<std::ptrdiff_t>(count_),
                                          [](const MobDeviceRecord& r) { return r.state == 1; }));
}

MobDeviceTable::LoadResult MobDeviceTable::load(const std::filesystem::path& path) {
    // The file is read with a size limit of 256 KiB.
    return load(readListFile(path, 256U * 1024U));
}

MobDeviceTable::LoadResult MobDeviceTable::load(const ListFileText& file) {
    LoadResult result;
    result.existed = file.existed;
    result.complete = file.complete;
    // The table is cleared before reading, so an empty or unreadable file leaves it empty.
    records_.fill(MobDeviceRecord{});
    lastSeconds_.fill(0);
    count_ = 0;
    result.complete = forEachListLine(file, 99, [this](const std::string& line) {
        if (line.empty() || line[0] == '\r') {
            return true;  // a line starting with NUL, CR or LF is skipped
        }
        const std::vector<std::string_view> fields = splitFields(line);
        const std::string_view mmsiField = fields[0];
        // A blank MMSI field, or one starting with a space or CR, loads as 999999999 instead of
        // being parsed.
        const std::int32_t mmsi = (mmsiField.empty() || mmsiField[0] == ' ' || mmsiField[0] == '\r')
                                      ? 999999999
                                      : leadingNumber(mmsiField);
        const std::string name = fields.size() > 1 ? listNameField(fields[1], 20) : std::string();
        // Returns false to forEachListLine when the record was refused or the table has just
        // reached 500.
        return append(mmsi, name) && count_ < kCapacity;
    });
    result.loaded = static_cast<int>(count_);
    // A file that existed but was not read to its end is flagged, so the next save keeps it first.
    keepOriginal_ = result.existed && !result.complete;
    return result;
}

std::string MobDeviceTable::fileText() const {
    std::string text;
    for (std::size_t i = 0; i < count_; ++i) {
        char mmsi[16];
        // Nine digits, zero-padded: 1234 is written as 000001234, the nine-digit form checkMobMmsi
        // requires on entry.
        std::snprintf(mmsi, sizeof mmsi, "%09d", records_[i].mmsi);
        text += mmsi;
        text += ',';
        text += textOf(records_[i].name);
        text += '\n';
    }
    return text;
}

bool MobDeviceTable::save(const std::filesystem::path& path) {
    if (keepOriginal_) {
        if (!keepDamagedCopy(path)) {
            return false;  // the unread part of the original would be lost
        }
        // Cleared only after the copy succeeded, so a failed copy is tried again on the next save,
        // and nothing is written until it succeeds.
        keepOriginal_ = false;
    }
    return replaceFileContents(path, fileText());
}

unsigned checkMobMmsi(std::string_view text, bool addMode, const MobDeviceTable& table) {
    unsigned bits = 0;
    // Returns 0 when the text raises none of the conditions.
    if (text.size() != 9) {
        bits |= kMmsiTooShort;
    }
    if (std::any_of(text.begin(), text.end(), [](char c) { return c < '0' || c > '9'; })) {
        bits |= kMmsiBadCharacter;
    }
    // Length and character faults return at once, since the text is read as a number only when it
    // is nine digits.
    if (bits != 0) {
        return bits;
    }
    const int value = leadingNumber(text);
    if (value == 0) {
        bits |= kMmsiZero;
    }
    // Only in add mode is an MMSI already in the table flagged; edit mode lets a record keep its
    // own.
    if (addMode && table.contains(value)) {
        bits |= kMmsiInUse;
    }
    // Division by 1000000 keeps the first three of the nine digits: 972123456 passes, while
    // 211123456 gets kMmsiNotMob. Zero gets only kMmsiZero.
    if (value != 0 && value / 1000000 != 972 && value / 1000000 != 970) {
        bits |= kMmsiNotMob;
    }
    return bits;
}

}  // namespace corvane
