// Chart state and paint. Symbols are light objects painted by the chart over grid and rings, at the
// place a 31 x 31 control would have: 2 pixels right of and below the position's point.
#include "TPaintChart.h"

#include "Geodesy.h"

#include <QPainter>

#include <algorithm>
#include <bit>
#include <cmath>

namespace corvane {
namespace {

// Positions with either bound exceeded fail here, including the 181/91 that ClearSymbol writes, so
// a cleared slot stays hidden; the bounds are inclusive, so longitude 180 and latitude ±90 count
// as valid.
bool validPosition(double lon, double lat) { return std::abs(lon) <= 180 && std::abs(lat) <= 90; }

}  // namespace

// The sea layer gets the same palette and the program folder. The view axis is 1 x 1 until
// SetViewSize or the first Paint gives it a real size.
TPaintChart::TPaintChart(const DisplayPalette& palette, QString programFolder)
    : palette_(palette), sea_(palette, std::move(programFolder)) {
    axis_.setSize(1, 1);
}

// The view moved, so the sea image must be redrawn at the next Paint; both flags are set together.
void TPaintChart::moved() {
    chartDirty_ = true;
    viewMoved_ = true;
}

void TPaintChart::SetViewSize(int width, int height) {
    axis_.setSize(width, height);
    chartDirty_ = true;
}

void TPaintChart::SetScaleLevel(int level) {
    if (!axis_.setScaleLevel(level)) return;
    chartDirty_ = true;
}

// When the axis refuses the centre, neither flag is set and the chart keeps its current image.
bool TPaintChart::SetCentre(double lon, double lat) {
    if (!axis_.setCentre(lon, lat)) return false;
    moved();
    return true;
}

// Only the latitude is checked; the comparison form also rejects NaN, and the longitude is stored
// as given. The return value compares the new screen point with lastOwnPoint_ before PlaceSymbol
// runs. For example, x 103 against a last x of 100 differs by 3, which is more than 2, so the
// caller is told to repaint.
bool TPaintChart::SetOwnShip(double lon, double lat, double cog) {
    if (!(lat >= -90 && lat <= 90)) return false;
    ownLon_ = lon;
    ownLat_ = lat;
    ownCog_ = cog;
    slots_[0].lon = static_cast<float>(lon);
    slots_[0].lat = static_cast<float>(lat);
    const ScreenPoint now = axis_.GeoToScreen(axis_.UnwrapLongitude(lon), lat);
    const bool repaint = std::abs(now.x - lastOwnPoint_.x) > 2 || std::abs(now.y - lastOwnPoint_.y) > 2;
    PlaceSymbol(0);
    return repaint;
}

void TPaintChart::SetCenterView(bool on) {
    centerView_ = on;
    if (on) CentreOnShips();
}

// The own ship's position, when known, is the target. Otherwise the target is the middle of the
// box around every slot with a position, and the view moves there only when that middle lies
// farther (midLatitudeKm) from the current centre than one ring interval. For example, with a ring
// of 6 and a distance of 4 the view stays put.
void TPaintChart::CentreOnShips() {
    if (symbolCount_ < 1) return;
    double lon = 0;
    double lat = 0;
    // Only the upper bounds are tested: they are enough to tell a cleared slot (181, 91) from a
    // placed one.
    const bool ownKnown = slots_[0].lon <= 180 && slots_[0].lat <= 90;
    if (ownKnown) {
        lon = slots_[0].lon;
        lat = slots_[0].lat;
    } else {
        double minLon = 1e9, maxLon = -1e9, minLat = 1e9, maxLat = -1e9;
        bool any = false;
        for (int i = 0; i < symbolCount_; ++i) {
            const Slot& s = slots_[static_cast<std::size_t>(i)];
            if (!(s.lon <= 180 && s.lat <= 90)) continue;
            any = true;
            minLon = std::min<double>(minLon, s.lon);
            maxLon = std::max<double>(maxLon, s.lon);
            minLat = std::min<double>(minLat, s.lat);
            maxLat = std::max<double>(maxLat, s.lat);
        }
        if (!any) return;
        lon = (minLon + maxLon) / 2;
        lat = (minLat + maxLat) / 2;
        const double km = midLatitudeKm(static_cast<float>(lon), static_cast<float>(lat), static_cast<float>(axis_.centreLon),
                                        static_cast<float>(axis_.centreLat));
        // The two sides are compared in their own units as the code stands, with no conversion.
        if (static_cast<double>(axis_.ringInterval()) > km) return;
    }
    if (!(lat >= -90 && lat <= 90)) return;
    // The middle of the targets is where the view goes, not where the own ship is: without a
    // position of its own the own ship is not moved there.
    if (ownKnown) {
        ownLon_ = lon;
        ownLat_ = lat;
        // A course of 360 is stored for the own ship when it is moved here.
        ownCog_ = 360;
        PlaceSymbol(0);
    }
    // The centre keeps the latitude limit of the level, as every centre the view takes does:
    // following a ship far north at a wide level must not turn the view over the pole.
    if (axis_.setCentre(lon, ClampCentreLatitude(lat, axis_.scaleLevel))) moved();
}

// The new flags replace the old ones, but the Selected bit is carried over, because only
// SelectSymbol and ClearSelection change it.
void TPaintChart::SetSymbol(int slot, double lon, double lat, float heading, float cog, const ShipSymbolState& flags) {
    if (!slotValid(slot)) return;
    Slot& s = slots_[static_cast<std::size_t>(slot)];
    s.lon = static_cast<float>(lon);
    s.lat = static_cast<float>(lat);
    const bool selected = s.state.flag(SymbolFlag::Selected);
    s.state = flags;
    s.state.heading = heading;
    s.state.cog = cog;
    s.state.setFlag(SymbolFlag::Selected, selected);
    PlaceSymbol(slot);
}

void TPaintChart::SetSymbolFlag(int slot, SymbolFlag flag, bool on) {
    if (!slotValid(slot)) return;
    slots_[static_cast<std::size_t>(slot)].state.setFlag(flag, on);
    // PlaceSymbol reads only the position, the monitored mark and SartMob, so changing Dangerous
    // does not change placement.
    if (flag != SymbolFlag::Dangerous) PlaceSymbol(slot);
}

void TPaintChart::SetSymbolMonitored(int slot, bool monitored) {
    if (!slotValid(slot)) return;
    slots_[static_cast<std::size_t>(slot)].monitored = monitored;
    PlaceSymbol(slot);
}

// Unlike HideSymbol, this forgets the position. Every later PlaceSymbol keeps the slot hidden;
// slot 0 is the exception and falls back to the own ship's stored position.
void TPaintChart::ClearSymbol(int slot) {
    if (!slotValid(slot)) return;
    Slot& s = slots_[static_cast<std::size_t>(slot)];
    s.lon = 181;
    s.lat = 91;
    s.visible = false;
}

void TPaintChart::HideSymbol(int slot) {
    if (!slotValid(slot)) return;
    slots_[static_cast<std::size_t>(slot)].visible = false;
}

// The previous selection loses its flag first, so at most one slot holds Selected at a time, even
// when the same slot is selected again.
void TPaintChart::SelectSymbol(int slot) {
    if (!slotValid(slot)) return;
    const int previous = selected_;
    if (slotValid(previous)) slots_[static_cast<std::size_t>(previous)].state.setFlag(SymbolFlag::Selected, false);
    selected_ = slot;
    slots_[static_cast<std::size_t>(slot)].state.setFlag(SymbolFlag::Selected, true);
    if (slotValid(previous)) PlaceSymbol(previous);
    PlaceSymbol(slot);
}

void TPaintChart::ClearSelection() {
    const int previous = selected_;
    selected_ = -1;
    if (!slotValid(previous)) return;
    slots_[static_cast<std::size_t>(previous)].state.setFlag(SymbolFlag::Selected, false);
    PlaceSymbol(previous);
}

void TPaintChart::SetSymbolCount(int count) { symbolCount_ = std::clamp(count, 0, kSymbolSlots); }

// Slot 0 is always visible, drawn at the stored own ship position when its slot has none. The top
// left puts the symbol's centre 2 pixels right of and below the point: with a size of 31, a point
// at (100, 50) gives (87, 37).
void TPaintChart::PlaceSymbol(int slot) {
    if (!slotValid(slot)) return;
    Slot& s = slots_[static_cast<std::size_t>(slot)];
    double lon = s.lon;
    double lat = s.lat;
    bool visible = validPosition(lon, lat);
    if (slot == 0) {
        visible = true;
        if (!validPosition(lon, lat)) {
            lon = ownLon_;
            lat = ownLat_;
        }
    }
    const ScreenPoint p = axis_.GeoToScreen(axis_.UnwrapLongitude(lon), lat);
    s.topLeft = QPoint(p.x - kSymbolSize / 2 + 2, p.y - kSymbolSize / 2 + 2);
    // The monitored-only view never hides a man overboard or a SART: they are everyone's concern.
    if (monitoredOnly_ && slot != 0 && !s.monitored && !s.state.flag(SymbolFlag::SartMob)) visible = false;
    s.visible = visible;
}

// Placement depends on the axis, so any change of centre, level or size needs this before symbols
// are drawn or hit-tested.
void TPaintChart::PlaceSymbols(int from) {
    for (int i = std::max(from, 0); i < symbolCount_; ++i) PlaceSymbol(i);
}

// A slot number out of range reads slot 0 instead of failing.
const ShipSymbolState& TPaintChart::symbol(int slot) const {
    return slots_[static_cast<std::size_t>(slotValid(slot) ? slot : 0)].state;
}

bool TPaintChart::symbolVisible(int slot) const {
    return slotValid(slot) && slot < symbolCount_ && slots_[static_cast<std::size_t>(slot)].visible;
}

QRect TPaintChart::symbolRect(int slot) const {
    if (!slotValid(slot)) return {};
    return QRect(slots_[static_cast<std::size_t>(slot)].topLeft, QSize(kSymbolSize, kSymbolSize));
}

// The search runs from the highest slot down because later slots are painted on top, so the
// topmost symbol under the point wins.
int TPaintChart::SymbolAt(QPoint point) const {
    for (int i = symbolCount_ - 1; i >= 0; --i) {
        if (symbolVisible(i) && symbolRect(i).contains(point)) return i;
    }
    return -1;
}

void TPaintChart::SetMonitoredOnly(bool on) {
    monitoredOnly_ = on;
    PlaceSymbols(0);
}

void TPaintChart::SetNavLayerPainter(NavLayerPainter painter) {
    navPainter_ = std::move(painter);
    navLayerDirty_ = true;
}

// The cache key uses the bit patterns of the floats, so 0 and -0 give separate entries and NaN
// still matches itself. When the cache is full it is emptied completely, so a returned reference
// lasts only until the next call that clears the cache.
const QImage& TPaintChart::symbolImage(const ShipSymbolState& s) {
    std::uint32_t flags = 0;
    for (std::size_t i = 0; i < kSymbolFlagCount; ++i) flags |= (s.flags[i] != 0 ? 1u : 0u) << i;
    const SymbolKey key{std::bit_cast<std::uint32_t>(s.heading), std::bit_cast<std::uint32_t>(s.cog),
                        std::bit_cast<std::uint32_t>(s.viewRotation), flags};
    auto it = symbolCache_.find(key);
    if (it != symbolCache_.end()) return it->second;
    if (symbolCache_.size() >= kSymbolCacheLimit) symbolCache_.clear();
    QImage img(kSymbolSize, kSymbolSize, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        // The painter must end before the image is moved into the cache.
        QPainter ip(&img);
        PaintShipSymbol(ip, QPoint(0, 0), s, palette_);
    }
    return symbolCache_.emplace(key, std::move(img)).first->second;
}

// The sea image is redrawn only when the view changed. The navigation layer is repainted whenever
// either layer is dirty, and is released when no painter is set. The drawing order is sea,
// navigation, grid, rings, the caller's layers and then the symbols, and it decides what covers
// what.
void TPaintChart::Paint(QPainter& p, QSize size) {
    const int w = std::max(size.width(), 1);
    const int h = std::max(size.height(), 1);
    if (w != axis_.width || h != axis_.height) {
        axis_.setSize(w, h);
        chartDirty_ = true;
    } else {
        axis_.computeBounds();
    }
    if (chartDirty_ || navLayerDirty_) {
        if (chartDirty_) {
            chartDirty_ = false;
            sea_.Resize(w, h);
            // The sea layer's axis copies the view's centre, level and size, so the coastline
            // lines up with the symbols and grid drawn on the view axis.
            CAxisData& sa = sea_.axis();
            sa.centreLon = axis_.centreLon;
            sa.centreLat = axis_.centreLat;
            sa.scaleLevel = axis_.scaleLevel;
            sa.setSize(w, h);
            sea_.Redraw();
        }
        navLayerDirty_ = false;
        if (navPainter_) {
            if (navLayer_.size() != QSize(w, h)) navLayer_ = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
            navLayer_.fill(Qt::transparent);
            QPainter np(&navLayer_);
            navPainter_(np, axis_);
        } else {
            navLayer_ = QImage();
        }
    }
    p.drawImage(0, 0, sea_.image());
    if (!navLayer_.isNull()) p.drawImage(0, 0, navLayer_);
    if (grid_) DrawGrid(p, axis_, palette_, GridOptions{gridSuppressed_});
    if (rangeRings_) DrawRings(p, axis_, palette_, ownLon_, ownLat_, lastOwnPoint_);
    if (underSymbols_) underSymbols_(p, axis_);
    // Symbols are placed again on every paint so that they follow the axis as computed above.
    PlaceSymbols(0);
    if (targetsUnder_) targetsUnder_(p, axis_);
    const QRect bounds(0, 0, w, h);
    for (int i = 0; i < symbolCount_; ++i) {
        const Slot& s = slots_[static_cast<std::size_t>(i)];
        // A symbol whose rectangle misses the image is skipped, and its cached image is never
        // built.
        if (!s.visible || !bounds.intersects(QRect(s.topLeft, QSize(kSymbolSize, kSymbolSize)))) continue;
        p.drawImage(s.topLeft, symbolImage(s.state));
    }
    if (targetsOver_) targetsOver_(p, axis_);
    if (overSymbols_) overSymbols_(p, axis_);
}

}  // namespace corvane
