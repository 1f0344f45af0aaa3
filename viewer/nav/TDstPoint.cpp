// Destination pin painting and its tooltip text.
#include "TDstPoint.h"

#include "chart/DisplayPalette.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace corvane {

TDstPoint::TDstPoint(const DisplayPalette& palette, QWidget* parent) : QWidget(parent), palette_(palette) {
    setObjectName(QStringLiteral("DstPoint"));
    // The pin starts hidden and draws only after setValid(true), so a widget that is shown but not
    // yet valid stays transparent.
    setFixedSize(17, 24);
    setAttribute(Qt::WA_TranslucentBackground);
    hide();
}

void TDstPoint::paintEvent(QPaintEvent*) {
    if (!valid_) return;
    QPainter p(this);
    const int w = width();
    const int h = height();
    p.setBrush(palette_[PaletteRole::Alert]);
    p.setPen(QPen(palette_[PaletteRole::Line], 1));
    // The triangle runs from y = 5 down to (w/2, h), which is (8, 24) for the 17 x 24 pin, so the
    // tip is the destination.
    const QPoint tri[3] = {QPoint(1, 5), QPoint(w - 1, 5), QPoint(w / 2, h)};
    p.drawPolygon(tri, 3);
    // The head is filled with no pen over the top of the triangle, which hides the triangle's
    // upper edge, and is then outlined with the line pen.
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRect(0, 0, w - 1, h / 2 - 1));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(palette_[PaletteRole::Line], 1));
    p.drawEllipse(QRect(0, 0, w - 1, h / 2 - 1));
}

void TDstPoint::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    Q_EMIT doubleClicked();
}

QString destinationToolTip(const QString& name, double lon, double lat) {
    // Degrees, minutes and seconds rounded to the second (a cut binary value would show 14" for 15").
    auto part = [](double v, QChar positive, QChar negative) {
        // Rounding the total in seconds carries cleanly, so 12.5 becomes 45000 and prints as "
        // 12.30'00\"". A value of exactly zero takes the W or S letter, because only v > 0 picks E
        // or N.
        const long long total = std::llround(std::abs(v) * 3600.0);
        return QString::asprintf("%3lld.%02lld'%02lld\"", total / 3600, (total / 60) % 60, total % 60) +
               (v > 0 ? positive : negative);
    };
    return name + QLatin1Char('\n') + part(lon, QLatin1Char('E'), QLatin1Char('W')) + QLatin1Char(',') +
           part(lat, QLatin1Char('N'), QLatin1Char('S'));
}

}  // namespace corvane
