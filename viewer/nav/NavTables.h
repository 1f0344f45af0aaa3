// Navigation objects of the viewer: the marker table, the saved-track table, their files, and the
// split of a position into degrees, minutes and ten-thousandths of a minute. No Qt.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "SafeFile.h"
#include "Text.h"

namespace corvane {

// At most `maxBytes` of UTF-8 text, cut before a character that would not fit whole.
std::string_view cutUtf8(std::string_view text, std::size_t maxBytes);

// ---- Markers ------------------------------------------------------------------------------------

inline constexpr std::size_t kMaxMarkers = 200;
inline constexpr std::size_t kMarkerNameChars = 22;   // the name edit's limit

struct MarkerRecord {
    std::array<char, kMarkerNameChars + 1> name{};
    float longitude = 0;
    float latitude = 0;
    std::int16_t deviceIndex = -1;   // -1: not on the device

    std::string nameText() const { return std::string(textOf(name)); }
};

struct MarkerTable {
    std::array<MarkerRecord, kMaxMarkers> items{};
    std::uint16_t count = 0;

    bool full() const { return count >= kMaxMarkers; }
    bool append(const MarkerRecord& r);
    bool replace(int index, const MarkerRecord& r);   // keeps the device index
    bool remove(int index);                           // later markers move up
    void clear();
};

// A name as a comma-separated list line can hold it: commas and control characters become spaces
// (a comma in a name would make the line unreadable, and the marker lost, at the next start).
std::string listFieldText(std::string_view text);

// A marker from a name and a position; a blank name becomes one space, a longer one is cut to 22.
MarkerRecord makeMarker(std::string_view name, double lon, double lat);

// What a file load found. `complete` is false when anything in the file could not be taken
// (a bad line, a line beyond the table, a cut name): the file is then kept as FILE.damaged before
// it is first written again.
struct NavLoadResult {
    bool opened = false;
    int used = 0;
    int skipped = 0;
    bool complete = true;
};

// Markers.csv: "%s,%11.6f,%11.6f,\n" (name, latitude, longitude, trailing comma).
NavLoadResult LoadMarkers(const std::filesystem::path& path, MarkerTable& table);
NavLoadResult ParseMarkers(std::string_view text, MarkerTable& table);
bool SaveMarkers(const std::filesystem::path& path, const MarkerTable& table);
std::string markerLine(const MarkerRecord& r);

// ---- Saved tracks ------------------------------------------------------------------------------

inline constexpr std::size_t kMaxTracks = 200;
inline constexpr int kMaxTrackPoints = 32767;   // the point count is a 16-bit field
inline constexpr std::size_t kTrackPointBytes = 37;

struct TrackRecord {
    std::array<char, 31> name{};
    std::array<char, 28> fileName{};
    std::array<char, 20> startTime{};
    std::array<char, 20> stopTime{};
    std::int32_t recordedSeconds = 0;
    std::int16_t pointCount = 0;
    std::uint8_t visible = 1;

    std::string nameText() const { return std::string(textOf(name)); }
    std::string fileText() const { return std::string(textOf(fileName)); }
};

struct TrackTable {
    std::array<TrackRecord, kMaxTracks> items{};
    std::uint16_t count = 0;

    bool full() const { return count >= kMaxTracks; }
    bool append(const TrackRecord& r);
    bool remove(int index);
    void clear();
};

// A point file name names a file inside the track folder that the viewer itself would make: a
// ".trk" file, no folders, no "..", no hidden files.
bool safeTrackFileName(std::string_view name);

// Track list: "%s,%s,%s,%s,%d,%d,%d\r\n" (name, file, start, stop, seconds, points, visible).
NavLoadResult LoadTrackList(const std::filesystem::path& path, TrackTable& table);
NavLoadResult ParseTrackList(std::string_view text, TrackTable& table);
bool SaveTrackList(const std::filesystem::path& path, const TrackTable& table);
std::string trackListText(const TrackTable& table);

struct TrackPoint {
    double longitude = 0;
    double latitude = 0;
    float cog = 0;
    float sog = 0;
    float heading = 511;
    std::array<char, 9> time{};   // "HH:MM:SS"
};

void encodeTrackPoint(const TrackPoint& p, std::span<std::uint8_t, kTrackPointBytes> out);
TrackPoint decodeTrackPoint(std::span<const std::uint8_t, kTrackPointBytes> in);
// Reads at most `limit` points (and never more than the 16-bit limit); a cut last point is dropped.
std::vector<TrackPoint> ReadTrackPoints(const std::filesystem::path& path, int limit);
bool AppendTrackPoint(const std::filesystem::path& path, const TrackPoint& p);
// The 37 bytes of a point as its file holds them.
std::string trackPointBytes(const TrackPoint& p);
bool WriteTrackPoints(const std::filesystem::path& path, std::span<const TrackPoint> points);

// ---- Keeping a damaged file ---------------------------------------------------------------------

// Writes `text` through a temporary file beside `path`. When `keepOriginal` is set and the file
// exists, it is first copied to FILE.damaged (an older copy is replaced).
// False when it could not be written; `cause` (when given) says why.
bool writeFileSafely(const std::filesystem::path& path, std::string_view text, bool keepOriginal,
                     WriteCause* cause = nullptr);
std::filesystem::path damagedCopyPath(const std::filesystem::path& path);

// ---- Positions in the dialogs --------------------------------------------------------------------

// A position value as the dialogs show it: whole degrees, whole minutes and ten-thousandths of a
// minute, rounded to the ten-thousandth (never truncated), with the hemisphere.
struct DegMinParts {
    int degrees = 0;
    int minutes = 0;
    int tenThousandths = 0;
    bool negative = false;   // S or W
};
DegMinParts splitDegMin(double value);
double joinDegMin(const DegMinParts& parts);

}  // namespace corvane
