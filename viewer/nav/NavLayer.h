// The navigation layer of the chart: saved tracks, markers and the pending new marker, drawn for a
// view geometry on any QPainter (the chart's layer image, tests, the benchmark).
#pragma once

#include "chart/CAxisData.h"
#include "chart/DisplayPalette.h"
#include "NavObjects.h"

#include <QPainter>

namespace corvane {

// Everything of the layer: tracks (when shown), markers (when shown), then the pending marker.
// A highlighted marker is drawn once in the highlight colour, after which the highlight is cleared.
void DrawNavLayer(QPainter& p, const CAxisData& axis, const DisplayPalette& palette, NavObjects& nav);

void DrawMarkers(QPainter& p, const CAxisData& axis, const DisplayPalette& palette, NavObjects& nav);
void DrawPendingMarker(QPainter& p, int x, int y, const DisplayPalette& palette);
void DrawSavedTracks(QPainter& p, const CAxisData& axis, const DisplayPalette& palette, const NavObjects& nav);
// One track's points (as read from its file).
void DrawTrackPoints(QPainter& p, const CAxisData& axis, const DisplayPalette& palette, std::span<const TrackPoint> points,
                     bool highlighted);

}  // namespace corvane
