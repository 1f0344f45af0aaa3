// The range and bearing tool's measures and drawing.
#include "RangeBearingTool.h"

#include <cmath>

#include "Geodesy.h"

namespace corvane {
namespace {

// Both bounds are inclusive; NaN fails the comparisons and counts as invalid.
bool validPosition(double lon, double lat) { return std::abs(lon) <= 180 && std::abs(lat) <= 90; }

// Pixel radii of a circle of `nm` around a position: the chart's degrees are not square, so the
// circle on the sea is an ellipse on the screen.
QSizeF radiiOf(const CAxisData& axis, const GeoPosition& centre, double nm) {
    // Nm over nm per degree gives degrees, times pixels per degree gives pixels. For example, 2 nm
    // at 60 nm per degree and 600 px per degree gives 20 px. A scale of zero or less gives radius
    // 0.
    const LocalScale s = localScale(static_cast<float>(centre.lon), static_cast<float>(centre.lat));
    const double rx = s.nmPerDegreeLon > 0 ? nm / s.nmPerDegreeLon * axis.pxPerDegLon : 0;
    const double ry = s.nmPerDegreeLat > 0 ? nm / s.nmPerDegreeLat * axis.pxPerDegLat : 0;
    return {rx, ry};
}

}  // namespace

void RangeBearingTool::setActive(bool on) {
    // Turning the tool off drops the chosen origin and the pointer, so the next use starts from
    // the own ship.
    active_ = on;
    if (!on) {
        origin_.reset();
        pointer_.reset();
    }
}

bool RangeBearingTool::setFixedRing(double nm) {
    if (!(nm <= kMaxRingNm)) return false;   // also refuses NaN
    // Zero and negative values are stored as 0, which means no ring.
    fixedRingNm_ = nm > 0 ? nm : 0;
    return true;
}

std::optional<GeoPosition> RangeBearingTool::origin(double ownLon, double ownLat) const {
    // A chosen origin wins even when the own position is invalid.
    if (origin_) return origin_;
    if (validPosition(ownLon, ownLat)) return GeoPosition{ownLon, ownLat};
    return std::nullopt;
}

std::optional<RangeBearingTool::Reading> RangeBearingTool::reading(double ownLon, double ownLat) const {
    const auto from = origin(ownLon, ownLat);
    if (!from || !pointer_ || !validPosition(pointer_->lon, pointer_->lat)) return std::nullopt;
    const auto f = [](double v) { return static_cast<float>(v); };
    Reading r;
    // Positions go to float before the mid-latitude distance, and km are then converted to nm.
    r.rangeNm = midLatitudeKm(f(from->lon), f(from->lat), f(pointer_->lon), f(pointer_->lat)) * geodesy::kNmPerKm;
    // A zero range gives bearing 0 rather than a direction between coinciding points.
    r.bearing = r.rangeNm > 0 ? bearingMidLatitude(f(from->lon), f(from->lat), f(pointer_->lon), f(pointer_->lat)) : 0.0;
    return r;
}

QString RangeBearingTool::readingText(const Reading& r, const QString& rangeWord, const QString& bearingWord) {
    // Rounded to the digits shown; 359.96 shows as 000.0.
    double bearing = std::round(r.bearing * 10) / 10;
    if (bearing >= 360) bearing -= 360;
    // Rounded the same way as the bearing, to the two decimals shown.
    const double range = std::round(r.rangeNm * 100) / 100;
    // The bearing is padded to width 5 with zeros, so 5.0 shows as 005.0.
    return QStringLiteral("%1 %2 nm  %3 %4\u00B0")
        .arg(rangeWord)
        .arg(range, 0, 'f', 2)
        .arg(bearingWord)
        .arg(bearing, 5, 'f', 1, QLatin1Char('0'));
}

void RangeBearingTool::paint(QPainter& p, const CAxisData& axis, const DisplayPalette& palette, double ownLon,
                             double ownLat, const QString& rangeWord, const QString& bearingWord) const {
    if (!active_) return;
    const auto from = origin(ownLon, ownLat);
    if (!from) return;
    const auto toScreen = [&axis](const GeoPosition& g) {
        const ScreenPoint s = axis.GeoToScreen(axis.UnwrapLongitude(g.lon), g.lat);
        return QPointF(s.x, s.y);
    };
    const QPointF o = toScreen(*from);
    const QColor colour = palette[PaletteRole::Accent];
    // Save and restore keep pen, brush, font and hints unchanged for the caller.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(Qt::NoBrush);
    // The fixed ring is drawn first, so the measuring line and its label paint over it.
    if (fixedRingNm_ > 0) {
        const QSizeF r = radiiOf(axis, *from, fixedRingNm_);
        p.setPen(QPen(palette[PaletteRole::Alert], 2, Qt::DashLine));
        p.drawEllipse(o, r.width(), r.height());
        p.drawText(o + QPointF(r.width() + 4, -4), QStringLiteral("%1 nm").arg(fixedRingNm_, 0, 'f', 2));
    }
    // The chosen origin is marked; the own ship has its cross already.
    if (origin_) {
        p.setPen(QPen(colour, 2));
        p.drawEllipse(o, 4, 4);
    }
    const auto r = reading(ownLon, ownLat);
    if (r && pointer_) {
        const QPointF to = toScreen(*pointer_);
        p.setPen(QPen(colour, 2, Qt::SolidLine));
        p.drawLine(o, to);
        // The radius is the current range, so the dashed ring passes through the pointer, scaled
        // at the origin's latitude.
        const QSizeF radii = radiiOf(axis, *from, r->rangeNm);
        p.setPen(QPen(colour, 1, Qt::DashLine));
        p.drawEllipse(o, radii.width(), radii.height());
        const QString text = readingText(*r, rangeWord, bearingWord);
        QFont font = p.font();
        font.setBold(true);
        p.setFont(font);
        const QRectF box = p.fontMetrics().boundingRect(text).adjusted(-4, -2, 4, 2);
        QPointF at = to + QPointF(12, 12);
        // Kept inside the chart so the reading never leaves the screen.
        at.setX(std::min(at.x(), axis.width - box.width() - 2));
        // The label's bottom is held 2 px above the chart's lower edge; only the right and bottom
        // edges are limited.
        at.setY(std::min(at.y() + box.height(), static_cast<double>(axis.height) - 2) - box.height());
        const QRectF label = box.translated(at - box.topLeft());
        p.setPen(Qt::NoPen);
        // A translucent white box under the text keeps the reading legible over the chart.
        p.setBrush(QColor(255, 255, 255, 220));
        p.drawRect(label);
        p.setPen(colour.darker(130));
        p.drawText(label, Qt::AlignCenter, text);
    }
    p.restore();
}

}  // namespace corvane
