// A pseudo-terminal for tests: the test holds the master side, the component opens the device.
#pragma once
#include <QByteArray>
#include <QString>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <array>

#include "EventWait.h"

namespace corvane::test {

class PtyPair {
public:
    PtyPair() {
        int slave = -1;
        std::array<char, 128> name{};
        if (::openpty(&master, &slave, name.data(), nullptr, nullptr) != 0) return;
        termios t{};
        ::tcgetattr(slave, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(slave, TCSANOW, &t);
        ::close(slave);
        ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
        path = QString::fromLocal8Bit(name.data());
    }
    ~PtyPair() { closeMaster(); }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    [[nodiscard]] bool ok() const { return master >= 0; }
    [[nodiscard]] QString device() const { return path; }

    void closeMaster() {
        if (master >= 0) ::close(master);
        master = -1;
    }
    bool write(const QByteArray& bytes) const {
        return ::write(master, bytes.constData(), static_cast<size_t>(bytes.size())) == bytes.size();
    }
    // Everything the component has written so far.
    QByteArray readAvailable() const {
        QByteArray out;
        std::array<char, 4096> buf{};
        for (;;) {
            const ssize_t n = ::read(master, buf.data(), buf.size());
            if (n <= 0) break;
            out.append(buf.data(), n);
        }
        return out;
    }
    // The line speed the program on the device side has set.
    [[nodiscard]] speed_t speed() const {
        termios t{};
        ::tcgetattr(master, &t);
        return ::cfgetospeed(&t);
    }
    // The control flags the program on the device side has set (CSIZE, PARENB, CSTOPB).
    [[nodiscard]] tcflag_t controlFlags() const {
        termios t{};
        ::tcgetattr(master, &t);
        return t.c_cflag;
    }

private:
    int master = -1;
    QString path;
};

}  // namespace corvane::test
