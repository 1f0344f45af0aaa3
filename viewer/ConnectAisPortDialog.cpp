// The AIS port connection dialog.
#include "ConnectAisPortDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSerialPortInfo>

#include <array>

#include "LangTexts.h"

namespace corvane {
namespace {
// Speeds of the TBaudRate members in their order.
constexpr std::array<int, 15> kMemberSpeeds{110,   300,   600,   1200,  2400,   4800,   9600,  14400,
                                            19200, 38400, 56000, 57600, 115200, 128000, 256000};
}  // namespace

// Linear search of kMemberSpeeds, where the position found is the TBaudRate member: 38400 gives 9
// and 14400 gives 7. A speed not in the table, such as 1000, gives -1.
int baudMemberOf(int bitsPerSecond) {
    for (std::size_t i = 0; i < kMemberSpeeds.size(); ++i) {
        if (kMemberSpeeds[i] == bitsPerSecond) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Inverse of baudMemberOf, so 9 gives 38400. Any member outside 0..14 gives 0, and no offered
// choice has the speed 0. That includes the -1 that baudMemberOf returns for an unknown speed.
int baudOfMember(int member) {
    if (member < 0 || member >= static_cast<int>(kMemberSpeeds.size())) {
        return 0;
    }
    return kMemberSpeeds[static_cast<std::size_t>(member)];
}

ConnectAisPortDialog::ConnectAisPortDialog(const LangTexts& texts, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SerialPortConfigDlg"));
    setWindowTitle(texts.text("CONFIG_AIS_SERIAL_PORT", "Config_AIS_Serial_Port"));
    auto* form = new QFormLayout(this);
    cbxComPort_ = new QComboBox(this);
    cbxComPort_->setObjectName(QStringLiteral("cbxComPort"));
    cbxComPort_->setEditable(true);  // a device path (a pseudo-terminal, say) can be typed
    // Each listed port adds its system location, which is the string port() later returns. With no
    // ports found the list is empty and a path must be typed.
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        cbxComPort_->addItem(info.systemLocation());
    }
    cbxBaudRate_ = new QComboBox(this);
    cbxBaudRate_->setObjectName(QStringLiteral("cbxBaudRate"));
    // Each choice carries its speed as item data as well as text. setPort finds items by that
    // data, and baud() returns it.
    for (int b : kBaudChoices) {
        cbxBaudRate_->addItem(QString::number(b), b);
    }
    // Index 3 of kBaudChoices, 38400 bit/s, is the default until setPort picks another.
    cbxBaudRate_->setCurrentIndex(3);
    form->addRow(texts.text("SENSOR_PORT", "Serial_Port"), cbxComPort_);
    form->addRow(texts.text("SENSOR_PORT", "Baud_Rate"), cbxBaudRate_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(texts.text("CONFIG_AIS_SERIAL_PORT", "BtnConnect"));
    buttons->button(QDialogButtonBox::Cancel)->setText(texts.text("CONFIG_AIS_SERIAL_PORT", "BtnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

void ConnectAisPortDialog::setPort(const QString& port, int baudMember) {
    if (!port.isEmpty()) {
        cbxComPort_->setCurrentText(port);
    }
    // Member 7 (14400) and an unknown member (speed 0) both have speeds missing from the item
    // data, so findData gives -1 for them.
    const int speed = baudOfMember(baudMember);
    const int index = cbxBaudRate_->findData(speed);
    // A stored speed that is not offered selects the last choice.
    cbxBaudRate_->setCurrentIndex(index >= 0 ? index : cbxBaudRate_->count() - 1);
}

// Trimmed so that stray spaces around a typed path are dropped. The result is empty when nothing
// is listed or typed.
QString ConnectAisPortDialog::port() const { return cbxComPort_->currentText().trimmed(); }
int ConnectAisPortDialog::baud() const { return cbxBaudRate_->currentData().toInt(); }

}  // namespace corvane
