// Port discovery and the hot-plug watcher.
#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <fcntl.h>

#include "PtyPair.h"
#include "SerialPorts.h"

using corvane::SerialPortWatcher;

TEST(SerialPorts, NamesSortInNaturalOrder) {
    QStringList names{"COM10", "COM2", "ttyUSB10", "COM1", "ttyUSB2", "ttyS0", "COM2"};
    corvane::SortPortNames(names);
    EXPECT_EQ(names, (QStringList{"COM1", "COM2", "COM10", "ttyS0", "ttyUSB2", "ttyUSB10"}));
}

TEST(SerialPorts, OpenablePortsArePresentPorts) {
    const corvane::SerialPortLists lists = corvane::EnumeratePorts();
    for (const QString& name : lists.openable) EXPECT_TRUE(lists.present.contains(name)) << name.toStdString();
    // pseudo-terminals are never listed
    corvane::test::PtyPair pty;
    ASSERT_TRUE(pty.ok());
    const QString base = pty.device().section('/', -1);
    EXPECT_FALSE(corvane::PresentPorts().contains(base));
}

TEST(SerialPorts, WatcherReportsArrivalAndRemoval) {
    QStringList system{"ttyUSB0"};
    SerialPortWatcher watcher(nullptr, [&system] { return system; }, 50);
    QSignalSpy arrived(&watcher, &SerialPortWatcher::portArrived);
    QSignalSpy removed(&watcher, &SerialPortWatcher::portRemoved);
    watcher.start();
    EXPECT_TRUE(watcher.isRunning());
    corvane::test::settle(200);
    EXPECT_EQ(arrived.count(), 0) << "ports present at the start are known, not new";

    system = QStringList{"ttyUSB0", "ttyUSB1"};  // an adapter is plugged in
    ASSERT_TRUE(corvane::test::waitFor([&] { return arrived.count() == 1; }));
    EXPECT_EQ(arrived.takeFirst().at(0).toString(), "ttyUSB1");

    system = QStringList{"ttyUSB1"};  // the first one is pulled
    ASSERT_TRUE(corvane::test::waitFor([&] { return removed.count() == 1; }));
    EXPECT_EQ(removed.takeFirst().at(0).toString(), "ttyUSB0");

    system = QStringList{"ttyUSB2"};  // renamed on re-plugging: gone first, then new
    ASSERT_TRUE(corvane::test::waitFor([&] { return removed.count() == 1 && arrived.count() == 1; }));
    EXPECT_EQ(removed.takeFirst().at(0).toString(), "ttyUSB1");
    EXPECT_EQ(arrived.takeFirst().at(0).toString(), "ttyUSB2");

    corvane::test::settle(200);
    EXPECT_EQ(arrived.count() + removed.count(), 0) << "an unchanged list reports nothing";
    watcher.stop();
    system.clear();
    corvane::test::settle(200);
    EXPECT_EQ(removed.count(), 0) << "a stopped watcher is silent";
    EXPECT_EQ(watcher.knownPorts(), QStringList{"ttyUSB2"});
}

namespace {
// Sets the folder's time stamp `secondsAgo` into the past, as a device folder nobody touched.
void ageFolder(const QString& folder, int secondsAgo) {
    timespec times[2];
    clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= secondsAgo;
    times[1] = times[0];
    ASSERT_EQ(utimensat(AT_FDCWD, folder.toLocal8Bit().constData(), times, 0), 0);
}
}  // namespace

TEST(SerialPorts, PortsAreListedAgainOnlyWhenTheDeviceFolderChanges) {
    QTemporaryDir dev;
    ASSERT_TRUE(dev.isValid());
    int listings = 0;
    QStringList system{"ttyUSB0"};
    const auto lister = corvane::ListWhenFolderChanges([&] { ++listings; return system; }, dev.path().toStdString(), 3'600'000);

    ageFolder(dev.path(), 3600);
    EXPECT_EQ(lister(), system);
    EXPECT_EQ(lister(), system);
    EXPECT_EQ(listings, 1) << "an unchanged folder: the list kept";

    // A node plugged in: the folder's stamp moves and the ports are listed again.
    system = QStringList{"ttyUSB0", "ttyUSB1"};
    QFile node(dev.path() + "/ttyUSB1");
    ASSERT_TRUE(node.open(QIODevice::WriteOnly));
    node.close();
    EXPECT_EQ(lister(), system);
    EXPECT_EQ(listings, 2);
    // Changed within a second of that listing: a second change in the same clock tick would not
    // show in the stamp, so the next poll lists once more; after that the folder is settled.
    EXPECT_EQ(lister(), system);
    EXPECT_EQ(listings, 3);
    ageFolder(dev.path(), 1800);
    lister();
    EXPECT_EQ(listings, 4) << "another stamp";
    lister();
    EXPECT_EQ(listings, 4);

    // Pulled out.
    system = QStringList{"ttyUSB0"};
    ASSERT_TRUE(QFile::remove(dev.path() + "/ttyUSB1"));
    EXPECT_EQ(lister(), system);

    // Every poll lists when the full interval is always due, or when there is no folder to look at.
    int always = 0;
    const auto everyTime = corvane::ListWhenFolderChanges([&] { ++always; return system; }, dev.path().toStdString(), 0);
    ageFolder(dev.path(), 3600);
    everyTime();
    everyTime();
    EXPECT_EQ(always, 2);
    int missing = 0;
    const auto noFolder = corvane::ListWhenFolderChanges([&] { ++missing; return system; }, dev.path().toStdString() + "/none", 3'600'000);
    noFolder();
    noFolder();
    EXPECT_EQ(missing, 2);
}
