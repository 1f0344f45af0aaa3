// Range, bearing, CPA and TCPA of one target slot, and the danger test.
#include "TargetGeometry.h"

#include <cmath>
#include <cstdint>

#include "Geodesy.h"

namespace corvane {

namespace {

// A report older than this is not carried forward: the station is lost or gone by then, and its
// CPA is computed from where it was last heard.
constexpr std::uint32_t kMostReckonSeconds = 600;

struct Place {
    float lat;
    float lon;
};

// Where a station making `sog` knots on `cog` degrees is `seconds` later (at most ten minutes on).
Place reckon(float lat, float lon, float sog, float cog, std::uint32_t seconds) {
    if (seconds == 0 || seconds > kMostReckonSeconds) return {lat, lon};
    const LonLat at = reckonFlat(lon, lat, sog, cog, seconds / 3600.0);
    return {static_cast<float>(at.lat), static_cast<float>(at.lon)};
}

}  // namespace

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
        // The target's report and the own fix are seconds apart (a ship reports every 2 to 10 s, the
        // fix comes every second): the one heard earlier is carried on its course and speed to the
        // other's time, so that CPA and TCPA compare the two at one moment. Without it a target
        // closing slowly moves minutes of TCPA between its reports, and its alert goes and comes back.
        Place ownAt{own.latitude, own.longitude};
        Place targetAt{t.latitude, t.longitude};
        if (own.lastUpdateTime != 0 && t.lastUpdateTime != 0) {
            if (own.lastUpdateTime > t.lastUpdateTime) {
                targetAt = reckon(t.latitude, t.longitude, t.sog, t.cog, own.lastUpdateTime - t.lastUpdateTime);
            } else {
                ownAt = reckon(own.latitude, own.longitude, own.sog, own.cog, t.lastUpdateTime - own.lastUpdateTime);
            }
        }
        const CpaResult r = computeCpa(ownAt.lat, ownAt.lon, own.sog, own.cog, targetAt.lat, targetAt.lon, t.sog, t.cog);
        t.cpa = r.cpa;
        t.tcpa = r.tcpa;
    } else {
        t.cpa = -1.0f;
        t.tcpa = 0.0f;
    }
    return isDangerous(t, options.cpaLimit, options.tcpaLimit);
}

bool isDangerous(const TargetRecord& t, double cpaLimit, double tcpaLimit) {
    // CPA -1 is "not computed"; a CPA of exactly 0 is a collision course (two ships head-on on one
    // meridian give it exactly) and is the most dangerous of all.
    return t.cpa >= 0.0f && t.tcpa > 0.0f && t.cpa < cpaLimit && t.tcpa < tcpaLimit;
}

}  // namespace corvane
