// The NMEA 0183 output: every line received on the sensor ports, unchanged, served to TCP clients
// and optionally sent as UDP datagrams, so other programs on the ship's network hear the transponder.
#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QHostAddress>
#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "NmeaOutputSettings.h"

class QTcpServer;
class QTcpSocket;
class QUdpSocket;

namespace corvane {

class NmeaOutputServer final : public QObject {
    Q_OBJECT
public:
    // What one client may have waiting to be sent: about 200 ms of a busy 38400 bit/s port many
    // times over. A client whose queue would grow beyond it has stopped reading and is dropped, so
    // it never holds the viewer or the other clients back.
    static constexpr qint64 kClientQueueLimit = 64 * 1024;
    static constexpr int kMaxClients = 16;
    // A line longer than this (no LF for that long) is not an NMEA line: it is not passed on.
    static constexpr int kMaxLine = 1024;

    enum class Event { Listening, ListenFailed, ClientConnected, ClientClosed, ClientDropped, ClientRefused, UdpFailed };

    explicit NmeaOutputServer(QObject* parent = nullptr);
    ~NmeaOutputServer() override;
    NmeaOutputServer(const NmeaOutputServer&) = delete;
    NmeaOutputServer& operator=(const NmeaOutputServer&) = delete;

    // Applies the settings: the listener and the UDP destination are opened or closed as they say.
    // False when the TCP listener could not be opened or an address is not one (the reason is
    // told through `event`). Port 0 listens on a free port (tcpPort() says which).
    bool apply(const NmeaOutputSettings& settings);
    void stop();

    // Bytes received on sensor port `port` (0 AIS, 1 GPS, 2 MOB). Each port's bytes are cut into
    // lines of their own, so lines of two ports never mix; each complete line goes out as it came,
    // its CR LF included.
    void feed(int port, QByteArrayView bytes);
    // One whole line (with its line end) to every client and the UDP destination.
    void sendLine(QByteArrayView line);

    bool listening() const;
    quint16 tcpPort() const;
    int clientCount() const { return static_cast<int>(clients_.size()); }
    bool udpActive() const { return udpPort_ != 0; }
    std::uint64_t linesSent() const { return linesSent_; }
    std::uint64_t clientsDropped() const { return dropped_; }

Q_SIGNALS:
    void clientCountChanged(int count);
    // `detail` names the peer ("192.168.1.20:50312") or the address and the system's reason.
    void event(NmeaOutputServer::Event what, const QString& detail);

private:
    void acceptClients();
    void removeClient(QTcpSocket* socket, Event why);
    static QString peerText(const QTcpSocket& socket);

    std::unique_ptr<QTcpServer> server_;
    std::unique_ptr<QUdpSocket> udp_;
    QHostAddress udpAddress_;
    quint16 udpPort_ = 0;
    bool udpFailedTold_ = false;
    std::vector<QTcpSocket*> clients_;   // children of this object
    std::array<QByteArray, 3> partial_;  // the line under assembly of each port
    std::array<bool, 3> overlong_{};     // the port's current line passed kMaxLine: dropped up to its LF
    std::uint64_t linesSent_ = 0;
    std::uint64_t dropped_ = 0;
};

}  // namespace corvane
