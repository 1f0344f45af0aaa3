// View > Target Trails and View > Range and Bearing: wiring of the menu, the pointer and the paint.
#include "ChartTools.h"

#include <QAction>
#include <QActionGroup>
#include <QInputDialog>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>

#include "TargetTable.h"
#include "ChartWidget.h"
#include "settings/ViewerSettings.h"
#include "texts/LangTexts.h"

namespace corvane {

// Adds target trails and the range and bearing tool to the chart. It builds their View menu items,
// records positions for the trails and draws both tools through two painters that the chart calls
// during its paint. While the range tool is active, an event filter takes the chart's mouse
// presses, releases, double-clicks and context menus, so the chart widget neither pans, selects
// nor centres. The trail length and the fixed ring are kept in the settings and read back from
// them. placeIn must run before the menu items exist; until then, retranslate and the menu updates
// do nothing.
ChartTools::ChartTools(ChartWidget& chart, const TargetTable& table, ViewerSettings& settings, const LangTexts& texts,
                       std::function<std::uint32_t()> now, QObject* parent)
    : QObject(parent), chart_(chart), table_(table), settings_(settings), texts_(texts), now_(std::move(now)) {
    // The tool starts with the fixed ring stored in the settings.
    tool_.setFixedRing(settings_.fixedRingNm);
    chart_.chart().SetOverlayPainters([this](QPainter& p, const CAxisData& a) { paintUnder(p, a); },
                                      [this](QPainter& p, const CAxisData& a) { paintOver(p, a); });
    // Pointer positions reach the tool only while it is active, so an inactive tool does not
    // repaint the chart on every mouse move.
    connect(&chart_, &ChartWidget::pointerMoved, this, [this](double lon, double lat) {
        if (!tool_.active()) return;
        tool_.setPointer(GeoPosition{lon, lat});
        chart_.update();
    });
    connect(&chart_, &ChartWidget::pointerLeft, this, [this] {
        if (!tool_.active()) return;
        tool_.setPointer(std::nullopt);
        chart_.update();
    });
    // The filter sees the chart's events before ChartWidget's own handlers, which is how the tool
    // takes over the clicks.
    chart_.installEventFilter(this);
    // Escape ends the tool wherever the focus is in the window.
    actEscape_ = new QAction(this);
    actEscape_->setShortcut(QKeySequence(Qt::Key_Escape));
    actEscape_->setShortcutContext(Qt::WindowShortcut);
    // Escape stays disabled until the tool is switched on, so it does not take the key from the
    // rest of the window.
    actEscape_->setEnabled(false);
    chart_.addAction(actEscape_);
    connect(actEscape_, &QAction::triggered, this, [this] { setRangeToolActive(false); });
}

void ChartTools::placeIn(QMenu* viewMenu) {
    viewMenu->addSeparator();
    mnuTrails_ = viewMenu->addMenu(QString());
    mnuTrails_->setObjectName(QStringLiteral("mnuTrails"));
    // A QActionGroup is exclusive by default, so only one trail length is checked at a time.
    auto* group = new QActionGroup(this);
    for (std::size_t i = 0; i < std::size(TargetTrails::kLengths); ++i) {
        QAction* a = mnuTrails_->addAction(QString());
        a->setCheckable(true);
        a->setObjectName(QStringLiteral("mnuTrails%1").arg(TargetTrails::kLengths[i]));
        group->addAction(a);
        const int minutes = TargetTrails::kLengths[i];
        connect(a, &QAction::triggered, this, [this, minutes] { setTrailMinutes(minutes); });
        mnuTrailItems_[i] = a;
    }
    mnuRangeBearing_ = viewMenu->addAction(QString());
    mnuRangeBearing_->setObjectName(QStringLiteral("mnuRangeBearing"));
    mnuRangeBearing_->setCheckable(true);
    connect(mnuRangeBearing_, &QAction::triggered, this, &ChartTools::setRangeToolActive);
    mnuFixedRing_ = viewMenu->addAction(QString());
    mnuFixedRing_->setObjectName(QStringLiteral("mnuFixedRing"));
    connect(mnuFixedRing_, &QAction::triggered, this, &ChartTools::showFixedRingDialog);
    // Checks the stored length in the new menu, then retranslate names the items.
    setTrailMinutes(settings_.trailMinutes);
    retranslate();
}

void ChartTools::retranslate() {
    auto t = [this](const char* key) { return texts_.text("CHART_TOOLS", key); };
    if (mnuTrails_ == nullptr) return;
    mnuTrails_->setTitle(t("Trails"));
    const char* keys[] = {"Trails_Off", "Trails_3", "Trails_6", "Trails_12", "Trails_30"};
    // This checks only that the counts match. The keys must also be in the same order as kLengths.
    static_assert(std::size(keys) == std::size(TargetTrails::kLengths));
    for (std::size_t i = 0; i < std::size(keys); ++i) mnuTrailItems_[i]->setText(t(keys[i]));
    mnuRangeBearing_->setText(t("Range_Bearing"));
    mnuRangeBearing_->setToolTip(t("Hint"));
    mnuFixedRing_->setText(t("Fixed_Ring"));
    if (ringDialog_ != nullptr) {
        // The dialog title is the menu text without its trailing "...".
        ringDialog_->setWindowTitle(mnuFixedRing_->text().remove(QStringLiteral("...")));
        ringDialog_->setLabelText(t("Fixed_Ring_Prompt"));
    }
    chart_.update();
}

void ChartTools::recordTarget(int slot) {
    if (slot < 0 || static_cast<std::size_t>(slot) >= table_.count) return;
    const TargetRecord& r = table_.slots[static_cast<std::size_t>(slot)];
    // The own ship's row is recorded as the own track, not under an MMSI.
    if (slot == 0) {
        recordOwn(r.longitude, r.latitude);
        return;
    }
    trails_.record(r.mmsi, slot, r.longitude, r.latitude, now_());
}

void ChartTools::recordOwn(double lon, double lat) { trails_.recordOwn(lon, lat, now_()); }

void ChartTools::tick() { trails_.retain(table_, now_()); }

bool ChartTools::setTrailMinutes(int minutes) {
    const auto* end = std::end(TargetTrails::kLengths);
    // Only the listed lengths are accepted. For example, 5 is not in the list, so it returns false
    // and the settings are unchanged.
    const auto* it = std::find(std::begin(TargetTrails::kLengths), end, minutes);
    if (it == end) return false;
    settings_.trailMinutes = minutes;
    const auto i = static_cast<std::size_t>(it - std::begin(TargetTrails::kLengths));
    if (mnuTrailItems_[i] != nullptr) mnuTrailItems_[i]->setChecked(true);
    chart_.update();
    return true;
}

int ChartTools::trailMinutes() const { return settings_.trailMinutes; }

void ChartTools::setRangeToolActive(bool on) {
    tool_.setActive(on);
    actEscape_->setEnabled(on);
    if (mnuRangeBearing_ != nullptr) mnuRangeBearing_->setChecked(on);
    chart_.setCursor(on ? Qt::CrossCursor : Qt::ArrowCursor);
    if (on) {
        // If the pointer is already over the chart, the tool starts from it, so a reading shows
        // before the mouse moves.
        const QPoint at = chart_.mapFromGlobal(QCursor::pos());
        if (chart_.rect().contains(at)) {
            const GeoPosition g = chart_.chart().ScreenToGeo(at.x(), at.y());
            tool_.setPointer(g);
        }
    }
    chart_.update();
}

bool ChartTools::setFixedRing(double nm) {
    if (!tool_.setFixedRing(nm)) return false;
    // The tool's value is stored rather than nm, so the settings keep whatever the tool accepted.
    settings_.fixedRingNm = tool_.fixedRing();
    chart_.update();
    return true;
}

QString ChartTools::readingText() const {
    const auto r = tool_.reading(chart_.chart().ownLon(), chart_.chart().ownLat());
    if (!tool_.active() || !r) return {};
    return RangeBearingTool::readingText(*r, texts_.text("CHART_TOOLS", "Range"), texts_.text("CHART_TOOLS", "Bearing"));
}

void ChartTools::showFixedRingDialog() {
    if (ringDialog_ == nullptr) {
        ringDialog_ = new QInputDialog(chart_.window());
        ringDialog_->setObjectName(QStringLiteral("dlgFixedRing"));
        ringDialog_->setInputMode(QInputDialog::DoubleInput);
        ringDialog_->setDoubleRange(0, RangeBearingTool::kMaxRingNm);
        ringDialog_->setDoubleDecimals(2);
        // The dialog is made once and reused. Only an accepted value reaches setFixedRing, and the
        // dialog's range of 0 to kMaxRingNm limits what can be entered.
        connect(ringDialog_, &QInputDialog::doubleValueSelected, this, [this](double nm) { setFixedRing(nm); });
        retranslate();
    }
    ringDialog_->setDoubleValue(tool_.fixedRing());
    ringDialog_->open();
}

bool ChartTools::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &chart_ || !tool_.active()) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        // While the tool is on, clicks belong to it: no panning, no selection.
        pressedAt_ = static_cast<QMouseEvent*>(event)->position().toPoint();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const auto* m = static_cast<QMouseEvent*>(event);
        // A left click counts only when it moves 4 px or less (Manhattan distance). Press
        // (100,100) and release (102,101) measure 3 and set the origin; a release at (110,100)
        // measures 10 and is ignored.
        if (m->button() == Qt::LeftButton && (m->position().toPoint() - pressedAt_).manhattanLength() <= 4) {
            tool_.setOrigin(chart_.chart().ScreenToGeo(pressedAt_.x(), pressedAt_.y()));
        } else if (m->button() == Qt::RightButton) {
            tool_.setOrigin(std::nullopt);   // back to the own ship
        }
        chart_.update();
        return true;
    }
    // Swallowed as well, so a double-click does not centre the chart and no context menu opens
    // while measuring.
    case QEvent::MouseButtonDblClick:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

void ChartTools::paintUnder(QPainter& p, const CAxisData& axis) {
    const int minutes = settings_.trailMinutes;
    // 0 is the Off item, so no trail is drawn.
    if (minutes <= 0) return;
    const TPaintChart& chart = chart_.chart();
    // The trail painter gets the chart's per-slot visibility as a predicate.
    trails_.paint(p, axis, chart.palette(), minutes, now_(), [&chart](int slot) { return chart.symbolVisible(slot); });
}

void ChartTools::paintOver(QPainter& p, const CAxisData& axis) {
    tool_.paint(p, axis, chart_.chart().palette(), chart_.chart().ownLon(), chart_.chart().ownLat(),
                texts_.text("CHART_TOOLS", "Range"), texts_.text("CHART_TOOLS", "Bearing"));
}

}  // namespace corvane
