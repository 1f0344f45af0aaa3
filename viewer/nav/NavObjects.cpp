// Markers, saved tracks and the own-ship track recording on the files of the NAV_Data folder.
#include "NavObjects.h"

#include "Geodesy.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <limits>

namespace corvane {
namespace {

// Converts through the string's UTF-8 form.
std::filesystem::path toPath(const QString& s) { return std::filesystem::path(s.toStdString()); }

}  // namespace

NavObjects::NavObjects(QString folder) : folder_(std::move(folder)) {}

// Returns an empty string for an index outside the table. Otherwise the stored file name is
// appended to the folder, which ends in '/'.
QString NavObjects::trackFilePath(int index) const {
    if (index < 0 || index >= tracks.count) return {};
    return folder_ + QString::fromStdString(tracks.items[static_cast<std::size_t>(index)].fileText());
}

// ---- Markers ------------------------------------------------------------------------------------

NavLoadResult NavObjects::loadMarkers() {
    // Cleared before the folder check, so without a folder or a file the table is simply empty.
    markers.clear();
    if (folder_.isEmpty()) return {};
    const NavLoadResult r = LoadMarkers(toPath(markersPath()), markers);
    // An incomplete read makes the next save copy the file to .damaged before overwriting it.
    markersComplete_ = r.complete;
    dirty_ = true;
    return r;
}

bool NavObjects::saveMarkers() {
    if (folder_.isEmpty()) return false;
    std::string text;
    for (std::size_t i = 0; i < markers.count; ++i) text += markerLine(markers.items[i]);
    // Reset before writing, so a successful write clears an earlier failure. tell() reports every
    // outcome, including None.
    markersCause_ = WriteCause::None;
    const bool ok = writeFileSafely(toPath(markersPath()), text, !markersComplete_, &markersCause_);
    // Once the file has been written whole, later saves no longer overwrite the .damaged copy.
    if (ok) markersComplete_ = true;
    tell(QString::fromLatin1(kMarkersFileName), markersCause_);
    return ok;
}

bool NavObjects::addMarker(const MarkerRecord& r) {
    // The returned value reflects only the table change. A failed save is left pending in
    // markersCause_ for retryWrites().
    if (!markers.append(r)) return false;
    dirty_ = true;
    saveMarkers();
    return true;
}

bool NavObjects::replaceMarker(int index, const MarkerRecord& r) {
    if (!markers.replace(index, r)) return false;
    dirty_ = true;
    saveMarkers();
    return true;
}

bool NavObjects::deleteMarker(int index) {
    if (!markers.remove(index)) return false;
    // Only an index left past the end is reset. A highlight that pointed after the removed record
    // now points to the next one.
    if (highlightMarker >= markers.count) highlightMarker = -1;
    dirty_ = true;
    saveMarkers();
    return true;
}

bool NavObjects::canAddMarkerAt(double lon, double lat) const {
    // A NaN latitude fails the range test. Longitude is folded once by 360: for example, 190
    // becomes -170, while 550 becomes 190 and is refused.
    if (!(lat >= -90 && lat <= 90) || !std::isfinite(lon)) return false;
    if (lon > 180) lon -= 360;
    else if (lon < -180) lon += 360;
    if (lon > 180 || lon < -180) return false;
    return !markers.full();
}

// ---- Tracks -------------------------------------------------------------------------------------

NavLoadResult NavObjects::loadTracks() {
    if (folder_.isEmpty()) return {};
    // While recording, the list is not read back. The table in memory carries the record's growing
    // point count, and rereading would replace it.
    if (recording()) {
        // The list in memory holds the growing track; the file has it too (saved at every point).
        return NavLoadResult{true, tracks.count, 0, tracksComplete_};
    }
    TrackTable loaded;
    const NavLoadResult r = LoadTrackList(toPath(trackListPath()), loaded);
    // When the list cannot be opened, the tracks already in memory stay.
    if (r.opened) {
        tracks = loaded;
        tracksComplete_ = r.complete;
    }
    if (highlightTrack >= tracks.count) highlightTrack = -1;
    dirty_ = true;
    return r;
}

bool NavObjects::saveTracks() {
    if (folder_.isEmpty()) return false;
    tracksCause_ = WriteCause::None;
    const bool ok = writeFileSafely(toPath(trackListPath()), trackListText(tracks), !tracksComplete_, &tracksCause_);
    if (ok) tracksComplete_ = true;
    tell(QString::fromLatin1(kTrackListFileName), tracksCause_);
    return ok;
}

bool NavObjects::retryWrites() {
    if (folder_.isEmpty()) return true;
    // Kept track points are written first, then any list whose last write failed. The result tells
    // whether anything still waits.
    if (!unwrittenPoints_.empty()) {
        const WriteCause cause = unwrittenPoints_.retry();
        tell(QStringLiteral("TRK_*.trk"), cause);
    }
    if (markersCause_ != WriteCause::None) saveMarkers();
    if (tracksCause_ != WriteCause::None) saveTracks();
    return allWritten();
}

bool NavObjects::deleteTrack(int index) {
    if (index < 0 || index >= tracks.count) return false;
    // Stopping first means no further fix is appended to the file about to be removed.
    if (index == recordingIndex_) stopRecording();
    const QString file = trackFilePath(index);
    // Counts the records naming the same point file, this one included. A file is removed only
    // when this record is its sole user.
    int users = 0;
    for (std::size_t i = 0; i < tracks.count; ++i) {
        users += tracks.items[i].fileText() == tracks.items[static_cast<std::size_t>(index)].fileText() ? 1 : 0;
    }
    // Only a point file no other track lists, and only a regular file (never a folder or a pipe).
    if (!file.isEmpty() && users == 1) {
        unwrittenPoints_.forget(toPath(file));   // kept points never bring a deleted file back
        if (QFileInfo(file).isFile()) QFile::remove(file);
    }
    tracks.remove(index);
    // Keeps the recording index on the same record after later records shift down one place.
    if (recordingIndex_ > index) --recordingIndex_;
    highlightTrack = -1;
    dirty_ = true;
    saveTracks();
    return true;
}

std::optional<TrackPoint> NavObjects::firstPoint(int index) const {
    if (index < 0 || index >= tracks.count) return std::nullopt;
    // Reads only one point's bytes, not the whole file.
    const auto pts = ReadTrackPoints(toPath(trackFilePath(index)), 1);
    if (pts.empty()) return std::nullopt;
    return pts.front();
}

std::vector<TrackPoint> NavObjects::points(int index) const {
    if (index < 0 || index >= tracks.count) return {};
    // Reads at most the record's point count. A shorter file yields fewer points.
    return ReadTrackPoints(toPath(trackFilePath(index)), tracks.items[static_cast<std::size_t>(index)].pointCount);
}

// Names follow TRK_yyyyMMdd_HHmmss.trk, then _1, _2 and so on, avoiding both files on disk and
// names in the table. After 1000 taken names the result is empty.
QString NavObjects::uniqueTrackFileName(const QDateTime& now) const {
    const QString base = QStringLiteral("TRK_") + now.toString(QStringLiteral("yyyyMMdd_HHmmss"));
    for (int n = 0; n < 1000; ++n) {
        const QString name = base + (n == 0 ? QString() : QStringLiteral("_%1").arg(n)) + QStringLiteral(".trk");
        bool used = QFile::exists(folder_ + name);
        for (std::size_t i = 0; i < tracks.count && !used; ++i) {
            used = QString::fromStdString(tracks.items[i].fileText()) == name;
        }
        if (!used) return name;
    }
    return {};
}

bool NavObjects::beginTrack(const QString& name, const QDateTime& now, TrackRecord& out) {
    if (folder_.isEmpty() || tracks.full()) return false;
    const QString file = uniqueTrackFileName(now);
    // Rechecked so that the record would also pass when the list is loaded back.
    if (file.isEmpty() || !safeTrackFileName(file.toStdString())) return false;
    out = TrackRecord{};
    // Commas and control bytes become spaces, and the name is cut on a UTF-8 boundary to leave
    // room for the terminator.
    const std::string clean = listFieldText(name.toStdString());
    assignText(out.name, cutUtf8(clean, out.name.size() - 1));
    assignText(out.fileName, file.toStdString());
    assignText(out.startTime, now.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")).toStdString());
    assignText(out.stopTime, now.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")).toStdString());
    out.visible = 1;
    return true;
}

bool NavObjects::addTrack(const QString& name, std::span<const TrackPoint> pts, const QDateTime& now,
                          const QDateTime& start, const QDateTime& stop) {
    TrackRecord r;
    if (!beginTrack(name, now, r)) return false;
    // Both times must be valid and in order. Otherwise start and stop stay at `now`, as set by
    // beginTrack.
    if (start.isValid() && stop.isValid() && start <= stop) {
        assignText(r.startTime, start.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")).toStdString());
        assignText(r.stopTime, stop.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")).toStdString());
        // Clamped so that a span longer than about 68 years still fits the 32-bit field.
        r.recordedSeconds = static_cast<std::int32_t>(std::min<qint64>(start.secsTo(stop), std::numeric_limits<std::int32_t>::max()));
    }
    // Points beyond kMaxTrackPoints are dropped.
    const auto n = std::min<std::size_t>(pts.size(), kMaxTrackPoints);
    // The file is written before the record is appended, so a failed write leaves the table
    // unchanged.
    if (!WriteTrackPoints(toPath(folder_ + QString::fromStdString(r.fileText())), pts.first(n))) return false;
    r.pointCount = static_cast<std::int16_t>(n);
    tracks.append(r);
    dirty_ = true;
    saveTracks();
    return true;
}

bool NavObjects::startRecording(const QDateTime& now) {
    if (recording()) return true;
    // Reloads the list first, so the new record joins what the file currently holds.
    loadTracks();
    TrackRecord r;
    if (!beginTrack(QStringLiteral("Track ") + now.toString(QStringLiteral("yyyy-MM-dd HH:mm")), now, r)) return false;
    // The point file exists from the start, so an empty recording is still a listed track.
    QFile file(folder_ + QString::fromStdString(r.fileText()));
    // Truncate empties any file that appeared under the same name since the uniqueness check.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    file.close();
    tracks.append(r);
    recordingIndex_ = tracks.count - 1;
    recordingStart_ = now;
    // Forgetting the last point means the first fix of a recording is always taken.
    last_ = LastPoint{};
    dirty_ = true;
    saveTracks();
    return true;
}

void NavObjects::stopRecording() {
    if (!recording()) return;
    // The record stays in the table. Only the recording state is dropped before the list is saved.
    recordingIndex_ = -1;
    last_ = LastPoint{};
    saveTracks();
}

bool NavObjects::recordFix(double lon, double lat, double cog, double sog, double heading, const QDateTime& now) {
    // Positions outside ±180/±90, or NaN, are refused.
    if (!recording() || !(std::abs(lon) <= 180 && std::abs(lat) <= 90)) return false;
    if (last_.valid) {
        const double nm = greatCircleKm(static_cast<float>(last_.lon), static_cast<float>(last_.lat),
                                        static_cast<float>(lon), static_cast<float>(lat)) *
                          geodesy::kNmPerKm;
        const qint64 seconds = last_.time.secsTo(now);
        // A fix is taken when it has moved at least minDistanceNm or maxIntervalSeconds have
        // passed. With the defaults, 0.03 nm after 30 s is refused, while 0.03 nm after 60 s is
        // taken. A NaN distance counts as not moved.
        if (!(nm >= rule.minDistanceNm) && seconds < rule.maxIntervalSeconds) return false;
    }
    TrackRecord* r = &tracks.items[static_cast<std::size_t>(recordingIndex_)];
    if (r->pointCount >= kMaxTrackPoints) {
        // The file holds as many points as the list can count: the voyage goes on in a new track.
        stopRecording();
        if (!startRecording(now)) return false;
        // Taken again because the new recording occupies a different slot.
        r = &tracks.items[static_cast<std::size_t>(recordingIndex_)];
    }
    TrackPoint p;
    p.longitude = lon;
    p.latitude = lat;
    p.cog = static_cast<float>(cog);
    p.sog = static_cast<float>(sog);
    p.heading = static_cast<float>(heading);
    assignText(p.time, now.toString(QStringLiteral("HH:mm:ss")).toStdString());
    // A point the file does not take is kept in memory, in order, and written when it can be: the
    // recording goes on and the viewer says so.
    const WriteCause cause = unwrittenPoints_.append(toPath(folder_ + QString::fromStdString(r->fileText())), trackPointBytes(p));
    tell(QStringLiteral("TRK_*.trk"), cause);
    // Counted even when the write failed, because the backlog holds the point and writes it later
    // in order.
    ++r->pointCount;
    assignText(r->stopTime, now.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")).toStdString());
    // Measured from the recording's start in memory. It is clamped at 0 if the clock goes
    // backwards.
    r->recordedSeconds = static_cast<std::int32_t>(std::max<qint64>(0, recordingStart_.secsTo(now)));
    last_ = LastPoint{true, lon, lat, now};
    dirty_ = true;
    // The whole list is rewritten on every accepted fix.
    saveTracks();
    return true;
}

}  // namespace corvane
