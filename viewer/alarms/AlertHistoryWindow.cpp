// The Alert History window.
#include "AlertHistoryWindow.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "AlertHistory.h"
#include "Prompter.h"
#include "texts/LangTexts.h"

namespace corvane {

// A non-modal top-level window that keeps references to the history, the texts and the prompter,
// so all three must outlive it. The grid is read-only and the rows are selected whole.
TfrmAlertHistory::TfrmAlertHistory(const AlertHistory& history, const LangTexts& texts, Prompter& prompter, QWidget* parent)
    : QDialog(parent, Qt::Window), history_(history), texts_(texts), prompter_(prompter) {
    setObjectName(QStringLiteral("frmAlertHistory"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    // Six columns, in the order of the CSV form: kind, MMSI, details, raised, acknowledged,
    // cleared.
    grid_ = new QTableWidget(0, 6, this);
    grid_->setObjectName(QStringLiteral("grdAlertHistory"));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->verticalHeader()->hide();
    grid_->setWordWrap(false);
    layout->addWidget(grid_, 1);
    auto* buttons = new QHBoxLayout;
    btnExport_ = new QPushButton(this);
    btnExport_->setObjectName(QStringLiteral("btnExport"));
    btnClose_ = new QPushButton(this);
    btnClose_->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(btnExport_);
    buttons->addStretch(1);
    buttons->addWidget(btnClose_);
    layout->addLayout(buttons);
    connect(btnExport_, &QPushButton::clicked, this, [this] { exportCsv(); });
    // Close only hides the window, so the same window and its grid can be shown again later.
    connect(btnClose_, &QPushButton::clicked, this, &QDialog::hide);
    // retranslate ends with refresh, so the grid already holds the history before the window is
    // first shown.
    retranslate();
    resize(760, 320);
}

QString TfrmAlertHistory::kindName(int kind) const {
    static constexpr const char* keys[] = {"History_Dangerous", "History_Lost", "History_Mob", "History_Distress",
                                           "History_Safety"};
    return kind >= 0 && kind < 5 ? texts_.text("ALERTS", keys[kind]) : QString();
}

void TfrmAlertHistory::retranslate() {
    setWindowTitle(texts_.text("ALERTS", "History_Title"));
    grid_->setHorizontalHeaderLabels({texts_.text("ALERTS", "History_Alert"), QStringLiteral("MMSI"),
                                      texts_.text("ALERTS", "History_Details"), texts_.text("ALERTS", "History_Raised"),
                                      texts_.text("ALERTS", "History_Acknowledged"), texts_.text("ALERTS", "History_Cleared")});
    btnExport_->setText(texts_.text("ALERTS", "History_Export"));
    btnClose_->setText(texts_.text("ALERTS", "Danger_Close"));
    refresh();
}

// Rebuilds the grid from the history on each call. Items from earlier calls are reused, and new
// ones are created only for the rows that were added.
void TfrmAlertHistory::refresh() {
    const auto& records = history_.records();
    grid_->setRowCount(static_cast<int>(records.size()));
    auto stamp = [](const QDateTime& t) { return t.isValid() ? t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString(); };
    int row = 0;
    // Walking the records backwards puts the newest at row 0, while the CSV lists them oldest
    // first.
    for (auto it = records.rbegin(); it != records.rend(); ++it, ++row) {
        const QString cells[6] = {kindName(static_cast<int>(it->kind)), QString::asprintf("%09u", it->mmsi), it->detail,
                                  stamp(it->raised), stamp(it->acknowledged), stamp(it->cleared)};
        for (int c = 0; c < 6; ++c) {
            QTableWidgetItem* item = grid_->item(row, c);
            if (item == nullptr) {
                item = new QTableWidgetItem;
                grid_->setItem(row, c, item);
            }
            item->setText(cells[c]);
        }
    }
    grid_->resizeColumnsToContents();
    // The window grows to show every column whole, within the screen.
    int needed = 2 * grid_->frameWidth() + grid_->verticalScrollBar()->sizeHint().width() + layout()->contentsMargins().left() +
                 layout()->contentsMargins().right();
    for (int c = 0; c < grid_->columnCount(); ++c) {
        needed += grid_->columnWidth(c);
    }
    const QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    // The window decoration (frame width minus client width, never below 0) is taken off the
    // screen's free width. Example: a 1280 px screen and 10 px of decoration give 1270. With no
    // screen at all, the needed width is used.
    const int most = screen != nullptr ? screen->availableGeometry().width() - std::max(frameGeometry().width() - width(), 0) : needed;
    // The window only grows and never shrinks: at 760 px wide, needing 900, it becomes 900.
    // Needing 1400 on that screen, it stops at 1270.
    if (width() < needed) {
        resize(std::min(needed, most), height());
    }
}

// An empty path means the operator cancelled: it returns false and shows no message.
bool TfrmAlertHistory::exportCsv() {
    const QString path = prompter_.saveFileName(this, texts_.text("ALERTS", "History_Export"), QString(),
                                                QStringLiteral("CSV (*.csv)"), QStringLiteral("csv"));
    if (path.isEmpty()) {
        return false;
    }
    QFile file(path);
    const QByteArray bytes = history_.csv([this](AlertKind k) { return kindName(static_cast<int>(k)); }).toUtf8();
    // A failed open, a short write or a failed flush each show the same error with the path. The
    // file may then be left truncated or partly written.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush()) {
        prompter_.tell(this, texts_.text("OTHER_MSG", "Error"), texts_.text("ALERTS", "History_Export_Error") + QStringLiteral("\n") + path,
                       Prompter::Icon::Error);
        return false;
    }
    return true;
}

}  // namespace corvane
