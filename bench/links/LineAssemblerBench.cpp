// Bytes per second through the shared line assembly, fed in the chunk sizes a port delivers.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "LineAssembler.h"

namespace {

// Every recorded log in tests/data/ais/logs, concatenated.
const std::string& recordedTraffic() {
    static const std::string data = [] {
        std::string all;
        const std::filesystem::path root = std::filesystem::path(CORVANE_AIS_LOGS_DIR);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            const auto ext = entry.path().extension().string();
            // Only files with one of these four extensions are read; any other file in the tree is
            // ignored.
            if (!entry.is_regular_file() || (ext != ".log" && ext != ".nmea" && ext != ".aivdm" && ext != ".txt")) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream text;
            // Each file is read whole and appended as it stands, line endings included, so the
            // assembler sees real CR LF boundaries.
            text << in.rdbuf();
            all += text.str();
        }
        return all;
    }();
    return data;
}

void BM_LineAssembly(benchmark::State& state) {
    const std::string& data = recordedTraffic();
    // The argument is the chunk size in bytes, passed one slice at a time as a port would deliver
    // them.
    const auto chunk = static_cast<std::size_t>(state.range(0));
    corvane::LineAssembler assembler;
    std::size_t lines = 0;
    for (auto _ : state) {
        for (std::size_t at = 0; at < data.size(); at += chunk) {
            // substr clamps at the end, so the last slice is shorter; with 4096 and 10000 bytes
            // the slices are 4096, 4096 and 1808.
            assembler.feed(std::string_view(data).substr(at, chunk),
                           [&lines](const corvane::AssembledLine& l) { lines += l.sentence.empty() ? 0 : 1; });
        }
    }
    benchmark::DoNotOptimize(lines);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(data.size()));
}

}  // namespace

// Chunks of 1 byte test per-byte overhead; 64 and 4096 bytes test typical and large reads.
BENCHMARK(BM_LineAssembly)->Arg(1)->Arg(64)->Arg(4096);
BENCHMARK_MAIN();
