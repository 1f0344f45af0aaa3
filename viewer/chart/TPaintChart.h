// The chart of the "Radar View" page: geometry, own ship, the 501 symbol slots, the cached sea chart
// and navigation layers, grid and range rings. Paints on any QPainter.
#pragma once

#include "CAxisData.h"
#include "ChartOverlays.h"
#include "DisplayPalette.h"
#include "TDrawSeaChart.h"
#include "TPaintShip.h"

#include <QImage>
#include <QRect>
#include <QSize>

#include <array>
#include <functional>
#include <map>
#include <tuple>

namespace corvane {

inline constexpr int kSymbolSlots = 501;   // slot 0 own ship, 1..500 the target table

class TPaintChart {
public:
    // Draws the navigation objects (markers, tracks) for the given geometry into the layer image.
    using NavLayerPainter = std::function<void(QPainter&, const CAxisData&)>;

    TPaintChart(const DisplayPalette& palette, QString programFolder);

    void SetViewSize(int width, int height);
    void SetScaleLevel(int level);
    int scaleLevel() const { return axis_.scaleLevel; }
    static constexpr int scaleLevelCount() { return kScaleLevels; }
    bool SetCentre(double lon, double lat);
    GeoPosition centre() const { return GeoPosition{axis_.centreLon, axis_.centreLat}; }
    ScreenPoint GeoToScreen(double lon, double lat) const { return axis_.GeoToScreen(lon, lat); }
    GeoPosition ScreenToGeo(int x, int y) const { return axis_.ScreenToGeo(x, y); }
    const CAxisData& axis() const { return axis_; }

    // Own ship; returns true when the chart needs a repaint (moved more than 2 pixels).
    bool SetOwnShip(double lon, double lat, double cog);
    double ownLon() const { return ownLon_; }
    double ownLat() const { return ownLat_; }
    double ownCog() const { return ownCog_; }

    void SetCenterView(bool on);
    bool centerView() const { return centerView_; }
    void CentreOnShips();

    void SetSymbol(int slot, double lon, double lat, float heading, float cog, const ShipSymbolState& flags);
    void SetSymbolFlag(int slot, SymbolFlag flag, bool on);
    void SetSymbolMonitored(int slot, bool monitored);
    void ClearSymbol(int slot);
    void HideSymbol(int slot);
    void SelectSymbol(int slot);
    void ClearSelection();   // no symbol selected
    int selectedSymbol() const { return selected_; }
    void SetSymbolCount(int count);   // number of symbol slots in use (the controls created)
    int symbolCount() const { return symbolCount_; }
    void PlaceSymbol(int slot);
    void PlaceSymbols(int from = 0);
    const ShipSymbolState& symbol(int slot) const;
    bool symbolVisible(int slot) const;
    QRect symbolRect(int slot) const;   // the 31 x 31 box of a placed symbol
    int SymbolAt(QPoint point) const;   // topmost visible symbol under a point, or -1

    void ShowRangeRings(bool on) { rangeRings_ = on; }
    bool rangeRingsShown() const { return rangeRings_; }
    void ShowGrid(bool on) { grid_ = on; }
    bool gridShown() const { return grid_; }
    void SetMonitoredOnly(bool on);
    void SuppressGridLines(bool on) { gridSuppressed_ = on; }
    void Invalidate() { chartDirty_ = true; }
    // After the palette was filled again: layers and symbols are painted anew.
    void PaletteChanged() {
        symbolCache_.clear();
        chartDirty_ = true;
    }
    void SetNavLayerDirty() { navLayerDirty_ = true; }
    void SetNavLayerPainter(NavLayerPainter painter);
    // Drawing of other features on every paint: under the symbols (trails) and over them (tools).
    void SetOverlayPainters(NavLayerPainter underSymbols, NavLayerPainter overSymbols) {
        underSymbols_ = std::move(underSymbols);
        overSymbols_ = std::move(overSymbols);
    }
    // Drawing that belongs to the targets (course predictors, CPA points, name labels): under the
    // symbols, after the trails, and over them, before the tools.
    void SetTargetPainters(NavLayerPainter underSymbols, NavLayerPainter overSymbols) {
        targetsUnder_ = std::move(underSymbols);
        targetsOver_ = std::move(overSymbols);
    }
    bool chartDirty() const { return chartDirty_; }
    bool viewMoved() const { return viewMoved_; }
    void clearViewMoved() { viewMoved_ = false; }

    const DisplayPalette& palette() const { return palette_; }
    TDrawSeaChart& seaChart() { return sea_; }
    const TDrawSeaChart& seaChart() const { return sea_; }

    // The drawing pipeline: layers redrawn when dirty, then copied, grid, rings and symbols on top.
    void Paint(QPainter& p, QSize size);

private:
    struct Slot {
        float lon = 181;
        float lat = 91;
        ShipSymbolState state;
        bool visible = false;
        bool monitored = false;
        QPoint topLeft;
    };
    bool slotValid(int slot) const { return slot >= 0 && slot < kSymbolSlots; }
    void moved();
    const QImage& symbolImage(const ShipSymbolState& state);

    // Painted symbols by their exact inputs: an ordinary paint copies small images instead of
    // stroking 500 symbols again. Bounded; cleared when full.
    using SymbolKey = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t>;
    static constexpr std::size_t kSymbolCacheLimit = 4096;
    std::map<SymbolKey, QImage> symbolCache_;

    const DisplayPalette& palette_;
    CAxisData axis_;
    TDrawSeaChart sea_;
    QImage navLayer_;
    NavLayerPainter navPainter_;
    NavLayerPainter underSymbols_;
    NavLayerPainter overSymbols_;
    NavLayerPainter targetsUnder_;
    NavLayerPainter targetsOver_;
    double ownLon_ = 181;
    double ownLat_ = 91;
    double ownCog_ = 360;
    ScreenPoint lastOwnPoint_{-1, -1};
    std::array<Slot, kSymbolSlots> slots_;
    int symbolCount_ = kSymbolSlots;
    int selected_ = -1;
    bool chartDirty_ = true;
    bool navLayerDirty_ = true;
    bool rangeRings_ = true;
    bool grid_ = true;
    bool centerView_ = false;
    bool gridSuppressed_ = false;
    bool monitoredOnly_ = false;
    bool viewMoved_ = false;
};

}  // namespace corvane
