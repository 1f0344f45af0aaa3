// Mouse on the chart: a drag pans at release, a double-click centres, a click on a symbol selects
// it, the wheel zooms. Centres chosen by the user pass ClampCentreLatitude.
#include "ChartWidget.h"

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

namespace corvane {

// Draws the chart model into a widget and turns mouse input into view changes. A drag pans when
// the button is released, a double-click centres, a press on a symbol selects it, and the wheel
// steps the scale level. Each level change goes through TrackBarScaleChange. ChartScaleBar sets
// the slider from scaleLevelChanged, and the slider's valueChanged comes back into
// TrackBarScaleChange, where the early return ends the loop. Each centre chosen by the user goes
// through CentreOnUser, which clamps the latitude to the level's limit, places the symbols and
// emits viewChanged.
ChartWidget::ChartWidget(const DisplayPalette& palette, const QString& programFolder, QWidget* parent)
    : QWidget(parent), chart_(palette, programFolder) {
    // Set because the chart's Paint is relied on to cover the whole widget, so Qt does not clear
    // the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Mouse tracking makes pointerMoved fire without a button held, which drives the coordinate
    // label and the range tool.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Sizes are kept at least 1 px, since the widget can be empty while it is being built.
    chart_.SetViewSize(std::max(width(), 1), std::max(height(), 1));
    // The slider position starts in step with the level, so the first call with that position
    // returns early.
    lastTrackPosition_ = kScaleLevels - 1 - chart_.scaleLevel();
}

void ChartWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    chart_.Paint(p, size());
    // An empty sea is a claim on a navigation display: when the chart data could not be used the
    // chart says so, over everything, until the data are there again.
    const QString notice = dataNotice();
    if (notice.isEmpty()) return;
    QFont font = p.font();
    font.setBold(true);
    p.setFont(font);
    // The text sits 16 px inside the widget and the framed box grows it back by 8 px, so the box
    // stays inside an 8 px margin.
    const int margin = 8;
    const QRect room = rect().adjusted(margin, margin, -margin, -margin);
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    const QRect text = p.boundingRect(room.adjusted(margin, margin, -margin, -margin), flags, notice);
    const QRect box = text.adjusted(-margin, -margin, margin, margin);
    p.setPen(QPen(QColor(0xB0, 0x00, 0x00), 2));
    p.setBrush(QColor(0xFF, 0xF0, 0xC0));
    p.drawRect(box);
    p.setPen(QColor(0x80, 0x00, 0x00));
    p.drawText(text, flags, notice);
}

void ChartWidget::setNoticeTexts(const QString& missing, const QString& damaged) {
    noticeMissing_ = missing;
    noticeDamaged_ = damaged;
    update();
}

void ChartWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    chart_.SetViewSize(width(), height());
    chart_.PlaceSymbols(0);
    update();
}

bool ChartWidget::CentreOnUser(double lon, double lat) {
    if (!chart_.SetCentre(lon, ClampCentreLatitude(lat, chart_.scaleLevel()))) return false;
    chart_.PlaceSymbols(0);
    update();
    Q_EMIT viewChanged();
    return true;
}

void ChartWidget::TrackBarScaleChange(int position) {
    position = std::clamp(position, 0, kScaleLevels - 1);
    // Nothing happens when the position and the level already agree, which ends the loop through
    // the scale bar's slider.
    if (position == lastTrackPosition_ && kScaleLevels - 1 - position == chart_.scaleLevel()) return;
    lastTrackPosition_ = position;
    chart_.SetScaleLevel(kScaleLevels - 1 - position);
    const GeoPosition c = chart_.centre();
    // After a level change the centre is clamped to the new level's latitude limit. A centre
    // outside ±90 is left alone.
    if (std::abs(c.lat) <= 90) chart_.SetCentre(c.lon, ClampCentreLatitude(c.lat, chart_.scaleLevel()));
    chart_.PlaceSymbols(0);
    update();
    Q_EMIT scaleLevelChanged(chart_.scaleLevel());
    Q_EMIT viewChanged();
}

void ChartWidget::ZoomIn() {
    const int position = kScaleLevels - 1 - chart_.scaleLevel();
    // Zooming in lowers the slider position, which raises the level by one; at position 0 nothing
    // happens.
    if (position > 0) TrackBarScaleChange(position - 1);
}

void ChartWidget::ZoomOut() {
    const int position = kScaleLevels - 1 - chart_.scaleLevel();
    if (position < kScaleLevels - 1) TrackBarScaleChange(position + 1);
}

bool ChartWidget::ProcessViewMoved() {
    if (!chart_.viewMoved()) return false;
    if (chart_.centerView()) chart_.CentreOnShips();
    update();
    // The flag is cleared before the symbols are placed, so the move is handled once. The return
    // value tells callers that a repaint followed.
    chart_.clearViewMoved();
    chart_.PlaceSymbols(0);
    return true;
}

void ChartWidget::setSymbolToolTip(int slot, const QString& text) {
    if (slot >= 0 && slot < kSymbolSlots) toolTips_[static_cast<std::size_t>(slot)] = text;
}

QString ChartWidget::symbolToolTip(int slot) const {
    return slot >= 0 && slot < kSymbolSlots ? toolTips_[static_cast<std::size_t>(slot)] : QString();
}

QString ChartWidget::hoverText(int slot) const {
    if (slot < 0 || slot >= kSymbolSlots) return {};
    const QString asked = toolTipProvider_ ? toolTipProvider_(slot) : QString();
    // A provider's text takes precedence; when it is empty, the stored tooltip of the slot is
    // used.
    return asked.isEmpty() ? toolTips_[static_cast<std::size_t>(slot)] : asked;
}

void ChartWidget::mousePressEvent(QMouseEvent* event) {
    downPoint_ = event->position().toPoint();
    // This signal moves the keyboard focus to the scale slider.
    Q_EMIT chartPressed();
    const int slot = chart_.SymbolAt(downPoint_);
    if (slot >= 0) {
        if (event->button() == Qt::LeftButton) {
            chart_.SelectSymbol(slot);
            update();
            Q_EMIT symbolClicked(slot);
        } else if (event->button() == Qt::RightButton && slot != 0) {
            Q_EMIT symbolContextMenuRequested(slot, event->globalPosition().toPoint());
        }
        return;   // a symbol takes the press: no pan starts on it
    }
    pressed_ = true;
}

void ChartWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pt = event->position().toPoint();
    const GeoPosition g = chart_.ScreenToGeo(pt.x(), pt.y());
    Q_EMIT pointerMoved(g.lon, g.lat);
    setCursor(pressed_ && event->buttons() != Qt::NoButton ? Qt::ClosedHandCursor : Qt::ArrowCursor);
}

void ChartWidget::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint up = event->position().toPoint();
    if (pressed_) {
        pressed_ = false;
        if (up != downPoint_) {
            const CAxisData& a = chart_.axis();
            const GeoPosition c = chart_.centre();
            // The pan moves the centre against the drag. At 50 px per degree, dragging 100 px to
            // the right moves the centre 2 degrees west, and dragging 100 px down moves it 2
            // degrees north.
            const double lon = c.lon + (downPoint_.x() - up.x()) / a.pxPerDegLon;
            const double lat = c.lat + (up.y() - downPoint_.y()) / a.pxPerDegLat;
            if (chart_.centerView()) {
                chart_.SetCenterView(false);
                Q_EMIT centerViewSwitchedOff();
            }
            // A pan switches Center View off first, so the next tick does not pull the view back
            // to the ships.
            CentreOnUser(lon, lat);
            downPoint_ = up;
            Q_EMIT viewMovedByUser();
        } else if (event->button() == Qt::RightButton) {
            const GeoPosition g = chart_.ScreenToGeo(up.x(), up.y());
            Q_EMIT chartContextMenuRequested(event->globalPosition().toPoint(), g.lon, g.lat);
        }
    }
    setCursor(Qt::ArrowCursor);
}

void ChartWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint pt = event->position().toPoint();
    const int slot = chart_.SymbolAt(pt);
    // The double-click's own position is the last down point (its first press may not reach us).
    QPoint target = pt;
    downPoint_ = pt;
    // On a symbol, the view centres on the symbol's rectangle rather than on the exact click
    // point.
    if (slot >= 0) target = chart_.symbolRect(slot).center();
    chart_.SetCenterView(false);
    Q_EMIT centerViewSwitchedOff();
    const GeoPosition g = chart_.ScreenToGeo(target.x(), target.y());
    CentreOnUser(g.lon, g.lat);
    // Cleared so that the release after the double-click does not pan.
    pressed_ = false;
    if (slot > 0) Q_EMIT symbolDoubleClicked(slot);
}

void ChartWidget::wheelEvent(QWheelEvent* event) {
    // Touchpads and fine wheels send parts of a notch (120 eighths of a degree): they add up, and
    // every whole notch is one level. A turn the other way starts the count afresh.
    const int delta = event->angleDelta().y();
    // With a notch of 120, two deltas of 60 add up to 120, which is one ZoomIn with 0 left over. A
    // later -30 first resets the count to 0 and then keeps -30, because the division truncates
    // toward zero.
    if ((delta > 0 && wheelRest_ < 0) || (delta < 0 && wheelRest_ > 0)) wheelRest_ = 0;
    wheelRest_ += delta;
    const int steps = wheelRest_ / kWheelNotch;
    wheelRest_ -= steps * kWheelNotch;
    for (int i = 0; i < std::abs(steps); ++i) {
        if (steps > 0) ZoomIn();
        else ZoomOut();
    }
    event->accept();
}

void ChartWidget::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    Q_EMIT pointerLeft();
}

bool ChartWidget::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int slot = chart_.SymbolAt(help->pos());
        const QString text = hoverText(slot);
        // The symbol's rectangle is passed so Qt hides the tooltip once the pointer leaves the
        // symbol.
        if (slot >= 0 && !text.isEmpty()) {
            QToolTip::showText(help->globalPos(), text, this, chart_.symbolRect(slot));
        } else {
            QToolTip::hideText();
            // Ignoring the event while still returning true means QWidget's default tooltip
            // handling does not run.
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

ChartScaleBar::ChartScaleBar(ChartWidget& chart, QWidget* parent)
    : QWidget(parent), chart_(chart), trackBar_(new QSlider(Qt::Horizontal, this)), label_(new QLabel(this)) {
    trackBar_->setObjectName(QStringLiteral("TrackBarScale"));
    label_->setObjectName(QStringLiteral("lblScale"));
    // One slider step is one level, including paging; position 0 is the highest level.
    trackBar_->setRange(0, TPaintChart::scaleLevelCount() - 1);
    trackBar_->setPageStep(1);
    trackBar_->setValue(TPaintChart::scaleLevelCount() - 1 - chart.chart().scaleLevel());
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(trackBar_);
    layout->addWidget(label_);
    UpdateScaleLabel();
    connect(trackBar_, &QSlider::valueChanged, &chart_, &ChartWidget::TrackBarScaleChange);
    connect(&chart_, &ChartWidget::scaleLevelChanged, this, [this](int level) {
        trackBar_->setValue(TPaintChart::scaleLevelCount() - 1 - level);
        UpdateScaleLabel();
    });
    // A press on the chart moves the keyboard focus to the slider, so the arrow keys change the
    // scale.
    connect(&chart_, &ChartWidget::chartPressed, this, [this] { trackBar_->setFocus(); });
}

void ChartScaleBar::UpdateScaleLabel() { label_->setText(ScaleLabelText(chart_.chart().scaleLevel(), unit_)); }

void ChartScaleBar::setUnitText(const QString& unit) {
    // The unit only changes the label text; the interval of the level is unchanged.
    unit_ = unit;
    UpdateScaleLabel();
}

}  // namespace corvane
