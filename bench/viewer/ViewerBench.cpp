// The viewer's processing of a large recorded log: every line through TForm1::processLine, with
// the ship list, grid and information panel refreshed as the window's refresh timer does
// (every 100 ms at 2,000 sentences per second: every 200 lines).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <string>
#include <vector>

#include "BenchViewer.h"
#include "mainwindow/TForm1.h"

namespace {

using corvane::bench::SilentPrompter;

// Every sentence line of every recorded log, each ending in CR LF.
std::vector<std::string> allLogLines() {
    std::vector<std::string> lines;
    QDirIterator it(QStringLiteral(CORVANE_AIS_LOGS_DIR), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.fileName().endsWith(".chk") || f.fileName().endsWith(".json") || f.fileName().endsWith(".msg") ||
            !f.open(QIODevice::ReadOnly)) {
            continue;
        }
        while (!f.atEnd()) {
            QByteArray line = f.readLine().trimmed();
            if (line.contains('!') || line.contains('$')) {
                line.append("\r\n");
                lines.emplace_back(line.constData(), static_cast<std::size_t>(line.size()));
            }
        }
    }
    return lines;
}

void BM_ProcessLineWithViewUpdates(benchmark::State& state) {
    const std::vector<std::string> lines = allLogLines();
    const int flushEvery = static_cast<int>(state.range(0));
    QTemporaryDir data;
    SilentPrompter prompter;
    corvane::TForm1 window(corvane::bench::benchOptions(data.path(), prompter, false));
    window.show();
    window.spbAlphaViewClick();  // the grid page is visible
    QApplication::processEvents();
    std::size_t processed = 0;
    int sinceFlush = 0;
    for (auto _ : state) {
        for (const std::string& line : lines) {
            window.processLine(line, false);
            if (++sinceFlush >= flushEvery) {
                sinceFlush = 0;
                window.flushViews();
                QApplication::processEvents();  // the views repaint what changed
            }
        }
        processed += lines.size();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(processed));
    state.counters["lines_per_pass"] = static_cast<double>(lines.size());
    state.counters["targets"] = window.targetCount();
}
BENCHMARK(BM_ProcessLineWithViewUpdates)->Arg(1000000)->Arg(200)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
