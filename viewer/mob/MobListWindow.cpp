// The AIS MOB list window.
#include "MobListWindow.h"

#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QResizeEvent>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <vector>

#include "sound/AlertSound.h"
#include "texts/LangTexts.h"
#include "widgets/ScreenPlace.h"
#include "MobDeviceEditDialog.h"
#include "MobDeviceTable.h"
#include "PositionText.h"
#include "Prompter.h"

namespace corvane {
namespace {

// Shows the device table as a grid, one row per record and one blank row when the table is empty,
// and paints the first activeRows_ rows as alarming. A periodic TimerTick ages the table and
// applies any re-sort that deviceChanged deferred from report intake. When the number of active
// devices changes it brings the window up, starts the alarm sound while any device is still
// alarming, and blinks the alert text. Buttons and the context menu share the slots for add, edit,
// delete, confirm, locate and destination. Each edit of the list saves the file at once through
// writeWithRetry.
constexpr int kColumns = 8;
// Starting widths only: rebuildGrid ends with resizeColumnsToContents, which replaces them.
constexpr int kWidths[kColumns] = {68, 80, 74, 76, 60, 56, 140, 140};
// Translation keys of the column titles, in the same order as the texts writeRow fills.
constexpr const char* kHeaderKeys[kColumns] = {"MMSI", "NAME", "LAT", "LON", "RANGE", "BEARING", "FIRSTDATE", "LASTDATE"};

// Rows below activeRows_ get this background with white text; the others alternate between white
// and kLightRow.
const QColor kActiveRow(0xD0, 0x00, 0x00);
const QColor kLightRow(0xE8, 0xF0, 0xF8);

// Gives yyyy/mm/dd hh:mm:ss from the packed stamps. writeRow calls it only for active records,
// whose stamps intake has set.
QString stampText(std::uint32_t date, std::uint32_t time) {
    const ReportDate d = unpackDate(date);
    const ReportTime t = unpackTime(time);
    return QString::asprintf("%04d/%02d/%02d %02d:%02d:%02d", d.year, d.month, d.day, t.hour, t.minute, t.second);
}

}  // namespace

// Builds all widgets in code, with a window hint that keeps it above other windows. The edit
// dialog is created once here and reused for every add and edit.
TfrmAISMOBList::TfrmAISMOBList(MobDeviceTable& table, ClassAlertSound& sounds, const LangTexts& texts,
                               Prompter& prompter, std::function<QDateTime()> clock, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint),
      table_(table),
      sounds_(sounds),
      texts_(texts),
      prompter_(prompter),
      clock_(std::move(clock)) {
    setObjectName(QStringLiteral("frmAISMOBList"));
    setMinimumSize(400, 150);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);

    pnlInfo_ = new QWidget(this);
    pnlInfo_->setObjectName(QStringLiteral("pnlInfo"));
    auto* info = new QHBoxLayout(pnlInfo_);
    lblAlert_ = new QLabel(pnlInfo_);
    lblAlert_->setObjectName(QStringLiteral("lblAlertText"));
    lblAlert_->setStyleSheet(QStringLiteral("color: #d00000; font-weight: bold; font-size: 14pt;"));
    info->addWidget(lblAlert_);
    // Hidden until TimerTick finds an active device.
    pnlInfo_->hide();
    layout->addWidget(pnlInfo_);

    // Starts with one row, the same blank row rebuildGrid keeps for an empty table.
    StringGrid_MOBList = new QTableWidget(1, kColumns, this);
    StringGrid_MOBList->setObjectName(QStringLiteral("StringGrid_MOBList"));
    StringGrid_MOBList->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid_MOBList->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid_MOBList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid_MOBList->verticalHeader()->setVisible(false);
    StringGrid_MOBList->setWordWrap(false);
    StringGrid_MOBList->horizontalHeader()->setSectionsClickable(true);
    for (int c = 0; c < kColumns; ++c) {
        StringGrid_MOBList->setColumnWidth(c, kWidths[c]);
    }
    StringGrid_MOBList->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(StringGrid_MOBList, 1);
    connect(StringGrid_MOBList->horizontalHeader(), &QHeaderView::sectionClicked, this, &TfrmAISMOBList::headerClicked);
    // Every move of the current cell re-decides which of Confirm and Edit/Delete are enabled.
    connect(StringGrid_MOBList, &QTableWidget::currentCellChanged, this, [this] { applySelectionRule(); });

    // The button panel has no layout; placeButtons sets each button's position on show and on
    // resize.
    pnlButtons_ = new QWidget(this);
    pnlButtons_->setMinimumHeight(36);
    auto makeButton = [this](const char* name) {
        auto* b = new QPushButton(pnlButtons_);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    btnAdd = makeButton("btnAdd");
    btnEdit = makeButton("btnEdit");
    btnDelete = makeButton("btnDelete");
    btnConfirm = makeButton("btnConfirm");
    btnLocate = makeButton("btnLocate");
    btnDestination = makeButton("btnDestination");
    layout->addWidget(pnlButtons_);
    connect(btnLocate, &QPushButton::clicked, this, &TfrmAISMOBList::btnLocateClick);
    connect(btnDestination, &QPushButton::clicked, this, &TfrmAISMOBList::btnDestinationClick);
    connect(btnAdd, &QPushButton::clicked, this, &TfrmAISMOBList::btnAddClick);
    connect(btnEdit, &QPushButton::clicked, this, &TfrmAISMOBList::btnEditClick);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmAISMOBList::btnDeleteClick);
    connect(btnConfirm, &QPushButton::clicked, this, &TfrmAISMOBList::btnConfirmClick);

    popup_ = new QMenu(this);
    // The menu actions run the same slots as the buttons, and applySelectionRule enables and
    // disables both together.
    menuAdd = popup_->addAction(QString(), this, &TfrmAISMOBList::btnAddClick);
    menuEdit = popup_->addAction(QString(), this, &TfrmAISMOBList::btnEditClick);
    menuDelete = popup_->addAction(QString(), this, &TfrmAISMOBList::btnDeleteClick);
    menuConfirm = popup_->addAction(QString(), this, &TfrmAISMOBList::btnConfirmClick);
    popup_->addSeparator();
    menuLocate = popup_->addAction(QString(), this, &TfrmAISMOBList::btnLocateClick);
    menuDestination = popup_->addAction(QString(), this, &TfrmAISMOBList::btnDestinationClick);
    menuLocate->setObjectName(QStringLiteral("menuLocate"));
    menuDestination->setObjectName(QStringLiteral("menuDestination"));
    menuAdd->setObjectName(QStringLiteral("menuAdd"));
    menuEdit->setObjectName(QStringLiteral("menuEdit"));
    menuDelete->setObjectName(QStringLiteral("menuDelete"));
    menuConfirm->setObjectName(QStringLiteral("menuConfirm"));
    connect(StringGrid_MOBList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { popup_->popup(StringGrid_MOBList->viewport()->mapToGlobal(p)); });

    frmAISMOBDeviceEdit_ = new TfrmAISMOBDeviceEdit(table_, texts_, this);
    resize(720, 240);
    // retranslate runs before rebuildGrid so the fit of the columns measures the translated
    // titles.
    retranslate();
    rebuildGrid();
}

void TfrmAISMOBList::retranslate() {
    setWindowTitle(texts_.text("AIS_MOB_LIST", "Ais_Mob_List"));
    lblAlert_->setText(texts_.text("AIS_MOB_LIST", "DeviceActive"));
    QStringList headers;
    for (const char* key : kHeaderKeys) {
        headers << texts_.text("AIS_MOB_LIST", key);
    }
    StringGrid_MOBList->setHorizontalHeaderLabels(headers);
    btnAdd->setText(texts_.text("AIS_MOB_LIST", "ADD"));
    btnEdit->setText(texts_.text("AIS_MOB_LIST", "EDIT"));
    btnDelete->setText(texts_.text("AIS_MOB_LIST", "DELETE"));
    btnConfirm->setText(texts_.text("AIS_MOB_LIST", "CONFIRM"));
    menuAdd->setText(texts_.text("AIS_MOB_LIST_MENU", "ADD"));
    menuEdit->setText(texts_.text("AIS_MOB_LIST_MENU", "EDIT"));
    menuDelete->setText(texts_.text("AIS_MOB_LIST_MENU", "DELETE"));
    menuConfirm->setText(texts_.text("AIS_MOB_LIST_MENU", "CONFIRM"));
    btnLocate->setText(texts_.text("TARGET_QUERY", "Mob_Locate"));
    btnDestination->setText(texts_.text("TARGET_QUERY", "Mob_Destination"));
    // The menu items copy the button texts, so they must be set after the buttons.
    menuLocate->setText(btnLocate->text());
    menuDestination->setText(btnDestination->text());
    frmAISMOBDeviceEdit_->retranslate();
}

bool TfrmAISMOBList::load() {
    const MobDeviceTable::LoadResult r = table_.load(path_);
    rebuildGrid();
    // Returns false only for a file that existed but was not read completely; a missing file
    // counts as success with an empty table.
    return !r.existed || r.complete;
}

bool TfrmAISMOBList::save() {
    // The save runs through writeWithRetry, with an error title and a message naming the file.
    return writeWithRetry(prompter_, this, texts_.text("OTHER_MSG", "Error"),
                          texts_.text("AIS_MOB_LIST", "File_Save_Error") + QStringLiteral("\n") +
                              QString::fromStdString(path_.string()),
                          [this] { return table_.save(path_); });
}

QString TfrmAISMOBList::cell(int row, int column) const {
    const QTableWidgetItem* item = StringGrid_MOBList->item(row, column);
    // Gives an empty string for a cell that has no item; headerClicked uses this text as its sort
    // key.
    return item != nullptr ? item->text() : QString();
}

void TfrmAISMOBList::rebuildGrid() {
    // At least one row, so an empty table shows one blank row rather than none.
    const int rows = std::max(table_.count(), 1);
    StringGrid_MOBList->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        writeRow(r);
    }
    fitColumns();
}

void TfrmAISMOBList::fitColumns() {
    // Every column as wide as its widest text, title included, and no wider: the whole list fits
    // a small screen.
    StringGrid_MOBList->resizeColumnsToContents();
    // fitWidth is skipped while the window is hidden; showEvent calls it once the window appears.
    if (isVisible()) {
        fitWidth();
    }
}

void TfrmAISMOBList::writeRow(int row) {
    if (row < 0 || row >= StringGrid_MOBList->rowCount()) {
        return;
    }
    QStringList texts;
    for (int c = 0; c < kColumns; ++c) {
        texts << QString();
    }
    // Rows past the table's count are written blank, which is how the spare row of an empty table
    // is drawn.
    if (row < table_.count()) {
        const MobDeviceRecord& r = table_.record(row);
        texts[0] = QString::asprintf("%09d", r.mmsi);
        texts[1] = QString::fromUtf8(textOf(r.name).data(), static_cast<qsizetype>(textOf(r.name).size()));
        // Inactive records show MMSI and name only; position and stamps belong to an alarm.
        if (r.state != 0) {
            // Strict limits, so the not-available 91 and 181 show as N/A, as do range -1 and
            // bearing 361. Own-ship fallback records show 0.00 nm and bearing 0.
            const bool valid = std::fabs(r.latitude) < 90.0F && std::fabs(r.longitude) < 180.0F;
            texts[2] = valid ? QString::fromStdString(formatDegMin3(r.latitude, true, language_)) : QStringLiteral("N/A");
            texts[3] = valid ? QString::fromStdString(formatDegMin3(r.longitude, false, language_)) : QStringLiteral("N/A");
            texts[4] = (valid && r.range >= 0) ? QString::asprintf("%6.2f nm", r.range) : QStringLiteral("N/A");
            texts[5] = (valid && r.bearing < 361.0F) ? QString::fromStdString(formatDirectionTenths(r.bearing)) + QChar(0x00B0)
                                                     : QStringLiteral("N/A");
            texts[6] = stampText(r.firstDate, r.firstTime);
            texts[7] = stampText(r.lastDate, r.lastTime);
        }
    }
    for (int c = 0; c < kColumns; ++c) {
        QTableWidgetItem* item = StringGrid_MOBList->item(row, c);
        if (item == nullptr) {
            // Items are created on first use and reused afterwards.
            item = new QTableWidgetItem;
            StringGrid_MOBList->setItem(row, c, item);
        }
        item->setText(texts[c]);
    }
    // Colours depend on activeRows_, so the row is painted again after each text change.
    paintRow(row);
}

void TfrmAISMOBList::paintRow(int row) {
    // Relies on the table keeping active records first, as sortByState does. Silenced records
    // count as active here and stay red.
    const bool active = row < activeRows_;
    const QColor back = active ? kActiveRow : (row % 2 == 1 ? kLightRow : QColor(Qt::white));
    const QColor fore = active ? QColor(Qt::white) : QColor(Qt::black);
    for (int c = 0; c < kColumns; ++c) {
        if (QTableWidgetItem* item = StringGrid_MOBList->item(row, c)) {
            item->setBackground(back);
            item->setForeground(fore);
        }
    }
}

int TfrmAISMOBList::currentRow() const { return StringGrid_MOBList->currentRow(); }

void TfrmAISMOBList::selectRow(int row) {
    // An out-of-range row leaves the selection as it is, but the button states are still updated.
    if (row >= 0 && row < StringGrid_MOBList->rowCount()) {
        StringGrid_MOBList->setCurrentCell(row, 0);
        StringGrid_MOBList->selectRow(row);
    }
    applySelectionRule();
}

void TfrmAISMOBList::applySelectionRule() {
    const int row = currentRow();
    // On an alarm row only Confirm is enabled. Elsewhere, including no row at all, Edit and Delete
    // are enabled and their handlers check the row themselves. Add, Locate and Destination are not
    // touched here.
    const bool onActive = activeRows_ > 0 && row >= 0 && row < activeRows_;
    btnConfirm->setEnabled(onActive);
    menuConfirm->setEnabled(onActive);
    btnEdit->setEnabled(!onActive);
    menuEdit->setEnabled(!onActive);
    btnDelete->setEnabled(!onActive);
    menuDelete->setEnabled(!onActive);
}

void TfrmAISMOBList::deviceChanged(bool becameActive, int record) {
    // An activation only sets resort_, and the grid waits for the next TimerTick. A plain refresh
    // rewrites its one row, unless a re-sort is pending, because then the grid rows no longer
    // follow the table's order until the rebuild.
    if (becameActive) {
        resort_ = true;
    } else if (!resort_ && record >= 0) {
        writeRow(record);
        fitColumns();
    }
}

void TfrmAISMOBList::TimerTick() {
    // ticks_ counts calls and drives the blinking text.
    ++ticks_;
    const qint64 secs = clock_().toSecsSinceEpoch();
    // A clock before the epoch is passed as 0, so no record ages on that tick.
    if (table_.age(secs < 0 ? 0U : static_cast<std::uint32_t>(secs))) {
        resort_ = true;
    }
    const int active = table_.activeCount();
    if (resort_) {
        // activeRows_ is set before the rebuild so the rows are painted with the new count; then
        // the top row is selected.
        activeRows_ = active;
        rebuildGrid();
        selectRow(0);
        resort_ = false;
    }
    // A change in the active count, up or down, brings the window up and repaints it. The sound
    // starts only while a device is still alarming, so a change among silenced devices alone stays
    // quiet.
    if (active != lastActiveCount_) {
        if (isHidden()) {
            show();
        }
        if (table_.alarmingCount() > 0) {
            sounds_.StartAlert(kMobAlarmSound);
        }
        lastActiveCount_ = active;
        activeRows_ = active;
        for (int r = 0; r < StringGrid_MOBList->rowCount(); ++r) {
            paintRow(r);
        }
        applySelectionRule();
    }
    if (activeRows_ > 0) {
        pnlInfo_->show();
        // The text shows on even ticks and hides on odd ones.
        lblAlert_->setVisible(ticks_ % 2 == 0);
    } else {
        // With nothing active, the panel is hidden and the sound stopped on every tick.
        pnlInfo_->hide();
        lblAlert_->hide();
        sounds_.StopAlert(kMobAlarmSound);
    }
}

// Uses isHidden, not isVisible, so these report the panel's own state even while the window is
// hidden.
bool TfrmAISMOBList::alertTextVisible() const { return !pnlInfo_->isHidden() && !lblAlert_->isHidden(); }
bool TfrmAISMOBList::infoPanelVisible() const { return !pnlInfo_->isHidden(); }

void TfrmAISMOBList::btnConfirmClick() {
    // Silenced devices stay active, so activeRows_ and the red rows do not change. Nothing is
    // saved, because the file holds only MMSI and name.
    table_.silence();
    sounds_.StopAlert(kMobAlarmSound);
    for (int r = 0; r < table_.count(); ++r) {
        writeRow(r);
    }
}

void TfrmAISMOBList::btnLocateClick() { deviceAction(locate_); }

void TfrmAISMOBList::btnDestinationClick() { deviceAction(destination_); }

// Calls the supplied action with the MMSI, a display name (the zero-padded MMSI when the name is
// blank), then longitude and latitude. A device with no report gets 181 and 91. A false result
// brings up a warning naming the device.
void TfrmAISMOBList::deviceAction(const DeviceAction& action) {
    const int row = currentRow();
    if (!action || row < 0 || row >= table_.count()) {
        return;
    }
    const MobDeviceRecord& r = table_.record(row);
    const std::string_view stored = textOf(r.name);
    const QString name = stored.empty() ? QString::asprintf("%09d", r.mmsi)
                                        : QString::fromUtf8(stored.data(), static_cast<qsizetype>(stored.size()));
    // A record that never reported holds zeros, which are no position.
    const bool reported = r.lastDate != 0 && std::fabs(r.latitude) <= 90.0F && std::fabs(r.longitude) <= 180.0F;
    if (!action(static_cast<std::uint32_t>(r.mmsi), name, reported ? r.longitude : 181.0, reported ? r.latitude : 91.0)) {
        prompter_.tell(this, texts_.text("OTHER_MSG", "Warning"), texts_.text("TARGET_QUERY", "Mob_No_Position").arg(name),
                       Prompter::Icon::Warning);
    }
}

void TfrmAISMOBList::btnAddClick() {
    // The full check comes before the dialog, so no device is typed in that could not be stored.
    if (table_.full()) {
        prompter_.tell(this, texts_.text("OTHER_MSG", "Warning"), texts_.text("AIS_MOB_LIST", "List_Full"),
                       Prompter::Icon::Warning);
        return;
    }
    frmAISMOBDeviceEdit_->setDevice(true, 0, QString());
    if (frmAISMOBDeviceEdit_->exec() != QDialog::Accepted) {
        return;
    }
    // The new record goes to the end, after any active ones, and is then selected.
    table_.append(frmAISMOBDeviceEdit_->mmsi(), frmAISMOBDeviceEdit_->name().toStdString());
    rebuildGrid();
    selectRow(table_.count() - 1);
    save();
}

void TfrmAISMOBList::btnEditClick() {
    const int row = currentRow();
    if (row < 0 || row >= table_.count()) {
        return;
    }
    const MobDeviceRecord& r = table_.record(row);
    frmAISMOBDeviceEdit_->setDevice(false, r.mmsi, QString::fromUtf8(textOf(r.name).data(),
                                                                     static_cast<qsizetype>(textOf(r.name).size())));
    if (frmAISMOBDeviceEdit_->exec() != QDialog::Accepted) {
        return;
    }
    // The record keeps its MMSI, because replace gets r.mmsi rather than a value from the dialog,
    // so only the name changes.
    table_.replace(row, r.mmsi, frmAISMOBDeviceEdit_->name().toStdString());
    writeRow(row);
    save();
}

void TfrmAISMOBList::btnDeleteClick() {
    const int row = currentRow();
    if (row < 0 || row >= table_.count()) {
        return;
    }
    table_.remove(row);
    rebuildGrid();
    // Selects the row that took the deleted one's place, or the new last row. Example: with three
    // records, deleting row 2 leaves two rows and row 1 is selected; deleting the only record
    // leaves the blank row 0 selected.
    selectRow(std::min(row, StringGrid_MOBList->rowCount() - 1));
    save();
}

void TfrmAISMOBList::headerClicked(int column) {
    if (table_.activeCount() > 0 || column < 0 || column >= kColumns) {
        return;  // the alarm order (active devices first) is kept while any device is active
    }
    // Sorts by the displayed text of the clicked column, case-insensitive and stable, then
    // rebuilds the table in that order and saves it.
    struct Row {
        QString key;
        std::int32_t mmsi;
        std::string name;
    };
    std::vector<Row> rows;
    for (int r = 0; r < table_.count(); ++r) {
        const MobDeviceRecord& rec = table_.record(r);
        rows.push_back({cell(r, column), rec.mmsi, std::string(textOf(rec.name))});
    }
    // MMSIs are zero-padded to nine digits, so their text order is their numeric order. All rows
    // are inactive here, so the position and date columns are blank and sorting by them keeps the
    // order. A second click gives the same order, not the reverse.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return QString::compare(a.key, b.key, Qt::CaseInsensitive) < 0;
    });
    std::vector<MobDeviceTable::Entry> entries;
    for (const Row& r : rows) {
        entries.push_back({r.mmsi, r.name});
    }
    // rebuild resets the runtime fields, which inactive rows do not show.
    table_.rebuild(entries);
    rebuildGrid();
    save();
}

void TfrmAISMOBList::placeButtons() {
    const int w = pnlButtons_->width();
    const int y = (pnlButtons_->height() - btnAdd->sizeHint().height()) / 2;
    const QPushButton* const all[] = {btnAdd, btnEdit, btnDelete, btnConfirm, btnLocate, btnDestination};
    // Six buttons, placed at seven equal steps across the panel.
    constexpr int kCount = static_cast<int>(std::size(all));
    int total = 0;
    for (const QPushButton* b : all) total += b->sizeHint().width();
    // Centres at equal steps while the buttons fit so; else side by side with what room is left.
    const int gap = std::max((w - total) / (kCount + 1), 2);
    bool spread = true;
    for (int i = 1; i < kCount; ++i) {
        const int step = w / (kCount + 1);
        if (step < (all[i - 1]->sizeHint().width() + all[i]->sizeHint().width()) / 2 + 4) spread = false;
    }
    int x = gap;
    int i = 1;
    for (QPushButton* b : {btnAdd, btnEdit, btnDelete, btnConfirm, btnLocate, btnDestination}) {
        b->resize(b->sizeHint());
        // The top is clamped to 0 when the panel is lower than a button.
        b->move(spread ? w * i / (kCount + 1) - b->width() / 2 : x, std::max(y, 0));
        x += b->width() + gap;
        ++i;
    }
    // Wide enough for all buttons with 2 pixels between them and at the edges.
    pnlButtons_->setMinimumWidth(total + (kCount + 1) * 2);
}

void TfrmAISMOBList::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // fitWidth runs before placing, so the frame size used below is the final one.
    fitWidth();
    if (!placed_) {
        // The first time: where the operator put it in an earlier run, else the lower left of the
        // main window, over the chart, where it hides neither the tool bar nor the own-ship panel
        // on the right; wholly on the screen, title bar too (a screen that changed since keeps it
        // on). Afterwards it stays where the operator puts it.
        placed_ = true;
        // The screen is looked up at a point inside the title bar of the stored place.
        const QRect desk = availableDesk(*this, storedPlace_ ? QGuiApplication::screenAt(*storedPlace_ + QPoint(20, 10)) : nullptr);
        const QWidget* main = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
        const QRect around = main != nullptr ? main->frameGeometry() : desk;
        const QSize frame = frameGeometry().size().expandedTo(size());
        // Default: 8 pixels in from the main window's left edge and 40 above its bottom.
        const QPoint wanted = storedPlace_ ? *storedPlace_ : QPoint(around.left() + 8, around.bottom() - frame.height() - 40);
        move(keptOnDesk(wanted, frame, desk));
    }
    placeButtons();
}

std::optional<QPoint> TfrmAISMOBList::userPlace() const {
    // Before the first show, the stored place is handed back unchanged, so saving settings at that
    // point does not lose it.
    if (!placed_) return storedPlace_;
    return pos();
}

void TfrmAISMOBList::fitWidth() {
    // Wide enough for every column whole, within the screen.
    int needed = StringGrid_MOBList->verticalHeader()->isVisible() ? StringGrid_MOBList->verticalHeader()->width() : 0;
    for (int c = 0; c < kColumns; ++c) {
        needed += StringGrid_MOBList->columnWidth(c);
    }
    const QMargins m = layout()->contentsMargins();
    needed += 2 * StringGrid_MOBList->frameWidth() + StringGrid_MOBList->verticalScrollBar()->sizeHint().width() + m.left() +
              m.right();
    const QScreen* s = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    // The window frame (border, title bar) is on the screen too.
    const int frame = std::max(frameGeometry().width() - width(), 0);
    // With no screen at all, the needed width is used uncapped.
    const int most = s != nullptr ? s->availableGeometry().width() - frame : needed;
    if (width() < needed) {
        resize(std::min(needed, most), height());
    }
}

void TfrmAISMOBList::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Enforces the 400 by 150 minimum again; the resize inside calls this handler once more with
    // the larger size.
    if (width() < 400 || height() < 150) {
        resize(std::max(width(), 400), std::max(height(), 150));
    }
    // The buttons are re-placed for the new width.
    placeButtons();
}

}  // namespace corvane
