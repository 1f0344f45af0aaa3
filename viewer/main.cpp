// CorvaneAisViewer: start-up, command line, splash and the message loop.
#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <memory>

#include "about/AboutWindow.h"
#include "texts/LangTexts.h"
#include "mainwindow/ShutdownSignal.h"
#include "mainwindow/TForm1.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvane AIS Viewer"));
    QApplication::setApplicationDisplayName(QStringLiteral("Corvane AIS Viewer"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Corvane AIS Viewer: AIS traffic display."));
    parser.addHelpOption();
    const QCommandLineOption replay(QStringLiteral("replay"), QStringLiteral("Start replaying a recorded log."),
                                    QStringLiteral("FILE"));
    const QCommandLineOption dataDir(QStringLiteral("data-dir"),
                                     QStringLiteral("Keep settings and recordings in DIR instead of the documents folder."),
                                     QStringLiteral("DIR"));
    const QCommandLineOption aisPort(QStringLiteral("ais-port"),
                                     QStringLiteral("Open this serial device (name or path) as the AIS port."),
                                     QStringLiteral("DEVICE"));
    const QCommandLineOption aisBaud(QStringLiteral("ais-baud"), QStringLiteral("Speed of the AIS port in bit/s."),
                                     QStringLiteral("BAUD"));
    const QCommandLineOption noSplash(QStringLiteral("no-splash"), QStringLiteral("Start without the splash window."));
    const QCommandLineOption extraPort(QStringLiteral("extra-port"),
                                       QStringLiteral("Offer this device path (a pseudo-terminal, say) as a serial port in the "
                                                      "port lists and the device wizard's search. Repeatable."),
                                       QStringLiteral("PATH"));
    const QCommandLineOption noWizard(QStringLiteral("no-wizard"),
                                      QStringLiteral("Do not show the device wizard by itself when no port is stored."));
    parser.addOptions({replay, dataDir, aisPort, aisBaud, noSplash, extraPort, noWizard});
    // process handles --help itself and ends the program on an unknown option or a missing option
    // value.
    parser.process(app);

    corvane::ViewerOptions options;
    options.replayFile = parser.value(replay);
    options.dataDir = parser.value(dataDir);
    options.aisPort = parser.value(aisPort);
    options.extraPorts = parser.values(extraPort);
    options.showWizard = !parser.isSet(noWizard);
    if (parser.isSet(aisBaud)) {
        bool ok = false;
        // toInt fails on non-numeric text, and zero or a negative speed is refused too. Either
        // case ends start-up with exit code 2 before any window exists.
        options.aisBaud = parser.value(aisBaud).toInt(&ok);
        if (!ok || options.aisBaud <= 0) {
            qCritical("CorvaneAisViewer: --ais-baud needs a speed in bit/s, such as 38400");
            return 2;
        }
    }
    // A replay log that is named but not found also ends with code 2; without --replay the check
    // is skipped.
    if (!options.replayFile.isEmpty() && !QFileInfo::exists(options.replayFile)) {
        qCritical("CorvaneAisViewer: cannot find the log %s", qPrintable(options.replayFile));
        return 2;
    }

    // The About window is the splash while the main window is made.
    std::unique_ptr<corvane::TfrmAbout> splash;
    if (!parser.isSet(noSplash)) {
        splash = std::make_unique<corvane::TfrmAbout>();
        splash->setSplash(true);
        // The splash gets a LangTexts that no language file has been loaded into.
        const corvane::LangTexts english;
        splash->retranslate(english, QCoreApplication::applicationDirPath() +
                                         QStringLiteral("/Lang/ReadMe-EN_BRISELMARINE.txt"));
        splash->show();
        // One round of events lets the splash paint before the main window's construction, which
        // may take a while.
        QApplication::processEvents();
    }
    QElapsedTimer shown;
    // Timed from the splash's showing, so the main window's construction counts toward the
    // splash's minimum time below.
    shown.start();
    // At shutdown the system asks the viewer to end (SIGTERM): it closes and saves its settings as
    // when the operator exits. Caught from before the window is made; a request that comes before
    // the window is there is carried out once it is.
    corvane::ShutdownSignal shutdownSignal;
    corvane::TForm1* built = nullptr;
    bool endRequested = false;
    // The lambda captures built and endRequested by reference; both live in main's frame for as
    // long as the event loop runs.
    QObject::connect(&shutdownSignal, &corvane::ShutdownSignal::received, &app, [&built, &endRequested] {
        endRequested = true;
        // Before the window exists only the flag is set; once it exists, the window shuts down and
        // the event loop is told to quit.
        if (built != nullptr) {
            built->shutDown();
            QApplication::quit();
        }
    });
    corvane::TForm1 window(options);
    built = &window;
    if (endRequested) {
        // A request that arrived while the window was being made ends the program with 0, without
        // showing the window.
        window.shutDown();
        return 0;
    }
    if (splash) {
        // Keeps the splash up for at least 1500 ms in total. Events are processed in slices of at
        // most 50 ms with 20 ms sleeps, so a shutdown signal is still handled meanwhile. Example:
        // if construction took 400 ms, the loop runs about 1100 ms more.
        while (shown.elapsed() < 1500) {
            QApplication::processEvents(QEventLoop::AllEvents, 50);
            QThread::msleep(20);
        }
        splash->close();
        splash.reset();
    }
    if (endRequested) {
        return 0;   // ended while the splash showed: already closed and saved
    }
    // The window is shown only after the splash has closed.
    window.show();
    return QApplication::exec();
}
