// The search window and the slot search.
#include "SearchWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "texts/LangTexts.h"

namespace corvane {

// Visits count slots in ring order and asks the two callbacks only for the slot under test, so the
// caller keeps the data; the result is the first matching slot index. An empty text or an empty
// table returns -1 at once.
int findNextSlot(int count, int selected, const QString& text, SearchMode mode, bool caseSensitive,
                 const std::function<std::uint32_t(int)>& mmsiOf, const std::function<QString(int)>& nameOf) {
    if (count <= 0 || text.isEmpty()) {
        return -1;
    }
    const QString needle = caseSensitive ? text : text.toUpper();
    // A selection outside 0..count-1 starts from -1, so the scan runs 0, 1, ..., count-1; with
    // count 5 and selected 3 it runs 4, 0, 1, 2, 3.
    const int start = (selected >= 0 && selected < count) ? selected : -1;
    for (int step = 1; step <= count; ++step) {
        const int slot = (start + step) % count;
        // The MMSI is compared as its nine-digit zero-padded text, so 1234567 becomes "001234567"
        // and the text "0012" finds it.
        QString hay = mode == SearchMode::Mmsi ? QString::asprintf("%09u", mmsiOf(slot)) : nameOf(slot);
        if (!caseSensitive) {
            hay = hay.toUpper();
        }
        if (hay.contains(needle)) {
            return slot;
        }
    }
    return -1;
}

TfrmSearch::TfrmSearch(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSearch"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    boxVessel_ = new QGroupBox(this);
    auto* row = new QHBoxLayout(boxVessel_);
    cbxMode_ = new QComboBox(boxVessel_);
    cbxMode_->addItems({QStringLiteral("MMSI"), QStringLiteral("Name")});
    edit_ = new QLineEdit(boxVessel_);
    edit_->setObjectName(QStringLiteral("edtSearch"));
    row->addWidget(cbxMode_);
    row->addWidget(edit_, 1);
    layout->addWidget(boxVessel_);
    boxOption_ = new QGroupBox(this);
    auto* optRow = new QHBoxLayout(boxOption_);
    cbxCase_ = new QCheckBox(boxOption_);
    optRow->addWidget(cbxCase_);
    layout->addWidget(boxOption_);
    auto* buttons = new QHBoxLayout;
    btnFindNext_ = new QPushButton(this);
    btnFindNext_->setObjectName(QStringLiteral("btnFindNext"));
    // As the dialog's default button, pressing Return in the edit triggers Find Next.
    btnFindNext_->setDefault(true);
    btnClose_ = new QPushButton(this);
    buttons->addStretch(1);
    buttons->addWidget(btnFindNext_);
    buttons->addWidget(btnClose_);
    layout->addLayout(buttons);

    connect(cbxMode_, &QComboBox::currentIndexChanged, this, &TfrmSearch::modeChanged);
    connect(btnFindNext_, &QPushButton::clicked, this, [this] { Q_EMIT findNextRequested(true); });
    connect(btnClose_, &QPushButton::clicked, this, &QDialog::hide);
    // Called once here so the edit length and the option box match the starting mode before the
    // combo ever changes.
    modeChanged();
}

void TfrmSearch::modeChanged() {
    const bool mmsi = mode() == SearchMode::Mmsi;
    // Nine characters hold a full MMSI; names are limited to twenty.
    edit_->setMaxLength(mmsi ? 9 : 20);
    cbxCase_->setEnabled(!mmsi);
    boxOption_->setVisible(!mmsi);
}

QString TfrmSearch::searchText() const { return edit_->text(); }
SearchMode TfrmSearch::mode() const { return cbxMode_->currentIndex() == 1 ? SearchMode::Name : SearchMode::Mmsi; }
// MMSI mode always reports case-insensitive, whatever the hidden box holds, since digits have no
// case.
bool TfrmSearch::caseSensitive() const { return mode() == SearchMode::Name && cbxCase_->isChecked(); }
// When the index actually changes, currentIndexChanged runs modeChanged through the connection
// made in the constructor.
void TfrmSearch::setMode(SearchMode m) { cbxMode_->setCurrentIndex(m == SearchMode::Name ? 1 : 0); }
void TfrmSearch::setSearchText(const QString& text) { edit_->setText(text); }

void TfrmSearch::retranslate(const LangTexts& texts) {
    setWindowTitle(texts.text("SEARCH", "Search"));
    boxVessel_->setTitle(texts.text("SEARCH", "Search_Vessel"));
    boxOption_->setTitle(texts.text("SEARCH", "Option"));
    cbxMode_->setItemText(0, texts.text("SEARCH", "MMSI"));
    cbxMode_->setItemText(1, texts.text("SEARCH", "Name"));
    cbxCase_->setText(texts.text("SEARCH", "Case_Sensitive"));
    btnFindNext_->setText(texts.text("SEARCH", "Find_Next"));
    btnClose_->setText(texts.text("SEARCH", "Close"));
}

}  // namespace corvane
