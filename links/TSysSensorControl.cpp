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

bool TSysSensorControl::OpenSerialPort(int port, const QString& name, int baudChoice) {
    TComm* c = comm(port);
    if (c == nullptr) {
        return false;
    }
    if (c->IsOpen()) {
        return true;
    }
    const SensorPortSettings& s = settings(port);
    if (baudChoice >= 0 && baudChoice < static_cast<int>(kBaudChoiceMembers.size())) {
        c->SetBaudRate(*BaudRateFromIndex(kBaudChoiceMembers[static_cast<std::size_t>(baudChoice)]));
    }
    // The stored line settings are applied as the port opens.
    c->SetParity(static_cast<TParity>(std::clamp(s.parity, 0, 4)));
    c->SetDataBits(static_cast<TDataBits>(std::clamp(s.dataBits, 4, 8) - 4));
    c->SetStopBits(static_cast<TStopBits>(std::clamp(s.stopBits, 0, 2)));
    c->SetDeviceName(systemName(name));
    bool refused = false;
    const auto watch = connect(c, &TThreadComm::OnLinkError, this, [&refused](TThreadComm*, const QString&, int) { refused = true; });
    c->Open();
    disconnect(watch);
    if (c->IsOpen() && refused) {
        // The device took the port but not its line settings: data at another framing is noise.
        c->Close();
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
        Q_EMIT received(port, QByteArray(buffer.data(), got));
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
    linkLost_ = false;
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
    connect(client, &TTCPIPClientThread::OnData, this, &TSysSensorControl::onTcpData);
    connect(client, &TTCPIPClientThread::OnConnected, this, [this] {
        linkLost_ = false;
        Q_EMIT linkChanged(kAisPort);
    });
    connect(client, &TTCPIPClientThread::OnDisconnect, this, &TSysSensorControl::onTcpDisconnect);
    client->Start();
}

void TSysSensorControl::onTcpData(const QByteArray& bytes) {
    noDataSeconds_ = 0;
    Q_EMIT received(kAisPort, bytes);
}

void TSysSensorControl::onTcpDisconnect() {
    if (tcp_) {
        tcp_->disconnect(this);
        tcp_->deleteLater();
        tcp_ = nullptr;
    }
    // A connection that ended before the supervision took it over, or after it gave up, is not
    // tried again: the operator must see that no data can come.
    if (tcpRequested_ && !reconnectRequested_) {
        linkLost_ = true;
    }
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
    linkLost_ = false;
    forgetTcp();
    Q_EMIT linkChanged(kAisPort);
}

bool TSysSensorControl::tcpConnected() const { return tcp_ && tcp_->IsConnected(); }

void TSysSensorControl::giveUpTcp() {
    reconnectRequested_ = false;
    linkLost_ = true;
    SensorPortState& st = state(kAisPort);
    st.linkState = kLinkClosed;
    Q_EMIT linkChanged(kAisPort);
}

void TSysSensorControl::TcpSupervisionTick() {
    if (!tcpRequested_ || (linkLost_ && !tcp_ && !reconnectRequested_)) {
        return;
    }
    ++noDataSeconds_;
    if (tcpConnected() && noDataSeconds_ <= kFreshDataSeconds && ++goodSeconds_ == kHealthySeconds) {
        reconnectRequested_ = true;
        reconnectCount_ = 0;
    }
    if (!reconnectRequested_) {
        return;
    }
    if (tcp_) {
        if (noDataSeconds_ > kSilentLimitSeconds) {
            forgetTcp();
            if (reconnectCount_ < kMaxReconnections) {
                linkLost_ = false;
                state(kAisPort).linkState = kLinkConnected;
                noDataSeconds_ = 0;
                sinceAttempt_ = 0;
            } else {
                giveUpTcp();
            }
        }
        return;
    }
    // Without a connection: a new one every third second, at most three in a row without data.
    if (reconnectCount_ >= kMaxReconnections) {
        giveUpTcp();
        return;
    }
    linkLost_ = false;
    if (++sinceAttempt_ % kReconnectEverySeconds == 0) {
        ++reconnectCount_;
        startTcpClient();
    }
}

// ---- UDP ------------------------------------------------------------------------------------------

bool TSysSensorControl::OpenUdp(int port) {
    if (port != kAisPort && port != kGpsPort) {
        return false;
    }
    closeUdp(port);
    const SensorPortSettings& s = settings(port);
    auto* socket = new QUdpSocket(this);
    // NMEA over UDP is sent to the whole network: any address of this computer, shared with other
    // programs listening on the same port.
    if (!socket->bind(QHostAddress::AnyIPv4, static_cast<quint16>(std::clamp(s.udpPort, 1, 65535)),
                      QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
        delete socket;  // never bound
        return false;
    }
    udp_[static_cast<std::size_t>(port)] = socket;
    connect(socket, &QUdpSocket::readyRead, this, [this, port, socket] {
        while (socket->hasPendingDatagrams()) {
            const QNetworkDatagram datagram = socket->receiveDatagram();
            if (!datagram.data().isEmpty()) {
                Q_EMIT received(port, datagram.data());
            }
        }
    });
    Q_EMIT linkChanged(port);
    return true;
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
    s.direction = 'C';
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
