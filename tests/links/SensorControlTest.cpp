// The sensor ports: stored settings (damaged values), the TCP client and its supervision against a
// real loopback server, UDP datagrams, and the serial link on a pseudo-terminal.
#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

#include <string>

#include "EventWait.h"
#include "IniFile.h"
#include "PtyPair.h"
#include "SensorPortSettings.h"
#include "TComm.h"
#include "TSysSensorControl.h"

namespace corvane::test {
namespace {

TEST(SensorPortSettings, DamagedOrOutOfRangeValuesGiveTheDefaultOfThatValue) {
    struct Row {
        const char* legend;
        const char* key;
        const char* value;
    };
    const Row rows[] = {
        {.legend = "baud member past the table", .key = "Serial_BaudRate", .value = "15"},
        {.legend = "negative baud member", .key = "Serial_BaudRate", .value = "-1"},
        {.legend = "parity past paSpace", .key = "Serial_Parity", .value = "9"},
        {.legend = "three data bits", .key = "Serial_DataBits", .value = "3"},
        {.legend = "stop bits member 3", .key = "Serial_StopBits", .value = "3"},
        {.legend = "address byte 256", .key = "TCP_Ip4", .value = "256"},
        {.legend = "TCP port 0", .key = "TCP_Port", .value = "0"},
        {.legend = "TCP port 70000", .key = "TCP_Port", .value = "70000"},
        {.legend = "UDP port text", .key = "UDP_Port", .value = "ten"},
        {.legend = "input type 7", .key = "Input_Type", .value = "7"},
        {.legend = "host with a space", .key = "TCP_Host", .value = "bad host"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        for (int port = 0; port < kSensorPortCount; ++port) {
            IniFile ini;
            ini.parse(std::string("[") + kSensorPortSections[static_cast<std::size_t>(port)] + "]\n" + row.key + "=" +
                        row.value + "\n");
            SensorPortSettings s = defaultPortSettings(port);
            LoadPortSettings(ini, port, s);
            const SensorPortSettings d = defaultPortSettings(port);
            EXPECT_EQ(s.baudRate, d.baudRate);
            EXPECT_EQ(s.parity, d.parity);
            EXPECT_EQ(s.dataBits, d.dataBits);
            EXPECT_EQ(s.stopBits, d.stopBits);
            EXPECT_EQ(s.ip, d.ip);
            EXPECT_EQ(s.tcpPort, d.tcpPort);
            EXPECT_EQ(s.udpPort, d.udpPort);
            EXPECT_EQ(s.inputType, d.inputType);
            EXPECT_EQ(s.tcpHost, d.tcpHost);
        }
    }
}

TEST(SensorPortSettings, EveryKeySurvivesAWriteAndARead) {
    SensorPortSettings s = defaultPortSettings(kAisPort);
    s.port = "/dev/ttyUSB3";
    s.baudRate = 5;
    s.parity = 0;
    s.dataBits = 7;
    s.stopBits = 2;
    s.connect = true;
    s.ip = {7, 0, 0, 127};
    s.tcpPort = 2000;
    s.tcpHost = "ais.example.net";
    s.inputType = InputType::Udp;
    s.udpPort = 10111;
    IniFile out;
    SavePortSettings(out, kAisPort, s);
    IniFile in;
    in.parse(out.text());
    SensorPortSettings r = defaultPortSettings(kAisPort);
    LoadPortSettings(in, kAisPort, r);
    EXPECT_EQ(r.port, s.port);
    EXPECT_EQ(r.baudRate, 5);
    EXPECT_EQ(r.dataBits, 7);
    EXPECT_EQ(r.stopBits, 2);
    EXPECT_TRUE(r.connect);
    EXPECT_EQ(r.ip, s.ip);
    EXPECT_EQ(r.tcpPort, 2000);
    EXPECT_EQ(r.tcpAddress(), "ais.example.net");
    EXPECT_EQ(r.inputType, InputType::Udp);
    EXPECT_EQ(r.udpPort, 10111);
    r.tcpHost.clear();
    EXPECT_EQ(r.tcpAddress(), "127.0.0.7");
}

// A device on the network: a loopback server whose clients the test writes to or drops.
struct FakeAisServer {
    FakeAisServer() {
        listening = server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = server.nextPendingConnection()) {
                client = s;
                ++accepted;
            }
        });
    }
    void send(const QByteArray& bytes) const {
        if (client) {
            client->write(bytes);
            client->flush();
        }
    }
    QTcpServer server;
    QTcpSocket* client = nullptr;  // owned by the server
    int accepted = 0;
    bool listening = false;
};

struct Received {
    explicit Received(TSysSensorControl& sensors) {
        QObject::connect(&sensors, &TSysSensorControl::received, [this](int port, const QByteArray& b) {
            if (port == kAisPort) bytes += b;
        });
        QObject::connect(&sensors, &TSysSensorControl::tcpDisconnected, [this] { ++disconnects; });
    }
    QByteArray bytes;
    int disconnects = 0;
};

TEST(TcpLink, PiecesArriveInOrderAndThePeerClosingIsReportedOnce) {
    FakeAisServer device;
    ASSERT_TRUE(device.listening);
    auto settings = defaultPortSettings();
    settings[0].tcpHost = "localhost";  // a host name where the address is expected
    settings[0].tcpPort = device.server.serverPort();
    TSysSensorControl sensors(settings);
    Received got(sensors);
    ASSERT_TRUE(sensors.ConnectTcp(kAisPort));
    ASSERT_TRUE(waitFor([&] { return device.client != nullptr && sensors.tcpConnected(); }));
    device.send("!AIVDM,1,1,,A,13u?etPv2;0n:dDPwUM1U1Cb069D,0");
    device.send("*23\r\n");
    ASSERT_TRUE(waitFor([&] { return got.bytes.endsWith("\r\n"); }));
    EXPECT_EQ(got.bytes, QByteArray("!AIVDM,1,1,,A,13u?etPv2;0n:dDPwUM1U1Cb069D,0*23\r\n"));
    device.client->close();
    ASSERT_TRUE(waitFor([&] { return got.disconnects == 1; }));
    EXPECT_FALSE(sensors.tcpExists());
    EXPECT_TRUE(sensors.aisLinkLost()) << "lost before the supervision took the link over: not retried";
    waitFor([] { return false; }, 200);
    EXPECT_EQ(got.disconnects, 1);
}

TEST(TcpLink, SupervisionClosesASilentLinkReestablishesItAndGivesUpAfterThree) {
    FakeAisServer device;
    ASSERT_TRUE(device.listening);
    const quint16 port = device.server.serverPort();
    auto settings = defaultPortSettings();
    settings[0].ip = {1, 0, 0, 127};
    settings[0].tcpPort = port;
    TSysSensorControl sensors(settings);
    Received got(sensors);
    ASSERT_TRUE(sensors.ConnectTcp(kAisPort));
    ASSERT_TRUE(waitFor([&] { return device.client != nullptr && sensors.tcpConnected(); }));
    // Thirty seconds with data: the link is supervised from then on.
    for (int second = 1; second <= 30; ++second) {
        const qsizetype before = got.bytes.size();
        device.send("$GPZDA,120000.00,07,03,2026,00,00*6B\r\n");
        ASSERT_TRUE(waitFor([&] { return got.bytes.size() > before; }));
        EXPECT_FALSE(sensors.reconnectRequested()) << second;
        sensors.TcpSupervisionTick();
    }
    EXPECT_TRUE(sensors.reconnectRequested());
    EXPECT_EQ(sensors.reconnectCount(), 0);

    // The last data came in the last tick's second: silent up to 60 seconds stays, beyond that it
    // is closed, and a new connection follows three seconds later.
    for (int second = 2; second <= 60; ++second) sensors.TcpSupervisionTick();
    EXPECT_TRUE(sensors.tcpExists());
    sensors.TcpSupervisionTick();
    EXPECT_EQ(got.disconnects, 1);
    EXPECT_FALSE(sensors.tcpExists());
    sensors.TcpSupervisionTick();
    sensors.TcpSupervisionTick();
    EXPECT_FALSE(sensors.tcpExists());
    sensors.TcpSupervisionTick();
    ASSERT_TRUE(sensors.tcpExists());
    ASSERT_TRUE(waitFor([&] { return device.accepted == 2 && sensors.tcpConnected(); }));
    EXPECT_EQ(sensors.reconnectCount(), 1);
    EXPECT_FALSE(sensors.aisLinkLost());

    // The device goes away for good: two more tries, then the link is reported lost.
    device.server.close();
    device.client->abort();
    ASSERT_TRUE(waitFor([&] { return !sensors.tcpExists(); }));
    for (int attempt = 2; attempt <= 3; ++attempt) {
        for (int s = 0; s < 3; ++s) sensors.TcpSupervisionTick();
        ASSERT_TRUE(sensors.tcpExists()) << attempt;
        ASSERT_TRUE(waitFor([&] { return !sensors.tcpExists(); })) << "refused, attempt " << attempt;
    }
    EXPECT_FALSE(sensors.aisLinkLost());
    sensors.TcpSupervisionTick();
    EXPECT_TRUE(sensors.aisLinkLost());
    for (int s = 0; s < 30; ++s) sensors.TcpSupervisionTick();
    EXPECT_FALSE(sensors.tcpExists()) << "no more tries after giving up";

    // Connecting again starts afresh.
    ASSERT_TRUE(device.server.listen(QHostAddress::LocalHost, port));
    ASSERT_TRUE(sensors.ConnectTcp(kAisPort));
    EXPECT_FALSE(sensors.aisLinkLost());
    EXPECT_EQ(sensors.reconnectCount(), 0);
    ASSERT_TRUE(waitFor([&] { return sensors.tcpConnected(); }));
}

TEST(UdpInput, DatagramsAreDeliveredWholeAndInOrder) {
    auto settings = defaultPortSettings();
    QUdpSocket probe;  // a free port for the test
    ASSERT_TRUE(probe.bind(QHostAddress::LocalHost, 0));
    settings[1].udpPort = probe.localPort();
    probe.close();
    TSysSensorControl sensors(settings);
    QByteArray gps;
    QObject::connect(&sensors, &TSysSensorControl::received, [&](int port, const QByteArray& b) {
        if (port == kGpsPort) gps += b;
    });
    ASSERT_TRUE(sensors.OpenUdp(kGpsPort));
    EXPECT_TRUE(sensors.linkOpen(kGpsPort));
    EXPECT_FALSE(sensors.OpenUdp(kMobPort)) << "the MOB port is serial only";
    QUdpSocket sender;
    const QByteArray whole = "$GPGGA,1\r\n$GPRMC,2\r\n$GPGS";
    sender.writeDatagram(whole, QHostAddress::LocalHost, static_cast<quint16>(settings[1].udpPort));
    sender.writeDatagram("A,3\r\n", QHostAddress::LocalHost, static_cast<quint16>(settings[1].udpPort));
    ASSERT_TRUE(waitFor([&] { return gps.endsWith("A,3\r\n"); }));
    EXPECT_EQ(gps, whole + "A,3\r\n");
    sensors.ClosePort(kGpsPort);
    EXPECT_FALSE(sensors.linkOpen(kGpsPort));
}

TEST(SerialLink, StoredLineSettingsAreAppliedWhenThePortOpens) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    auto settings = defaultPortSettings();
    settings[1].parity = 2;  // a pseudo-terminal refuses parity: the port must not pretend to be open
    TSysSensorControl sensors(settings);
    EXPECT_FALSE(sensors.OpenSerialPort(kGpsPort, pty.device(), 1));
    EXPECT_FALSE(sensors.serialOpen(kGpsPort));
    settings[1].parity = 0;
    ASSERT_TRUE(sensors.OpenSerialPort(kGpsPort, pty.device(), 0));
    EXPECT_EQ(pty.speed(), B4800);
    QByteArray gps;
    QObject::connect(&sensors, &TSysSensorControl::received, [&](int port, const QByteArray& b) {
        if (port == kGpsPort) gps += b;
    });
    pty.write("$GPGGA,1\r\n");
    ASSERT_TRUE(waitFor([&] { return gps == "$GPGGA,1\r\n"; }));
    int lost = 0;
    QObject::connect(&sensors, &TSysSensorControl::portLost, [&](int port) { lost += port == kGpsPort ? 1 : 0; });
    pty.closeMaster();
    ASSERT_TRUE(waitFor([&] { return lost == 1; }));
    EXPECT_FALSE(sensors.serialOpen(kGpsPort));
    waitFor([] { return false; }, 200);
    EXPECT_EQ(lost, 1) << "a vanished device is reported once";
}

TEST(SensorPorts, ExtraDevicePathsAreListedAndFreeOnesOpenable) {
    PtyPair free;
    PtyPair held;
    ASSERT_TRUE(free.ok() && held.ok());
    auto settings = defaultPortSettings();
    TSysSensorControl sensors(settings);
    sensors.setExtraPorts({free.device(), held.device(), QStringLiteral("/dev/corvane-none")});
    ASSERT_TRUE(sensors.OpenSerialPort(kMobPort, held.device(), 5));
    const SerialPortLists& lists = sensors.EnumeratePorts();
    EXPECT_TRUE(lists.present.contains(free.device()));
    EXPECT_TRUE(lists.present.contains(held.device()));
    EXPECT_FALSE(lists.present.contains(QStringLiteral("/dev/corvane-none")));
    EXPECT_TRUE(lists.openable.contains(free.device()));
    EXPECT_FALSE(lists.openable.contains(held.device())) << "held by our own MOB link";
}

}  // namespace
}  // namespace corvane::test
