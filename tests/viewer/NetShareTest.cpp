// Connection > NMEA Output in the real window: the dialog, the status-bar count, the message log,
// refused settings, and the chain simulator -> viewer -> output -> second viewer and corvane-nmea.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <set>

#include "../links/EventWait.h"
#include "IniFile.h"
#include "TSysSensorControl.h"
#include "TargetTable.h"
#include "ViewerFixture.h"
#include "SimProcess.h"
#include "mainwindow/ViewerCore.h"
#include "messagelog/MessageLogWindow.h"
#include "share/NmeaShare.h"
#include "share/TfrmNmeaOutput.h"
#include "wizard/TfrmWizardStartup.h"

namespace corvane::test {
namespace {

// A port nothing listens on right now.
quint16 freePort() {
    // Port 0 lets the system pick an unused port. The probe closes when it goes out of scope, so
    // the port is free again for the test.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Looks the label up by object name; the result is null if the window has no such label.
QLabel* outputLabel(TForm1& w) { return w.findChild<QLabel*>(QStringLiteral("lblNmeaOutput")); }

// The MMSIs of the targets (slots 1 ..) of a window.
std::set<std::uint32_t> mmsisOf(TForm1& w) {
    // A set, so that slot order and repeated MMSIs do not matter when two windows are compared.
    std::set<std::uint32_t> out;
    const TargetTable& t = w.core().table;
    // The loop starts at 1, which leaves out the own slot 0.
    for (std::size_t i = 1; i < t.count; ++i) out.insert(t.slots[i].mmsi);
    return out;
}

TEST(NmeaOutputWindow, DialogStartsTheServerTheStatusBarCountsClientsAndLinesGoOutUnchanged) {
    ViewerWindow v;
    v.w().wizard()->close();
    // A fresh window has the output switched off and its status-bar label hidden.
    EXPECT_FALSE(v.w().nmeaShare().server().listening()) << "off until the operator switches it on";
    EXPECT_FALSE(outputLabel(v.w())->isVisible());
    v.w().actionNamed(QStringLiteral("mnuNmeaOutput"))->trigger();
    TfrmNmeaOutput* dlg = v.w().nmeaShare().dialog();
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->windowTitle(), "NMEA Output");
    EXPECT_EQ(dlg->tcpAddress()->currentText(), "127.0.0.1") << "this computer only unless chosen";
    EXPECT_EQ(dlg->tcpPort()->value(), 10110);
    EXPECT_FALSE(dlg->udpEnabled()->isChecked());

    // Refused: no address, and UDP that would come back into the viewer's own UDP input.
    struct Row {
        const char* legend;
        const char* udpAddress;
        int inputUdpPort;
        const char* problemStart;
    };
    // Each row is stored UDP settings the dialog must refuse. The second row also sets port 1's
    // input to UDP 10110, the same port the output would send to.
    const Row rows[] = {
        {.legend = "host name", .udpAddress = "bridge-pc", .inputUdpPort = 0, .problemStart = "Not an IP address: bridge-pc"},
        {.legend = "own UDP input", .udpAddress = "127.0.0.1", .inputUdpPort = 10110,
         .problemStart = "The output would come back into this viewer's own input (UDP 10110)"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.legend);
        // Port 1 is reset before each row, so the first row has no UDP input configured.
        v.w().settings().ports[1] = defaultPortSettings(1);
        if (r.inputUdpPort != 0) {
            v.w().settings().ports[1].inputType = InputType::Udp;
            v.w().settings().ports[1].udpPort = r.inputUdpPort;
        }
        // The dialog is reloaded from the stored settings each time, so the earlier row's entries
        // do not carry over.
        dlg->load(v.w().settings().nmeaOutput);
        dlg->udpEnabled()->setChecked(true);
        dlg->udpAddress()->setText(QString::fromLatin1(r.udpAddress));
        dlg->udpPort()->setValue(10110);
        dlg->okButton()->click();
        // A refused OK keeps the dialog open and shows the problem text.
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_TRUE(dlg->problemText().startsWith(QString::fromLatin1(r.problemStart))) << dlg->problemText().toStdString();
        EXPECT_FALSE(v.w().settings().nmeaOutput.udpEnabled) << "nothing stored";
    }
    // The reset is needed after the loop, otherwise the UDP input left by the last row would stay
    // in the settings for the TCP step below.
    v.w().settings().ports[1] = defaultPortSettings(1);

    const quint16 port = freePort();
    dlg->load(v.w().settings().nmeaOutput);
    dlg->tcpEnabled()->setChecked(true);
    dlg->tcpPort()->setValue(port);
    dlg->okButton()->click();
    // An accepted OK closes the dialog and starts listening on the chosen port.
    EXPECT_FALSE(dlg->isVisible());
    ASSERT_TRUE(v.w().nmeaShare().server().listening());
    EXPECT_EQ(v.w().nmeaShare().server().tcpPort(), port);
    EXPECT_EQ(outputLabel(v.w())->text(), "NMEA out: 0 clients");
    EXPECT_TRUE(v.w().messageLog()->memoText().contains(QStringLiteral("###NMEA output: listening on 127.0.0.1:%1###").arg(port)));

    QTcpSocket a;
    QTcpSocket b;
    a.connectToHost(QStringLiteral("127.0.0.1"), port);
    b.connectToHost(QStringLiteral("127.0.0.1"), port);
    // Both clients must be accepted before the label reads "2 clients".
    ASSERT_TRUE(waitFor([&] { return v.w().nmeaShare().server().clientCount() == 2; }));
    EXPECT_EQ(outputLabel(v.w())->text(), "NMEA out: 2 clients");
    EXPECT_TRUE(v.w().messageLog()->memoText().contains(QStringLiteral("###NMEA output: client 127.0.0.1:%1 connected###").arg(a.localPort())));

    // What the ports deliver goes out as it came, also lines the viewer itself cannot use.
    const QByteArray bytes = "!AIVDM,1,1,,B,15N0>s?P00G?k7RKAC4h;ww00@C:,0*1C\r\n$GPZZZ,garbage\r\n";
    const QByteArray rmc = QByteArray(rmcAt(-122.4, 47.6).c_str()) + "\r\n";
    // The first 30 bytes break the AIS line in the middle. The complete RMC on the GPS port is
    // therefore finished before the rest of the AIS line arrives.
    v.w().receiveBytes(kAisPort, bytes.first(30));
    v.w().receiveBytes(kGpsPort, rmc);
    v.w().receiveBytes(kAisPort, bytes.sliced(30));
    // Lines go out whole, in the order they were completed: the RMC first, then the AIS line and
    // the unusable line exactly as received.
    const QByteArray expected = rmc + bytes;
    QByteArray gotA;
    QByteArray gotB;
    ASSERT_TRUE(waitFor([&] {
        // Reads are accumulated because the data may arrive at each client in several pieces.
        gotA += a.readAll();
        gotB += b.readAll();
        return gotA.size() >= expected.size() && gotB.size() >= expected.size();
    }));
    EXPECT_EQ(gotA, expected);
    EXPECT_EQ(gotB, expected);

    a.disconnectFromHost();
    ASSERT_TRUE(waitFor([&] { return v.w().nmeaShare().server().clientCount() == 1; }));
    // One client disconnects, and the count in the label falls from 2 to 1.
    EXPECT_EQ(outputLabel(v.w())->text(), "NMEA out: 1 clients");

    // Kept in the settings file and opened again at the next start.
    const QString dir = v.dataDir();
    // Closing the window writes the settings file, which is then read back directly.
    v.close();
    IniFile ini(std::filesystem::path((dir + QStringLiteral("/CorvaneAisViewer.ini")).toStdString()));
    EXPECT_EQ(ini.readInteger("NMEA_OUTPUT", "TCP_Enabled", 0), 1);
    EXPECT_EQ(ini.readInteger("NMEA_OUTPUT", "TCP_Port", 0), port);
    EXPECT_EQ(ini.readString("NMEA_OUTPUT", "TCP_Address", ""), "127.0.0.1");
}

TEST(NmeaOutputWindow, AStoredOutputOpensAtStartAndAPortInUseIsSaid) {
    QTcpServer squatter;
    // The squatter holds the port, so the viewer's listen at start must fail.
    ASSERT_TRUE(squatter.listen(QHostAddress::LocalHost, 0));
    QTemporaryDir dir;
    {
        IniFile ini(std::filesystem::path((dir.path() + QStringLiteral("/CorvaneAisViewer.ini")).toStdString()));
        ini.writeInteger("NMEA_OUTPUT", "TCP_Enabled", 1);
        ini.writeInteger("NMEA_OUTPUT", "TCP_Port", squatter.serverPort());
        ASSERT_TRUE(ini.save());
    }
    // The viewer starts on the directory that holds the prepared settings file.
    ViewerWindow v(dir.path());
    EXPECT_FALSE(v.w().nmeaShare().server().listening());
    EXPECT_EQ(outputLabel(v.w())->text(), "NMEA out: not listening");
    EXPECT_TRUE(v.w().messageLog()->memoText().contains(
        QStringLiteral("###NMEA output: cannot listen on 127.0.0.1:%1").arg(squatter.serverPort())));
    // A failure at start is reported only in the log and the status bar; the prompter is never
    // asked to show a box.
    EXPECT_TRUE(v.prompter().told.empty()) << "said in the log and the status bar, no box at start";
}

void connectAisTcp(TForm1& w, quint16 port) {
    // Points the AIS port's input at a TCP host and port on this computer, then connects it.
    SensorPortSettings& s = w.settings().ports[kAisPort];
    s.inputType = InputType::Tcp;
    s.ip = {1, 0, 0, 127};
    s.tcpHost = "127.0.0.1";
    s.tcpPort = port;
    w.sensors().ConnectTcp(kAisPort);
}

TEST(NmeaOutputWindow, AnAisConnectionToItsOwnOutputSwitchesTheOutputOff) {
    ViewerWindow v;
    v.w().wizard()->close();
    NmeaOutputSettings out;
    out.tcpEnabled = true;
    out.tcpPort = freePort();
    ASSERT_TRUE(v.w().nmeaShare().applySettings(out));
    connectAisTcp(v.w(), static_cast<quint16>(out.tcpPort));
    // Connecting the AIS input to the viewer's own output makes the viewer switch the output off
    // by itself.
    ASSERT_TRUE(waitFor([&] { return !v.w().nmeaShare().server().listening(); }));
    EXPECT_FALSE(v.w().settings().nmeaOutput.tcpEnabled);
    EXPECT_TRUE(v.w().messageLog()->memoText().contains(
        QStringLiteral("The output would come back into this viewer's own input (TCP 127.0.0.1:%1)").arg(out.tcpPort)));
    // With the output off, the status-bar label is blank.
    EXPECT_EQ(outputLabel(v.w())->text(), QString()) << "off";
}

TEST(NmeaOutputChain, ASecondViewerAndCorvaneNmeaFedByTheOutputSeeTheSameTargets) {
    const QString tool = QStringLiteral(CORVANE_BINARY_DIR "/tools/nmea/corvane-nmea");
    Sim sim({"--tcp", "0", "--traffic", recordedLog("aisparser/seattle.log"), "--speed", "20"});
    // The test is skipped if either the simulator gave no address or the tool is not in the build
    // tree.
    if (sim.address.isEmpty() || !QFileInfo::exists(tool)) GTEST_SKIP() << "the simulator or corvane-nmea is not built";

    ViewerWindow first;
    first.w().wizard()->close();
    NmeaOutputSettings out;
    out.tcpEnabled = true;
    out.tcpPort = freePort();
    ASSERT_TRUE(first.w().nmeaShare().applySettings(out));
    ASSERT_TRUE(first.w().nmeaShare().server().listening());

    // Both listeners are there before the first line arrives, so all three hear everything.
    QProcess nmea;
    // The tool reads the first viewer's output over TCP and prints its targets when the feed ends.
    nmea.start(tool, {QStringLiteral("targets"), QStringLiteral("--tcp"), QStringLiteral("127.0.0.1:%1").arg(out.tcpPort)});
    ASSERT_TRUE(nmea.waitForStarted(20000));
    ViewerWindow second;
    second.w().wizard()->close();
    connectAisTcp(second.w(), out.tcpPort);
    // Two clients means both the tool and the second viewer are connected before any traffic
    // flows.
    ASSERT_TRUE(waitFor([&] { return first.w().nmeaShare().server().clientCount() == 2; }, 30000));

    // The port is the last colon-separated part of the simulator's address.
    connectAisTcp(first.w(), static_cast<quint16>(sim.address.section(':', -1).toUInt()));
    ASSERT_TRUE(waitFor([&] { return first.w().targetCount() > 20; }, 60000));
    // Once the simulator stops, the set of targets is final, so the second viewer can be compared
    // with the first.
    sim.stop();   // no more traffic: what the first viewer has is all there is
    ASSERT_TRUE(waitFor([&] { return mmsisOf(second.w()) == mmsisOf(first.w()); }, 30000))
        << first.w().targetCount() << " / " << second.w().targetCount();

    // Switching the output off closes the connection: the tool has its feed whole and prints.
    out.tcpEnabled = false;
    ASSERT_TRUE(first.w().nmeaShare().applySettings(out));
    // Closing the output ends the tool's feed, so the tool exits and prints.
    ASSERT_TRUE(waitFor([&] { return nmea.state() == QProcess::NotRunning; }, 60000));
    EXPECT_EQ(nmea.exitCode(), 0) << nmea.readAllStandardError().toStdString();
    std::set<std::uint32_t> seen;
    const QList<QByteArray> lines = nmea.readAllStandardOutput().split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].split(',');
        // The size check guards against short or blank lines. Rows whose first field is "0" are
        // left out.
        if (fields.size() > 2 && fields[0] != "0") seen.insert(fields[1].toUInt());
    }
    EXPECT_EQ(seen, mmsisOf(first.w()));
}

}  // namespace
}  // namespace corvane::test
