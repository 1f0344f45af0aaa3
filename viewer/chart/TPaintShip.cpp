// Symbol geometry in the 31 x 31 box, centre (15, 15); the hull and the COG line turn clockwise
// with the angle, 0 pointing up.
#include "TPaintShip.h"

#include <QPolygon>
#include <QVector>

#include <cmath>

namespace corvane {
namespace {

// Degrees to radians (pi / 180, rounded), used by rotate for the hull and the COG line.
constexpr double kRadPerDeg = 0.0174533;

// Turns the box-local offset (x, y) about the origin, then shifts it to the centre (cx, cy);
// truncation moves fractions toward zero. Because screen y grows downward, a positive angle turns
// clockwise: (0, -10) at 90 degrees gives (10, about 0), so a point above the centre goes to its
// right.
QPoint rotate(int x, int y, float angleDeg, int cx, int cy) {
    float a = angleDeg;
    if (a > 360.0f) a -= 360.0f;
    const double r = a * kRadPerDeg;
    const double c = std::cos(r);
    const double s = std::sin(r);
    return QPoint(static_cast<int>(std::trunc(x * c - y * s)) + cx, static_cast<int>(std::trunc(x * s + y * c)) + cy);
}

}  // namespace

// Every kind flag is written on each call, set or cleared, so a state reused for another target
// keeps no stale kind. Example: kind 2 with byte 0x41 sets VirtualAton and AtonOffPosition and
// clears RealAton.
void setKindFlags(ShipSymbolState& state, int targetKind, std::uint8_t atonFlags) {
    const bool aton = targetKind == 2;
    state.setFlag(SymbolFlag::RealAton, aton && (atonFlags & 0x40) == 0);
    state.setFlag(SymbolFlag::VirtualAton, aton && (atonFlags & 0x40) != 0);
    state.setFlag(SymbolFlag::SartMob, targetKind == 5 || targetKind == 6);
    state.setFlag(SymbolFlag::BaseStation, targetKind == 0);
    state.setFlag(SymbolFlag::SarAircraft, targetKind == 1);
    state.setFlag(SymbolFlag::AtonOffPosition, aton && (atonFlags & 0x01) != 0);
}

// The save and restore around the drawing keep the caller's painter unchanged; after the
// translate, all coordinates are inside the box, with the centre at (15, 15).
void PaintShipSymbol(QPainter& p, QPoint topLeft, const ShipSymbolState& s, const DisplayPalette& pal,
                     bool mobBrackets) {
    p.save();
    p.translate(topLeft);
    p.setRenderHint(QPainter::Antialiasing, false);
    constexpr int w = kSymbolSize;
    constexpr int h = kSymbolSize;
    constexpr int cx = w / 2;
    constexpr int cy = h / 2;
    const QColor line = pal[PaletteRole::Line];
    QPen pen(line, 2, Qt::SolidLine);
    p.setPen(pen);

    // The first matching flag wins: own ship before AtoN, and SART, base station and aircraft
    // before Dangerous or Friend. Dangerous and Friend therefore tint only the plain vessel
    // triangle.
    QColor fill = pal[PaletteRole::TargetFill];
    const bool isAton = s.flag(SymbolFlag::RealAton) || s.flag(SymbolFlag::VirtualAton);
    if (s.flag(SymbolFlag::OwnShip)) fill = pal[PaletteRole::OwnShipFill];
    else if (isAton) fill = QColor();
    else if (s.flag(SymbolFlag::SartMob)) fill = pal[PaletteRole::SartFill];
    else if (s.flag(SymbolFlag::BaseStation) || s.flag(SymbolFlag::SarAircraft)) fill = pal[PaletteRole::TargetFill];
    else if (s.flag(SymbolFlag::Dangerous)) fill = pal[PaletteRole::DangerousFill];
    else if (s.flag(SymbolFlag::Friend)) fill = pal[PaletteRole::FriendFill];
    // An AtoN gets an invalid colour here and so no brush: its diamond stays hollow.
    if (fill.isValid()) p.setBrush(fill);
    else p.setBrush(Qt::NoBrush);

    bool cogLine = false;
    // Each corner lies 10 pixels from the centre.
    const QPolygon diamond({QPoint(cx, cy + 10), QPoint(cx + 10, cy), QPoint(cx, cy - 10), QPoint(cx - 10, cy)});
    // Checked before OwnShip, so a no-fix own ship shows the grey squares with no COG line, even
    // when both flags are set.
    if (s.flag(SymbolFlag::OwnShipNoFix)) {
        p.setPen(QPen(pal[PaletteRole::Silver], 1));
        p.setBrush(pal[PaletteRole::White]);
        p.drawRect(cx - 8, cy - 8, 16, 16);
        p.setPen(Qt::NoPen);
        p.setBrush(pal[PaletteRole::Silver]);
        p.drawRect(cx - 4, cy - 4, 8, 8);
    } else if (s.flag(SymbolFlag::OwnShip)) {
        // The fill is drawn without an outline first, then the ring is stroked with no brush, so
        // the line lies over the fill.
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPoint(cx, cy), 8, 8);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPoint(cx, cy), 8, 8);
        p.drawEllipse(QPoint(cx, cy), 2, 2);
        cogLine = true;
    } else if (s.flag(SymbolFlag::RealAton)) {
        p.drawPolygon(diamond);
    } else if (s.flag(SymbolFlag::VirtualAton)) {
        p.drawLine(cx - 4, cy, cx + 4, cy);
        p.drawLine(cx, cy - 4, cx, cy + 4);
        QPen dashed(line, 2, Qt::CustomDashLine);
        dashed.setDashPattern({1.0, 2.0, 1.0, 2.0});   // 2 on, 4 off in pixels at width 2
        dashed.setCapStyle(Qt::FlatCap);
        p.setPen(dashed);
        p.drawPolygon(diamond);
        p.setPen(pen);
    } else if (s.flag(SymbolFlag::SartMob)) {
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPoint(cx, cy), 8, 8);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPoint(cx, cy), 8, 8);
        p.drawLine(cx + 5, cy - 5, cx - 5, cy + 5);
        p.drawLine(cx - 5, cy - 5, cx + 5, cy + 5);
    } else if (s.flag(SymbolFlag::BaseStation)) {
        p.drawPolygon(QPolygon({QPoint(cx - 8, cy - 8), QPoint(cx + 8, cy - 8), QPoint(cx + 2, cy - 1),
                                QPoint(cx + 2, cy + 8), QPoint(cx - 2, cy + 8), QPoint(cx - 2, cy - 1)}));
    } else if (s.flag(SymbolFlag::SarAircraft)) {
        p.drawLine(cx - 8, cy, cx + 9, cy);
        p.drawLine(cx - 8, cy + 1, cx + 9, cy + 1);
        p.drawLine(cx - 4, cy + 6, cx + 5, cy + 6);
        p.drawLine(cx - 4, cy + 7, cx + 5, cy + 7);
        p.drawLine(cx, cy - 8, cx, cy + 6);
        p.drawLine(cx + 1, cy - 8, cx + 1, cy + 6);
    } else {
        // Integer maths puts the tip at -2*16/3 = -10 and the stern at 16/3 = 5, 6 pixels to each
        // side, all turned by heading plus view rotation.
        constexpr int len = 16;
        constexpr int beam = 12;
        const float angle = s.heading + s.viewRotation;
        p.drawPolygon(QPolygon({rotate(0, -2 * len / 3, angle, cx, cy), rotate(-beam / 2, len / 3, angle, cx, cy),
                                rotate(beam / 2, len / 3, angle, cx, cy)}));
        cogLine = true;
    }

    // The COG line is drawn only for the own ship and plain vessels. The default cog of 360 passes
    // this test, and the line is 18 pixels long.
    if (cogLine && s.cog >= 0.0f && s.cog <= 360.0f) {
        p.setPen(QPen(line, 1));
        p.drawLine(QPoint(cx, cy), rotate(0, -2 - 16, s.cog + s.viewRotation, cx, cy));
    }
    p.setBrush(Qt::NoBrush);
    if (s.flag(SymbolFlag::Dangerous)) {
        p.setPen(QPen(pal[PaletteRole::Alert], 1, Qt::DotLine));
        // The dotted ring fills the rectangle from (4, 4) to (27, 27).
        p.drawEllipse(QRect(QPoint(4, 4), QPoint(w - 4, h - 4)));
    }
    if (s.flag(SymbolFlag::Lost)) {
        p.setPen(QPen(pal[PaletteRole::Accent], 1, Qt::DotLine));
        // The dotted cross runs from corner to corner, from (2, 2) to (28, 28).
        p.drawLine(cx - w / 2 + 2, cy - h / 2 + 2, cx + w / 2 - 2, cy + h / 2 - 2);
        p.drawLine(cx - w / 2 + 2, cy + h / 2 - 2, cx + w / 2 - 2, cy - h / 2 + 2);
    }
    if (s.flag(SymbolFlag::Selected)) {
        // Here c = 14 and d = 7: the brackets sit at pixels 1 and 29 of the box, and each arm is 7
        // pixels long.
        constexpr int c = w / 2 - 1;
        constexpr int d = c / 2;
        const int up = mobBrackets ? 0 : 1;   // the upper vertical strokes start one pixel higher
        p.setPen(QPen(mobBrackets ? pal[PaletteRole::Alert] : line, 2));
        const int l = cx - c;
        const int r = cx + c;
        const int t = cy - c;
        const int b = cy + c;
        p.drawLine(l, t, l + d, t);
        p.drawLine(l, t - up, l, t + d);
        p.drawLine(r - d, t, r, t);
        p.drawLine(r, t - up, r, t + d);
        p.drawLine(l, b, l + d, b);
        p.drawLine(l, b - d, l, b);
        p.drawLine(r - d, b, r, b);
        p.drawLine(r, b - d, r, b);
    }
    p.restore();
}

}  // namespace corvane
