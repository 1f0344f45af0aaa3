// CPA/TCPA setting, friend ship list, monitored ship list and the alert boxes.
#include "AlarmWindows.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QLineEdit>
#include <QListWidget>
#include <QStyledItemDelegate>
#include <QPushButton>
#include <QLocale>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "FriendList.h"
#include "ListFile.h"
#include "texts/LangTexts.h"
#include "Prompter.h"
#include "TargetTable.h"
#include "settings/ViewerSettings.h"

namespace corvane {

// ---- CPA/TCPA Setting ------------------------------------------------------------------------

TfrmCpaTcpaSetting::TfrmCpaTcpaSetting(const LangTexts& texts, QWidget* parent) : QDialog(parent) {
    // Builds the limit dialog: CPA in nautical miles from 0.0 to 100.0 in steps of 0.1 with one
    // decimal, and TCPA in whole minutes from 0 to 100. OK accepts and Cancel rejects; the chosen
    // values are read back through cpa() and tcpa().
    setObjectName(QStringLiteral("frmCpaTcpaSetting"));
    setWindowTitle(texts.text("CPA_TCPA_SETTING", "CPA_TCPA_Setting"));
    auto* form = new QFormLayout(this);
    spnCpa_ = new QDoubleSpinBox(this);
    spnCpa_->setObjectName(QStringLiteral("spnCPA"));
    spnCpa_->setDecimals(1);
    spnCpa_->setRange(0.0, 100.0);
    spnCpa_->setSingleStep(0.1);
    // The point is typed as a point whatever the system's locale, as the settings file holds it.
    spnCpa_->setLocale(QLocale::c());
    spnTcpa_ = new QSpinBox(this);
    spnTcpa_->setObjectName(QStringLiteral("spnTCPA"));
    spnTcpa_->setRange(0, 100);
    form->addRow(texts.text("CPA_TCPA_SETTING", "CPA"), spnCpa_);
    form->addRow(texts.text("CPA_TCPA_SETTING", "TCPA"), spnTcpa_);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(texts.text("CPA_TCPA_SETTING", "OK"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("btnOK"));
    buttons->addButton(texts.text("CPA_TCPA_SETTING", "Cancel"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

// The spin boxes clamp whatever they are given to their ranges, so a stored TCPA of 150 shows, and
// is later returned, as 100.
void TfrmCpaTcpaSetting::setLimits(double cpa, int tcpa) {
    spnCpa_->setValue(cpa);
    spnTcpa_->setValue(tcpa);
}
// The spin value is passed through roundCpaLimit before it leaves the dialog.
double TfrmCpaTcpaSetting::cpa() const { return roundCpaLimit(spnCpa_->value()); }
int TfrmCpaTcpaSetting::tcpa() const { return spnTcpa_->value(); }

// ---- Friend Ship List --------------------------------------------------------------------------

namespace {

// The cell editors of the friend grid: nine digits for the MMSI, one letter for FRIEND, 20
// characters for a name.
class FriendCellDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // For text cells the default editor is a QLineEdit, which gets the column's limits.
    // "000000000;_" asks for nine digits and shows blanks as '_'. ">A;_" takes one letter and
    // upper-cases it. The name columns are capped at 20 characters. The NO column never reaches
    // this point, because its items are not editable.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            switch (index.column()) {
            case TfrmFriendShipList::colMmsi: edit->setInputMask(QStringLiteral("000000000;_")); break;
            case TfrmFriendShipList::colFriend: edit->setInputMask(QStringLiteral(">A;_")); break;
            default: edit->setMaxLength(20); break;
            }
        }
        return w;
    }
};

}  // namespace

TfrmFriendShipList::TfrmFriendShipList(const LangTexts& texts, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmFriendShipList"));
    setWindowTitle(texts.text("FRIEND_SHIP_LIST", "Friend_Ship_List"));
    auto* layout = new QVBoxLayout(this);
    // Five columns: row number, MMSI, English name, local name and the FRIEND flag. The row count
    // is fixed at kRows.
    grid_ = new QTableWidget(kRows, 5, this);
    grid_->setObjectName(QStringLiteral("StringGridFriend"));
    grid_->verticalHeader()->setVisible(false);
    grid_->setHorizontalHeaderLabels({texts.text("FRIEND_SHIP_LIST", "NO"), texts.text("FRIEND_SHIP_LIST", "MMSI"),
                                      texts.text("FRIEND_SHIP_LIST", "Ship_Name_English"),
                                      texts.text("FRIEND_SHIP_LIST", "Ship_Name_Local"),
                                      texts.text("FRIEND_SHIP_LIST", "Friend")});
    const int widths[5] = {36, 90, 150, 150, 60};
    for (int c = 0; c < 5; ++c) {
        grid_->setColumnWidth(c, widths[c]);
    }
    // The number cell is only enabled, so it cannot be edited. Every other cell gets an empty item
    // up front, so fill() and cell() can call item() without meeting a null.
    for (int r = 0; r < kRows; ++r) {
        auto* no = new QTableWidgetItem(QString::number(r + 1));
        no->setFlags(Qt::ItemIsEnabled);
        grid_->setItem(r, colNo, no);
        for (int c = colMmsi; c <= colFriend; ++c) {
            grid_->setItem(r, c, new QTableWidgetItem);
        }
    }
    grid_->setItemDelegate(new FriendCellDelegate(grid_));
    // itemChanged also fires for text set in code, so cellEdited is the single place where the
    // cell rules are applied.
    connect(grid_, &QTableWidget::itemChanged, this, &TfrmFriendShipList::cellEdited);
    layout->addWidget(grid_);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(texts.text("FRIEND_SHIP_LIST", "OK"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("btnOK"));
    buttons->addButton(texts.text("FRIEND_SHIP_LIST", "Cancel"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(540, 420);
}

// filling_ keeps cellEdited from reformatting while the list is loaded. Grid rows past the end of
// the list are blanked with a default FriendRow. List entries past kRows are not shown.
void TfrmFriendShipList::fill(const FriendList& list) {
    filling_ = true;
    const std::vector<FriendRow> rows = list.rows();
    for (int r = 0; r < kRows; ++r) {
        const bool used = static_cast<std::size_t>(r) < rows.size();
        const FriendRow empty;
        const FriendRow& f = used ? rows[static_cast<std::size_t>(r)] : empty;
        grid_->item(r, colMmsi)->setText(QString::fromStdString(f.mmsi));
        grid_->item(r, colEnglish)->setText(QString::fromStdString(f.englishName));
        grid_->item(r, colLocal)->setText(QString::fromStdString(f.localName));
        grid_->item(r, colFriend)->setText(QString::fromStdString(f.friendCell));
    }
    filling_ = false;
}

// Reformats an edited cell with the same formatters the list uses: the MMSI and FRIEND cells by
// their own rules, and the names cut to 20 characters. The NO column, or any other column, is left
// alone.
void TfrmFriendShipList::cellEdited(QTableWidgetItem* item) {
    if (filling_ || item == nullptr) {
        return;
    }
    QString text = item->text();
    if (item->column() == colMmsi) {
        text = QString::fromStdString(formatFriendMmsiCell(text.toStdString()));
    } else if (item->column() == colFriend) {
        text = QString::fromStdString(formatFriendFlagCell(text.toStdString()));
    } else if (item->column() == colEnglish || item->column() == colLocal) {
        text = QString::fromStdString(listTextField(text.toStdString(), 20));
    } else {
        return;
    }
    // Writing the text back raises itemChanged again. filling_ turns that nested call into a
    // no-op, and text that is already in form is not rewritten at all.
    if (text != item->text()) {
        filling_ = true;
        item->setText(text);
        filling_ = false;
    }
}

// A row or column outside the grid has no item and is ignored.
void TfrmFriendShipList::setCell(int row, int column, const QString& text) {
    if (QTableWidgetItem* item = grid_->item(row, column)) {
        item->setText(text);  // itemChanged applies the cell rules
    }
}

QString TfrmFriendShipList::cell(int row, int column) const {
    const QTableWidgetItem* item = grid_->item(row, column);
    return item != nullptr ? item->text() : QString();
}

// Returns all kRows rows in grid order, blank rows included, with each cell's text exactly as it
// stands.
std::vector<FriendRow> TfrmFriendShipList::rows() const {
    std::vector<FriendRow> rows;
    for (int r = 0; r < kRows; ++r) {
        rows.push_back({cell(r, colMmsi).toStdString(), cell(r, colEnglish).toStdString(),
                        cell(r, colLocal).toStdString(), cell(r, colFriend).toStdString()});
    }
    return rows;
}

// ---- Monitored Ship List -----------------------------------------------------------------------

TfrmMonitoredShipList::TfrmMonitoredShipList(TargetTable& table, const LangTexts& texts, Prompter& prompter,
                                             QWidget* parent)
    : QDialog(parent), table_(table), texts_(texts), prompter_(prompter) {
    setObjectName(QStringLiteral("frmMonitoredShipList"));
    setWindowTitle(texts.text("MONITORED_SHIP_LIST", "Monitor_Title"));
    auto* layout = new QVBoxLayout(this);
    grid_ = new QTableWidget(2, 3, this);
    grid_->setObjectName(QStringLiteral("StringGridMonitored"));
    grid_->verticalHeader()->setVisible(false);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setHorizontalHeaderLabels({texts.text("MONITORED_SHIP_LIST", "NO"), texts.text("MONITORED_SHIP_LIST", "MMSI"),
                                      texts.text("MONITORED_SHIP_LIST", "NAME")});
    grid_->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grid_);
    btnDelete_ = new QPushButton(texts.text("MONITORED_SHIP_LIST", "Monitor_Delete"), this);
    btnDelete_->setObjectName(QStringLiteral("btnDelete"));
    connect(btnDelete_, &QPushButton::clicked, this, &TfrmMonitoredShipList::btnDeleteClick);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnDelete_);
    layout->addLayout(buttons);
    resize(360, 300);
}

// symbols is clamped to 0..kCapacity. Slot 0 is skipped, and the scan stops at whichever is
// smaller, symbols or the table's count. For example, symbols 5 with count 3 looks at slots 1 and
// 2 only. A slot is listed only when its monitored field is exactly 1.
void TfrmMonitoredShipList::rebuild(int symbols, int monitoredCount) {
    symbols_ = std::clamp(symbols, 0, static_cast<int>(TargetTable::kCapacity));
    count_ = monitoredCount;
    grid_->setRowCount(0);
    int row = 0;
    for (int slot = 1; slot < symbols_ && static_cast<std::size_t>(slot) < table_.count; ++slot) {
        const TargetRecord& t = table_.slots[static_cast<std::size_t>(slot)];
        if (t.monitored != 1) {
            continue;
        }
        grid_->insertRow(row);
        grid_->setItem(row, 0, new QTableWidgetItem(QString::number(row + 1)));
        grid_->setItem(row, 1, new QTableWidgetItem(QString::number(t.mmsi)));
        // The name bytes from textOf are read as Latin-1, with the length taken from the view, not
        // from a terminator.
        grid_->setItem(row, 2, new QTableWidgetItem(QString::fromLatin1(textOf(t.name).data(),
                                                                         static_cast<qsizetype>(textOf(t.name).size()))));
        ++row;
    }
    // At least one row is kept so an empty list still shows a blank line. That row has no items,
    // so btnDeleteClick finds a null item and does nothing.
    grid_->setRowCount(std::max(row, 1));
    if (row > 0) {
        grid_->selectRow(0);
        grid_->setCurrentCell(0, 0);
    }
}

// After the operator confirms, the monitored flag is cleared on every slot carrying that MMSI,
// duplicates included. count_ drops by one and never below zero. The grid is then rebuilt with the
// stored symbols value.
void TfrmMonitoredShipList::btnDeleteClick() {
    const int row = grid_->currentRow();
    const QTableWidgetItem* item = grid_->item(row, 1);
    if (count_ <= 0 || item == nullptr || item->text().isEmpty()) {
        return;
    }
    if (!prompter_.ask(this, texts_.text("OTHER_MSG", "Confirm"), texts_.text("MONITORED_SHIP_LIST", "ConfirmDelete"),
                       Prompter::Icon::Warning, true)) {
        return;
    }
    // The MMSI is taken from the grid text. toUInt gives 0 for text that is not a number.
    const std::uint32_t mmsi = item->text().toUInt();
    for (std::size_t slot = 1; slot < table_.count; ++slot) {
        if (table_.slots[slot].mmsi == mmsi) {
            table_.slots[slot].monitored = 0;
        }
    }
    count_ = std::max(count_ - 1, 0);
    rebuild(symbols_, count_);
}

// ---- Alert boxes ------------------------------------------------------------------------------

TfrmAlarmAlert::TfrmAlarmAlert(const QString& objectName, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint) {
    // The alert is non-modal and stays on top, so the operator can keep working while it is open.
    setObjectName(objectName);
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    lblTitle_ = new QLabel(this);
    lblTitle_->setStyleSheet(QStringLiteral("color: #d00000; font-weight: bold; font-size: 14pt;"));
    layout->addWidget(lblTitle_);
    lstItems_ = new QListWidget(this);
    layout->addWidget(lstItems_, 1);
    btnAcknowledge_ = new QPushButton(this);
    btnAcknowledge_->setObjectName(QStringLiteral("btnAcknowledge"));
    buttons_ = new QHBoxLayout();
    buttons_->addWidget(btnAcknowledge_, 1);
    layout->addLayout(buttons_);
    // Acknowledging emits the signal first and then only hides the box, so the same dialog object
    // can be filled and shown again.
    connect(btnAcknowledge_, &QPushButton::clicked, this, [this] {
        Q_EMIT acknowledged();
        hide();
    });
    resize(380, 220);
}

void TfrmAlarmAlert::setTexts(const QString& caption, const QString& title, const QString& button) {
    setWindowTitle(caption);
    lblTitle_->setText(title);
    btnAcknowledge_->setText(button);
}

// The chosen row is kept by position, not by content. If the new lines come in a different order,
// the selection lands on whatever line now holds that row.
void TfrmAlarmAlert::setLines(const QStringList& lines) {
    const int chosen = lstItems_->currentRow();
    lstItems_->clear();
    lstItems_->addItems(lines);
    if (chosen >= 0 && chosen < lstItems_->count()) lstItems_->setCurrentRow(chosen);
    // Every line whole (a distress line ends in range and bearing), within the screen.
    int widest = 0;
    for (const QString& line : lines) widest = std::max(widest, lstItems_->fontMetrics().horizontalAdvance(line));
    const QMargins m = layout()->contentsMargins();
    const int needed = widest + 2 * lstItems_->frameWidth() + 24 + m.left() + m.right();
    // With no screen at all, most equals needed, so there is no cap.
    const QScreen* s = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    const int most = s != nullptr ? s->availableGeometry().width() - 16 : needed;
    if (width() < needed) resize(std::min(needed, most), height());
}

// Extra buttons sit in the same row after Acknowledge. autoDefault is off so Enter does not press
// them. The caller sets the text and connects the click.
QPushButton* TfrmAlarmAlert::addButton(const QString& objectName) {
    auto* b = new QPushButton(this);
    b->setObjectName(objectName);
    b->setAutoDefault(false);
    buttons_->addWidget(b);
    return b;
}

// Returns the chosen row. With nothing chosen, it returns 0 when exactly one line is shown, and -1
// when there are none or several.
int TfrmAlarmAlert::currentLine() const {
    const int row = lstItems_->currentRow();
    if (row >= 0) return row;
    return lstItems_->count() == 1 ? 0 : -1;   // a single line needs no choosing
}

void TfrmAlarmAlert::selectLine(int line) { lstItems_->setCurrentRow(line); }

// Returns the texts as they are displayed, in list order.
QStringList TfrmAlarmAlert::lines() const {
    QStringList out;
    for (int i = 0; i < lstItems_->count(); ++i) {
        out << lstItems_->item(i)->text();
    }
    return out;
}

}  // namespace corvane
