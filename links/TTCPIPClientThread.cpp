// The TCP client on QTcpSocket: events arrive on the GUI thread through Qt's event loop.
#include "TTCPIPClientThread.h"

#include <QTcpSocket>

#include <array>

#include "SensorPortSettings.h"

namespace corvane {

TTCPIPClientThread::TTCPIPClientThread(QObject* parent) : QObject(parent), socket_(new QTcpSocket(this)) {
    connect(socket_, &QTcpSocket::connected, this, [this] { Q_EMIT OnConnected(); });
    connect(socket_, &QTcpSocket::readyRead, this, &TTCPIPClientThread::readAll);
    connect(socket_, &QTcpSocket::disconnected, this, &TTCPIPClientThread::finish);
    connect(socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        // Refused, unreachable, name not found, reset by the peer: the connection has ended.
        finish();
    });
}

TTCPIPClientThread::~TTCPIPClientThread() {
    // Cutting the signals before abort keeps the socket's own disconnected or error signals from
    // calling finish and emitting OnDisconnect while the object is being destroyed.
    socket_->disconnect(this);
    socket_->abort();
}

bool TTCPIPClientThread::SetAddress(const QString& address) {
    const QString a = address.trimmed();
    // On refusal the previous address stays in place.
    if (!isHostText(a.toStdString())) {
        return false;
    }
    address_ = a;
    return true;
}

void TTCPIPClientThread::Start() {
    if (running_) {
        return;
    }
    running_ = true;
    // The connection is made asynchronously: success arrives as connected, and failure as
    // errorOccurred, which runs finish.
    socket_->connectToHost(address_, port_);
}

int TTCPIPClientThread::Send(const QByteArray& bytes) {
    if (bytes.isEmpty()) {
        return 1;
    }
    // A short write counts as failure, like a write of -1; Stop then emits OnDisconnect.
    if (!IsConnected() || socket_->write(bytes) != bytes.size()) {
        Stop();
        return 0;
    }
    return 1;
}

void TTCPIPClientThread::Stop() { finish(); }

bool TTCPIPClientThread::IsConnected() const {
    return running_ && socket_->state() == QAbstractSocket::ConnectedState;
}

void TTCPIPClientThread::readAll() {
    std::array<char, kReceiveSize> buffer{};
    // Checking running_ on each pass stops delivery once a slot of OnData has called Stop.
    while (running_ && socket_->bytesAvailable() > 0) {
        const qint64 n = socket_->read(buffer.data(), static_cast<qint64>(buffer.size()));
        if (n < 1) {
            return;
        }
        Q_EMIT OnData(QByteArray(buffer.data(), static_cast<qsizetype>(n)));
    }
}

void TTCPIPClientThread::finish() {
    if (!running_) {
        return;
    }
    // What arrived before the peer closed is still delivered.
    if (socket_->bytesAvailable() > 0) {
        readAll();
    }
    // Clearing running_ before abort makes any finish re-entered through the socket's signals
    // return at once, so OnDisconnect is emitted once, as the final step.
    running_ = false;
    socket_->abort();
    Q_EMIT OnDisconnect();
}

}  // namespace corvane
