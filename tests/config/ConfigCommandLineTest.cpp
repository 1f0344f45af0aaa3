// The program's --read and --write jobs as a process against the simulator.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include "ConfigFixture.h"

namespace corvane::test {
namespace {

// code stays -1 when the program does not finish within the time limit or does not exit normally.
struct ProgramRun {
    int code = -1;
    QString out, err;
};

// A --write run keeps its backup in the data folder: unless a test names one, the folder of the
// file written (the test's own), never the documents folder of whoever runs the tests.
ProgramRun runProgram(QStringList args) {
    // --data-folder is added only for --write followed by a file, and only when no folder is
    // given. For example, --write dir/changed.cfg gets --data-folder set to dir.
    const auto write = args.indexOf(QStringLiteral("--write"));
    if (write >= 0 && write + 1 < args.size() && !args.contains(QStringLiteral("--data-folder")))
        args << QStringLiteral("--data-folder") << QFileInfo(args[write + 1]).absolutePath();
    QProcess p;
    p.start(QStringLiteral(CORVANE_CONFIG_PATH), args);
    ProgramRun r;
    // Waits two minutes at most; on timeout both outputs stay empty.
    if (!p.waitForFinished(120000)) return r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

TEST(ConfigCommandLine, ReadThenWriteAChangedCopy) {
    DeviceRig rig(19200);
    ASSERT_TRUE(rig.sim->started());
    // rig.dir is the test's own folder, and the read stores its file there.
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
    // replace edits text in place. The pattern includes the newline on each side, so only the
    // whole destination line can match.
    c.write(text.replace(QStringLiteral("\ndestination = ROTTERDAM\n"), QStringLiteral("\ndestination = ANTWERP\n")).toUtf8());
    c.close();
    const ProgramRun writeRun = runProgram({QStringLiteral("--write"), changed, QStringLiteral("--port"), rig.sim->address, QStringLiteral("--baud"), QStringLiteral("19200")});
    ASSERT_EQ(writeRun.code, 0) << writeRun.err.toStdString();
    // The write report lists each changed setting as old -> new.
    EXPECT_TRUE(writeRun.out.contains(QStringLiteral("destination: ROTTERDAM -> ANTWERP")));
    // Polls the simulator until its stored destination shows the new value.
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
        // Exit code 1 marks a failed job. The bad --baud row expects 2, the code for a bad option,
        // and so does a missing --port.
        int code = 1;
    };
    const QString missing = rig.dir.filePath(QStringLiteral("nothing"));
    const Row rows[] = {
        {"damaged file", {QStringLiteral("--write"), damaged, QStringLiteral("--port"), rig.sim->address}, QStringLiteral("line 2: bad value for mmsi")},
        {"wrong rate", {QStringLiteral("--read"), rig.dir.filePath(QStringLiteral("x.cfg")), QStringLiteral("--port"), rig.sim->address, QStringLiteral("--baud"), QStringLiteral("4800")},
         QStringLiteral("Serial port connection time out!")},
        {"no such port", {QStringLiteral("--read"), rig.dir.filePath(QStringLiteral("x.cfg")), QStringLiteral("--port"), missing},
         QStringLiteral("port %1 does not exist").arg(missing)},
        {"rate not in the table: a bad option", {QStringLiteral("--read"), rig.dir.filePath(QStringLiteral("x.cfg")), QStringLiteral("--port"), rig.sim->address, QStringLiteral("--baud"), QStringLiteral("12345")},
         QStringLiteral("--baud must be 4800, 9600, 19200, 38400, 57600 or 115200, not '12345'"), 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.legend);
        const ProgramRun run = runProgram(r.args);
        EXPECT_EQ(run.code, r.code);
        EXPECT_TRUE(run.err.contains(r.message)) << run.err.toStdString();
    }
    // No failed read created x.cfg, and the damaged write left the device MMSI unchanged.
    EXPECT_FALSE(QFile::exists(rig.dir.filePath(QStringLiteral("x.cfg"))));
    EXPECT_EQ(rig.state(QStringLiteral("mmsi")), QStringLiteral("244123456"));
    EXPECT_EQ(runProgram({QStringLiteral("--read"), QStringLiteral("x")}).code, 2);  // no --port
}

// A file read from the device with one setting changed.
QString changedCopy(DeviceRig& rig, const QString& port, const QString& from, const QString& to) {
    const QString file = rig.dir.filePath(QStringLiteral("read.cfg"));
    const ProgramRun readRun = runProgram({QStringLiteral("--read"), file, QStringLiteral("--port"), port});
    EXPECT_EQ(readRun.code, 0) << readRun.err.toStdString();
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QString text = QString::fromUtf8(f.readAll());
    // from includes its newlines, so it must match a whole line of the file.
    EXPECT_TRUE(text.contains(from)) << from.toStdString();
    const QString changed = rig.dir.filePath(QStringLiteral("changed.cfg"));
    QFile c(changed);
    if (!c.open(QIODevice::WriteOnly)) return {};
    c.write(text.replace(from, to).toUtf8());
    return changed;
}

// --write succeeds only when the device holds what was written: each page is read back.
TEST(ConfigCommandLine, WriteExitsZeroOnlyWhenTheDeviceReadsBackTheNewValue) {
    {
        DeviceRig rig(38400);
        const QString file = changedCopy(rig, rig.sim->address, QStringLiteral("\ntcpa = 10\n"), QStringLiteral("\ntcpa = 7\n"));
        const ProgramRun run = runProgram({QStringLiteral("--write"), file, QStringLiteral("--port"), rig.sim->address});
        EXPECT_EQ(run.code, 0) << run.err.toStdString();
        // Checked as soon as the program exits, without polling, since a successful write has
        // already read each page back.
        EXPECT_EQ(rig.state(QStringLiteral("tcpa_limit")), QStringLiteral("7"));  // already there when the program ends
        EXPECT_TRUE(run.out.contains(QStringLiteral("1 settings written and read back")));
    }
    {
        // a device that takes no command: the program names the setting that did not read back
        DeviceRig rig(38400, {}, {QStringLiteral("--unanswered"), QStringLiteral("commands")});
        const QString file = changedCopy(rig, rig.sim->address, QStringLiteral("\ntcpa = 10\n"), QStringLiteral("\ntcpa = 7\n"));
        const ProgramRun run = runProgram({QStringLiteral("--write"), file, QStringLiteral("--port"), rig.sim->address});
        EXPECT_EQ(run.code, 1);
        EXPECT_TRUE(run.err.contains(QStringLiteral("tcpa (written 7, reads 10)"))) << run.err.toStdString();
        EXPECT_EQ(rig.state(QStringLiteral("tcpa_limit")), QStringLiteral("10"));
    }
}

// A page counts as read only when its own reply arrived; an empty value is no change; an MMSI
// has nine digits.
TEST(ConfigCommandLine, NothingIsSavedOrWrittenFromPagesNeverRead) {
    // One page never answers, so the read must fail, name that page and leave no file.
    DeviceRig rig(38400, {}, {QStringLiteral("--unanswered"), QStringLiteral("SSD")});
    const QString file = rig.dir.filePath(QStringLiteral("partial.cfg"));
    const ProgramRun readRun = runProgram({QStringLiteral("--read"), file, QStringLiteral("--port"), rig.sim->address});
    EXPECT_EQ(readRun.code, 1);
    EXPECT_TRUE(readRun.err.contains(QStringLiteral("no reply for: SHIP DATA"))) << readRun.err.toStdString();
    EXPECT_FALSE(QFile::exists(file));

    DeviceRig good(38400);
    // text holds only the path of the copy whose name line was emptied.
    QString text = QFile(changedCopy(good, good.sim->address, QStringLiteral("\nname = CORVANE TEST\n"), QStringLiteral("\nname = \n")))
                       .fileName();
    const ProgramRun emptied = runProgram({QStringLiteral("--write"), text, QStringLiteral("--port"), good.sim->address});
    EXPECT_EQ(emptied.code, 0) << emptied.err.toStdString();
    // An empty value counts as no change, so nothing differs and the device keeps its name.
    EXPECT_TRUE(emptied.out.contains(QStringLiteral("already holds this configuration"))) << emptied.out.toStdString();
    EXPECT_EQ(good.state(QStringLiteral("name")), QStringLiteral("CORVANE TEST"));

    // A two-digit MMSI is refused before anything is written, and the device keeps its nine-digit
    // value.
    const QString shortMmsi = changedCopy(good, good.sim->address, QStringLiteral("\nmmsi = 244123456\n"), QStringLiteral("\nmmsi = 12\n"));
    const ProgramRun refused = runProgram({QStringLiteral("--write"), shortMmsi, QStringLiteral("--port"), good.sim->address});
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("bad value for mmsi"))) << refused.err.toStdString();
    EXPECT_EQ(good.state(QStringLiteral("mmsi")), QStringLiteral("244123456"));
}

// --write keeps the device's whole configuration as read (Backups/MMSI-time.cfg in the data
// folder, as the window does) before its first write, says where, and writes nothing when it
// cannot keep it or could not read every page.
TEST(ConfigCommandLine, WriteKeepsTheConfigurationAsReadBeforeWriting) {
    struct Row {
        const char* legend;
        QStringList simOptions;
        bool blockBackups = false;  // a file where the Backups folder would be
        int code = 0;
        QString message;            // on standard output for 0, standard error otherwise
        QString tcpaAfter;
    };
    const Row rows[] = {
        {"kept, then written", {}, false, 0, QStringLiteral("configuration as read kept in "), QStringLiteral("7")},
        {"backup cannot be made", {}, true, 1, QStringLiteral("nothing was written"), QStringLiteral("10")},
        {"a page never replied", {QStringLiteral("--unanswered"), QStringLiteral("TSV")}, false, 1, QStringLiteral("no reply for: TRANSCEIVER"),
         QStringLiteral("10")},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.legend);
        // The file comes from a separate, complete device, so the row's simulator options affect
        // only the write.
        DeviceRig source(38400);  // a file read from a complete device, with TCPA 10 -> 7
        const QString file = changedCopy(source, source.sim->address, QStringLiteral("\ntcpa = 10\n"), QStringLiteral("\ntcpa = 7\n"));
        DeviceRig rig(38400, {}, r.simOptions);
        const QString data = rig.dir.filePath(QStringLiteral("data"));
        ASSERT_TRUE(QDir().mkpath(data));
        if (r.blockBackups) {
            // An empty regular file named Backups stops the folder from being created, so the
            // backup fails.
            QFile block(data + QStringLiteral("/Backups"));
            ASSERT_TRUE(block.open(QIODevice::WriteOnly));
        }
        const ProgramRun run = runProgram({QStringLiteral("--write"), file, QStringLiteral("--port"), rig.sim->address,
                                           QStringLiteral("--data-folder"), data});
        EXPECT_EQ(run.code, r.code) << run.err.toStdString();
        EXPECT_TRUE((r.code == 0 ? run.out : run.err).contains(r.message)) << run.out.toStdString() << run.err.toStdString();
        EXPECT_EQ(rig.state(QStringLiteral("tcpa_limit")), r.tcpaAfter);
        const QStringList kept = QDir(data + QStringLiteral("/Backups")).entryList({QStringLiteral("244123456-*.cfg")}, QDir::Files);
        // After any failure no backup may exist, and the device TCPA stays 10.
        if (r.code != 0) {
            EXPECT_TRUE(kept.isEmpty());
            continue;
        }
        ASSERT_EQ(kept.size(), 1);
        const QString path = data + QStringLiteral("/Backups/") + kept.first();
        // The name must be the MMSI, a dash, eight digits, a dash, six digits and .cfg.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^244123456-\\d{8}-\\d{6}\\.cfg$")).match(kept.first()).hasMatch()) << kept.first().toStdString();
        EXPECT_TRUE(run.out.contains(path)) << run.out.toStdString();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        EXPECT_TRUE(text.contains(QStringLiteral("\nformat = corvane-class-a-configuration 1\n")));
        // The backup was taken before the write, so it still holds the old TCPA.
        EXPECT_TRUE(text.contains(QStringLiteral("\ntcpa = 10\n")));  // as it was before the write
        EXPECT_TRUE(text.contains(QStringLiteral("\nname = CORVANE TEST\n")));
    }
}

}  // namespace
}  // namespace corvane::test
