// The viewer on its sensor ports through real paths: the device wizard's search over
// pseudo-terminals against the transponder simulator, the port dialog over TCP, UDP and a second
// serial GPS source, the TCP link's loss, and the port settings across a restart.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QToolButton>
#include <QComboBox>
#include <QLabel>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

#include <csignal>
#include <functional>
#include <vector>

#include "../links/PtyPair.h"
#include "../links/EventWait.h"
#include "IniFile.h"
#include "messagelog/MessageLogWindow.h"
#include "TComm.h"
#include "ports/TSerialPortConfigDlg.h"
#include "TSysSensorControl.h"
#include "wizard/TfrmWizardStartup.h"
#include "mainwindow/ViewerCore.h"
#include "ViewerFixture.h"
#include "SimProcess.h"

namespace corvane::test {
namespace {

// The one valid AIS line the tests send: one copy of it takes the target count from 1, the own
// ship alone, to 2.
const char* kShipA = "!AIVDM,1,1,,B,15N0>s?P00G?k7RKAC4h;ww00@C:,0*1C";

// Has no else branch and is used only at a test's top level. GTEST_SKIP returns from the enclosing
// function, so later statements of the test never run once the simulator process has no address.
#define REQUIRE_SIM(sim)                                                  \
    if ((sim).address.isEmpty()) {                                        \
        GTEST_SKIP() << "the transponder simulator is not built or failed"; \
    }

// The simulator talks only at 4800, while the stored rate is 38400. The search finds it after
// stepping down through 38400, 19200 and 9600, which are four real timer seconds each, so the 90 s
// waits leave plenty of room.
TEST(DeviceWizard, AutomaticSearchStepsThroughTheRatesAndFindsTheSimulator) {
    Sim sim({"--baud", "4800", "--mmsi", "416000001", "--lat", "47.6", "--lon", "-122.4"});
    REQUIRE_SIM(sim);
    ViewerWindow v;
    // Puts the simulator's device among the ports the search may try, next to whatever the system
    // lists.
    v.w().sensors().setExtraPorts({sim.address});
    TfrmWizardStartup* wizard = v.w().wizard();
    ASSERT_TRUE(wizard->isVisible()) << "shown by itself at the first start, without blocking";
    wizard->autoButton()->click();
    EXPECT_EQ(wizard->note(2), "2. Auto detect serial port and baud rate, click the connect button to start the device connection.");
    wizard->connectButton()->click();
    EXPECT_TRUE(wizard->searchTimerActive());
    // Six rates of four ticks make 24 ticks per port, and three more end the search. With two
    // openable ports, for example, the limit is 24·2+3 = 51.
    EXPECT_EQ(wizard->searchLimit(), 24 * v.w().sensors().portLists().openable.size() + 3)
        << "24 ticks per openable port and 3 more";
    // The stored 38400 first, then 19200, 9600 and 4800, four seconds each.
    ASSERT_TRUE(waitFor([&] { return v.w().sensors().state(kAisPort).linkState == kLinkConnected; }, 90000))
        << wizard->memoText().toStdString();
    EXPECT_EQ(v.w().settings().ports[0].port, sim.address.toStdString());
    // The baud member is stored, not the rate itself.
    EXPECT_EQ(v.w().settings().ports[0].baudRate, 5) << "br4800";
    EXPECT_TRUE(v.w().settings().ports[0].connect);
    EXPECT_TRUE(wizard->memoText().contains(QStringLiteral("Found AIS ... "))) << wizard->memoText().toStdString();
    // This is a separate wait because the product information comes back to the probe after the
    // link already counts as connected.
    ASSERT_TRUE(waitFor([&] { return wizard->memoText().contains(QStringLiteral("MODEL NO. = ")); }, 90000))
        << "the device's product information, answered to the probe";
    EXPECT_EQ(v.w().statusPanel(0), "AIS: Port Connected");
    ASSERT_TRUE(waitFor([&] { return v.w().ownPositionValid(); }, 90000)) << "the simulator's GPS drives the own ship";
    ASSERT_TRUE(waitFor([&] { return wizard->statusText() == "Connected"; }, 90000));
    wizard->btnCloseClick();
    EXPECT_FALSE(wizard->isVisible());
}

// Two pseudo-terminals that never answer let the search run through every rate and end in its
// failure message, while the test checks port, rate and probes at each step.
TEST(DeviceWizard, SearchOrderOverTwoPortsAndFailureAfterTheLimit) {
    PtyPair first;
    PtyPair second;
    ASSERT_TRUE(first.ok() && second.ok());
    ViewerWindow v;
    TfrmWizardStartup* wizard = v.w().wizard();
    TSysSensorControl& sensors = v.w().sensors();
    // The two silent devices are searched with any free port the system lists.
    sensors.setExtraPorts({first.device(), second.device()});
    v.w().settings().ports[0].port = first.device().toStdString();
    // Baud member 9 is the fourth of the six choices, rate index 3, so the stored port starts at
    // 38400.
    v.w().settings().ports[0].baudRate = 9;  // 38400
    // A day-long interval keeps the wizard's own timer from firing, so only the Timer1Timer calls
    // below move the search.
    wizard->setTickInterval(24 * 3600 * 1000);  // the test moves the ticks
    wizard->autoButton()->click();
    wizard->connectButton()->click();  // lists the ports and runs tick 0 at once
    // The list the search took (other programs may hold some of the machine's own ports).
    const QStringList openable = sensors.portLists().openable;
    const auto n = static_cast<int>(openable.size());
    ASSERT_GE(n, 2);
    ASSERT_TRUE(openable.contains(first.device()) && openable.contains(second.device()));
    // n comes from the list the search itself took, so the limit is checked against the same
    // count.
    EXPECT_EQ(wizard->searchLimit(), 24 * n + 3);
    // The stored port from the stored rate down to 4800, then every next port from 115200 down.
    struct Step {
        int port;
        int rate;  // index of the six choices
    };
    std::vector<Step> order;
    int port = static_cast<int>(openable.indexOf(first.device()));
    // The stored port is tried from its stored rate down to 4800, which is four steps (indices 3,
    // 2, 1, 0).
    for (int rate = 3; rate >= 0; --rate) order.push_back({port, rate});
    // Then two further ports follow, wrapping modulo n, each at all six rates from 115200 down.
    // With n = 2 that is first, second, first: 4 + 6 + 6 = 16 steps.
    for (int k = 0; k < 2; ++k) {
        port = (port + 1) % n;
        for (int rate = 5; rate >= 0; --rate) order.push_back({port, rate});
    }
    // Indexed like the rate choices, 4800 first, so a rate index gives the speed the
    // pseudo-terminal must have been set to.
    const std::array<speed_t, 6> speeds{B4800, B9600, B19200, B38400, B57600, B115200};
    for (std::size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(i);
        const QString device = openable[order[i].port];
        EXPECT_EQ(sensors.comm(kAisPort)->DeviceName(), device);
        EXPECT_EQ(wizard->autoBaudText(), QString::fromLatin1(kBaudChoiceTexts[static_cast<std::size_t>(order[i].rate)]));
        // Only the two pseudo-terminals can be looked at from the other side. A system port in the
        // order is checked by name and rate text alone.
        for (const PtyPair* pty : {&first, &second}) {
            if (pty->device() != device) continue;
            EXPECT_EQ(pty->speed(), speeds[static_cast<std::size_t>(order[i].rate)]);
            // A pseudo-terminal hands written bytes to its other side a moment later.
            QByteArray probes;
            // The result is not asserted here; the two checks below report what did arrive. Both
            // probes must be sent at every rate of a searched pseudo-terminal.
            waitFor([&] {
                probes += pty->readAvailable();
                return probes.contains("$PTST,,,,,00017*") && probes.contains("$PDBG,099,0,,,,,,*");
            });
            EXPECT_TRUE(probes.contains("$PTST,,,,,00017*")) << probes.toStdString();
            EXPECT_TRUE(probes.contains("$PDBG,099,0,,,,,,*")) << probes.toStdString();
        }
        // Four ticks per rate. After them the next step of the order must be in place.
        for (int s = 0; s < 4; ++s) wizard->Timer1Timer();
    }
    while (wizard->tickCount() <= wizard->searchLimit() + 1 && v.prompter().told.empty()) wizard->Timer1Timer();
    ASSERT_EQ(v.prompter().told.size(), 1U);
    EXPECT_EQ(v.prompter().told[0].text, "Serial port detecting failed!");
    EXPECT_EQ(wizard->tickCount(), wizard->searchLimit() + 2) << "fails on the tick after the limit";
}

// A port held by another opener must bring the force-connect question before the viewer opens
// anything. A path that does not exist must bring the open error.
TEST(DeviceWizard, ManualPortIsCheckedBeforeAnyOpen) {
    PtyPair busy;
    ASSERT_TRUE(busy.ok());
    // Opened first, so the viewer finds the pseudo-terminal busy.
    TComm holder;  // another program holds the port
    holder.SetDeviceName(busy.device());
    holder.Open();
    ASSERT_TRUE(holder.IsOpen());
    ViewerWindow v;
    TfrmWizardStartup* wizard = v.w().wizard();
    v.w().sensors().setExtraPorts({busy.device()});
    wizard->manualButton()->click();
    EXPECT_EQ(wizard->note(2), "2. Select appropriate serial port and baud rate, and then click the connect button to start the device connection.");

    // No such device exists, so the connect is refused with the open error and the button does not
    // stay down.
    wizard->comPort()->setCurrentText(QStringLiteral("/dev/corvane-no-such-port"));
    v.w().settings().ports[0].port.clear();
    wizard->connectButton()->click();
    ASSERT_EQ(v.prompter().told.size(), 1U);
    EXPECT_EQ(v.prompter().told[0].text, "Serial port open error! Please check!");
    EXPECT_FALSE(wizard->connectButton()->isChecked());

    wizard->comPort()->setCurrentText(busy.device());
    // The prompter hands out queued answers in order. This one is the reply to the force-connect
    // question.
    v.prompter().answers.push_back(false);  // Cancel
    wizard->connectButton()->click();
    ASSERT_EQ(v.prompter().asked.size(), 1U);
    EXPECT_EQ(v.prompter().asked[0].text, "Note! Any force connect this serial port may cause unpredictable mistakes. Continue?");
    EXPECT_FALSE(v.w().aisPortOpen());
    // The holder's open state shows the viewer never took the port over after Cancel.
    EXPECT_TRUE(holder.IsOpen()) << "Cancel leaves the port untouched";
}

// A manual connect at 57600 to the simulator, then a second click on the same toggle button
// disconnects it.
TEST(DeviceWizard, ManualConnectionToTheSimulatorStoresPortAndRate) {
    Sim sim({"--baud", "57600"});
    REQUIRE_SIM(sim);
    ViewerWindow v;
    TfrmWizardStartup* wizard = v.w().wizard();
    wizard->manualButton()->click();
    wizard->comPort()->setCurrentText(sim.address);
    // Combo index 4 is 57600, which is stored as baud member 11 below.
    wizard->baudRate()->setCurrentIndex(4);  // 57600
    v.w().settings().ports[0].port.clear();
    // The simulator's address is not among the listed ports, so the wizard asks before opening.
    // True goes on.
    v.prompter().answers.push_back(true);  // not a listed port: go on
    wizard->connectButton()->click();
    EXPECT_TRUE(v.w().aisPortOpen());
    EXPECT_TRUE(wizard->memoText().contains(QStringLiteral("AIS Connected")));
    EXPECT_EQ(v.w().settings().ports[0].baudRate, 11);
    ASSERT_TRUE(waitFor([&] { return v.w().ownPositionValid(); }, 90000));
    wizard->connectButton()->click();
    EXPECT_FALSE(v.w().aisPortOpen());
    EXPECT_TRUE(wizard->memoText().contains(QStringLiteral("AIS Disconnected")));
}

// TCP to the simulator, then the simulator stops. The viewer keeps retrying, first quickly and
// then once a minute, until the operator switches the port off.
TEST(PortDialog, TcpToTheSimulatorLosingItAndConnectingAgain) {
    // Port 0 lets the simulator pick a free port. Its address ends in ":port", which the section
    // calls below take apart.
    Sim sim({"--tcp", "0"});
    REQUIRE_SIM(sim);
    ViewerWindow v;
    v.w().wizard()->close();
    v.w().showPortDialog(kAisPort);
    TSerialPortConfigDlg* dlg = v.w().portDialog();
    ASSERT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->windowTitle(), "Config AIS Connection");
    dlg->inputSensor()->setCurrentIndex(dlg->inputSensor()->findData(static_cast<int>(InputType::Tcp)));
    EXPECT_FALSE(dlg->tcpPort()->isEnabled()) << "the address fields are locked";
    // The sixth double click on the label unlocks the address fields, as the previous check shows
    // they start locked.
    for (int i = 0; i < 6; ++i) dlg->lblInputSensorDblClick();
    EXPECT_TRUE(dlg->tcpPort()->isEnabled());
    dlg->tcpHost()->setText(QStringLiteral("localhost"));
    dlg->tcpPort()->setText(sim.address.section(':', -1) + QStringLiteral("x"));
    // The stray "x" is removed, which leaves just the simulator's port number.
    keepDigitsOnly(dlg->tcpPort());
    EXPECT_EQ(dlg->tcpPort()->text(), sim.address.section(':', -1));
    dlg->connectButton()->click();
    ASSERT_TRUE(waitFor([&] { return v.w().aisPortOpen(); }));
    ASSERT_TRUE(waitFor([&] { return v.w().ownPositionValid(); }, 90000));
    EXPECT_EQ(v.w().statusPanel(0), "AIS: Port Connected");
    EXPECT_EQ(dlg->statusText(), "Connected");

    sim.stop();
    ASSERT_TRUE(waitFor([&] { return v.w().messageLog()->memoText().contains(QStringLiteral("###TCP/IP disconnect###")); }));
    EXPECT_FALSE(v.w().aisPortOpen());
    // After the loss the panel keeps the time of the last data instead of just saying
    // disconnected.
    EXPECT_EQ(v.w().statusPanel(0), "AIS: LINK LOST - reconnecting (last data 10:00:00)")
        << "an empty chart is not an empty sea";
    EXPECT_TRUE(dlg->connectButton()->isChecked()) << "still switched on: tried again";
    EXPECT_TRUE(v.prompter().told.empty());

    // Three quick attempts find nothing listening; from then on one a minute.
    for (int s = 0; s < 9; ++s) {
        v.clock().advance(1);
        v.w().Timer1Timer();
        waitFor([&] { return !v.w().sensors().tcpExists(); });
    }
    EXPECT_EQ(v.w().statusPanel(0), "AIS: LINK LOST - retrying every minute (last data 10:00:00)");
    EXPECT_TRUE(dlg->connectButton()->isChecked());

    // The operator switches the port off: no more attempts, and the panel says so.
    dlg->connectButton()->click();
    EXPECT_FALSE(dlg->connectButton()->isChecked());
    EXPECT_EQ(v.w().statusPanel(0), "AIS: Port Disconnect");
    // Even 120 more main ticks create no socket once the port is switched off, and the TCP choice
    // and host stay stored.
    for (int s = 0; s < 120; ++s) v.w().Timer1Timer();
    EXPECT_FALSE(v.w().sensors().tcpExists());
    EXPECT_EQ(v.w().settings().ports[0].inputType, InputType::Tcp);
    EXPECT_EQ(v.w().settings().ports[0].tcpHost, "localhost");
}

// The AIS port on UDP and the GPS port on a second simulator's serial device run at once. Both
// settings are written on close and reopened by a new window on the same data directory.
TEST(PortDialog, UdpInputAndASeparateGpsReceiverDriveTheViewer) {
    Sim gps({"--no-own", "--lat", "10.5", "--lon", "20.25", "--baud", "9600"});
    REQUIRE_SIM(gps);
    ViewerWindow v;
    v.w().wizard()->close();
    // AIS over UDP.
    QUdpSocket probe;
    // Binding to port 0 and closing again yields a port number that is free for the viewer to
    // bind.
    ASSERT_TRUE(probe.bind(QHostAddress::LocalHost, 0));
    const quint16 udpPort = probe.localPort();
    probe.close();
    v.w().showPortDialog(kAisPort);
    TSerialPortConfigDlg* dlg = v.w().portDialog();
    dlg->inputSensor()->setCurrentIndex(dlg->inputSensor()->findData(static_cast<int>(InputType::Udp)));
    dlg->udpPort()->setText(QString::number(udpPort));
    dlg->connectButton()->click();
    ASSERT_TRUE(v.w().aisPortOpen());
    QUdpSocket sender;
    const QByteArray line = QByteArray(kShipA) + "\r\n";
    // The line is cut after 20 bytes and sent as two datagrams. The viewer must join them into one
    // sentence to get the second target.
    sender.writeDatagram(line.left(20), QHostAddress::LocalHost, udpPort);
    sender.writeDatagram(line.mid(20), QHostAddress::LocalHost, udpPort);
    ASSERT_TRUE(waitFor([&] { return v.w().targetCount() == 2; })) << "a sentence split over two datagrams";

    // GPS from a second device on its own serial port.
    v.w().showPortDialog(kGpsPort);
    EXPECT_EQ(dlg->windowTitle(), "Config GPS Connection");
    EXPECT_EQ(dlg->inputSensor()->findData(static_cast<int>(InputType::Tcp)), -1) << "TCP is the AIS port's";
    dlg->inputSensor()->setCurrentIndex(0);
    dlg->comPort()->setCurrentText(gps.address);
    // Combo index 1 is 9600, which is stored as baud member 6.
    dlg->baudRate()->setCurrentIndex(1);  // 9600
    dlg->connectButton()->click();
    ASSERT_TRUE(v.w().sensors().serialOpen(kGpsPort));
    EXPECT_EQ(v.w().sensors().state(kGpsPort).linkState, kLinkConnected);
    EXPECT_TRUE(v.w().sensors().state(kGpsPort).switchedOn);
    EXPECT_EQ(v.w().statusPanel(1), "GPS: Port Connected");
    EXPECT_EQ(v.w().settings().ports[1].baudRate, 6) << "br9600";
    ASSERT_TRUE(waitFor([&] { return v.w().ownPositionValid(); }, 90000));
    // The own latitude can only come from the GPS simulator, which runs with --no-own and --lat
    // 10.5.
    EXPECT_NEAR(v.w().core().table.own().latitude, 10.5, 0.1);

    // Both ports come back after a restart.
    const QString dataDir = v.dataDir();
    // Closing writes the settings file, which is read directly below.
    v.close();
    IniFile ini(std::filesystem::path((dataDir + QStringLiteral("/CorvaneAisViewer.ini")).toStdString()));
    EXPECT_EQ(ini.readInteger("AIS_SENSOR_PORT", "Input_Type", -1), 2);
    EXPECT_EQ(ini.readInteger("AIS_SENSOR_PORT", "UDP_Port", -1), udpPort);
    EXPECT_EQ(ini.readString("GPS_SENSOR_PORT", "Serial_Port", ""), gps.address.toStdString());
    ViewerWindow again(dataDir);
    // With the ports stored, the wizard stays hidden at this start.
    EXPECT_FALSE(again.w().wizard()->isVisible());
    EXPECT_TRUE(again.w().aisPortOpen()) << "UDP listening again";
    EXPECT_TRUE(again.w().sensors().serialOpen(kGpsPort));
    EXPECT_EQ(again.w().statusPanel(1), "GPS: Port Connected");
}

// A serial name that cannot be opened is told once, the button is released, and the port is not
// switched on.
TEST(PortDialog, SerialPortThatCannotOpenIsSaidAndTheButtonPopsUp) {
    ViewerWindow v;
    v.w().wizard()->close();
    v.w().showPortDialog(kAisPort);
    TSerialPortConfigDlg* dlg = v.w().portDialog();
    dlg->inputSensor()->setCurrentIndex(0);
    dlg->comPort()->setCurrentText(QStringLiteral("COM7"));
    dlg->connectButton()->click();
    ASSERT_EQ(v.prompter().told.size(), 1U);
    EXPECT_EQ(v.prompter().told[0].text, "Serial port open error! Please check!");
    EXPECT_FALSE(dlg->connectButton()->isChecked());
    EXPECT_EQ(dlg->connectButton()->text(), "Connect");
    EXPECT_FALSE(v.w().sensors().state(kAisPort).switchedOn);
}

}  // namespace
}  // namespace corvane::test

namespace corvane::test {
namespace {

// A recorded log is replayed at 50 times speed over TCP. After thirty supervised ticks the
// simulator process is destroyed and restarted on the same port, and the link must recover without
// any message.
TEST(PortDialog, TcpLinkComesBackWhenTheSimulatorRestartsWithinTheSupervision) {
    const QString log = recordedLog("aisparser/seattle.log");
    auto sim = std::make_unique<Sim>(QStringList{"--tcp", "0", "--traffic", log, "--speed", "50"});
    REQUIRE_SIM(*sim);
    const QString port = sim->address.section(':', -1);
    ViewerWindow v;
    v.w().wizard()->close();
    TSysSensorControl& sensors = v.w().sensors();
    v.w().settings().ports[0].ip = {1, 0, 0, 127};
    v.w().settings().ports[0].tcpPort = port.toInt();
    v.w().showPortDialog(kAisPort);
    TSerialPortConfigDlg* dlg = v.w().portDialog();
    dlg->inputSensor()->setCurrentIndex(dlg->inputSensor()->findData(static_cast<int>(InputType::Tcp)));
    dlg->connectButton()->click();
    ASSERT_TRUE(waitFor([&] { return v.w().aisPortOpen(); }));
    qint64 received = 0;
    // Counts bytes from any port. The loop below only needs to see that something new arrived.
    QObject::connect(&sensors, &TSysSensorControl::received, [&](int, const QByteArray& b) { received += b.size(); });
    // Thirty main ticks, each after fresh data: the link is supervised.
    for (int second = 0; second < 30; ++second) {
        const qint64 seen = received;
        ASSERT_TRUE(waitFor([&] { return received > seen; }));
        v.w().Timer1Timer();
    }
    EXPECT_TRUE(sensors.reconnectRequested());
    sim.reset();  // the device goes away
    ASSERT_TRUE(waitFor([&] { return v.w().messageLog()->memoText().contains(QStringLiteral("###TCP/IP disconnect###")); }));
    EXPECT_EQ(v.w().statusPanel(0), "AIS: LINK LOST - reconnecting (last data 10:00:00)");
    // The same port number as before, so the stored TCP settings reach the new process unchanged.
    sim = std::make_unique<Sim>(QStringList{"--tcp", port, "--traffic", log, "--speed", "50"});
    REQUIRE_SIM(*sim);
    // The main ticks drive the reconnect attempts after the loss.
    for (int s = 0; s < 3; ++s) v.w().Timer1Timer();
    ASSERT_TRUE(waitFor([&] { return sensors.tcpConnected(); }));
    const int before = v.w().targetCount();
    // The table is cleared so that a count above 1 can only come from data over the new link.
    v.w().clearAllShips();
    ASSERT_TRUE(waitFor([&] { return v.w().targetCount() > 1; })) << before;
    EXPECT_EQ(v.w().statusPanel(0), "AIS: Port Connected");
    EXPECT_TRUE(v.prompter().told.empty());
}

// The settings file is written before the window exists: a MOB port to open at start, and two
// out-of-range values that must fall back.
TEST(SensorPorts, StoredMobPortOpensAtStartAndItsSentencesAreProcessed) {
    PtyPair mob;
    ASSERT_TRUE(mob.ok());
    QTemporaryDir dir;
    {
        IniFile ini(std::filesystem::path((dir.path() + QStringLiteral("/CorvaneAisViewer.ini")).toStdString()));
        ini.writeString("MOB_SENSOR_PORT", "Serial_Port", mob.device().toStdString());
        ini.writeInteger("MOB_SENSOR_PORT", "Serial_BaudRate", 12);
        ini.writeBool("MOB_SENSOR_PORT", "Serial_Connection", true);
        ini.writeInteger("AIS_SENSOR_PORT", "Serial_BaudRate", 99);  // damaged: the default
        ini.writeInteger("GPS_SENSOR_PORT", "Serial_StopBits", -4);
        ASSERT_TRUE(ini.save());
    }
    ViewerWindow v(dir.path());
    // Baud member 99 is out of range and becomes 9. The stop-bits value of -4 becomes 0.
    EXPECT_EQ(v.w().settings().ports[0].baudRate, 9);
    EXPECT_EQ(v.w().settings().ports[1].stopBits, 0);
    ASSERT_TRUE(v.w().sensors().serialOpen(kMobPort));
    // The stored baud member 12 has to show up as 115200 on the pseudo-terminal.
    EXPECT_EQ(mob.speed(), B115200);
    mob.write(QByteArray(kShipA) + "\r\n");
    ASSERT_TRUE(waitFor([&] { return v.w().targetCount() == 2; }));
}

}  // namespace
}  // namespace corvane::test

namespace corvane::test {
namespace {

// A port that vanishes from the system's list while connected must be closed, with its button
// released and the failure written to the memo.
TEST(DeviceWizard, APulledOutAisPortIsClosedAndTheButtonReleased) {
    PtyPair device;
    ASSERT_TRUE(device.ok());
    ViewerWindow v;
    TfrmWizardStartup* wizard = v.w().wizard();
    v.w().sensors().setExtraPorts({device.device()});
    wizard->manualButton()->click();
    wizard->comPort()->setCurrentText(device.device());
    wizard->connectButton()->click();
    ASSERT_TRUE(v.w().aisPortOpen());
    ASSERT_TRUE(wizard->connectButton()->isChecked());
    // The system no longer lists the device.
    v.w().sensors().setExtraPorts({});
    // Called directly, which is what the wizard does when the system reports a removed device.
    wizard->portRemoved();
    EXPECT_FALSE(v.w().aisPortOpen());
    EXPECT_FALSE(wizard->connectButton()->isChecked());
    EXPECT_TRUE(wizard->memoText().contains(QStringLiteral("Fail to connect AIS "))) << wizard->memoText().toStdString();
    EXPECT_EQ(v.w().statusPanel(0), "AIS: Port Disconnect");
}

// In the Wi-Fi input mode the IP fields stay locked through five double clicks and unlock on the
// sixth. Typed text then keeps its digits only.
TEST(DeviceWizard, AddressFieldsKeepOnlyDigitsAndUnlockOnTheSixthDoubleClick) {
    ViewerWindow v;
    TfrmWizardStartup* wizard = v.w().wizard();
    wizard->inputSensor()->setCurrentIndex(TfrmWizardStartup::InputWiFi);
    // setCurrentIndex does not emit activated, which Qt only sends for user choices, so the test
    // sends it to run the wizard's handler.
    Q_EMIT wizard->inputSensor()->activated(TfrmWizardStartup::InputWiFi);
    EXPECT_EQ(wizard->note(1), "1. Before connecting, please ensure that the power of the device to connect is turned on.");
    EXPECT_EQ(wizard->note(2), "2. Please input IP Address, and then click the connect button to start the device connection.");
    EXPECT_FALSE(wizard->tcpIp(3)->isEnabled());
    auto* label = wizard->findChild<QLabel*>(QStringLiteral("lblInputSensor"));
    ASSERT_NE(label, nullptr);
    for (int i = 0; i < 5; ++i) QTest::mouseDClick(label, Qt::LeftButton);
    EXPECT_FALSE(wizard->tcpIp(3)->isEnabled());
    QTest::mouseDClick(label, Qt::LeftButton);
    ASSERT_TRUE(wizard->tcpIp(3)->isEnabled());
    wizard->tcpIp(3)->clear();
    QTest::keyClicks(wizard->tcpIp(3), QStringLiteral("1x9"));
    EXPECT_EQ(wizard->tcpIp(3)->text(), "19");
    // The dropped "x" does not pull the cursor back: it ends after both kept digits.
    EXPECT_EQ(wizard->tcpIp(3)->cursorPosition(), 2);
}

}  // namespace
}  // namespace corvane::test

namespace corvane::test {
namespace {

// The GPS port at 4800 opened from the menu, switched off, switched on again, then lost. The
// device wizard from the menu must come up modal after closing the dialog.
TEST(PortDialog, GpsPortAt4800SwitchesOnAndOffAndTheWizardComesFromTheMenu) {
    PtyPair gps;
    ASSERT_TRUE(gps.ok());
    ViewerWindow v;
    v.w().actionNamed(QStringLiteral("mnuConnectGpsPort"))->trigger();
    TSerialPortConfigDlg* dlg = v.w().portDialog();
    ASSERT_TRUE(dlg->isVisible());
    EXPECT_FALSE(v.w().wizard()->isVisible()) << "an idle wizard gives way to the dialog";
    dlg->comPort()->setCurrentText(gps.device());
    // Combo index 0 is 4800, which is stored as baud member 5.
    dlg->baudRate()->setCurrentIndex(0);  // "4800"
    dlg->connectButton()->click();
    EXPECT_EQ(gps.speed(), B4800);
    EXPECT_EQ(v.w().settings().ports[1].baudRate, 5) << "br4800";
    EXPECT_EQ(v.w().sensors().state(kGpsPort).linkState, kLinkConnected);
    EXPECT_TRUE(v.w().sensors().state(kGpsPort).switchedOn);
    EXPECT_EQ(dlg->connectButton()->text(), "Disconnect");
    EXPECT_FALSE(dlg->comPort()->isEnabled());
    EXPECT_EQ(v.w().actionNamed(QStringLiteral("mnuConnectGpsPort"))->text(), "Disconnect GPS Port(&I)");
    dlg->connectButton()->click();
    EXPECT_FALSE(v.w().sensors().serialOpen(kGpsPort));
    EXPECT_FALSE(v.w().sensors().state(kGpsPort).switchedOn);
    EXPECT_EQ(v.w().statusPanel(1), "GPS: Port Disconnect");

    // Connected again, then the device goes away: said once, naming the port.
    dlg->connectButton()->click();
    ASSERT_TRUE(v.w().sensors().serialOpen(kGpsPort));
    // Closing the master side makes the serial device fail under the viewer, as an unplugged
    // converter would.
    gps.closeMaster();
    ASSERT_TRUE(waitFor([&] { return !v.w().sensors().serialOpen(kGpsPort); }));
    // Exactly one message is told, even though the loss is noticed while the port is being
    // watched.
    ASSERT_EQ(v.prompter().told.size(), 1U);
    EXPECT_EQ(v.prompter().told[0].text, "Serial port connection error! Please check!\nGPS: " + gps.device());
    EXPECT_EQ(v.w().statusPanel(1), "GPS: Port Disconnect");

    v.w().actionNamed(QStringLiteral("mnuDeviceWizard"))->trigger();
    EXPECT_TRUE(v.w().wizard()->isVisible());
    EXPECT_TRUE(v.w().wizard()->isModal());
    EXPECT_FALSE(dlg->isVisible()) << "the dialog is closed first";
}

}  // namespace
}  // namespace corvane::test

namespace corvane::test {
namespace {

// One source of each kind a port can have; the test writes to it as the device would.
struct PanelSource {
    // Shown by SCOPED_TRACE, and also compared by the test to decide how to open that source.
    const char* legend;
    int port;
    // Writes the bytes as the device would and returns false if they did not all go out.
    std::function<bool(const QByteArray&)> send;
};

// Each kind of port must turn its panel to "no data for N s" after ten quiet seconds, and to "no
// valid data" after ten seconds of bytes without a sentence. The next valid line brings "Port
// Connected" back at once.
TEST(PortPanels, EveryPortKindSaysWhenItsDataStopsOrIsJunk) {
    ViewerWindow v;
    v.w().wizard()->close();
    TSysSensorControl& sensors = v.w().sensors();
    // Per-port byte totals taken from the received signal. deliver waits on these, so a panel is
    // only read after the viewer has taken in every byte.
    std::array<qint64, kSensorPortCount> arrived{};
    QObject::connect(&sensors, &TSysSensorControl::received, [&](int port, const QByteArray& b) {
        arrived.at(static_cast<std::size_t>(port)) += b.size();
    });
    TSerialPortConfigDlg* dlg = v.w().portDialog();

    PtyPair aisSerial;
    PtyPair mobSerial;
    ASSERT_TRUE(aisSerial.ok() && mobSerial.ok());
    QTcpServer aisTcp;
    ASSERT_TRUE(aisTcp.listen(QHostAddress::LocalHost, 0));
    QTcpSocket* tcpClient = nullptr;
    QUdpSocket probe;
    ASSERT_TRUE(probe.bind(QHostAddress::LocalHost, 0));
    const quint16 udpPort = probe.localPort();
    probe.close();
    QUdpSocket udpSender;

    // MOB on a serial port, GPS over UDP: switched on from the dialog and left on.
    v.w().showPortDialog(kMobPort);
    dlg->comPort()->setCurrentText(mobSerial.device());
    dlg->connectButton()->click();
    ASSERT_TRUE(sensors.serialOpen(kMobPort));
    EXPECT_TRUE(v.w().findChild<QLabel*>(QStringLiteral("StatusBarPanel2"))->isVisibleTo(&v.w()))
        << "the MOB panel shows while its port is open";
    v.w().showPortDialog(kGpsPort);
    dlg->inputSensor()->setCurrentIndex(dlg->inputSensor()->findData(static_cast<int>(InputType::Udp)));
    dlg->udpPort()->setText(QString::number(udpPort));
    dlg->connectButton()->click();
    ASSERT_TRUE(sensors.udpOpen(kGpsPort));

    const std::vector<PanelSource> sources{
        {"AIS over a serial port", kAisPort, [&](const QByteArray& b) { return aisSerial.write(b); }},
        {"AIS over TCP", kAisPort, [&](const QByteArray& b) { return tcpClient != nullptr && tcpClient->write(b) == b.size() && tcpClient->flush(); }},
        {"GPS over UDP", kGpsPort, [&](const QByteArray& b) { return udpSender.writeDatagram(b, QHostAddress::LocalHost, udpPort) == b.size(); }},
        {"MOB over a serial port", kMobPort, [&](const QByteArray& b) { return mobSerial.write(b); }},
    };
    const QByteArray valid = QByteArray(kShipA) + "\r\n";
    // Line ends with binary bytes around them, so lines arrive but none of them is accepted as a
    // sentence.
    const QByteArray junk("\x9f\x13$GPGGA,garbled*00\xfe\r\n\x01\x02\n");
    for (const PanelSource& source : sources) {
        SCOPED_TRACE(source.legend);
        const std::size_t p = static_cast<std::size_t>(source.port);
        // The two AIS sources are opened inside their own round, so only one AIS link is open at a
        // time.
        if (std::string_view(source.legend) == "AIS over a serial port") {
            ASSERT_TRUE(v.w().openAisPort(aisSerial.device(), 38400));
        } else if (std::string_view(source.legend) == "AIS over TCP") {
            v.w().settings().ports[0].ip = {1, 0, 0, 127};
            v.w().settings().ports[0].tcpPort = aisTcp.serverPort();
            v.w().showPortDialog(kAisPort);
            dlg->inputSensor()->setCurrentIndex(dlg->inputSensor()->findData(static_cast<int>(InputType::Tcp)));
            dlg->connectButton()->click();
            // Waits until both sides see the connection: the server's pending one and the viewer's
            // TCP link.
            ASSERT_TRUE(waitFor([&] { return aisTcp.hasPendingConnections() && sensors.tcpConnected(); }));
            tcpClient = aisTcp.nextPendingConnection();
        }
        auto deliver = [&](const QByteArray& bytes) {
            const qint64 before = arrived.at(p);
            ASSERT_TRUE(source.send(bytes));
            ASSERT_TRUE(waitFor([&] { return arrived.at(p) >= before + bytes.size(); }));
        };
        const QString name = source.port == kAisPort ? "AIS: " : (source.port == kGpsPort ? "GPS: " : "MOB: ");
        // Advances the window's clock by the given seconds, runs one main tick and returns that
        // port's panel text.
        auto panel = [&](int seconds) {
            v.clock().advance(seconds);
            v.w().Timer1Timer();
            return v.w().statusPanel(source.port);
        };
        deliver(valid);
        // Nine seconds after the valid line is still connected, and the tenth gives "no data". The
        // 27 seconds after that bring the count to 37.
        EXPECT_EQ(panel(9), name + "Port Connected");
        EXPECT_EQ(panel(1), name + "no data for 10 s");
        EXPECT_EQ(panel(27), name + "no data for 37 s") << "counts on";
        deliver(valid);
        EXPECT_EQ(panel(1), name + "Port Connected") << "the next line";
        // Bytes keep coming but none makes a valid sentence: a converter at the wrong speed.
        for (int s = 0; s < 8; ++s) {
            deliver(junk);
            EXPECT_EQ(panel(1), name + "Port Connected") << s;
        }
        deliver(junk);
        EXPECT_EQ(panel(1), name + "no valid data");
        deliver(junk);
        EXPECT_EQ(panel(5), name + "no valid data");
        deliver(valid);
        // Zero seconds: the valid line alone restores the panel within the same tick.
        EXPECT_EQ(panel(0), name + "Port Connected");
        if (source.port == kAisPort) {
            v.w().closeAisPort();
            // The TCP link is stopped along with the port, so the next AIS source starts from a
            // disconnected port.
            sensors.StopTcp();
            EXPECT_EQ(v.w().statusPanel(kAisPort), "AIS: Port Disconnect");
        }
    }
}

}  // namespace
}  // namespace corvane::test

namespace corvane::test {
namespace {

// The wizard's and the dialog's lock buttons open the address fields. In the dialog the
// six-double-click gesture toggles the same flag. Then a UDP port held by another socket must be
// refused by name unless sharing is ticked.
TEST(PortDialog, TheLockButtonOpensTheAddressFieldsAndATakenUdpPortIsSaid) {
    ViewerWindow v;
    TfrmWizardStartup* wizard = v.w().wizard();
    wizard->inputSensor()->setCurrentIndex(TfrmWizardStartup::InputWiFi);
    Q_EMIT wizard->inputSensor()->activated(TfrmWizardStartup::InputWiFi);
    EXPECT_FALSE(wizard->tcpIp(3)->isEnabled());
    EXPECT_EQ(wizard->tcpLockButton()->text(), "Unlock");
    wizard->tcpLockButton()->click();
    EXPECT_TRUE(wizard->tcpIp(3)->isEnabled());
    EXPECT_EQ(wizard->tcpLockButton()->text(), "Lock");
    wizard->close();

    v.w().showPortDialog(kAisPort);
    TSerialPortConfigDlg* dlg = v.w().portDialog();
    dlg->inputSensor()->setCurrentIndex(dlg->inputSensor()->findData(static_cast<int>(InputType::Tcp)));
    QToolButton* lock = dlg->tcpLockButton();
    ASSERT_TRUE(lock->isVisible());
    EXPECT_TRUE(lock->toolTip().startsWith("The address fields are locked")) << lock->toolTip().toStdString();
    EXPECT_FALSE(dlg->tcpPort()->isEnabled());
    lock->click();
    EXPECT_TRUE(dlg->tcpPort()->isEnabled());
    EXPECT_TRUE(dlg->tcpIp(3)->isEnabled());
    EXPECT_TRUE(lock->isChecked());
    // The gesture toggles the same flag: six double clicks lock again, the button follows.
    for (int i = 0; i < 6; ++i) dlg->lblInputSensorDblClick();
    EXPECT_FALSE(dlg->tcpPort()->isEnabled());
    EXPECT_FALSE(lock->isChecked());
    EXPECT_EQ(lock->text(), "Unlock");
    lock->click();
    EXPECT_TRUE(dlg->tcpPort()->isEnabled());

    // UDP: a port another program holds is named in the error, and the port stays off.
    QUdpSocket other;
    // Bound with share and reuse flags, so a second binder that also asks to share may join it,
    // but one that does not is refused.
    ASSERT_TRUE(other.bind(QHostAddress::AnyIPv4, 0, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint));
    dlg->inputSensor()->setCurrentIndex(dlg->inputSensor()->findData(static_cast<int>(InputType::Udp)));
    EXPECT_FALSE(dlg->udpShare()->isChecked()) << "the port is held alone unless the user asks";
    dlg->udpPort()->setText(QString::number(other.localPort()));
    dlg->connectButton()->click();
    ASSERT_EQ(v.prompter().told.size(), 1U);
    EXPECT_EQ(v.prompter().told[0].text,
              QStringLiteral("UDP port %1 is in use by another program. Close that program or choose another port; for a "
                             "broadcast feed that several programs receive, tick \"Share the port with other programs\" "
                             "here and in the other program.").arg(other.localPort()));
    EXPECT_FALSE(v.w().aisPortOpen());
    // Shared on purpose: both listen, and the choice is kept for the next start.
    dlg->udpShare()->setChecked(true);
    dlg->connectButton()->click();
    EXPECT_TRUE(v.w().aisPortOpen());
    // The share choice is stored along with the port.
    EXPECT_TRUE(v.w().settings().ports[0].udpShare);
}

}  // namespace
}  // namespace corvane::test

namespace corvane::test {
namespace {

// A device on a pseudo-terminal that speaks only at its own speed, driven tick by tick.
struct ScriptedDevice {
    // Shown by SCOPED_TRACE.
    const char* legend;
    // The one speed at which the device's output makes sense. The test compares it with the
    // pseudo-terminal's current setting.
    speed_t speed;
    // With the search starting at 38400 and taking four ticks per rate, 19200 is reached on the
    // second rate (ticks 4–7) and 9600 on the third (ticks 8–11). Both fall well within the loop's
    // 40 ticks.
    int baudMember;  // what the search must store
    bool probeOnly;  // answers the identification probe only; otherwise streams sentences
};

TEST(DeviceWizard, ScriptedDevicesAreFoundAtTheirOwnRateAndNoiseConfirmsNothing) {
    const std::vector<ScriptedDevice> devices{
        {"a transponder that answers only the identification probe", B19200, 8, true},
        {"a receiver streaming at 9600 that is noise at the other rates", B9600, 6, false},
    };
    const QByteArray block = QByteArray::fromStdString(nmea("$PVXQ,R,TXT,PROD. INFO. BEGIN") + "\r\n" +
                                                       nmea("$PVXQ,R,TXT,MODEL NO.=CV-100") + "\r\n" +
                                                       "[END OF STATIC DATA]\r\n");
    const QByteArray stream = QByteArray(kShipA) + "\r\n";
    // What a sentence sent at another speed looks like: bytes with a line end now and then.
    const QByteArray noise("\xe3!AI\x8f" "DM\x1d,1,1,,A,\xf0\x0e*5C\r\n", 22);
    for (const ScriptedDevice& device : devices) {
        SCOPED_TRACE(device.legend);
        PtyPair pty;
        ASSERT_TRUE(pty.ok());
        ViewerWindow v;
        TfrmWizardStartup* wizard = v.w().wizard();
        TSysSensorControl& sensors = v.w().sensors();
        qint64 got = 0;
        QObject::connect(&sensors, &TSysSensorControl::received, [&](int port, const QByteArray& b) {
            if (port == kAisPort) got += b.size();
        });
        sensors.setExtraPorts({pty.device()});
        v.w().settings().ports[0].port = pty.device().toStdString();
        v.w().settings().ports[0].baudRate = 9;  // 38400 first, then 19200, 9600, 4800
        wizard->setTickInterval(24 * 3600 * 1000);  // the test moves the ticks
        wizard->autoButton()->click();
        wizard->connectButton()->click();  // tick 0: 38400 and the probes
        const SensorPortState& st = sensors.state(kAisPort);
        // Ends as soon as the search leaves Searching. The 40-tick bound stops a search that never
        // decides.
        for (int i = 0; i < 40 && st.phase == DetectPhase::Searching; ++i) {
            // What the device heard in this second (the probes, in the first and last second of a rate).
            const int t = wizard->tickCount() - 1;
            QByteArray heard;
            const bool probesDue = t % 4 == 0 || t % 4 == 3;
            waitFor([&] { heard += pty.readAvailable(); return heard.count('\n') >= 2; }, probesDue ? 15000 : 30);
            const bool atRate = pty.speed() == device.speed;
            QByteArray reply;
            if (device.probeOnly) {
                // Answers with the product information only at its own rate and only after hearing
                // a probe, so the device is confirmed by the reply to the identification probe
                // alone.
                if (atRate && (heard.contains("$PTST,") || heard.contains("$PDBG,"))) reply = block;
            } else {
                // At every other rate the streaming device sends noise, which must not count as a
                // found device.
                reply = atRate ? stream : noise;
            }
            if (!reply.isEmpty()) {
                const qint64 before = got;
                ASSERT_TRUE(pty.write(reply));
                // The reply must reach the viewer in full before the next tick, or the search
                // might move to another rate first.
                ASSERT_TRUE(waitFor([&] { return got >= before + reply.size(); }));
            }
            if (st.phase == DetectPhase::Searching) wizard->Timer1Timer();
        }
        // gtest builds the streamed text only when the check fails, so front() is only reached
        // when told is not empty.
        EXPECT_TRUE(v.prompter().told.empty()) << v.prompter().told.front().text.toStdString();
        EXPECT_EQ(st.linkState, kLinkConnected);
        EXPECT_EQ(v.w().settings().ports[0].port, pty.device().toStdString());
        EXPECT_EQ(v.w().settings().ports[0].baudRate, device.baudMember);
        EXPECT_TRUE(wizard->memoText().contains(QStringLiteral("Found AIS ... "))) << wizard->memoText().toStdString();
    }
}

// Framing from the settings is used when the dialog opens the GPS port and is not reset by it.
// Framing that the pseudo-terminal refuses is told with the exact settings and the names of their
// keys.
TEST(PortDialog, AStoredFramingIsUsedAndKeptAndARefusedOneIsSaid) {
    PtyPair gps;
    ASSERT_TRUE(gps.ok());
    ViewerWindow v;
    v.w().wizard()->close();
    v.w().showPortDialog(kGpsPort);
    TSerialPortConfigDlg* dlg = v.w().portDialog();
    SensorPortSettings& s = v.w().settings().ports[1];

    // Two stop bits (set in the settings file for a device that needs them): opened so, and kept.
    s.stopBits = 2;
    dlg->comPort()->setCurrentText(gps.device());
    dlg->connectButton()->click();
    ASSERT_TRUE(v.w().sensors().serialOpen(kGpsPort)) << (v.prompter().told.empty() ? "" : v.prompter().told[0].text.toStdString());
    // CSTOPB set on the pseudo-terminal shows that two stop bits were applied.
    EXPECT_NE(gps.controlFlags() & CSTOPB, 0U);
    EXPECT_EQ(s.stopBits, 2) << "the dialog keeps the stored line settings";
    dlg->connectButton()->click();
    ASSERT_FALSE(v.w().sensors().serialOpen(kGpsPort));

    // Seven data bits and even parity, which a pseudo-terminal refuses: said as such.
    s.dataBits = 7;
    // The stop bits are still 2 from above, so the refused framing is reported as 7E2.
    s.parity = 2;
    dlg->connectButton()->click();
    EXPECT_FALSE(v.w().sensors().serialOpen(kGpsPort));
    ASSERT_EQ(v.prompter().told.size(), 1U);
    EXPECT_EQ(v.prompter().told[0].text,
              "The serial port " + gps.device() + " opened, but it does not accept the stored line settings 7E2 (data bits, "
              "parity, stop bits). Use a port that supports them, or change Serial_DataBits, Serial_Parity and "
              "Serial_StopBits in the settings file.");
    EXPECT_FALSE(dlg->connectButton()->isChecked());
}

}  // namespace
}  // namespace corvane::test
