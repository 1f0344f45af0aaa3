// Navigation layer benchmarks at 1280 x 800: 200 markers and a 10,000-point track in its file.
//   NavLayerRedraw: the layer drawn anew (when a navigation object or the view changed), point file read included.
//   OrdinaryPaint/navLayer: a chart paint with the sea chart and navigation layers cached.
//   OrdinaryPaint/navLayerDirty: a chart paint that redraws the navigation layer (sea chart cached).
#include "nav/NavLayer.h"
#include "chart/TPaintChart.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace corvane {
namespace {

constexpr int kW = 1280;
constexpr int kH = 800;
constexpr double kLon = 114.17;
constexpr double kLat = 22.28;

struct Scene {
    QTemporaryDir dir;
    DisplayPalette palette;
    std::unique_ptr<NavObjects> nav;
    std::unique_ptr<TPaintChart> chart;

    Scene() {
        nav = std::make_unique<NavObjects>(dir.path() + QLatin1Char('/'));
        // 200 markers spread over the view.
        for (int i = 0; i < static_cast<int>(kMaxMarkers); ++i) {
            nav->markers.append(makeMarker("Marker" + std::to_string(i + 1), kLon - 0.4 + (i % 20) * 0.04,
                                           kLat - 0.25 + (i / 20) * 0.05));
        }
        // A 10,000-point voyage winding across the view.
        std::vector<TrackPoint> pts(10000);
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const double t = static_cast<double>(i) / static_cast<double>(pts.size());
            pts[i].longitude = kLon - 0.45 + 0.9 * t;
            pts[i].latitude = kLat + 0.25 * std::sin(t * 40.0);
            pts[i].cog = 90;
            pts[i].sog = 12;
        }
        nav->addTrack(QStringLiteral("Voyage"), pts, QDateTime(QDate(2026, 3, 7), QTime(10, 0, 0)));
        chart = std::make_unique<TPaintChart>(palette, QStringLiteral(CORVANE_CHART_DATA_DIR));
        chart->SetViewSize(kW, kH);
        chart->SetScaleLevel(7);
        chart->SetCentre(kLon, kLat);
        chart->SetOwnShip(kLon, kLat, 90);
        chart->SetNavLayerPainter([this](QPainter& p, const CAxisData& axis) { DrawNavLayer(p, axis, palette, *nav); });
    }
};

void NavLayerRedraw(benchmark::State& state) {
    Scene s;
    QImage layer(kW, kH, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        layer.fill(Qt::transparent);
        QPainter p(&layer);
        DrawNavLayer(p, s.chart->axis(), s.palette, *s.nav);
        p.end();
        benchmark::DoNotOptimize(layer.constBits());
    }
}

void OrdinaryPaint(benchmark::State& state) {
    const bool navDirty = state.range(0) != 0;
    Scene s;
    QImage target(kW, kH, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&target);
        s.chart->Paint(p, target.size());   // draws and caches both layers
    }
    for (auto _ : state) {
        if (navDirty) s.chart->SetNavLayerDirty();
        QPainter p(&target);
        s.chart->Paint(p, target.size());
        p.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}

}  // namespace
}  // namespace corvane

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::RegisterBenchmark("NavLayerRedraw/200markers/10000points", corvane::NavLayerRedraw)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("OrdinaryPaint/navLayer", corvane::OrdinaryPaint)->Arg(0)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("OrdinaryPaint/navLayerDirty", corvane::OrdinaryPaint)->Arg(1)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
