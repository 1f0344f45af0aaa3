// How the viewer is started: folders, command-line choices, and what tests replace.
#pragma once
#include <QDateTime>
#include <QString>
#include <QUrl>

#include <functional>

namespace corvane {

class Prompter;

struct ViewerOptions {
    QString programDir;  // where the program's data lies; empty: the executable's folder
    QString dataDir;     // empty: the documents folder followed by CORVANE/Viewer/
    QString replayFile;  // --replay: start replaying this file when the window is shown
    QString aisPort;     // --ais-port: open this serial device as the AIS port when shown
    int aisBaud = 0;     // --ais-baud: its speed in bit/s (0: the stored speed)
    Prompter* prompter = nullptr;             // null: real message boxes and file dialogs
    std::function<QDateTime()> clock;         // null: the computer clock (local time)
    bool startTimers = true;                  // false: tests call the timer handlers themselves
    std::function<bool(const QUrl&)> openUrl; // null: the system's viewer (the user manual)
};

}  // namespace corvane
