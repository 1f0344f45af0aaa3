// The SRM alert dialog and the SRM log window.
#include "SrmWindows.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QCloseEvent>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "texts/LangTexts.h"
#include "SafetyMessages.h"

namespace corvane {
namespace {

// Column count is the number of widths, each set on its column in order. Rows are selected whole,
// and the last column takes the spare width.
QTableWidget* makeGrid(QWidget* parent, const char* name, std::initializer_list<int> widths) {
    auto* g = new QTableWidget(0, static_cast<int>(widths.size()), parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->verticalHeader()->setVisible(false);
    int c = 0;
    for (int w : widths) {
        g->setColumnWidth(c++, w);
    }
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

}  // namespace

TfrmSRMRecordBox::TfrmSRMRecordBox(const SafetyInbox& inbox, const LangTexts& texts, QWidget* parent)
    : QDialog(parent), inbox_(inbox), texts_(texts) {
    setObjectName(QStringLiteral("frmSRMRecordBox"));
    auto* layout = new QVBoxLayout(this);
    pages_ = new QTabWidget(this);
    // In-box columns: number, date, time, MMSI, message, receptions. rebuildInBox fills only this
    // grid.
    StringGridInBox = makeGrid(pages_, "StringGridInBox", {28, 70, 70, 70, 150, 50});
    StringGridInBox->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGridInBox->setWordWrap(false);
    StringGridOutBox = makeGrid(pages_, "StringGridOutBox", {28, 70, 70, 150});
    pages_->addTab(StringGridInBox, QString());
    pages_->addTab(StringGridOutBox, QString());
    // With the tab bar hidden, the page changes only through setCurrentIndex, as in showInBox.
    pages_->tabBar()->hide();  // only the In-Box is shown
    // The grid gets three parts of the height and the text box one.
    layout->addWidget(pages_, 3);
    // The whole text of the entry chosen in the grid, however long.
    txtMessage_ = new QPlainTextEdit(this);
    txtMessage_->setObjectName(QStringLiteral("txtMessage"));
    txtMessage_->setReadOnly(true);
    txtMessage_->setMinimumHeight(80);
    layout->addWidget(txtMessage_, 1);
    connect(StringGridInBox, &QTableWidget::itemSelectionChanged, this, &TfrmSRMRecordBox::showSelected);
    btnClose_ = new QPushButton(this);
    btnClose_->setObjectName(QStringLiteral("btnClose"));
    connect(btnClose_, &QPushButton::clicked, this, &QDialog::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnClose_);
    layout->addLayout(buttons);
    resize(620, 420);
    // Runs last because it writes into the widgets made above.
    retranslate();
}

void TfrmSRMRecordBox::retranslate() {
    setWindowTitle(texts_.text("SRM", "SRM_Record_Dialog"));
    pages_->setTabText(0, texts_.text("SRM", "InBox"));
    pages_->setTabText(1, texts_.text("SRM", "OutBox"));
    StringGridInBox->setHorizontalHeaderLabels({texts_.text("SRM", "No"), texts_.text("SRM", "Date"),
                                                texts_.text("SRM", "Time"), texts_.text("SRM", "MMSI"),
                                                texts_.text("SRM", "Message"), texts_.text("ALERTS", "Srm_Repeats")});
    // horizontalHeaderItem(5) exists only once the line above has created the header items, so
    // this order must stay.
    StringGridInBox->horizontalHeaderItem(5)->setToolTip(texts_.text("ALERTS", "Srm_Repeats_Tip"));
    StringGridOutBox->setHorizontalHeaderLabels({texts_.text("SRM", "No"), texts_.text("SRM", "Date"),
                                                 texts_.text("SRM", "Time"), texts_.text("SRM", "Message")});
    btnClose_->setText(texts_.text("SRM", "BuutonClose"));
}

void TfrmSRMRecordBox::rebuildInBox() {
    // Read before the rows are replaced, so the same position can be chosen again.
    const int selected = StringGridInBox->currentRow();
    StringGridInBox->setRowCount(inbox_.count());
    for (int i = 0; i < inbox_.count(); ++i) {
        const InboxEntry& e = inbox_.entry(i);
        // A date or time that is not valid, such as month 0, leaves its cell blank.
        const QDate date(e.date.year, e.date.month, e.date.day);
        const QTime time(e.time.hour, e.time.minute, e.time.second);
        // The last cell counts receptions in all: repeats 2 shows "3", and a text received once
        // leaves it blank.
        const QString cells[6] = {
            QString::number(i + 1),
            date.isValid() ? QLocale::system().toString(date, QLocale::ShortFormat) : QString(),
            time.isValid() ? QLocale::system().toString(time, QStringLiteral("HH:mm:ss")) : QString(),
            QString::asprintf("%09u", e.mmsi),
            QString::fromLatin1(textOf(e.text).data(), static_cast<qsizetype>(textOf(e.text).size())),
            e.repeats > 0 ? QString::number(e.repeats + 1) : QString(),
        };
        for (int c = 0; c < 6; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c == 4) item->setToolTip(cells[c]);
            StringGridInBox->setItem(i, c, item);
        }
    }
    // Every column but the message fits its content; the message takes the rest of the width.
    QHeaderView* header = StringGridInBox->horizontalHeader();
    // The last section is the receptions column, so its stretch is turned off and the message
    // column stretches instead.
    header->setStretchLastSection(false);
    for (int c : {0, 1, 2, 3, 5}) {
        header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    }
    header->setSectionResizeMode(4, QHeaderView::Stretch);
    if (inbox_.count() > 0) {
        // The old row is chosen again while it exists; otherwise row 0, the newest entry.
        StringGridInBox->selectRow(selected >= 0 && selected < inbox_.count() ? selected : 0);
    }
    // Also called directly, so an empty in-box, where no row gets selected, clears the text box.
    showSelected();
}

void TfrmSRMRecordBox::showSelected() {
    const int row = StringGridInBox->currentRow();
    if (row < 0 || row >= inbox_.count()) {
        txtMessage_->clear();
        return;
    }
    // Reads the cells as the grid shows them, so the head line repeats the row's formatted MMSI,
    // date and time.
    auto cell = [this, row](int c) {
        const QTableWidgetItem* item = StringGridInBox->item(row, c);
        return item != nullptr ? item->text() : QString();
    };
    QString head = cell(3) + QStringLiteral("  ") + cell(1) + QStringLiteral(" ") + cell(2);
    if (!cell(5).isEmpty()) {
        head += QStringLiteral("  (") + texts_.text("ALERTS", "Srm_Repeats") + QStringLiteral(" ") + cell(5) + QStringLiteral(")");
    }
    txtMessage_->setPlainText(head + QStringLiteral("\n") + cell(4));
}

void TfrmSRMRecordBox::showInBox() {
    pages_->setCurrentIndex(0);
    rebuildInBox();
    show();
    raise();
}

TfrmSRMAlertDialog::TfrmSRMAlertDialog(const LangTexts& texts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), texts_(texts) {
    setObjectName(QStringLiteral("frmSRMAlertDialog"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    lblAlramTextMsg = new QLabel(this);
    lblAlramTextMsg->setObjectName(QStringLiteral("lblAlramTextMsg"));
    lblAlramTextMsg->setStyleSheet(QStringLiteral("color: #d00000; font-weight: bold; font-size: 16pt;"));
    lblAlramTextMsg->setAlignment(Qt::AlignCenter);
    lblAlramTextNote = new QLabel(this);
    lblAlramTextNote->setObjectName(QStringLiteral("lblAlramTextNote"));
    // Plain text, so a received message is never taken as rich-text markup.
    lblAlramTextNote->setTextFormat(Qt::PlainText);
    lblAlramTextNote->setWordWrap(true);
    layout->addWidget(lblAlramTextMsg);
    layout->addWidget(lblAlramTextNote, 1);
    btnOpen = new QPushButton(this);
    btnOpen->setObjectName(QStringLiteral("btnOpen"));
    btnClose = new QPushButton(this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnOpen);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);
    connect(btnOpen, &QPushButton::clicked, this, &TfrmSRMAlertDialog::btnOpenClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmSRMAlertDialog::btnCloseClick);
    blinkTimer_ = new QTimer(this);
    blinkTimer_->setInterval(1000);
    connect(blinkTimer_, &QTimer::timeout, this, &TfrmSRMAlertDialog::blinkTick);
    resize(360, 220);
    retranslate();
}

void TfrmSRMAlertDialog::retranslate() {
    setWindowTitle(texts_.text("AIS_SRM_ALERT_DIALOG", "SRM_ALERT"));
    lblAlramTextMsg->setText(texts_.text("AIS_SRM_ALERT_DIALOG", "SRM_ALERT"));
    btnOpen->setText(openText());
    btnClose->setText(texts_.text("AIS_SRM_ALERT_DIALOG", "CLOSE"));
}

QString TfrmSRMAlertDialog::openText() const {
    // The label is followed by the count of alerts since the last Open or Close, such as "  3"
    // after three.
    return QString::asprintf("%s  %d", texts_.text("AIS_SRM_ALERT_DIALOG", "OPEN").toUtf8().constData(), count_);
}

void TfrmSRMAlertDialog::alert(const QString& text) {
    // Each alert replaces the shown text with its own. Showing the dialog is left to the caller.
    ++count_;
    lblAlramTextNote->setText(text);
    btnOpen->setText(openText());
}

QString TfrmSRMAlertDialog::alertText() const { return lblAlramTextNote->text(); }
bool TfrmSRMAlertDialog::alertLabelVisible() const { return !lblAlramTextMsg->isHidden(); }

void TfrmSRMAlertDialog::blinkTick() {
    // blink_ runs 0 to 9 and round again. The label shows on even steps, so it is on for one
    // second and off for the next.
    blink_ = (blink_ + 1) % 10;
    lblAlramTextMsg->setVisible(blink_ % 2 == 0);
}

void TfrmSRMAlertDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Each showing starts with the label visible and the cycle at step 0.
    blink_ = 0;
    lblAlramTextMsg->show();
    blinkTimer_->start();
}

void TfrmSRMAlertDialog::stopBlinking() {
    blinkTimer_->stop();
    lblAlramTextMsg->show();
    // The next alert then counts from 1 again.
    count_ = 0;
    btnOpen->setText(openText());
}

void TfrmSRMAlertDialog::btnOpenClick() {
    stopBlinking();
    // Emitted before close, while the dialog is still shown.
    Q_EMIT openRequested();
    close();
}

void TfrmSRMAlertDialog::btnCloseClick() {
    stopBlinking();
    close();
}

void TfrmSRMAlertDialog::reject() {
    // Escape, the title bar and both buttons all stop the timer and reset the count before
    // closing.
    stopBlinking();
    QDialog::reject();
}

void TfrmSRMAlertDialog::closeEvent(QCloseEvent* event) {
    stopBlinking();
    QDialog::closeEvent(event);
}

}  // namespace corvane
