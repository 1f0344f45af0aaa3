// corvane-transponder-sim: stands in for a Class A transponder of the system's own make.
//
//   corvane-transponder-sim [--link PATH | --tcp PORT] [--baud N] [--state FILE]
//                           [--traffic LOG] [--speed N] [--mob] [--safety] ...
//
// Prints the device path (or 127.0.0.1:PORT) as its first line, then serves until SIGINT/SIGTERM.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <memory>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "SimConfig.h"
#include "SimLink.h"
#include "SimNmea.h"
#include "SimProtocol.h"
#include "SimTraffic.h"
#include "Scenario.h"

using namespace corvane::sim;

namespace {

// Exit status 2 reports bad arguments; status 1 reports a failure once the arguments were
// accepted.
constexpr int kUsageError = 2;
constexpr int kRunError = 1;

void say(const QString& text) {
    std::fprintf(stderr, "corvane-transponder-sim: %s\n", text.toLocal8Bit().constData());
}

// Returns the usage status, so callers can write `return usage(...)` straight out of main.
int usage(const QString& text) {
    say(text);
    std::fprintf(stderr, "Try 'corvane-transponder-sim --help' for the options.\n");
    return kUsageError;
}

// Accepts only a number within lo..hi inclusive. A NaN fails because both of its comparisons are
// false.
std::optional<double> number(const QString& text, double lo, double hi) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !(v >= lo && v <= hi)) return std::nullopt;
    return v;
}

// Base 10 only, and surrounding whitespace is ignored.
std::optional<long long> integer(const QString& text, long long lo, long long hi) {
    bool ok = false;
    const long long v = text.trimmed().toLongLong(&ok, 10);
    if (!ok || v < lo || v > hi) return std::nullopt;
    return v;
}

// Keeps the configuration between runs. Writes go through a temporary file, so an interrupted
// write never leaves a half file behind.
struct StateFile {
    // An empty path means no state is kept: `write` then reports success without touching the
    // disk.
    QString path;
    bool write(const TransponderConfig& config) const {
        if (path.isEmpty()) return true;
        // QSaveFile writes to a temporary file and replaces the target only on commit. A failed
        // write makes the commit fail, so the old file stays.
        QSaveFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
        const std::string text = formatState(config);
        f.write(text.data(), static_cast<qint64>(text.size()));
        return f.commit();
    }
};

}  // namespace

int main(int argc, char** argv) {
    // SIGINT and SIGTERM arrive as readable data on a descriptor, so shutdown runs in the event
    // loop like everything else. Blocked before any thread starts, so every thread inherits it.
    sigset_t stopSignals;
    // SIGHUP is blocked as well, so it stops the program through the same signalfd as SIGINT and
    // SIGTERM.
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // With SIGPIPE ignored, writing to a client that has gone away returns an error instead of
    // ending the process.
    std::signal(SIGPIPE, SIG_IGN);

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("corvane-transponder-sim"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Behaves as a Class A AIS transponder on a pseudo-terminal (default) or a TCP port.\n"
        "Prints the device path (or 127.0.0.1:PORT) as the first line of its output."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption linkOpt(QStringLiteral("link"), QStringLiteral("Also make a symbolic link PATH to the device."), QStringLiteral("PATH"));
    const QCommandLineOption tcpOpt(QStringLiteral("tcp"), QStringLiteral("Serve on TCP port PORT of 127.0.0.1 instead (0: any free port)."), QStringLiteral("PORT"));
    const QCommandLineOption baudOpt(QStringLiteral("baud"), QStringLiteral("Line speed of the USB port: 4800, 9600, 19200, 38400 (default), 57600, 115200."), QStringLiteral("N"));
    const QCommandLineOption stateOpt(QStringLiteral("state"), QStringLiteral("Keep the configuration in FILE between runs."), QStringLiteral("FILE"));
    const QCommandLineOption trafficOpt(QStringLiteral("traffic"), QStringLiteral("Replay the VDM sentences of a recorded log."), QStringLiteral("LOG"));
    const QCommandLineOption speedOpt(QStringLiteral("speed"), QStringLiteral("Replay N times faster than recorded (default 1)."), QStringLiteral("N"));
    const QCommandLineOption mmsiOpt(QStringLiteral("mmsi"), QStringLiteral("Own MMSI (kept in the state)."), QStringLiteral("MMSI"));
    const QCommandLineOption latOpt(QStringLiteral("lat"), QStringLiteral("Own start latitude in degrees (north positive)."), QStringLiteral("DEG"));
    const QCommandLineOption lonOpt(QStringLiteral("lon"), QStringLiteral("Own start longitude in degrees (east positive)."), QStringLiteral("DEG"));
    const QCommandLineOption courseOpt(QStringLiteral("course"), QStringLiteral("Own course over ground in degrees."), QStringLiteral("DEG"));
    const QCommandLineOption sogOpt(QStringLiteral("sog"), QStringLiteral("Own speed over ground in knots."), QStringLiteral("KN"));
    const QCommandLineOption noGpsOpt(QStringLiteral("no-gps"), QStringLiteral("Send no GPS sentences."));
    const QCommandLineOption noOwnOpt(QStringLiteral("no-own"), QStringLiteral("Send no VDO reports of the own position."));
    const QCommandLineOption mobOpt(QStringLiteral("mob"), QStringLiteral("An AIS MOB device in the water nearby (status 14, \"MOB ACTIVE\")."));
    const QCommandLineOption mobMmsiOpt(QStringLiteral("mob-mmsi"), QStringLiteral("MMSI of the MOB device, 972xxxxxx (default: first of the MOB list, else 972000001)."), QStringLiteral("MMSI"));
    const QCommandLineOption safetyOpt(QStringLiteral("safety"), QStringLiteral("A safety message (message 12) to the own MMSI every minute."));
    const QCommandLineOption unansweredOpt(QStringLiteral("unanswered"),
                                           QStringLiteral("Answer no query of FORMATTER (SSD, VSD, CPA, TSV, BAU, CLR, DES, MBL), or take no command with 'commands'; repeatable."),
                                           QStringLiteral("FORMATTER"));
    const QCommandLineOption inlandOpt(QStringLiteral("inland"), QStringLiteral("Report inland AIS mode (kept in the state)."));
    const QCommandLineOption scenarioOpt(QStringLiteral("scenario"), QStringLiteral("Traffic of a scenario: %1 (the first is the default).").arg(QString::fromStdString([] { std::string t; for (const auto& n : Scenario::names()) t += (t.empty() ? "" : ", ") + n; return t; }())), QStringLiteral("NAME"));
    const QCommandLineOption seedOpt(QStringLiteral("seed"), QStringLiteral("Seed of the scenario's ships, names and timing (default 1)."), QStringLiteral("N"));
    const QCommandLineOption dumpOpt(QStringLiteral("dump"), QStringLiteral("Print what the first SECONDS of simulated time send and exit (UTC from 2026-06-15 10:00:00)."), QStringLiteral("SECONDS"));
    const QCommandLineOption verboseOpt(QStringLiteral("verbose"), QStringLiteral("Log received lines and replies on standard error."));
    parser.addOptions({linkOpt, tcpOpt, baudOpt, stateOpt, trafficOpt, speedOpt, mmsiOpt, latOpt, lonOpt, courseOpt, sogOpt,
                       noGpsOpt, noOwnOpt, mobOpt, mobMmsiOpt, safetyOpt, inlandOpt, unansweredOpt, scenarioOpt, seedOpt, dumpOpt, verboseOpt});

    if (!parser.parse(QCoreApplication::arguments())) return usage(parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(parser.helpText().toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        std::printf("corvane-transponder-sim 1.0\n");
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return usage(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));
    // These options take a single non-blank value. --unanswered is left out because it may repeat,
    // and plain flags take no value.
    for (const QCommandLineOption* o : {&linkOpt, &tcpOpt, &baudOpt, &stateOpt, &trafficOpt, &speedOpt, &mmsiOpt, &latOpt,
                                        &lonOpt, &courseOpt, &sogOpt, &mobMmsiOpt, &scenarioOpt, &seedOpt, &dumpOpt}) {
        if (parser.values(*o).size() > 1) return usage(QStringLiteral("--%1 given more than once").arg(o->names().first()));
        if (parser.isSet(*o) && parser.value(*o).trimmed().isEmpty())
            return usage(QStringLiteral("--%1 needs a value").arg(o->names().first()));
    }
    if (parser.isSet(linkOpt) && parser.isSet(tcpOpt)) return usage(QStringLiteral("--link and --tcp exclude each other"));

    // ---- values ----
    std::optional<quint16> tcpPort;
    if (parser.isSet(tcpOpt)) {
        // Port 0 is passed on unchanged, so the listener picks a free port.
        const auto p = integer(parser.value(tcpOpt), 0, 65535);
        if (!p) return usage(QStringLiteral("--tcp needs a port number from 0 to 65535, not '%1'").arg(parser.value(tcpOpt)));
        tcpPort = static_cast<quint16>(*p);
    }
    std::optional<int> baud;
    if (parser.isSet(baudOpt)) {
        // The wide range only rejects non-numbers; whether the value is accepted is decided by
        // isAllowedBaud.
        const auto b = integer(parser.value(baudOpt), 0, 10000000);
        if (!b || !isAllowedBaud(-1, static_cast<int>(*b)))
            return usage(QStringLiteral("--baud must be 4800, 9600, 19200, 38400, 57600 or 115200, not '%1'").arg(parser.value(baudOpt)));
        baud = static_cast<int>(*b);
    }
    double speed = 1.0;
    if (parser.isSet(speedOpt)) {
        const auto s = number(parser.value(speedOpt), 0.01, 10000);
        if (!s) return usage(QStringLiteral("--speed needs a number from 0.01 to 10000, not '%1'").arg(parser.value(speedOpt)));
        speed = *s;
    }
    // The speed only scales a replay or a scenario, so without either it is refused.
    if (parser.isSet(speedOpt) && !parser.isSet(trafficOpt) && !parser.isSet(scenarioOpt))
        return usage(QStringLiteral("--speed needs --traffic or --scenario"));
    std::unique_ptr<Scenario> scenario;
    if (parser.isSet(scenarioOpt) && parser.isSet(trafficOpt)) return usage(QStringLiteral("--scenario and --traffic exclude each other"));
    for (const QCommandLineOption* o : {&latOpt, &lonOpt, &courseOpt, &sogOpt})
        if (parser.isSet(scenarioOpt) && parser.isSet(*o))
            return usage(QStringLiteral("--%1: the scenario sets the own ship").arg(o->names().first()));
    // When both options are given without --scenario, the message names --seed.
    if ((parser.isSet(seedOpt) || parser.isSet(dumpOpt)) && !parser.isSet(scenarioOpt))
        return usage(QStringLiteral("--%1 needs --scenario").arg(parser.isSet(seedOpt) ? "seed" : "dump"));
    std::uint32_t seed = 1;
    if (parser.isSet(seedOpt)) {
        const auto n = integer(parser.value(seedOpt), 0, 4294967295LL);
        if (!n) return usage(QStringLiteral("--seed needs a number from 0 to 4294967295, not '%1'").arg(parser.value(seedOpt)));
        seed = static_cast<std::uint32_t>(*n);
    }
    std::optional<long long> dumpSeconds;
    if (parser.isSet(dumpOpt)) {
        dumpSeconds = integer(parser.value(dumpOpt), 1, 7 * 86400);
        if (!dumpSeconds) return usage(QStringLiteral("--dump needs seconds from 1 to 604800, not '%1'").arg(parser.value(dumpOpt)));
        // The dump always steps the scenario at speed 1.0, so --speed is refused there.
        if (parser.isSet(speedOpt)) return usage(QStringLiteral("--dump runs on simulated time; --speed has no meaning there"));
    }
    std::optional<std::uint32_t> mmsi;
    if (parser.isSet(mmsiOpt)) {
        const auto m = integer(parser.value(mmsiOpt), 1, 999999998);
        if (!m) return usage(QStringLiteral("--mmsi needs a number from 1 to 999999998, not '%1'").arg(parser.value(mmsiOpt)));
        mmsi = static_cast<std::uint32_t>(*m);
    }
    // Each table row writes its range-checked option into the matching OwnShip field; unset
    // options keep the OwnShip defaults.
    OwnShip ship;
    const struct {
        const QCommandLineOption* opt;
        double* field;
        double lo, hi;
        const char* what;
    } shipValues[] = {{&latOpt, &ship.latitude, -84, 84, "--lat needs degrees from -84 to 84"},
                      {&lonOpt, &ship.longitude, -180, 180, "--lon needs degrees from -180 to 180"},
                      {&courseOpt, &ship.courseDeg, 0, 359.9, "--course needs degrees from 0 to 359.9"},
                      {&sogOpt, &ship.speedKnots, 0, 102.2, "--sog needs knots from 0 to 102.2"}};
    for (const auto& v : shipValues) {
        if (!parser.isSet(*v.opt)) continue;
        const auto x = number(parser.value(*v.opt), v.lo, v.hi);
        if (!x) return usage(QStringLiteral("%1, not '%2'").arg(QLatin1String(v.what), parser.value(*v.opt)));
        *v.field = *x;
    }
    TrafficOptions traffic;
    traffic.gps = !parser.isSet(noGpsOpt);
    traffic.ownReports = !parser.isSet(noOwnOpt);
    traffic.mob = parser.isSet(mobOpt);
    traffic.safety = parser.isSet(safetyOpt);
    std::optional<std::uint32_t> mobMmsi;
    if (parser.isSet(mobMmsiOpt)) {
        // The number format is checked before --mob, so a malformed value is reported as such even
        // without --mob.
        const auto m = integer(parser.value(mobMmsiOpt), 972000000, 972999999);
        if (!m) return usage(QStringLiteral("--mob-mmsi needs a 972xxxxxx number, not '%1'").arg(parser.value(mobMmsiOpt)));
        if (!traffic.mob) return usage(QStringLiteral("--mob-mmsi needs --mob"));
        mobMmsi = static_cast<std::uint32_t>(*m);
    }

    // Checked before anything is opened, so a bad path fails as a usage error. The link is checked
    // again with lstat when it is created.
    if (parser.isSet(linkOpt)) {
        const QFileInfo link(parser.value(linkOpt));
        if (!link.absoluteDir().exists())
            return usage(QStringLiteral("--link %1: folder %2 does not exist").arg(link.filePath(), link.absolutePath()));
        if (link.exists() && !link.isSymLink())
            return usage(QStringLiteral("--link %1 exists and is not a symbolic link").arg(link.filePath()));
    }
    if (parser.isSet(trafficOpt) && QFileInfo(parser.value(trafficOpt)).isDir())
        return usage(QStringLiteral("--traffic %1 is a folder, not a log").arg(parser.value(trafficOpt)));

    SentenceIo io;
    LogReplay replay;
    if (parser.isSet(trafficOpt)) {
        std::string error;
        // A log that cannot be read or holds no VDM sentence ends the run with the usage status.
        if (!replay.load(parser.value(trafficOpt).toStdString(), speed, error)) return usage(QString::fromStdString(error));
    }

    // ---- state ----
    TransponderConfig config;
    StateFile state;
    if (parser.isSet(stateOpt)) {
        state.path = parser.value(stateOpt);
        const QFileInfo info(state.path);
        if (info.exists() && !info.isFile()) return usage(QStringLiteral("--state %1 is not a file").arg(state.path));
        if (!info.absoluteDir().exists())
            return usage(QStringLiteral("--state %1: folder %2 does not exist").arg(state.path, info.absolutePath()));
        if (info.exists()) {
            QFile f(state.path);
            if (!f.open(QIODevice::ReadOnly)) return usage(QStringLiteral("cannot read state file %1").arg(state.path));
            // At most one MiB is read; anything beyond that is not passed to parseState.
            const QByteArray data = f.read(1024 * 1024);
            f.close();
            const StateReadResult read = parseState(std::string_view(data.constData(), static_cast<std::size_t>(data.size())));
            if (read.config) {
                config = *read.config;
            } else {
                const QString keep = state.path + QStringLiteral(".damaged");
                // The older copy is removed first because QFile::copy does not overwrite an
                // existing file.
                QFile::remove(keep);
                const bool kept = QFile::copy(state.path, keep);
                say(QStringLiteral("state file %1 is damaged (%2); starting from the default configuration%3")
                        .arg(state.path, QString::fromStdString(read.error),
                             kept ? QStringLiteral(" (the damaged file is kept as %1)").arg(keep) : QString()));
            }
        }
    }
    // Command-line values override the loaded state and are saved with it at the write below.
    if (baud) config.baud[-1] = *baud;
    if (mmsi) config.mmsi = *mmsi;
    if (parser.isSet(inlandOpt)) config.inland = true;
    // The MOB MMSI comes from --mob-mmsi first, then from the first entry of the state's MOB list,
    // then from the built-in value.
    traffic.mobMmsi = mobMmsi ? *mobMmsi : config.mobList.empty() ? 972000001 : config.mobList.front().mmsi;
    if (parser.isSet(scenarioOpt)) {
        // The scenario is made after the state is applied, so it receives the final own MMSI.
        scenario = Scenario::make(parser.value(scenarioOpt).trimmed().toStdString(), seed, config.mmsi);
        if (!scenario) return usage(QStringLiteral("unknown scenario '%1'").arg(parser.value(scenarioOpt)));
    }
    // A dump opens no device and writes no state file.
    if (dumpSeconds) {
        // no device: the sentences of the simulated interval go to standard output
        SimTraffic generator(config, io, ship, traffic);
        generator.setScenario(scenario.get(), 1.0);
        SimulatedRun run(generator, 1781517600);  // 2026-06-15 10:00:00 UTC
        // `until` continues from its last tick, so stepping one simulated second at a time emits
        // the same lines as a single call to the end.
        for (long long s = 1; s <= *dumpSeconds; ++s)
            for (const std::string& line : run.until(s * 1000)) std::fwrite(line.data(), 1, line.size(), stdout);
        // The exit status also reflects a failed write or flush of standard output.
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : kRunError;
    }
    // The state is written once before serving, so options given now are saved and an unwritable
    // path fails early.
    if (!state.write(config)) {
        say(QStringLiteral("cannot write state file %1").arg(state.path));
        return kRunError;
    }

    // ---- link ----
    std::unique_ptr<SimLink> link;
    QString linkPath;
    QString error;
    if (tcpPort) {
        auto tcp = std::make_unique<TcpLink>();
        if (!tcp->listen(*tcpPort, error)) {
            say(error);
            return kRunError;
        }
        link = std::move(tcp);
    } else {
        auto pty = std::make_unique<PtyLink>();
        // The terminal starts at the line speed kept in the configuration, after any --baud
        // override.
        if (!pty->open(config.baud.at(-1), error)) {
            say(error);
            return kRunError;
        }
        if (parser.isSet(linkOpt)) {
            linkPath = parser.value(linkOpt);
            struct stat st {};
            const QByteArray p = QFile::encodeName(linkPath);
            // Checked again just before creation. Only an existing symbolic link is replaced; any
            // other file aborts the run.
            if (::lstat(p.constData(), &st) == 0) {
                if (!S_ISLNK(st.st_mode)) return usage(QStringLiteral("--link %1 exists and is not a symbolic link").arg(linkPath));
                ::unlink(p.constData());  // left behind by an earlier run
            }
            if (::symlink(QFile::encodeName(pty->address()).constData(), p.constData()) != 0) {
                say(QStringLiteral("cannot make the link %1: %2").arg(linkPath, QString::fromLocal8Bit(std::strerror(errno))));
                return kRunError;
            }
        }
        link = std::move(pty);
    }
    // The address is flushed at once, so a process reading the output gets the first line while
    // the simulator keeps running.
    std::printf("%s\n", link->address().toLocal8Bit().constData());
    std::fflush(stdout);

    // ---- wiring ----
    const bool verbose = parser.isSet(verboseOpt);
    // One monotonic clock feeds both the protocol and the generator, so their millisecond times
    // agree.
    QElapsedTimer clock;
    clock.start();
    SimProtocol protocol(config, io);
    for (const QString& f : parser.values(unansweredOpt)) protocol.unanswered.push_back(f.trimmed().toStdString());
    SimTraffic generator(config, io, ship, traffic);
    // `size` is 0 when no --traffic was given, so no empty replay is attached.
    if (replay.size() > 0) generator.setReplay(&replay);
    if (scenario) generator.setScenario(scenario.get(), speed);

    // Replies go only to the client that sent the line. The line speed changes only after all
    // replies are sent, so they still go out at the old speed.
    link->onLine([&](int client, std::string_view line) {
        if (verbose) std::fprintf(stderr, "<< %.*s", static_cast<int>(line.size()), line.data());
        SimProtocol::Result r = protocol.handleLine(line, clock.elapsed());
        for (const std::string& reply : r.replies) {
            if (verbose) std::fprintf(stderr, ">> %s", reply.c_str());
            link->send(client, reply);
        }
        if (r.configChanged && !state.write(config)) say(QStringLiteral("cannot write state file %1").arg(state.path));
        if (r.newLineSpeed) link->setLineSpeed(*r.newLineSpeed);
    });

    QTimer ticker;
    ticker.setInterval(100);
    // Every 100 ms the generator gets the monotonic time for its schedules and the wall-clock UTC
    // for the sentence fields. Its lines go to every client.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QDate d = now.date();
        const QTime t = now.time();
        const UtcStamp utc{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
        for (const std::string& line : generator.tick(clock.elapsed(), utc, protocol.txSilentReport())) link->broadcast(line);
    });
    ticker.start();

    // The signals are already blocked, so they queue on this descriptor. It is non-blocking so
    // that the drain loop below ends.
    const int sigFd = ::signalfd(-1, &stopSignals, SFD_CLOEXEC | SFD_NONBLOCK);
    if (sigFd < 0) {
        say(QStringLiteral("cannot watch for signals"));
        return kRunError;
    }
    QSocketNotifier sigNotifier(sigFd, QSocketNotifier::Read);
    QObject::connect(&sigNotifier, &QSocketNotifier::activated, [&] {
        signalfd_siginfo info{};
        // Reads every pending signal record, so the notifier does not fire again for the same
        // signals.
        while (::read(sigFd, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
        }
        QCoreApplication::quit();
    });

    const int rc = QCoreApplication::exec();
    ticker.stop();
    // The link is closed before its symbolic link is removed and before the final state write.
    link.reset();
    ::close(sigFd);
    if (!linkPath.isEmpty()) ::unlink(QFile::encodeName(linkPath).constData());
    if (!state.write(config)) say(QStringLiteral("cannot write state file %1").arg(state.path));
    return rc;
}
