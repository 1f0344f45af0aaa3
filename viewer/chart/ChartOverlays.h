// Overlays drawn on every paint of the chart: latitude/longitude grid with labels, own ship cross
// with range rings; the scale label text and the degree text of positions.
#pragma once

#include "CAxisData.h"
#include "DisplayPalette.h"

#include <QPainter>
#include <QPoint>
#include <QString>

#include <vector>

namespace corvane {

// Degree text without hemisphere letter: format 1 d°mm', 2 d°mm'ss", 3 d°mm.mmmm', else d°.
QString FormatAngle(double value, int format, int language = 0);

// "%6.3f%s" of the ring interval of the level and the unit text (" 6.000nm" at level 7).
QString ScaleLabelText(int level, const QString& unit = QStringLiteral("nm"));

// One grid line: its pixel position (y for a latitude, x for a longitude), the label text and the
// label's top-left corner.
struct GridLine {
    bool latitude = true;
    int position = 0;
    QString label;
    QPoint labelAt;
};
std::vector<GridLine> GridLines(const CAxisData& axis);

// Number of range rings for a view size: (max(width, height) / 60) / 2 + 1.
int RangeRingCount(int width, int height);

struct GridOptions {
    bool linesSuppressed = false;   // labels only (while the built-in calibration is switched off)
};
void DrawGrid(QPainter& p, const CAxisData& axis, const DisplayPalette& palette, const GridOptions& options);

// Own ship cross and range rings at the own ship position. lastDrawn keeps the cross still under
// GPS jitter of 2 pixels or less (it starts at -1, -1). Nothing is drawn without a valid position.
void DrawRings(QPainter& p, const CAxisData& axis, const DisplayPalette& palette, double ownLon, double ownLat,
               ScreenPoint& lastDrawn);

}  // namespace corvane
