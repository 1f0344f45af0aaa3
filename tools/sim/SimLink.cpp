// Pseudo-terminal and TCP transports of the simulator.
#include "SimLink.h"

#include <QHostAddress>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <utility>

namespace corvane::sim {

namespace {

// Maps a rate in bits per second to its termios constant. Any unlisted rate gives B0, so
// speedMatches then holds only for a line whose output speed is also B0.
speed_t speedConstant(int bps) {
    switch (bps) {
        case 4800: return B4800;
        case 9600: return B9600;
        case 19200: return B19200;
        case 38400: return B38400;
        case 57600: return B57600;
        case 115200: return B115200;
        default: return B0;
    }
}

// Applies per queue. PtyLink drops a whole line that would push its buffer past 64 KiB. TcpLink
// checks the socket's queue before writing, so a socket's queue can pass the limit by one line.
constexpr qsizetype kMaxBacklog = 64 * 1024;  // unread output beyond this is dropped, as on a real line

}  // namespace

// ---- PtyLink -----------------------------------------------------------------------------------

PtyLink::~PtyLink() {
    // The notifiers are destroyed before the descriptor they watch is closed.
    readNotifier.reset();
    writeNotifier.reset();
    if (master >= 0) ::close(master);
}

// The speed is stored before anything can fail, so speedMatches and broadcast use it from the
// first line on.
bool PtyLink::open(int bitsPerSecond, QString& error) {
    speed = bitsPerSecond;
    int slave = -1;
    std::array<char, 128> name{};
    if (::openpty(&master, &slave, name.data(), nullptr, nullptr) != 0) {
        error = QStringLiteral("cannot create a pseudo-terminal: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // This device path is what address() reports, and the path programs open.
    slavePath = QString::fromLocal8Bit(name.data());
    // raw line at the simulator's own speed until a program sets its own
    termios t{};
    // If the settings cannot be read, the device keeps the system's default line settings instead
    // of raw mode at this speed.
    if (::tcgetattr(slave, &t) == 0) {
        ::cfmakeraw(&t);
        ::cfsetspeed(&t, speedConstant(speed));
        ::tcsetattr(slave, TCSANOW, &t);
    }
    // Only programs hold the device open: the master then sees when the last one closes it.
    ::close(slave);
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    ::fcntl(master, F_SETFD, FD_CLOEXEC);

    readNotifier = std::make_unique<QSocketNotifier>(master, QSocketNotifier::Read);
    QObject::connect(readNotifier.get(), &QSocketNotifier::activated, [this] { readMaster(); });
    // The write notifier starts disabled. Only flushOut enables it, when the master cannot take
    // more bytes.
    writeNotifier = std::make_unique<QSocketNotifier>(master, QSocketNotifier::Write);
    writeNotifier->setEnabled(false);
    QObject::connect(writeNotifier.get(), &QSocketNotifier::activated, [this] { flushOut(); });
    // Polls every 100 ms while no program holds the device open.
    peerTimer = std::make_unique<QTimer>();
    peerTimer->setInterval(100);
    QObject::connect(peerTimer.get(), &QTimer::timeout, [this] { checkPeer(); });
    // Reading is disabled without a peer, so the hang-up state of the master cannot keep waking
    // readMaster.
    if (!peerPresent()) {
        readNotifier->setEnabled(false);
        peerTimer->start();
    }
    return true;
}

// A poll with zero timeout never blocks. POLLHUP means no program holds the device open, and a
// failing poll also counts as no peer.
bool PtyLink::peerPresent() const {
    pollfd p{master, POLLIN, 0};
    return ::poll(&p, 1, 0) >= 0 && (p.revents & POLLHUP) == 0;
}

// Reads the line settings that a program set on its side. Output is accepted only at the
// simulator's speed, and unreadable settings count as a mismatch.
bool PtyLink::speedMatches() const {
    termios t{};
    if (::tcgetattr(master, &t) != 0) return false;
    return ::cfgetospeed(&t) == speedConstant(speed);
}

// Once a program appears, the timer stops and reading resumes. The assembler is reset first, so
// leftover bytes cannot join the new program's first line.
void PtyLink::checkPeer() {
    if (!peerPresent()) return;
    peerTimer->stop();
    assembler.reset();
    readNotifier->setEnabled(true);
}

// Each activation reads at most 16 blocks of 4096 bytes, so one busy writer cannot hold the event
// loop indefinitely.
void PtyLink::readMaster() {
    std::array<char, 4096> buf{};
    for (int rounds = 0; rounds < 16; ++rounds) {
        const ssize_t n = ::read(master, buf.data(), buf.size());
        if (n > 0) {
            // The speed is checked per block. A mismatched block is thrown away and the partial
            // line is reset, so bytes sent at two speeds never merge into one line.
            if (!speedMatches()) {
                // at another speed the bytes are noise to a real device
                assembler.reset();
                continue;
            }
            // Only complete, non-empty sentences reach the handler. Client 0 stands for the single
            // program on the device.
            assembler.feed(std::string_view(buf.data(), static_cast<std::size_t>(n)), [this](const AssembledLine& l) {
                if (!l.sentence.empty() && lineHandler) lineHandler(0, l.sentence);
            });
            continue;
        }
        // EAGAIN or EINTR just ends this round until the next notification. A zero read or any
        // other error falls through to the disconnect handling below.
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
        // EIO: the last program closed the device; wait for the next one without spinning
        readNotifier->setEnabled(false);
        writeNotifier->setEnabled(false);
        outBuf.clear();
        assembler.reset();
        peerTimer->start();
        return;
    }
}

// The client number is ignored because the device has only one peer.
void PtyLink::send(int, const std::string& line) { broadcast(line); }

void PtyLink::broadcast(const std::string& line) {
    // The line is dropped, not queued, when no program is there or the program's speed differs.
    if (line.empty() || !peerPresent() || !speedMatches()) return;  // silent at another speed
    // Example: with 65,500 bytes still queued, an 80-byte line would exceed 65,536, so the whole
    // line is dropped rather than cut.
    if (outBuf.size() + static_cast<qsizetype>(line.size()) > kMaxBacklog) return;
    outBuf.append(line.data(), static_cast<qsizetype>(line.size()));
    flushOut();
}

void PtyLink::flushOut() {
    // Partial writes remove only the bytes written, and the loop then retries the rest.
    while (!outBuf.isEmpty()) {
        const ssize_t n = ::write(master, outBuf.constData(), static_cast<size_t>(outBuf.size()));
        if (n > 0) {
            outBuf.remove(0, n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            // The master is full, so the write notifier calls flushOut again once it can take
            // bytes.
            writeNotifier->setEnabled(true);
            return;
        }
        outBuf.clear();  // the program went away
        break;
    }
    // Reached once the buffer is empty or cleared. Disabling the notifier stops it firing on a
    // descriptor that stays writable.
    writeNotifier->setEnabled(false);
}

// ---- TcpLink -----------------------------------------------------------------------------------

TcpLink::TcpLink() : server(std::make_unique<QTcpServer>()) {}

TcpLink::~TcpLink() {
    // Aborting a socket emits disconnected(), whose handler edits the client list: take the
    // list out first and silence the sockets.
    const auto gone = std::exchange(clients, {});
    for (const auto& [id, c] : gone) {
        // With all its connections cut, the disconnected handler cannot run during abort.
        QObject::disconnect(c.socket, nullptr, nullptr, nullptr);
        c.socket->abort();
    }
    server->close();
}

bool TcpLink::listen(quint16 port, QString& error) {
    // Binds only to the loopback address. With port 0 the system picks a free port, which
    // address() then reports.
    if (!server->listen(QHostAddress::LocalHost, port)) {
        error = QStringLiteral("cannot listen on 127.0.0.1:%1: %2").arg(port).arg(server->errorString());
        return false;
    }
    server->setMaxPendingConnections(16);
    QObject::connect(server.get(), &QTcpServer::newConnection, [this] { accept(); });
    return true;
}

QString TcpLink::address() const { return QStringLiteral("127.0.0.1:%1").arg(server->serverPort()); }

// Drains every pending connection. Past 16 clients, each further connection is aborted at once and
// freed later.
void TcpLink::accept() {
    constexpr std::size_t kMaxClients = 16;
    while (QTcpSocket* socket = server->nextPendingConnection()) {
        if (clients.size() >= kMaxClients) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Client ids start at 1 and only grow, so a handler that fires after its client was erased
        // finds nothing and returns.
        const int id = nextId++;
        clients[id].socket = socket;
        QObject::connect(socket, &QTcpSocket::readyRead, [this, id] {
            const auto it = clients.find(id);
            if (it == clients.end()) return;
            const QByteArray data = it->second.socket->readAll();
            // Each client has its own assembler, so partial lines from different clients never
            // mix.
            it->second.assembler.feed(std::string_view(data.constData(), static_cast<std::size_t>(data.size())),
                                      [this, id](const AssembledLine& l) {
                                          if (!l.sentence.empty() && lineHandler) lineHandler(id, l.sentence);
                                      });
        });
        QObject::connect(socket, &QTcpSocket::disconnected, [this, id] {
            const auto it = clients.find(id);
            if (it == clients.end()) return;
            // deleteLater is used because this runs inside the socket's own signal.
            it->second.socket->deleteLater();
            clients.erase(it);
        });
    }
}

void TcpLink::send(int client, const std::string& line) {
    const auto it = clients.find(client);
    // Lines to an unknown client, or to one with more than 64 KiB unsent, are dropped.
    if (it == clients.end() || it->second.socket->bytesToWrite() > kMaxBacklog) return;
    it->second.socket->write(line.data(), static_cast<qint64>(line.size()));
}

void TcpLink::broadcast(const std::string& line) {
    // A slow client only loses its own lines. The other clients still get theirs.
    for (auto& [id, c] : clients) {
        if (c.socket->bytesToWrite() <= kMaxBacklog) c.socket->write(line.data(), static_cast<qint64>(line.size()));
    }
}

}  // namespace corvane::sim
