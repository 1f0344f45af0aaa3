// A signal handler may do almost nothing safely: it writes the signal number to a pipe, and the
// event loop reads it and does the work.
#include "ShutdownSignal.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

namespace corvane {
namespace {

constexpr std::array<int, 2> kSignals{SIGTERM, SIGHUP};

// The pipe's write end, for the handler. A signal handler can reach nothing but static state; this
// is the only such value in the viewer and only the handler and ShutdownSignal touch it.
std::atomic<int>& wakeDescriptor() {
    static std::atomic<int> fd{-1};
    return fd;
}

extern "C" void onShutdownSignal(int signal) {
    const int savedErrno = errno;
    const int fd = wakeDescriptor().load();
    if (fd >= 0) {
        const auto byte = static_cast<unsigned char>(signal);
        // A full pipe already holds a wake-up: losing this byte loses nothing.
        [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

}  // namespace

ShutdownSignal::ShutdownSignal(QObject* parent) : QObject(parent) {
    if (wakeDescriptor().load() >= 0 || ::pipe2(pipe_.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        pipe_ = {-1, -1};
        return;
    }
    wakeDescriptor().store(pipe_[1]);
    struct sigaction action {};
    action.sa_handler = onShutdownSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int s : kSignals) {
        ::sigaction(s, &action, nullptr);
    }
    notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &ShutdownSignal::readSignals);
}

ShutdownSignal::~ShutdownSignal() {
    if (pipe_[0] < 0) {
        return;
    }
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int s : kSignals) {
        ::sigaction(s, &action, nullptr);
    }
    wakeDescriptor().store(-1);
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

void ShutdownSignal::readSignals() {
    unsigned char byte = 0;
    int last = 0;
    while (::read(pipe_[0], &byte, 1) == 1) {
        last = byte;
    }
    if (last != 0) {
        Q_EMIT received(last);
    }
}

}  // namespace corvane
