// Drawing of markers, saved tracks and the pending new marker.
#include "NavLayer.h"

#include <QPolygon>

#include <cmath>

namespace corvane {
namespace {

// Inclusive bounds: a marker lying exactly on the right or bottom edge (x == width, y == height)
// still counts as on screen and is drawn.
bool inside(const CAxisData& axis, ScreenPoint s) { return s.x >= 0 && s.x <= axis.width && s.y >= 0 && s.y <= axis.height; }

// Edges excluded: an end mark whose centre lies exactly on a border of the view is not drawn.
bool insideStrict(const CAxisData& axis, ScreenPoint s) { return s.x > 0 && s.x < axis.width && s.y > 0 && s.y < axis.height; }

// A 4-pixel ring with a filled 2-pixel centre in the track colour. It leaves the brush set to that
// colour, so the caller must reset the brush before drawing unfilled shapes.
void endMark(QPainter& p, const CAxisData& axis, ScreenPoint s, const QColor& colour) {
    if (!insideStrict(axis, s)) return;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, 1));
    p.drawEllipse(QPoint(s.x, s.y), 4, 4);
    p.setBrush(colour);
    p.drawEllipse(QPoint(s.x, s.y), 2, 2);
}

}  // namespace

// Takes `nav` as non-const only because the highlight is cleared at the end. Markers whose screen
// point falls outside the view are skipped.
void DrawMarkers(QPainter& p, const CAxisData& axis, const DisplayPalette& palette, NavObjects& nav) {
    QFont font = p.font();
    font.setPointSize(8);
    QFont bold = font;
    bold.setBold(true);
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < nav.markers.count; ++i) {
        const MarkerRecord& m = nav.markers.items[static_cast<std::size_t>(i)];
        const ScreenPoint s = axis.GeoToScreen(axis.UnwrapLongitude(m.longitude), m.latitude);
        if (!inside(axis, s)) continue;
        // The highlight is matched by table index, so it follows whatever record sits at that
        // index when drawing happens.
        const bool highlighted = i == nav.highlightMarker;
        const QColor& colour = palette[highlighted ? PaletteRole::MarkerHighlight : PaletteRole::Marker];
        p.setPen(QPen(colour, 2, Qt::SolidLine));
        p.setFont(highlighted ? bold : font);
        p.drawEllipse(QPoint(s.x, s.y), 3, 3);
        // Measures the font just set (bold or normal), so the ascent matches the label actually
        // drawn.
        const QFontMetrics fm(p.font());
        // The text's top at y - 7, as a canvas text call places it.
        p.drawText(QPoint(s.x + 5, s.y - 7 + fm.ascent()), QString::fromStdString(m.nameText()));
    }
    // Cleared even when the highlighted marker was off screen or markers were hidden. The
    // highlight lasts one draw unless it is set again.
    nav.highlightMarker = -1;
}

void DrawPendingMarker(QPainter& p, int x, int y, const DisplayPalette& palette) {
    const QColor& alert = palette[PaletteRole::Alert];
    p.setBrush(alert);
    p.setPen(QPen(palette[PaletteRole::White], 2));
    // Triangle with its tip at (x+1, y) and a 15-pixel-wide base 15 pixels above the point. For
    // example, at (100, 50) the base runs from (93, 35) to (108, 35).
    const QPoint pin[3] = {QPoint(x + 1, y), QPoint(x - 7, y - 15), QPoint(x + 8, y - 15)};
    p.drawPolygon(pin, 3);
    QFont font = p.font();
    font.setPointSize(9);
    font.setBold(true);
    p.setFont(font);
    p.setBrush(Qt::NoBrush);
    p.setPen(alert);
    // The label's top is at y - 16, just above the pin's base, and its left edge is 12 pixels
    // right of the point.
    p.drawText(QPoint(x + 12, y - 16 + QFontMetrics(font).ascent()), QStringLiteral("NEW MARKER"));
}

void DrawTrackPoints(QPainter& p, const CAxisData& axis, const DisplayPalette& palette, std::span<const TrackPoint> points,
                     bool highlighted) {
    const QColor& colour = palette[PaletteRole::Track];
    QPolygon line;
    line.reserve(static_cast<int>(points.size()));
    std::vector<QPoint> dots;
    ScreenPoint first{}, last{};
    bool any = false;
    ScreenPoint previous{};
    for (std::size_t i = 0; i < points.size(); ++i) {
        const TrackPoint& pt = points[i];
        // A damaged file can hold any bytes: such points are passed over.
        if (!(std::abs(pt.longitude) <= 180 && std::abs(pt.latitude) <= 90)) continue;
        const ScreenPoint s = axis.GeoToScreen(axis.UnwrapLongitude(pt.longitude), pt.latitude);
        // The first valid point always starts the line. Later points add a vertex only when they
        // land on a different pixel, so many fixes on one pixel make a single vertex.
        if (!any) {
            first = s;
            any = true;
            line.append(QPoint(s.x, s.y));
        } else if (s != previous) {
            line.append(QPoint(s.x, s.y));
        }
        // `i` counts every point of the span, skipped ones included, so dots fall at indices 0, 6,
        // 12 and so on. Because 720 is a multiple of 6, the outer modulo leaves that pattern
        // unchanged.
        if ((i % 720) % 6 == 0) dots.emplace_back(s.x, s.y);
        previous = s;
        last = s;
    }
    // With no valid point, nothing is drawn, not even end marks.
    if (!any) return;
    endMark(p, axis, first, colour);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, highlighted ? 2 : 1, Qt::DotLine));
    // A track whose points all fall on one pixel draws no line, only its dots and end marks.
    if (line.size() > 1) p.drawPolyline(line);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    for (const QPoint& d : dots) {
        // The 3-pixel margin lets a dot of radius 2 that is partly inside the view still be drawn.
        if (d.x() > -3 && d.y() > -3 && d.x() < axis.width + 3 && d.y() < axis.height + 3) p.drawEllipse(d, 2, 2);
    }
    endMark(p, axis, last, colour);
}

void DrawSavedTracks(QPainter& p, const CAxisData& axis, const DisplayPalette& palette, const NavObjects& nav) {
    for (int i = 0; i < nav.tracks.count; ++i) {
        if (nav.tracks.items[static_cast<std::size_t>(i)].visible == 0) continue;
        // The point file is read again on every draw, up to the record's point count.
        const auto points = nav.points(i);
        DrawTrackPoints(p, axis, palette, points, i == nav.highlightTrack);
    }
}

void DrawNavLayer(QPainter& p, const CAxisData& axis, const DisplayPalette& palette, NavObjects& nav) {
    // Layers are drawn in order: tracks first, then markers, then the pending pin on top of both.
    p.setRenderHint(QPainter::Antialiasing, false);
    if (nav.tracksShown) DrawSavedTracks(p, axis, palette, nav);
    if (nav.markersShown) DrawMarkers(p, axis, palette, nav);
    if (nav.pending.active) {
        const ScreenPoint s = axis.GeoToScreen(axis.UnwrapLongitude(nav.pending.lon), nav.pending.lat);
        DrawPendingMarker(p, s.x, s.y, palette);
    }
}

}  // namespace corvane
