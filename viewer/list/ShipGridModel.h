// The 23-column ship grid of the "Alphanumeric View": row i holds slot i of the target table.
#pragma once
#include <QAbstractTableModel>
#include <QColor>
#include <QString>

#include <array>
#include <functional>
#include <vector>

namespace corvane {

inline constexpr int kGridColumns = 23;
using GridRow = std::array<QString, kGridColumns>;

// Column indexes of the grid.
enum GridColumn : int {
    colNo = 0, colMmsi, colClass, colRxCount, colMsgId, colName, colCallSign, colRange, colBearing, colSog,
    colCog, colHeading, colCpa, colTcpa, colLat, colLon, colRot, colLength, colBeam, colDestination, colEta,
    colShipType, colCargo
};

// The data role that tells whether a row's target is dangerous (bool).
inline constexpr int kDangerRole = Qt::UserRole + 1;

class ShipGridModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ShipGridModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void setTitles(const std::array<QString, kGridColumns>& titles);
    const std::array<QString, kGridColumns>& titles() const { return titles_; }
    // Rows in use (slots 0 .. n-1). Rows beyond n keep nothing.
    void setRows(int n);
    int rows() const { return rows_; }
    // Writes the given columns of a row; views hear of it only when a cell changed.
    // Returns true when something changed.
    bool setCells(int row, int firstColumn, int lastColumn, const GridRow& cells);
    bool setRow(int row, const GridRow& cells) { return setCells(row, 0, kGridColumns - 1, cells); }
    // Rows written only when they are read: the source makes a row's cells, and a marked row is
    // made again by the source the next time a view, the sort or `cell` reads it. A busy feed
    // changes hundreds of rows a second and the grid shows a few dozen: only those are formatted.
    using RowSource = std::function<GridRow(int row)>;
    void setRowSource(RowSource source) { source_ = std::move(source); }
    // The row's cells are out of date; views hear of it at once.
    void markRow(int row);
    QString cell(int row, int column) const;
    // A dangerous target's row is red; views and the grid order hear of a change.
    void setRowDanger(int row, bool dangerous);
    bool rowDanger(int row) const;
    // Alternating row colours.
    void setRowColours(const QColor& even, const QColor& odd);

private:
    // The row as it is now: made again from the source first when it was marked.
    const GridRow& current(int row) const;

    RowSource source_;
    // Rows made from the source when they are read (data() and cell() are const to their callers).
    mutable std::vector<GridRow> cells_;
    mutable std::vector<bool> stale_;
    std::vector<bool> danger_;
    std::array<QString, kGridColumns> titles_;
    int rows_ = 0;
    QColor even_{255, 255, 255};
    QColor odd_{235, 242, 250};
};

// The column widths in pixels (0 where the grid's default applies).
inline constexpr std::array<int, kGridColumns> kGridColumnWidths{28, 68, 42, 65, 40, 80, 62, 60, 56, 0, 0, 56,
                                                                 60, 60, 82, 84, 0,  54, 0,  84, 74, 90, 90};

}  // namespace corvane
