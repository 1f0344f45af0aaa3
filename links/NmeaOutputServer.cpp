// The NMEA 0183 output server: per-port line assembly, TCP clients with bounded queues, UDP datagrams.
#include "NmeaOutputServer.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

#include <algorithm>


namespace corvane {
NmeaOutputServer::NmeaOutputServer(QObject* parent) : QObject(parent) {}

NmeaOutputServer::~NmeaOutputServer() { stop(); }

bool NmeaOutputServer::apply(const NmeaOutputSettings& s) {
    bool ok = true;
    // TCP: the listener is opened again only when its address or port changed.
    const QHostAddress address(QString::fromStdString(s.tcpAddress));
    const bool tcpWanted = s.tcpEnabled && s.tcpPort >= 0 && s.tcpPort <= 65535;
    const bool same = server_ != nullptr && server_->isListening() && server_->serverAddress() == address &&
                      (s.tcpPort == 0 || server_->serverPort() == s.tcpPort);
    if (!tcpWanted || !same) {
        while (!clients_.empty()) removeClient(clients_.back(), Event::ClientClosed);
        server_.reset();
    }
    if (tcpWanted && server_ == nullptr) {
        if (address.isNull()) {
            Q_EMIT event(Event::ListenFailed, QString::fromStdString(s.tcpAddress));
            ok = false;
        } else {
            server_ = std::make_unique<QTcpServer>();
            server_->setMaxPendingConnections(kMaxClients);
            if (!server_->listen(address, static_cast<quint16>(s.tcpPort))) {
                Q_EMIT event(Event::ListenFailed, QStringLiteral("%1:%2 (%3)")
                                                      .arg(QString::fromStdString(s.tcpAddress))
                                                      .arg(s.tcpPort)
                                                      .arg(server_->errorString()));
                server_.reset();
                ok = false;
            } else {
                connect(server_.get(), &QTcpServer::newConnection, this, &NmeaOutputServer::acceptClients);
                Q_EMIT event(Event::Listening, QStringLiteral("%1:%2").arg(server_->serverAddress().toString())
                                                   .arg(server_->serverPort()));
            }
        }
    }
    // UDP: a socket of its own, bound to nothing; each line is one datagram.
    udpPort_ = 0;
    udpFailedTold_ = false;
    if (s.udpEnabled) {
        const QHostAddress to(QString::fromStdString(s.udpAddress));
        if (to.isNull() || s.udpPort < 1 || s.udpPort > 65535) {
            Q_EMIT event(Event::UdpFailed, QString::fromStdString(s.udpAddress));
            ok = false;
        } else {
            if (udp_ == nullptr) udp_ = std::make_unique<QUdpSocket>();
            udpAddress_ = to;
            udpPort_ = static_cast<quint16>(s.udpPort);
        }
    } else {
        udp_.reset();
    }
    // The lines under assembly stay: a line cut by a change of settings would go out as two pieces.
    Q_EMIT clientCountChanged(clientCount());
    return ok;
}

void NmeaOutputServer::stop() {
    const bool hadClients = !clients_.empty();
    while (!clients_.empty()) removeClient(clients_.back(), Event::ClientClosed);
    server_.reset();
    udp_.reset();
    udpPort_ = 0;
    if (hadClients) Q_EMIT clientCountChanged(0);
}

bool NmeaOutputServer::listening() const { return server_ != nullptr && server_->isListening(); }
quint16 NmeaOutputServer::tcpPort() const { return listening() ? server_->serverPort() : 0; }

QString NmeaOutputServer::peerText(const QTcpSocket& socket) {
    return QStringLiteral("%1:%2").arg(socket.peerAddress().toString()).arg(socket.peerPort());
}

void NmeaOutputServer::acceptClients() {
    while (server_ != nullptr && server_->hasPendingConnections()) {
        QTcpSocket* socket = server_->nextPendingConnection();
        if (socket == nullptr) break;
        socket->setParent(this);
        if (static_cast<int>(clients_.size()) >= kMaxClients) {
            Q_EMIT event(Event::ClientRefused, peerText(*socket));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Clients only listen: whatever they send is read and thrown away, so it never piles up.
        socket->setReadBufferSize(4096);
        // A small system send buffer: a client that stops reading fills its queue here soon, not
        // after megabytes held by the system on its behalf.
        socket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, 32 * 1024);
        connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->skip(socket->bytesAvailable()); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { removeClient(socket, Event::ClientClosed); });
        connect(socket, &QTcpSocket::errorOccurred, this, [this, socket] { removeClient(socket, Event::ClientClosed); });
        clients_.push_back(socket);
        Q_EMIT event(Event::ClientConnected, peerText(*socket));
        Q_EMIT clientCountChanged(clientCount());
    }
}

void NmeaOutputServer::removeClient(QTcpSocket* socket, Event why) {
    const auto it = std::find(clients_.begin(), clients_.end(), socket);
    if (it == clients_.end()) return;   // already gone (an error and a disconnect both report it)
    clients_.erase(it);
    const QString peer = peerText(*socket);
    socket->disconnect(this);
    socket->disconnect(socket);
    if (why == Event::ClientDropped) {
        ++dropped_;
        socket->abort();   // what it had not taken is thrown away: a slow client gets no more
    } else {
        socket->close();
    }
    socket->deleteLater();
    Q_EMIT event(why, peer);
    Q_EMIT clientCountChanged(clientCount());
}

void NmeaOutputServer::feed(int port, QByteArrayView bytes) {
    if (port < 0 || port >= static_cast<int>(partial_.size())) return;
    const auto i = static_cast<std::size_t>(port);
    QByteArray& line = partial_[i];
    while (!bytes.isEmpty()) {
        const qsizetype lf = bytes.indexOf('\n');
        const QByteArrayView piece = lf < 0 ? bytes : bytes.first(lf + 1);
        bytes = lf < 0 ? QByteArrayView() : bytes.sliced(lf + 1);
        if (!overlong_[i]) {
            if (line.size() + piece.size() > kMaxLine) {
                // Not an NMEA line: nothing of it goes out.
                line.clear();
                overlong_[i] = true;
            } else {
                line.append(piece);
            }
        }
        if (lf >= 0) {
            if (!overlong_[i]) sendLine(line);
            line.clear();
            overlong_[i] = false;
        }
    }
}

void NmeaOutputServer::sendLine(QByteArrayView line) {
    if (line.isEmpty()) return;
    ++linesSent_;
    // Copy the list: a dropped client leaves it during the loop.
    const std::vector<QTcpSocket*> clients = clients_;
    for (QTcpSocket* socket : clients) {
        if (socket->bytesToWrite() + line.size() > kClientQueueLimit) {
            removeClient(socket, Event::ClientDropped);
            continue;
        }
        socket->write(line.data(), line.size());
    }
    if (udp_ != nullptr && udpPort_ != 0) {
        if (udp_->writeDatagram(line.data(), line.size(), udpAddress_, udpPort_) < 0 && !udpFailedTold_) {
            // Said once per apply: a network that is down would otherwise fill the log line by line.
            udpFailedTold_ = true;
            Q_EMIT event(Event::UdpFailed, QStringLiteral("%1:%2 (%3)").arg(udpAddress_.toString()).arg(udpPort_)
                                               .arg(udp_->errorString()));
        }
    }
}

}  // namespace corvane
