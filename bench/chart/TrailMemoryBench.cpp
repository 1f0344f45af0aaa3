// Target trails over an hour of simulated time with a full table: 500 stations reporting at the
// class A rates of their speeds (2 s to 10 s), a tenth of them replaced by new stations during the
// hour, the store cleaned on every main tick (1 s) as the window does. Counters: points and
// stations held at the end, the most points held at any tick, the heap the store holds (glibc's
// allocator figures), and the time per report.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "TargetTable.h"
#include "chart/TargetTrails.h"

namespace {

using corvane::TargetTable;
using corvane::TargetTrails;

struct Station {
    std::uint32_t mmsi;
    double lon;
    double lat;
    double knots;
    double course;    // radians
    std::uint32_t interval;
};

std::size_t heapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

void BM_TrailsFullTableOneHour(benchmark::State& state) {
    const std::size_t kStations = 500;
    std::size_t points = 0;
    std::size_t peakPoints = 0;
    std::size_t stations = 0;
    std::size_t heap = 0;
    std::uint64_t reports = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::size_t heapBefore = heapInUse();
        auto table = std::make_unique<TargetTable>(corvane::Variant::Viewer);
        corvane::initTargetTable(*table, {});
        std::vector<Station> fleet;
        std::uint32_t nextMmsi = 211000000;
        auto newStation = [&nextMmsi](std::size_t i) {
            const double knots = 2.0 + static_cast<double>(i % 29);   // 2 .. 30 kn
            return Station{nextMmsi++, 1.0 + static_cast<double>(i % 25) * 0.02, 51.0 + static_cast<double>(i / 25) * 0.02,
                           knots, static_cast<double>(i) * 0.7, knots > 23 ? 2U : knots > 14 ? 6U : 10U};
        };
        for (std::size_t i = 0; i < kStations; ++i) fleet.push_back(newStation(i));
        table->count = kStations + 1;
        for (std::size_t i = 0; i < kStations; ++i) table->slots[i + 1].mmsi = fleet[i].mmsi;
        TargetTrails trails;
        peakPoints = 0;
        reports = 0;
        state.ResumeTiming();
        for (std::uint32_t t = 0; t < 3600; ++t) {
            for (std::size_t i = 0; i < fleet.size(); ++i) {
                Station& s = fleet[i];
                // Moves every second; reports at its interval.
                s.lat += s.knots / 3600.0 / 60.0 * std::cos(s.course);
                s.lon += s.knots / 3600.0 / 60.0 * std::sin(s.course) / std::cos(s.lat * 0.0174533);
                if ((t + i) % s.interval == 0) {
                    trails.record(s.mmsi, static_cast<int>(i + 1), s.lon, s.lat, t);
                    ++reports;
                }
            }
            // Every 72 s one station ages out and a new one takes its slot (50 in the hour).
            if (t % 72 == 71) {
                const std::size_t i = (t / 72) % kStations;
                fleet[i] = newStation(i);
                table->slots[i + 1].mmsi = fleet[i].mmsi;
            }
            trails.retain(*table, t);
            peakPoints = std::max(peakPoints, trails.pointCount());
        }
        state.PauseTiming();
        points = trails.pointCount();
        stations = trails.stationCount();
        heap = heapInUse() - heapBefore - sizeof(TargetTable) - fleet.capacity() * sizeof(Station);
        state.ResumeTiming();
    }
    state.counters["points_end"] = static_cast<double>(points);
    state.counters["points_peak"] = static_cast<double>(peakPoints);
    state.counters["stations_end"] = static_cast<double>(stations);
    state.counters["store_MiB"] = static_cast<double>(heap) / (1024.0 * 1024.0);
    state.counters["reports"] = static_cast<double>(reports);
    state.counters["report_rate"] = benchmark::Counter(static_cast<double>(reports), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_TrailsFullTableOneHour)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
