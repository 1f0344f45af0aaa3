// The configuration program's context against the simulated transponder: detection, Read Device,
// Config of every page, baud-rate change, removal of the device and hostile replies.
#include <gtest/gtest.h>

#include <csignal>

#include "ConfigFixture.h"
#include "PtyPair.h"
#include "TestSentences.h"

namespace corvane::test {
namespace {

using config::ConnectionMode;
using config::LinkStatus;
using config::Page;

// The rig starts the simulator at 9600 with no state file, so the serial number and MMSI checked
// here come from the simulator's own defaults. connectManual waits up to 90 s for isConnected. The
// empty `told` list shows that no warning or error was shown along the way.
TEST(ConfigConnection, ManualConnectsAtTheDevicesRate) {
    DeviceRig rig(9600);
    ASSERT_TRUE(rig.sim->started());
    ASSERT_TRUE(rig.connectManual(9600));
    EXPECT_EQ(rig.core.lineSpeed(), 9600);
    // Reaching isConnected does not yet mean the status reads Connected, so the status gets its
    // own wait.
    ASSERT_TRUE(waitFor([&] { return rig.core.status() == LinkStatus::Connected; }));
    EXPECT_EQ(rig.core.statusText(), QStringLiteral("Connected..."));
    EXPECT_EQ(std::string(rig.core.device.serialNumber.data()), "CV26A1000123");
    EXPECT_EQ(rig.core.pages.ship.mmsi, "244123456");
    EXPECT_TRUE(rig.prompter.told.empty());
}

// The device runs at 38400 while the program opens at 9600, so no reply is ever understood. The
// steps are done by hand because connectManual would wait for a connection that never comes.
TEST(ConfigConnection, ManualAtAWrongRateTimesOut) {
    DeviceRig rig(38400);
    ASSERT_TRUE(rig.sim->started());
    rig.core.mode = ConnectionMode::Manual;
    rig.core.manualPort = rig.sim->address;
    rig.core.manualBaudIndex = DeviceRig::indexOf(9600);
    rig.core.OpenPortClick();
    EXPECT_TRUE(rig.core.buttonDown());
    // The button stays down for as long as the program waits. It comes up only when the timeout
    // gives up, which is why the wait allows 90 s.
    ASSERT_TRUE(waitFor([&] { return !rig.core.buttonDown(); }, 90000));
    EXPECT_FALSE(rig.core.isConnected());
    EXPECT_TRUE(rig.prompter.wasTold(QStringLiteral("Error"), QStringLiteral("Serial port connection time out!")));
    EXPECT_EQ(rig.core.statusText(), QStringLiteral("Disconnect..."));
}

// The port is a path inside the rig's temporary folder that was never created, so opening it must
// fail.
TEST(ConfigConnection, ManualPortThatCannotBeOpened) {
    DeviceRig rig(38400);
    rig.prompter.answer = true;  // force the connection to a port that is not available
    rig.core.mode = ConnectionMode::Manual;
    rig.core.manualPort = rig.dir.filePath(QStringLiteral("no-such-device"));
    rig.core.OpenPortClick();
    // Exactly one question is asked, and with `answer` true the program goes on to the open that
    // fails.
    EXPECT_EQ(rig.prompter.asked.size(), 1U);
    EXPECT_TRUE(rig.prompter.wasTold(QStringLiteral("Error"), QStringLiteral("Serial port open error! Please check!")));
    ASSERT_TRUE(waitFor([&] { return !rig.core.buttonDown(); }));

    // With the question answered false, no message at all may follow.
    rig.prompter.answer = false;  // Cancel on the question ends it before anything is opened
    rig.prompter.told.clear();
    rig.core.OpenPortClick();
    EXPECT_FALSE(rig.core.buttonDown());
    EXPECT_TRUE(rig.prompter.told.empty());
}

// A new rig, and so a new simulator, is built for each rate, and the program is never told which
// rate it is. Each pass checks that automatic mode reports the port and rate it settled on.
TEST(ConfigConnection, AutoFindsTheDeviceWhateverItsRate) {
    for (const int rate : {115200, 19200, 4800}) {
        SCOPED_TRACE(rate);
        DeviceRig rig(rate);
        ASSERT_TRUE(rig.sim->started());
        rig.core.setTimerIntervals(400, 40, 20);  // three ticks per rate leave a loaded machine time to answer
        rig.core.mode = ConnectionMode::Automatic;
        rig.core.OpenPortClick();
        EXPECT_EQ(rig.core.detectionBudget(), 20);  // one available port
        ASSERT_TRUE(waitFor([&] { return rig.core.isConnected(); }, 90000));
        EXPECT_EQ(rig.core.lineSpeed(), rate);
        EXPECT_EQ(rig.core.autoPortText, rig.sim->address);
        EXPECT_EQ(rig.core.autoBaudText, QString::number(rate));
    }
}

// The rig's lister already returns no system ports, so clearing `extraPorts` leaves nothing to
// try.
TEST(ConfigConnection, AutoWithoutAnyPortWarns) {
    DeviceRig rig(38400);
    rig.core.extraPorts.clear();
    rig.core.mode = ConnectionMode::Automatic;
    rig.core.OpenPortClick();
    EXPECT_TRUE(rig.prompter.wasTold(QStringLiteral("Warning"), QStringLiteral("All serial ports are occupied or no existing!")));
    EXPECT_EQ(rig.core.autoPortText, QStringLiteral("N/A"));
    ASSERT_TRUE(waitFor([&] { return !rig.core.buttonDown(); }));
}

// The simulator reads this text as its state file before it starts. The tests below expect these
// mappings: destination.1 and destination.4 land in rows 0 and 3, and cpa_limit 25 shows as
// "02.5", since the value is in tenths. The page's alarm 1 pairs with the file's cpa_alarm 0.
// baud.3 shows as the page's rate(0).
const QString kFilledState = QStringLiteral(
    "destination.1 = HAMBURG\n"
    "destination.4 = KIEL\n"
    "mob = 972000011,ANNA\n"
    "mob = 972000012,BERT\n"
    "cpa_limit = 25\n"
    "tcpa_limit = 6\n"
    "cpa_alarm = 0\n"
    "n2k_instance = 9\n"
    "baud.3 = 9600\n");

// readDevice returns once pages 0 to 5 and eight BaudRate updates have arrived and reportDue has
// fired.
TEST(ConfigReadDevice, FillsEveryPage) {
    DeviceRig rig(38400, kFilledState);
    ASSERT_TRUE(rig.connectManual(38400));
    ASSERT_TRUE(rig.readDevice());
    const config::ConfigPages& p = rig.core.pages;
    EXPECT_EQ(p.ship.mmsi, "244123456");
    EXPECT_EQ(p.ship.imo, "009123456");
    EXPECT_EQ(p.ship.name, "CORVANE TEST");
    EXPECT_EQ(p.ship.internal, (std::array<int, 4>{50, 20, 5, 5}));
    EXPECT_EQ(p.ship.external, (std::array<int, 4>{48, 22, 4, 6}));
    EXPECT_EQ(p.voyage.shipType, 70);
    EXPECT_EQ(p.voyage.destination, "ROTTERDAM");
    EXPECT_EQ(p.cpa.cpa, "02.5");
    EXPECT_EQ(p.cpa.tcpa, 6);
    EXPECT_EQ(p.cpa.alarm, 1);
    EXPECT_EQ(p.transceiver.deviceInstance, "9");
    EXPECT_EQ(p.baud.rate(0), 9600);
    EXPECT_EQ(p.baud.rate(7), 38400);
    EXPECT_EQ(p.longRange.channelA, "2002");
    // The MOB and destination lists may arrive after readDevice returns, so they get their own
    // wait before being checked.
    ASSERT_TRUE(waitFor([&] { return !rig.core.pages.mob.mmsi[1].empty() && !rig.core.pages.destinations.rows[3].empty(); }));
    EXPECT_EQ(p.destinations.rows[0], "HAMBURG");
    EXPECT_EQ(p.destinations.rows[3], "KIEL");
    EXPECT_EQ(p.mob.mmsi[0], "972000011");
    EXPECT_EQ(p.mob.name[1], "BERT");
    // the product block restored what Read Device cleared
    EXPECT_TRUE(rig.core.device.firmwareReceived);
    EXPECT_TRUE(rig.core.device.serialReceived);
    EXPECT_TRUE(rig.core.device.mmsiReceived);
    EXPECT_TRUE(rig.core.reportFilled);
}

// The simulator is started with "--inland". Connecting alone, without Read Device, already fills
// the inland dimensions.
TEST(ConfigReadDevice, InlandDeviceShowsItsDimensions) {
    DeviceRig rig(38400, {}, {QStringLiteral("--inland")});
    ASSERT_TRUE(rig.connectManual(38400));
    EXPECT_TRUE(rig.core.pages.inlandMode);
    EXPECT_EQ(rig.core.pages.ship.inland[config::kInlandLength], "085.0");
    EXPECT_EQ(rig.core.pages.ship.inland[config::kInlandIntA], "065.0");
}

// Each page is edited, then written with RunConfig, and the result is checked in the simulator's
// state file. BaudRate is left out of the loop because writing it ends the connection.
TEST(ConfigWrite, EveryPageChangesTheDevice) {
    DeviceRig rig(38400);
    ASSERT_TRUE(rig.connectManual(38400));
    ASSERT_TRUE(rig.readDevice());
    config::ConfigPages& p = rig.core.pages;
    p.ship.name = "NEW NAME";
    p.ship.internal = {60, 30, 6, 7};
    p.voyage.destination = "OSLO";
    p.voyage.draught = "7.3";
    p.cpa = {"03.5", 12, 1};
    p.transceiver = {1, 1, 1, "5"};
    p.longRange.channelA = "2010";
    p.longRange.replyFlags = {};
    // These lower-case entries are stored upper-case, as the checks for "BERGEN" and "CARL"
    // expect.
    p.destinations.rows[1] = "bergen";
    p.mob.mmsi[0] = "972000021";
    p.mob.name[0] = "carl";
    p.baud.selection = {1, 1, 1, 1, 1, 1, 1, 0};  // 19200 on the ports, 115200 on USB
    for (int page = 0; page < config::kPageCount; ++page) {
        if (page != static_cast<int>(Page::BaudRate)) {
            EXPECT_TRUE(rig.core.RunConfig(static_cast<Page>(page))) << page;
        }
    }
    // The MOB entry is used as the sign that the writes have reached the state file. The other
    // keys are read only after it matches.
    ASSERT_TRUE(waitFor([&] { return rig.state(QStringLiteral("mob")) == QStringLiteral("972000021,CARL"); }));
    EXPECT_EQ(rig.state(QStringLiteral("name")), QStringLiteral("NEW NAME"));
    EXPECT_EQ(rig.state(QStringLiteral("internal")), QStringLiteral("60,30,6,7"));
    EXPECT_EQ(rig.state(QStringLiteral("destination")), QStringLiteral("OSLO"));
    EXPECT_EQ(rig.state(QStringLiteral("draught")), QStringLiteral("7.3"));
    // "03.5" is stored as 35 tenths, and the page's alarm 1 is stored as cpa_alarm 0.
    EXPECT_EQ(rig.state(QStringLiteral("cpa_limit")), QStringLiteral("35"));
    EXPECT_EQ(rig.state(QStringLiteral("tcpa_limit")), QStringLiteral("12"));
    EXPECT_EQ(rig.state(QStringLiteral("cpa_alarm")), QStringLiteral("0"));
    // The page's transceiver values 1, 1, 1 are expected as 1, 0, 1 in the file, so the second
    // flag is stored inverted.
    EXPECT_EQ(rig.state(QStringLiteral("tx_silent")), QStringLiteral("1"));
    EXPECT_EQ(rig.state(QStringLiteral("dsc_receiver")), QStringLiteral("0"));
    EXPECT_EQ(rig.state(QStringLiteral("gps_antenna_5v")), QStringLiteral("1"));
    EXPECT_EQ(rig.state(QStringLiteral("n2k_instance")), QStringLiteral("5"));
    EXPECT_EQ(rig.state(QStringLiteral("channel_a")), QStringLiteral("2010"));
    // The empty reply-flag array is written as ten zeros.
    EXPECT_EQ(rig.state(QStringLiteral("lr_reply_flags")), QStringLiteral("0000000000"));
    EXPECT_EQ(rig.state(QStringLiteral("destination.2")), QStringLiteral("BERGEN"));

    // the baud rates end the connection; the program follows the device to its new rate
    EXPECT_TRUE(rig.core.RunConfig(Page::BaudRate));
    EXPECT_FALSE(rig.core.buttonDown());
    // Index 5 is the rate that the reconnect below must reach, 115200, which is what the USB
    // selection 0 asked for.
    EXPECT_EQ(rig.core.manualBaudIndex, 5);
    EXPECT_TRUE(rig.prompter.wasTold(QStringLiteral("Warning"), rig.texts.slot(config::TextSlot::BaudRatesChanged)));
    // In the state file the USB rate lives under "baud.-1", and the first port's rate under
    // "baud.3".
    ASSERT_TRUE(waitFor([&] { return rig.state(QStringLiteral("baud.-1")) == QStringLiteral("115200"); }));
    EXPECT_EQ(rig.state(QStringLiteral("baud.3")), QStringLiteral("19200"));
    // The mode is still Manual from connectManual, so this reopens at the new index without
    // further setup.
    rig.core.OpenPortClick();
    ASSERT_TRUE(waitFor([&] { return rig.core.isConnected(); }, 90000));
    EXPECT_EQ(rig.core.lineSpeed(), 115200);

    // the next queries show the new values
    ASSERT_TRUE(rig.readDevice());
    EXPECT_EQ(rig.core.pages.ship.name, "NEW NAME");
    EXPECT_EQ(rig.core.pages.cpa.cpa, "03.5");
    EXPECT_EQ(rig.core.pages.transceiver.aisTx, 1);
    EXPECT_EQ(rig.core.pages.baud.rate(1), 19200);
    ASSERT_TRUE(waitFor([&] { return rig.core.pages.mob.mmsi[0] == "972000021"; }));

    // and a new run of the device keeps them
    rig.core.StopConnection();
    EXPECT_EQ(rig.sim->stop(SIGTERM), 0);
    // The new simulator gets a new pseudo-terminal, so its address is handed to the program again
    // and the port lists are rebuilt before connecting.
    rig.startSimulator(115200);
    rig.core.extraPorts = {rig.sim->address};
    rig.core.EnumeratePorts();
    ASSERT_TRUE(rig.connectManual(115200));
    ASSERT_TRUE(rig.readDevice());
    EXPECT_EQ(rig.core.pages.voyage.destination, "OSLO");
}

// The device starts with the two MOB entries from kFilledState. These survive in the state file
// only if the refused page sends nothing.
TEST(ConfigWrite, RefusedPageSendsNothingAndPointsAtTheRow) {
    DeviceRig rig(38400, kFilledState);
    ASSERT_TRUE(rig.connectManual(38400));
    int cursorRow = -1;
    QObject::connect(&rig.core, &config::ConfigCore::cursorRequested, [&](int, int row) { cursorRow = row; });
    // clear() followed by an empty mmsi array leaves both names and numbers blank, apart from the
    // duplicate set next.
    rig.core.pages.mob.clear();
    rig.core.pages.mob.mmsi = {};
    rig.core.pages.mob.mmsi[0] = "972000031";
    rig.core.pages.mob.mmsi[1] = "972000031";
    EXPECT_FALSE(rig.core.RunConfig(Page::AisMob));
    // The duplicate sits at list index 1 and the cursor is sent to row 2, so the rows the table
    // reports start at 1.
    EXPECT_EQ(cursorRow, 2);
    EXPECT_TRUE(rig.prompter.wasTold(QStringLiteral("Warning"), QStringLiteral("MMSI number is the same, please change the MMSI")));
    // A pause gives any stray write time to reach the simulator before the file is checked.
    settle(300);
    EXPECT_EQ(rig.state(QStringLiteral("mob")), QStringLiteral("972000011,ANNA|972000012,BERT"));
}

TEST(ConfigConnection, PullingTheDeviceStopsTheConnection) {
    DeviceRig rig(38400);
    ASSERT_TRUE(rig.connectManual(38400));
    ASSERT_TRUE(waitFor([&] { return rig.core.status() == LinkStatus::Connected; }));
    // Killing the simulator closes its pseudo-terminal, which the program must notice without any
    // call from the test.
    rig.sim->process.kill();
    rig.sim->process.waitForFinished(10000);
    ASSERT_TRUE(waitFor([&] { return !rig.core.buttonDown(); }));
    EXPECT_FALSE(rig.core.portOpen());
    EXPECT_EQ(rig.core.status(), LinkStatus::Disconnected);
    EXPECT_FALSE(rig.core.RunConfig(Page::Cpa));  // nothing to write to, no crash
}

TEST(ConfigConnection, RemovingAnotherPortOnlyRefreshesTheLists) {
    DeviceRig rig(38400);
    QStringList system{QStringLiteral("ttyUSB0"), QStringLiteral("ttyUSB1")};
    // The lister captures `system` by reference, so removing a name from it changes what the next
    // enumeration sees.
    rig.core.lister = [&] { return SerialPortLists{system, {}}; };
    rig.core.EnumeratePorts();
    ASSERT_TRUE(rig.connectManual(38400));
    system.removeAll(QStringLiteral("ttyUSB1"));
    // Removing a port other than the connection's own only drops it from presentPorts.
    rig.core.PortRemoved(QStringLiteral("ttyUSB1"));
    EXPECT_TRUE(rig.core.isConnected());
    EXPECT_FALSE(rig.core.presentPorts().contains(QStringLiteral("ttyUSB1")));
    rig.core.PortRemoved(rig.sim->address);  // the port of the connection
    EXPECT_FALSE(rig.core.buttonDown());
    EXPECT_FALSE(rig.core.portOpen());
}

// There is no simulator here. The test writes every reply itself through a raw pseudo-terminal
// pair, with its own prompter and texts.
TEST(ConfigConnection, HostileRepliesNeverCrashNorShowWrongValues) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    FakePrompter prompter;
    config::ConfigTexts texts;
    config::ConfigCore core(prompter, texts);
    core.lister = [] { return SerialPortLists{}; };
    core.setTimerIntervals(150, 40, 20);
    core.extraPorts = {pty.device()};
    core.EnumeratePorts();
    core.manualPort = pty.device();
    core.manualBaudIndex = 3;
    core.OpenPortClick();
    ASSERT_TRUE(core.portOpen());
    // An MMSI line followed by the end marker is enough device data for the program to count as
    // connected.
    pty.write("MMSI:(244000001)\r\n[DEVICE DATA END]\r\n");
    ASSERT_TRUE(waitFor([&] { return core.isConnected(); }));
    // The pages are copied here so that, at the end, every field except the CPA page can be shown
    // to be untouched by the junk.
    const config::ConfigPages before = core.pages;
    QByteArray junk;
    junk += sentence("$PVXQ,R,CPA,045,25").c_str();              // short
    junk += sentence("$PVXQ,R,TSV,030,1,101,1,102,1,122,7,9").c_str();  // one pair too many
    junk += "$PVXQ,R,CPA," + QByteArray(200, '4') + "\r\n";        // 200 characters
    junk += QByteArray("\x00\xff\xfe$\x01!AIVDM,\x80\x81\r\n", 16);  // binary junk
    junk += QByteArray(5000, 'x') + "\n";                            // a line without end for a long time
    junk += sentence("$PVXQ,R,MBL,972000001").c_str();             // no name
    junk += sentence("$AISSD,,,,,,,,").c_str();                    // every field empty: 8 commas, one short
    // The MMSI contains a letter and the serial number is 40 characters long. The checks below
    // expect both to be ignored.
    junk += "MMSI:(24412X456)\r\nS/N:(" + QByteArray(40, 'S') + ")\r\n";
    pty.write(junk);
    // The sound reply is written after all the junk. Once it shows, every earlier line has been
    // read.
    pty.write(sentence("$PVXQ,R,CPA,045,31,046,7,047,1,,").c_str());  // then a sound reply
    ASSERT_TRUE(waitFor([&] { return core.pages.cpa.cpa == "03.1"; }));
    config::ConfigPages expected = before;
    // In the reply, field 045 value 31 becomes "03.1", 046 becomes the TCPA of 7, and 047 value 1
    // becomes alarm 0.
    expected.cpa = {"03.1", 7, 0};
    EXPECT_EQ(core.pages, expected);
    EXPECT_EQ(core.device.ownMmsi, 244000001U);
    EXPECT_FALSE(core.device.serialReceived);
    EXPECT_TRUE(core.isConnected());
}

}  // namespace
}  // namespace corvane::test
