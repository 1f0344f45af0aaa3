// The quick-start wizard: automatic search through ports and speeds, a typed port, TCP or UDP.
#include "TfrmWizardStartup.h"

#include <QCloseEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "texts/LangTexts.h"
#include "ports/PortActions.h"
#include "PortHealth.h"
#include "Prompter.h"
#include "SerialPorts.h"
#include "TComm.h"
#include "TSysSensorControl.h"

namespace corvane {
namespace {

// Indices into pages_. They hold only while the auto page is added before PortFieldPages::addTo
// adds its three pages.
enum WizardPage : int { AutoPage = 0, ManualPage = 1, TcpPage = 2, UdpPage = 3 };
// Number of double clicks on the input label that toggle the TCP fields' lock (see
// lblInputSensorDblClick).
constexpr int kUnlockClicks = 6;
// Search ticks spent at each baud rate. Probes go out on the first and the last tick of each group
// (t % 4 == 0 and t % 4 == 3).
constexpr int kTicksPerRate = 4;
// Highest baud choice index. The search starts here when the stored rate is not a choice, steps
// downward, and wraps back here after index 0.
constexpr int kLastRate = 5;  // 115200

// The connection picture: 0 disconnected, 1 connected, 2 to 7 the dots of a connection under way.
QPixmap connectionFrame(int frame) {
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // Green when connected, grey when disconnected, blue for every animation frame.
    const QColor on = frame == 1 ? QColor(0, 160, 0) : (frame == 0 ? QColor(150, 150, 150) : QColor(0, 90, 200));
    g.setBrush(on);
    g.setPen(Qt::NoPen);
    g.drawRect(1, 10, 8, 12);
    g.drawRect(23, 10, 8, 12);
    if (frame == 1) {
        g.drawRect(9, 15, 14, 2);
    } else if (frame >= 2) {
        // Frames 2 to 7 slide one dot from x 9.0 to 23.0 in steps of 2.8, across the gap between
        // the two plugs (frame 7: 9 + 5 * 2.8 = 23).
        g.drawEllipse(QPointF(9.0 + (frame - 2) * 2.8, 16.0), 2.0, 2.0);
    }
    return p;
}

// A match anywhere in the line counts, so a prefix such as "!AI" is also found after leading
// noise.
bool contains(std::string_view line, std::string_view what) { return line.find(what) != std::string_view::npos; }

}  // namespace

TfrmWizardStartup::TfrmWizardStartup(TSysSensorControl& sensors, const LangTexts& texts, Prompter& prompter,
                                     QWidget* parent)
    : QDialog(parent), sensors_(sensors), texts_(texts), prompter_(prompter) {
    setObjectName(QStringLiteral("frmWizardStartup"));
    // CustomizeWindowHint with only a title hint asks for a title bar without a close button. The
    // window is then closed through btnClose, which updateClose disables while a link is neither
    // closed nor connected.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    resize(594, 463);
    auto* top = new QVBoxLayout(this);
    lblQuickStart = new QLabel(this);
    lblQuickStart->setObjectName(QStringLiteral("lblQuickStart"));
    QFont heading = lblQuickStart->font();
    heading.setPointSize(heading.pointSize() + 6);
    heading.setBold(true);
    lblQuickStart->setFont(heading);
    StaticTextProduct = new QLabel(QStringLiteral("Corvane AIS Viewer"), this);
    StaticTextProduct->setObjectName(QStringLiteral("StaticTextProduct"));
    top->addWidget(lblQuickStart);
    top->addWidget(StaticTextProduct);
    // The note labels are named from 1, matching the 1-based numbering that note(i) reads.
    for (std::size_t i = 0; i < lblNote.size(); ++i) {
        lblNote[i] = new QLabel(this);
        lblNote[i]->setObjectName(QStringLiteral("lblNote%1").arg(i + 1));
        lblNote[i]->setWordWrap(true);
        top->addWidget(lblNote[i]);
    }

    auto* inputRow = new QHBoxLayout;
    lblInputSensor = new QLabel(this);
    lblInputSensor->setObjectName(QStringLiteral("lblInputSensor"));
    // The filter turns a double click on this label into a step towards unlocking the TCP fields.
    lblInputSensor->installEventFilter(this);
    cbxInputSensor = new QComboBox(this);
    cbxInputSensor->setObjectName(QStringLiteral("cbxInputSensor"));
    // Three empty items, one per input. retranslate fills their texts by the InputSerial,
    // InputWiFi and InputUdp indices, so the item order must follow those values.
    cbxInputSensor->addItems({QString(), QString(), QString()});
    RadioButtonConnectionModeManual = new QRadioButton(this);
    RadioButtonConnectionModeManual->setObjectName(QStringLiteral("RadioButtonConnectionModeManual"));
    RadioButtonConnectionModeAuto = new QRadioButton(this);
    RadioButtonConnectionModeAuto->setObjectName(QStringLiteral("RadioButtonConnectionModeAuto"));
    inputRow->addWidget(lblInputSensor);
    inputRow->addWidget(cbxInputSensor, 1);
    inputRow->addWidget(RadioButtonConnectionModeAuto);
    inputRow->addWidget(RadioButtonConnectionModeManual);
    top->addLayout(inputRow);

    pages_ = new QStackedWidget(this);
    auto* autoPage = new QWidget(pages_);
    auto* ag = new QGridLayout(autoPage);
    LabelAutoComPort = new QLabel(autoPage);
    LabelAutoBaudRate = new QLabel(autoPage);
    EditAutoDetectComPort = new QLineEdit(autoPage);
    EditAutoDetectComPort->setObjectName(QStringLiteral("EditAutoDetectComPort"));
    // Read-only, because the search writes the port it is trying here.
    EditAutoDetectComPort->setReadOnly(true);
    EditAutoDetectBaudRate = new QLineEdit(autoPage);
    EditAutoDetectBaudRate->setObjectName(QStringLiteral("EditAutoDetectBaudRate"));
    EditAutoDetectBaudRate->setReadOnly(true);
    ag->addWidget(LabelAutoComPort, 0, 0);
    ag->addWidget(EditAutoDetectComPort, 0, 1);
    ag->addWidget(LabelAutoBaudRate, 1, 0);
    ag->addWidget(EditAutoDetectBaudRate, 1, 1);
    pages_->addWidget(autoPage);

    fields_ = PortFieldPages::addTo(pages_, false);  // pages 1 manual, 2 TCP, 3 UDP
    top->addWidget(pages_);

    auto* statusRow = new QHBoxLayout;
    ImageConnectTwoWay = new QLabel(this);
    ImageConnectTwoWay->setObjectName(QStringLiteral("ImageConnectTwoWay"));
    ImageConnectTwoWay->setFixedSize(32, 32);
    LabelConnectDeviceType = new QLabel(QStringLiteral("AIS"), this);
    LabelConnectDeviceType->setObjectName(QStringLiteral("LabelConnectDeviceType"));
    LabelConnectDeviceType->setStyleSheet(QStringLiteral("color: #ff007f; font-weight: bold"));
    LabelConnectionStatus = new QLabel(this);
    LabelConnectionStatus->setObjectName(QStringLiteral("LabelConnectionStatus"));
    SpeedButtonConnect = new QPushButton(this);
    SpeedButtonConnect->setObjectName(QStringLiteral("SpeedButtonConnect"));
    // The checked state is the wanted link state that connectNetwork reads for UDP. setButton
    // keeps the text and the state in step.
    SpeedButtonConnect->setCheckable(true);
    statusRow->addWidget(LabelConnectDeviceType);
    statusRow->addWidget(ImageConnectTwoWay);
    statusRow->addWidget(LabelConnectionStatus, 1);
    statusRow->addWidget(SpeedButtonConnect);
    top->addLayout(statusRow);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    top->addWidget(Memo1, 1);
    btnClose = new QPushButton(this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    top->addWidget(btnClose, 0, Qt::AlignRight);

    Timer1 = new QTimer(this);
    // The search tick. Each baud rate is tried for kTicksPerRate ticks, which is four seconds at
    // this default; setTickInterval can shorten it.
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TfrmWizardStartup::Timer1Timer);
    TimerConnection = new QTimer(this);
    // Drives the connecting animation and watches for the link to come up.
    TimerConnection->setInterval(200);
    connect(TimerConnection, &QTimer::timeout, this, &TfrmWizardStartup::TimerConnectionTimer);

    // activated fires only on a user's choice, not on setCurrentIndex, so FormShow restoring the
    // stored input does not write it back through inputChanged.
    connect(cbxInputSensor, &QComboBox::activated, this, [this] { inputChanged(); });
    connect(RadioButtonConnectionModeAuto, &QRadioButton::clicked, this, [this] { RadioButtonClick(true); });
    connect(RadioButtonConnectionModeManual, &QRadioButton::clicked, this, [this] { RadioButtonClick(false); });
    // A click always counts as the user's. Internal callers pass false, which changes the memo
    // text and keeps the stored connect flag on failure.
    connect(SpeedButtonConnect, &QPushButton::clicked, this, [this] { SpeedButtonConnectClick(true); });
    connect(fields_.btnTcpLock, &QToolButton::clicked, this, &TfrmWizardStartup::btnTcpLockClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmWizardStartup::btnCloseClick);
    // The TCP link the wizard started reports its end here.
    connect(&sensors_, &TSysSensorControl::linkChanged, this, [this](int port) {
        // Refreshes the button and status only for a network input while the wizard is shown;
        // serial links are followed by the search and the connect path.
        if (port == kAisPort && isVisible() && input() != InputSerial) tcpPageSetup();
    });

    // Ports plugged in or pulled out, for the whole run of the program.
    watcher_ = new SerialPortWatcher(this);
    connect(watcher_, &SerialPortWatcher::portArrived, this, [this](const QString&) { portArrived(); });
    connect(watcher_, &SerialPortWatcher::portRemoved, this, [this](const QString&) { portRemoved(); });
    watcher_->start();

    retranslate(texts_.text("QUICK_START", "QuickStart"));
    // The dialog starts with the grey disconnected picture until setStatus or the animation
    // replaces it.
    ImageConnectTwoWay->setPixmap(connectionFrame(0));
}

TfrmWizardStartup::~TfrmWizardStartup() = default;

void TfrmWizardStartup::retranslate(const QString& heading) {
    auto t = [this](const char* section, const char* key) { return texts_.text(section, key); };
    setWindowTitle(t("QUICK_START", "QuickStart"));
    lblQuickStart->setText(heading);
    lblInputSensor->setText(t("SENSOR_PORT", "InputSensorPort") + QStringLiteral(" : "));
    cbxInputSensor->setItemText(InputSerial, t("SENSOR_LINKS", "Input_Serial"));
    cbxInputSensor->setItemText(InputWiFi, t("SENSOR_LINKS", "Input_WiFi"));
    cbxInputSensor->setItemText(InputUdp, t("SENSOR_LINKS", "Input_Udp"));
    RadioButtonConnectionModeAuto->setText(t("QUICK_START", "Auto"));
    RadioButtonConnectionModeManual->setText(t("QUICK_START", "Manual"));
    LabelAutoComPort->setText(t("SENSOR_PORT", "Serial_Port"));
    LabelAutoBaudRate->setText(t("SENSOR_PORT", "Baud_Rate"));
    fields_.retranslate(texts_);
    btnClose->setText(t("QUICK_START", "Close"));
    // The note texts depend on the current input and mode, so setNotes runs again to follow the
    // language change.
    setNotes();
}

QString TfrmWizardStartup::memoText() const { return Memo1->toPlainText(); }
QString TfrmWizardStartup::statusText() const { return LabelConnectionStatus->text(); }
QString TfrmWizardStartup::autoPortText() const { return EditAutoDetectComPort->text(); }
QString TfrmWizardStartup::autoBaudText() const { return EditAutoDetectBaudRate->text(); }
QString TfrmWizardStartup::note(int i) const {
    // Any number outside 1 to 4 gives an empty text instead of indexing past the labels.
    return (i >= 1 && i <= 4) ? lblNote[static_cast<std::size_t>(i - 1)]->text() : QString();
}
bool TfrmWizardStartup::searchTimerActive() const { return Timer1->isActive(); }
// At least 1 ms, since a zero interval would make the timer fire on every pass of the event loop.
void TfrmWizardStartup::setTickInterval(int ms) { Timer1->setInterval(std::max(ms, 1)); }
// currentIndex is -1 when nothing is selected; the clamp makes that read as the first item.
int TfrmWizardStartup::input() const { return std::max(cbxInputSensor->currentIndex(), 0); }
void TfrmWizardStartup::memo(const QString& line) { Memo1->appendPlainText(line); }

void TfrmWizardStartup::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TfrmWizardStartup::closeEvent(QCloseEvent* event) {
    // Any close stops the search and the animation, also a close that does not come from
    // btnCloseClick. portsChanged then lets the owner read the port state the wizard may have
    // changed.
    Timer1->stop();
    TimerConnection->stop();
    QDialog::closeEvent(event);
    Q_EMIT portsChanged();
}

bool TfrmWizardStartup::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblInputSensor && event->type() == QEvent::MouseButtonDblClick) {
        lblInputSensorDblClick();
        // The double click is consumed so the label does nothing else with it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ---- Showing and pages ------------------------------------------------------------------------------

void TfrmWizardStartup::FormShow() {
    // Each showing points the sensor control at the AIS port and sets its owner to 1 before the
    // lists and settings are read.
    sensors_.configuredPort = kAisPort;
    sensors_.owner = 1;
    fillPortList();
    fillFromSettings();
    const SensorPortSettings& s = sensors_.settings(kAisPort);
    const SerialPortLists& lists = sensors_.portLists();
    // With no ports present, or none that can be opened, the auto fields show N/A instead of a
    // port that could not be tried.
    if (lists.present.isEmpty()) {
        EditAutoDetectComPort->setText(QStringLiteral("N/A"));
        EditAutoDetectBaudRate->setText(QStringLiteral("N/A"));
    } else if (lists.openable.isEmpty()) {
        EditAutoDetectComPort->setText(QStringLiteral("N/A"));
        EditAutoDetectBaudRate->setText(QStringLiteral("N/A"));
    } else {
        EditAutoDetectComPort->setText(QString::fromStdString(s.port));
        EditAutoDetectBaudRate->setText(fields_.cbxBaudRate->currentText());
    }
    const int type = static_cast<int>(s.inputType);
    // Stored input types 1 and 2 select the WiFi and UDP items; any other value shows the serial
    // input.
    cbxInputSensor->setCurrentIndex(type == 1 ? InputWiFi : (type == 2 ? InputUdp : InputSerial));
    setNotes();
    if (input() == InputSerial) {
        serialPageSetup();
    } else {
        tcpPageSetup();
    }
    // The TCP fields follow the lock state. unlocked_ is a member, so the lock carries over to the
    // next showing.
    fields_.setTcpEnabled(unlocked_, unlocked_, texts_);
}

void TfrmWizardStartup::fillPortList() {
    const SerialPortLists& lists = sensors_.EnumeratePorts();
    // Refills the port box from the ports present now. Callers read portLists() after this call.
    fields_.fillPortList(lists.present, fields_.cbxComPort->currentText());
}

void TfrmWizardStartup::fillFromSettings() {
    const SensorPortSettings& s = sensors_.settings(kAisPort);
    // An empty stored port leaves the box's current choice alone.
    if (!s.port.empty()) {
        fields_.cbxComPort->setCurrentText(QString::fromStdString(s.port));
    }
    fields_.showSettings(s);
}

void TfrmWizardStartup::setNotes() {
    auto q = [this](const char* key) { return texts_.text("QUICK_START", key); };
    const int in = input();
    if (in == InputWiFi) {
        lblNote[0]->setText(QStringLiteral("1. ") + q("TcpConnect1"));
        lblNote[1]->setText(QStringLiteral("2. ") + q("TcpConnect2"));
        lblNote[2]->clear();
        lblNote[3]->clear();
    } else if (in == InputUdp) {
        lblNote[0]->setText(texts_.text("SENSOR_LINKS", "UdpNote"));
        lblNote[1]->clear();
        lblNote[2]->clear();
        lblNote[3]->clear();
    } else if (sensors_.autoMode) {
        lblNote[0]->setText(q("AutoManualConnect"));
        lblNote[1]->setText(q("AutoConnect"));
        lblNote[2]->setText(q("AutoConnectNote1"));
        lblNote[3]->setText(q("AutoConnectNote2"));
    } else {
        lblNote[0]->setText(q("AutoManualConnect"));
        lblNote[1]->setText(q("ManualConnect"));
        lblNote[2]->setText(q("ManualConnectNote"));
        lblNote[3]->clear();
    }
    // Note three is always navy, even when it is empty.
    lblNote[2]->setStyleSheet(QStringLiteral("color: navy"));
}

void TfrmWizardStartup::RadioButtonClick(bool autoMode) {
    // The mode is stored before anything else because the search reads autoMode on every tick.
    sensors_.autoMode = autoMode;
    RadioButtonConnectionModeAuto->setChecked(autoMode);
    RadioButtonConnectionModeManual->setChecked(!autoMode);
    fillFromSettings();
    auto q = [this](const char* key) { return texts_.text("QUICK_START", key); };
    lblNote[0]->setText(q("AutoManualConnect"));
    if (autoMode) {
        pages_->setCurrentIndex(AutoPage);
        // The auto fields are cleared so that they show only what the next search tries.
        EditAutoDetectComPort->clear();
        EditAutoDetectBaudRate->clear();
        lblNote[1]->setText(q("AutoConnect"));
        lblNote[2]->setText(q("AutoConnectNote2"));
    } else {
        pages_->setCurrentIndex(ManualPage);
        lblNote[1]->setText(q("ManualConnect"));
        lblNote[2]->setText(q("ManualConnectNote"));
        lblNote[3]->clear();
    }
    lblNote[2]->setStyleSheet(QStringLiteral("color: navy"));
}

void TfrmWizardStartup::inputChanged() {
    const int in = input();
    const InputType type = in == InputWiFi ? InputType::Tcp : (in == InputUdp ? InputType::Udp : InputType::Serial);
    // The choice goes both into the stored settings and into the live port state, so it is kept
    // and also used by the next connect.
    sensors_.settings(kAisPort).inputType = type;
    sensors_.state(kAisPort).connectionType = type;
    setNotes();
    if (in == InputSerial) {
        serialPageSetup();
    } else {
        tcpPageSetup();
    }
}

// Locks or frees the choices that must not change while a serial link is up or a search is
// running.
void TfrmWizardStartup::setInputsEnabled(bool on) {
    cbxInputSensor->setEnabled(on);
    RadioButtonConnectionModeAuto->setEnabled(on);
    RadioButtonConnectionModeManual->setEnabled(on);
    fields_.cbxComPort->setEnabled(on);
    fields_.cbxBaudRate->setEnabled(on);
    fields_.edtUdpPort->setEnabled(on);
    fields_.cbxUdpShare->setEnabled(on);
}

void TfrmWizardStartup::setButton(bool down) {
    SpeedButtonConnect->setChecked(down);
    SpeedButtonConnect->setText(texts_.text("CONFIG_AIS_SERIAL_PORT", down ? "BtnDisconnect" : "BtnConnect"));
}

void TfrmWizardStartup::setStatus(int which) {
    static constexpr std::array<const char*, 3> kKeys{"Disconnect", "Connecting", "Connected"};
    // Values outside 0 to 2 are clamped for the text, so 0 reads as disconnected, 1 as connecting
    // and 2 as connected.
    LabelConnectionStatus->setText(texts_.text("CONFIG_AIS_SERIAL_PORT", kKeys[static_cast<std::size_t>(std::clamp(which, 0, 2))]));
    LabelConnectionStatus->setEnabled(which != 0);
    LabelConnectionStatus->setStyleSheet(which == 2 ? QStringLiteral("color: #0066cc") : QString());
    // Any non-zero state shows the connected picture. The moving dots come only from
    // TimerConnectionTimer.
    ImageConnectTwoWay->setPixmap(connectionFrame(which == 0 ? 0 : 1));
}

void TfrmWizardStartup::updateClose() {
    const std::uint8_t link = sensors_.state(kAisPort).linkState;
    // Close is offered only in a settled state, with the link either closed or connected, not
    // during a search or while a connection is being made.
    btnClose->setEnabled(link == kLinkClosed || link == kLinkConnected);
}

void TfrmWizardStartup::reset() {
    // Runs before every serial connect attempt, so each attempt starts at tick 0 with both timers
    // stopped and the inputs free.
    tickCount_ = 0;
    EditAutoDetectComPort->clear();
    EditAutoDetectBaudRate->clear();
    SensorPortState& st = sensors_.state(kAisPort);
    st.connectionType = InputType::Serial;
    st.phase = DetectPhase::Finished;
    st.linkState = kLinkClosed;
    Timer1->stop();
    TimerConnection->stop();
    setStatus(0);
    setInputsEnabled(true);
}

void TfrmWizardStartup::serialPageSetup() {
    // Shows the manual page unless the check below finds an open serial link, in which case the
    // auto page shows that link's port and rate.
    pages_->setCurrentIndex(ManualPage);
    const SensorPortSettings& s = sensors_.settings(kAisPort);
    // linkState alone is not enough; the serial port must also actually be open.
    if (sensors_.state(kAisPort).linkState == kLinkConnected && sensors_.serialOpen(kAisPort)) {
        pages_->setCurrentIndex(AutoPage);
        EditAutoDetectComPort->setText(QString::fromStdString(s.port));
        const int choice = baudChoiceOfMember(s.baudRate);
        // A stored rate that is not one of the choices shows the text of the last choice.
        EditAutoDetectBaudRate->setText(QString::fromLatin1(kBaudChoiceTexts[static_cast<std::size_t>(choice >= 0 ? choice : kLastRate)]));
        setButton(true);
        RadioButtonConnectionModeManual->setChecked(true);
        sensors_.autoMode = false;
        setInputsEnabled(false);
        setStatus(2);
    } else if (!Timer1->isActive()) {
        reset();
        RadioButtonConnectionModeManual->setChecked(true);
        sensors_.autoMode = false;
        setButton(false);
    }
    if (!s.port.empty()) {
        fields_.cbxComPort->setCurrentText(QString::fromStdString(s.port));
    }
    updateClose();
}

void TfrmWizardStartup::tcpPageSetup() {
    pages_->setCurrentIndex(input() == InputUdp ? UdpPage : TcpPage);
    bool down = false;
    // UDP: the button is down while the UDP port is open. TCP: connected shows status 2 and a
    // connection still being made shows 1, both with the button down.
    if (input() == InputUdp) {
        down = sensors_.udpOpen(kAisPort);
        setStatus(down ? 2 : 0);
    } else if (sensors_.tcpConnected()) {
        down = true;
        setStatus(2);
    } else if (tcpActive(sensors_)) {
        down = true;
        setStatus(1);
    } else {
        setStatus(0);
    }
    setButton(down);
    // While a network link is up or starting, the input choice and the UDP fields are locked.
    cbxInputSensor->setEnabled(!down);
    fields_.edtUdpPort->setEnabled(!down);
    fields_.cbxUdpShare->setEnabled(!down);
    updateClose();
}

// ---- Connecting ---------------------------------------------------------------------------------------

void TfrmWizardStartup::connectNetwork() {
    if (input() == InputUdp) {
        // A checkable button has already toggled when clicked is emitted, so checked means the
        // user asks to open.
        if (SpeedButtonConnect->isChecked()) {
            if (!startUdp(sensors_, kAisPort, fields_.edtUdpPort->text(), fields_.cbxUdpShare->isChecked())) {
                prompter_.tell(this, texts_.text("OTHER_MSG", "Error"), udpOpenErrorText(sensors_, kAisPort, texts_),
                               Prompter::Icon::Error);
            }
        } else {
            stopPort(sensors_, kAisPort);
        }
    } else {
        if (toggleTcp(sensors_, fields_.tcpFields()) == TcpAction::BadFields) {
            prompter_.tell(this, texts_.text("OTHER_MSG", "Error"), texts_.text("SENSOR_LINKS", "TcpAddressError"),
                           Prompter::Icon::Error);
        } else if (tcpActive(sensors_)) {
            // A TCP connection still being made is followed by TimerConnection, which animates
            // until the link opens or the attempt ends.
            TimerConnection->start();
        }
    }
    // Button and status are refreshed from the real link state whatever happened, so a failed open
    // shows the button up again.
    tcpPageSetup();
    Q_EMIT portsChanged();
}

void TfrmWizardStartup::SpeedButtonConnectClick(bool fromUser) {
    if (input() != InputSerial) {
        connectNetwork();
        return;
    }
    SensorPortState& st = sensors_.state(kAisPort);
    sensors_.transport = InputType::Serial;
    reset();
    // The branches below act on switchedOn as PortSwitch leaves it. On starts a search or opens
    // the typed port; off takes the disconnect branch at the end.
    sensors_.PortSwitch(kAisPort);
    // Phase Idle is what makes lineHook(std::nullopt) below start a fresh search.
    st.phase = DetectPhase::Idle;
    st.linkState = kLinkClosed;
    if (st.switchedOn && sensors_.autoMode) {
        // Automatic search through every free port at every speed.
        fillPortList();
        // Called without a line while the phase is Idle, lineHook switches the state to Searching
        // and zeroes the tick count, so the direct Timer1Timer call runs tick 0.
        lineHook(std::nullopt);
        if (fields_.cbxComPort->count() > 0) fields_.cbxComPort->setCurrentIndex(0);
        const QStringList& openable = sensors_.portLists().openable;
        if (openable.isEmpty()) {
            EditAutoDetectComPort->setText(QStringLiteral("N/A"));
            EditAutoDetectBaudRate->setText(QStringLiteral("N/A"));
        } else {
            EditAutoDetectComPort->setText(openable.front());
            EditAutoDetectBaudRate->setText(QStringLiteral("115200"));
        }
        fillFromSettings();
        memo(QStringLiteral("Detecting AIS ... "));
        // Runs tick 0 at once instead of a second later. If that tick finds no openable port it
        // ends the phase, and the timers are not started.
        Timer1Timer();
        if (st.phase == DetectPhase::Searching) {
            Timer1->start();
            TimerConnection->start();
        }
    } else if (st.switchedOn) {
        // A typed port: it must name a device; one that is not free asks first.
        fillPortList();
        const QString typed = fields_.cbxComPort->currentText().trimmed();
        // A typed name that matches no device is refused before anything is closed.
        if (!serialPortExists(sensors_, typed)) {
            st.switchedOn = false;
            setButton(false);
            prompter_.tell(this, texts_.text("OTHER_MSG", "Error"), texts_.text("OTHER_MSG", "PortOpenError"),
                           Prompter::Icon::Error);
            return;
        }
        // A port that exists but is not in the openable list is opened only if the user agrees.
        if (!sensors_.portLists().openable.contains(typed) &&
            !prompter_.ask(this, texts_.text("OTHER_MSG", "Warning"), texts_.text("OTHER_MSG", "CheckPortError"),
                           Prompter::Icon::Warning, false)) {
            st.switchedOn = false;
            setButton(false);
            return;
        }
        // The old link is closed before the typed port is opened, even when it is the same port.
        sensors_.ClosePort(kAisPort);
        // The AIS device speaks IEC 61162-1 (8N1), which the wizard stores with the port and rate.
        if (!sensors_.OpenSerialPort(kAisPort, typed, fields_.cbxBaudRate->currentIndex(), LineFraming::Nmea)) {
            st.switchedOn = false;
            st.phase = DetectPhase::Finished;
            st.linkState = kLinkClosed;
            setButton(false);
            prompter_.tell(this, texts_.text("OTHER_MSG", "Error"), texts_.text("OTHER_MSG", "PortOpenError"),
                           Prompter::Icon::Error);
            return;
        }
        st.switchedOn = true;
        SensorPortSettings& s = sensors_.settings(kAisPort);
        s.port = typed.toStdString();
        // The baud box index is clamped to 0 to kLastRate before it indexes kBaudChoiceMembers.
        s.baudRate = kBaudChoiceMembers[static_cast<std::size_t>(std::clamp(fields_.cbxBaudRate->currentIndex(), 0, kLastRate))];
        s.parity = 0;
        s.dataBits = 8;
        s.stopBits = 0;
        s.inputType = InputType::Serial;
        s.connect = true;  // opened again at the next start
        memo(QStringLiteral("AIS Connected"));
        st.phase = DetectPhase::Finished;
        st.linkState = kLinkConnected;
        setStatus(2);
    }
    // Both branches above leave switchedOn set. The tail either locks the window for a live link
    // or resets it to manual and disconnected.
    if (st.switchedOn) {
        updateClose();
        setButton(true);
        setInputsEnabled(false);
    } else {
        sensors_.autoMode = false;
        pages_->setCurrentIndex(ManualPage);
        RadioButtonConnectionModeManual->setChecked(true);
        setButton(false);
        Timer1->stop();
        TimerConnection->stop();
        setInputsEnabled(true);
        updateClose();
        setStatus(0);
        // fromUser separates a user's disconnect from a failed connect. Only a user's disconnect
        // clears the stored connect flag.
        memo(fromUser ? QStringLiteral("AIS Disconnected") : QStringLiteral("Fail to connect AIS "));
        memo(QString());
        if (fromUser) sensors_.settings(kAisPort).connect = false;
    }
    Q_EMIT portsChanged();
}

void TfrmWizardStartup::btnCloseClick() {
    SensorPortState& st = sensors_.state(kAisPort);
    // A search that is still running is first ended through SpeedButtonConnectClick(false), as if
    // the button had been released.
    if (input() == InputSerial && sensors_.autoMode && st.phase == DetectPhase::Searching) {
        SpeedButtonConnectClick(false);
    }
    // The phase is set to Finished in every case, so any tick that still arrives only counts.
    st.phase = DetectPhase::Finished;
    close();
    Timer1->stop();
    TimerConnection->stop();
}

// ---- The search ----------------------------------------------------------------------------------------

void TfrmWizardStartup::Timer1Timer() {
    SensorPortState& st = sensors_.state(kAisPort);
    // A finished search only counts ticks.
    if (st.phase == DetectPhase::Finished) {
        ++tickCount_;
        return;
    }
    if (st.phase == DetectPhase::Idle) {
        if (st.linkState == kLinkClosed || st.linkState == kLinkSearching) {
            SpeedButtonConnectClick(false);
            st.phase = DetectPhase::Idle;
            st.linkState = kLinkClosed;
        }
        ++tickCount_;
        return;
    }
    if (sensors_.autoMode) {
        const QStringList& openable = sensors_.portLists().openable;
        if (tickCount_ == 0) {
            // The limit is fixed at tick 0: 24 ticks per port are six rates of kTicksPerRate ticks
            // each, plus 3. With 2 openable ports, ticks 0 to 51 search and tick 52 times out.
            searchLimit_ = 24 * static_cast<int>(openable.size()) + 3;
            // With no port to try, the search ends at once with a warning. The caller then sees
            // phase Finished and starts no timers.
            if (openable.isEmpty()) {
                st.phase = DetectPhase::Finished;
                st.linkState = kLinkClosed;
                Timer1->stop();
                prompter_.tell(this, texts_.text("OTHER_MSG", "Warning"), texts_.text("OTHER_MSG", "NoSerialPortExist"),
                               Prompter::Icon::Warning);
                ++tickCount_;
                return;
            }
        }
        if (tickCount_ <= searchLimit_) {
            searchStep(tickCount_);
        } else {
            st.phase = DetectPhase::Finished;
            st.linkState = kLinkClosed;
            Timer1->stop();
            prompter_.tell(this, texts_.text("OTHER_MSG", "Error"), texts_.text("OTHER_MSG", "AutoDetectTimeOut"),
                           Prompter::Icon::Error);
        }
    }
    // The count is raised after searchStep, so between ticks tickCount_ is one ahead of the last
    // tick run.
    ++tickCount_;
}

void TfrmWizardStartup::sendProbes() {
    // Both probes go out together, on the first and on the last tick of each rate.
    sensors_.SendAisProbe();
    sensors_.SendDbgProbe(99, 0);
}

void TfrmWizardStartup::searchStep(int t) {
    // A link that lineHook confirmed between ticks ends the stepping.
    if (sensors_.state(kAisPort).linkState == kLinkConnected) {
        return;
    }
    const QStringList& openable = sensors_.portLists().openable;
    const SensorPortSettings& s = sensors_.settings(kAisPort);
    // Tick 0 starts at the stored port and rate. The port's position in the openable list is used
    // (0 if it is absent), and the rate's choice index (kLastRate if the rate is not a choice).
    if (t == 0) {
        const auto at = openable.indexOf(QString::fromStdString(s.port));
        portPosition_ = at >= 0 ? static_cast<int>(at) : 0;
        fields_.cbxComPort->setCurrentText(QString::fromStdString(s.port));
        const int choice = baudChoiceOfMember(s.baudRate);
        rateIndex_ = choice >= 0 ? choice : kLastRate;
    }
    // A new rate begins every kTicksPerRate ticks: at t 0, 4, 8 and so on.
    if (t % kTicksPerRate == 0) {
        if (t > 0) {
            // The time of the rate is over. Data seen at it (also a reply to its probes, which
            // comes after its last line check) finds the device at this rate; otherwise nothing
            // seen at it may confirm the next one.
            if (sensors_.state(kAisPort).linkState == kLinkDataSeen) {
                completeSearch();
                return;
            }
            sensors_.state(kAisPort).linkState = kLinkSearching;
            gpsSeen_ = false;
        }
        fields_.cbxBaudRate->setCurrentIndex(rateIndex_);
        EditAutoDetectBaudRate->setText(fields_.cbxBaudRate->currentText());
        if (TComm* c = sensors_.comm(kAisPort)) {
            c->SetBaudRate(*BaudRateFromIndex(kBaudChoiceMembers[static_cast<std::size_t>(rateIndex_)]));
        }
        // A new port is taken on tick 0 and whenever the rate comes back to the top. Example:
        // stored rate index 2 on port A. Ticks 0, 4 and 8 try A at 2, 1 and 0, and tick 12 takes
        // the next port at 5.
        if (rateIndex_ == kLastRate || t == 0) {
            // After the last port the search wraps back to the first, so it cycles until the tick
            // limit.
            if (portPosition_ >= static_cast<int>(openable.size())) {
                portPosition_ = 0;
            }
            const QString name = openable.value(portPosition_);
            sensors_.comm(kAisPort)->Close();
            // A failed open leaves the port box unchanged, but the position still moves on to the
            // next name.
            if (sensors_.OpenSerialPort(kAisPort, name, rateIndex_, LineFraming::Nmea)) {
                fields_.cbxComPort->setCurrentText(name);
            }
            ++portPosition_;
            EditAutoDetectComPort->setText(fields_.cbxComPort->currentText());
        }
        sendProbes();
        // The next rate is one lower, wrapping from 0 back to kLastRate.
        rateIndex_ = rateIndex_ == 0 ? kLastRate : rateIndex_ - 1;
    }
    // The second probe goes out on the rate's last tick (t 3, 7, 11 and so on), while that rate
    // still holds.
    if (t % kTicksPerRate == 3) {
        sendProbes();
    }
}

void TfrmWizardStartup::lineHook(std::optional<std::string_view> line, int port) {
    SensorPortState& ais = sensors_.state(kAisPort);
    // While Idle, a call without a line is the start signal and sets Searching at tick 0. Lines
    // that arrive while Idle are ignored.
    if (ais.phase == DetectPhase::Idle) {
        if (!line) {
            if (ais.linkState == kLinkClosed || ais.linkState == kLinkSearching) {
                ais.connectionType = InputType::Serial;
                ais.phase = DetectPhase::Finished;
                ais.linkState = kLinkClosed;
            }
            ais.phase = DetectPhase::Searching;
            ais.linkState = kLinkSearching;
            gpsSeen_ = false;
            tickCount_ = 0;
        }
        return;
    }
    // Only the port being searched speaks for it: a separate GPS receiver's lines say nothing
    // about the AIS port's speed.
    if (ais.phase != DetectPhase::Searching || !line || port != kAisPort) {
        return;
    }
    // A line at the wrong speed is noise, and noise can hold any characters: only a sentence
    // whose checksum holds (or the device's own end-of-block marker) shows the device's data.
    const bool valid = PortHealth::validSentence(*line);
    // An AIS sentence marks data as seen. A GPS sentence only notes that GPS comes from the same
    // port.
    if (valid && contains(*line, "!AI")) {
        ais.linkState = kLinkDataSeen;
    } else if (valid && contains(*line, "$GP")) {
        gpsSeen_ = true;
    } else if ((valid && contains(*line, "$PVXQ,R,TXT,PROD. INFO. BEGIN*")) || contains(*line, "[END OF STATIC DATA]")) {
        ais.linkState = kLinkDataSeen;
    }
    if (ais.linkState != kLinkDataSeen) {
        return;
    }
    // A transponder that also gives its GPS is recognised at once; a receiver in the last second
    // of the rate (the search tick completes it when the rate's time is over).
    if (gpsSeen_ || tickCount_ % kTicksPerRate == 3) {
        completeSearch();
    }
}

void TfrmWizardStartup::completeSearch() {
    SensorPortState& ais = sensors_.state(kAisPort);
    SensorPortSettings& s = sensors_.settings(kAisPort);
    // The boxes hold the port and rate that searchStep set last, which are the ones being tried.
    s.port = fields_.cbxComPort->currentText().toStdString();
    s.baudRate = kBaudChoiceMembers[static_cast<std::size_t>(std::clamp(fields_.cbxBaudRate->currentIndex(), 0, kLastRate))];
    s.parity = 0;
    s.dataBits = 8;
    s.stopBits = 0;
    s.inputType = InputType::Serial;
    s.connect = true;  // the port found is opened again at the next start
    memo(QStringLiteral("Found AIS ... "));
    if (gpsSeen_) {
        SensorPortState& gps = sensors_.state(kGpsPort);
        // A GPS port that is open on a device of its own keeps it.
        if (!sensors_.linkOpen(kGpsPort)) {
            gps.linkState = kLinkConnected;
            SensorPortSettings& g = sensors_.settings(kGpsPort);
            // The GPS takes the AIS port and rate, since its sentences came over the same line.
            g.port = s.port;
            g.baudRate = s.baudRate;
        }
        memo(QStringLiteral("Found GPS ... "));
    }
    memo(QString());
    Memo1->setVisible(true);
    // Counting restarts so that a later search begins at tick 0.
    tickCount_ = 0;
    ais.linkState = kLinkConnected;
    ais.phase = DetectPhase::Finished;
    Timer1->stop();
    updateClose();
    Q_EMIT portsChanged();
}

void TfrmWizardStartup::TimerConnectionTimer() {
    const SensorPortState& st = sensors_.state(kAisPort);
    const bool serial = input() == InputSerial;
    // Serial input uses the search's link state; network input uses whether the link is open.
    const bool connected = serial ? st.linkState == kLinkConnected : sensors_.linkOpen(kAisPort);
    if (connected) {
        setStatus(2);
        animStep_ = 2;
        Timer1->stop();
        TimerConnection->stop();
        if (serial) {
            EditAutoDetectComPort->setText(QString::fromStdString(sensors_.settings(kAisPort).port));
        }
        updateClose();
        Q_EMIT portsChanged();
        return;
    }
    // A network attempt that is no longer active has failed or been closed, so the timers stop and
    // the page shows the real state.
    if (!serial && !tcpActive(sensors_)) {
        Timer1->stop();
        TimerConnection->stop();
        tcpPageSetup();
        return;
    }
    // The dot bounces 2, 3 … 7, 6 … 2, one frame every 200 ms. The clamp holds the frame in range
    // whatever animStep_ starts at.
    animStep_ += animUp_ ? 1 : -1;
    if (animStep_ >= 7) animUp_ = false;
    if (animStep_ <= 2) animUp_ = true;
    animStep_ = std::clamp(animStep_, 2, 7);
    ImageConnectTwoWay->setPixmap(connectionFrame(animStep_));
    blinkStep_ = (blinkStep_ + 1) % 8;
    LabelConnectionStatus->setEnabled(true);
    LabelConnectionStatus->setText(texts_.text("CONFIG_AIS_SERIAL_PORT", "Connecting"));
    // blinkStep_ counts 0 to 7, and the text is red for three of every eight steps: 600 ms in each
    // 1.6 s.
    LabelConnectionStatus->setStyleSheet(blinkStep_ <= 2 ? QStringLiteral("color: red") : QString());
}

void TfrmWizardStartup::showProductInfo(const QStringList& lines) {
    // The memo is made visible in case it was hidden, then each line is appended.
    Memo1->setVisible(true);
    for (const QString& l : lines) {
        memo(l);
    }
}

void TfrmWizardStartup::lblInputSensorDblClick() {
    // Every sixth double click toggles the lock; for example, clicks 6 and 12 unlock and then lock
    // again.
    if (++unlockCount_ % kUnlockClicks == 0) {
        unlocked_ = !unlocked_;
    }
    fields_.setTcpEnabled(unlocked_, unlocked_, texts_);
}

void TfrmWizardStartup::btnTcpLockClick() {
    // The lock button toggles at once, whatever the double-click count.
    unlocked_ = !unlocked_;
    fields_.setTcpEnabled(unlocked_, unlocked_, texts_);
}

// ---- Hot plug ----------------------------------------------------------------------------------------------

void TfrmWizardStartup::portArrived() {
    // A new port only refreshes the list; existing links are left alone.
    fillPortList();
    Q_EMIT portsChanged();
}

void TfrmWizardStartup::portRemoved() {
    fillPortList();
    const QStringList& present = sensors_.portLists().present;
    // configuredPort is saved and set back at the end, because the loop points it at each port in
    // turn.
    const int configured = sensors_.configuredPort;
    for (const int port : {kAisPort, kMobPort, kGpsPort}) {
        sensors_.configuredPort = port;
        SensorPortState& st = sensors_.state(port);
        const QString stored = QString::fromStdString(sensors_.settings(port).port);
        // A connected serial link whose stored device is neither present nor among the extra ports
        // has lost its device.
        if (st.linkState == kLinkConnected && sensors_.serialOpen(port) && !present.contains(stored) &&
            !sensors_.extraPorts().contains(stored)) {
            st.phase = DetectPhase::Finished;
            st.linkState = kLinkClosed;
            if (port == kAisPort) {
                // The AIS port goes through the wizard's own disconnect path with fromUser false,
                // which resets the window and keeps the stored connect flag. The other ports are
                // just stopped.
                SpeedButtonConnectClick(false);
            } else {
                stopPort(sensors_, port);
            }
        }
    }
    sensors_.configuredPort = configured;
    Q_EMIT portsChanged();
}

}  // namespace corvane
