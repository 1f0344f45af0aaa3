/*
 * Filters events for a table view, its viewport and its header viewport. Wheel events on the
 * viewport are swallowed. Unmodified Home and End presses are resent to the grid with Control
 * added. A header double-click inside the clear column calls the supplied callback and stops
 * there. All other events pass through unchanged.
 */
#include "ShipGridKeys.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableView>

namespace corvane {

ShipGridKeys::ShipGridKeys(QTableView& grid, int clearColumn, std::function<void()> clearAll, QObject* parent)
    : QObject(parent), grid_(grid), viewport_(grid.viewport()), headerViewport_(grid.horizontalHeader()->viewport()),
      header_(grid.horizontalHeader()), clearColumn_(clearColumn), clearAll_(std::move(clearAll)) {
    viewport_->installEventFilter(this);
    grid_.installEventFilter(this);
    headerViewport_->installEventFilter(this);
}

bool ShipGridKeys::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewport_ && event->type() == QEvent::Wheel) {
        return true;
    }
    if (watched == &grid_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Home || key->key() == Qt::Key_End) && key->modifiers() == Qt::NoModifier) {
            // QTableView moves to the first or last row on Ctrl+Home and Ctrl+End, whereas the
            // plain keys go to the first or last column.
            QKeyEvent rows(QEvent::KeyPress, key->key(), Qt::ControlModifier);
            QCoreApplication::sendEvent(&grid_, &rows);
            return true;
        }
    }
    if (watched == headerViewport_ && event->type() == QEvent::MouseButtonDblClick) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (header_->logicalIndexAt(mouse->position().toPoint()) == clearColumn_) {
            clearAll_();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace corvane
