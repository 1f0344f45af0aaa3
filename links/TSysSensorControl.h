// The viewer's three sensor ports (AIS, GPS, MOB): links, settings, state, port lists, sending.
#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <string_view>

#include "NmeaSentence.h"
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

    [[nodiscard]] SensorPortSettings& settings(int port);
    [[nodiscard]] SensorPortState& state(int port);
    [[nodiscard]] const SensorPortState& state(int port) const;

    int configuredPort = kAisPort;          // the port the dialog or wizard works on
    InputType transport = InputType::Serial;  // of the last connect action; the command sender uses it
    bool autoMode = false;                  // the wizard's automatic search is selected
    int owner = 0;                          // 0 the dialog, 1 the wizard: the window a lost TCP link updates

    // ---- Serial -------------------------------------------------------------------------------
    // Opens the port's serial link on `name` (a listed name or a device path). With a choice
    // index 0..5 its speed is set first. The stored parity, data bits and stop bits are applied.
    // True when the link is open (also when it already was).
    bool OpenSerialPort(int port, const QString& name, int baudChoice);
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
    [[nodiscard]] bool reconnectRequested() const { return reconnectRequested_; }
    // A connection was asked for but there is none and none will be tried again.
    [[nodiscard]] bool aisLinkLost() const { return linkLost_; }
    // Once a second (the main timer): closes a silent connection, re-establishes a lost one.
    void TcpSupervisionTick();

    // ---- UDP (AIS and GPS ports) ---------------------------------------------------------------
    // Listens on the stored UDP port. False when the port cannot be bound.
    bool OpenUdp(int port);
    [[nodiscard]] bool udpOpen(int port) const;

    // ---- Sending ----------------------------------------------------------------------------------
    bool SendOnPort(int port, QByteArrayView bytes);
    // Builds a proprietary sentence (talker "P") from `sentence` and sends it.
    SendResult SendCommand(int port, const NmeaSentence& sentence);
    SendResult SendAisProbe();                    // TST 99999, 99, '@', '@', 17
    SendResult SendDbgProbe(int code, int value);  // DBG with one pair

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
    // A command line that was sent, without CR LF (for the message log).
    void commandSent(const QString& line);

private:
    void startTcpClient();
    void onTcpDisconnect();
    void giveUpTcp();
    void forgetTcp();
    void onTcpData(const QByteArray& bytes);
    void readSerial(int port, quint32 count);
    void serialLost(int port);
    void closeUdp(int port);
    [[nodiscard]] bool validPort(int port) const { return port >= 0 && port < kSensorPortCount; }

    std::array<SensorPortSettings, kSensorPortCount>& settings_;
    std::array<SensorPortState, kSensorPortCount> state_{};
    std::array<TComm*, 4> comms_{};  // children; the fourth is configured like the AIS link and not used
    std::array<QUdpSocket*, kSensorPortCount> udp_{};  // children while listening
    QPointer<TTCPIPClientThread> tcp_;
    bool tcpRequested_ = false;
    bool reconnectRequested_ = false;
    bool linkLost_ = false;
    int reconnectCount_ = 0;
    int noDataSeconds_ = 0;     // since data last came on the TCP connection
    int goodSeconds_ = 0;       // seconds of the current connection with data within 12 s
    int sinceAttempt_ = 0;      // seconds without a connection while re-establishing
    SerialPortLists lists_;
    QStringList extraPorts_;
};

}  // namespace corvane
