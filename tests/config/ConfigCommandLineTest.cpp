// The program's --read and --write jobs as a process against the simulator.
#include <gtest/gtest.h>

#include <QProcess>

#include "ConfigFixture.h"

namespace corvane::test {
namespace {

struct ProgramRun {
    int code = -1;
    QString out, err;
};

ProgramRun runProgram(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(CORVANE_CONFIG_PATH), args);
    ProgramRun r;
    if (!p.waitForFinished(120000)) return r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

TEST(ConfigCommandLine, ReadThenWriteAChangedCopy) {
    DeviceRig rig(19200);
    ASSERT_TRUE(rig.sim->started());
    const QString file = rig.dir.filePath(QStringLiteral("unit.cfg"));
    const ProgramRun readRun = runProgram({QStringLiteral("--read"), file, QStringLiteral("--port"), rig.sim->address, QStringLiteral("--baud"), QStringLiteral("19200")});
    ASSERT_EQ(readRun.code, 0) << readRun.err.toStdString();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(f.readAll());
    f.close();
    EXPECT_TRUE(text.contains(QStringLiteral("\nname = CORVANE TEST\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nbaud_usb = 19200\n")));

    const QString changed = rig.dir.filePath(QStringLiteral("changed.cfg"));
    QFile c(changed);
    ASSERT_TRUE(c.open(QIODevice::WriteOnly));
    c.write(text.replace(QStringLiteral("\ndestination = ROTTERDAM\n"), QStringLiteral("\ndestination = ANTWERP\n")).toUtf8());
    c.close();
    const ProgramRun writeRun = runProgram({QStringLiteral("--write"), changed, QStringLiteral("--port"), rig.sim->address, QStringLiteral("--baud"), QStringLiteral("19200")});
    ASSERT_EQ(writeRun.code, 0) << writeRun.err.toStdString();
    EXPECT_TRUE(writeRun.out.contains(QStringLiteral("destination: ROTTERDAM -> ANTWERP")));
    ASSERT_TRUE(waitFor([&] { return rig.state(QStringLiteral("destination")) == QStringLiteral("ANTWERP"); }));
}

TEST(ConfigCommandLine, FailuresExitNonZeroWithAMessage) {
    DeviceRig rig(38400);
    const QString damaged = rig.dir.filePath(QStringLiteral("damaged.cfg"));
    QFile d(damaged);
    ASSERT_TRUE(d.open(QIODevice::WriteOnly));
    d.write("format = corvane-class-a-configuration 1\nmmsi = 12345678X\n");
    d.close();
    struct Row {
        const char* legend;
        QStringList args;
        QString message;
    };
    const Row rows[] = {
        {"damaged file", {QStringLiteral("--write"), damaged, QStringLiteral("--port"), rig.sim->address}, QStringLiteral("line 2: bad value for mmsi")},
        {"wrong rate", {QStringLiteral("--read"), rig.dir.filePath(QStringLiteral("x.cfg")), QStringLiteral("--port"), rig.sim->address, QStringLiteral("--baud"), QStringLiteral("4800")},
         QStringLiteral("Serial port connection time out!")},
        {"no such port", {QStringLiteral("--read"), rig.dir.filePath(QStringLiteral("x.cfg")), QStringLiteral("--port"), rig.dir.filePath(QStringLiteral("nothing"))},
         QStringLiteral("Serial port open error! Please check!")},
        {"rate not in the table", {QStringLiteral("--read"), rig.dir.filePath(QStringLiteral("x.cfg")), QStringLiteral("--port"), rig.sim->address, QStringLiteral("--baud"), QStringLiteral("14400")},
         QStringLiteral("baud rate 14400 is not one of")},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.legend);
        const ProgramRun run = runProgram(r.args);
        EXPECT_EQ(run.code, 1);
        EXPECT_TRUE(run.err.contains(r.message)) << run.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(rig.dir.filePath(QStringLiteral("x.cfg"))));
    EXPECT_EQ(rig.state(QStringLiteral("mmsi")), QStringLiteral("244123456"));
    EXPECT_EQ(runProgram({QStringLiteral("--read"), QStringLiteral("x")}).code, 2);  // no --port
}

}  // namespace
}  // namespace corvane::test
