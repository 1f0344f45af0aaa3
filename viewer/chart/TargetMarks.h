// View > Course Predictors and View > Name Labels: a course-and-speed vector of the chosen length
// for every moving target and the own ship, the closest point of approach of every dangerous
// target (target and own ship where each will be at TCPA, joined), and the name of each target
// beside its symbol. Drawn on every paint of the chart; the choices are kept in the settings.
#pragma once
#include <QFont>
#include <QObject>
#include <QRect>
#include <QStaticText>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "CAxisData.h"

class QAction;
class QMenu;
class QPainter;

namespace corvane {

class ChartWidget;
class LangTexts;
struct TargetRecord;
struct TargetTable;
struct ViewerSettings;

// A station has a course to draw when its COG is known and it makes way: SOG from 0.5 kn up to
// the largest speed it can report (ships 102.2 kn, SAR aircraft 1022 kn). Slower is stationary.
inline constexpr float kPredictorMinSog = 0.5F;
bool hasCourseToDraw(const TargetRecord& station, bool aircraft);

// Where a station at lon/lat, making `sog` knots on `cog` degrees, is after `minutes` (negative:
// before): the flat-earth motion of the CPA solution, with the local scale at the start point.
GeoPosition deadReckon(double lon, double lat, double sog, double cog, double minutes);

// The closest point of approach of a target to the own ship: where each is at TCPA.
struct CpaPoint {
    GeoPosition target;
    GeoPosition own;
};
// Own ship at `ownLon`/`ownLat`, moving `ownSog`/`ownCog` (0 kn: it stays). Nothing for a target
// without a position, course or speed, or without a closest approach still ahead.
std::optional<CpaPoint> cpaPoint(const TargetRecord& target, double ownLon, double ownLat, double ownSog, double ownCog);

// The label of a target: its name without padding, else its MMSI as nine digits.
QString targetLabel(const TargetRecord& target);

class TargetMarks final : public QObject {
    Q_OBJECT
public:
    static constexpr int kPredictorLengths[] = {0, 3, 6, 12};   // the View menu's choices, minutes

    TargetMarks(ChartWidget& chart, const TargetTable& table, ViewerSettings& settings, const LangTexts& texts,
                QObject* parent = nullptr);

    void placeIn(QMenu* viewMenu);
    void retranslate();

    // 0 (off), 3, 6 or 12 minutes; other values are refused.
    bool setPredictorMinutes(int minutes);
    int predictorMinutes() const;
    void setLabelsShown(bool on);
    bool labelsShown() const;

    QMenu* predictorMenu() const { return mnuPredictors_; }
    QAction* labelsItem() const { return mnuLabels_; }
    // Where the last paint put its labels (chart pixels), by slot: for a look from outside.
    struct PlacedLabel {
        int slot = 0;
        QRect box;
    };
    const std::vector<PlacedLabel>& placedLabels() const { return placed_; }

private:
    void paintUnder(QPainter& p, const CAxisData& axis);    // predictors and CPA points
    void paintLabels(QPainter& p, const CAxisData& axis);
    // The own ship's motion for the predictor and the CPA points (0 kn while no fix gives one).
    void ownMotion(double& sog, double& cog) const;

    ChartWidget& chart_;
    const TargetTable& table_;
    ViewerSettings& settings_;
    const LangTexts& texts_;
    QMenu* mnuPredictors_ = nullptr;
    std::array<QAction*, std::size(kPredictorLengths)> mnuPredictorItems_{};
    QAction* mnuLabels_ = nullptr;
    std::vector<PlacedLabel> placed_;
    // Prepared label texts by MMSI, for the font they were laid out in; bounded, cleared when full.
    static constexpr std::size_t kLabelCacheLimit = 1024;
    std::unordered_map<std::uint32_t, QStaticText> labelCache_;
    QFont labelFont_;
};

}  // namespace corvane
