// GPX 1.1 import and export of markers (waypoints) and saved tracks.
#pragma once

#include "NavObjects.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <vector>

namespace corvane {

struct GpxTrack {
    QString name;
    std::vector<TrackPoint> points;   // every segment in order
    QDateTime start;                  // earliest and latest time of its points (invalid without times)
    QDateTime stop;
};

struct GpxData {
    std::vector<MarkerRecord> markers;
    std::vector<GpxTrack> tracks;
    int routes = 0;   // routes in the file: the viewer keeps none, and says so
};

// A whole file is read before anything is used: an error names its line and nothing is taken.
struct GpxReadResult {
    bool ok = false;
    qint64 line = 0;
    QString error;
    GpxData data;
};
GpxReadResult ReadGpx(const QByteArray& bytes);

// Markers as waypoints and every saved track as a track of one segment.
QByteArray WriteGpx(const NavObjects& nav);

struct GpxImportSummary {
    int markersAdded = 0;
    int markersRefused = 0;   // the table was full
    int tracksAdded = 0;
    int tracksRefused = 0;    // the table was full or a file could not be written
    int pointsDropped = 0;    // beyond the points limit of a track
    int routesSkipped = 0;    // routes of the file, not imported
};
// Appends what fits; what is already in the tables stays.
GpxImportSummary ImportGpx(NavObjects& nav, const GpxData& data, const QDateTime& now);

}  // namespace corvane
