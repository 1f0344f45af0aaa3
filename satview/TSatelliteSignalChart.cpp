// The signal-strength bar chart on Qt Charts.
#include "TSatelliteSignalChart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QValueAxis>

#include <algorithm>

namespace corvane {

// The view owns the chart given to its constructor; a chart given later with setChart would leave
// the view's own first chart behind.
TSatelliteSignalChart::TSatelliteSignalChart(QWidget* parent) : QChartView(new QChart(), parent) {
    // chart_ keeps the chart passed to the base constructor, so every later call works on the
    // chart this view shows.
    chart_ = chart();
    chart_->legend()->hide();
    chart_->setMargins(QMargins(2, 2, 2, 2));
    Series1 = new QBarSeries(chart_);
    Series1->setObjectName(QStringLiteral("Series1"));
    // A single bar set holds every bar. Whether a satellite is used in the fix is shown by
    // selecting its bar, not by a second set.
    set_ = new QBarSet(QString(), Series1);
    Series1->append(set_);
    Series1->setBarWidth(0.8);
    chart_->addSeries(Series1);
    axisX_ = new QBarCategoryAxis(chart_);
    axisY_ = new QValueAxis(chart_);
    // This is only the starting range; setSatellites chooses 0..60 or 0..100 from the data.
    axisY_->setRange(0, 60);
    axisY_->setLabelFormat(QStringLiteral("%d"));
    chart_->addAxis(axisX_, Qt::AlignBottom);
    chart_->addAxis(axisY_, Qt::AlignLeft);
    // The series is attached to the axes after they have been added to the chart.
    Series1->attachAxis(axisX_);
    Series1->attachAxis(axisY_);
    setRenderHint(QPainter::Antialiasing, false);
    // Applies the default palette to the bar set, so bars have their colours even before any
    // setColours call.
    setColours(colours_);
}

void TSatelliteSignalChart::setTitles(const QString& bottom, const QString& left) {
    axisX_->setTitleText(bottom);
    axisY_->setTitleText(left);
}

void TSatelliteSignalChart::setColours(const SatelliteColours& c) {
    colours_ = c;
    // Every bar is drawn in the unused colour. Selected bars, which are those of used satellites,
    // take the selected colour instead.
    set_->setColor(c.unused);
    set_->setBorderColor(c.unused);
    set_->setSelectedColor(c.used);
}

void TSatelliteSignalChart::setValueMarks(bool on) {
    // The position and the "@value" format, which shows each bar's value, are set on every call,
    // including when the marks are switched off.
    Series1->setLabelsVisible(on);
    Series1->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    Series1->setLabelsFormat(QStringLiteral("@value"));
}

void TSatelliteSignalChart::setSatellites(std::span<const Satellite> satellites) {
    QStringList labels;
    QList<qreal> values;
    QList<int> used;
    int top = 0;
    // Category labels must differ, or the axis drops one and the labels slide off their bars: a
    // repeated label is told apart by trailing spaces.
    const auto add = [&labels](QString label) {
        while (labels.contains(label)) label += QLatin1Char(' ');
        // Example: three satellites labelled "12" become "12", "12 " and "12  ". barLabel trims
        // these spaces when reading labels back.
        labels << label;
    };
    for (const Satellite& s : satellites) {
        const auto label = s.label();
        add(QString::fromLatin1(label.data()));
        // A satellite without a ratio gets a bar of 0 and does not raise top.
        const int v = s.hasSnr() ? s.snr : 0;
        top = std::max(top, v);
        // The index is taken before the value is appended, so it is the position this satellite's
        // bar will have.
        if (s.used) used << static_cast<int>(values.size());
        values << v;
    }
    // The padding bars pass through add as well, so repeated "---" labels also get trailing
    // spaces.
    while (values.size() < minimumBars_) {
        add(QStringLiteral("---"));
        values << 0;
    }
    // The old selection and bars are cleared before the new values are appended. selectBars then
    // marks the used indices of the new list.
    set_->deselectAllBars();
    set_->remove(0, static_cast<int>(set_->count()));
    axisX_->clear();
    axisX_->append(labels);
    set_->append(values);
    set_->selectBars(used);
    // A highest ratio of 56 switches to 0..100; 55 or less keeps 0..60.
    axisY_->setRange(0, top > 55 ? 100 : 60);
}

void TSatelliteSignalChart::setBackground(const QColor& colour) {
    chart_->setBackgroundBrush(colour);
    // Both the chart and the view behind it are coloured, so the area around the chart matches
    // too.
    setBackgroundBrush(colour);
}

int TSatelliteSignalChart::barCount() const { return static_cast<int>(set_->count()); }

QString TSatelliteSignalChart::barLabel(int index) const {
    const QStringList c = axisX_->categories();
    // trimmed() removes the spaces added to keep labels distinct. An index out of range gives an
    // empty string.
    return index >= 0 && index < c.size() ? c.at(index).trimmed() : QString();
}

// An index out of range reads as 0.
double TSatelliteSignalChart::barValue(int index) const { return index >= 0 && index < set_->count() ? set_->at(index) : 0.0; }

bool TSatelliteSignalChart::barUsed(int index) const { return set_->isBarSelected(index); }

QPoint TSatelliteSignalChart::barPoint(int index, double value) const {
    // The chart maps the (bar, value) point through the series' axes into scene coordinates, and
    // the view then maps the scene point into widget coordinates.
    const QPointF scene = chart_->mapToPosition(QPointF(index, value), Series1);
    return mapFromScene(scene);
}

}  // namespace corvane
