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

#include "ConfigBackup.h"
#include "ConfigCore.h"

namespace corvane::config {

namespace {

// Prints one line to the given stream in the local 8-bit encoding; the newline is added here, so
// callers pass text without one.
void say(FILE* to, const QString& text) { std::fprintf(to, "%s\n", text.toLocal8Bit().constData()); }

// The name is looked up by the page's enum value used as an index, so the order of kNames has to
// follow the order of Page.
const char* pageName(Page p) {
    static constexpr std::array<const char*, kPageCount> kNames{"SHIP DATA", "VOYAGE", "CPA", "TRANSCEIVER",
                                                                "BAUD RATE", "LR", "DESTINATION", "AIS MOB"};
    return kNames[static_cast<std::size_t>(p)];
}

// Formats each change as "key (written X, reads Y)" and joins them with commas; the old value is
// taken as what was written and the new one as what came back, and an empty list gives an empty
// string.
QString differences(const std::vector<FieldChange>& list) {
    QStringList out;
    for (const FieldChange& c : list)
        out << QStringLiteral("%1 (written %2, reads %3)")
                   .arg(QString::fromStdString(c.key), QString::fromStdString(c.oldValue), QString::fromStdString(c.newValue));
    return out.join(QStringLiteral(", "));
}

}  // namespace

// Polls `done` every 20 ms instead of waiting on a signal, so the deadline is only noticed on a
// poll and can be overrun by up to one interval; a condition that already holds returns at once
// without entering the loop.
bool runUntil(const std::function<bool()>& done, int limitMs) {
    QDeadlineTimer deadline(limitMs);
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || deadline.hasExpired()) loop.quit();
    });
    poll.start(20);
    if (!done()) loop.exec();
    // Evaluated again after the loop, so a deadline that expires returns false unless the
    // condition came true in the meantime.
    return done();
}

QString pageTitle(Page page) { return QLatin1String(pageName(page)); }

// Only exact values from kBaudTable are accepted; the baud rate is then passed on as its position
// in that table.
bool connectForJob(ConfigCore& core, const QString& port, int baud, QString& error) {
    const auto it = std::find(kBaudTable.begin(), kBaudTable.end(), baud);
    if (it == kBaudTable.end()) {
        error = QStringLiteral("baud rate %1 is not one of 4800, 9600, 19200, 38400, 57600, 115200").arg(baud);
        return false;
    }
    // The port is added to extraPorts so that EnumeratePorts lists it even if the system list
    // lacks it, and marks it openable when its path exists.
    core.mode = ConnectionMode::Manual;
    if (!core.extraPorts.contains(port)) core.extraPorts.append(port);
    core.EnumeratePorts();
    // Set after EnumeratePorts, which would otherwise replace a port it does not list with the
    // first one present.
    core.manualPort = port;
    core.manualBaudIndex = static_cast<int>(it - kBaudTable.begin());
    core.OpenPortClick();
    // Waits up to 60 s for the connection, for the button to come up (a write failure stopped it)
    // or for detection to drop to state 0 (it failed).
    runUntil([&] { return core.isConnected() || !core.buttonDown() || core.detectionState() == 0; }, 60000);
    if (core.isConnected()) return true;
    // A message already in `error` is kept; otherwise the generic message names the port and rate.
    if (error.isEmpty()) error = QStringLiteral("no transponder answered on %1 at %2 bit/s").arg(port).arg(baud);
    // After a timeout or failed detection the button can still be down, so the port and detection
    // are released here.
    if (core.buttonDown()) core.StopConnection();
    return false;
}

// StartRead returns without doing anything when the link is not complete; readRunning is then
// false, the wait ends at once and every page is reported as missing.
bool readAllPages(ConfigCore& core, QString& error) {
    core.StartRead(false);
    // The core ends its own read round after 150 ticks of timer2, which is 15 s at the default 100
    // ms, so the 120 s limit is only a safety net.
    runUntil([&] { return !core.readRunning() || !core.isConnected(); }, 120000);
    if (core.allPagesRead()) return true;
    QStringList missing;
    for (const Page p : core.pagesNotRead()) missing << QLatin1String(pageName(p));
    error = core.isConnected() ? QStringLiteral("no reply for: %1").arg(missing.join(QStringLiteral(", ")))
                               : QStringLiteral("the connection ended while reading");
    return false;
}

// Each changed page is copied into core.pages first, because that is what RunConfig plans from; a
// failed write returns at once and leaves the pages written before it changed.
bool writeChangedPages(ConfigCore& core, const ConfigPages& next, QString& error, bool reconnect) {
    using State = ConfigCore::WriteCheck::State;
    const std::vector<Page> changed = ChangedPages(core.report, next);
    QStringList notRead;
    for (const Page page : changed) {
        CopyPage(core.pages, next, page);
        if (!core.WriteAndVerify(page)) {
            error = QStringLiteral("writing the %1 page failed").arg(QLatin1String(pageName(page)));
            return false;
        }
        // The check's own timer gives up after verifyTimeoutMs, so 10 s more is enough; the baud
        // page is already LinkEnded and a refused page has returned already, so neither waits
        // here.
        runUntil([&] { return core.writeCheck(page).state != State::Waiting; }, core.verifyTimeoutMs + 10000);
        const ConfigCore::WriteCheck& check = core.writeCheck(page);
        if (check.state == State::Differs) {
            notRead << differences(check.differing);
        } else if (check.state == State::LinkEnded && reconnect) {
            // the device runs its USB port at the new rate now: read the rates back there
            const QString port = core.manualPort;
            // executePlan set manualBaudIndex to the USB port's new rate when it ended the link,
            // so this is the rate to reconnect at; the clamp keeps the index inside the six-entry
            // table.
            const int rate = kBaudTable[static_cast<std::size_t>(std::clamp(core.manualBaudIndex, 0, 5))];
            QString ignored;
            if (!connectForJob(core, port, rate, ignored)) {
                notRead << QStringLiteral("baud rates (no answer at %1 bit/s after the change)").arg(rate);
                continue;
            }
            // Reconnecting cleared all read state, so the baud page has to be asked for explicitly
            // before its values can be compared with `next`.
            core.RequestPage(Page::BaudRate);
            runUntil([&] { return core.pageIsRead(Page::BaudRate) || !core.isConnected(); }, core.verifyTimeoutMs + 10000);
            if (!core.pageIsRead(Page::BaudRate)) {
                notRead << QStringLiteral("baud rates (no read-back)");
                continue;
            }
            const std::vector<FieldChange> diff = DiffPage(next, core.report, Page::BaudRate);
            if (!diff.empty()) notRead << differences(diff);
        } else if (check.state != State::Verified && check.state != State::LinkEnded) {
            notRead << QStringLiteral("%1 (no read-back: not verified)").arg(QLatin1String(pageName(page)));
        }
    }
    if (notRead.isEmpty()) return true;
    error = QStringLiteral("not read back as written: %1").arg(notRead.join(QStringLiteral("; ")));
    return false;
}

// A --write file is parsed before any connection is made, so a file that is refused sends nothing
// to the device.
int runCommandLine(const CommandLineJob& job, ConfigCore& core) {
    QString error;
    std::optional<ConfigPages> wanted;
    std::vector<std::string> unchanged;
    if (job.kind == CommandLineJob::Kind::Write) {
        QFile f(job.file);
        if (!f.open(QIODevice::ReadOnly)) {
            say(stderr, QStringLiteral("cannot read %1: %2").arg(job.file, f.errorString()));
            return 1;
        }
        // Only the first 1 MiB is read, so anything beyond that is cut off before parsing.
        const QByteArray data = f.read(1024 * 1024);
        const ConfigFileRead read = ParseConfigFile(std::string_view(data.constData(), static_cast<std::size_t>(data.size())));
        if (!read.pages) {
            say(stderr, QStringLiteral("%1 refused, nothing sent: %2").arg(job.file, QString::fromStdString(read.error)));
            return 1;
        }
        wanted = read.pages;
        unchanged = read.unchanged;
    }
    // Short-circuit: the pages are only read once the connection is up, and `error` holds
    // whichever step failed.
    if (!connectForJob(core, job.port, job.baud, error) || !readAllPages(core, error)) {
        say(stderr, error);
        return 1;
    }
    if (job.kind == CommandLineJob::Kind::Read) {
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // write leaves an existing file as it was.
        QSaveFile out(job.file);
        const std::string text = FormatConfigFile(core.report);
        if (!out.open(QIODevice::WriteOnly) || out.write(text.data(), static_cast<qint64>(text.size())) < 0 || !out.commit()) {
            say(stderr, QStringLiteral("cannot write %1").arg(job.file));
            core.StopConnection();
            return 1;
        }
        say(stdout, QStringLiteral("configuration of MMSI %1 saved to %2").arg(QString::fromStdString(core.report.ship.mmsi), job.file));
        core.StopConnection();
        return 0;
    }
    // Needs the complete read in core.report, which is why it comes after readAllPages.
    KeepUnchanged(unchanged, core.report, *wanted);
    const std::vector<FieldChange> changes = DiffConfig(core.report, *wanted);
    // An empty difference exits with 0 and makes neither a backup nor any write.
    if (changes.empty()) {
        say(stdout, QStringLiteral("the transponder already holds this configuration; nothing sent"));
        core.StopConnection();
        return 0;
    }
    for (const FieldChange& c : changes)
        say(stdout, QStringLiteral("%1: %2 -> %3").arg(QString::fromStdString(c.key), QString::fromStdString(c.oldValue),
                                                      QString::fromStdString(c.newValue)));
    // Nothing is written without the configuration as read kept first (the read above was complete).
    QString backup;
    // Every entry of readPages is true here because readAllPages succeeded; `backup` is set even
    // on failure, so the message can name the path.
    if (!saveBackup(job.backupFolder, core.report, core.readPages(), QDateTime::currentDateTime(), backup)) {
        say(stderr, QStringLiteral("cannot keep the configuration as read in %1: nothing was written").arg(backup));
        core.StopConnection();
        return 1;
    }
    say(stdout, QStringLiteral("configuration as read kept in %1").arg(backup));
    const bool ok = writeChangedPages(core, *wanted, error, true);
    // After a reconnect for the baud rates the link is still open and is closed here; if the write
    // itself ended the link, the button is already up.
    if (core.buttonDown()) core.StopConnection();
    if (!ok) {
        say(stderr, error);
        return 1;
    }
    // Counts the settings that differed, not the pages that were written.
    say(stdout, QStringLiteral("%1 settings written and read back").arg(changes.size()));
    return 0;
}

}  // namespace corvane::config
