// Connection > NMEA Output: the viewer's received lines served to the ship's network. Owns the
// output server, checks the chosen settings, keeps the status-bar count and tells the message log.
#pragma once
#include <QObject>
#include <QString>

#include "NmeaOutputServer.h"

class QAction;
class QLabel;
class QMenu;
class QStatusBar;

namespace corvane {

class LangTexts;
class TfrmNmeaOutput;
struct ViewerSettings;

class NmeaShare final : public QObject {
    Q_OBJECT
public:
    NmeaShare(ViewerSettings& settings, const LangTexts& texts, QWidget* window);
    ~NmeaShare() override;
    NmeaShare(const NmeaShare&) = delete;
    NmeaShare& operator=(const NmeaShare&) = delete;

    // The menu item (Connection menu) and the status-bar count.
    void placeIn(QMenu* connectionMenu, QStatusBar* statusBar);
    void retranslate();

    // Opens the output the settings file asks for (at start).
    void start();
    // Bytes received on a sensor port go out line by line as they came.
    void feed(int port, QByteArrayView bytes) { server_.feed(port, bytes); }

    // Why these settings cannot be used (an address that is none, output that would come back into
    // one of this viewer's own inputs); empty when they can.
    QString problem(const NmeaOutputSettings& s) const;
    // Checks, stores and applies; false (nothing changed) with the problem in `why`. A port that
    // cannot be opened is stored all the same and said in the message log and the status bar.
    bool applySettings(const NmeaOutputSettings& s, QString* why = nullptr);

    // A sensor port was opened or changed: an output that would now come back into an input is
    // switched off and said in the message log.
    void inputsChanged();

    void showDialog();
    TfrmNmeaOutput* dialog() const { return dialog_; }
    QAction* menuItem() const { return mnuNmeaOutput_; }
    QString statusText() const;
    NmeaOutputServer& server() { return server_; }

Q_SIGNALS:
    // A line for the message log (said whether or not logging is on).
    void logLine(const QString& line);

private:
    void showStatus();
    void tellEvent(NmeaOutputServer::Event what, const QString& detail);

    ViewerSettings& settings_;
    const LangTexts& texts_;
    QWidget* window_;
    NmeaOutputServer server_;
    QAction* mnuNmeaOutput_ = nullptr;
    QLabel* lblNmeaOutput_ = nullptr;
    TfrmNmeaOutput* dialog_ = nullptr;
};

}  // namespace corvane
