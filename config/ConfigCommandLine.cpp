// The command-line jobs --read and --write.
#include "ConfigCommandLine.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QSaveFile>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <set>

#include "ConfigCore.h"

namespace corvane::config {

namespace {

// Runs the event loop until `done` holds or `limitMs` passes.
bool runUntil(const std::function<bool()>& done, int limitMs) {
    QDeadlineTimer deadline(limitMs);
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || deadline.hasExpired()) loop.quit();
    });
    poll.start(20);
    if (!done()) loop.exec();
    return done();
}

void say(FILE* to, const QString& text) { std::fprintf(to, "%s\n", text.toLocal8Bit().constData()); }

const char* pageName(Page p) {
    static constexpr std::array<const char*, kPageCount> kNames{"SHIP DATA", "VOYAGE", "CPA", "TRANSCEIVER",
                                                                "BAUD RATE", "LR", "DESTINATION", "AIS MOB"};
    return kNames[static_cast<std::size_t>(p)];
}

}  // namespace

bool connectForJob(ConfigCore& core, const QString& port, int baud, QString& error) {
    const auto it = std::find(kBaudTable.begin(), kBaudTable.end(), baud);
    if (it == kBaudTable.end()) {
        error = QStringLiteral("baud rate %1 is not one of 4800, 9600, 19200, 38400, 57600, 115200").arg(baud);
        return false;
    }
    core.mode = ConnectionMode::Manual;
    if (!core.extraPorts.contains(port)) core.extraPorts.append(port);
    core.EnumeratePorts();
    core.manualPort = port;
    core.manualBaudIndex = static_cast<int>(it - kBaudTable.begin());
    core.OpenPortClick();
    runUntil([&] { return core.isConnected() || !core.buttonDown() || core.detectionState() == 0; }, 60000);
    if (core.isConnected()) return true;
    if (error.isEmpty()) error = QStringLiteral("no transponder answered on %1 at %2 bit/s").arg(port).arg(baud);
    if (core.buttonDown()) core.StopConnection();
    return false;
}

bool readAllPages(ConfigCore& core, QString& error) {
    std::set<int> answered;
    int baudReplies = 0;
    const auto c = QObject::connect(&core, &ConfigCore::pageUpdated, [&](int page) {
        answered.insert(page);
        if (page == static_cast<int>(Page::BaudRate)) ++baudReplies;
    });
    core.SpeedButtonReloadClick();
    const std::array<Page, 6> required{Page::ShipData, Page::Voyage, Page::Cpa, Page::Transceiver, Page::BaudRate, Page::LongRange};
    const auto complete = [&] {
        return std::all_of(required.begin(), required.end(), [&](Page p) { return answered.count(static_cast<int>(p)) != 0; }) &&
               baudReplies >= 8 && core.reportCountdown() == 255;
    };
    runUntil([&] { return complete() || !core.isConnected(); }, 30000);
    QObject::disconnect(c);
    if (complete()) return true;
    QStringList missing;
    for (Page p : required) {
        if (answered.count(static_cast<int>(p)) == 0) missing << QLatin1String(pageName(p));
    }
    if (baudReplies < 8 && !missing.contains(QLatin1String("BAUD RATE"))) missing << QStringLiteral("BAUD RATE (some ports)");
    error = missing.isEmpty() ? QStringLiteral("the connection ended while reading")
                              : QStringLiteral("no reply for: %1").arg(missing.join(QStringLiteral(", ")));
    return false;
}

bool writeChangedPages(ConfigCore& core, const ConfigPages& next, QString& error) {
    const std::vector<Page> changed = ChangedPages(core.pages, next);
    for (const Page page : changed) {
        switch (page) {
            case Page::ShipData: core.pages.ship = next.ship; break;
            case Page::Voyage: core.pages.voyage = next.voyage; break;
            case Page::Cpa: core.pages.cpa = next.cpa; break;
            case Page::Transceiver: core.pages.transceiver = next.transceiver; break;
            case Page::BaudRate: core.pages.baud = next.baud; break;
            case Page::LongRange: core.pages.longRange = next.longRange; break;
            case Page::Destination: core.pages.destinations = next.destinations; break;
            case Page::AisMob: core.pages.mob = next.mob; break;
        }
        if (!core.RunConfig(page)) {
            error = QStringLiteral("writing the %1 page failed").arg(QLatin1String(pageName(page)));
            return false;
        }
    }
    return true;
}

int runCommandLine(const CommandLineJob& job, ConfigCore& core) {
    QString error;
    std::optional<ConfigPages> wanted;
    if (job.kind == CommandLineJob::Kind::Write) {
        QFile f(job.file);
        if (!f.open(QIODevice::ReadOnly)) {
            say(stderr, QStringLiteral("cannot read %1: %2").arg(job.file, f.errorString()));
            return 1;
        }
        const QByteArray data = f.read(1024 * 1024);
        const ConfigFileRead read = ParseConfigFile(std::string_view(data.constData(), static_cast<std::size_t>(data.size())));
        if (!read.pages) {
            say(stderr, QStringLiteral("%1 refused, nothing sent: %2").arg(job.file, QString::fromStdString(read.error)));
            return 1;
        }
        wanted = read.pages;
    }
    if (!connectForJob(core, job.port, job.baud, error) || !readAllPages(core, error)) {
        say(stderr, error);
        return 1;
    }
    if (job.kind == CommandLineJob::Kind::Read) {
        QSaveFile out(job.file);
        const std::string text = FormatConfigFile(core.pages);
        if (!out.open(QIODevice::WriteOnly) || out.write(text.data(), static_cast<qint64>(text.size())) < 0 || !out.commit()) {
            say(stderr, QStringLiteral("cannot write %1").arg(job.file));
            core.StopConnection();
            return 1;
        }
        say(stdout, QStringLiteral("configuration of MMSI %1 saved to %2").arg(QString::fromStdString(core.pages.ship.mmsi), job.file));
        core.StopConnection();
        return 0;
    }
    const std::vector<FieldChange> changes = DiffConfig(core.pages, *wanted);
    if (changes.empty()) {
        say(stdout, QStringLiteral("the transponder already holds this configuration; nothing sent"));
        core.StopConnection();
        return 0;
    }
    for (const FieldChange& c : changes)
        say(stdout, QStringLiteral("%1: %2 -> %3").arg(QString::fromStdString(c.key), QString::fromStdString(c.oldValue),
                                                      QString::fromStdString(c.newValue)));
    const bool ok = writeChangedPages(core, *wanted, error);
    if (core.buttonDown()) core.StopConnection();
    if (!ok) {
        say(stderr, error);
        return 1;
    }
    say(stdout, QStringLiteral("%1 settings written").arg(changes.size()));
    return 0;
}

}  // namespace corvane::config
