// Background and placing of the sky plot.
#include "TDrawSatelliteMap.h"

#include <QFont>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace corvane {

QColor visibleOn(const QColor& colour, const QColor& face) {
    auto luminance = [](const QColor& c) { return 0.2126 * c.redF() + 0.7152 * c.greenF() + 0.0722 * c.blueF(); };
    if (std::abs(luminance(colour) - luminance(face)) >= 0.15) return colour;
    return luminance(face) > 0.5 ? QColor(0x60, 0x60, 0x60) : QColor(0xE0, 0xE0, 0xE0);
}

SatelliteColours SatelliteColours::config() {
    SatelliteColours c;
    c.face = QColor(0xF0, 0xF0, 0xF0);
    c.rings = Qt::white;
    c.cross = Qt::white;
    c.letterBox = QColor(0x80, 0x80, 0x80);
    c.letterPen = Qt::black;
    c.letterText = Qt::white;
    c.used = QColor(0x00, 0xFF, 0x00);
    c.unused = QColor(0x00, 0x00, 0xFF);  // COLORREF 0xFF0000
    c.outline = QColor(0xC0, 0xC0, 0xC0);
    return c;
}

void TDrawSatelliteMap::setSize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
}

int TDrawSatelliteMap::radius() const { return std::max(0, std::min((width_ - 16) / 2, (height_ - 16) / 2)); }

QPoint TDrawSatelliteMap::place(int elevation, int azimuth) const {
    double angle = 450.0 - std::clamp(azimuth, 0, 359);
    if (angle < 0) angle += 360;
    if (angle > 360) angle -= 360;
    angle *= 0.0174533;
    const double r = radius() - radius() * std::clamp(elevation, 0, 90) / 90.0;
    return {static_cast<int>(std::trunc(r * std::cos(angle) + cx())), static_cast<int>(std::trunc(cy() - r * std::sin(angle)))};
}

void TDrawSatelliteMap::draw(QPainter& p) const {
    p.save();
    p.fillRect(0, 0, width_, height_, colours_.face);
    if (!background_.isNull()) {
        p.drawImage(QRect(0, 0, width_, height_), background_);
    }
    const int r = radius();
    const int x0 = cx();
    const int y0 = cy();
    p.setBrush(Qt::NoBrush);
    // Without a picture behind them, lines of nearly the face's brightness (white on a light
    // face) would not be seen: they are drawn in a grey that stands out from it.
    const QColor rings = background_.isNull() ? visibleOn(colours_.rings, colours_.face) : colours_.rings;
    const QColor cross = background_.isNull() ? visibleOn(colours_.cross, colours_.face) : colours_.cross;
    p.setPen(QPen(rings, 1));
    const int step = r / 3;
    for (int rr = step; rr > 0 && (rr < r || rr == step); rr += step) {
        p.drawEllipse(QPoint(x0, y0), rr, rr);
    }
    // the horizon (elevation 0), so low satellites are seen inside the plot, not beyond its rings
    if (r > 0) {
        p.setPen(QPen(rings, 2));
        p.drawEllipse(QPoint(x0, y0), r, r);
    }
    p.setPen(QPen(cross, 1));
    p.drawLine(x0 - r, y0, x0 + r, y0);
    p.drawLine(x0, y0 - r, x0, y0 + r);

    QFont font(QStringLiteral("Arial"));
    font.setPointSize(9);
    p.setFont(font);
    struct Letter {
        const char* text;
        QPoint box;
        QPoint text0;
    };
    const Letter letters[] = {
        {"N", {x0 - 7, y0 - r - 5}, {x0 - 4, y0 - r - 4}},
        {"S", {x0 - 8, y0 + r - 10}, {x0 - 4, y0 + r - 8}},
        {"E", {x0 + r - 12, y0 - 6}, {x0 + r - 8, y0 - 4}},
        {"W", {x0 - r - 8, y0 - 6}, {x0 - r - 6, y0 - 4}},
    };
    const QFontMetrics fm(font);
    for (const Letter& l : letters) {
        p.setPen(QPen(colours_.letterPen, 1));
        p.setBrush(colours_.letterBox);
        p.drawRect(QRect(l.box, QSize(15, 17)));  // 16 x 18 pixels with the outline
        p.setPen(colours_.letterText);
        // The text position is the top-left corner of the text cell.
        p.drawText(l.text0 + QPoint(0, fm.ascent()), QString::fromLatin1(l.text));
    }
    p.restore();
}

}  // namespace corvane
