/*
 * Chooses the chart's scale level on a first start. levelHoldingNearest turns targets into
 * nautical-mile offsets from a centre and returns the narrowest level whose view holds the nearest
 * of them. StartView::step calls it on each tick, centred on the reference or else on the middle
 * of the targets' bounding box. The choice ends for good on the first tick where the chart's level
 * is not the one step last set, or once kSettleSeconds have passed since the first target was
 * heard; the level chosen on that tick is still returned.
 */
#include "StartView.h"

#include "chart/ScaleTable.h"
#include "Geodesy.h"

#include <algorithm>
#include <cmath>

namespace corvane {

namespace {
constexpr int kSymbolHalf = 16;

bool onEarth(const StartPoint& p) { return std::abs(p.lon) <= 180 && std::abs(p.lat) <= 90; }
}  // namespace

std::optional<int> levelHoldingNearest(const std::vector<StartPoint>& targets, StartPoint centre, int width, int height,
                                       int nearest) {
    // The view must be wider and taller than two symbol halves, or no area is left inside the
    // margin.
    if (!onEarth(centre) || width <= 2 * kSymbolHalf || height <= 2 * kSymbolHalf) return std::nullopt;
    // Offsets in nautical miles as the chart projects them: both scale factors taken at the centre.
    const LocalScale scale = localScale(static_cast<float>(centre.lon), static_cast<float>(centre.lat));
    struct Offset {
        double east, north;
    };
    std::vector<Offset> offsets;
    for (const StartPoint& t : targets) {
        if (!onEarth(t)) continue;
        offsets.push_back(Offset{longitudeDelta(centre.lon, t.lon) * scale.nmPerDegreeLon,
                                 (t.lat - centre.lat) * scale.nmPerDegreeLat});
    }
    if (offsets.empty()) return std::nullopt;
    const auto distance = [](const Offset& o) { return std::hypot(o.east, o.north); };
    std::sort(offsets.begin(), offsets.end(), [&](const Offset& a, const Offset& b) { return distance(a) < distance(b); });
    // A `nearest` of zero or less is treated as 1.
    offsets.resize(std::min<std::size_t>(offsets.size(), static_cast<std::size_t>(std::max(nearest, 1))));
    double east = 0, north = 0;
    for (const Offset& o : offsets) {
        // The view is centred, so the largest absolute offset on each axis is what must fit.
        east = std::max(east, std::abs(o.east));
        north = std::max(north, std::abs(o.north));
    }
    // Integer division comes first. For example, a width of 641 gives 320 - 16 = 304 px.
    const double halfW = width / 2 - kSymbolHalf;
    const double halfH = height / 2 - kSymbolHalf;
    // Levels are tried from the narrowest (highest index) downward, and the first that fits is
    // returned. Level 0 is never tested; it is the answer when nothing else fits.
    for (int level = kScaleLevels - 1; level > 0; --level) {
        const double nmPerPixel = static_cast<double>(scaleRow(level).ringInterval) / kRingSpacingPixels;
        // Offsets are converted to pixels at this level's scale, ringInterval nm per
        // kRingSpacingPixels px.
        if (east / nmPerPixel <= halfW && north / nmPerPixel <= halfH) return level;
    }
    return 0;
}

StartView::StartView(bool firstStart, int level) : active_(firstStart), setLevel_(level) {}

std::optional<int> StartView::step(int currentLevel, const std::vector<StartPoint>& targets,
                                   std::optional<StartPoint> reference, int width, int height, std::uint32_t nowSeconds) {
    if (!active_) return std::nullopt;
    // setLevel_ starts at the opening level and is updated only by step, so any other level means
    // the operator changed the scale.
    if (currentLevel != setLevel_) {
        active_ = false;   // the operator chose a scale
        return std::nullopt;
    }
    std::vector<StartPoint> heard;
    for (const StartPoint& t : targets) {
        if (onEarth(t)) heard.push_back(t);
    }
    if (heard.empty()) return std::nullopt;
    // The settle clock starts at the first tick with an on-Earth target. Ticks with no targets do
    // not start it.
    if (!firstHeard_) firstHeard_ = nowSeconds;
    StartPoint centre;
    if (reference) {
        centre = *reference;
    } else {
        // The middle of the targets, where a view without reference goes.
        double minLon = 180, maxLon = -180, minLat = 90, maxLat = -90;
        for (const StartPoint& t : heard) {
            minLon = std::min(minLon, t.lon);
            maxLon = std::max(maxLon, t.lon);
            minLat = std::min(minLat, t.lat);
            maxLat = std::max(maxLat, t.lat);
        }
        centre = StartPoint{(minLon + maxLon) / 2, (minLat + maxLat) / 2};
    }
    // The choice is ended before the level is computed, so this final tick's level is still
    // returned.
    if (nowSeconds >= *firstHeard_ + kSettleSeconds) active_ = false;   // this is the last choice
    const std::optional<int> level = levelHoldingNearest(heard, centre, width, height, kNearestTargets);
    // An unchanged level returns nothing. A new one is recorded in setLevel_ so that the next tick
    // does not mistake it for the operator's choice.
    if (!level || *level == currentLevel) return std::nullopt;
    setLevel_ = *level;
    return level;
}

}  // namespace corvane
