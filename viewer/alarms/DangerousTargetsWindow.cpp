// The Dangerous Targets list.
#include "DangerousTargetsWindow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "texts/LangTexts.h"
#include "widgets/ScreenPlace.h"

namespace corvane {

// A non-modal window that is shown without being activated, so it appears without taking the focus
// from the window in use.
TfrmDangerousTargets::TfrmDangerousTargets(const LangTexts& texts, QWidget* parent)
    : QDialog(parent, Qt::Window), texts_(texts) {
    setObjectName(QStringLiteral("frmDangerousTargets"));
    setModal(false);
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(this);
    lblState_ = new QLabel(this);
    lblState_->setObjectName(QStringLiteral("lblDangerState"));
    lblState_->setStyleSheet(QStringLiteral("color: #d00000; font-weight: bold;"));
    layout->addWidget(lblState_);
    grid_ = new QTableWidget(0, kColumns, this);
    grid_->setObjectName(QStringLiteral("grdDangerousTargets"));
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    grid_->setWordWrap(false);
    layout->addWidget(grid_, 1);
    auto* buttons = new QHBoxLayout;
    btnLocate_ = new QPushButton(this);
    btnLocate_->setObjectName(QStringLiteral("btnLocate"));
    btnAcknowledge_ = new QPushButton(this);
    btnAcknowledge_->setObjectName(QStringLiteral("btnAcknowledge"));
    btnClose_ = new QPushButton(this);
    btnClose_->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(btnLocate_);
    buttons->addStretch(1);
    buttons->addWidget(btnAcknowledge_);
    buttons->addWidget(btnClose_);
    layout->addLayout(buttons);
    // Locate emits only when a row is current, because selectedMmsi returns 0 otherwise.
    connect(btnLocate_, &QPushButton::clicked, this, [this] {
        if (const std::uint32_t mmsi = selectedMmsi(); mmsi != 0) Q_EMIT locateRequested(mmsi);
    });
    // Grid rows and rows_ share their order, so the row of a double-click indexes the MMSI
    // directly. The range check ignores rows outside it.
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        if (row >= 0 && static_cast<std::size_t>(row) < rows_.size()) Q_EMIT locateRequested(rows_[static_cast<std::size_t>(row)]);
    });
    // Acknowledge only emits the signal. The label and the button change when the next setTargets
    // call passes the new waiting state.
    connect(btnAcknowledge_, &QPushButton::clicked, this, [this] { Q_EMIT acknowledged(); });
    connect(btnClose_, &QPushButton::clicked, this, &QDialog::hide);
    retranslate();
    resize(560, 240);
}

// placed_ is set only once a visible main window is found. A show before that leaves it false, and
// the placement is tried again on the next show.
void TfrmDangerousTargets::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (placed_) {
        return;  // afterwards it stays where the operator puts it
    }
    // The first time: the upper left corner of the chart, so that the own ship in the chart's
    // middle and the dangerous ship near it stay in sight; wholly on the screen.
    const auto* main = parentWidget() != nullptr ? qobject_cast<const QMainWindow*>(parentWidget()->window()) : nullptr;
    if (main == nullptr || !main->isVisible()) {
        return;
    }
    placed_ = true;
    const QWidget* central = main->centralWidget() != nullptr ? main->centralWidget() : main;
    // 8 px inside the top-left corner of the central widget (or of the main window when it has
    // none), in global coordinates.
    const QPoint corner = central->mapToGlobal(QPoint(8, 8));
    // The frame size, at least as large as the client size, is what has to fit on the desk.
    move(keptOnDesk(corner, frameGeometry().size().expandedTo(size()), availableDesk(*this)));
}

// The waiting state is kept in waiting_ so that a change of language can set the label again
// without new targets.
void TfrmDangerousTargets::retranslate() {
    setWindowTitle(texts_.text("ALERTS", "Danger_Title"));
    grid_->setHorizontalHeaderLabels({texts_.text("ALERTS", "Danger_Target"), texts_.text("ALERTS", "Danger_CPA"), texts_.text("ALERTS", "Danger_TCPA"),
                                      texts_.text("ALERTS", "Danger_Range"), texts_.text("ALERTS", "Danger_Bearing")});
    btnLocate_->setText(texts_.text("ALERTS", "Danger_Locate"));
    btnAcknowledge_->setText(texts_.text("ALERTS", "Danger_Acknowledge"));
    btnClose_->setText(texts_.text("ALERTS", "Danger_Close"));
    lblState_->setText(waiting_ ? texts_.text("ALERTS", "Danger_Waiting") : QString());
    fitColumns();
}

// The MMSI selected before the rebuild is read first, so the operator's choice follows its target
// even when the new order moves it to another row.
void TfrmDangerousTargets::setTargets(const std::vector<DangerousTarget>& targets, bool waiting) {
    const std::uint32_t selected = selectedMmsi();
    waiting_ = waiting;
    lblState_->setText(waiting ? texts_.text("ALERTS", "Danger_Waiting") : QString());
    btnAcknowledge_->setEnabled(waiting);
    rows_.clear();
    grid_->setRowCount(static_cast<int>(targets.size()));
    const QString degree(QChar(0x00B0));
    int row = 0;
    for (const DangerousTarget& t : targets) {
        rows_.push_back(t.mmsi);
        // The broadcast name is read as Latin-1 and trimmed. A blank name shows the MMSI alone,
        // otherwise as "NAME (123456789)".
        const QString name = QString::fromLatin1(t.name.data(), static_cast<qsizetype>(t.name.size())).trimmed();
        const QString mmsi = QString::asprintf("%09u", t.mmsi);
        const QStringList cells{
            name.isEmpty() ? mmsi : name + QStringLiteral(" (") + mmsi + QStringLiteral(")"),
            QString::asprintf("%.2f nm", static_cast<double>(t.cpa)),
            QString::asprintf("%.1f min", static_cast<double>(t.tcpa)),
            t.range < 0.0F ? QStringLiteral("N/A") : QString::asprintf("%.2f nm", static_cast<double>(t.range)),
            t.bearing > 360.0F ? QStringLiteral("N/A") : QString::asprintf("%.1f", bearingTenths(t.bearing)) + degree};
        for (int c = 0; c < kColumns; ++c) {
            QTableWidgetItem* item = grid_->item(row, c);
            if (item == nullptr) {
                item = new QTableWidgetItem;
                grid_->setItem(row, c, item);
            }
            item->setText(cells[c]);
            item->setForeground(QColor(0xb0, 0, 0));
            item->setTextAlignment(c == colTarget ? (Qt::AlignLeft | Qt::AlignVCenter) : (Qt::AlignRight | Qt::AlignVCenter));
        }
        ++row;
    }
    btnLocate_->setEnabled(!rows_.empty());
    // With nothing selected, the first row is chosen. A selected MMSI that is no longer listed
    // falls back to row 0 in selectMmsi, and an empty list selects nothing.
    selectMmsi(selected != 0 ? selected : (rows_.empty() ? 0U : rows_.front()));
    fitColumns();
}

void TfrmDangerousTargets::fitColumns() {
    grid_->resizeColumnsToContents();
    // Headers and values fit whole; the target column takes what is left.
    grid_->horizontalHeader()->setStretchLastSection(false);
    grid_->horizontalHeader()->setSectionResizeMode(colTarget, QHeaderView::Stretch);
}

std::uint32_t TfrmDangerousTargets::selectedMmsi() const {
    const int row = grid_->currentRow();
    return row >= 0 && static_cast<std::size_t>(row) < rows_.size() ? rows_[static_cast<std::size_t>(row)] : 0U;
}

void TfrmDangerousTargets::selectMmsi(std::uint32_t mmsi) {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i] == mmsi) {
            grid_->selectRow(static_cast<int>(i));
            return;
        }
    }
    // The MMSI is not in the list, so the first row is chosen, if there is one.
    if (!rows_.empty()) grid_->selectRow(0);
}

QString TfrmDangerousTargets::cell(int row, int column) const {
    const QTableWidgetItem* item = grid_->item(row, column);
    // A row or column without an item gives an empty string, as does a row at or past the row
    // count.
    return item != nullptr && row < grid_->rowCount() ? item->text() : QString();
}

}  // namespace corvane
