// Sorting the ship grid by the values its cells show.
#include "ShipGridOrder.h"

#include <optional>

#include "list/ShipGridModel.h"

namespace corvane {
namespace {

// The number a range, CPA, TCPA or MMSI cell starts with ("  1.25 nm", " 12.0 min", "244123000");
// none for "N/A", "Pass" and blanks.
std::optional<double> leadingNumber(const QString& text) {
    const QString t = text.trimmed();
    qsizetype end = 0;
    while (end < t.size() && (t.at(end).isDigit() || t.at(end) == QLatin1Char('.') || t.at(end) == QLatin1Char('-'))) {
        ++end;
    }
    bool ok = false;
    const double v = t.left(end).toDouble(&ok);
    if (!ok) {
        return std::nullopt;
    }
    return v;
}

}  // namespace

ShipGridOrder::ShipGridOrder(QObject* parent) : QSortFilterProxyModel(parent) {
    setDynamicSortFilter(true);
    setSortRole(Qt::DisplayRole);
    collator_.setCaseSensitivity(Qt::CaseInsensitive);
}

bool ShipGridOrder::sortable(int column) {
    return column == colRange || column == colCpa || column == colTcpa || column == colName || column == colMmsi;
}

void ShipGridOrder::setDangerousFirst(bool on) {
    dangerousFirst_ = on;
    if (sortColumn() < 0 || !sortable(sortColumn())) {
        // Without a chosen column the rows keep slot order below the dangerous ones.
        sort(on ? colNo : -1);
    } else {
        invalidate();
    }
}

int ShipGridOrder::headerClicked(int column) {
    if (!sortable(column)) {
        sort(dangerousFirst_ ? colNo : -1);
        return -1;
    }
    const Qt::SortOrder order =
        (sortColumn() == column && sortOrder() == Qt::AscendingOrder) ? Qt::DescendingOrder : Qt::AscendingOrder;
    sort(column, order);
    return column;
}

int ShipGridOrder::slotAt(int viewRow) const {
    if (viewRow < 0 || viewRow >= rowCount()) {
        return -1;
    }
    return mapToSource(index(viewRow, 0)).row();
}

int ShipGridOrder::rowOf(int slot) const {
    if (sourceModel() == nullptr || slot < 0 || slot >= sourceModel()->rowCount()) {
        return -1;
    }
    return mapFromSource(sourceModel()->index(slot, 0)).row();
}

bool ShipGridOrder::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    // Whatever the direction, the own ship first and the cells without a value last: the
    // comparison is turned so that a descending sort, which reverses it, still leaves them there.
    const bool descending = sortOrder() == Qt::DescendingOrder;
    auto firstWins = [descending](bool leftFirst) { return descending ? !leftFirst : leftFirst; };
    if (left.row() == 0 || right.row() == 0) {
        return firstWins(left.row() == 0);
    }
    if (dangerousFirst_) {
        const bool da = left.data(kDangerRole).toBool();
        const bool db = right.data(kDangerRole).toBool();
        if (da != db) {
            return firstWins(da);
        }
    }
    if (!sortable(left.column())) {
        return firstWins(left.row() < right.row());
    }
    const QString a = left.data(Qt::DisplayRole).toString();
    const QString b = right.data(Qt::DisplayRole).toString();
    if (left.column() == colName) {
        const QString na = a.trimmed();
        const QString nb = b.trimmed();
        if (na.isEmpty() != nb.isEmpty()) {
            return firstWins(!na.isEmpty());
        }
        const int c = collator_.compare(na, nb);
        return c != 0 ? c < 0 : firstWins(left.row() < right.row());
    }
    const std::optional<double> x = leadingNumber(a);
    const std::optional<double> y = leadingNumber(b);
    if (x.has_value() != y.has_value()) {
        return firstWins(x.has_value());
    }
    if (x && *x != *y) {
        return *x < *y;
    }
    // Equal values (or two cells without one) keep slot order in either direction.
    return firstWins(left.row() < right.row());
}

}  // namespace corvane
