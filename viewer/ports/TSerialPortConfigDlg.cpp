// The "Config Serial Port" dialog: pages for a serial port, a TCP connection and UDP input.
#include "TSerialPortConfigDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "texts/LangTexts.h"
#include "PortActions.h"
#include "Prompter.h"
#include "TSysSensorControl.h"

namespace corvane {
namespace {

// Title keys indexed by port number (0 AIS, 1 GPS, 2 MOB).
constexpr std::array<const char*, 3> kTitleKeys{"Config_AIS_Serial_Port", "Config_GPS_Serial_Port", "Config_MOB_Serial_Port"};
// Counted with a modulo, so the 6th, 12th, 18th… double click toggles the TCP lock.
constexpr int kUnlockClicks = 6;

}  // namespace

TSerialPortConfigDlg::TSerialPortConfigDlg(TSysSensorControl& sensors, const LangTexts& texts, Prompter& prompter,
                                           QWidget* parent)
    : QDialog(parent), sensors_(sensors), texts_(texts), prompter_(prompter) {
    setObjectName(QStringLiteral("SerialPortConfigDlg"));
    auto* top = new QVBoxLayout(this);

    auto* inputRow = new QHBoxLayout;
    lblInputSensor = new QLabel(this);
    lblInputSensor->setObjectName(QStringLiteral("lblInputSensor"));
    // The dialog filters the label's events (eventFilter) to catch double clicks, which QLabel
    // offers no signal for.
    lblInputSensor->installEventFilter(this);
    cbxInputSensor = new QComboBox(this);
    cbxInputSensor->setObjectName(QStringLiteral("cbxInputSensor"));
    inputRow->addWidget(lblInputSensor);
    inputRow->addWidget(cbxInputSensor, 1);
    top->addLayout(inputRow);

    pages_ = new QStackedWidget(this);
    // refresh selects the page by the InputType number, so the pages must be added in InputType
    // order (the Page enum).
    fields_ = PortFieldPages::addTo(pages_, true);
    top->addWidget(pages_);

    lblNote = new QLabel(this);
    lblNote->setWordWrap(true);
    top->addWidget(lblNote);

    auto* buttons = new QHBoxLayout;
    LabelConnectionStatus = new QLabel(this);
    LabelConnectionStatus->setObjectName(QStringLiteral("LabelConnectionStatus"));
    SpeedButtonConnect = new QPushButton(this);
    SpeedButtonConnect->setObjectName(QStringLiteral("SpeedButtonConnect"));
    // Checkable so its checked state means "connected"; SpeedButtonConnectClick reads the state
    // the click has just set.
    SpeedButtonConnect->setCheckable(true);
    btnClose = new QPushButton(this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(LabelConnectionStatus, 1);
    buttons->addWidget(SpeedButtonConnect);
    buttons->addWidget(btnClose);
    top->addLayout(buttons);

    // updating_ is set while setPort refills the list, so clearing and adding items does not write
    // an input type into the port's settings.
    connect(cbxInputSensor, &QComboBox::currentIndexChanged, this, [this] {
        if (!updating_) inputChanged();
    });
    connect(SpeedButtonConnect, &QPushButton::clicked, this, &TSerialPortConfigDlg::SpeedButtonConnectClick);
    connect(fields_.btnTcpLock, &QToolButton::clicked, this, &TSerialPortConfigDlg::btnTcpLockClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    // Only changes of the port shown here, and only while the dialog is visible, refresh it.
    connect(&sensors_, &TSysSensorControl::linkChanged, this, [this](int p) {
        if (p == port_ && isVisible()) refresh();
    });
    retranslate();  // the lists are filled when the dialog is set up for a port (setPort)
}

void TSerialPortConfigDlg::retranslate() {
    auto t = [this](const char* section, const char* key) { return texts_.text(section, key); };
    // port_ is 0 until setPort, so before that the AIS title is shown.
    setWindowTitle(t("CONFIG_AIS_SERIAL_PORT", kTitleKeys[static_cast<std::size_t>(port_)]));
    lblInputSensor->setText(t("SENSOR_PORT", "InputSensorPort"));
    fields_.retranslate(texts_);
    lblNote->setText(t("CONFIG_AIS_SERIAL_PORT", "Note"));
    btnClose->setText(t("CONFIG_AIS_SERIAL_PORT", "Close"));
    // refresh sets the button and status texts again in the new language.
    if (isVisible()) refresh();
}

void TSerialPortConfigDlg::setPort(int port) {
    // Any port outside 0..kSensorPortCount-1 falls back to AIS, e.g. 5 gives 0.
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
    // The stored type is looked up by item data, not by index, since each port has a different
    // list: a GPS port stored as Tcp finds nothing (-1) and shows Serial (index 0).
    const int at = cbxInputSensor->findData(static_cast<int>(s.inputType));
    cbxInputSensor->setCurrentIndex(at >= 0 ? at : 0);
    // inputChanged is not run for this selection, so setting the port up never changes its stored
    // settings.
    updating_ = false;

    fillPorts();
    setTcpEnabled();
    refresh();
}

void TSerialPortConfigDlg::fillPorts() {
    const SensorPortSettings& s = sensors_.settings(port_);
    fields_.fillPortList(sensors_.EnumeratePorts().present, QString::fromStdString(s.port));
    fields_.showSettings(s);
}

// Returns the item's InputType number, not its row: on the GPS port UDP is row 1 but data 2. An
// empty list gives 0 (Serial).
int TSerialPortConfigDlg::inputType() const {
    return cbxInputSensor->currentIndex() >= 0 ? cbxInputSensor->currentData().toInt() : 0;
}

void TSerialPortConfigDlg::inputChanged() {
    const int type = inputType();
    // Both the stored settings and the live state take the new type.
    sensors_.settings(port_).inputType = static_cast<InputType>(type);
    sensors_.state(port_).connectionType = static_cast<InputType>(type);
    refresh();
}

QString TSerialPortConfigDlg::statusText() const { return LabelConnectionStatus->text(); }

void TSerialPortConfigDlg::refresh() {
    const int type = inputType();
    // The page follows the type number, so GPS with UDP (data 2) shows the UDP page.
    pages_->setCurrentIndex(type);
    bool connected = false;
    if (type == static_cast<int>(InputType::Tcp)) {
        // For TCP, "connected" means the link is active, which includes connecting; the status
        // reads Connected only when tcpConnected, Searching while active but not yet connected,
        // and Closed otherwise.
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
    fields_.cbxComPort->setEnabled(!connected);
    fields_.cbxBaudRate->setEnabled(!connected);
    fields_.edtUdpPort->setEnabled(!connected);
    fields_.cbxUdpShare->setEnabled(!connected);
    setTcpEnabled();
    const std::uint8_t link = sensors_.state(port_).linkState;
    // Close is disabled only while a port is open and its link state is neither closed nor
    // connected, e.g. while searching.
    btnClose->setEnabled(link == kLinkClosed || link == kLinkConnected || !connected);
}

void TSerialPortConfigDlg::setButton(bool down) {
    SpeedButtonConnect->setChecked(down);
    SpeedButtonConnect->setText(texts_.text("CONFIG_AIS_SERIAL_PORT", down ? "BtnDisconnect" : "BtnConnect"));
}

void TSerialPortConfigDlg::setStatus(int linkState) {
    // Any state other than connected or searching shows the "Disconnect" text.
    const char* key = linkState == kLinkConnected ? "Connected" : (linkState == kLinkSearching ? "Connecting" : "Disconnect");
    LabelConnectionStatus->setText(texts_.text("CONFIG_AIS_SERIAL_PORT", key));
}

void TSerialPortConfigDlg::setTcpEnabled() {
    // The TCP fields are editable only while unlocked and no TCP link is active; unlocked_ is also
    // passed on for the lock button's own look.
    const bool editable = unlocked_ && !tcpActive(sensors_);
    fields_.setTcpEnabled(editable, unlocked_, texts_);
}

void TSerialPortConfigDlg::lblInputSensorDblClick() {
    // dblClicks_ is never reset, so the count runs on across openings of the dialog.
    if (++dblClicks_ % kUnlockClicks == 0) {
        unlocked_ = !unlocked_;
        setTcpEnabled();
    }
}

void TSerialPortConfigDlg::btnTcpLockClick() {
    unlocked_ = !unlocked_;
    setTcpEnabled();
}

bool TSerialPortConfigDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblInputSensor && event->type() == QEvent::MouseButtonDblClick) {
        lblInputSensorDblClick();
        // Returning true consumes the double click, so it goes no further.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TSerialPortConfigDlg::SpeedButtonConnectClick() {
    // down is the state the click has just set: true means the user asks to connect. TCP ignores
    // it, since toggleTcp works out the direction itself.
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
    // Emitted after every click, whether the connect succeeded or not.
    Q_EMIT portChanged(port_);
}

void TSerialPortConfigDlg::connectSerial(bool down) {
    SensorPortState& st = sensors_.state(port_);
    SensorPortSettings& s = sensors_.settings(port_);
    sensors_.transport = InputType::Serial;
    sensors_.PortSwitch(port_);
    // The connect branch runs only when the button is down and the port's switchedOn flag is set
    // after PortSwitch; otherwise the port is stopped.
    if (down && st.switchedOn) {
        // Any open link is closed before the typed port is opened.
        sensors_.ClosePort(port_);
        const QString typed = fields_.cbxComPort->currentText().trimmed();
        // An empty or "N/A" entry is refused without trying to open it. On any failure the state
        // is reset to closed and detection finished, so the refresh after the click shows the
        // button up.
        if (typed.isEmpty() || typed == QStringLiteral("N/A") ||
            !sensors_.OpenSerialPort(port_, typed, fields_.cbxBaudRate->currentIndex())) {
            st.switchedOn = false;
            st.phase = DetectPhase::Finished;
            st.linkState = kLinkClosed;
            prompter_.tell(this, texts_.text("OTHER_MSG", "Error"), serialOpenErrorText(sensors_, port_, typed, texts_),
                           Prompter::Icon::Error);
            return;
        }
        // The line settings besides the speed are the stored ones (the settings file is where an
        // installer sets them for a device that needs them); the dialog keeps them.
        s.port = typed.toStdString();
        // The speed index is clamped to 0..5: no selection (-1) stores kBaudChoiceMembers[0].
        s.baudRate = kBaudChoiceMembers[static_cast<std::size_t>(std::clamp(fields_.cbxBaudRate->currentIndex(), 0, 5))];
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
    // Only BadFields is reported here; any other outcome shows through the refresh that follows
    // the click.
    if (toggleTcp(sensors_, fields_.tcpFields()) == TcpAction::BadFields) {
        // A field left empty or out of range: nothing is connected, and the user is told why.
        prompter_.tell(this, texts_.text("OTHER_MSG", "Error"), texts_.text("SENSOR_LINKS", "TcpAddressError"),
                       Prompter::Icon::Error);
    }
}

void TSerialPortConfigDlg::connectUdp(bool down) {
    // Button up: the UDP input is stopped the same way as a serial port.
    if (!down) {
        stopPort(sensors_, port_);
        return;
    }
    // The typed port text and the share flag go to startUdp unchecked; a failure is told with the
    // UDP error text.
    if (!startUdp(sensors_, port_, fields_.edtUdpPort->text(), fields_.cbxUdpShare->isChecked())) {
        prompter_.tell(this, texts_.text("OTHER_MSG", "Error"), udpOpenErrorText(sensors_, port_, texts_),
                       Prompter::Icon::Error);
    }
}

// Loads the stored settings, then takes the same path as a user's click. For AIS, an active TCP
// link counts as success even while it is still connecting.
bool TSerialPortConfigDlg::connectAtStart(int port) {
    setPort(port);
    // setChecked emits no clicked signal, so the click handler is called directly, exactly once.
    SpeedButtonConnect->setChecked(true);
    SpeedButtonConnectClick();
    return sensors_.linkOpen(port_) || (port_ == kAisPort && tcpActive(sensors_));
}

}  // namespace corvane
