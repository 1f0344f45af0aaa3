/*
 * Keeps the own-ship reference position and where it came from. start places the chart but sets no
 * source. takeFix accepts any on-Earth fix, and takeManual accepts a position only while no fix is
 * valid. measureCpa writes a target's CPA and TCPA only when the source is manual.
 */
#include "OwnShipReference.h"

#include "Geodesy.h"
#include "TargetTable.h"

#include <cmath>

namespace corvane {

namespace {
bool onEarth(double longitude, double latitude) {
    return std::abs(longitude) <= 180 && std::abs(latitude) <= 90;
}
}  // namespace

void OwnShipReference::start(double longitude, double latitude) {
    lon = longitude;
    lat = latitude;
    course = 0;
    source = ReferenceSource::None;
}

void OwnShipReference::takeFix(double longitude, double latitude, double cog) {
    // An off-Earth fix is ignored, and the previous reference and source stay as they were.
    if (!onEarth(longitude, latitude)) return;
    lon = longitude;
    lat = latitude;
    course = cog;
    source = ReferenceSource::Fix;
}

bool OwnShipReference::takeManual(double longitude, double latitude, double cog, bool fixValid) {
    // It is refused while a fix is valid, or when the position is off Earth. In both cases nothing
    // is changed and false is returned.
    if (fixValid || !onEarth(longitude, latitude)) return false;
    lon = longitude;
    lat = latitude;
    course = cog;
    source = ReferenceSource::Manual;
    return true;
}

void OwnShipReference::measureCpa(TargetRecord& target) const {
    if (source != ReferenceSource::Manual) return;
    // A target without a usable position or motion gets cpa -1 and tcpa 0.
    if (!onEarth(target.longitude, target.latitude) || !motionValid(target.sog, target.cog)) {
        target.cpa = -1.0F;
        target.tcpa = 0.0F;
        return;
    }
    // A NaN course, or one outside [0, 360), is replaced by 0. The own speed is passed as 0.
    const float cog = std::isfinite(course) && course >= 0 && course < 360 ? static_cast<float>(course) : 0.0F;
    const CpaResult r = computeCpa(static_cast<float>(lat), static_cast<float>(lon), 0.0F, cog, target.latitude,
                                   target.longitude, target.sog, target.cog);
    target.cpa = r.cpa;
    target.tcpa = r.tcpa;
}

}  // namespace corvane
