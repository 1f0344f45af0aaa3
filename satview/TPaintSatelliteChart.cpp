// The sky plot widget.
#include "TPaintSatelliteChart.h"

#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <vector>

#include "TPaintSatellite.h"

namespace corvane {

// All 32 discs are created up front as children of the chart, which owns them. After construction
// every entry of discs_ is non-null, and every disc starts out hidden.
TPaintSatelliteChart::TPaintSatelliteChart(QWidget* parent) : QWidget(parent) {
    for (int i = 0; i < kDiscs; ++i) {
        discs_[static_cast<std::size_t>(i)] = new TPaintSatellite(i, this);
    }
    setMinimumSize(100, 100);
    // Before the widget is first shown this is its initial size. resizeEvent and place() later
    // bring the map up to date.
    map_.setSize(width(), height());
}

// Any index outside 0..kDiscs-1 returns nullptr, and SetSatellite ignores it.
TPaintSatellite* TPaintSatelliteChart::disc(int index) const {
    return index >= 0 && index < kDiscs ? discs_[static_cast<std::size_t>(index)] : nullptr;
}

void TPaintSatelliteChart::place(TPaintSatellite& d) {
    // A hidden widget gets its resize event only when shown: the map follows the size at once.
    map_.setSize(width(), height());
    const Satellite& s = d.satellite();
    const QPoint c = map_.place(s.elevation, s.azimuth);
    // The map gives the disc's centre, and the disc is moved by its top-left corner. width() is
    // used for both axes because the disc is square. Example: centre (100, 50) with a 20-pixel
    // disc gives the position (90, 40).
    d.move(c.x() - d.width() / 2, c.y() - d.width() / 2);
}

void TPaintSatelliteChart::SetSatellite(int index, int prn, int elevation, int azimuth, bool used) {
    Satellite s;
    s.id = prn;
    s.elevation = elevation;
    s.azimuth = azimuth;
    s.used = used;
    // The constellation comes from constellationOf with the "GP" talker and the number.
    s.system = constellationOf("GP", prn);
    SetSatellite(index, s);
}

void TPaintSatelliteChart::SetSatellite(int index, const Satellite& s) {
    TPaintSatellite* d = disc(index);
    if (d == nullptr) return;
    d->setSatellite(s);
    place(*d);
    // A satellite without a place is still placed and stored, but it is only ever hidden here,
    // never shown.
    if (!s.hasPlace()) d->hide();
}

void TPaintSatelliteChart::HideSatellites(int count) {
    // A count above kDiscs is capped, and a count of zero or less hides nothing.
    for (int i = 0; i < std::min(count, kDiscs); ++i) discs_[static_cast<std::size_t>(i)]->hide();
}

// Clamped to 0..kDiscs, so PlaceAll and render never index outside discs_.
void TPaintSatelliteChart::SetCount(int count) { count_ = std::clamp(count, 0, kDiscs); }

void TPaintSatelliteChart::PlaceAll() {
    // Only the first count_ discs are moved; discs beyond count_ keep their old positions.
    for (int i = 0; i < count_; ++i) place(*discs_[static_cast<std::size_t>(i)]);
}

void TPaintSatelliteChart::SetBackground(const QImage& image) {
    map_.setBackground(image);
    update();
}

void TPaintSatelliteChart::setColours(const SatelliteColours& c) {
    map_.setColours(c);
    // The map and every disc get the same palette, so render() can paint the discs with the map's
    // colours.
    for (auto* d : discs_) d->setColours(c);
    update();
}

int TPaintSatelliteChart::showSatellites(std::span<const Satellite> satellites) {
    std::vector<Satellite> placed;
    placed.reserve(satellites.size());
    for (const Satellite& s : satellites) {
        if (s.hasPlace()) placed.push_back(s);
    }
    if (placed.size() > static_cast<std::size_t>(kDiscs)) {
        // stable_partition moves every used satellite to the front while keeping the list order
        // inside each group. The resize that follows therefore drops unused ones first. Example:
        // with 40 placed satellites of which 5 are used, the 5 used ones and the first 27 unused
        // ones remain.
        std::stable_partition(placed.begin(), placed.end(), [](const Satellite& s) { return s.used; });
        placed.resize(kDiscs);
    }
    // Every disc is hidden first, so discs left over from a longer earlier list do not stay on
    // screen.
    HideSatellites(kDiscs);
    const int n = static_cast<int>(placed.size());
    for (int i = 0; i < n; ++i) {
        SetSatellite(i, placed[static_cast<std::size_t>(i)]);
        discs_[static_cast<std::size_t>(i)]->show();
    }
    // Recording n lets later resizes re-place exactly the discs plotted here.
    SetCount(n);
    update();
    return n;
}

QImage TPaintSatelliteChart::render() {
    // The map is sized from the widget because a hidden widget may not have received its resize
    // event yet.
    map_.setSize(width(), height());
    QImage image(size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    map_.draw(p);
    for (int i = 0; i < count_; ++i) {
        const TPaintSatellite* d = discs_[static_cast<std::size_t>(i)];
        // Hidden discs are skipped. The painter is moved to each disc's position so that
        // paintDisc, which draws at (0, 0), lands where the disc widget sits.
        if (d->isHidden()) continue;
        p.save();
        p.translate(d->pos());
        TPaintSatellite::paintDisc(p, d->satellite(), map_.colours(), d->width());
        p.restore();
    }
    return image;
}

void TPaintSatelliteChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Only the background is painted here; the discs are child widgets and paint themselves.
    map_.draw(p);
}

void TPaintSatelliteChart::resizeEvent(QResizeEvent* event) {
    // The map takes the new size before PlaceAll, so the discs are placed against the new radius
    // and centre.
    map_.setSize(event->size().width(), event->size().height());
    PlaceAll();
    QWidget::resizeEvent(event);
}

}  // namespace corvane
