// The "Config Serial Port" dialog: pages for a serial port, a TCP connection and UDP input.
#include "TSerialPortConfigDlg.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "LangTexts.h"
#include "PortActions.h"
#include "Prompter.h"
#include "TSysSensorControl.h"

namespace corvane {
namespace {

constexpr std::array<const char*, 3> kTitleKeys{"Config_AIS_Serial_Port", "Config_GPS_Serial_Port", "Config_MOB_Serial_Port"};
constexpr int kUnlockClicks = 6;

}  // namespace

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
    if (digits != text) {
        field->setText(digits);
        field->setCursorPosition(std::max(0, caret - removedBeforeCaret));
    }
}

TSerialPortConfigDlg::TSerialPortConfigDlg(TSysSensorControl& sensors, const LangTexts& texts, Prompter& prompter,
                                           QWidget* parent)
    : QDialog(parent), sensors_(sensors), texts_(texts), prompter_(prompter) {
    setObjectName(QStringLiteral("SerialPortConfigDlg"));
    auto* top = new QVBoxLayout(this);

    auto* inputRow = new QHBoxLayout;
    lblInputSensor = new QLabel(this);
    lblInputSensor->setObjectName(QStringLiteral("lblInputSensor"));
    lblInputSensor->installEventFilter(this);
    cbxInputSensor = new QComboBox(this);
    cbxInputSensor->setObjectName(QStringLiteral("cbxInputSensor"));
    inputRow->addWidget(lblInputSensor);
    inputRow->addWidget(cbxInputSensor, 1);
    top->addLayout(inputRow);

    pages_ = new QStackedWidget(this);
    // Serial page.
    auto* serial = new QWidget(pages_);
    auto* sg = new QGridLayout(serial);
    lblSerialPort = new QLabel(serial);
    lblBaudRate = new QLabel(serial);
    cbxComPort = new QComboBox(serial);
    cbxComPort->setObjectName(QStringLiteral("cbxComPort"));
    cbxComPort->setEditable(true);  // a port the system does not list (a device path) can be typed
    cbxBaudRate = new QComboBox(serial);
    cbxBaudRate->setObjectName(QStringLiteral("cbxBaudRate"));
    for (const char* b : kBaudChoiceTexts) {
        cbxBaudRate->addItem(QString::fromLatin1(b));
    }
    sg->addWidget(lblSerialPort, 0, 0);
    sg->addWidget(cbxComPort, 0, 1);
    sg->addWidget(lblBaudRate, 1, 0);
    sg->addWidget(cbxBaudRate, 1, 1);
    pages_->addWidget(serial);
    // TCP page: the address bytes first to fourth (edtTcpIp4 holds the first), or a host name.
    auto* tcp = new QWidget(pages_);
    auto* tg = new QGridLayout(tcp);
    lblTcpIp = new QLabel(tcp);
    lblTcpPort = new QLabel(tcp);
    lblTcpHost = new QLabel(tcp);
    auto* ipRow = new QHBoxLayout;
    for (int i = 3; i >= 0; --i) {
        auto* e = new QLineEdit(tcp);
        e->setObjectName(QStringLiteral("edtTcpIp%1").arg(i + 1));
        e->setMaxLength(3);
        connect(e, &QLineEdit::textEdited, this, [e] { keepDigitsOnly(e); });
        edtTcpIp[static_cast<std::size_t>(i)] = e;
        ipRow->addWidget(e);
        if (i > 0) {
            ipRow->addWidget(new QLabel(QStringLiteral("."), tcp));
        }
    }
    edtTcpHost = new QLineEdit(tcp);
    edtTcpHost->setObjectName(QStringLiteral("edtTcpHost"));
    edtTcpHost->setMaxLength(253);
    edtTcpPort = new QLineEdit(tcp);
    edtTcpPort->setObjectName(QStringLiteral("edtTcpPort"));
    edtTcpPort->setMaxLength(5);
    connect(edtTcpPort, &QLineEdit::textEdited, this, [this] { keepDigitsOnly(edtTcpPort); });
    tg->addWidget(lblTcpIp, 0, 0);
    tg->addLayout(ipRow, 0, 1);
    tg->addWidget(lblTcpHost, 1, 0);
    tg->addWidget(edtTcpHost, 1, 1);
    tg->addWidget(lblTcpPort, 2, 0);
    tg->addWidget(edtTcpPort, 2, 1);
    pages_->addWidget(tcp);
    // UDP page.
    auto* udp = new QWidget(pages_);
    auto* ug = new QGridLayout(udp);
    lblUdpPort = new QLabel(udp);
    edtUdpPort = new QLineEdit(udp);
    edtUdpPort->setObjectName(QStringLiteral("edtUdpPort"));
    edtUdpPort->setMaxLength(5);
    connect(edtUdpPort, &QLineEdit::textEdited, this, [this] { keepDigitsOnly(edtUdpPort); });
    lblUdpNote = new QLabel(udp);
    lblUdpNote->setWordWrap(true);
    ug->addWidget(lblUdpPort, 0, 0);
    ug->addWidget(edtUdpPort, 0, 1);
    ug->addWidget(lblUdpNote, 1, 0, 1, 2);
    pages_->addWidget(udp);
    top->addWidget(pages_);

    lblNote = new QLabel(this);
    lblNote->setWordWrap(true);
    top->addWidget(lblNote);

    auto* buttons = new QHBoxLayout;
    LabelConnectionStatus = new QLabel(this);
    LabelConnectionStatus->setObjectName(QStringLiteral("LabelConnectionStatus"));
    SpeedButtonConnect = new QPushButton(this);
    SpeedButtonConnect->setObjectName(QStringLiteral("SpeedButtonConnect"));
    SpeedButtonConnect->setCheckable(true);
    btnClose = new QPushButton(this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(LabelConnectionStatus, 1);
    buttons->addWidget(SpeedButtonConnect);
    buttons->addWidget(btnClose);
    top->addLayout(buttons);

    connect(cbxInputSensor, &QComboBox::currentIndexChanged, this, [this] {
        if (!updating_) inputChanged();
    });
    connect(SpeedButtonConnect, &QPushButton::clicked, this, &TSerialPortConfigDlg::SpeedButtonConnectClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    connect(&sensors_, &TSysSensorControl::linkChanged, this, [this](int p) {
        if (p == port_ && isVisible()) refresh();
    });
    retranslate();  // the lists are filled when the dialog is set up for a port (setPort)
}

void TSerialPortConfigDlg::retranslate() {
    auto t = [this](const char* section, const char* key) { return texts_.text(section, key); };
    setWindowTitle(t("CONFIG_AIS_SERIAL_PORT", kTitleKeys[static_cast<std::size_t>(port_)]));
    lblInputSensor->setText(t("SENSOR_PORT", "InputSensorPort"));
    lblSerialPort->setText(t("SENSOR_PORT", "Serial_Port"));
    lblBaudRate->setText(t("SENSOR_PORT", "Baud_Rate"));
    lblTcpIp->setText(t("CONFIG_AIS_SERIAL_PORT", "TcpIpAddress"));
    lblTcpPort->setText(t("CONFIG_AIS_SERIAL_PORT", "TcpPort"));
    lblTcpHost->setText(t("SENSOR_LINKS", "TcpHost"));
    lblUdpPort->setText(t("SENSOR_LINKS", "UdpPort"));
    lblUdpNote->setText(t("SENSOR_LINKS", "UdpNote"));
    lblNote->setText(t("CONFIG_AIS_SERIAL_PORT", "Note"));
    btnClose->setText(t("CONFIG_AIS_SERIAL_PORT", "Close"));
    if (isVisible()) refresh();
}

void TSerialPortConfigDlg::setPort(int port) {
    port_ = (port >= 0 && port < kSensorPortCount) ? port : kAisPort;
    sensors_.configuredPort = port_;
    sensors_.owner = 0;
    setWindowTitle(texts_.text("CONFIG_AIS_SERIAL_PORT", kTitleKeys[static_cast<std::size_t>(port_)]));
    updating_ = true;
    cbxInputSensor->clear();
    // TCP is the AIS port's; UDP the AIS and GPS ports'; the MOB port is serial only.
    cbxInputSensor->addItem(texts_.text("SENSOR_LINKS", "Input_Serial"), static_cast<int>(InputType::Serial));
    if (port_ == kAisPort) {
        cbxInputSensor->addItem(texts_.text("SENSOR_LINKS", "Input_Tcp"), static_cast<int>(InputType::Tcp));
    }
    if (port_ != kMobPort) {
        cbxInputSensor->addItem(texts_.text("SENSOR_LINKS", "Input_Udp"), static_cast<int>(InputType::Udp));
    }
    lblInputSensor->setVisible(port_ != kMobPort);
    cbxInputSensor->setVisible(port_ != kMobPort);
    const SensorPortSettings& s = sensors_.settings(port_);
    const int at = cbxInputSensor->findData(static_cast<int>(s.inputType));
    cbxInputSensor->setCurrentIndex(at >= 0 ? at : 0);
    updating_ = false;

    fillPorts();
    for (std::size_t i = 0; i < 4; ++i) {
        edtTcpIp[i]->setText(QString::number(s.ip[i]));
    }
    edtTcpHost->setText(QString::fromStdString(s.tcpHost));
    edtTcpPort->setText(QString::number(s.tcpPort));
    edtUdpPort->setText(QString::number(s.udpPort));
    setTcpEnabled();
    refresh();
}

void TSerialPortConfigDlg::fillPorts() {
    const SensorPortSettings& s = sensors_.settings(port_);
    const SerialPortLists& lists = sensors_.EnumeratePorts();
    cbxComPort->clear();
    if (lists.present.isEmpty()) {
        cbxComPort->addItem(QStringLiteral("N/A"));
    } else {
        cbxComPort->addItems(lists.present);
    }
    if (!s.port.empty()) {
        cbxComPort->setCurrentText(QString::fromStdString(s.port));
    }
    const int choice = baudChoiceOfMember(s.baudRate);
    cbxBaudRate->setCurrentIndex(choice >= 0 ? choice : static_cast<int>(kBaudChoiceMembers.size()) - 1);
}

int TSerialPortConfigDlg::inputType() const {
    return cbxInputSensor->currentIndex() >= 0 ? cbxInputSensor->currentData().toInt() : 0;
}

void TSerialPortConfigDlg::inputChanged() {
    const int type = inputType();
    sensors_.settings(port_).inputType = static_cast<InputType>(type);
    sensors_.state(port_).connectionType = static_cast<InputType>(type);
    refresh();
}

QString TSerialPortConfigDlg::statusText() const { return LabelConnectionStatus->text(); }

void TSerialPortConfigDlg::refresh() {
    const int type = inputType();
    pages_->setCurrentIndex(type);
    bool connected = false;
    if (type == static_cast<int>(InputType::Tcp)) {
        connected = tcpActive(sensors_);
        setButton(connected);
        setStatus(sensors_.tcpConnected() ? kLinkConnected : (connected ? kLinkSearching : kLinkClosed));
    } else if (type == static_cast<int>(InputType::Udp)) {
        connected = sensors_.udpOpen(port_);
        setButton(connected);
        setStatus(connected ? kLinkConnected : kLinkClosed);
    } else {
        connected = sensors_.serialOpen(port_);
        setButton(connected);
        setStatus(connected ? kLinkConnected : kLinkClosed);
    }
    // The fields can be changed only while the port is closed.
    cbxInputSensor->setEnabled(!connected);
    cbxComPort->setEnabled(!connected);
    cbxBaudRate->setEnabled(!connected);
    edtUdpPort->setEnabled(!connected);
    setTcpEnabled();
    const std::uint8_t link = sensors_.state(port_).linkState;
    btnClose->setEnabled(link == kLinkClosed || link == kLinkConnected || !connected);
}

void TSerialPortConfigDlg::setButton(bool down) {
    SpeedButtonConnect->setChecked(down);
    SpeedButtonConnect->setText(texts_.text("CONFIG_AIS_SERIAL_PORT", down ? "BtnDisconnect" : "BtnConnect"));
}

void TSerialPortConfigDlg::setStatus(int linkState) {
    const char* key = linkState == kLinkConnected ? "Connected" : (linkState == kLinkSearching ? "Connecting" : "Disconnect");
    LabelConnectionStatus->setText(texts_.text("CONFIG_AIS_SERIAL_PORT", key));
}

void TSerialPortConfigDlg::setTcpEnabled() {
    const bool editable = unlocked_ && !tcpActive(sensors_);
    for (QLineEdit* e : edtTcpIp) e->setEnabled(editable);
    edtTcpHost->setEnabled(editable);
    edtTcpPort->setEnabled(editable);
    lblTcpIp->setEnabled(unlocked_);
    lblTcpHost->setEnabled(unlocked_);
    lblTcpPort->setEnabled(unlocked_);
}

void TSerialPortConfigDlg::lblInputSensorDblClick() {
    if (++dblClicks_ % kUnlockClicks == 0) {
        unlocked_ = !unlocked_;
        setTcpEnabled();
    }
}

bool TSerialPortConfigDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblInputSensor && event->type() == QEvent::MouseButtonDblClick) {
        lblInputSensorDblClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TSerialPortConfigDlg::SpeedButtonConnectClick() {
    const bool down = SpeedButtonConnect->isChecked();
    switch (static_cast<InputType>(inputType())) {
    case InputType::Tcp:
        connectTcp();
        break;
    case InputType::Udp:
        connectUdp(down);
        break;
    case InputType::Serial:
        connectSerial(down);
        break;
    }
    refresh();
    Q_EMIT portChanged(port_);
}

void TSerialPortConfigDlg::connectSerial(bool down) {
    SensorPortState& st = sensors_.state(port_);
    SensorPortSettings& s = sensors_.settings(port_);
    sensors_.transport = InputType::Serial;
    sensors_.PortSwitch(port_);
    if (down && st.switchedOn) {
        sensors_.ClosePort(port_);
        const QString typed = cbxComPort->currentText().trimmed();
        if (typed.isEmpty() || typed == QStringLiteral("N/A") ||
            !sensors_.OpenSerialPort(port_, typed, cbxBaudRate->currentIndex())) {
            st.switchedOn = false;
            st.phase = DetectPhase::Finished;
            st.linkState = kLinkClosed;
            prompter_.tell(this, texts_.text("OTHER_MSG", "Error"), texts_.text("OTHER_MSG", "PortOpenError"),
                           Prompter::Icon::Error);
            return;
        }
        s.port = typed.toStdString();
        s.baudRate = kBaudChoiceMembers[static_cast<std::size_t>(std::clamp(cbxBaudRate->currentIndex(), 0, 5))];
        s.parity = 0;
        s.dataBits = 8;
        s.stopBits = 0;
        s.inputType = InputType::Serial;
        s.connect = true;  // a port the user connected opens again at the next start
        st.connectionType = InputType::Serial;
        st.phase = DetectPhase::Idle;
        st.linkState = kLinkConnected;
        st.switchedOn = true;
    } else {
        stopPort(sensors_, port_);
    }
}

void TSerialPortConfigDlg::connectTcp() {
    TcpFields fields;
    for (std::size_t i = 0; i < 4; ++i) {
        fields.ip[i] = edtTcpIp[i]->text();
    }
    fields.host = edtTcpHost->text();
    fields.port = edtTcpPort->text();
    if (toggleTcp(sensors_, fields) == TcpAction::BadFields) {
        // A field left empty or out of range: nothing is connected, and the user is told why.
        prompter_.tell(this, texts_.text("OTHER_MSG", "Error"), texts_.text("SENSOR_LINKS", "TcpAddressError"),
                       Prompter::Icon::Error);
    }
}

void TSerialPortConfigDlg::connectUdp(bool down) {
    if (!down) {
        stopPort(sensors_, port_);
        return;
    }
    if (!startUdp(sensors_, port_, edtUdpPort->text())) {
        prompter_.tell(this, texts_.text("OTHER_MSG", "Error"), texts_.text("SENSOR_LINKS", "UdpOpenError"),
                       Prompter::Icon::Error);
    }
}

bool TSerialPortConfigDlg::connectAtStart(int port) {
    setPort(port);
    SpeedButtonConnect->setChecked(true);
    SpeedButtonConnectClick();
    return sensors_.linkOpen(port_) || (port_ == kAisPort && tcpActive(sensors_));
}

}  // namespace corvane
