// Marker and saved-track tables and their files.
#include "NavTables.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "SafeFile.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// Blanks and tabs are trimmed at the front, and additionally CR and LF at the end.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) {
        s.remove_suffix(1);
    }
    return s;
}

// A whole decimal number (blanks around it allowed); false for anything else.
bool parseNumber(std::string_view field, double& out) {
    // Copied so that strtod gets a NUL-terminated string.
    const std::string text(trimmed(field));
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // The whole field must be consumed: "12.5x" fails. ERANGE rejects overflow and underflow, and
    // isfinite rejects the "inf" and "nan" that strtod accepts.
    if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool parseInteger(std::string_view field, long long lo, long long hi, long long& out) {
    const std::string text(trimmed(field));
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    // Base 10 only: "0x10" stops at the 'x' and fails the end check. Range bounds are inclusive.
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (end != text.c_str() + text.size() || errno == ERANGE || v < lo || v > hi) return false;
    out = v;
    return true;
}

// A line with n commas yields n + 1 fields, empty ones kept. For example, "a,,b" gives three
// fields and "a,b," ends with an empty field.
std::vector<std::string_view> splitCommas(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        if (comma == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
}

// Hands over each line of the text (without CR LF); a line longer than `maxChars` is handed over
// as too long.
template <typename Fn>
void forEachLine(std::string_view text, std::size_t maxChars, Fn&& fn) {
    // Stops as soon as the callback returns false. Text ending in '\n' hands over no empty final
    // line.
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Removes one CR, so CRLF and LF files read alike. Length is judged after the CR is
        // removed.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!fn(line, line.size() > maxChars)) break;
    }
}

// The whole file, up to `limit` bytes; false when there is none. `cut` tells a longer file, or one
// that is there but cannot be read (it counts as damaged, so it is kept before it is written over).
bool readFile(const fs::path& path, std::size_t limit, std::string& out, bool& cut) {
    FileBytes file = readFileBytes(path, limit);
    if (file.state == FileBytes::State::Missing) return false;
    // Anything other than a full read counts as cut (for example, a file too large or one that
    // cannot be read), so the file is later kept as damaged.
    cut = file.state != FileBytes::State::Read;
    out = std::move(file.bytes);
    return true;
}

// Far more than a full table's lines: a larger file is read up to here and kept as damaged.
constexpr std::size_t kMaxListFileBytes = 1 << 20;

// Least significant byte first, whatever the host's byte order. getLe below reverses it.
void putLe(std::uint8_t* out, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint64_t getLe(const std::uint8_t* in, int bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(in[i]) << (8 * i);
    return v;
}

}  // namespace

// Checks the first excluded byte. If it is a continuation byte, the cut moves back to the start of
// that character. For example, "é" (C3 A9) cut to 1 byte gives an empty text.
std::string_view cutUtf8(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    std::size_t n = maxBytes;
    // Step back over continuation bytes so no character is split.
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return text.substr(0, n);
}

// ---- Markers ------------------------------------------------------------------------------------

bool MarkerTable::append(const MarkerRecord& r) {
    if (full()) return false;
    items[count++] = r;
    return true;
}

// The slot's deviceIndex survives a replacement. Every other field comes from `r`.
bool MarkerTable::replace(int index, const MarkerRecord& r) {
    if (index < 0 || index >= count) return false;
    MarkerRecord& slot = items[static_cast<std::size_t>(index)];
    const std::int16_t device = slot.deviceIndex;
    slot = r;
    slot.deviceIndex = device;
    return true;
}

bool MarkerTable::remove(int index) {
    if (index < 0 || index >= count) return false;
    // Later records move down one place, keeping their order. The freed last slot is reset to a
    // default record.
    std::copy(items.begin() + index + 1, items.begin() + count, items.begin() + index);
    --count;
    items[count] = MarkerRecord{};
    return true;
}

void MarkerTable::clear() {
    items.fill(MarkerRecord{});
    count = 0;
}

std::string listFieldText(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // Commas and control bytes become spaces so a field cannot add fields or lines to a list.
        // Bytes of 0x80 and above stay, so UTF-8 text survives.
        if (c == ',' || static_cast<unsigned char>(c) < 0x20) c = ' ';
    }
    return out;
}

MarkerRecord makeMarker(std::string_view name, double lon, double lat) {
    MarkerRecord r;
    const std::string clean = listFieldText(name);
    name = clean;
    // A blank name is stored as a single space so the name field of the written line is never
    // empty.
    if (trimmed(name).empty()) name = " ";
    assignText(r.name, cutUtf8(name, kMarkerNameChars));
    r.longitude = static_cast<float>(lon);
    r.latitude = static_cast<float>(lat);
    r.deviceIndex = -1;
    return r;
}

NavLoadResult LoadMarkers(const fs::path& path, MarkerTable& table) {
    std::string text;
    bool cut = false;
    // A missing file leaves the table untouched and returns a default result.
    if (!readFile(path, kMaxListFileBytes, text, cut)) return {};
    NavLoadResult r = ParseMarkers(text, table);
    if (cut) r.complete = false;
    return r;
}

// Appends to the given table without clearing it. loadMarkers clears it beforehand.
NavLoadResult ParseMarkers(std::string_view text, MarkerTable& table) {
    NavLoadResult result;
    result.opened = true;
    forEachLine(text, 100, [&](std::string_view line, bool tooLong) {
        if (line.empty()) return true;   // a blank line is no marker and no damage
        const auto fields = splitCommas(line);
        double lat = 0, lon = 0;
        // A line needs exactly four fields: name, latitude, longitude and an empty or ignored
        // fourth. Latitude comes before longitude.
        const bool ok = !tooLong && fields.size() == 4 && fields[1] != " " && fields[2] != " " &&
                        parseNumber(fields[1], lat) && parseNumber(fields[2], lon) && std::abs(lat) <= 90 &&
                        std::abs(lon) <= 180;
        if (!ok) {
            ++result.skipped;
            result.complete = false;
            return true;
        }
        // The line that finds the table full is counted as skipped, and reading stops there. The
        // lines after it are not counted.
        if (table.full()) {
            // A table of 200 cannot hold more; the rest stays in the kept original.
            ++result.skipped;
            result.complete = false;
            return false;
        }
        std::string_view name = fields[0];
        if (name.empty() || name == " " || name == "\n") name = " ";
        // An overlong name is cut by makeMarker, and marking the read incomplete keeps the
        // original file.
        if (name.size() > kMarkerNameChars) result.complete = false;
        table.append(makeMarker(name, lon, lat));
        ++result.used;
        return true;
    });
    return result;
}

std::string markerLine(const MarkerRecord& r) {
    std::string name = r.nameText();
    if (trimmed(name).empty()) name = " ";
    char numbers[64];
    // Fixed-width fields end with ",\n", giving the empty fourth field. For example, latitude 59.5
    // is written as "  59.500000".
    std::snprintf(numbers, sizeof numbers, ",%11.6f,%11.6f,\n", static_cast<double>(r.latitude),
                  static_cast<double>(r.longitude));
    return name + numbers;
}

bool SaveMarkers(const fs::path& path, const MarkerTable& table) {
    std::string text;
    for (std::size_t i = 0; i < table.count; ++i) text += markerLine(table.items[i]);
    // Never keeps a damaged copy, unlike NavObjects::saveMarkers.
    return writeFileSafely(path, text, false);
}

// ---- Tracks -------------------------------------------------------------------------------------

bool TrackTable::append(const TrackRecord& r) {
    if (full()) return false;
    items[count++] = r;
    return true;
}

bool TrackTable::remove(int index) {
    if (index < 0 || index >= count) return false;
    std::copy(items.begin() + index + 1, items.begin() + count, items.begin() + index);
    --count;
    items[count] = TrackRecord{};
    return true;
}

void TrackTable::clear() {
    items.fill(TrackRecord{});
    count = 0;
}

bool safeTrackFileName(std::string_view name) {
    // The name must fit fileName with its terminator and must not start with '.' or a space.
    if (name.empty() || name.size() >= sizeof(TrackRecord::fileName) || name.front() == '.' || name.front() == ' ') {
        return false;
    }
    // Only a point file's own kind: a list file (Markers.csv, TrackList.csv) or any other file of
    // the folder never passes as points, so deleting a track can never delete it.
    constexpr std::string_view kExtension = ".trk";
    // The extension is compared without regard to case, so "A.TRK" passes. A bare ".trk" fails the
    // size test.
    if (name.size() <= kExtension.size() ||
        !std::equal(kExtension.begin(), kExtension.end(), name.end() - static_cast<std::ptrdiff_t>(kExtension.size()),
                    [](char a, char b) { return a == (b >= 'A' && b <= 'Z' ? static_cast<char>(b - 'A' + 'a') : b); })) {
        return false;
    }
    // Without '/', '\\', ':' or control bytes, the name cannot lead out of the folder.
    return std::none_of(name.begin(), name.end(), [](char c) {
        return c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20;
    });
}

NavLoadResult LoadTrackList(const fs::path& path, TrackTable& table) {
    std::string text;
    bool cut = false;
    if (!readFile(path, kMaxListFileBytes, text, cut)) return {};
    NavLoadResult r = ParseTrackList(text, table);
    if (cut) r.complete = false;
    return r;
}

NavLoadResult ParseTrackList(std::string_view text, TrackTable& table) {
    NavLoadResult result;
    result.opened = true;
    // Filled separately and then assigned whole, so the result replaces the table rather than
    // appending to it.
    TrackTable loaded;
    forEachLine(text, 499, [&](std::string_view line, bool tooLong) {
        if (line.empty()) return true;
        const auto f = splitCommas(line);
        long long seconds = 0, points = 0, visible = 0;
        // Seven fields: name, file, start, stop, seconds, point count (0..kMaxTrackPoints) and
        // visible.
        const bool ok = !tooLong && f.size() == 7 && safeTrackFileName(f[1]) &&
                        parseInteger(f[4], INT32_MIN, INT32_MAX, seconds) &&
                        parseInteger(f[5], 0, kMaxTrackPoints, points) && parseInteger(f[6], INT32_MIN, INT32_MAX, visible);
        if (!ok) {
            ++result.skipped;
            result.complete = false;
            return true;
        }
        if (loaded.full()) {
            ++result.skipped;
            result.complete = false;
            return false;
        }
        TrackRecord r;
        std::string_view name = f[0];
        if (name.empty()) name = " ";
        for (auto [field, value] : {std::pair{std::span<char>(r.name), name}, std::pair{std::span<char>(r.startTime), f[2]},
                                    std::pair{std::span<char>(r.stopTime), f[3]}}) {
            // Name, start and stop are cut on a UTF-8 boundary to fit their buffers. Any cut marks
            // the read incomplete.
            if (value.size() >= field.size()) result.complete = false;
            assignText(field, cutUtf8(value, field.size() - 1));
        }
        // No cut is needed here, because safeTrackFileName has already limited the length.
        assignText(r.fileName, f[1]);
        r.recordedSeconds = static_cast<std::int32_t>(seconds);
        r.pointCount = static_cast<std::int16_t>(points);
        // Any nonzero value is stored as 1.
        r.visible = visible != 0 ? 1 : 0;
        loaded.append(r);
        ++result.used;
        return true;
    });
    table = loaded;
    return result;
}

std::string trackListText(const TrackTable& table) {
    std::string text;
    for (std::size_t i = 0; i < table.count; ++i) {
        const TrackRecord& r = table.items[i];
        std::string name = r.nameText();
        if (trimmed(name).empty()) name = " ";
        char numbers[64];
        // Lines end in CRLF, unlike marker lines. For example:
        // "Track,TRK_a.trk,<start>,<stop>,3600,42,1\r\n".
        std::snprintf(numbers, sizeof numbers, ",%d,%d,%d\r\n", static_cast<int>(r.recordedSeconds),
                      static_cast<int>(r.pointCount), static_cast<int>(r.visible));
        text += name + ',' + r.fileText() + ',' + std::string(textOf(r.startTime)) + ',' +
                std::string(textOf(r.stopTime)) + numbers;
    }
    return text;
}

bool SaveTrackList(const fs::path& path, const TrackTable& table) {
    return writeFileSafely(path, trackListText(table), false);
}

// Byte layout: longitude at 0 and latitude at 8 (doubles), then cog, sog and heading at 16, 20 and
// 24 (floats), all little-endian, followed by 9 bytes of time text from 28.
void encodeTrackPoint(const TrackPoint& p, std::span<std::uint8_t, kTrackPointBytes> out) {
    putLe(out.data() + 0, std::bit_cast<std::uint64_t>(p.longitude), 8);
    putLe(out.data() + 8, std::bit_cast<std::uint64_t>(p.latitude), 8);
    putLe(out.data() + 16, std::bit_cast<std::uint32_t>(p.cog), 4);
    putLe(out.data() + 20, std::bit_cast<std::uint32_t>(p.sog), 4);
    putLe(out.data() + 24, std::bit_cast<std::uint32_t>(p.heading), 4);
    std::memcpy(out.data() + 28, p.time.data(), 9);
    out[36] = 0;   // the time text is always terminated
}

TrackPoint decodeTrackPoint(std::span<const std::uint8_t, kTrackPointBytes> in) {
    TrackPoint p;
    p.longitude = std::bit_cast<double>(getLe(in.data() + 0, 8));
    p.latitude = std::bit_cast<double>(getLe(in.data() + 8, 8));
    p.cog = std::bit_cast<float>(static_cast<std::uint32_t>(getLe(in.data() + 16, 4)));
    p.sog = std::bit_cast<float>(static_cast<std::uint32_t>(getLe(in.data() + 20, 4)));
    p.heading = std::bit_cast<float>(static_cast<std::uint32_t>(getLe(in.data() + 24, 4)));
    std::memcpy(p.time.data(), in.data() + 28, 9);
    p.time[8] = '\0';   // a file without the NUL never makes an unterminated text
    return p;
}

std::vector<TrackPoint> ReadTrackPoints(const fs::path& path, int limit) {
    std::vector<TrackPoint> points;
    // The limit is clamped to 0..kMaxTrackPoints, and only that many records' worth of bytes is
    // read.
    limit = std::clamp(limit, 0, kMaxTrackPoints);
    // Only a regular file, and no more of it than the points asked for: a pipe or device named as
    // a point file is never waited on, and a huge file is never read whole.
    const FileBytes file = readFileBytes(path, static_cast<std::size_t>(limit) * kTrackPointBytes);
    // TooLarge only means the file holds more than was asked for, so the bytes read are still
    // used.
    if (file.state != FileBytes::State::Read && file.state != FileBytes::State::TooLarge) return points;
    // Integer division drops a trailing partial record.
    const std::size_t whole = file.bytes.size() / kTrackPointBytes;
    points.reserve(whole);
    const auto* data = reinterpret_cast<const std::uint8_t*>(file.bytes.data());
    for (std::size_t i = 0; i < whole; ++i) {
        points.push_back(decodeTrackPoint(std::span<const std::uint8_t, kTrackPointBytes>(data + i * kTrackPointBytes, kTrackPointBytes)));
    }
    return points;
}

std::string trackPointBytes(const TrackPoint& p) {
    std::string bytes(kTrackPointBytes, '\0');
    encodeTrackPoint(p, std::span<std::uint8_t, kTrackPointBytes>(reinterpret_cast<std::uint8_t*>(bytes.data()), kTrackPointBytes));
    return bytes;
}

bool AppendTrackPoint(const fs::path& path, const TrackPoint& p) { return appendFileContents(path, trackPointBytes(p)); }

bool WriteTrackPoints(const fs::path& path, std::span<const TrackPoint> points) {
    std::string data(points.size() * kTrackPointBytes, '\0');
    for (std::size_t i = 0; i < points.size(); ++i) {
        encodeTrackPoint(points[i], std::span<std::uint8_t, kTrackPointBytes>(
                                        reinterpret_cast<std::uint8_t*>(data.data()) + i * kTrackPointBytes, kTrackPointBytes));
    }
    // Replaces the whole file in one write. No damaged copy is kept.
    return writeFileSafely(path, data, false);
}

// ---- Files --------------------------------------------------------------------------------------

fs::path damagedCopyPath(const fs::path& path) {
    // Appends ".damaged" to the full name: Markers.csv becomes Markers.csv.damaged.
    fs::path p = path;
    p += ".damaged";
    return p;
}

bool writeFileSafely(const fs::path& path, std::string_view text, bool keepOriginal, WriteCause* cause) {
    std::error_code ec;
    if (keepOriginal && fs::exists(path, ec)) {
        // Overwrites any earlier damaged copy.
        fs::copy_file(path, damagedCopyPath(path), fs::copy_options::overwrite_existing, ec);
        if (ec) {
            // Without the copy the original would be lost: do not write.
            if (cause != nullptr) *cause = writeCauseOf(ec.value());
            return false;
        }
    }
    return replaceFileContents(path, text, cause);
}

// ---- Positions ----------------------------------------------------------------------------------

DegMinParts splitDegMin(double value) {
    DegMinParts parts;
    // A non-finite value returns the default parts.
    if (!std::isfinite(value)) return parts;
    parts.negative = value < 0;
    // Units of 1/10000 minute: 60 minutes × 10000 per degree. For example, 12.345678 gives 7407407
    // units, which is 12°, 20 minutes and 7407 ten-thousandths. Rounding carries upward by itself:
    // 59.99999999 gives 60° 0'.
    const auto total = static_cast<long long>(std::llround(std::abs(value) * 600000.0));
    parts.degrees = static_cast<int>(total / 600000);
    const long long rest = total % 600000;
    parts.minutes = static_cast<int>(rest / 10000);
    parts.tenThousandths = static_cast<int>(rest % 10000);
    return parts;
}

double joinDegMin(const DegMinParts& parts) {
    // The inverse of splitDegMin: 12 + (20 + 0.7407) / 60 = 12.3456783.
    const double v = parts.degrees + (parts.minutes + parts.tenThousandths * 0.0001) / 60.0;
    return parts.negative ? -v : v;
}

}  // namespace corvane
