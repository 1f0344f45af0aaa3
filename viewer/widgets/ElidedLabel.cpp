// Elided one-line text.
#include "ElidedLabel.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace corvane {
namespace {
constexpr int kMargin = 1;
}

ElidedLabel::ElidedLabel(QWidget* parent) : QWidget(parent) {
    // As wide as the layout gives, never below the minimum text; the text itself never asks for
    // more, so a long value cannot widen the panel.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ElidedLabel::setText(const QString& text) {
    if (text == text_) {
        return;
    }
    text_ = text;
    updateToolTip();
    updateGeometry();
    update();
}

QString ElidedLabel::shownText() const {
    return fontMetrics().elidedText(text_, Qt::ElideRight, std::max(width() - 2 * kMargin, 0));
}

void ElidedLabel::setMinimumText(const QString& text) {
    minimumText_ = text;
    updateGeometry();
}

QSize ElidedLabel::sizeHint() const { return minimumSizeHint(); }

QSize ElidedLabel::minimumSizeHint() const {
    const QFontMetrics fm = fontMetrics();
    const int least = std::max(fm.horizontalAdvance(QStringLiteral("W\u2026")), fm.horizontalAdvance(minimumText_));
    // one pixel more: eliding measures in fractions, so the minimum text at exactly its rounded
    // width could lose its last letter
    return {least + 2 * kMargin + 1, fm.height() + 2 * kMargin};
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(rect().adjusted(kMargin, kMargin, -kMargin, -kMargin), Qt::AlignLeft | Qt::AlignVCenter, shownText());
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateToolTip();
}

void ElidedLabel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateToolTip();
        updateGeometry();
    }
}

void ElidedLabel::updateToolTip() { setToolTip(elided() ? text_ : QString()); }

}  // namespace corvane
