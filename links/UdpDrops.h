// Datagrams the system dropped for a UDP socket because its receive buffer was full.
#pragma once
#include <QtGlobal>

#include <optional>

namespace corvane {

// The system's count of datagrams dropped for the socket since it was made, or nothing where the
// system does not tell (it is read from /proc/net/udp and udp6 on Linux).
[[nodiscard]] std::optional<quint64> udpSocketDrops(qintptr socketDescriptor);

}  // namespace corvane
