// Throughput of the AIS path over every recorded log held in memory: the whole intake, and the
// decoder, the target table and the geometry on their own. Memory is reported as the process's
// peak resident size, which must not grow with the number of lines processed.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AisIntake.h"
#include "SentenceLayer.h"
#include "TargetGeometry.h"

namespace {

using namespace corvane;
namespace fs = std::filesystem;

// Every line holding a sentence, from its first '$' or '!', with CR LF: as the line assembly
// hands them to the intake.
std::vector<std::string> loadRecordedLines() {
    // Anything that is a regular file is taken as a log unless it ends in .chk or .json, whatever
    // its other extension.
    std::vector<fs::path> logs;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(CORVANE_AIS_LOGS_DIR))) {
        const auto ext = e.path().extension();
        if (e.is_regular_file() && ext != ".chk" && ext != ".json") logs.push_back(e.path());
    }
    // Directory iteration order is unspecified, so sorting keeps the same line order on every run;
    // multi-part sentences and table updates depend on that order.
    std::sort(logs.begin(), logs.end());
    std::vector<std::string> lines;
    for (const auto& log : logs) {
        std::ifstream in(log, std::ios::binary);
        for (std::string line; std::getline(in, line);) {
            while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
            // Text before the first '$' or '!' is cut, so "1234 !AIVDM,..." becomes
            // "!AIVDM,...\r\n"; lines with neither character are dropped.
            const auto start = line.find_first_of("$!");
            if (start != std::string::npos) lines.push_back(line.substr(start) + "\r\n");
        }
    }
    return lines;
}

const std::vector<std::string>& recordedLines() {
    // A function-local static is built once per process, so the logs are read only by the first
    // benchmark that asks, and that call comes before its timed loop.
    static const std::vector<std::string> lines = loadRecordedLines();
    return lines;
}

// ru_maxrss is the peak resident size since the process started, in kilobytes on Linux, so it also
// covers the loading and any benchmark run earlier.
long peakResidentKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Members are built in declaration order, so `table` exists before `intake` takes a reference to
// it; moving `intake` above `table` would hand it a null pointer.
struct Path {
    explicit Path(Variant v) : layer(std::make_unique<SentenceLayer>(v)), table(std::make_unique<TargetTable>(v)), intake(*table, v) {
        initTargetTable(*table, {});
    }
    std::unique_ptr<SentenceLayer> layer;
    std::unique_ptr<TargetTable> table;
    AisIntake intake;
};

void BM_WholePath(benchmark::State& state) {
    const auto& lines = recordedLines();
    // Argument 0 runs the Viewer variant and 1 runs the Config variant, as the "config" argument
    // name shows.
    Path path(state.range(0) == 0 ? Variant::Viewer : Variant::Config);
    std::size_t bytes = 0;
    std::size_t accepted = 0;
    std::uint32_t second = 0;
    for (auto _ : state) {
        for (const auto& line : lines) {
            // Each line is stamped one second after the previous one, and the count carries across
            // iterations so no second repeats; the clock field shows second % 60, e.g. second 125
            // gives 12:00:05.
            path.intake.setNow({.seconds = ++second, .date = {2026, 12, 13}, .time = {12, 0, static_cast<std::uint8_t>(second % 60)}});
            accepted += ProcessSentence(*path.layer, line, &path.intake) ? 1 : 0;
            bytes += line.size();
        }
        // Touching the count once per pass keeps the table updates from being optimised away.
        benchmark::DoNotOptimize(path.table->count);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lines.size()));
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    // This is the share of lines accepted over every pass; 3 passes of 1000 lines with 2400
    // accepted gives 0.8.
    state.counters["accepted/line"] = static_cast<double>(accepted) / static_cast<double>(state.iterations() * lines.size());
    state.counters["peak_rss_kb"] = static_cast<double>(peakResidentKb());
}
BENCHMARK(BM_WholePath)->Arg(0)->Arg(1)->ArgName("config")->Unit(benchmark::kMillisecond);

// The complete payloads of the logs, as the sentence layer delivers them.
struct Payloads {
    std::vector<AisPayload> payloads;
    std::vector<DecodedMessage> messages;
};

// Only payloads that decodeMessage accepts are kept, with each payload and its decoded message
// stored at the same index, so the two vectors always have equal length.
class Collector final : public AisSink {
public:
    explicit Collector(Payloads& out) : out_(out) {}
    void clearDecoded() override {}
    bool enterPayload(const AisPayload& payload, const NmeaSentence&) override {
        DecodedMessage m;
        if (!decodeMessage(payload, m)) return false;
        out_.payloads.push_back(payload);
        out_.messages.push_back(m);
        return true;
    }

private:
    Payloads& out_;
};

const Payloads& recordedPayloads() {
    // The lambda runs once: a Viewer layer with no intake reads every recorded line, and only
    // complete payloads reach the collector.
    static const Payloads payloads = [] {
        Payloads p;
        auto layer = std::make_unique<SentenceLayer>(Variant::Viewer);
        Collector collector(p);
        for (const auto& line : recordedLines()) ProcessSentence(*layer, line, &collector);
        return p;
    }();
    return payloads;
}

void BM_DecodeMessage(benchmark::State& state) {
    const auto& p = recordedPayloads().payloads;
    DecodedMessage m;
    for (auto _ : state) {
        for (const auto& payload : p) {
            // The result is ignored; `m` is reused for every payload, so the loop measures
            // decoding without allocating a new message each time.
            decodeMessage(payload, m);
            benchmark::DoNotOptimize(m.bytes.data());
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * p.size()));
}
BENCHMARK(BM_DecodeMessage)->Unit(benchmark::kMicrosecond);

void BM_UpdateTarget(benchmark::State& state) {
    const auto& messages = recordedPayloads().messages;
    auto table = std::make_unique<TargetTable>();
    initTargetTable(*table, {});
    for (auto _ : state) {
        // One table lives across all iterations, and the same messages are applied to it on every
        // pass.
        for (const auto& m : messages) benchmark::DoNotOptimize(updateTarget(*table, m, false, {}));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * messages.size()));
    // Slot 0 is excluded from the count; every loop over targets here starts at 1.
    state.counters["stations"] = static_cast<double>(table->count - 1);
}
BENCHMARK(BM_UpdateTarget)->Unit(benchmark::kMicrosecond);

// A fix of the own ship: range, bearing, CPA and TCPA of every target of a full table.
void BM_GeometryOfFullTable(benchmark::State& state) {
    auto table = std::make_unique<TargetTable>();
    initTargetTable(*table, {});
    // Filling the table happens before the timed loop, so only the geometry is measured.
    for (const auto& m : recordedPayloads().messages) updateTarget(*table, m, false, {});
    TargetRecord& own = table->own();
    own.latitude = 47.6f;
    own.longitude = -122.4f;
    own.sog = 12.0f;
    own.cog = 45.0f;
    own.ownPositionValid = 1;
    for (auto _ : state) {
        int dangerous = 0;
        // The own ship's longitude is passed before its latitude; the per-target results are
        // summed so the calls cannot be dropped.
        for (std::size_t i = 1; i < table->count; ++i) dangerous += updateTargetGeometry(*table, i, own.longitude, own.latitude, own.cog);
        benchmark::DoNotOptimize(dangerous);
    }
    // Items are targets per pass, i.e. count - 1 because slot 0 is skipped.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * (table->count - 1)));
}
BENCHMARK(BM_GeometryOfFullTable)->Unit(benchmark::kMicrosecond);

}  // namespace

// Runs the four benchmarks registered above; the whole-path one runs once for each of its two
// arguments.
BENCHMARK_MAIN();
