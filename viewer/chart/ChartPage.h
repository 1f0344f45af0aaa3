// The "Radar View" page: the chart with its scale bar when the chart is built in, else a plain panel.
#pragma once
#include <QPoint>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

class QLabel;

namespace corvane {

struct TargetTable;
class ChartWidget;
class ChartScaleBar;
class DisplayPalette;
class ChartTools;

class ChartPage final : public QWidget {
    Q_OBJECT
public:
    ChartPage(const QString& programFolder, QWidget* parent = nullptr);
    ~ChartPage() override;

    bool hasChart() const { return chart_ != nullptr; }
    ChartWidget* chart() const { return chart_; }

    // The stored start: centre and own-ship reference, scale index.
    void setStart(double lon, double lat, int scaleLevel);
    // A new own-ship reference (a fix); `centre` (the view follows the own ship) also centres the
    // view on it once it is more than 2 pixels away from the centre.
    void setOwnShip(double lon, double lat, double cog, bool centre);
    int scaleLevel(int fallback) const;
    // A level chosen by the program (track bar, label and chart together).
    void setScaleLevel(int level);

    // Commands of the main window that drive the view.
    // Center View mode; switching it on centres on the own ship or the middle of the targets.
    void setCenterView(bool on);
    bool centerView() const;
    // Without any own-ship reference a view that follows goes to the middle of the targets (once
    // it is a ring interval away), so the first positions heard come into view.
    void followTargets();
    // Centres on a position chosen by the user (Center View goes off); false (nothing moved) for an
    // invalid position.
    bool centreOn(double lon, double lat);
    // One scale level narrower (in) or wider (out), as the zoom buttons do.
    void zoomIn();
    void zoomOut();
    void showRangeRings(bool on);
    // Unit text of the scale label ("nm").
    void setScaleUnit(const QString& unit);
    QString scaleLabel() const;
    // Position under the pointer as shown beside the scale ("lat  lon"), empty off the chart.
    QString pointerText() const;

    // What a symbol needs beside its target.
    struct SymbolContext {
        bool ownShipNoFix = false;
        double cpaLimit = 5;
        int tcpaLimit = 10;
        std::uint32_t now = 0;
        bool targetMonitor = false;
        std::function<bool(std::uint32_t mmsi)> isFriend;  // the friend list; empty: no friends
    };
    void setSymbolCount(int count);
    void updateSymbol(const TargetTable& table, int slot, const SymbolContext& context);
    // Re-applies the symbols whose lost state (600 s silent) changed.
    void updateLostMarks(const TargetTable& table, const SymbolContext& context);
    void selectSymbol(int slot);   // -1: no symbol highlighted
    // The monitored mark of a slot changed: the symbol takes the byte and its tooltip, and is redrawn.
    void updateMonitoredMark(const TargetTable& table, int slot);
    // Monitored-only mode: symbols of targets off the monitored list are hidden (the own ship stays).
    void setMonitoredOnly(bool on);
    // The main tick's step for the chart: when the view moved, Center View re-centres on the
    // ships and the symbols are placed; then one repaint when something asked for it.
    void repaintIfRequested();
    // Trails and the range tool: they take every symbol update, the own ship and the main tick.
    void setTools(ChartTools* tools) { tools_ = tools; }

Q_SIGNALS:
    void symbolClicked(int slot);
    void symbolContextMenuRequested(int slot, QPoint globalPos);   // never for slot 0
    void centerViewSwitchedOff();
    void viewMovedByUser();   // a pan or drag on the chart

private:
    std::unique_ptr<DisplayPalette> palette_;
    ChartWidget* chart_ = nullptr;
    ChartScaleBar* scaleBar_ = nullptr;
    QLabel* lblStatusBarCoordinate_ = nullptr;
    bool repaintRequested_ = false;
    ChartTools* tools_ = nullptr;
};

}  // namespace corvane
