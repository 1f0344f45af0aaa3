// The signal-strength bar chart: one bar per satellite, labelled with its number (and the letter
// of its constellation other than GPS), as high as its signal-to-noise ratio, coloured by use in
// the fix.
#pragma once
#include <QChartView>

#include <span>

#include "SatelliteColours.h"
#include "SatelliteData.h"

class QBarSeries;
class QBarSet;
class QBarCategoryAxis;
class QValueAxis;

namespace corvane {

class TSatelliteSignalChart final : public QChartView {
    Q_OBJECT
public:
    explicit TSatelliteSignalChart(QWidget* parent = nullptr);

    // Axis titles (viewer: left "(dB)"; configuration program: "Satellite ID" and "SNR (dB-Hz)").
    void setTitles(const QString& bottom, const QString& left);
    void setColours(const SatelliteColours& c);
    void setValueMarks(bool on);
    void setBackground(const QColor& colour);
    // At least `bars` bars: empty ones labelled "---" fill up to that number.
    void setMinimumBars(int bars) { minimumBars_ = bars; }

    // Clears the bars and adds one per satellite. A satellite without a ratio has a bar of 0.
    void setSatellites(std::span<const Satellite> satellites);

    // What the chart shows (tests read it back).
    int barCount() const;
    QString barLabel(int index) const;
    double barValue(int index) const;
    bool barUsed(int index) const;
    // The widget position of the middle of bar `index` at the given value.
    QPoint barPoint(int index, double value) const;

    QBarSeries* series() const { return Series1; }

private:
    QChart* chart_ = nullptr;
    QBarSeries* Series1 = nullptr;
    QBarSet* set_ = nullptr;
    QBarCategoryAxis* axisX_ = nullptr;
    QValueAxis* axisY_ = nullptr;
    SatelliteColours colours_ = SatelliteColours::config();
    int minimumBars_ = 0;
};

}  // namespace corvane
