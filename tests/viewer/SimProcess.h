// The transponder simulator run as a process for tests of the window against it.
#pragma once
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include "../links/EventWait.h"

namespace corvane::test {

// The transponder simulator as a process; its first output line is its device or address.
struct Sim {
    explicit Sim(QStringList args) {
        const QString program = QStringLiteral(CORVANE_BINARY_DIR "/tools/sim/corvane-transponder-sim");
        if (!QFileInfo::exists(program)) return;
        args << QStringLiteral("--state") << dir.path() + QStringLiteral("/sim.state");
        process.start(program, args);
        if (process.waitForStarted(20000) &&
            waitFor([this] { return process.canReadLine() || process.state() != QProcess::Running; }, 20000) &&
            process.canReadLine()) {
            address = QString::fromLocal8Bit(process.readLine()).trimmed();
        }
    }
    ~Sim() { stop(); }
    void stop() {
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            if (!process.waitForFinished(20000)) process.kill();
            process.waitForFinished(20000);
        }
    }
    QTemporaryDir dir;
    QProcess process;
    QString address;
};

}  // namespace corvane::test
