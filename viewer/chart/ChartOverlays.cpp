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

// Grid positions in hundred-thousandths of a minute: every step of the scale table (down to
// 1/384 degree, 0.15625') is a whole number of them.
constexpr double kGridUnitsPerDegree = 6.0e6;
long long gridUnits(double degrees) { return std::llround(degrees * kGridUnitsPerDegree); }
double fromGridUnits(long long units) { return static_cast<double>(units) / kGridUnitsPerDegree; }

void drawLabel(QPainter& p, int x, int y, const QString& text) {
    p.drawText(QPoint(x, y + p.fontMetrics().ascent()), text);
}

}  // namespace

QString FormatAngle(double value, int format, int /*language*/) {
    // Minutes and seconds are rounded to the shown digit (a binary fraction such as 49.99999' is
    // 50'), carrying into the next minute and degree. A value no view can hold is not turned
    // into an integer (that would overflow).
    if (!std::isfinite(value)) value = 0;
    value = std::clamp(value, -1.0e6, 1.0e6);
    const double d = std::trunc(value);
    const double frac = std::abs(value - d);
    auto deg = static_cast<long long>(std::abs(d));
    switch (format) {
    case 1: {
        long long m = std::llround(frac * 60.0);
        if (m >= 60) { ++deg; m -= 60; }
        return QString::asprintf("%3lld", deg) + kDegree + QString::asprintf("%02lld'", m);
    }
    case 2: {
        long long total = std::llround(frac * 3600.0);
        if (total >= 3600) { ++deg; total -= 3600; }
        return QString::asprintf("%3lld", deg) + kDegree + QString::asprintf("%02lld'%02lld\"", total / 60, total % 60);
    }
    case 3: {
        long long total = std::llround(frac * 600000.0);   // ten-thousandths of a minute
        if (total >= 600000) { ++deg; total -= 600000; }
        return QString::asprintf("%3lld", deg) + kDegree + QString::asprintf("%02lld.%04lld'", total / 10000, total % 10000);
    }
    default: return QString::asprintf("%3lld", deg) + kDegree;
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

    // Latitude lines, from the first step at or above the north edge downwards. Each line is the
    // first one less its index times the step, in whole hundred-thousandths of a minute, so a
    // fine step added up a hundred times still lands on the minute it names.
    const long long latStep = gridUnits(row.gridLatStep);
    double r = std::trunc(axis.north);
    if (row.gridLatStep > 1) {
        const int ri = static_cast<int>(r);
        const int st = static_cast<int>(std::trunc(row.gridLatStep));
        r = ri + st - (ri % st);
        if (r > 90) r = 90;
    } else {
        r = r + 1;
    }
    const long long latFirst = gridUnits(r);
    for (int k = 0; k < kMaxGridLines; ++k) {
        const double lat = fromGridUnits(latFirst - k * latStep);
        if (!(lat > axis.south)) break;
        if (lat < -90 || lat > 90) continue;
        const int y = static_cast<int>(std::trunc((axis.north - lat) * axis.pxPerDegLat));
        if (y < 0) continue;
        lines.push_back(GridLine{true, y, FormatAngle(lat, format) + QLatin1Char(lat > 0 ? 'N' : 'S'), QPoint(2, y - 16)});
    }

    // Longitude lines; near the poles at the wider levels every second line only.
    double lonStepDeg = row.gridLonStep;
    if (row.ringInterval <= 96.0f && std::abs(axis.centreLat) >= 70) lonStepDeg *= 2;
    const long long lonStep = gridUnits(lonStepDeg);
    double s = std::trunc(axis.west);
    if (lonStepDeg > 1) {
        const int st = static_cast<int>(std::trunc(lonStepDeg));
        s = s - (st - (static_cast<int>(std::trunc(std::abs(s))) % st));
    } else {
        s = s - 1;
    }
    const long long lonFirst = gridUnits(s);
    for (int k = 0; k < kMaxGridLines; ++k) {
        const double lon = fromGridUnits(lonFirst + k * lonStep);
        if (!(lon < axis.east)) break;
        const int x = static_cast<int>(std::trunc((lon - axis.west) * axis.pxPerDegLon));
        if (x < 0) continue;
        QString label;
        if (lon < -180) label = FormatAngle(lon + 360, format) + QLatin1Char('E');
        else if (lon > 180) label = FormatAngle(lon - 360, format) + QLatin1Char('W');
        else label = FormatAngle(lon, format) + QLatin1Char(lon > 0 ? 'E' : 'W');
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
