// The ship grid's own handling of wheel, keys and title clicks: the grid never scrolls by the mouse
// wheel, Home and End go to the first and the last ship (rows, not columns, as in the list), and a
// double-click on the NO title clears all ships.
#pragma once
#include <QObject>

#include <functional>

class QTableView;

namespace corvane {

class ShipGridKeys final : public QObject {
    Q_OBJECT
public:
    ShipGridKeys(QTableView& grid, int clearColumn, std::function<void()> clearAll, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableView& grid_;
    int clearColumn_;
    std::function<void()> clearAll_;
};

}  // namespace corvane
