// The chart page and the symbols of the target table on it.
#include "ChartPage.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "TargetTable.h"

#include <cmath>

#include "ChartOverlays.h"
#include "ChartTools.h"
#include "ChartWidget.h"
#include "DisplayPalette.h"
#include "TargetSymbols.h"

namespace corvane {

// Holds the chart page: the chart widget on top, and below it the scale bar and a label showing
// the position under the pointer. Every change from the main window goes into the chart's model
// and, when that model reports a change, sets repaintRequested_ instead of repainting at once.
// repaintIfRequested, called on the main tick, then advances the tools, handles a moved view and
// repaints at most once. A scale level L is shown by the track bar at position scaleLevelCount() -
// 1 - L, so each level change goes through that inversion. Symbol slot 0 is the own ship, and the
// other slots follow the rows of the target table.
ChartPage::ChartPage(const QString& programFolder, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The palette is made before the chart because the chart widget is built with a reference to
    // it.
    palette_ = std::make_unique<DisplayPalette>();
    palette_->ApplyPalette(palette());
    chart_ = new ChartWidget(*palette_, programFolder, this);
    chart_->setObjectName(QStringLiteral("PaintChart"));
    layout->addWidget(chart_, 1);
    auto* bottom = new QHBoxLayout();
    bottom->setContentsMargins(0, 0, 4, 0);
    scaleBar_ = new ChartScaleBar(*chart_, this);
    bottom->addWidget(scaleBar_, 1);
    lblStatusBarCoordinate_ = new QLabel(this);
    lblStatusBarCoordinate_->setObjectName(QStringLiteral("lblStatusBarCoordinate"));
    // The width is sized for the widest text the label shows, so the bottom row does not shift as
    // the pointer moves.
    lblStatusBarCoordinate_->setMinimumWidth(lblStatusBarCoordinate_->fontMetrics().horizontalAdvance(
        QStringLiteral(" 00\u00B000.0000'N   000\u00B000.0000'W ")));
    bottom->addWidget(lblStatusBarCoordinate_);
    layout->addLayout(bottom);
    connect(chart_, &ChartWidget::pointerMoved, this, [this](double lon, double lat) {
        // Degrees and decimal minutes with the hemisphere letter; a longitude beyond 180 folds back.
        if (lon > 180) lon -= 360;
        else if (lon < -180) lon += 360;
        // Format 3 gives degrees and decimal minutes. A longitude of 190 has become -170 above, so
        // it reads with W.
        const QString latText = FormatAngle(lat, 3) + QLatin1Char(lat >= 0 ? 'N' : 'S');
        const QString lonText = FormatAngle(lon, 3) + QLatin1Char(lon >= 0 ? 'E' : 'W');
        lblStatusBarCoordinate_->setText(latText + QStringLiteral("  ") + lonText);
    });
    // When the pointer leaves the chart the label is emptied, which is what pointerText reports
    // off the chart.
    connect(chart_, &ChartWidget::pointerLeft, lblStatusBarCoordinate_, &QLabel::clear);
    connect(chart_, &ChartWidget::symbolClicked, this, &ChartPage::symbolClicked);
    connect(chart_, &ChartWidget::symbolContextMenuRequested, this, &ChartPage::symbolContextMenuRequested);
    connect(chart_, &ChartWidget::centerViewSwitchedOff, this, &ChartPage::centerViewSwitchedOff);
    connect(chart_, &ChartWidget::viewMovedByUser, this, &ChartPage::viewMovedByUser);
}

ChartPage::~ChartPage() = default;

void ChartPage::setStart(double lon, double lat, int scaleLevel) {
    // The track bar, its label and the chart take the stored level together; a stored level
    // outside the table keeps the level of a new view.
    if (scaleLevel >= 0 && scaleLevel < TPaintChart::scaleLevelCount()) {
        // The track bar runs the other way from the levels, so the level is inverted into a slider
        // position here.
        chart_->TrackBarScaleChange(TPaintChart::scaleLevelCount() - 1 - scaleLevel);
    }
    TPaintChart& chart = chart_->chart();
    chart.SetCentre(lon, lat);
    // The own ship reference starts at the stored centre with course 0, until setOwnShip brings a
    // fix.
    chart.SetOwnShip(lon, lat, 0);
    // Until a fix arrives the own ship slot has no position of its own: the symbol stands at the
    // stored position, and Center View looks for the targets instead of this start point.
    ShipSymbolState own;
    own.setFlag(SymbolFlag::OwnShip, true);
    own.setFlag(SymbolFlag::OwnShipNoFix, true);
    chart.SetSymbol(0, 181, 91, 0, 360, own);
    chart.SelectSymbol(0);
    chart_->update();
}

void ChartPage::setOwnShip(double lon, double lat, double cog, bool centre) {
    // A repaint is asked for only when the chart reports that the own ship change matters.
    if (chart_->chart().SetOwnShip(lon, lat, cog)) {
        repaintRequested_ = true;
    }
    // The trails record every fix, whether or not the chart reported a change.
    if (tools_ != nullptr) tools_->recordOwn(lon, lat);
    if (centre) {
        // Following the own ship: the view moves when the ship is more than 2 pixels from its
        // centre (the own ship cross's rule, so GPS jitter does not redraw the chart), and keeps
        // the latitude limit of its level.
        TPaintChart& chart = chart_->chart();
        const double targetLat = ClampCentreLatitude(lat, chart.scaleLevel());
        const GeoPosition now = chart.centre();
        // The longitude is put into the axis's longitude frame first, so the pixel comparison with
        // the centre does not jump by 360 degrees.
        const ScreenPoint at = chart.GeoToScreen(chart.axis().UnwrapLongitude(lon), targetLat);
        const ScreenPoint middle = chart.GeoToScreen(now.lon, now.lat);
        // A centre latitude outside ±90, or NaN, always counts as away. Otherwise, a ship 3 px
        // right of the middle moves the view and one 2 px away does not.
        const bool away = !(std::abs(now.lat) <= 90) || std::abs(at.x - middle.x) > 2 || std::abs(at.y - middle.y) > 2;
        if (away && chart.SetCentre(lon, targetLat)) {
            repaintRequested_ = true;
        }
    }
}

void ChartPage::setCenterView(bool on) {
    chart_->chart().SetCenterView(on);
    // Turning Center View on can move the view; the symbols are placed and drawn at once, not on
    // the next tick.
    if (chart_->chart().viewMoved()) {
        chart_->chart().PlaceSymbols(0);
        chart_->update();
    }
}

bool ChartPage::centerView() const {
    return chart_->chart().centerView();
}

void ChartPage::followTargets() {
    TPaintChart& chart = chart_->chart();
    // This only acts in Center View mode; a view the user placed stays where it is.
    if (!chart.centerView()) return;
    chart.CentreOnShips();
    if (chart_->ProcessViewMoved()) repaintRequested_ = true;
}

bool ChartPage::centreOn(double lon, double lat) {
    // Written as a negated comparison so that a NaN longitude is refused as well. The latitude is
    // clamped later by CentreOnUser.
    if (!(std::abs(lon) <= 180)) {
        return false;
    }
    // A centre chosen by the operator: the view no longer follows the own ship.
    if (chart_->chart().centerView()) {
        chart_->chart().SetCenterView(false);
        Q_EMIT centerViewSwitchedOff();
    }
    return chart_->CentreOnUser(lon, lat);
}

void ChartPage::zoomIn() {
    // Changing the level rebuilds the view, so a busy cursor is shown for the length of the call.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    chart_->ZoomIn();
    QApplication::restoreOverrideCursor();
}

void ChartPage::zoomOut() {
    QApplication::setOverrideCursor(Qt::BusyCursor);
    chart_->ZoomOut();
    QApplication::restoreOverrideCursor();
}

void ChartPage::showRangeRings(bool on) {
    chart_->chart().ShowRangeRings(on);
    chart_->update();
}

void ChartPage::setScaleUnit(const QString& unit) {
    scaleBar_->setUnitText(unit);
}

QString ChartPage::scaleLabel() const {
    return scaleBar_->lblScale()->text();
}

QString ChartPage::pointerText() const {
    return lblStatusBarCoordinate_->text();
}

int ChartPage::scaleLevel(int fallback) const {
    (void)fallback;
    return chart_->chart().scaleLevel();
}

void ChartPage::setScaleLevel(int level) {
    // Levels outside the table are ignored, so the track bar, its label and the chart stay on the
    // same level.
    if (level < 0 || level >= TPaintChart::scaleLevelCount()) return;
    chart_->TrackBarScaleChange(TPaintChart::scaleLevelCount() - 1 - level);
    chart_->chart().PlaceSymbols(0);
    repaintRequested_ = true;
}

void ChartPage::setSymbolCount(int count) {
    if (chart_->chart().symbolCount() != count) {
        // When shrinking, the slots from count upward are cleared before the count drops. When
        // growing, this loop does nothing.
        for (int slot = count; slot < chart_->chart().symbolCount(); ++slot) {
            chart_->chart().ClearSymbol(slot);
        }
        chart_->chart().SetSymbolCount(count);
        repaintRequested_ = true;
    }
}

namespace {
// Copies the context for the symbol code. The friend test is applied per target by the caller, and
// targetMonitor is not copied.
SymbolExtras extrasOf(const ChartPage::SymbolContext& c) {
    SymbolExtras e;
    e.ownShipNoFix = c.ownShipNoFix;
    e.cpaLimit = c.cpaLimit;
    e.tcpaLimit = c.tcpaLimit;
    e.now = c.now;
    return e;
}
}  // namespace

void ChartPage::updateSymbol(const TargetTable& table, int slot, const SymbolContext& context) {
    if (slot < 0 || static_cast<std::size_t>(slot) >= table.count) {
        return;
    }
    // The selection follows the lists, which the main window sets after the refresh.
    if (tools_ != nullptr) tools_->recordTarget(slot);
    SymbolExtras extras = extrasOf(context);
    // An empty friend function counts as no friends and is never called.
    extras.isFriend = context.isFriend && context.isFriend(table.slots[static_cast<std::size_t>(slot)].mmsi);
    // A repaint and a new tooltip follow only when the symbol really changed.
    if (ApplyTargetSymbol(chart_->chart(), table, slot, extras, true)) {
        chart_->setSymbolToolTip(slot, SymbolToolTip(table.slots[static_cast<std::size_t>(slot)]));
        repaintRequested_ = true;
    }
}

void ChartPage::updateLostMarks(const TargetTable& table, const SymbolContext& context) {
    const SymbolExtras extras = extrasOf(context);
    // The loop starts at 1, so the own ship never takes a lost mark. Only visible symbols whose
    // lost flag differs are redone.
    for (std::size_t slot = 1; slot < table.count; ++slot) {
        const bool lost = SymbolInputs(table.slots[slot], static_cast<int>(slot), extras).flag(SymbolFlag::Lost);
        if (chart_->chart().symbolVisible(static_cast<int>(slot)) &&
            chart_->chart().symbol(static_cast<int>(slot)).flag(SymbolFlag::Lost) != lost) {
            updateSymbol(table, static_cast<int>(slot), context);
        }
    }
}

void ChartPage::selectSymbol(int slot) {
    if (chart_->chart().selectedSymbol() != slot) {
        // A negative slot clears the selection, so -1 means that no symbol is highlighted.
        if (slot < 0) {
            chart_->chart().ClearSelection();
        } else {
            chart_->chart().SelectSymbol(slot);
        }
        chart_->update();
        repaintRequested_ = true;
    }
}

void ChartPage::updateMonitoredMark(const TargetTable& table, int slot) {
    // Slot 0, the own ship, never carries a monitored mark.
    if (slot < 1 || static_cast<std::size_t>(slot) >= table.count) {
        return;
    }
    const TargetRecord& target = table.slots[static_cast<std::size_t>(slot)];
    // Any nonzero byte counts as monitored.
    chart_->chart().SetSymbolMonitored(slot, target.monitored != 0);
    chart_->setSymbolToolTip(slot, SymbolToolTip(target));
    chart_->update();
}

void ChartPage::setMonitoredOnly(bool on) {
    chart_->chart().SetMonitoredOnly(on);
    chart_->update();
}

void ChartPage::repaintIfRequested() {
    if (tools_ != nullptr) tools_->tick();
    // A moved view is handled here, before the repaint test, so its new placement shows in this
    // same tick.
    chart_->ProcessViewMoved();
    if (repaintRequested_ || chart_->chart().chartDirty()) {
        chart_->update();
    }
    // The flag is reset on every tick, so requests from one tick are merged into at most one
    // repaint.
    repaintRequested_ = false;
}

}  // namespace corvane
