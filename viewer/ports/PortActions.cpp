// Connect actions shared by the sensor-port dialog and the wizard.
#include "PortActions.h"

#include <QFileInfo>

#include <algorithm>
#include <array>

#include "texts/LangTexts.h"
#include "TSysSensorControl.h"

namespace corvane {

// Only the Off and Failed phases count as inactive, so reconnecting phases still count as active.
bool tcpActive(const TSysSensorControl& sensors) {
    // A lost connection is tried again while the port is on: it stays active until switched off.
    const TcpLinkPhase phase = sensors.tcpPhase();
    return phase != TcpLinkPhase::Off && phase != TcpLinkPhase::Failed;
}

TcpAction toggleTcp(TSysSensorControl& sensors, const TcpFields& fields) {
    // TCP always belongs to the AIS port.
    SensorPortState& st = sensors.state(kAisPort);
    SensorPortSettings& s = sensors.settings(kAisPort);
    // The transport is set to TCP before either branch, so this also happens when BadFields is
    // returned.
    sensors.transport = InputType::Tcp;
    if (tcpActive(sensors)) {
        sensors.StopTcp();
        // Clearing connect keeps the port from being reconnected at the next start.
        s.connect = false;
        st.linkState = kLinkClosed;
        st.switchedOn = false;
        return TcpAction::Stopped;
    }
    const QString host = fields.host.trimmed();
    bool bytesOk = true;
    std::array<int, 4> ip{};
    // A byte is good only if its text parses as an integer from 0 to 255. Empty text fails to
    // parse, so it makes bytesOk false.
    for (std::size_t i = 0; i < 4; ++i) {
        bool ok = false;
        ip[i] = fields.ip[i].toInt(&ok);
        bytesOk = bytesOk && ok && ip[i] >= 0 && ip[i] <= 255;
    }
    bool portOk = false;
    const int tcpPort = fields.port.toInt(&portOk);
    // An empty host is allowed. A non-empty host must pass isHostText.
    const bool hostOk = host.isEmpty() || isHostText(host.toStdString());
    // Either all four bytes or a host must be usable, and the port must be between 1 and 65535.
    // For example, bytes "192","168","1","x" with an empty host give BadFields. The same bytes
    // with a valid host are accepted.
    if ((!bytesOk && host.isEmpty()) || !hostOk || !portOk || tcpPort < 1 || tcpPort > 65535) {
        return TcpAction::BadFields;
    }
    // The stored address is replaced only when all four bytes are valid. Otherwise the old s.ip is
    // kept and only the host is used.
    if (bytesOk) {
        s.ip = ip;
    }
    s.tcpHost = host.toStdString();
    s.tcpPort = tcpPort;
    s.inputType = InputType::Tcp;
    s.connect = true;  // connected again at the next start
    // Any open connection on the port is closed before TCP connects.
    sensors.ClosePort(kAisPort);
    sensors.ConnectTcp(kAisPort);
    st.connectionType = InputType::Tcp;
    st.phase = DetectPhase::Idle;
    st.linkState = kLinkConnected;
    st.switchedOn = true;
    return TcpAction::Started;
}

bool startUdp(TSysSensorControl& sensors, int port, const QString& udpPortText, bool share) {
    SensorPortState& st = sensors.state(port);
    SensorPortSettings& s = sensors.settings(port);
    bool ok = false;
    const int udpPort = udpPortText.toInt(&ok);
    // Port and share are stored only for a valid number. If the bind then fails, the new s.udpPort
    // stays stored, and udpOpenErrorText names that value.
    if (ok && udpPort >= 1 && udpPort <= 65535) {
        s.udpPort = udpPort;
        s.udpShare = share;
        sensors.ClosePort(port);
        // On the AIS port, a running TCP link is stopped too, so the port keeps only one input.
        if (port == kAisPort) {
            sensors.StopTcp();
        }
        ok = sensors.OpenUdp(port);
    } else {
        ok = false;
    }
    // Both a bad number and a failed bind leave the port switched off and closed.
    if (!ok) {
        st.switchedOn = false;
        st.linkState = kLinkClosed;
        return false;
    }
    s.inputType = InputType::Udp;
    s.connect = true;
    st.connectionType = InputType::Udp;
    st.phase = DetectPhase::Idle;
    st.linkState = kLinkConnected;
    st.switchedOn = true;
    return true;
}

QString udpOpenErrorText(const TSysSensorControl& sensors, int port, const LangTexts& texts) {
    if (sensors.udpPortTaken(port)) {
        return texts.text("SENSOR_LINKS", "UdpPortTaken").arg(sensors.settings(port).udpPort);
    }
    return texts.text("SENSOR_LINKS", "UdpOpenError");
}

QString serialOpenErrorText(const TSysSensorControl& sensors, int port, const QString& name, const LangTexts& texts) {
    if (!sensors.lineSettingsRefused(port)) {
        return texts.text("OTHER_MSG", "PortOpenError");
    }
    const SensorPortSettings& s = sensors.settings(port);
    // Parity indexes 0 to 4 and stop bits index 0 to 2. The clamps keep out-of-range stored values
    // inside these tables. For example, dataBits 7, parity 2, stopBits 2 give "7E2", and dataBits
    // 9 would show as 8.
    static constexpr std::array<const char*, 5> kParity{"N", "O", "E", "M", "S"};
    static constexpr std::array<const char*, 3> kStopBits{"1", "1.5", "2"};
    const QString framing = QString::number(std::clamp(s.dataBits, 4, 8)) +
                            QLatin1String(kParity[static_cast<std::size_t>(std::clamp(s.parity, 0, 4))]) +
                            QLatin1String(kStopBits[static_cast<std::size_t>(std::clamp(s.stopBits, 0, 2))]);
    return texts.text("SENSOR_LINKS", "LineSettingsRefused").arg(name, framing);
}

// The port is closed first and then marked off. Clearing connect keeps it from reopening at the
// next start.
void stopPort(TSysSensorControl& sensors, int port) {
    sensors.ClosePort(port);
    SensorPortState& st = sensors.state(port);
    st.switchedOn = false;
    st.linkState = kLinkClosed;
    sensors.settings(port).connect = false;
}

bool serialPortExists(const TSysSensorControl& sensors, const QString& typed) {
    const QString t = typed.trimmed();
    if (t.isEmpty()) {
        return false;
    }
    // A name the sensor control lists, or one added to its extra ports, counts as present without
    // a file check.
    if (sensors.portLists().present.contains(t) || sensors.extraPorts().contains(t)) {
        return true;
    }
#ifdef Q_OS_WIN
    return false;
#else
    // Any path is checked as typed. A bare name is also tried under /dev, so "ttyUSB0" is found as
    // "/dev/ttyUSB0".
    return QFileInfo::exists(t) || (!t.contains(QLatin1Char('/')) && QFileInfo::exists(QStringLiteral("/dev/") + t));
#endif
}

}  // namespace corvane
