// The real viewer program ended by the system (SIGTERM, as at a shutdown): it closes as when the
// operator exits, with its settings saved, and ends normally.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <csignal>

#include "EventWait.h"

namespace corvane::test {
namespace {

TEST(Shutdown, SigtermSavesTheSettingsAndEndsNormally) {
    QTemporaryDir dir;
    QProcess viewer;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    viewer.setProcessEnvironment(env);
    viewer.setProgram(QStringLiteral(CORVANE_BINARY_DIR "/viewer/CorvaneAisViewer"));
    viewer.setArguments({QStringLiteral("--data-dir"), dir.path(), QStringLiteral("--no-splash"), QStringLiteral("--no-wizard")});
    viewer.start();
    ASSERT_TRUE(viewer.waitForStarted(60000));
    // The window makes its navigation folder as it is built; the signal is caught from before then.
    ASSERT_TRUE(waitFor([&] { return QDir(dir.path() + "/NAV_Data").exists(); }, 120000));
    const QString settings = dir.path() + "/CorvaneAisViewer.ini";
    ASSERT_FALSE(QFile::exists(settings)) << "nothing is written before the viewer ends";

    ASSERT_EQ(::kill(static_cast<pid_t>(viewer.processId()), SIGTERM), 0);
    ASSERT_TRUE(viewer.waitForFinished(120000));
    EXPECT_EQ(viewer.exitStatus(), QProcess::NormalExit) << "ended by the viewer, not by the signal";
    EXPECT_EQ(viewer.exitCode(), 0);
    EXPECT_TRUE(QFile::exists(settings)) << "the settings are saved at the system's shutdown";
}

}  // namespace
}  // namespace corvane::test
