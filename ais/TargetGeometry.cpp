// Range, bearing, CPA and TCPA of one target slot, and the danger test.
#include "TargetGeometry.h"

#include <cmath>

#include "Geodesy.h"

namespace corvane {

bool updateTargetGeometry(TargetTable& table, std::size_t slot, float referenceLon, float referenceLat,
                          float referenceCourse, const GeometryOptions& options) {
    if (slot >= TargetTable::kCapacity) return false;
    TargetRecord& t = table.slots[slot];
    const TargetRecord& own = table.slots[0];

    // Range.
    if (!positionValid(referenceLon, referenceLat) || !positionValid(t.longitude, t.latitude))
        t.range = -1.0f;
    else
        t.range = static_cast<float>(midLatitudeKm(referenceLon, referenceLat, t.longitude, t.latitude) * geodesy::kNmPerKm);

    // Bearing on the raw degree differences. A target without a position has none: 181/91 taken as
    // a place would give a plausible-looking bearing beside a range of -1.
    const bool referenceValid = std::fabs(referenceLon) <= 180.0f && std::fabs(referenceLat) <= 90.0f;
    const bool bearingDefined = referenceValid && positionValid(t.longitude, t.latitude);
    const bool atReference = t.longitude == referenceLon && t.latitude == referenceLat;
    const double angle = std::atan2(static_cast<double>(t.latitude) - referenceLat, longitudeDelta(referenceLon, t.longitude)) *
                         -geodesy::kDegreesPerRadianBearing;
    if (options.bearingMode == BearingMode::True) {
        if (!bearingDefined) {
            t.bearing = geodesy::kBearingNotAvailable;
        } else if (atReference) {
            t.bearing = 0.0f;
        } else {
            double b = angle + 90.0;
            if (b > 360.0) b -= 360.0;
            if (b < 0.0) b += 360.0;
            t.bearing = static_cast<float>(b);
        }
    } else if (!bearingDefined) {
        t.bearing = geodesy::kBearingNotAvailable;
    } else if (!atReference) {
        double b = std::fmod(angle - referenceCourse + 90.0, 360.0);
        if (b < 0.0) b += 360.0;
        if (b >= 360.0) b = 0.0;  // -1e-17 + 360 rounds to 360
        t.bearing = static_cast<float>(b);
    }

    // CPA and TCPA against the own ship.
    if (own.ownPositionValid != 0 && positionValid(own.longitude, own.latitude) && positionValid(t.longitude, t.latitude) &&
        motionValid(own.sog, own.cog) && motionValid(t.sog, t.cog)) {
        const CpaResult r = computeCpa(own.latitude, own.longitude, own.sog, own.cog, t.latitude, t.longitude, t.sog, t.cog);
        t.cpa = r.cpa;
        t.tcpa = r.tcpa;
    } else {
        t.cpa = -1.0f;
        t.tcpa = 0.0f;
    }
    // CPA -1 is "not computed"; a CPA of exactly 0 is a collision course (two ships head-on on one
    // meridian give it exactly) and is the most dangerous of all.
    return t.cpa >= 0.0f && t.tcpa > 0.0f && t.cpa < static_cast<float>(options.cpaLimit) &&
           t.tcpa < static_cast<float>(options.tcpaLimit);
}

}  // namespace corvane
