// A client of the NMEA output that stops reading, against the real window: the window is fed
// recorded AIS lines on its AIS port at a busy rate while one client reads and one never does.
// A zero-interval timer notes every turn of the event loop; printed are the longest time between
// two turns (the longest the window could not answer the operator), how long the stalled client
// lasted before it was dropped, and whether the reading client got every line.
// Usage: viewer_output_stall [LINES_PER_SECOND [baseline]]   (default 5000; "baseline": the same
// feed for 3 s with only the reading client, for comparison)
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "BenchViewer.h"
#include "NmeaOutputServer.h"
#include "SensorPortSettings.h"
#include "mainwindow/TForm1.h"
#include "share/NmeaShare.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int rate = argc > 1 ? std::max(100, std::atoi(argv[1])) : 5000;
    const bool baseline = argc > 2 && QByteArray(argv[2]) == "baseline";
    QFile log(QStringLiteral(CORVANE_AIS_LOGS_DIR "/aisparser/seattle.log"));
    if (!log.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(log.fileName()));
        return 2;
    }
    std::vector<QByteArray> lines;
    for (const QByteArray& l : log.readAll().split('\n')) {
        const qsizetype start = l.indexOf('!');
        if (start >= 0) lines.push_back(l.mid(start).trimmed() + "\r\n");
    }
    QTemporaryDir data;
    corvane::bench::SilentPrompter prompter;
    corvane::TForm1 window(corvane::bench::benchOptions(data.path(), prompter, true));
    window.resize(1280, 800);
    window.show();
    QApplication::processEvents();

    quint16 port = 0;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
    }
    corvane::NmeaOutputSettings out;
    out.tcpEnabled = true;
    out.tcpPort = port;
    if (!window.nmeaShare().applySettings(out)) return 2;

    // The stalled client: a plain socket that is never read.
    const int stalled = baseline ? -1 : ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (!baseline && ::connect(stalled, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) return 2;
    QTcpSocket reader;
    qint64 readBytes = 0;
    QObject::connect(&reader, &QTcpSocket::readyRead, [&] { readBytes += reader.readAll().size(); });
    reader.connectToHost(QStringLiteral("127.0.0.1"), port);
    corvane::NmeaOutputServer& server = window.nmeaShare().server();
    while (server.clientCount() < (baseline ? 1 : 2)) QApplication::processEvents(QEventLoop::AllEvents, 10);

    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    int overTenth = 0;
    qint64 droppedAt = -1;
    qint64 sentBytes = 0;
    std::size_t next = 0;
    QTimer turn;
    turn.setInterval(0);
    QObject::connect(&turn, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        if (now - last > 100'000'000) ++overTenth;
        last = now;
        if (droppedAt < 0 && server.clientsDropped() > 0) droppedAt = now;
    });
    // The port: every 10 ms the lines of 10 ms at the chosen rate.
    QTimer feed;
    feed.setInterval(10);
    QObject::connect(&feed, &QTimer::timeout, [&] {
        for (int i = 0; i < rate / 100; ++i) {
            const QByteArray& l = lines[next++ % lines.size()];
            window.receiveBytes(corvane::kAisPort, l);
            sentBytes += l.size();
        }
        if (droppedAt >= 0 && clock.nsecsElapsed() - droppedAt > 2'000'000'000) QApplication::quit();
        if (baseline && clock.nsecsElapsed() > 3'000'000'000) QApplication::quit();
        if (clock.nsecsElapsed() > 120'000'000'000) QApplication::quit();   // never dropped: give up
    });
    turn.start();
    feed.start();
    QApplication::exec();
    // The reader takes the rest.
    QElapsedTimer tail;
    tail.start();
    while (readBytes < sentBytes && tail.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 10);
    std::printf("rate %d lines/s, %zu lines fed, stalled client dropped after %.2f s (%s)\n", rate, next,
                droppedAt < 0 ? -1.0 : static_cast<double>(droppedAt) / 1e9, droppedAt < 0 ? "never" : "dropped");
    std::printf("longest event-loop gap %.1f ms, gaps over 100 ms: %d\n", static_cast<double>(longest) / 1e6, overTenth);
    std::printf("reading client: %lld of %lld bytes (%s)\n", static_cast<long long>(readBytes),
                static_cast<long long>(sentBytes), readBytes == sentBytes ? "every line" : "MISSING LINES");
    if (stalled >= 0) ::close(stalled);
    return droppedAt < 0 && !baseline ? 1 : 0;
}
