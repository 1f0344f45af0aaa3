// Throughput of the sentence intake over every recorded log in tests/data/ais/logs, loaded into memory
// first: with no sink (the layer alone) and with a sink that counts complete messages.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "SentenceLayer.h"

namespace {

using namespace corvane;

// The received lines as the programs take them: from the first '$' or '!', ending in CR LF.
const std::vector<std::string>& recordedLines() {
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> out;
        const std::filesystem::path root = std::filesystem::path(CORVANE_AIS_LOGS_DIR);
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            const auto ext = entry.path().extension().string();
            // Every regular file except these four extensions is taken as a log.
            if (entry.is_regular_file() && ext != ".chk" && ext != ".json" && ext != ".msg" && ext != ".md") {
                files.push_back(entry.path());
            }
        }
        // Sorting fixes the order of lines across runs, since directory iteration order is
        // unspecified.
        std::sort(files.begin(), files.end());
        for (const auto& path : files) {
            std::ifstream in(path, std::ios::binary);
            std::string line;
            while (std::getline(in, line)) {
                // Lines whose SentenceText is empty are skipped; the rest get CR LF appended.
                const std::string_view text = SentenceText(line);
                if (!text.empty()) {
                    out.push_back(std::string(text) + "\r\n");
                }
            }
        }
        return out;
    }();
    return lines;
}

// The sink accepts every payload and counts messages, total bits and clear calls.
class CountingSink final : public AisSink {
public:
    void clearDecoded() override { ++cleared; }
    bool enterPayload(const AisPayload& payload, const NmeaSentence&) override {
        ++messages;
        bits += payload.bitCount;
        return true;
    }
    std::size_t cleared = 0;
    std::size_t messages = 0;
    std::size_t bits = 0;
};

// One layer serves all iterations, so any state it keeps carries from one pass into the next.
void runIntake(benchmark::State& state, AisSink* sink, Variant variant) {
    const auto& lines = recordedLines();
    // Without logs there is nothing to time, so the benchmark is skipped with a message.
    if (lines.empty()) {
        state.SkipWithError("no recorded logs found");
        return;
    }
    auto layer = std::make_unique<SentenceLayer>(variant);
    std::size_t accepted = 0;
    for (auto _ : state) {
        for (const auto& line : lines) {
            // A null sink runs the sentence layer alone.
            accepted += ProcessSentence(*layer, line, sink) ? 1U : 0U;
        }
    }
    benchmark::DoNotOptimize(accepted);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lines.size()));
    state.counters["lines"] = static_cast<double>(lines.size());
    // Marked as an iteration-invariant rate, the line count is multiplied by the iterations and
    // divided by the elapsed time, giving sentences per second.
    state.counters["sentences_per_s"] =
        benchmark::Counter(static_cast<double>(lines.size()), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_IntakeNoSink(benchmark::State& state) { runIntake(state, nullptr, Variant::Viewer); }

void BM_IntakeCountingSink(benchmark::State& state) {
    CountingSink sink;
    runIntake(state, &sink, Variant::Viewer);
    // The total is divided by the iterations to give complete messages per pass of the logs.
    state.counters["messages"] = static_cast<double>(sink.messages) / static_cast<double>(state.iterations());
}

// This is the same run as the first benchmark, but with the Config variant of the layer.
void BM_IntakeConfigNoSink(benchmark::State& state) { runIntake(state, nullptr, Variant::Config); }

BENCHMARK(BM_IntakeNoSink)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntakeCountingSink)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntakeConfigNoSink)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
