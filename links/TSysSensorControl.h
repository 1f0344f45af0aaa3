// The viewer's three sensor ports (AIS, GPS, MOB): links, settings, state, port lists, sending.
#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <QDateTime>

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "NmeaSentence.h"
#include "PortHealth.h"
#include "SensorPortSettings.h"
#include "SerialPorts.h"

class QUdpSocket;

namespace corvane {

class TComm;
class TThreadComm;
class TTCPIPClientThread;

// Detection phase and link state of a port (the wizard's search uses phase 1 and states 1, 2).
enum class DetectPhase : std::uint8_t { Idle = 0, Searching = 1, Finished = 2 };
inline constexpr std::uint8_t kLinkClosed = 0;
inline constexpr std::uint8_t kLinkSearching = 1;
inline constexpr std::uint8_t kLinkDataSeen = 2;
inline constexpr std::uint8_t kLinkConnected = 5;

struct SensorPortState {
    InputType connectionType = InputType::Serial;
    DetectPhase phase = DetectPhase::Idle;
    std::uint8_t linkState = kLinkClosed;
    bool switchedOn = false;
};

// The six speeds offered to the user and the TBaudRate member each selects.
inline constexpr std::array<int, 6> kBaudChoiceMembers{5, 6, 8, 9, 11, 12};
inline constexpr std::array<const char*, 6> kBaudChoiceTexts{"4800", "9600", "19200", "38400", "57600", "115200"};
// The choice index of a TBaudRate member, or -1 when it is not offered.
[[nodiscard]] int baudChoiceOfMember(int member);

// The TCP connection of the AIS port as the operator sees it.
enum class TcpLinkPhase : std::uint8_t {
    Off,           // not asked for (the port is switched off)
    Connecting,    // asked for; the first connection is being made
    Connected,
    Reconnecting,  // lost: a new connection every third second, three in a row
    Retrying,      // still lost after those: a new connection once a minute while switched on
    Failed,        // the stored address cannot be used; nothing is tried
};

// The line settings a serial link opens with besides its speed.
enum class LineFraming : std::uint8_t {
    Stored,  // the port's stored data bits, parity and stop bits
    Nmea,    // 8 data bits, no parity, 1 stop bit (IEC 61162-1), for searching a device
};

// What sending a command came to; the window shows the matching message.
enum class SendResult : std::uint8_t {
    Sent,
    IgnoredInAutoMode,  // a failure during the wizard's automatic search, reported as success
    SerialFailed,       // "Command sending fail!"
    TcpFailed,          // "TCP/IP connect error! Please check!"
};

class TSysSensorControl final : public QObject {
    Q_OBJECT
public:
    // The settings live with the window's settings file; this object reads and changes them.
    explicit TSysSensorControl(std::array<SensorPortSettings, kSensorPortCount>& settings, QObject* parent = nullptr);
    ~TSysSensorControl() override;
    TSysSensorControl(const TSysSensorControl&) = delete;
    TSysSensorControl& operator=(const TSysSensorControl&) = delete;

    // The time the port health and the time of the last data are read from (default: the
    // computer clock). Tests and the viewer give their own.
    void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }
    [[nodiscard]] QDateTime now() const { return clock_ ? clock_() : QDateTime::currentDateTime(); }

    [[nodiscard]] SensorPortSettings& settings(int port);
    [[nodiscard]] const SensorPortSettings& settings(int port) const;
    [[nodiscard]] SensorPortState& state(int port);
    [[nodiscard]] const SensorPortState& state(int port) const;

    int configuredPort = kAisPort;          // the port the dialog or wizard works on
    InputType transport = InputType::Serial;  // of the last connect action; the command sender uses it
    bool autoMode = false;                  // the wizard's automatic search is selected
    int owner = 0;                          // 0 the dialog, 1 the wizard: the window a lost TCP link updates

    // ---- Serial -------------------------------------------------------------------------------
    // Opens the port's serial link on `name` (a listed name or a device path). With a choice
    // index 0..5 its speed is set first. The stored parity, data bits and stop bits are applied
    // (or 8N1 for LineFraming::Nmea). True when the link is open (also when it already was).
    bool OpenSerialPort(int port, const QString& name, int baudChoice, LineFraming framing = LineFraming::Stored);
    // The last OpenSerialPort of the port failed because the device refused the line settings
    // (it could be opened, but not with those data bits, parity or stop bits).
    [[nodiscard]] bool lineSettingsRefused(int port) const {
        return validPort(port) && framingRefused_[static_cast<std::size_t>(port)];
    }
    // Closes every link of the port (serial, and TCP or UDP for the ports that have them).
    void ClosePort(int port);
    // The port switch of the dialog and the wizard: switches a port that is on (or whose link is
    // open) off and closes it; switches a port that is off and closed on.
    void PortSwitch(int port);
    [[nodiscard]] bool serialOpen(int port) const;
    // The port delivers data now: serial open, TCP connected, or UDP listening.
    [[nodiscard]] bool linkOpen(int port) const;
    [[nodiscard]] TComm* comm(int port) const;

    // ---- TCP (AIS port) ---------------------------------------------------------------------------
    // Starts afresh: forgets an earlier connection and its supervision, connects to the stored
    // address. False when the stored address is not usable.
    bool ConnectTcp(int port);
    // The user ends the connection: no reconnection follows.
    void StopTcp();
    [[nodiscard]] bool tcpRequested() const { return tcpRequested_; }
    [[nodiscard]] bool tcpConnected() const;
    [[nodiscard]] bool tcpExists() const { return !tcp_.isNull(); }
    [[nodiscard]] int reconnectCount() const { return reconnectCount_; }
    // The connection delivered data for 30 seconds: it is supervised (closed when silent).
    [[nodiscard]] bool reconnectRequested() const { return reconnectRequested_; }
    [[nodiscard]] TcpLinkPhase tcpPhase() const;
    // A connection was asked for and there is none now (it is being re-established, or the
    // address cannot be used).
    [[nodiscard]] bool aisLinkLost() const;
    // Once a second (the main timer): closes a connection silent for more than 60 seconds and
    // re-establishes a lost one, three times three seconds apart, then once a minute for as long
    // as the port is switched on.
    void TcpSupervisionTick();

    // ---- Data health (every port and link kind) ----------------------------------------------
    // A complete line received on a port (the receiving window assembles them).
    void noteLine(int port, std::string_view line);
    [[nodiscard]] PortDataReport dataReport(int port) const;
    // When the last valid sentence came on the port; invalid when none came.
    [[nodiscard]] QDateTime lastDataTime(int port) const;

    // ---- UDP (AIS and GPS ports) ---------------------------------------------------------------
    // Listens on the stored UDP port, alone on it unless the port's settings share it. False when
    // the port cannot be bound.
    bool OpenUdp(int port);
    [[nodiscard]] bool udpOpen(int port) const;
    // The last OpenUdp of the port failed because another program holds the UDP port.
    [[nodiscard]] bool udpPortTaken(int port) const { return validPort(port) && udpTaken_[static_cast<std::size_t>(port)]; }
    // Datagrams the system dropped since the last call are reported (udpDropped).
    void checkUdpDrops();

    // Once a second (the main timer): the TCP supervision and the UDP drop count.
    void LinkTick();

    // ---- Sending ----------------------------------------------------------------------------------
    bool SendOnPort(int port, QByteArrayView bytes);
    // Builds a proprietary sentence (talker "P") from `sentence` and sends it.
    SendResult SendCommand(int port, const NmeaSentence& sentence);
    SendResult SendAisProbe();                    // TST 99999, 99, '@', '@', 17
    SendResult SendDbgProbe(int code, int value);  // $PDBG with one pair

    // ---- Port lists ---------------------------------------------------------------------------------
    // Lists the ports again (with the extra device paths) and returns the lists.
    const SerialPortLists& EnumeratePorts();
    [[nodiscard]] const SerialPortLists& portLists() const { return lists_; }
    // Device paths the system does not list (pseudo-terminals): offered and searched like ports.
    void setExtraPorts(const QStringList& paths) { extraPorts_ = paths; }
    [[nodiscard]] QStringList extraPorts() const { return extraPorts_; }

Q_SIGNALS:
    // Bytes that arrived on a port (0 AIS, 1 GPS, 2 MOB), exactly as read.
    void received(int port, const QByteArray& bytes);
    // The serial device of a port went away; its link has been closed (once).
    void portLost(int port);
    // The TCP connection of the AIS port ended.
    void tcpDisconnected();
    // The connection state of a port changed (for status panels and dialogs).
    void linkChanged(int port);
    // The system dropped `count` datagrams sent to a port's UDP port (its receive buffer was full).
    void udpDropped(int port, int udpPort, quint64 count);
    // A command line that was sent, without CR LF (for the message log).
    void commandSent(const QString& line);

private:
    void startTcpClient();
    void onTcpDisconnect();
    void giveUpTcp();
    void deliver(int port, const QByteArray& bytes);
    void linkOpened(int port);
    [[nodiscard]] std::int64_t nowMs() const { return now().toMSecsSinceEpoch(); }
    void forgetTcp();
    void onTcpData(const QByteArray& bytes);
    void readSerial(int port, quint32 count);
    void serialLost(int port);
    void closeUdp(int port);
    void readUdp(int port);
    [[nodiscard]] bool validPort(int port) const { return port >= 0 && port < kSensorPortCount; }

    std::array<SensorPortSettings, kSensorPortCount>& settings_;
    std::array<SensorPortState, kSensorPortCount> state_{};
    std::array<TComm*, 4> comms_{};  // children; the fourth is configured like the AIS link and not used
    std::array<QUdpSocket*, kSensorPortCount> udp_{};  // children while listening
    std::array<bool, kSensorPortCount> udpTaken_{};
    std::array<bool, kSensorPortCount> framingRefused_{};
    std::array<bool, kSensorPortCount> udpReadQueued_{};
    std::array<quint64, kSensorPortCount> udpDrops_{};  // the system's count when last looked at
    QPointer<TTCPIPClientThread> tcp_;
    bool tcpRequested_ = false;
    bool reconnectRequested_ = false;
    bool addressFailed_ = false;  // the stored address cannot be used
    bool lost_ = false;           // a connection ended (or failed) since the user asked for one
    bool wasConnected_ = false;   // the current connection reached the device
    int reconnectCount_ = 0;
    int noDataSeconds_ = 0;     // since data last came on the TCP connection
    int goodSeconds_ = 0;       // seconds of the current connection with data within 12 s
    int sinceAttempt_ = 0;      // seconds since the last attempt started or a connection ended
    std::function<QDateTime()> clock_;
    std::array<PortHealth, kSensorPortCount> health_{};
    SerialPortLists lists_;
    QStringList extraPorts_;
};

}  // namespace corvane
