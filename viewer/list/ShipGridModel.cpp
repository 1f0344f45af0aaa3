// Ship grid cells and their change notifications.
#include "ShipGridModel.h"

#include <algorithm>

namespace corvane {
namespace {
// Row storage is allocated once for this many rows; setRows clamps to it and the row setters check
// against it.
constexpr int kMaxRows = 501;
}

// The three vectors run parallel by row and are sized up front, so rows beyond rows_ can receive
// cells, stale marks and danger before they are shown.
ShipGridModel::ShipGridModel(QObject* parent) : QAbstractTableModel(parent), cells_(kMaxRows), stale_(kMaxRows, false), danger_(kMaxRows, false) {}

int ShipGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }
int ShipGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kGridColumns; }

QVariant ShipGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_ || index.column() >= kGridColumns) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        return current(index.row())[static_cast<std::size_t>(index.column())];
    case Qt::BackgroundRole:
        if (danger_[static_cast<std::size_t>(index.row())]) return QColor(0xe0, 0x30, 0x30);
        // Danger colouring overrides the alternating even and odd backgrounds set by
        // setRowColours.
        return (index.row() % 2) == 0 ? even_ : odd_;
    case Qt::ForegroundRole:
        if (danger_[static_cast<std::size_t>(index.row())]) return QColor(Qt::white);
        return {};
    case kDangerRole:
        return bool(danger_[static_cast<std::size_t>(index.row())]);
    default:
        return {};
    }
}

QVariant ShipGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) {
        return {};
    }
    if (orientation == Qt::Horizontal && section >= 0 && section < kGridColumns) {
        return titles_[static_cast<std::size_t>(section)];
    }
    return {};
}

void ShipGridModel::setTitles(const std::array<QString, kGridColumns>& titles) {
    titles_ = titles;
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, kGridColumns - 1);
}

// Shrinking clears the removed rows' cells, stale marks and danger, so a later grow starts them
// empty rather than with old data.
void ShipGridModel::setRows(int n) {
    n = std::clamp(n, 0, kMaxRows);
    if (n == rows_) {
        return;
    }
    if (n > rows_) {
        beginInsertRows(QModelIndex(), rows_, n - 1);
        rows_ = n;
        endInsertRows();
    } else {
        beginRemoveRows(QModelIndex(), n, rows_ - 1);
        for (int r = n; r < rows_; ++r) {
            cells_[static_cast<std::size_t>(r)] = GridRow{};
            stale_[static_cast<std::size_t>(r)] = false;
            danger_[static_cast<std::size_t>(r)] = false;
        }
        rows_ = n;
        endRemoveRows();
    }
}

// Writes only columns firstColumn..lastColumn of cells and reports the smallest changed span;
// changing columns 3 and 7 emits one dataChanged for 3..7. Returns false when nothing differs.
bool ShipGridModel::setCells(int row, int firstColumn, int lastColumn, const GridRow& cells) {
    if (row < 0 || row >= kMaxRows) {
        return false;
    }
    firstColumn = std::max(firstColumn, 0);
    lastColumn = std::min(lastColumn, kGridColumns - 1);
    current(row);  // the columns not written keep what the source says
    GridRow& target = cells_[static_cast<std::size_t>(row)];
    int lo = kGridColumns;
    int hi = -1;
    for (int c = firstColumn; c <= lastColumn; ++c) {
        const auto i = static_cast<std::size_t>(c);
        if (target[i] != cells[i]) {
            target[i] = cells[i];
            lo = std::min(lo, c);
            hi = std::max(hi, c);
        }
    }
    if (hi < 0) {
        return false;
    }
    // Rows not yet shown are stored without notification; they appear when setRows grows to cover
    // them.
    if (row < rows_) {
        Q_EMIT dataChanged(index(row, lo), index(row, hi), {Qt::DisplayRole});
    }
    return true;
}

QString ShipGridModel::cell(int row, int column) const {
    if (row < 0 || row >= rows_ || column < 0 || column >= kGridColumns) {
        return {};
    }
    return current(row)[static_cast<std::size_t>(column)];
}

// A stale row is rebuilt from source_ on first read, or emptied when no source is set. The row
// must lie in 0..kMaxRows-1, since nothing here checks it.
const GridRow& ShipGridModel::current(int row) const {
    const auto r = static_cast<std::size_t>(row);
    if (stale_[r]) {
        stale_[r] = false;
        cells_[r] = source_ ? source_(row) : GridRow{};
    }
    return cells_[r];
}

// Only marks the row; the source is not called until a view or cell() reads it, so several marks
// between repaints cost one rebuild.
void ShipGridModel::markRow(int row) {
    if (row < 0 || row >= kMaxRows) {
        return;
    }
    stale_[static_cast<std::size_t>(row)] = true;
    if (row < rows_) {
        Q_EMIT dataChanged(index(row, 0), index(row, kGridColumns - 1), {Qt::DisplayRole});
    }
}

void ShipGridModel::setRowDanger(int row, bool dangerous) {
    if (row < 0 || row >= kMaxRows || danger_[static_cast<std::size_t>(row)] == dangerous) {
        return;
    }
    danger_[static_cast<std::size_t>(row)] = dangerous;
    if (row < rows_) {
        // No role list: a sort that puts dangerous targets first looks again.
        Q_EMIT dataChanged(index(row, 0), index(row, kGridColumns - 1));
    }
}

// Rows beyond the visible count report false even if a danger flag was stored for them.
bool ShipGridModel::rowDanger(int row) const {
    return row >= 0 && row < rows_ && danger_[static_cast<std::size_t>(row)];
}

// Only the background role is announced, so views repaint colours without re-reading texts.
void ShipGridModel::setRowColours(const QColor& even, const QColor& odd) {
    even_ = even;
    odd_ = odd;
    if (rows_ > 0) {
        Q_EMIT dataChanged(index(0, 0), index(rows_ - 1, kGridColumns - 1), {Qt::BackgroundRole});
    }
}

}  // namespace corvane
