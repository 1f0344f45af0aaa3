// View > Target Trails and View > Range and Bearing on the chart: the menu items, the operator's
// clicks and keys, and the drawing hooked into the chart's paint.
#pragma once
#include <QObject>

#include <array>
#include <cstdint>
#include <functional>

#include "RangeBearingTool.h"
#include "TargetTrails.h"

class QAction;
class QActionGroup;
class QInputDialog;
class QMenu;

namespace corvane {

class ChartWidget;
class LangTexts;
struct TargetTable;
struct ViewerSettings;

class ChartTools final : public QObject {
    Q_OBJECT
public:
    // `now` is the program's clock in seconds; `table` lives as long as the window.
    ChartTools(ChartWidget& chart, const TargetTable& table, ViewerSettings& settings, const LangTexts& texts,
               std::function<std::uint32_t()> now, QObject* parent = nullptr);

    void placeIn(QMenu* viewMenu);
    void retranslate();

    // A symbol of the table was updated / the own ship moved: the trails take the position.
    void recordTarget(int slot);
    void recordOwn(double lon, double lat);
    // The main tick: trails of stations that left the table go.
    void tick();

    // When a trail takes a point: the own-track recording's rule, given by the window.
    void setTrailRule(const TargetTrails::Rule& rule) { trails_.rule = rule; }
    // View > Target Trails: 0 (off), 3, 6, 12 or 30 minutes; other values are refused.
    bool setTrailMinutes(int minutes);
    int trailMinutes() const;
    // View > Range and Bearing: on until Escape or the menu item again.
    void setRangeToolActive(bool on);
    bool rangeToolActive() const { return tool_.active(); }
    // The fixed range ring in nm (0: none), kept in the settings.
    bool setFixedRing(double nm);
    // The reading shown beside the pointer, empty when there is none.
    QString readingText() const;

    const TargetTrails& trails() const { return trails_; }
    const RangeBearingTool& rangeTool() const { return tool_; }
    QAction* rangeToolItem() const { return mnuRangeBearing_; }
    QAction* fixedRingItem() const { return mnuFixedRing_; }
    QMenu* trailsMenu() const { return mnuTrails_; }
    QInputDialog* fixedRingDialog() const { return ringDialog_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showFixedRingDialog();
    void paintUnder(QPainter& p, const CAxisData& axis);
    void paintOver(QPainter& p, const CAxisData& axis);

    ChartWidget& chart_;
    const TargetTable& table_;
    ViewerSettings& settings_;
    const LangTexts& texts_;
    std::function<std::uint32_t()> now_;
    TargetTrails trails_;
    RangeBearingTool tool_;
    QMenu* mnuTrails_ = nullptr;
    std::array<QAction*, std::size(TargetTrails::kLengths)> mnuTrailItems_{};
    QAction* mnuRangeBearing_ = nullptr;
    QAction* mnuFixedRing_ = nullptr;
    QAction* actEscape_ = nullptr;
    QInputDialog* ringDialog_ = nullptr;
    QPoint pressedAt_;
};

}  // namespace corvane
