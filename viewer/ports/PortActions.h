// Connect actions the "Config Serial Port" dialog and the quick-start wizard share.
#pragma once
#include <QString>

#include <array>

namespace corvane {

class LangTexts;
class TSysSensorControl;

// The TCP fields as typed: the address bytes first to fourth... as TCP_Ip1..TCP_Ip4 store them
// (ip[3] is the first byte of the address), an optional host name, and the port.
struct TcpFields {
    std::array<QString, 4> ip;
    QString host;
    QString port;
};

enum class TcpAction { Started, Stopped, BadFields };

// Starts a TCP connection of the AIS port from the fields (stored first), or stops the one that
// was asked for. The port's state follows: requested = switched on and connected (5).
TcpAction toggleTcp(TSysSensorControl& sensors, const TcpFields& fields);
// A connection was asked for (connected, or being established or re-established) and its
// address can be used.
bool tcpActive(const TSysSensorControl& sensors);

// Listens for UDP on the typed port for a sensor port, alone on it or shared with other programs
// (both stored first). False when the text is not a port number or the port cannot be bound.
bool startUdp(TSysSensorControl& sensors, int port, const QString& udpPortText, bool share);
// Why startUdp failed, for the error box: the port is held by another program, or another cause.
QString udpOpenErrorText(const TSysSensorControl& sensors, int port, const LangTexts& texts);
void stopPort(TSysSensorControl& sensors, int port);
// Why a serial port could not be opened, for the error box: the device refused the stored line
// settings (named as "7E2": data bits, parity, stop bits), or the port cannot be opened at all.
QString serialOpenErrorText(const TSysSensorControl& sensors, int port, const QString& name, const LangTexts& texts);

// True when a typed serial port names a device: a listed port, a device path, or a name under /dev.
bool serialPortExists(const TSysSensorControl& sensors, const QString& typed);

}  // namespace corvane
