// The chart control of the "Radar View" page: forwards paint to TPaintChart and turns mouse and
// wheel input into panning, centring, zooming, symbol selection, tooltips and context menu requests.
//
// Use: a DisplayPalette filled by ApplyPalette before the first paint, the program folder (where
// VWSC_Bin and GEO_Bin are), then e.g.
//   auto* chart = new ChartWidget(palette, QCoreApplication::applicationDirPath(), PanelChart);
//   auto* scale = new ChartScaleBar(*chart, toolbar);            // TrackBarScale and lblScale
//   chart->chart().SetCentre(lon, lat); chart->chart().SetOwnShip(lon, lat, cog);
//   ApplyTargetSymbol(chart->chart(), table, slot, extras, targetMonitorChecked);   // per update
//   chart->setSymbolToolTip(slot, SymbolToolTip(table.slots[slot]));
//   each Timer1 tick: if (chart->ProcessViewMoved()) place the destination marker; chart->update().
#pragma once

#include "TPaintChart.h"

#include <QLabel>
#include <QSlider>
#include <QWidget>

#include <array>
#include <functional>

namespace corvane {

class ChartWidget : public QWidget {
    Q_OBJECT
public:
    ChartWidget(const DisplayPalette& palette, const QString& programFolder, QWidget* parent = nullptr);

    TPaintChart& chart() { return chart_; }
    const TPaintChart& chart() const { return chart_; }

    // Scale changes through the track bar's position (14 - level), as the zoom buttons and wheel do.
    void TrackBarScaleChange(int position);
    void ZoomIn();
    void ZoomOut();
    // Centre chosen by the user: passes ClampCentreLatitude, repaints when accepted.
    bool CentreOnUser(double lon, double lat);

    // The notice painted over the chart when its data files are missing or damaged (empty when
    // the last redraw found them fine).
    QString dataNotice() const {
        return TDrawSeaChart::dataNotice(chart_.seaChart().lastRedraw(), noticeMissing_, noticeDamaged_);
    }
    // The notice texts in the language shown; %1 stands for the file.
    void setNoticeTexts(const QString& missing, const QString& damaged);

    void setSymbolToolTip(int slot, const QString& text);
    QString symbolToolTip(int slot) const;
    // The hover text of a symbol asked when the pointer rests on it (the target query); an empty
    // answer falls back to the stored tooltip.
    void setToolTipProvider(std::function<QString(int slot)> provider) { toolTipProvider_ = std::move(provider); }
    QString hoverText(int slot) const;

    // The main timer's step for the chart: when the view moved, Center View re-centres on the ships,
    // the chart is repainted and the symbols placed. True when it did so (the caller then places the
    // destination marker).
    bool ProcessViewMoved();

Q_SIGNALS:
    void pointerMoved(double lon, double lat);
    void pointerLeft();
    void chartPressed();                          // the track bar takes the focus
    void viewChanged();                           // centre or scale changed by the user; symbols placed
    void scaleLevelChanged(int level);
    void centerViewSwitchedOff();
    void viewMovedByUser();                       // a drag panned the view (a double-click says centerViewSwitchedOff)
    void symbolClicked(int slot);
    void symbolDoubleClicked(int slot);           // a target (never slot 0); the view centres on it too
    void symbolContextMenuRequested(int slot, QPoint globalPos);   // never for slot 0
    void chartContextMenuRequested(QPoint globalPos, double lon, double lat);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    QString noticeMissing_ = QStringLiteral(
        "CHART DATA MISSING: %1 is not there, so land and coastlines are not drawn. "
        "Build the chart data with scripts/build-chart-data.sh (scripts/run-viewer.sh does it too).");
    QString noticeDamaged_ = QStringLiteral(
        "CHART DATA DAMAGED: %1 cannot be read whole, so land and coastlines may be missing. "
        "Build the chart data again with scripts/build-chart-data.sh.");
    TPaintChart chart_;
    std::array<QString, kSymbolSlots> toolTips_;
    std::function<QString(int slot)> toolTipProvider_;
    QPoint downPoint_;
    bool pressed_ = false;
    int lastTrackPosition_ = -1;
    static constexpr int kWheelNotch = 120;
    int wheelRest_ = 0;   // wheel turn not yet worth a whole notch
};

// The scale track bar (TrackBarScale) and its label (lblScale), bound to a chart widget.
class ChartScaleBar : public QWidget {
    Q_OBJECT
public:
    ChartScaleBar(ChartWidget& chart, QWidget* parent = nullptr);
    QSlider* TrackBarScale() const { return trackBar_; }
    QLabel* lblScale() const { return label_; }
    void UpdateScaleLabel();
    void setUnitText(const QString& unit);

private:
    ChartWidget& chart_;
    QSlider* trackBar_;
    QLabel* label_;
    QString unit_ = QStringLiteral("nm");
};

}  // namespace corvane
