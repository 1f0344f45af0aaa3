// Chart benchmarks at 1280 x 800: a full sea chart redraw at every scale level over busy coasts
// (world data built by scripts/chart-data.sh; two fjord coasts besides the four named ones), and an ordinary paint with cached layers, 500
// symbols, grid and rings; the same with course predictors, CPA points and name labels of 500 targets
// of a target table (some dangerous, some lost).
#include "chart/ChartWidget.h"
#include "chart/TPaintChart.h"
#include "chart/TargetMarks.h"
#include "chart/TargetSymbols.h"
#include "settings/ViewerSettings.h"
#include "texts/LangTexts.h"
#include "TargetTable.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <string>

namespace {

using namespace corvane;

// Every chart benchmark renders into a view of this size, so results are comparable across regions
// and levels.
constexpr int kW = 1280;
constexpr int kH = 800;

struct Region {
    const char* name;
    double lon;
    double lat;
};
// Centre points in degrees, longitude first; at 179.9 one view lies next to the 180° meridian.
constexpr Region kRegions[] = {
    {"HongKong", 114.17, 22.28},
    {"Turku", 21.9, 60.2},
    {"Dover", 1.4, 51.0},
    {"Fiji180", 179.9, -17.3},
    {"NorwayFjords", 5.5, 61.5},
    {"ChileFjords", -74.0, -49.0},
};

QString dataDir() { return QStringLiteral(CORVANE_CHART_DATA_DIR); }

void SeaChartRedraw(benchmark::State& state, Region region) {
    DisplayPalette palette;
    TDrawSeaChart sea(palette, dataDir());
    sea.Resize(kW, kH);
    sea.axis().setScaleLevel(static_cast<int>(state.range(0)));
    // The latitude is clamped for the current scale level before it is used as the centre, so each
    // level gets a centre it accepts.
    sea.axis().setCentre(region.lon, ClampCentreLatitude(region.lat, static_cast<int>(state.range(0))));
    // This untimed first redraw both checks the data and warms the chart; when no coastline file
    // was used, the data folder is missing and the benchmark is skipped rather than timing an
    // empty chart.
    sea.Redraw();
    if (sea.lastRedraw().coastlineFile.isEmpty()) {
        state.SkipWithError("chart data missing: run scripts/chart-data.sh");
        return;
    }
    for (auto _ : state) {
        sea.Redraw();
        benchmark::DoNotOptimize(sea.image().constBits());
    }
    // The counters come from the last timed redraw: cells, coastline points and geographic names
    // shown at this level and region.
    const auto& st = sea.lastRedraw();
    state.counters["cells"] = st.cells;
    state.counters["points"] = static_cast<double>(st.points);
    state.counters["names"] = st.geoShown;
}

void OrdinaryPaint(benchmark::State& state) {
    DisplayPalette palette;
    TPaintChart chart(palette, dataDir());
    chart.SetViewSize(kW, kH);
    chart.SetScaleLevel(7);
    chart.SetCentre(114.17, 22.28);
    chart.SetOwnShip(114.17, 22.28, 90);
    // A fixed seed gives the same 500 symbols on every run, and the position ranges are the
    // current view bounds, so every symbol lands inside the view.
    std::mt19937 rng(7);
    const CAxisData& a = chart.axis();
    std::uniform_real_distribution<double> lon(a.west, a.east);
    std::uniform_real_distribution<double> lat(a.south, a.north);
    std::uniform_real_distribution<float> angle(0, 360);
    std::uniform_int_distribution<int> kind(0, 9);
    for (int slot = 1; slot <= 500; ++slot) {
        ShipSymbolState s;
        const int k = kind(rng);
        // Values 0, 1 and 2 of `k` pick kinds 0, 2 and 5, with 0x40 only for `k` == 1; every other
        // value picks kind 3, and `k` 3 and 4 also mark the symbol dangerous and lost, a tenth
        // each.
        setKindFlags(s, k == 0 ? 0 : k == 1 ? 2 : k == 2 ? 5 : 3, k == 1 ? 0x40 : 0);
        s.setFlag(SymbolFlag::Dangerous, k == 3);
        s.setFlag(SymbolFlag::Lost, k == 4);
        chart.SetSymbol(slot, lon(rng), lat(rng), angle(rng), angle(rng), s);
    }
    chart.SelectSymbol(5);
    QImage target(kW, kH, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&target);
        chart.Paint(p, target.size());   // draws and caches the sea chart layer
    }
    // A new painter each pass is ended before the image is touched, so all drawing of the pass has
    // been finished inside the timing.
    for (auto _ : state) {
        QPainter p(&target);
        chart.Paint(p, target.size());
        p.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}

// The ordinary paint of a window's chart with 500 targets of a table: predictors of `minutes`
// (0 off), name labels on or off, lost targets drawn crossed, dangerous ones with CPA points.
void MarkedPaint(benchmark::State& state) {
    // The first argument is the predictor length in minutes and the second turns name labels on
    // when it is non-zero.
    const int minutes = static_cast<int>(state.range(0));
    const bool labels = state.range(1) != 0;
    DisplayPalette palette;
    ChartWidget widget(palette, dataDir());
    widget.resize(kW, kH);
    TPaintChart& chart = widget.chart();
    // The view size is set on the chart as well as the widget, so the axis bounds read below match
    // 1280 x 800 before any paint.
    chart.SetViewSize(kW, kH);
    chart.SetScaleLevel(7);
    chart.SetCentre(114.17, 22.28);
    chart.SetOwnShip(114.17, 22.28, 90);
    auto table = std::make_unique<TargetTable>(Variant::Viewer);
    initTargetTable(*table, {});
    ViewerSettings settings;
    settings.predictorMinutes = minutes;
    settings.nameLabels = labels;
    LangTexts texts;
    // The marks read the table, settings and texts when symbols are applied; after the loop, their
    // placed labels give the label counter.
    TargetMarks marks(widget, *table, settings, texts);
    constexpr std::uint32_t kNow = 1'800'000'000;
    TargetRecord& own = table->slots[0];
    own.longitude = 114.17F;
    own.latitude = 22.28F;
    own.sog = 12;
    own.cog = 90;
    own.ownPositionValid = 1;
    std::mt19937 rng(7);
    const CAxisData& a = chart.axis();
    std::uniform_real_distribution<double> lon(a.west, a.east);
    std::uniform_real_distribution<double> lat(a.south, a.north);
    std::uniform_real_distribution<float> angle(0, 360);
    std::uniform_real_distribution<float> speed(0, 25);
    std::uniform_int_distribution<int> kind(0, 9);
    // Slot 0 holds the own ship set above, so 501 covers it plus the 500 targets filled below.
    table->count = 501;
    SymbolExtras extras;
    extras.now = kNow;
    for (std::size_t slot = 1; slot <= 500; ++slot) {
        TargetRecord& t = table->slots[slot];
        const int k = kind(rng);
        t.mmsi = 412000000 + static_cast<std::uint32_t>(slot);
        t.kind = static_cast<std::uint8_t>(TargetKind::ClassA);
        t.longitude = static_cast<float>(lon(rng));
        t.latitude = static_cast<float>(lat(rng));
        t.sog = speed(rng);
        t.cog = angle(rng);
        t.heading = t.cog;
        t.lastUpdateTime = k == 4 ? kNow - 900 : kNow - 5;   // a tenth silent for 15 minutes: lost
        t.cpa = k == 3 ? 0.3F : 6.0F;                        // a tenth dangerous
        t.tcpa = 8.0F;
        // Only even values of `k` give a name, so about half the targets can get a label; snprintf
        // cuts the text to the name field's size.
        if (k % 2 == 0) std::snprintf(t.name.data(), t.name.size(), "VESSEL %zu", slot);
        // Each target is turned into its chart symbol at the fixed time kNow, so the age of
        // lastUpdateTime is always 5 or 900 seconds.
        ApplyTargetSymbol(chart, *table, static_cast<int>(slot), extras, true);
    }
    chart.SelectSymbol(5);
    QImage target(kW, kH, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&target);
        chart.Paint(p, target.size());
    }
    for (auto _ : state) {
        QPainter p(&target);
        chart.Paint(p, target.size());
        p.end();
        benchmark::DoNotOptimize(target.constBits());
    }
    // The count is read after the last paint, so with labels off it shows how many labels that
    // paint placed.
    state.counters["labels"] = static_cast<double>(marks.placedLabels().size());
}

}  // namespace

int main(int argc, char** argv) {
    // Without a display, the offscreen platform lets Qt paint into images; a platform already set
    // in the environment is kept.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    // Each region gets one benchmark per scale level, from 0 to kScaleLevels - 1, named after the
    // region.
    for (const Region& r : kRegions) {
        benchmark::RegisterBenchmark((std::string("SeaChartRedraw/") + r.name).c_str(), SeaChartRedraw, r)
            ->DenseRange(0, kScaleLevels - 1)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("OrdinaryPaint/500symbols", OrdinaryPaint)->Unit(benchmark::kMillisecond);
    // Args: predictor minutes, labels.
    benchmark::RegisterBenchmark("MarkedPaint/500targets", MarkedPaint)
        ->Args({0, 0})
        ->Args({12, 0})
        ->Args({0, 1})
        ->Args({12, 1})
        ->Unit(benchmark::kMillisecond);
    // Command-line filters are applied only after all benchmarks are registered, which is why
    // registration comes first.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
