// The viewer's navigation objects for one run: markers, saved tracks, the own-ship track being
// recorded, the highlight and edit states, and the files in the NAV_Data folder.
#pragma once

#include "NavTables.h"
#include "WriteBacklog.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace corvane {

inline constexpr const char* kMarkersFileName = "Markers.csv";
inline constexpr const char* kTrackListFileName = "TrackList.csv";

// When a recorded track takes a new point.
struct TrackRecordingRule {
    double minDistanceNm = 0.05;   // moved at least this far since the last point
    int maxIntervalSeconds = 60;   // or this long since the last point
};

class NavObjects {
public:
    // `folder` ends in '/'; empty means no folder could be made (nothing is read or written).
    explicit NavObjects(QString folder);

    QString folder() const { return folder_; }
    QString markersPath() const { return folder_ + QString::fromLatin1(kMarkersFileName); }
    QString trackListPath() const { return folder_ + QString::fromLatin1(kTrackListFileName); }
    QString trackFilePath(int index) const;

    // ---- Markers ----
    MarkerTable markers;
    bool markersShown = true;
    int highlightMarker = -1;    // drawn once in the highlight colour
    int editState = 0;           // 0 idle, 1 adding from the chart, 2 editing, 3 deleting
    struct Pending {
        bool active = false;
        double lon = 0;
        double lat = 0;
    } pending;

    NavLoadResult loadMarkers();
    // After every change. A file that was not read completely is kept as Markers.csv.damaged first.
    // A list that could not be written stays in memory and is written by retryWrites().
    bool saveMarkers();
    bool markersSaved() const { return markersCause_ == WriteCause::None; }
    WriteCause markersCause() const { return markersCause_; }
    // Adds a marker (to the table; markersSaved() says whether the file has it); false when the
    // table is full.
    bool addMarker(const MarkerRecord& r);
    bool replaceMarker(int index, const MarkerRecord& r);
    bool deleteMarker(int index);
    // A chart point where a marker may be added: latitude -90..90, longitude (folded by 360) up to
    // 180, and room in the table.
    bool canAddMarkerAt(double lon, double lat) const;

    // ---- Saved tracks ----
    TrackTable tracks;
    bool tracksShown = true;
    int highlightTrack = -1;

    NavLoadResult loadTracks();
    bool saveTracks();
    // Deletes the point file and the record; a track being recorded is stopped first.
    bool deleteTrack(int index);
    // The first point of a track's file, if any.
    std::optional<TrackPoint> firstPoint(int index) const;
    std::vector<TrackPoint> points(int index) const;
    // Adds a whole track (import): the points go to a new file; false when the table is full or
    // the file cannot be written.
    // `start` and `stop` (when valid) are the track's own times, else it is dated `now`.
    bool addTrack(const QString& name, std::span<const TrackPoint> points, const QDateTime& now,
                  const QDateTime& start = {}, const QDateTime& stop = {});

    // ---- Own-ship track recording ----
    TrackRecordingRule rule;
    bool recording() const { return recordingIndex_ >= 0; }
    int recordingIndex() const { return recordingIndex_; }
    // Starts a new track; false when the table is full or there is no folder.
    bool startRecording(const QDateTime& now);
    void stopRecording();
    // An own-ship fix. True when a point was added (the layer then needs redrawing). A track that
    // reaches the point limit is closed and the next one starts.
    bool recordFix(double lon, double lat, double cog, double sog, double heading, const QDateTime& now);

    // ---- Writes that failed ----
    // Every write's outcome, by file name (None when written): the viewer says what failed.
    std::function<void(const QString& file, WriteCause cause)> writeOutcome;
    // Writes what could not be written before (the marker list, the track list, track points kept
    // in memory). True when nothing waits any more.
    bool retryWrites();
    bool allWritten() const {
        return markersCause_ == WriteCause::None && tracksCause_ == WriteCause::None && unwrittenPoints_.empty();
    }
    const WriteBacklog& unwrittenPoints() const { return unwrittenPoints_; }

    // A file that could not be read completely: the original is kept beside it before the first write.
    bool markersDamaged() const { return !markersComplete_; }
    bool tracksDamaged() const { return !tracksComplete_; }

    // True when the navigation layer must be redrawn; cleared by the reader.
    bool takeDirty() {
        const bool d = dirty_;
        dirty_ = false;
        return d;
    }
    void setDirty() { dirty_ = true; }

private:
    QString uniqueTrackFileName(const QDateTime& now) const;
    void tell(const QString& file, WriteCause cause) const {
        if (writeOutcome) writeOutcome(file, cause);
    }
    bool beginTrack(const QString& name, const QDateTime& now, TrackRecord& out);

    QString folder_;
    bool markersComplete_ = true;
    bool tracksComplete_ = true;
    WriteCause markersCause_ = WriteCause::None;
    WriteCause tracksCause_ = WriteCause::None;
    WriteBacklog unwrittenPoints_;
    bool dirty_ = true;
    int recordingIndex_ = -1;
    struct LastPoint {
        bool valid = false;
        double lon = 0;
        double lat = 0;
        QDateTime time;
    } last_;
    QDateTime recordingStart_;
};

}  // namespace corvane
