// How the viewer is started: folders, command-line choices, and what tests replace.
#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <cstdint>
#include <functional>

namespace corvane {

class Prompter;

struct ViewerOptions {
    QString programDir;  // where the program's data lies; empty: the executable's folder
    QString dataDir;     // empty: the documents folder followed by CORVANE/Viewer/
    QString replayFile;  // --replay: start replaying this file when the window is shown
    QString aisPort;     // --ais-port: open this serial device as the AIS port when shown
    int aisBaud = 0;     // --ais-baud: its speed in bit/s (0: the stored speed)
    QStringList extraPorts;  // --extra-port: device paths the system does not list, offered and searched as ports
    bool showWizard = true;  // false: the device wizard does not show by itself at the first start
    Prompter* prompter = nullptr;             // null: real message boxes and file dialogs
    std::function<QDateTime()> clock;         // null: the computer clock (local time)
    bool startTimers = true;                  // false: tests call the timer handlers themselves
    std::function<bool(const QUrl&)> openUrl; // null: the system's browser (web links of the user manual)
};

// The computer clock in local time. Every conversion to local time looks the time zone up in the
// file system, too dear for each received sentence: the offset from UTC is looked up again only
// when the minute changes.
inline std::function<QDateTime()> computerClock() {
    return [minute = std::int64_t{-1}, offset = 0]() mutable {
        const QDateTime utc = QDateTime::currentDateTimeUtc();
        if (const std::int64_t m = utc.toSecsSinceEpoch() / 60; m != minute) {
            minute = m;
            offset = utc.toLocalTime().offsetFromUtc();
        }
        return utc.toOffsetFromUtc(offset);
    };
}

}  // namespace corvane
