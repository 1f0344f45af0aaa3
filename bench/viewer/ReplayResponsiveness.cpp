// How long the viewer's window goes without an event-loop turn while it replays a recorded log at
// the top pace, with the chart shown: a zero-interval timer notes every turn of the loop, and the
// longest time between two turns is the longest the window could not respond to the operator.
// Usage: viewer_replay_responsiveness LOG   (prints lines, seconds, longest gap, gaps over 100 ms)
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

#include "BenchViewer.h"
#include "mainwindow/TForm1.h"

namespace {

using corvane::bench::SilentPrompter;

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: viewer_replay_responsiveness LOG\n");
        return 2;
    }
    QTemporaryDir data;
    SilentPrompter prompter;
    corvane::TForm1 window(corvane::bench::benchOptions(data.path(), prompter, true));
    window.setReplayPace(corvane::TForm1::kReplayPaces[std::size(corvane::TForm1::kReplayPaces) - 1]);
    window.resize(1280, 800);
    window.show();
    window.spbEcsIconBarViewSwitchClick();  // the chart
    QApplication::processEvents();

    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    int overTenth = 0;
    QTimer turn;
    turn.setInterval(0);
    QObject::connect(&turn, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        const qint64 gap = now - last;
        last = now;
        longest = std::max(longest, gap);
        if (gap > 100'000'000) ++overTenth;
        if (window.replayPlayState() != 2) QApplication::quit();
    });
    const double cpuBefore = cpuSeconds();
    if (!window.startReplay(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "viewer_replay_responsiveness: cannot replay %s\n", argv[1]);
        return 1;
    }
    clock.start();
    turn.start();
    QApplication::exec();
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    std::printf("replay: %.2f s (cpu %.2f s), %d targets, longest gap between event-loop turns: %.1f ms, gaps over 100 ms: %d\n",
                seconds, cpuSeconds() - cpuBefore, window.targetCount(), static_cast<double>(longest) / 1e6, overTenth);
    window.hide();
    return 0;
}
