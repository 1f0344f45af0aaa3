// The Target Information window.
#include "TargetInfoWindow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

#include "TargetQuery.h"
#include "TargetTable.h"
#include "texts/LangTexts.h"
#include "widgets/StyleSheet.h"

namespace corvane {

TfrmTargetInfo::TfrmTargetInfo(const TargetTable& table, const TargetQuery& query, const LangTexts& texts,
                               QWidget* parent)
    : QDialog(parent, Qt::Tool), table_(table), query_(query), texts_(texts) {
    setObjectName(QStringLiteral("frmTargetInfo"));
    setModal(false);
    // With the non-modal tool window, show() does not take the focus from the main window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(this);
    lblState_ = new QLabel(this);
    lblState_->setObjectName(QStringLiteral("lblTargetState"));
    lblState_->setWordWrap(true);
    layout->addWidget(lblState_);
    // One row for each query row key and a single value column; the last row is the state.
    grid_ = new QTableWidget(static_cast<int>(std::size(TargetQuery::kRowKeys)), 1, this);
    grid_->setObjectName(QStringLiteral("grdTargetInfo"));
    grid_->horizontalHeader()->hide();
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    grid_->setFocusPolicy(Qt::NoFocus);
    grid_->setWordWrap(false);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Every cell gets its item here, so refresh and value can call item(r, 0) without null checks.
    for (int r = 0; r < grid_->rowCount(); ++r) grid_->setItem(r, 0, new QTableWidgetItem);
    layout->addWidget(grid_, 1);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    btnClose_ = new QPushButton(this);
    btnClose_->setObjectName(QStringLiteral("btnClose"));
    // Not auto-default, so Enter pressed in the window does not close it.
    btnClose_->setAutoDefault(false);
    buttons->addWidget(btnClose_);
    layout->addLayout(buttons);
    connect(btnClose_, &QPushButton::clicked, this, &QDialog::close);
    retranslate();
}

void TfrmTargetInfo::retranslate() {
    setWindowTitle(texts_.text("TARGET_QUERY", "Caption"));
    btnClose_->setText(texts_.text("TARGET_QUERY", "Close"));
    QStringList titles;
    for (const char* key : TargetQuery::kRowKeys) titles << texts_.text("TARGET_QUERY", key);
    grid_->setVerticalHeaderLabels(titles);
    // Fills the rows again with the last context, so every text is in the new language; while no
    // target is set, refresh returns at once.
    refresh(last_);
    fitGrid();
}

void TfrmTargetInfo::showTarget(std::uint32_t mmsi, const Context& context) {
    mmsi_ = mmsi;
    // A new target starts as present; refresh decides again whether it is gone.
    gone_ = false;
    lastSlot_ = -1;
    refresh(context);
    if (isHidden()) {
        // Beside the main window's top right corner, clear of the chart's middle.
        if (QWidget* main = parentWidget()) {
            const QRect r = main->frameGeometry();
            // 40 px inside the main window's right edge and 120 px below its top, using the
            // window's current width.
            move(r.right() - width() - 40, r.top() + 120);
        }
        show();
    }
    raise();
}

void TfrmTargetInfo::refresh(const Context& context) {
    last_ = context;
    // mmsi_ 0 means no target has been shown yet: the rows are left as they are.
    if (mmsi_ == 0) return;
    // The slot is found again by MMSI at every refresh, since a target's slot can change; slot 0
    // and slots at or beyond count are treated as gone.
    const int slot = findTarget(table_, mmsi_);
    QueryState state = QueryState::Gone;
    if (slot >= 1 && static_cast<std::size_t>(slot) < table_.count) {
        lastSlot_ = slot;
        gone_ = false;
        state = TargetQuery::stateOf(table_.slots[static_cast<std::size_t>(slot)], slot, context.now);
    } else {
        gone_ = true;
    }
    if (gone_) {
        // The rows keep what was last known; only the state says the target is gone.
        const int row = static_cast<int>(std::size(TargetQuery::kRowKeys)) - 1;
        // The gone text does not depend on the target, so an empty record is passed.
        grid_->item(row, 0)->setText(query_.stateText(QueryState::Gone, TargetRecord{}, context.now));
    } else {
        const std::vector<QueryRow> rows =
            query_.rows(table_.slots[static_cast<std::size_t>(slot)], slot, context.ownPositionValid, context.now, state);
        // The rows come in kRowKeys order, which is the grid's row order.
        for (std::size_t i = 0; i < rows.size(); ++i) grid_->item(static_cast<int>(i), 0)->setText(rows[i].value);
    }
    // The label repeats the state row, whichever branch filled it.
    const QString stateText = grid_->item(grid_->rowCount() - 1, 0)->text();
    lblState_->setText(stateText);
    // Red and bold when gone or lost; a heard target clears the style.
    const bool alarm = gone_ || state == QueryState::Lost;
    keepStyleSheet(*lblState_, alarm ? QStringLiteral("color: #c00000; font-weight: bold;") : QString());
    fitGrid();
}

void TfrmTargetInfo::fitGrid() {
    // Every row and the longest value whole, without scrolling: the window grows to hold them.
    grid_->resizeColumnsToContents();
    grid_->resizeRowsToContents();
    const int frame = 2 * grid_->frameWidth();
    // The 8 px spare and the 260 px floor keep the value column from being cut off.
    const int width = grid_->verticalHeader()->width() + grid_->columnWidth(0) + frame + 8;
    const int height = grid_->verticalHeader()->length() + frame;
    grid_->setMinimumSize(std::max(width, 260), height);
    grid_->horizontalHeader()->setStretchLastSection(true);
    // The window only grows to fit; it is never shrunk here.
    if (size().width() < minimumSizeHint().width() || size().height() < minimumSizeHint().height()) {
        resize(size().expandedTo(minimumSizeHint()));
    }
}

// Matched with strcmp, so a key equal in content matches even if it is a different pointer; an
// unknown key gives an empty string.
QString TfrmTargetInfo::value(const char* key) const {
    for (std::size_t i = 0; i < std::size(TargetQuery::kRowKeys); ++i) {
        if (std::strcmp(TargetQuery::kRowKeys[i], key) == 0) return grid_->item(static_cast<int>(i), 0)->text();
    }
    return {};
}

}  // namespace corvane
