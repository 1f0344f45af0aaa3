// CorvaneAISClassAConfig: sets up a Class A AIS transponder on a serial port.
//
//   CorvaneAISClassAConfig [--extra-port PATH]... [--data-folder DIR] [--language N]
//   CorvaneAISClassAConfig --read FILE|--write FILE --port PORT --baud N
#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "ConfigBackup.h"
#include "ConfigCommandLine.h"
#include "ConfigCore.h"
#include "ConfigSettings.h"
#include "ConfigTexts.h"
#include "DataFolder.h"
#include "Prompter.h"
#include "TForm1.h"

using namespace corvane;
using namespace corvane::config;

namespace {

// Messages of a job without windows go to standard error; questions are answered yes (the user
// named the port to use).
class ConsolePrompter final : public Prompter {
public:
    bool ask(QWidget*, const QString&, const QString&, Icon, bool) override { return true; }
    void tell(QWidget*, const QString& caption, const QString& text, Icon) override {
        std::fprintf(stderr, "%s: %s\n", caption.toLocal8Bit().constData(), text.toLocal8Bit().constData());
    }
    // A job without windows has no file dialogs: both file-name questions answer with an empty
    // name.
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&, const QString&) override { return {}; }
};

// Exit code 2 marks a command-line usage error; a missing port gives 1 instead.
int usage(const QString& text) {
    std::fprintf(stderr, "CorvaneAISClassAConfig: %s\nTry 'CorvaneAISClassAConfig --help'.\n", text.toLocal8Bit().constData());
    return 2;
}

// This scans raw argv because the choice between QCoreApplication and QApplication has to be made
// before any Qt parser can run. "--read=FILE", "--write=FILE" and the three help spellings are
// matched as well.
bool needsNoWindow(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a(argv[i]);
        if (a == "--read" || a == "--write" || a.starts_with("--read=") || a.starts_with("--write=") || a == "--help" ||
            a == "-h" || a == "-?")
            return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // a job (or the help text) runs without a display: no windows are made
    std::unique_ptr<QCoreApplication> app;
    if (needsNoWindow(argc, argv)) {
        app = std::make_unique<QCoreApplication>(argc, argv);
    } else {
        app = std::make_unique<QApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("Corvane AIS Class A Configuration"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Sets up a Class A AIS transponder on a serial port."));
    parser.addHelpOption();
    const QCommandLineOption extraOpt(QStringLiteral("extra-port"), QStringLiteral("Also try this device (a path the system does not list, e.g. a pseudo-terminal); repeatable."), QStringLiteral("PATH"));
    const QCommandLineOption dataOpt(QStringLiteral("data-folder"), QStringLiteral("Keep CorvaneConfig.ini, and the Backups/ folder of the window and --write, in DIR."), QStringLiteral("DIR"));
    const QCommandLineOption langOpt(QStringLiteral("language"), QStringLiteral("0 English, 1 Traditional Chinese, 2 Simplified Chinese, 3 Russian (stored)."), QStringLiteral("N"));
    const QCommandLineOption readOpt(QStringLiteral("read"), QStringLiteral("Read the transponder's configuration into FILE and exit."), QStringLiteral("FILE"));
    const QCommandLineOption writeOpt(QStringLiteral("write"), QStringLiteral("Write the configuration in FILE to the transponder (after keeping its configuration as read in Backups/) and exit."), QStringLiteral("FILE"));
    const QCommandLineOption portOpt(QStringLiteral("port"), QStringLiteral("Serial port of --read/--write (name or device path)."), QStringLiteral("PORT"));
    const QCommandLineOption baudOpt(QStringLiteral("baud"), QStringLiteral("Line speed of --read/--write (default 38400)."), QStringLiteral("N"));
    parser.addOptions({extraOpt, dataOpt, langOpt, readOpt, writeOpt, portOpt, baudOpt});
    // The parser reads the arguments from the application object, which must already exist at this
    // point.
    if (!parser.parse(QCoreApplication::arguments())) return usage(parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(parser.helpText().toLocal8Bit().constData(), stdout);
        return 0;
    }
    // Any argument that is not an option is rejected, and the first one is named in the message.
    if (!parser.positionalArguments().isEmpty()) return usage(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));

    ConfigTexts texts;
    if (parser.isSet(readOpt) || parser.isSet(writeOpt)) {
        // A job needs exactly one of --read and --write, plus a non-blank --port.
        if (parser.isSet(readOpt) && parser.isSet(writeOpt)) return usage(QStringLiteral("--read and --write exclude each other"));
        if (!parser.isSet(portOpt) || parser.value(portOpt).trimmed().isEmpty()) return usage(QStringLiteral("--read and --write need --port"));
        CommandLineJob job;
        job.kind = parser.isSet(readOpt) ? CommandLineJob::Kind::Read : CommandLineJob::Kind::Write;
        job.file = parser.value(job.kind == CommandLineJob::Kind::Read ? readOpt : writeOpt);
        job.port = parser.value(portOpt).trimmed();
        if (parser.isSet(baudOpt)) {
            bool ok = false;
            job.baud = parser.value(baudOpt).toInt(&ok);
            // A value that is not a number, or is not in kBaudTable, is rejected. Without --baud
            // the job keeps its own default speed.
            if (!ok || std::find(kBaudTable.begin(), kBaudTable.end(), job.baud) == kBaudTable.end())
                return usage(QStringLiteral("--baud must be 4800, 9600, 19200, 38400, 57600 or 115200, not '%1'").arg(parser.value(baudOpt)));
        }
        // A bare port name is also tried under /dev/, e.g. "ttyUSB0" is found as "/dev/ttyUSB0".
        if (!QFileInfo::exists(job.port) && !QFileInfo::exists(QStringLiteral("/dev/") + job.port)) {  // a port that is not there is said as such, not as a silent device
            std::fprintf(stderr, "%s\n", qPrintable(QStringLiteral("port %1 does not exist").arg(job.port)));
            return 1;
        }
        // Only a write gets a backup folder, derived from the same settings file path that the
        // window would use.
        if (job.kind == CommandLineJob::Kind::Write) job.backupFolder = backupFolderFor(settingsFilePath(parser.value(dataOpt)));
        ConsolePrompter prompter;
        ConfigCore core(prompter, texts);
        core.extraPorts = parser.values(extraOpt);
        // runCommandLine's result becomes the process exit code.
        return runCommandLine(job, core);
    }

    const QString settingsFile = settingsFilePath(parser.value(dataOpt));
    ConfigSettings settings = readSettings(settingsFile);
    if (parser.isSet(langOpt)) {
        bool ok = false;
        settings.language = parser.value(langOpt).toInt(&ok);
        // --language replaces the stored setting for this run; values outside 0 to 3 are refused
        // before any window is made.
        if (!ok || settings.language < 0 || settings.language > 3) return usage(QStringLiteral("--language needs 0, 1, 2 or 3"));
    }
    WidgetPrompter prompter;
    // The prompter's button captions are looked up in the WINDOW_TEXT section of the loaded texts.
    // texts lives until main returns, so the captured reference stays valid.
    prompter.buttonText = [&texts](const char* key) { return texts.text("WINDOW_TEXT", key); };
    ConfigCore core(prompter, texts);
    core.extraPorts = parser.values(extraOpt);
    WindowOptions options;
    options.programFolder = findProgramFolder(QString());
    options.settingsFile = settingsFile;
    options.language = settings.language;
    options.settingsState = settings.fileState;
    TForm1 window(core, texts, prompter, options);
    SerialPortWatcher watcher;
    // A newly arrived port re-runs the port enumeration, so the new port can be chosen.
    QObject::connect(&watcher, &SerialPortWatcher::portArrived, &core, [&core](const QString&) { core.EnumeratePorts(); });
    // A removed port is reported to the core through PortRemoved.
    QObject::connect(&watcher, &SerialPortWatcher::portRemoved, &core, &ConfigCore::PortRemoved);
    watcher.start();
    window.show();
    // Window, core and watcher live on main's stack, so the event loop must run here before they
    // go out of scope.
    return QCoreApplication::exec();
}
