// The sensor ports: stored settings (damaged values), the TCP client and its supervision against a
// real loopback server, UDP datagrams, and the serial link on a pseudo-terminal.
#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>

#include <string>

#include "EventWait.h"
#include "IniFile.h"
#include "PtyPair.h"
#include "SensorPortSettings.h"
#include "TComm.h"
#include "TSysSensorControl.h"
#include "UdpDrops.h"

namespace corvane::test {
namespace {

// Each row writes one bad key into each port's section in turn; since every field is compared with
// a fresh default of that port, the bad value is shown to land nowhere, neither in its own field
// nor in another.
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
            // The text is "[section]\nkey=value\n", with the section picked by the port index.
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

// Non-default values for every key go through SavePortSettings, the text form and a fresh parse,
// so the round trip covers the written text and not only the in-memory file.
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
    s.udpShare = true;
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
    // tcpAddress gives tcpHost while it is set.
    EXPECT_EQ(r.tcpAddress(), "ais.example.net");
    EXPECT_EQ(r.inputType, InputType::Udp);
    EXPECT_EQ(r.udpPort, 10111);
    EXPECT_TRUE(r.udpShare);
    r.tcpHost.clear();
    // With no host, the address comes from ip read last byte first: {7, 0, 0, 127} gives
    // 127.0.0.7.
    EXPECT_EQ(r.tcpAddress(), "127.0.0.7");
}

// A device on the network: a loopback server whose clients the test writes to or drops.
struct FakeAisServer {
    // Listens on a free loopback port; the handler drains every pending connection, keeps the
    // newest in client and counts all of them in accepted, which the tests use to count
    // reconnections.
    FakeAisServer() {
        listening = server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = server.nextPendingConnection()) {
                client = s;
                ++accepted;
            }
        });
    }
    // Does nothing before a client has connected; flush pushes the bytes out without waiting for
    // the event loop.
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

// One sentence sent in two writes must arrive as the exact concatenation; the peer closing then
// gives one disconnect report, no socket and the Reconnecting phase, and 200 ms more bring no
// second report.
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
    EXPECT_EQ(sensors.tcpPhase(), TcpLinkPhase::Reconnecting) << "the port is still switched on";
    settle(200);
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
        device.send("$GPZDA,120000.00,07,03,2026,00,00*67\r\n");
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
    // Counting the last data tick as second 1, this is second 61: the link is closed and one
    // disconnect is reported.
    sensors.TcpSupervisionTick();
    EXPECT_EQ(got.disconnects, 1);
    EXPECT_FALSE(sensors.tcpExists());
    sensors.TcpSupervisionTick();
    sensors.TcpSupervisionTick();
    EXPECT_FALSE(sensors.tcpExists());
    // Second 64, three ticks after the close, starts the new connection; once connected,
    // reconnectCount is 1 and the link is not reported lost.
    sensors.TcpSupervisionTick();
    ASSERT_TRUE(sensors.tcpExists());
    ASSERT_TRUE(waitFor([&] { return device.accepted == 2 && sensors.tcpConnected(); }));
    EXPECT_EQ(sensors.reconnectCount(), 1);
    EXPECT_FALSE(sensors.aisLinkLost());

    // The device goes away: two more quick tries, then one a minute for as long as the port is on.
    device.server.close();
    // With the listener closed, every later attempt is refused, so each attempt's socket exists
    // only until the refusal arrives.
    device.client->abort();
    ASSERT_TRUE(waitFor([&] { return !sensors.tcpExists(); }));
    // Attempts 2 and 3 each start three ticks after the previous one failed; after the third the
    // phase is Retrying and the link is reported lost.
    for (int attempt = 2; attempt <= 3; ++attempt) {
        for (int s = 0; s < 3; ++s) sensors.TcpSupervisionTick();
        ASSERT_TRUE(sensors.tcpExists()) << attempt;
        ASSERT_TRUE(waitFor([&] { return !sensors.tcpExists(); })) << "refused, attempt " << attempt;
    }
    EXPECT_EQ(sensors.tcpPhase(), TcpLinkPhase::Retrying);
    EXPECT_TRUE(sensors.aisLinkLost());
    // 59 ticks start nothing; the 60th starts one attempt, which is refused again.
    for (int s = 1; s < 60; ++s) sensors.TcpSupervisionTick();
    EXPECT_FALSE(sensors.tcpExists()) << "no quick tries after the third";
    sensors.TcpSupervisionTick();
    EXPECT_TRUE(sensors.tcpExists()) << "a minute after the last attempt";
    ASSERT_TRUE(waitFor([&] { return !sensors.tcpExists(); }));

    // Switched off: nothing more is tried. Connecting again starts afresh.
    sensors.StopTcp();
    EXPECT_EQ(sensors.tcpPhase(), TcpLinkPhase::Off);
    for (int s = 0; s < 200; ++s) sensors.TcpSupervisionTick();
    EXPECT_FALSE(sensors.tcpExists());
    ASSERT_TRUE(device.server.listen(QHostAddress::LocalHost, port));
    ASSERT_TRUE(sensors.ConnectTcp(kAisPort));
    EXPECT_FALSE(sensors.aisLinkLost());
    EXPECT_EQ(sensors.reconnectCount(), 0);
    ASSERT_TRUE(waitFor([&] { return sensors.tcpConnected(); }));
}

// A device that drops off the network and comes back: the link is tried quickly three times,
// then once a minute, and picks the data up again however long the outage was. The main timer's
// seconds and the clock are simulated; the connections are real.
struct SupervisedLink {
    // Members are built in declaration order before this body runs, so sensors and got already
    // exist when the port settings are filled in; setClock makes every supervision time read the
    // simulated clock member.
    SupervisedLink() {
        settings[0].ip = {1, 0, 0, 127};
        settings[0].tcpPort = device.server.serverPort();
        sensors.setClock([this] { return clock; });
    }
    // One main-timer second; an attempt it starts is let run until it connects or is refused.
    void tick(bool withData) {
        // The clock moves first, so data noted in this tick carries the tick's own time, as
        // lastDataTime checks expect.
        clock = clock.addSecs(1);
        // Data is sent only on a live link with an accepted client, and noteLine is called only
        // after the bytes have arrived.
        if (withData && device.client != nullptr && sensors.tcpConnected()) {
            const qsizetype before = got.bytes.size();
            device.send("$GPZDA,120000.00,07,03,2026,00,00*67\r\n");
            waitFor([&] { return got.bytes.size() > before; });
            // The receiving window hands every complete line on.
            sensors.noteLine(kAisPort, "$GPZDA,120000.00,07,03,2026,00,00*67\r\n");
        }
        sensors.TcpSupervisionTick();
        // A tick that started an attempt waits until it is refused or connected and accepted, so
        // every tick begins from a settled link.
        if (sensors.tcpExists() && !sensors.tcpConnected()) {
            waitFor([&] { return !sensors.tcpExists() || (sensors.tcpConnected() && device.client != nullptr); });
        }
    }
    // Closes the listener so attempts are refused, aborts and forgets the accepted client so tick
    // sends nothing, then waits until the viewer side sees the link down.
    void goAway() {
        device.server.close();
        if (device.client != nullptr) device.client->abort();
        device.client = nullptr;
        waitFor([&] { return !sensors.tcpConnected(); });
    }
    // Listens again on the same port number the sensors were given; false if it cannot be bound.
    bool comeBack() { return device.server.listen(QHostAddress::LocalHost, static_cast<quint16>(settings[0].tcpPort)); }

    FakeAisServer device;
    std::array<SensorPortSettings, kSensorPortCount> settings = defaultPortSettings();
    QDateTime clock = QDateTime(QDate(2026, 3, 7), QTime(12, 0, 0), Qt::UTC);
    TSysSensorControl sensors{settings};
    Received got{sensors};
};

// After thirty data seconds each outage, 15 and 180 seconds, starts from a supervised link whose
// last data time equals the clock.
TEST(TcpLink, ADeviceBackAfterFifteenSecondsOrThreeMinutesIsConnectedAgain) {
    SupervisedLink link;
    ASSERT_TRUE(link.device.listening);
    ASSERT_TRUE(link.sensors.ConnectTcp(kAisPort));
    ASSERT_TRUE(waitFor([&] { return link.device.client != nullptr && link.sensors.tcpConnected(); }));
    for (int s = 0; s < 30; ++s) link.tick(true);
    ASSERT_TRUE(link.sensors.reconnectRequested());
    const QDateTime lastData = link.sensors.lastDataTime(kAisPort);
    EXPECT_EQ(lastData, link.clock);

    for (const int outage : {15, 180}) {
        SCOPED_TRACE(outage);
        const int accepted = link.device.accepted;
        link.goAway();
        EXPECT_EQ(link.sensors.tcpPhase(), TcpLinkPhase::Reconnecting);
        int back = -1;
        for (int s = 1; s <= outage + 61 && back < 0; ++s) {
            if (s == outage) {
                ASSERT_TRUE(link.comeBack());
            }
            link.tick(false);
            // The last data came at outage second 0, so ten ticks later lastDataTime is clock
            // minus 10 while the quick attempts have all been refused.
            if (s == 10) {
                EXPECT_EQ(link.sensors.tcpPhase(), TcpLinkPhase::Retrying) << "three quick attempts refused";
                EXPECT_EQ(link.sensors.lastDataTime(kAisPort), link.clock.addSecs(-10)) << "the last data is kept";
            }
            if (link.sensors.tcpConnected()) back = s;
        }
        // The device listens again from tick number outage on; the reconnection must come after
        // that tick and within 60 seconds, with exactly one new accepted connection.
        ASSERT_GT(back, outage) << "connected again within a minute of the device's return";
        EXPECT_LE(back, outage + 60);
        EXPECT_EQ(link.device.accepted, accepted + 1);
        // Data flows again; after thirty good seconds the quick attempts are allowed anew.
        for (int s = 0; s < 30; ++s) link.tick(true);
        EXPECT_EQ(link.sensors.lastDataTime(kAisPort), link.clock);
        EXPECT_EQ(link.sensors.reconnectCount(), 0);
        EXPECT_EQ(link.sensors.tcpPhase(), TcpLinkPhase::Connected);
    }
}

// With only five data seconds reconnectRequested is still false; the device returns at once, and
// three ticks without data are enough for a second accepted connection.
TEST(TcpLink, AYoungLinkWhoseDeviceRestartsAtOnceComesBack) {
    SupervisedLink link;
    ASSERT_TRUE(link.sensors.ConnectTcp(kAisPort));
    ASSERT_TRUE(waitFor([&] { return link.device.client != nullptr && link.sensors.tcpConnected(); }));
    for (int s = 0; s < 5; ++s) link.tick(true);
    EXPECT_FALSE(link.sensors.reconnectRequested());
    link.goAway();
    ASSERT_TRUE(link.comeBack());
    for (int s = 0; s < 3; ++s) link.tick(false);
    ASSERT_TRUE(waitFor([&] { return link.sensors.tcpConnected(); }));
    EXPECT_EQ(link.device.accepted, 2);
}

TEST(UdpInput, DatagramsAreDeliveredWholeAndInOrder) {
    auto settings = defaultPortSettings();
    QUdpSocket probe;  // a free port for the test
    // The probe only finds a free port and is closed before the sensors bind it.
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
    // OpenUdp refuses kMobPort.
    EXPECT_FALSE(sensors.OpenUdp(kMobPort)) << "the MOB port is serial only";
    QUdpSocket sender;
    // The first datagram ends in the middle of a sentence and the second finishes it; the received
    // bytes must be their exact concatenation, in order.
    const QByteArray whole = "$GPGGA,1\r\n$GPRMC,2\r\n$GPGS";
    sender.writeDatagram(whole, QHostAddress::LocalHost, static_cast<quint16>(settings[1].udpPort));
    sender.writeDatagram("A,3\r\n", QHostAddress::LocalHost, static_cast<quint16>(settings[1].udpPort));
    ASSERT_TRUE(waitFor([&] { return gps.endsWith("A,3\r\n"); }));
    EXPECT_EQ(gps, whole + "A,3\r\n");
    sensors.ClosePort(kGpsPort);
    EXPECT_FALSE(sensors.linkOpen(kGpsPort));
}

// A free UDP port for a test.
quint16 freeUdpPort() {
    QUdpSocket probe;
    // 0 means no port was found; the port is released when probe goes out of scope, and callers
    // assume no one takes it in between.
    return probe.bind(QHostAddress::LocalHost, 0) ? probe.localPort() : 0;
}

TEST(UdpInput, ThePortIsHeldAloneUnlessSharingIsAskedFor) {
    const quint16 udpPort = freeUdpPort();
    ASSERT_NE(udpPort, 0);
    auto settings = defaultPortSettings();
    settings[0].udpPort = udpPort;
    TSysSensorControl sensors(settings);

    // Another program listens on the port, sharing it: the viewer says the port is taken rather
    // than sharing it and seeing part of the datagrams.
    auto other = std::make_unique<QUdpSocket>();
    // A sharing bind by another socket makes OpenUdp fail and mark the port taken; resetting other
    // frees it for the next step.
    ASSERT_TRUE(other->bind(QHostAddress::AnyIPv4, udpPort, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint));
    EXPECT_FALSE(sensors.OpenUdp(kAisPort));
    EXPECT_TRUE(sensors.udpPortTaken(kAisPort));
    other.reset();

    // The viewer holds the port: a second program cannot take unicast datagrams from it.
    ASSERT_TRUE(sensors.OpenUdp(kAisPort));
    EXPECT_FALSE(sensors.udpPortTaken(kAisPort));
    QUdpSocket intruder;
    // While the viewer holds the port, a sharing bind by a second socket fails, and all twenty
    // datagrams reach the viewer.
    EXPECT_FALSE(intruder.bind(QHostAddress::AnyIPv4, udpPort, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint));
    QByteArray got;
    QObject::connect(&sensors, &TSysSensorControl::received, [&](int, const QByteArray& b) { got += b; });
    QUdpSocket sender;
    for (int i = 0; i < 20; ++i) sender.writeDatagram("$GPZDA,1*00\r\n", QHostAddress::LocalHost, udpPort);
    ASSERT_TRUE(waitFor([&] { return got.count('\n') == 20; })) << "every datagram reaches the viewer";
    sensors.ClosePort(kAisPort);

    // A broadcast feed shared on purpose: both programs bind.
    settings[0].udpShare = true;
    ASSERT_TRUE(sensors.OpenUdp(kAisPort));
    QUdpSocket neighbour;
    EXPECT_TRUE(neighbour.bind(QHostAddress::AnyIPv4, udpPort, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint));
}

TEST(UdpInput, AFloodIsReadInBatchesAndItsDropsAreCounted) {
    const quint16 udpPort = freeUdpPort();
    ASSERT_NE(udpPort, 0);
    auto settings = defaultPortSettings();
    settings[1].udpPort = udpPort;
    TSysSensorControl sensors(settings);
    ASSERT_TRUE(sensors.OpenUdp(kGpsPort));
    int datagrams = 0;
    QObject::connect(&sensors, &TSysSensorControl::received, [&](int, const QByteArray&) { ++datagrams; });

    // 150 datagrams wait before the event loop runs. Other events get their turn while they are
    // read: a zero timer that fires on every round sees some, but not all, delivered.
    QUdpSocket sender;
    // 150 datagrams are queued before the event loop runs; the zero timer fires every round and
    // records whether any round saw between 1 and 149 delivered, which only reading in batches
    // allows.
    const int sent = 150;
    for (int i = 0; i < sent; ++i) sender.writeDatagram("$GPZDA,1*00\r\n", QHostAddress::LocalHost, udpPort);
    bool sawPart = false;
    QTimer round;
    round.setInterval(0);
    QObject::connect(&round, &QTimer::timeout, [&] { sawPart = sawPart || (datagrams > 0 && datagrams < sent); });
    round.start();
    ASSERT_TRUE(waitFor([&] { return datagrams == sent; }));
    round.stop();
    EXPECT_TRUE(sawPart) << "the whole queue was read in one go";

    // A flood the event loop does not read in time: the datagrams the system dropped are counted.
    quint64 dropped = 0;
    QObject::connect(&sensors, &TSysSensorControl::udpDropped, [&](int port, int p, quint64 n) {
        EXPECT_EQ(port, kGpsPort);
        EXPECT_EQ(p, udpPort);
        dropped += n;
    });
    const QByteArray big(1400, 'x');
    // 20000 datagrams of 1400 bytes are sent without running the event loop, so the system buffer
    // overflows before checkUdpDrops counts the losses through udpDropped.
    for (int i = 0; i < 20000; ++i) sender.writeDatagram(big, QHostAddress::LocalHost, udpPort);
    sensors.checkUdpDrops();
    QUdpSocket any;
    // The skip test comes after the first count, on a fresh socket: if udpSocketDrops reports
    // nothing there, this system gives no drop counts and the checks are skipped.
    if (!any.bind(QHostAddress::LocalHost, 0) || !udpSocketDrops(any.socketDescriptor())) {
        GTEST_SKIP() << "this system does not tell dropped datagrams";
    }
    EXPECT_GT(dropped, 0U);
    const quint64 first = dropped;
    // Nothing is sent between the two checks, so a second report would count the same drops twice.
    sensors.checkUdpDrops();
    EXPECT_EQ(dropped, first) << "each drop is reported once";
}

TEST(SerialLink, StoredLineSettingsAreAppliedWhenThePortOpens) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    auto settings = defaultPortSettings();
    // With parity 2 OpenSerialPort returns false, the port is not open and lineSettingsRefused is
    // set; with parity 0 the open succeeds and the device side runs at B4800.
    settings[1].parity = 2;  // a pseudo-terminal refuses parity: the port must not pretend to be open
    TSysSensorControl sensors(settings);
    EXPECT_FALSE(sensors.OpenSerialPort(kGpsPort, pty.device(), 1));
    EXPECT_FALSE(sensors.serialOpen(kGpsPort));
    EXPECT_TRUE(sensors.lineSettingsRefused(kGpsPort));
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
    // Closing the master makes the device vanish; only portLost reports for kGpsPort are counted.
    pty.closeMaster();
    ASSERT_TRUE(waitFor([&] { return lost == 1; }));
    EXPECT_FALSE(sensors.serialOpen(kGpsPort));
    // A condition that never holds makes waitFor a 200 ms pause that still runs events, long
    // enough for a second report to show.
    waitFor([] { return false; }, 200);
    EXPECT_EQ(lost, 1) << "a vanished device is reported once";
}

TEST(SensorPorts, ExtraDevicePathsAreListedAndFreeOnesOpenable) {
    PtyPair free;
    PtyPair held;
    ASSERT_TRUE(free.ok() && held.ok());
    auto settings = defaultPortSettings();
    TSysSensorControl sensors(settings);
    // Two real pseudo-terminals and one path that does not exist; the held one is opened by the
    // MOB link before listing.
    sensors.setExtraPorts({free.device(), held.device(), QStringLiteral("/dev/corvane-none")});
    ASSERT_TRUE(sensors.OpenSerialPort(kMobPort, held.device(), 5));
    // present holds the two existing paths but not the missing one; openable holds the free one
    // and not the one the MOB link has open.
    const SerialPortLists& lists = sensors.EnumeratePorts();
    EXPECT_TRUE(lists.present.contains(free.device()));
    EXPECT_TRUE(lists.present.contains(held.device()));
    EXPECT_FALSE(lists.present.contains(QStringLiteral("/dev/corvane-none")));
    EXPECT_TRUE(lists.openable.contains(free.device()));
    EXPECT_FALSE(lists.openable.contains(held.device())) << "held by our own MOB link";
}

}  // namespace
}  // namespace corvane::test
