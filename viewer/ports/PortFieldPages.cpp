// The serial, TCP and UDP input pages shared by the port dialog and the quick-start wizard.
#include "PortFieldPages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QToolButton>

#include "texts/LangTexts.h"
#include "SensorPortSettings.h"
#include "TSysSensorControl.h"

namespace corvane {

// Characters removed before the caret are counted so the caret can move back by that many. For
// example, "12a3" with the caret at 3 becomes "123" with the caret at 2.
void keepDigitsOnly(QLineEdit* field) {
    const QString text = field->text();
    QString digits;
    int removedBeforeCaret = 0;
    const int caret = field->cursorPosition();
    for (int i = 0; i < text.size(); ++i) {
        if (text[i].isDigit()) {
            digits += text[i];
        } else if (i < caret) {
            ++removedBeforeCaret;
        }
    }
    // Text is set only when something was removed. setText does not emit textEdited, so this never
    // calls itself again.
    if (digits != text) {
        field->setText(digits);
        field->setCursorPosition(std::max(0, caret - removedBeforeCaret));
    }
}

namespace {

// Filtering runs on textEdited, which fires only for user edits. Text set by showSettings is
// therefore not filtered.
QLineEdit* digitField(QWidget* parent, const QString& name, int maxLength) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    // Using the field as the context object removes the connection when the field is destroyed.
    QObject::connect(e, &QLineEdit::textEdited, e, [e] { keepDigitsOnly(e); });
    return e;
}

}  // namespace

// Pages are added as serial, TCP, UDP. Every widget is parented into `pages`, and the returned
// struct holds only pointers to them.
PortFieldPages PortFieldPages::addTo(QStackedWidget* pages, bool withUdpNote) {
    PortFieldPages f;
    auto* serial = new QWidget(pages);
    auto* sg = new QGridLayout(serial);
    f.lblSerialPort = new QLabel(serial);
    f.lblBaudRate = new QLabel(serial);
    f.cbxComPort = new QComboBox(serial);
    f.cbxComPort->setObjectName(QStringLiteral("cbxComPort"));
    f.cbxComPort->setEditable(true);  // a port the system does not list (a device path) can be typed
    f.cbxBaudRate = new QComboBox(serial);
    f.cbxBaudRate->setObjectName(QStringLiteral("cbxBaudRate"));
    // The combo's indexes follow kBaudChoiceTexts, and showSettings uses the index from
    // baudChoiceOfMember directly, so both must list the speeds in the same order.
    for (const char* b : kBaudChoiceTexts) {
        f.cbxBaudRate->addItem(QString::fromLatin1(b));
    }
    sg->addWidget(f.lblSerialPort, 0, 0);
    sg->addWidget(f.cbxComPort, 0, 1);
    sg->addWidget(f.lblBaudRate, 1, 0);
    sg->addWidget(f.cbxBaudRate, 1, 1);
    pages->addWidget(serial);

    // TCP: the address bytes first to fourth (edtTcpIp4 holds the first), or a host name.
    auto* tcp = new QWidget(pages);
    auto* tg = new QGridLayout(tcp);
    f.lblTcpIp = new QLabel(tcp);
    f.lblTcpPort = new QLabel(tcp);
    f.lblTcpHost = new QLabel(tcp);
    auto* ipRow = new QHBoxLayout;
    // The loop counts down, so edtTcpIp[3] (named edtTcpIp4) is the leftmost field. A dot goes
    // between fields but not after the last one.
    for (int i = 3; i >= 0; --i) {
        QLineEdit* e = digitField(tcp, QStringLiteral("edtTcpIp%1").arg(i + 1), 3);
        f.edtTcpIp[static_cast<std::size_t>(i)] = e;
        ipRow->addWidget(e);
        if (i > 0) {
            ipRow->addWidget(new QLabel(QStringLiteral("."), tcp));
        }
    }
    f.edtTcpHost = new QLineEdit(tcp);
    f.edtTcpHost->setObjectName(QStringLiteral("edtTcpHost"));
    f.edtTcpHost->setMaxLength(253);
    // Five digits allow any port number. The range 1 to 65535 is checked only by toggleTcp and
    // startUdp.
    f.edtTcpPort = digitField(tcp, QStringLiteral("edtTcpPort"), 5);
    // The fields are locked against a stray key; the lock button beside them opens them.
    f.btnTcpLock = new QToolButton(tcp);
    f.btnTcpLock->setObjectName(QStringLiteral("btnTcpLock"));
    // The checked state doubles as "unlocked", and retranslate reads it to pick the button text.
    f.btnTcpLock->setCheckable(true);
    tg->addWidget(f.lblTcpIp, 0, 0);
    tg->addLayout(ipRow, 0, 1);
    tg->addWidget(f.btnTcpLock, 0, 2);
    tg->addWidget(f.lblTcpHost, 1, 0);
    tg->addWidget(f.edtTcpHost, 1, 1);
    tg->addWidget(f.lblTcpPort, 2, 0);
    tg->addWidget(f.edtTcpPort, 2, 1);
    pages->addWidget(tcp);

    auto* udp = new QWidget(pages);
    auto* ug = new QGridLayout(udp);
    f.lblUdpPort = new QLabel(udp);
    f.edtUdpPort = digitField(udp, QStringLiteral("edtUdpPort"), 5);
    f.cbxUdpShare = new QCheckBox(udp);
    f.cbxUdpShare->setObjectName(QStringLiteral("cbxUdpShare"));
    ug->addWidget(f.lblUdpPort, 0, 0);
    ug->addWidget(f.edtUdpPort, 0, 1);
    ug->addWidget(f.cbxUdpShare, 1, 0, 1, 2);
    if (withUdpNote) {
        f.lblUdpNote = new QLabel(udp);
        f.lblUdpNote->setWordWrap(true);
        // Room for the note in three lines: the page's height is fixed by the tallest page.
        f.lblUdpNote->setMinimumHeight(f.lblUdpNote->fontMetrics().lineSpacing() * 3);
        ug->addWidget(f.lblUdpNote, 2, 0, 1, 2);
    }
    pages->addWidget(udp);
    return f;
}

// Every label is relabelled in the current language. lblUdpNote exists only when addTo was given
// withUdpNote.
void PortFieldPages::retranslate(const LangTexts& texts) const {
    lblSerialPort->setText(texts.text("SENSOR_PORT", "Serial_Port"));
    lblBaudRate->setText(texts.text("SENSOR_PORT", "Baud_Rate"));
    lblTcpIp->setText(texts.text("CONFIG_AIS_SERIAL_PORT", "TcpIpAddress"));
    lblTcpPort->setText(texts.text("CONFIG_AIS_SERIAL_PORT", "TcpPort"));
    lblTcpHost->setText(texts.text("SENSOR_LINKS", "TcpHost"));
    lblUdpPort->setText(texts.text("SENSOR_LINKS", "UdpPort"));
    cbxUdpShare->setText(texts.text("SENSOR_LINKS", "UdpShare"));
    btnTcpLock->setToolTip(texts.text("SENSOR_LINKS", "TcpLockTip"));
    // The button offers the opposite of its state: checked (unlocked) shows "TcpLock". This
    // matches setTcpEnabled.
    btnTcpLock->setText(texts.text("SENSOR_LINKS", btnTcpLock->isChecked() ? "TcpLock" : "TcpUnlock"));
    if (lblUdpNote != nullptr) {
        lblUdpNote->setText(texts.text("SENSOR_LINKS", "UdpNote"));
    }
}

void PortFieldPages::fillPortList(const QStringList& present, const QString& keep) const {
    // clear() also drops a previously typed entry, so `keep` is what brings it back.
    cbxComPort->clear();
    if (present.isEmpty()) {
        cbxComPort->addItem(QStringLiteral("N/A"));
    } else {
        cbxComPort->addItems(present);
    }
    if (!keep.isEmpty() && keep != QStringLiteral("N/A")) {
        // The combo is editable, so setCurrentText also shows a name that is not in the list, such
        // as a typed device path.
        cbxComPort->setCurrentText(keep);
    }
}

void PortFieldPages::showSettings(const SensorPortSettings& s) const {
    const int choice = baudChoiceOfMember(s.baudRate);
    // A stored speed that is not among the choices selects the last entry.
    cbxBaudRate->setCurrentIndex(choice >= 0 ? choice : static_cast<int>(kBaudChoiceMembers.size()) - 1);
    for (std::size_t i = 0; i < edtTcpIp.size(); ++i) {
        // ip[i] goes to edtTcpIp[i] at the same index, so ip[3] appears in the leftmost field.
        edtTcpIp[i]->setText(QString::number(s.ip[i]));
    }
    edtTcpHost->setText(QString::fromStdString(s.tcpHost));
    edtTcpPort->setText(QString::number(s.tcpPort));
    edtUdpPort->setText(QString::number(s.udpPort));
    cbxUdpShare->setChecked(s.udpShare);
}

// The texts are returned exactly as typed. Only toggleTcp validates them.
TcpFields PortFieldPages::tcpFields() const {
    TcpFields fields;
    for (std::size_t i = 0; i < edtTcpIp.size(); ++i) {
        fields.ip[i] = edtTcpIp[i]->text();
    }
    fields.host = edtTcpHost->text();
    fields.port = edtTcpPort->text();
    return fields;
}

// editable and unlocked are independent: the fields follow editable and the labels follow
// unlocked. The button text always offers the other state.
void PortFieldPages::setTcpEnabled(bool editable, bool unlocked, const LangTexts& texts) const {
    btnTcpLock->setChecked(unlocked);
    btnTcpLock->setText(texts.text("SENSOR_LINKS", unlocked ? "TcpLock" : "TcpUnlock"));
    for (QLineEdit* e : edtTcpIp) e->setEnabled(editable);
    edtTcpHost->setEnabled(editable);
    edtTcpPort->setEnabled(editable);
    lblTcpIp->setEnabled(unlocked);
    lblTcpHost->setEnabled(unlocked);
    lblTcpPort->setEnabled(unlocked);
}

}  // namespace corvane
