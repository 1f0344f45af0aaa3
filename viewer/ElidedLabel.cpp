// Elided one-line text.
#include "ElidedLabel.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace corvane {
namespace {
// Pixels kept clear on each side, both in the size hints and around the painted text.
constexpr int kMargin = 1;
}

ElidedLabel::ElidedLabel(QWidget* parent) : QWidget(parent) {
    // As wide as the layout gives; the text never asks for more.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

// An unchanged text returns early and skips the tooltip, geometry and repaint work.
void ElidedLabel::setText(const QString& text) {
    if (text == text_) {
        return;
    }
    text_ = text;
    updateToolTip();
    updateGeometry();
    update();
}

// Elided to the width left after both margins. The width is clamped at 0 so that a collapsed
// widget never passes a negative width.
QString ElidedLabel::shownText() const {
    return fontMetrics().elidedText(text_, Qt::ElideRight, std::max(width() - 2 * kMargin, 0));
}

QSize ElidedLabel::sizeHint() const {
    const QFontMetrics fm = fontMetrics();
    return {fm.horizontalAdvance(text_) + 2 * kMargin, fm.height() + 2 * kMargin};
}

QSize ElidedLabel::minimumSizeHint() const {
    const QFontMetrics fm = fontMetrics();
    return {fm.horizontalAdvance(QStringLiteral("W\u2026")), fm.height() + 2 * kMargin};
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(rect().adjusted(kMargin, kMargin, -kMargin, -kMargin), Qt::AlignLeft | Qt::AlignVCenter, shownText());
}

// Whether the text is cut depends on the width, so the tooltip is recomputed on every resize.
void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateToolTip();
}

// A font change alters text widths and height, so both the tooltip and the size hints are renewed.
void ElidedLabel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateToolTip();
        updateGeometry();
    }
}

// The tooltip holds the full text only while elided() is true, so a label whose text fits has no
// tooltip.
void ElidedLabel::updateToolTip() { setToolTip(elided() ? text_ : QString()); }

}  // namespace corvane
