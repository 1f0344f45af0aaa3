// Port discovery and the hot-plug watcher.
#include <gtest/gtest.h>

#include <QSignalSpy>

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
