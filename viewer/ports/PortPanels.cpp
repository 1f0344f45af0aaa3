// The status-bar texts of the sensor ports.
#include "PortPanels.h"

#include <array>

#include "texts/LangTexts.h"
#include "TSysSensorControl.h"

namespace corvane {
namespace {

// One status-bar key per port, in port-number order, so kPortKeys[port] is the port's name text;
// the array size follows kSensorPortCount.
constexpr std::array<const char*, kSensorPortCount> kPortKeys{"AIS", "GPS", "MOB"};

// Formats the port's last-data time, or returns the "none" text when the sensors report an invalid
// time (no data yet).
QString lastDataText(const TSysSensorControl& sensors, int port, const LangTexts& texts) {
    const QDateTime last = sensors.lastDataTime(port);
    if (!last.isValid()) {
        return texts.text("SENSOR_LINKS", "Last_Data_None");
    }
    // The time alone on the day it happened; with its date after that.
    const bool today = last.date() == sensors.now().date();
    return last.toString(today ? QStringLiteral("HH:mm:ss") : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

}  // namespace

// The checks run in this order: the AIS network phase, then a closed link, then data health, and
// only then "connected". A port outside 0..kSensorPortCount-1 gives an empty text with the Normal
// look.
PortPanelText portPanelText(const TSysSensorControl& sensors, int port, const LangTexts& texts) {
    if (port < 0 || port >= kSensorPortCount) {
        return {};
    }
    const QString name = texts.text("STATUS_BAR", kPortKeys[static_cast<std::size_t>(port)]) + QStringLiteral(": ");
    // Only a closed AIS link consults the TCP phase; Off and Connected fall through to the plain
    // disconnected text below.
    if (port == kAisPort && !sensors.linkOpen(port)) {
        switch (sensors.tcpPhase()) {
        case TcpLinkPhase::Off:
        case TcpLinkPhase::Connected:
            break;
        case TcpLinkPhase::Connecting:
            return {name + texts.text("CONFIG_AIS_SERIAL_PORT", "Connecting"), PortPanelText::Look::Normal};
        case TcpLinkPhase::Reconnecting:
            // The %1 of the language text receives the last-data time, so an alarm also shows how
            // stale the feed is.
            return {name + texts.text("SENSOR_LINKS", "Link_Reconnecting").arg(lastDataText(sensors, port, texts)),
                    PortPanelText::Look::Alarm};
        case TcpLinkPhase::Retrying:
            return {name + texts.text("SENSOR_LINKS", "Link_Retrying").arg(lastDataText(sensors, port, texts)),
                    PortPanelText::Look::Alarm};
        case TcpLinkPhase::Failed:
            return {name + texts.text("SENSOR_LINKS", "Link_Lost"), PortPanelText::Look::Alarm};
        }
    }
    // Reached by any closed link, including AIS whose TCP phase is Off or Connected.
    if (!sensors.linkOpen(port)) {
        return {name + texts.text("STATUS_BAR", "Port_Disconnect"), PortPanelText::Look::Normal};
    }
    const PortDataReport report = sensors.dataReport(port);
    switch (report.state) {
    case PortDataState::Healthy:
        break;
    case PortDataState::NoData:
        // The %1 of the text is the number of seconds the open port has been silent.
        return {name + texts.text("SENSOR_LINKS", "No_Data_For").arg(report.silentSeconds), PortPanelText::Look::Warning};
    case PortDataState::NoValidData:
        return {name + texts.text("SENSOR_LINKS", "No_Valid_Data"), PortPanelText::Look::Warning};
    }
    return {name + texts.text("STATUS_BAR", "Port_Connected"), PortPanelText::Look::Normal};
}

// Normal gives an empty style sheet, which puts the panel back to its default look after a warning
// or alarm.
QString portPanelStyle(PortPanelText::Look look) {
    switch (look) {
    case PortPanelText::Look::Alarm:
        return QStringLiteral("color: white; background: #c00000; font-weight: bold");
    case PortPanelText::Look::Warning:
        return QStringLiteral("color: black; background: #ffbf00; font-weight: bold");
    case PortPanelText::Look::Normal:
        break;
    }
    return {};
}

}  // namespace corvane
