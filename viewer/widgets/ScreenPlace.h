// Where a window first opens: wherever it is wanted, it is kept wholly on a screen, title bar too.
#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>

class QScreen;
class QWidget;

namespace corvane {

// The screen's free area (without task bars) of `preferred`, else of the screen `window` is on,
// else of the primary screen; a 1024 x 768 area when there is no screen at all.
QRect availableDesk(const QWidget& window, const QScreen* preferred = nullptr);

// The top left corner nearest to `wanted` at which a window of `frame` size lies wholly inside
// `desk` (at the desk's top left when the window is larger than the desk).
QPoint keptOnDesk(QPoint wanted, QSize frame, const QRect& desk);

}  // namespace corvane
