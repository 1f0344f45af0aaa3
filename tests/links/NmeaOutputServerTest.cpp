// The NMEA output through real loopback sockets: several clients get the same lines, a client that
// stops reading is dropped while the others go on, UDP datagrams, lines of two ports kept apart,
// and the settings section with damaged values.
#include <gtest/gtest.h>

#include <QTcpSocket>
#include <QUdpSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <vector>

#include "EventWait.h"
#include "IniFile.h"
#include "NmeaOutputServer.h"

namespace corvane::test {
namespace {

const QByteArray kLineA = "!AIVDM,1,1,,B,15N0>s?P00G?k7RKAC4h;ww00@C:,0*1C\r\n";
const QByteArray kLineGps = "$GPRMC,100000.00,A,4736.000,N,12224.000,W,10.0,90.0,070326,,,A*55\r\n";

NmeaOutputSettings localOutput() {
    NmeaOutputSettings s;
    s.tcpEnabled = true;
    s.tcpPort = 0;   // a free port
    return s;
}

struct Client {
    explicit Client(quint16 port) { socket.connectToHost(QStringLiteral("127.0.0.1"), port); }
    QTcpSocket socket;
    QByteArray received;
    void take() { received += socket.readAll(); }
};

TEST(NmeaOutput, SeveralClientsGetTheSameLinesUnchangedAndPortsDoNotMix) {
    NmeaOutputServer server;
    int lastCount = -1;
    QObject::connect(&server, &NmeaOutputServer::clientCountChanged, [&](int n) { lastCount = n; });
    ASSERT_TRUE(server.apply(localOutput()));
    ASSERT_TRUE(server.listening());
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < 3; ++i) clients.push_back(std::make_unique<Client>(server.tcpPort()));
    ASSERT_TRUE(waitFor([&] { return server.clientCount() == 3; }));
    EXPECT_EQ(lastCount, 3);

    // Two ports deliver their lines in pieces that interleave: each line leaves whole.
    server.feed(0, QByteArrayView(kLineA).first(20));
    server.feed(1, QByteArrayView(kLineGps).first(30));
    server.feed(0, QByteArrayView(kLineA).sliced(20));
    server.feed(1, QByteArrayView(kLineGps).sliced(30));
    // A line with no LF for over 1024 bytes is no NMEA line: nothing of it goes out.
    server.feed(2, QByteArray(3000, 'x') + "\r\n");
    server.feed(2, "$PVXQ,R,TXT,101,Tx silent*00\r\n");
    const QByteArray expected = kLineA + kLineGps + "$PVXQ,R,TXT,101,Tx silent*00\r\n";
    for (auto& c : clients) {
        ASSERT_TRUE(waitFor([&] { c->take(); return c->received.size() >= expected.size(); }));
        EXPECT_EQ(c->received, expected);
    }
    clients[1]->socket.disconnectFromHost();
    ASSERT_TRUE(waitFor([&] { return server.clientCount() == 2; }));
    EXPECT_EQ(lastCount, 2);
}

TEST(NmeaOutput, AClientThatStopsReadingIsDroppedWhileTheOthersKeepReceiving) {
    NmeaOutputServer server;
    std::vector<QString> dropped;
    QObject::connect(&server, &NmeaOutputServer::event, [&](NmeaOutputServer::Event e, const QString& peer) {
        if (e == NmeaOutputServer::Event::ClientDropped) dropped.push_back(peer);
    });
    ASSERT_TRUE(server.apply(localOutput()));
    // The stalled client: a plain socket with a small receive buffer that is never read.
    const int stalled = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(stalled, 0);
    const int small = 4096;
    ::setsockopt(stalled, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(server.tcpPort());
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(stalled, reinterpret_cast<const sockaddr*>(&to), sizeof to), 0);
    Client reader(server.tcpPort());
    ASSERT_TRUE(waitFor([&] { return server.clientCount() == 2; }));

    // Far more than the queue and the system buffers hold, in steps, the reader reading along.
    qint64 sent = 0;
    int line = 0;
    while (server.clientCount() == 2 && sent < 64 * 1024 * 1024) {
        for (int i = 0; i < 200; ++i, ++line) {
            const QByteArray l = "$GPTXT,01,01,02,line " + QByteArray::number(line) + "*00\r\n";
            server.sendLine(l);
            sent += l.size();
        }
        QCoreApplication::processEvents();
        reader.take();
    }
    EXPECT_EQ(server.clientCount(), 1) << "the stalled client is dropped";
    ASSERT_EQ(dropped.size(), 1U);
    EXPECT_TRUE(dropped[0].startsWith(QStringLiteral("127.0.0.1:")));
    EXPECT_EQ(server.clientsDropped(), 1U);
    // The reader gets every line, in order, and the lines that follow.
    server.sendLine("$GPTXT,01,01,02,last*00\r\n");
    ASSERT_TRUE(waitFor([&] { reader.take(); return reader.received.endsWith("last*00\r\n"); }, 60000));
    const QList<QByteArray> lines = reader.received.split('\n');
    ASSERT_EQ(lines.size(), line + 2);   // every line, the last one and the empty rest after its LF
    for (int i = 0; i < line; i += 997) {
        EXPECT_EQ(lines[i], "$GPTXT,01,01,02,line " + QByteArray::number(i) + "*00\r");
    }
    ::close(stalled);
}

TEST(NmeaOutput, UdpDatagramsCarryOneLineEachAndTcpCanStayOff) {
    QUdpSocket listener;
    ASSERT_TRUE(listener.bind(QHostAddress::LocalHost, 0));
    NmeaOutputSettings s;
    s.udpEnabled = true;
    s.udpAddress = "127.0.0.1";
    s.udpPort = listener.localPort();
    NmeaOutputServer server;
    ASSERT_TRUE(server.apply(s));
    EXPECT_FALSE(server.listening()) << "TCP off";
    server.feed(0, kLineA + kLineA.first(10));
    ASSERT_TRUE(server.apply(s));   // settings applied again in the middle of a line
    server.feed(0, kLineA.sliced(10));
    std::vector<QByteArray> datagrams;
    ASSERT_TRUE(waitFor([&] {
        while (listener.hasPendingDatagrams()) {
            QByteArray d(static_cast<qsizetype>(listener.pendingDatagramSize()), '\0');
            listener.readDatagram(d.data(), d.size());
            datagrams.push_back(d);
        }
        return datagrams.size() >= 2;
    }));
    EXPECT_EQ(datagrams, (std::vector<QByteArray>{kLineA, kLineA}));
    // Switched off: nothing more.
    s.udpEnabled = false;
    ASSERT_TRUE(server.apply(s));
    server.sendLine(kLineA);
    settle(200);
    EXPECT_FALSE(listener.hasPendingDatagrams());
}

TEST(NmeaOutput, AnAddressInUseIsReportedAndNothingListens) {
    NmeaOutputServer first;
    ASSERT_TRUE(first.apply(localOutput()));
    NmeaOutputSettings same = localOutput();
    same.tcpPort = first.tcpPort();
    NmeaOutputServer second;
    std::vector<NmeaOutputServer::Event> events;
    QObject::connect(&second, &NmeaOutputServer::event, [&](NmeaOutputServer::Event e, const QString&) { events.push_back(e); });
    EXPECT_FALSE(second.apply(same));
    EXPECT_FALSE(second.listening());
    EXPECT_EQ(events, std::vector{NmeaOutputServer::Event::ListenFailed});
}

TEST(NmeaOutputSettings, DamagedValuesReadAsTheirDefaultsAndTheSectionRoundTrips) {
    IniFile ini;
    ini.writeString(kNmeaOutputSection, "TCP_Enabled", "1");
    ini.writeString(kNmeaOutputSection, "TCP_Address", "0.0.0.0");
    ini.writeString(kNmeaOutputSection, "TCP_Port", "70000");
    ini.writeString(kNmeaOutputSection, "UDP_Enabled", "1");
    ini.writeString(kNmeaOutputSection, "UDP_Address", "bridge-pc; rm -rf");
    ini.writeString(kNmeaOutputSection, "UDP_Port", "0");
    NmeaOutputSettings s;
    LoadNmeaOutputSettings(ini, s);
    EXPECT_TRUE(s.tcpEnabled);
    EXPECT_EQ(s.tcpAddress, "0.0.0.0") << "every address, when the operator chose it";
    EXPECT_EQ(s.tcpPort, 10110);
    EXPECT_TRUE(s.udpEnabled);
    EXPECT_EQ(s.udpAddress, "127.0.0.1");
    EXPECT_EQ(s.udpPort, 10110);

    NmeaOutputSettings chosen;
    chosen.udpEnabled = true;
    chosen.udpAddress = "192.168.1.255";
    chosen.udpPort = 2000;
    chosen.tcpPort = 10111;
    IniFile out;
    SaveNmeaOutputSettings(out, chosen);
    NmeaOutputSettings back;
    LoadNmeaOutputSettings(out, back);
    EXPECT_EQ(back, chosen);
    NmeaOutputSettings fresh;
    LoadNmeaOutputSettings(IniFile{}, fresh);
    EXPECT_FALSE(fresh.tcpEnabled) << "no listener until the operator asks for one";
    EXPECT_EQ(fresh.tcpAddress, "127.0.0.1");
}

}  // namespace
}  // namespace corvane::test
