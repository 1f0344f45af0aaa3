/*
 * Picks the free screen area for a window and moves a wanted top left corner so a window of a
 * given size fits inside that area.
 */
#include "widgets/ScreenPlace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace corvane {

QRect availableDesk(const QWidget& window, const QScreen* preferred) {
    const QScreen* s = preferred != nullptr ? preferred : window.screen();
    if (s == nullptr) s = QGuiApplication::primaryScreen();
    return s != nullptr ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}

QPoint keptOnDesk(QPoint wanted, QSize frame, const QRect& desk) {
    // right() is the last pixel, hence +1: on a desk 0 to 1919 a 400-wide frame starts at most at
    // 1520. The max keeps clamp's upper bound from falling below its lower one when the frame is
    // wider than the desk.
    const int left = std::clamp(wanted.x(), desk.left(), std::max(desk.left(), desk.right() + 1 - frame.width()));
    const int top = std::clamp(wanted.y(), desk.top(), std::max(desk.top(), desk.bottom() + 1 - frame.height()));
    return {left, top};
}

}  // namespace corvane
