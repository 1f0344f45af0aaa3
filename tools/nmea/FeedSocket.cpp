// The live TCP feed of corvane-nmea (--tcp HOST:PORT): connect, read until the peer closes.
#include "FeedReader.h"

#include <cerrno>
#include <string>

#ifndef _WIN32
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace corvane::tool {

// Splits the text at its last colon, so "[::1]:4001" gives host "::1" once the brackets are
// stripped, and port "4001". It returns a connected descriptor, or -1 after printing the reason to
// err.
int connectFeed(std::string_view hostPort, std::FILE* err) {
    // HOST:PORT, or [IPv6]:PORT.
    const auto colon = hostPort.rfind(':');
    std::string host(hostPort.substr(0, colon));
    const std::string port(hostPort.substr(colon + 1));
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    // The check of at most 5 digits runs before std::stoi, so stoi never sees a number too large
    // for an int; "99999" passes the length check and then fails the range check.
    const bool portOk = !port.empty() && port.size() <= 5 && port.find_first_not_of("0123456789") == std::string::npos &&
                        std::stoi(port) >= 1 && std::stoi(port) <= 65535;
    if (host.empty() || !portOk) {
        std::fprintf(err, "corvane-nmea: --tcp needs HOST:PORT with a port from 1 to 65535, not '%.*s'\n",
                     static_cast<int>(hostPort.size()), hostPort.data());
        return -1;
    }
#ifdef _WIN32
    std::fprintf(err, "corvane-nmea: --tcp is not available on this system\n");
    return -1;
#else
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (const int rc = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &found); rc != 0) {
        std::fprintf(err, "corvane-nmea: %s: %s\n", host.c_str(), ::gai_strerror(rc));
        return -1;
    }
    int fd = -1;
    // Tries each resolved address in order and stops at the first that connects; a socket()
    // failure leaves fd at -1 and moves on to the next address.
    for (const addrinfo* a = found; a != nullptr && fd < 0; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype, a->ai_protocol);
        if (fd >= 0 && ::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ::freeaddrinfo(found);
    if (fd < 0) std::fprintf(err, "corvane-nmea: cannot connect to %s:%s\n", host.c_str(), port.c_str());
    return fd;
#endif
}

// Hands the caller raw blocks of up to 4096 bytes, whose edges need not match sentence boundaries.
// It closes the socket itself when the peer closes it or a read fails; on Windows it does nothing.
void readFeed(int socket, const std::function<void(std::string_view)>& onBlock) {
#ifndef _WIN32
    std::array<char, 4096> block{};
    for (;;) {
        const ssize_t n = ::read(socket, block.data(), block.size());
        // A read cut short by a signal is retried instead of being taken as the end of the feed.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;   // closed by the peer, or a read error
        onBlock(std::string_view(block.data(), static_cast<std::size_t>(n)));
    }
    ::close(socket);
#else
    (void)socket;
    (void)onBlock;
#endif
}

}  // namespace corvane::tool
