// What the status bar says about a sensor port: switched off, connected with data coming, quiet,
// sending junk, or a network link being re-established.
#pragma once
#include <QString>

namespace corvane {

class LangTexts;
class TSysSensorControl;

struct PortPanelText {
    enum class Look { Normal, Warning, Alarm };
    QString text;
    Look look = Look::Normal;
};

// The panel of port 0 AIS, 1 GPS or 2 MOB, read from the port's link and data health.
[[nodiscard]] PortPanelText portPanelText(const TSysSensorControl& sensors, int port, const LangTexts& texts);
// The style sheet of a panel look (empty for the normal one).
[[nodiscard]] QString portPanelStyle(PortPanelText::Look look);

}  // namespace corvane
