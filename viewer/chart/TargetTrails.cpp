// Target trails: recording by the own-track rule, the bounded store, the fading line.
#include "TargetTrails.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "Geodesy.h"
#include "TargetTable.h"

namespace corvane {

// Appends a report to a trail under the recording rule. The head always takes the newest position,
// so the drawn line reaches the station even between kept points.
void TargetTrails::add(Trail& t, double lon, double lat, std::uint32_t now) const {
    const Point here{static_cast<float>(lon), static_cast<float>(lat), now};
    // A time earlier than the newest kept point would make the unsigned age subtractions below
    // wrap to huge values, so the trail is dropped and starts over from this point.
    if (!t.points.empty() && now < t.points.back().time) t.points.clear();   // the clock went back
    if (!t.points.empty()) {
        const Point& last = t.points.back();
        const double nm = midLatitudeKm(last.lon, last.lat, here.lon, here.lat) * geodesy::kNmPerKm;
        // The negated comparison also treats a NaN distance as too short. A point is skipped only
        // when it is both closer than minDistanceNm and younger than maxIntervalSeconds: 0.02 nm
        // after 30 s is skipped, while 0.02 nm after 60 s is kept.
        if (!(nm >= rule.minDistanceNm) && now - last.time < rule.maxIntervalSeconds) {
            t.head = here;
            return;
        }
    }
    // After the append, the front is trimmed until at most kMaxPoints remain and none is older
    // than kKeepSeconds. The new point has age 0, so it always survives.
    t.points.push_back(here);
    while (t.points.size() > kMaxPoints || (now - t.points.front().time > kKeepSeconds)) t.points.pop_front();
    t.head = here;
}

void TargetTrails::record(std::uint32_t mmsi, int slot, double lon, double lat, std::uint32_t now) {
    // The negated tests reject NaN coordinates as well as out-of-range ones.
    if (!(std::abs(lon) <= 180) || !(std::abs(lat) <= 90)) return;
    auto it = trails_.find(mmsi);
    if (it == trails_.end()) {
        // A full store takes no new station until the next clean-up makes room.
        if (trails_.size() >= kMaxStations) return;
        it = trails_.emplace(mmsi, Trail{}).first;
    }
    // The slot is refreshed on every report, so paint's shown(slot) test follows a station that
    // has moved to another table slot.
    it->second.slot = slot;
    add(it->second, lon, lat, now);
}

void TargetTrails::recordOwn(double lon, double lat, std::uint32_t now) {
    if (!(std::abs(lon) <= 180) || !(std::abs(lat) <= 90)) return;
    own_.slot = 0;
    add(own_, lon, lat, now);
}

// Slot 0 is left out of the scan, so only the MMSIs of table slots 1 to count-1 keep their trails;
// the own track lives in own_ and is only trimmed.
void TargetTrails::retain(const TargetTable& table, std::uint32_t now) {
    std::unordered_set<std::uint32_t> present;
    present.reserve(table.count);
    // The second bound stops a count larger than the slot array from reading past it.
    for (std::size_t i = 1; i < table.count && i < table.slots.size(); ++i) present.insert(table.slots[i].mmsi);
    for (auto it = trails_.begin(); it != trails_.end();) {
        if (present.count(it->first) == 0) {
            it = trails_.erase(it);
            continue;
        }
        // Trimming only from the front relies on points being oldest first. A front point stamped
        // after now is dropped as well.
        auto& pts = it->second.points;
        while (!pts.empty() && (now < pts.front().time || now - pts.front().time > kKeepSeconds)) pts.pop_front();
        ++it;
    }
    while (!own_.points.empty() && (now < own_.points.front().time || now - own_.points.front().time > kKeepSeconds)) {
        own_.points.pop_front();
    }
}

void TargetTrails::clear() {
    trails_.clear();
    own_ = Trail{};
}

const TargetTrails::Trail* TargetTrails::trail(std::uint32_t mmsi) const {
    const auto it = trails_.find(mmsi);
    return it == trails_.end() ? nullptr : &it->second;
}

std::size_t TargetTrails::pointCount() const {
    std::size_t n = own_.points.size();
    for (const auto& [mmsi, t] : trails_) n += t.points.size();
    return n;
}

void TargetTrails::paintTrail(QPainter& p, const CAxisData& axis, const Trail& t, const QColor& colour,
                              std::uint32_t from, std::uint32_t now) {
    if (t.points.empty()) return;
    // At least 1 s, so age / window never divides by zero when from equals now.
    const double window = std::max<double>(now - from, 1);
    // Alpha from faint at the trail's start to full at the station.
    auto alphaAt = [&](std::uint32_t time) {
        // Alpha runs from 40 at the window start to 255 at now. Example: a 12-minute window (720
        // s) and a point 360 s old give 40 + 215 × 0.5 = 147.5, rounded to 148.
        const double age = time >= now ? 0.0 : static_cast<double>(now - time);
        return static_cast<int>(std::lround(40 + 215 * std::clamp(1.0 - age / window, 0.0, 1.0)));
    };
    const auto screen = [&axis](const Point& pt) {
        const ScreenPoint s = axis.GeoToScreen(axis.UnwrapLongitude(pt.lon), pt.lat);
        return QPoint(s.x, s.y);
    };
    // The room spans three view widths and heights, centred on the view. A segment is drawn when
    // either end lies inside it, so lines that run out of view still show while far-off ones are
    // skipped.
    const QRect room(-axis.width, -axis.height, 3 * axis.width, 3 * axis.height);
    bool have = false;
    QPoint previous;
    auto segmentTo = [&](const Point& pt) {
        const QPoint here = screen(pt);
        // A segment whose ends fall on the same pixel is not drawn, but previous still moves on to
        // it.
        if (have && here != previous && (room.contains(previous) || room.contains(here))) {
            QColor c = colour;
            // Each segment takes the alpha of its newer end.
            c.setAlpha(alphaAt(pt.time));
            p.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(previous, here);
        }
        previous = here;
        have = true;
    };
    for (const Point& pt : t.points) {
        // The first point inside the window only starts the line and draws no segment.
        if (pt.time < from) continue;
        segmentTo(pt);
    }
    // The head is joined only when at least one point lies in the window.
    if (have) segmentTo(t.head);
}

void TargetTrails::paint(QPainter& p, const CAxisData& axis, const DisplayPalette& palette, int minutes,
                         std::uint32_t now, const std::function<bool(int slot)>& shown) const {
    if (minutes <= 0) return;
    const std::uint32_t span = static_cast<std::uint32_t>(minutes) * 60U;
    // from clamps at 0, because now - span would wrap when now is smaller than span.
    const std::uint32_t from = now > span ? now - span : 0;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(Qt::NoBrush);
    for (const auto& [mmsi, t] : trails_) {
        // An empty shown function draws every trail.
        if (shown && !shown(t.slot)) continue;
        paintTrail(p, axis, t, palette[PaletteRole::Trail], from, now);
    }
    // The own track is drawn last, so it lies on top of the target trails.
    paintTrail(p, axis, own_, palette[PaletteRole::Track], from, now);   // the own ship in its track colour
    p.restore();
}

}  // namespace corvane
