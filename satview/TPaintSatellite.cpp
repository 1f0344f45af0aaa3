// The numbered satellite disc.
#include "TPaintSatellite.h"

#include <QPainter>

namespace corvane {

// The disc is a fixed kSize square and stays hidden until the chart shows it. The translucent
// background lets the plot show through the corners outside the round disc. `index` is only stored
// and returned by index().
TPaintSatellite::TPaintSatellite(int index, QWidget* parent) : QWidget(parent), index_(index) {
    setFixedSize(kSize, kSize);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_TranslucentBackground);
    hide();
}

// Each call replaces the stored satellite and rebuilds the tooltip, so the tooltip always matches
// what is drawn. A satellite for which hasSnr() is false shows "-" in place of the ratio.
void TPaintSatellite::setSatellite(const Satellite& s) {
    sat_ = s;
    const QString snr = s.hasSnr() ? QString::number(s.snr) : QStringLiteral("-");
    setToolTip(QStringLiteral("%1 %2\nEL %3  AZ %4  SNR %5")
                   .arg(QString::fromUtf8(constellationName(s.system).data(), static_cast<int>(constellationName(s.system).size())))
                   .arg(s.id)
                   .arg(s.elevation)
                   .arg(s.azimuth)
                   .arg(snr));
    update();
}

void TPaintSatellite::setColours(const SatelliteColours& c) {
    colours_ = c;
    update();
}

// Only these five constellations get a fixed colour, which ignores the palette. GPS and every
// other value fall to the default and take the palette's outline colour.
QColor TPaintSatellite::outlineFor(Constellation system, const SatelliteColours& c) {
    switch (system) {
    case Constellation::Glonass: return QColor(0xC0, 0x00, 0x00);
    case Constellation::Galileo: return QColor(0x00, 0x60, 0xC0);
    case Constellation::BeiDou: return QColor(0xE0, 0x80, 0x00);
    case Constellation::Qzss: return QColor(0x80, 0x00, 0x80);
    case Constellation::Sbas: return QColor(0x60, 0x60, 0x60);
    default: return c.outline;
    }
}

// Black on a light disc, white on a dark one (by the disc's relative luminance), so every number
// reads on its disc whatever the palette.
QColor TPaintSatellite::numberColour(const QColor& fill) {
    // Relative luminance with Rec. 709 weights. For example, the default used fill 0x00FF00 gives
    // 0.7152, above 0.4, so its number is black; the unused fill 0x0000FF gives 0.0722, so its
    // number is white.
    const double luminance = 0.2126 * fill.redF() + 0.7152 * fill.greenF() + 0.0722 * fill.blueF();
    return luminance > 0.4 ? QColor(Qt::black) : QColor(Qt::white);
}

void TPaintSatellite::paintDisc(QPainter& p, const Satellite& s, const SatelliteColours& c, int size) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // For the default size of 20 this gives a radius of 9 around (10, 10), which leaves room for
    // the 2-pixel outline inside the square.
    const int radius = size / 2 - 1;
    const QPoint centre(size / 2, size / 2);
    p.setPen(Qt::NoPen);
    p.setBrush(s.used ? c.used : c.unused);
    // The fill is drawn without a pen and the outline is drawn afterwards without a brush, so the
    // outline colour stays independent of the fill.
    p.drawEllipse(centre, radius, radius);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(outlineFor(s.system, c), 2, Qt::SolidLine));
    p.drawEllipse(centre, radius, radius);
    QFont font = p.font();
    font.setPixelSize(10);
    p.setFont(font);
    p.setPen(numberColour(s.used ? c.used : c.unused));
    // A one-digit number starts 3 pixels further right than longer ones, so that it sits near the
    // middle of the disc. Negative numbers use the two-digit position.
    const QPoint at = s.id >= 0 && s.id <= 9 ? QPoint(6, 3) : QPoint(3, 3);
    // drawText places text by its baseline, so the ascent is added to the top-left position of the
    // text cell.
    p.drawText(at + QPoint(0, QFontMetrics(font).ascent()), QString::number(s.id));
    p.restore();
}

void TPaintSatellite::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // width() equals kSize because the widget's size is fixed.
    paintDisc(p, sat_, colours_, width());
}

}  // namespace corvane
