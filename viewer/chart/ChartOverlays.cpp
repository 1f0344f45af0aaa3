// Grid lines start at a whole multiple of the level's step above the north and west edges; rings
// are 60 pixels apart, one ring interval of the level each.
#include "ChartOverlays.h"

#include <QFont>
#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace corvane {
namespace {

constexpr QChar kDegree(0x00B0);
constexpr int kMaxGridLines = 2000;   // a bound for the loops; real views have a few dozen lines

QFont gridFont() {
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(8);
    return f;
}

void drawLabel(QPainter& p, int x, int y, const QString& text) {
    p.drawText(QPoint(x, y + p.fontMetrics().ascent()), text);
}

}  // namespace

QString FormatAngle(double value, int format, int /*language*/) {
    const double d = std::trunc(value);
    const double frac = std::abs(value - d) * 60.0;
    const int m = static_cast<int>(std::trunc(frac));
    const int s = static_cast<int>(std::trunc((frac - m) * 60.0));
    const int f = static_cast<int>(std::trunc((frac - m) * 10000.0));
    const int deg = static_cast<int>(std::abs(d));
    switch (format) {
    case 1: return QString::asprintf("%3d", deg) + kDegree + QString::asprintf("%02u'", static_cast<unsigned>(m));
    case 2:
        return QString::asprintf("%3d", deg) + kDegree +
               QString::asprintf("%02u'%02u\"", static_cast<unsigned>(m), static_cast<unsigned>(s));
    case 3: return QString::asprintf("%3d", deg) + kDegree + QString::asprintf("%02d.%04d'", m, f);
    default: return QString::asprintf("%3d", deg) + kDegree;
    }
}

QString ScaleLabelText(int level, const QString& unit) {
    return QString::asprintf("%6.3f", static_cast<double>(scaleRow(level).ringInterval)) + unit;
}

std::vector<GridLine> GridLines(const CAxisData& axis) {
    std::vector<GridLine> lines;
    const int level = axis.scaleLevel;
    const ScaleRow& row = scaleRow(level);
    const int format = level < 8 ? 1 : 3;

    // Latitude lines, from the first step at or above the north edge downwards.
    const double latStep = row.gridLatStep;
    double r = std::trunc(axis.north);
    if (latStep > 1) {
        const int ri = static_cast<int>(r);
        const int st = static_cast<int>(std::trunc(latStep));
        r = ri + st - (ri % st);
        if (r > 90) r = 90;
    } else {
        r = r + 1;
    }
    for (int guard = 0; r > axis.south && guard < kMaxGridLines; ++guard, r -= latStep) {
        if (r < -90 || r > 90) continue;
        const int y = static_cast<int>(std::trunc((axis.north - r) * axis.pxPerDegLat));
        if (y < 0) continue;
        lines.push_back(GridLine{true, y, FormatAngle(r, format) + QLatin1Char(r > 0 ? 'N' : 'S'), QPoint(2, y - 16)});
    }

    // Longitude lines; near the poles at the wider levels every second line only.
    double lonStep = row.gridLonStep;
    if (row.ringInterval <= 96.0f && std::abs(axis.centreLat) >= 70) lonStep *= 2;
    double s = std::trunc(axis.west);
    if (lonStep > 1) {
        const int st = static_cast<int>(std::trunc(lonStep));
        s = s - (st - (static_cast<int>(std::trunc(std::abs(s))) % st));
    } else {
        s = s - 1;
    }
    for (int guard = 0; s < axis.east && guard < kMaxGridLines; ++guard, s += lonStep) {
        const int x = static_cast<int>(std::trunc((s - axis.west) * axis.pxPerDegLon));
        if (x < 0) continue;
        QString label;
        if (s < -180) label = FormatAngle(s + 360, format) + QLatin1Char('E');
        else if (s > 180) label = FormatAngle(s - 360, format) + QLatin1Char('W');
        else label = FormatAngle(s, format) + QLatin1Char(s > 0 ? 'E' : 'W');
        lines.push_back(GridLine{false, x, label, QPoint(x - 20, 2)});
    }
    return lines;
}

int RangeRingCount(int width, int height) { return (std::max(width, height) / kRingSpacingPixels) / 2 + 1; }

void DrawGrid(QPainter& p, const CAxisData& axis, const DisplayPalette& palette, const GridOptions& options) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setFont(gridFont());
    const QPen linePen(palette[PaletteRole::Line], 1, Qt::DotLine);
    const QColor textColour = palette[PaletteRole::GridText];
    for (const GridLine& g : GridLines(axis)) {
        if (!options.linesSuppressed) {
            p.setPen(linePen);
            if (g.latitude) p.drawLine(axis.left, g.position, axis.right, g.position);
            else p.drawLine(g.position, axis.top, g.position, axis.bottom);
        }
        p.setPen(textColour);
        drawLabel(p, g.labelAt.x(), g.labelAt.y(), g.label);
    }
    p.restore();
}

void DrawRings(QPainter& p, const CAxisData& axis, const DisplayPalette& palette, double ownLon, double ownLat,
               ScreenPoint& lastDrawn) {
    if (!(std::abs(ownLon) <= 180) || !(std::abs(ownLat) <= 90)) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(palette[PaletteRole::Ring], 2, Qt::SolidLine));
    const ScreenPoint now = axis.GeoToScreen(axis.UnwrapLongitude(ownLon), ownLat);
    if (std::abs(now.x - lastDrawn.x) > 2 || std::abs(now.y - lastDrawn.y) > 2) lastDrawn = now;
    const int x = lastDrawn.x;
    const int y = lastDrawn.y;
    p.drawLine(x - 14, y, x + 14, y);
    p.drawLine(x, y - 14, x, y + 14);
    const int w = axis.width;
    const int h = axis.height;
    if (x >= -2 * w && x <= 2 * w && y >= -2 * h && y <= 2 * h) {
        p.setPen(QPen(palette[PaletteRole::Ring], 1, Qt::DotLine));
        for (int k = 1; k <= RangeRingCount(w, h); ++k) {
            const int radius = kRingSpacingPixels * k;
            p.drawEllipse(QPoint(x, y), radius, radius);
        }
    }
    p.restore();
}

}  // namespace corvane
