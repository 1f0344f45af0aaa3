// The order of the ship grid's rows: slot order unless the operator sorted by range, CPA, TCPA,
// name or MMSI with a click on the column header, dangerous targets first when asked. The own ship stays on top, and cells without a
// value ("N/A", "Pass", a blank name) go below the values in either direction.
#pragma once
#include <QCollator>
#include <QSortFilterProxyModel>

namespace corvane {

class ShipGridOrder final : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit ShipGridOrder(QObject* parent = nullptr);

    // Columns a header click sorts by.
    static bool sortable(int column);
    // A header click: a sortable column sorts ascending, the same column again descending; any
    // other column returns to slot order. Returns the column now sorted by, or -1.
    int headerClicked(int column);
    int sortedColumn() const { return sortable(sortColumn()) ? sortColumn() : -1; }
    // Dangerous targets above all others (the own ship stays on top), then the chosen order.
    void setDangerousFirst(bool on);
    bool dangerousFirst() const { return dangerousFirst_; }
    // Slot of a view row and view row of a slot (-1 outside).
    int slotAt(int viewRow) const;
    int rowOf(int slot) const;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    QCollator collator_;
    bool dangerousFirst_ = false;   // names in the reader's alphabetical order, case ignored
};

}  // namespace corvane
