// The AIS MOB device dialog.
#include "MobDeviceEditDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "texts/LangTexts.h"
#include "MobDeviceTable.h"

namespace corvane {

TfrmAISMOBDeviceEdit::TfrmAISMOBDeviceEdit(const MobDeviceTable& table, const LangTexts& texts, QWidget* parent)
    : QDialog(parent), table_(table), texts_(texts) {
    setObjectName(QStringLiteral("frmAISMOBDeviceEdit"));
    auto* grid = new QGridLayout(this);
    lblMmsi_ = new QLabel(this);
    LabeledEditMMSI = new QLineEdit(this);
    LabeledEditMMSI->setObjectName(QStringLiteral("LabeledEditMMSI"));
    // The MMSI field takes at most 9 characters and the name field at most 20.
    LabeledEditMMSI->setMaxLength(9);
    lblName_ = new QLabel(this);
    LabeledEditName = new QLineEdit(this);
    LabeledEditName->setObjectName(QStringLiteral("LabeledEditName"));
    LabeledEditName->setMaxLength(20);
    LabelWarningText = new QLabel(this);
    LabelWarningText->setObjectName(QStringLiteral("LabelWarningText"));
    LabelWarningText->setStyleSheet(QStringLiteral("color: red;"));
    LabelWarningText->setWordWrap(true);
    btnOK = new QPushButton(this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    grid->addWidget(lblMmsi_, 0, 0);
    grid->addWidget(LabeledEditMMSI, 0, 1);
    grid->addWidget(lblName_, 1, 0);
    grid->addWidget(LabeledEditName, 1, 1);
    // The red warning label spans both columns under the two fields.
    grid->addWidget(LabelWarningText, 2, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    grid->addLayout(buttons, 3, 0, 1, 2);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The timer is only configured here; it starts in `showEvent` and stops in `hideEvent`.
    timer_ = new QTimer(this);
    timer_->setInterval(300);
    connect(timer_, &QTimer::timeout, this, [this] { validate(); });
    retranslate();
}

void TfrmAISMOBDeviceEdit::retranslate() {
    setWindowTitle(texts_.text("AIS_MOB_DEVICE_EDIT", "Ais_Device_Edit"));
    lblMmsi_->setText(texts_.text("AIS_MOB_DEVICE_EDIT", "MMSI"));
    lblName_->setText(texts_.text("AIS_MOB_DEVICE_EDIT", "NAME"));
    btnOK->setText(texts_.text("AIS_MOB_DEVICE_EDIT", "OK"));
    btnCancel->setText(texts_.text("AIS_MOB_DEVICE_EDIT", "CANCEL"));
    lastBits_ = 0xFFFFFFFFU;  // the warning is rewritten in the new language
}

void TfrmAISMOBDeviceEdit::setDevice(bool addMode, std::int32_t mmsi, const QString& name) {
    addMode_ = addMode;
    // The MMSI can be edited only in add mode.
    LabeledEditMMSI->setEnabled(addMode);
    // The MMSI is shown zero-padded to nine digits. For example, 1234567 is shown as "001234567".
    LabeledEditMMSI->setText(QString::asprintf("%09d", mmsi));
    LabeledEditName->setText(name.left(20));
}

std::int32_t TfrmAISMOBDeviceEdit::mmsi() const {
    bool ok = false;
    const int v = LabeledEditMMSI->text().toInt(&ok);
    // Text that does not parse as an integer gives 0.
    return ok ? v : 0;
}

QString TfrmAISMOBDeviceEdit::name() const { return LabeledEditName->text(); }

unsigned TfrmAISMOBDeviceEdit::validate() {
    // Checked character by character: a full-width digit is one character (and not a digit), not
    // the three bytes of its UTF-8 form.
    std::string characters;
    for (const char32_t c : LabeledEditMMSI->text().toUcs4()) {
        // Each code point at or above 0x80 becomes a single '?', so the check sees exactly one
        // character per typed character.
        characters.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    }
    // Bits 0 to 4 of the result select the five warning messages. For example, bits 0b101 show
    // messages 1 and 3, joined by ", ".
    const unsigned bits = checkMobMmsi(characters, addMode_, table_);
    // The label is rebuilt only when the bits change, so the 300 ms ticks do not keep rewriting an
    // unchanged warning.
    if (bits != lastBits_) {
        static constexpr const char* keys[] = {"Warning_Message1", "Warning_Message2", "Warning_Message3",
                                               "Warning_Message4", "Warning_Message5"};
        QStringList parts;
        for (unsigned i = 0; i < 5; ++i) {
            if ((bits & (1U << i)) != 0) {
                parts << texts_.text("AIS_MOB_DEVICE_EDIT", keys[i]);
            }
        }
        LabelWarningText->setText(parts.join(QStringLiteral(", ")));
        lastBits_ = bits;
    }
    // OK is enabled only when no condition bit is set.
    btnOK->setEnabled(bits == 0);
    return bits;
}

QString TfrmAISMOBDeviceEdit::warningText() const { return LabelWarningText->text(); }
bool TfrmAISMOBDeviceEdit::okEnabled() const { return btnOK->isEnabled(); }

void TfrmAISMOBDeviceEdit::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Validating at once sets the warning and the OK state before the first timer tick.
    validate();
    timer_->start();
}

void TfrmAISMOBDeviceEdit::hideEvent(QHideEvent* event) {
    timer_->stop();
    QDialog::hideEvent(event);
}

}  // namespace corvane
