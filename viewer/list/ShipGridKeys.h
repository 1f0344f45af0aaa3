// The ship grid's own handling of wheel, keys and title clicks: the grid never scrolls by the mouse
// wheel, Home and End go to the first and the last ship (rows, not columns, as in the list), and a
// double-click on the NO title clears all ships.
#pragma once
#include <QObject>

#include <functional>

class QHeaderView;
class QTableView;

namespace corvane {

class ShipGridKeys final : public QObject {
    Q_OBJECT
public:
    ShipGridKeys(QTableView& grid, int clearColumn, std::function<void()> clearAll, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The watched objects, taken once: the filter also sees events while the grid is being
    // destroyed, when asking the grid for its parts is no longer allowed.
    QTableView& grid_;
    QObject* viewport_ = nullptr;
    QObject* headerViewport_ = nullptr;
    QHeaderView* header_ = nullptr;
    int clearColumn_;
    std::function<void()> clearAll_;
};

}  // namespace corvane
