// The sensor ports: serial links on TComm, the AIS port's TCP connection and its supervision,
// UDP listening, command sending and the port lists.
#include "TSysSensorControl.h"

#include <QFileInfo>
#include <QNetworkDatagram>
#include <QSerialPort>
#include <QUdpSocket>

#include <algorithm>
#include <array>

#include "Builders.h"
#include "TComm.h"
#include "TTCPIPClientThread.h"
#include "Text.h"
#include "UdpDrops.h"

namespace corvane {
namespace {

// The receive buffer of a serial port: a read never asks for more than it holds; the rest is read
// in the next round of the same event.
constexpr int kReceiveBuffer = 5000;

// Supervision of the TCP connection, in main-timer seconds.
constexpr int kFreshDataSeconds = 12;     // data this recent counts as a healthy connection
constexpr int kHealthySeconds = 30;       // a healthy connection this long is supervised
constexpr int kSilentLimitSeconds = 60;   // a supervised connection silent longer is closed
constexpr int kMaxReconnections = 3;
constexpr int kReconnectEverySeconds = 3;
constexpr int kRetryEverySeconds = 60;

// UDP input: datagrams read per round of the event loop, the largest datagram taken whole, and the
// receive buffer asked for (about a second of a 5000-sentence-a-second feed, as the system counts
// the memory of each datagram).
constexpr int kUdpBatch = 64;
constexpr qint64 kUdpMaxDatagram = 65536;
constexpr int kUdpReceiveBuffer = 4 * 1024 * 1024;    // after the quick attempts, for as long as switched on

QString systemName(const QString& typed) {
    QString name = typed.trimmed();
#ifdef Q_OS_WIN
    // A bare number is COMn, as the settings of older installations store it.
    bool digits = !name.isEmpty();
    for (const QChar c : name) digits = digits && c.isDigit();
    if (digits) name = QStringLiteral("COM") + name;
#endif
    return name;
}

}  // namespace

int baudChoiceOfMember(int member) {
    const auto* it = std::find(kBaudChoiceMembers.begin(), kBaudChoiceMembers.end(), member);
    return it == kBaudChoiceMembers.end() ? -1 : static_cast<int>(it - kBaudChoiceMembers.begin());
}

TSysSensorControl::TSysSensorControl(std::array<SensorPortSettings, kSensorPortCount>& settings, QObject* parent)
    : QObject(parent), settings_(settings) {
    for (std::size_t i = 0; i < comms_.size(); ++i) {
        auto* c = new TComm(this);
        comms_[i] = c;
        const SensorPortSettings& s = settings_[i == 3 ? 0 : i];
        c->SetBaudRate(BaudRateFromIndex(s.baudRate).value_or(TBaudRate::br38400));
        if (i < static_cast<std::size_t>(kSensorPortCount)) {
            const int port = static_cast<int>(i);
            connect(c, &TThreadComm::OnRxChar, this, [this, port](TThreadComm*, quint32 count) { readSerial(port, count); });
            connect(c, &TThreadComm::OnPortLost, this, [this, port](TThreadComm*) { serialLost(port); });
        }
    }
}

TSysSensorControl::~TSysSensorControl() {
    if (tcp_) {
        tcp_->disconnect(this);
    }
    for (int p = 0; p < kSensorPortCount; ++p) {
        comms_[static_cast<std::size_t>(p)]->Close();
    }
}

SensorPortSettings& TSysSensorControl::settings(int port) {
    return settings_[static_cast<std::size_t>(validPort(port) ? port : kAisPort)];
}
const SensorPortSettings& TSysSensorControl::settings(int port) const {
    return settings_[static_cast<std::size_t>(validPort(port) ? port : kAisPort)];
}
SensorPortState& TSysSensorControl::state(int port) {
    return state_[static_cast<std::size_t>(validPort(port) ? port : kAisPort)];
}
const SensorPortState& TSysSensorControl::state(int port) const {
    return state_[static_cast<std::size_t>(validPort(port) ? port : kAisPort)];
}
TComm* TSysSensorControl::comm(int port) const {
    return validPort(port) ? comms_[static_cast<std::size_t>(port)] : nullptr;
}

// ---- Serial -------------------------------------------------------------------------------------

bool TSysSensorControl::OpenSerialPort(int port, const QString& name, int baudChoice, LineFraming framing) {
    TComm* c = comm(port);
    if (c == nullptr) {
        return false;
    }
    if (c->IsOpen()) {
        return true;
    }
    const auto p = static_cast<std::size_t>(port);
    framingRefused_[p] = false;
    const SensorPortSettings& s = settings(port);
    if (baudChoice >= 0 && baudChoice < static_cast<int>(kBaudChoiceMembers.size())) {
        c->SetBaudRate(*BaudRateFromIndex(kBaudChoiceMembers[static_cast<std::size_t>(baudChoice)]));
    }
    // The line settings are applied as the port opens.
    const bool stored = framing == LineFraming::Stored;
    c->SetParity(static_cast<TParity>(stored ? std::clamp(s.parity, 0, 4) : 0));
    c->SetDataBits(static_cast<TDataBits>((stored ? std::clamp(s.dataBits, 4, 8) : 8) - 4));
    c->SetStopBits(static_cast<TStopBits>(stored ? std::clamp(s.stopBits, 0, 2) : 0));
    c->SetDeviceName(systemName(name));
    bool refused = false;
    const auto watch = connect(c, &TThreadComm::OnLinkError, this, [&refused](TThreadComm*, const QString&, int) { refused = true; });
    c->Open();
    disconnect(watch);
    if (c->IsOpen() && refused) {
        // The device took the port but not its line settings: data at another framing is noise.
        c->Close();
        framingRefused_[p] = true;
    }
    if (!c->IsOpen()) {
        return false;
    }
    // Modem lines: devices that power their interface from them need them; a device without
    // them (a pseudo-terminal) refuses, which changes nothing and is not worth a message.
    c->blockSignals(true);
    c->SetRts(true);
    c->SetDtr(true);
    c->blockSignals(false);
    linkOpened(port);
    Q_EMIT linkChanged(port);
    return true;
}

void TSysSensorControl::ClosePort(int port) {
    if (!validPort(port)) {
        return;
    }
    comms_[static_cast<std::size_t>(port)]->Close();
    closeUdp(port);
    if (port == kAisPort && (tcp_ || tcpRequested_)) {
        StopTcp();
    }
    Q_EMIT linkChanged(port);
}

void TSysSensorControl::PortSwitch(int port) {
    if (!validPort(port)) {
        return;
    }
    TComm* c = comm(port);
    SensorPortState& st = state(port);
    if (!c->IsOpen()) {
        const SensorPortSettings& s = settings(port);
        c->SetDeviceName(systemName(QString::fromStdString(s.port)));
        c->SetBaudRate(BaudRateFromIndex(s.baudRate).value_or(TBaudRate::br38400));
    }
    if (st.switchedOn || linkOpen(port)) {
        st.switchedOn = false;
        ClosePort(port);
    } else {
        st.switchedOn = true;
    }
    Q_EMIT linkChanged(port);
}

bool TSysSensorControl::serialOpen(int port) const { return validPort(port) && comm(port)->IsOpen(); }

bool TSysSensorControl::linkOpen(int port) const {
    if (!validPort(port)) {
        return false;
    }
    if (serialOpen(port) || udpOpen(port)) {
        return true;
    }
    return port == kAisPort && tcpConnected();
}

void TSysSensorControl::readSerial(int port, quint32 count) {
    TComm* c = comm(port);
    std::array<char, kReceiveBuffer> buffer{};
    while (count > 0 && c->IsOpen()) {
        const int want = static_cast<int>(std::min<quint32>(count, kReceiveBuffer));
        const int got = c->Read(buffer.data(), want);
        if (got < 1) {
            return;
        }
        deliver(port, QByteArray(buffer.data(), got));
        count -= static_cast<quint32>(got);
    }
}

void TSysSensorControl::serialLost(int port) {
    SensorPortState& st = state(port);
    st.switchedOn = false;
    st.phase = DetectPhase::Finished;
    st.linkState = kLinkClosed;
    Q_EMIT portLost(port);
    Q_EMIT linkChanged(port);
}

// ---- TCP ------------------------------------------------------------------------------------------

bool TSysSensorControl::ConnectTcp(int port) {
    if (port != kAisPort) {
        return false;
    }
    forgetTcp();
    tcpRequested_ = true;
    reconnectRequested_ = false;
    reconnectCount_ = 0;
    addressFailed_ = false;
    lost_ = false;
    sinceAttempt_ = 0;
    transport = InputType::Tcp;
    startTcpClient();
    return !tcp_.isNull();
}

void TSysSensorControl::startTcpClient() {
    const SensorPortSettings& s = settings(kAisPort);
    auto* client = new TTCPIPClientThread(this);
    if (!client->SetAddress(QString::fromStdString(s.tcpAddress()))) {
        delete client;  // never started, never connected to anything
        giveUpTcp();
        return;
    }
    client->SetPort(static_cast<quint16>(std::clamp(s.tcpPort, 1, 65535)));
    tcp_ = client;
    noDataSeconds_ = 0;
    goodSeconds_ = 0;
    sinceAttempt_ = 0;
    wasConnected_ = false;
    connect(client, &TTCPIPClientThread::OnData, this, &TSysSensorControl::onTcpData);
    connect(client, &TTCPIPClientThread::OnConnected, this, [this] {
        wasConnected_ = true;
        noDataSeconds_ = 0;
        linkOpened(kAisPort);
        Q_EMIT linkChanged(kAisPort);
    });
    connect(client, &TTCPIPClientThread::OnDisconnect, this, &TSysSensorControl::onTcpDisconnect);
    client->Start();
}

void TSysSensorControl::onTcpData(const QByteArray& bytes) {
    noDataSeconds_ = 0;
    deliver(kAisPort, bytes);
}

void TSysSensorControl::onTcpDisconnect() {
    if (tcp_) {
        tcp_->disconnect(this);
        tcp_->deleteLater();
        tcp_ = nullptr;
    }
    if (tcpRequested_) {
        // Tried again by the supervision for as long as the port is switched on; a connection
        // that had reached the device is first tried again three seconds after it ended.
        lost_ = true;
        if (wasConnected_) {
            sinceAttempt_ = 0;
        }
    }
    wasConnected_ = false;
    Q_EMIT tcpDisconnected();
    Q_EMIT linkChanged(kAisPort);
}

void TSysSensorControl::forgetTcp() {
    if (!tcp_) {
        return;
    }
    tcp_->Stop();  // reports the disconnect, which forgets the client
    if (tcp_) {
        tcp_->disconnect(this);
        tcp_->deleteLater();
        tcp_ = nullptr;
    }
}

void TSysSensorControl::StopTcp() {
    tcpRequested_ = false;
    reconnectRequested_ = false;
    reconnectCount_ = 0;
    addressFailed_ = false;
    lost_ = false;
    forgetTcp();
    Q_EMIT linkChanged(kAisPort);
}

bool TSysSensorControl::tcpConnected() const { return tcp_ && tcp_->IsConnected(); }

TcpLinkPhase TSysSensorControl::tcpPhase() const {
    if (!tcpRequested_) {
        return TcpLinkPhase::Off;
    }
    if (addressFailed_) {
        return TcpLinkPhase::Failed;
    }
    if (tcpConnected()) {
        return TcpLinkPhase::Connected;
    }
    if (!lost_) {
        return TcpLinkPhase::Connecting;
    }
    return reconnectCount_ < kMaxReconnections ? TcpLinkPhase::Reconnecting : TcpLinkPhase::Retrying;
}

bool TSysSensorControl::aisLinkLost() const {
    const TcpLinkPhase phase = tcpPhase();
    return phase == TcpLinkPhase::Reconnecting || phase == TcpLinkPhase::Retrying || phase == TcpLinkPhase::Failed;
}

void TSysSensorControl::giveUpTcp() {
    reconnectRequested_ = false;
    addressFailed_ = true;
    SensorPortState& st = state(kAisPort);
    st.linkState = kLinkClosed;
    Q_EMIT linkChanged(kAisPort);
}

void TSysSensorControl::TcpSupervisionTick() {
    if (!tcpRequested_ || addressFailed_) {
        return;
    }
    ++noDataSeconds_;
    ++sinceAttempt_;
    if (tcpConnected() && noDataSeconds_ <= kFreshDataSeconds && ++goodSeconds_ == kHealthySeconds) {
        // Healthy for long enough: supervised, with a fresh allowance of quick re-establishments.
        reconnectRequested_ = true;
        reconnectCount_ = 0;
    }
    if (tcp_) {
        // A connection (or an attempt) silent for more than a minute is as good as lost: a
        // converter that restarted leaves a half-open connection that never reports its end.
        if (noDataSeconds_ > kSilentLimitSeconds) {
            forgetTcp();
            state(kAisPort).linkState = kLinkConnected;
            noDataSeconds_ = 0;
        }
        return;
    }
    // Without a connection: three quick attempts, then one a minute.
    const bool quick = reconnectCount_ < kMaxReconnections;
    if (sinceAttempt_ >= (quick ? kReconnectEverySeconds : kRetryEverySeconds)) {
        if (quick) {
            ++reconnectCount_;
        }
        startTcpClient();
        Q_EMIT linkChanged(kAisPort);
    }
}

// ---- Data health ----------------------------------------------------------------------------------

void TSysSensorControl::deliver(int port, const QByteArray& bytes) {
    health_[static_cast<std::size_t>(port)].bytesArrived(nowMs());
    Q_EMIT received(port, bytes);
}

void TSysSensorControl::linkOpened(int port) { health_[static_cast<std::size_t>(port)].opened(nowMs()); }

void TSysSensorControl::noteLine(int port, std::string_view line) {
    if (validPort(port)) {
        health_[static_cast<std::size_t>(port)].lineArrived(line, nowMs());
    }
}

PortDataReport TSysSensorControl::dataReport(int port) const {
    return validPort(port) ? health_[static_cast<std::size_t>(port)].report(nowMs()) : PortDataReport{};
}

QDateTime TSysSensorControl::lastDataTime(int port) const {
    const std::int64_t ms = validPort(port) ? health_[static_cast<std::size_t>(port)].lastValidMs() : -1;
    if (ms < 0) {
        return {};
    }
    const QDateTime t = now();
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::OffsetFromUTC, t.offsetFromUtc());
}

// ---- UDP ------------------------------------------------------------------------------------------

bool TSysSensorControl::OpenUdp(int port) {
    if (port != kAisPort && port != kGpsPort) {
        return false;
    }
    closeUdp(port);
    const auto p = static_cast<std::size_t>(port);
    udpTaken_[p] = false;
    const SensorPortSettings& s = settings(port);
    auto* socket = new QUdpSocket(this);
    // Exclusive unless the user shares the port (a broadcast feed several programs receive): two
    // programs sharing a port split unicast datagrams between them, and one of them sees nothing.
    const QAbstractSocket::BindMode mode = s.udpShare
                                               ? (QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)
                                               : QAbstractSocket::DontShareAddress;
    if (!socket->bind(QHostAddress::AnyIPv4, static_cast<quint16>(std::clamp(s.udpPort, 1, 65535)), mode)) {
        udpTaken_[p] = socket->error() == QAbstractSocket::AddressInUseError;
        delete socket;  // never bound
        return false;
    }
    // Room for a burst: at thousands of sentences a second the default buffer overflows while the
    // window is busy for a moment. The system may give less than asked.
    socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, kUdpReceiveBuffer);
    udp_[p] = socket;
    udpDrops_[p] = udpSocketDrops(socket->socketDescriptor()).value_or(0);
    linkOpened(port);
    connect(socket, &QUdpSocket::readyRead, this, [this, port] { readUdp(port); });
    Q_EMIT linkChanged(port);
    return true;
}

void TSysSensorControl::readUdp(int port) {
    const auto p = static_cast<std::size_t>(port);
    udpReadQueued_[p] = false;
    QUdpSocket* socket = udp_[p];
    // A bounded batch, then the rest after the window's other events: a flood never holds the
    // event loop.
    for (int n = 0; n < kUdpBatch && socket != nullptr && socket == udp_[p] && socket->hasPendingDatagrams(); ++n) {
        const QNetworkDatagram datagram = socket->receiveDatagram(kUdpMaxDatagram);
        if (!datagram.data().isEmpty()) {
            deliver(port, datagram.data());
        }
    }
    if (socket != nullptr && socket == udp_[p] && socket->hasPendingDatagrams() && !udpReadQueued_[p]) {
        udpReadQueued_[p] = true;
        QMetaObject::invokeMethod(this, [this, port] { readUdp(port); }, Qt::QueuedConnection);
    }
}

void TSysSensorControl::checkUdpDrops() {
    for (int port = 0; port < kSensorPortCount; ++port) {
        const auto p = static_cast<std::size_t>(port);
        if (udp_[p] == nullptr) {
            continue;
        }
        const std::optional<quint64> drops = udpSocketDrops(udp_[p]->socketDescriptor());
        if (drops && *drops > udpDrops_[p]) {
            const quint64 lost = *drops - udpDrops_[p];
            udpDrops_[p] = *drops;
            Q_EMIT udpDropped(port, static_cast<int>(udp_[p]->localPort()), lost);
        }
    }
}

void TSysSensorControl::LinkTick() {
    checkUdpDrops();
    TcpSupervisionTick();
}

void TSysSensorControl::closeUdp(int port) {
    QUdpSocket*& socket = udp_[static_cast<std::size_t>(port)];
    if (socket != nullptr) {
        socket->disconnect(this);
        socket->close();
        socket->deleteLater();
        socket = nullptr;
    }
}

bool TSysSensorControl::udpOpen(int port) const {
    return validPort(port) && udp_[static_cast<std::size_t>(port)] != nullptr;
}

// ---- Sending --------------------------------------------------------------------------------------

bool TSysSensorControl::SendOnPort(int port, QByteArrayView bytes) {
    if (!validPort(port)) {
        return false;
    }
    if (transport == InputType::Tcp && port == kAisPort) {
        return tcp_ && tcp_->Send(bytes.toByteArray()) == 1;
    }
    TComm* c = comm(port);
    return c->IsOpen() && c->Write(bytes.data(), static_cast<int>(bytes.size())) > 0;
}

SendResult TSysSensorControl::SendCommand(int port, const NmeaSentence& sentence) {
    NmeaSentence s = sentence;
    assignText(s.talker, "P");
    std::array<char, kMaxOutgoingLength + 4> line{};
    const bool built = FormatSentence(std::span<char>(line), s);
    const QByteArray bytes = built ? QByteArray(line.data()) : QByteArray();
    const bool sent = built && SendOnPort(port, bytes);
    if (!sent) {
        if (transport != InputType::Tcp && autoMode) {
            return SendResult::IgnoredInAutoMode;
        }
        SensorPortState& st = state(port);
        const bool tcp = transport == InputType::Tcp;
        if (tcp || !serialOpen(port)) {
            st.phase = DetectPhase::Finished;
            st.linkState = kLinkClosed;
        }
        return tcp ? SendResult::TcpFailed : SendResult::SerialFailed;
    }
    Q_EMIT commandSent(QString::fromLatin1(bytes).trimmed());
    return SendResult::Sent;
}

SendResult TSysSensorControl::SendAisProbe() {
    NmeaSentence s{};
    s.start = '$';
    assignText(s.formatter, "TST");
    s.body.tst.firstValue = 99999;
    s.body.tst.secondValue = 99;
    s.body.tst.firstLetter = 64;
    s.body.tst.secondLetter = 64;
    s.body.tst.commandCode = 17;
    return SendCommand(kAisPort, s);
}

SendResult TSysSensorControl::SendDbgProbe(int code, int value) {
    NmeaSentence s{};
    s.start = '$';
    s.direction = 0;  // the short form: $PDBG
    assignText(s.formatter, "DBG");
    s.body.pairs.codes[0] = static_cast<std::int16_t>(std::clamp(code, 0, 998));
    s.body.pairs.values[0] = value;
    return SendCommand(kAisPort, s);
}

// ---- Port lists -------------------------------------------------------------------------------------

const SerialPortLists& TSysSensorControl::EnumeratePorts() {
    SerialPortLists lists = ::corvane::EnumeratePorts();
    for (const QString& path : extraPorts_) {
        if (path.isEmpty() || !QFileInfo::exists(path) || lists.present.contains(path)) {
            continue;
        }
        lists.present.append(path);
        // A port one of our own links holds is not free for another.
        bool ours = false;
        for (int p = 0; p < kSensorPortCount; ++p) {
            ours = ours || (serialOpen(p) && comm(p)->DeviceName() == path);
        }
        QSerialPort probe(path);
        if (!ours && probe.open(QIODevice::ReadWrite)) {
            probe.close();
            lists.openable.append(path);
        }
    }
    SortPortNames(lists.present);
    SortPortNames(lists.openable);
    lists_ = lists;
    return lists_;
}

}  // namespace corvane
