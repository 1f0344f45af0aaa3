// Distances, bearings, the local flat-earth scale and the CPA/TCPA solution.
#include "Geodesy.h"

#include <algorithm>
#include <cmath>

namespace corvane {

using namespace geodesy;

// Example: lon1 179, lon2 -179 gives -358, which becomes +2, the short way east across the 180th
// meridian.
double longitudeDelta(double lon1, double lon2) {
    double d = lon2 - lon1;
    if (d > 180.0) d -= 360.0;
    else if (d < -180.0) d += 360.0;
    return d;
}

double greatCircleKm(float lon1, float lat1, float lon2, float lat2) {
    const double phi1 = lat1 / kDegreesPerRadianIn;
    const double phi2 = lat2 / kDegreesPerRadianIn;
    const double dLambda = (static_cast<double>(lon2) - lon1) / kDegreesPerRadianIn;
    // Rounding can push the cosine of a zero arc just above 1, where arccos has no value.
    const double c = std::clamp(std::sin(phi1) * std::sin(phi2) + std::cos(phi1) * std::cos(phi2) * std::cos(dLambda), -1.0, 1.0);
    // The arc angle comes from the spherical law of cosines and is converted back to degrees, then
    // to kilometres by a fixed length per degree.
    return std::fabs(std::acos(c) * kDegreesPerRadianOut * kKmPerDegreeGreatCircle);
}

double midLatitudeKm(float lon1, float lat1, float lon2, float lat2) {
    const double dPhi = static_cast<double>(lat2) - lat1;
    const double c = std::cos((lat1 + dPhi / 2.0) / kDegreesPerRadianIn);
    // a is the course angle of the leg, and the length is the latitude leg over its cosine. The
    // 1e-6 added to both deltas keeps the division finite on a due east-west leg, where dPhi is 0.
    const double a = std::atan(c * (longitudeDelta(lon1, lon2) + 1e-6) / (dPhi + 1e-6));
    return std::fabs((dPhi + 1e-6) * kKmPerDegreeMidLatitude / std::cos(a));
}

double bearingMidLatitude(float lon1, float lat1, float lon2, float lat2) {
    // x is the east-west leg along lat1 and y the north-south leg along lon1. Both are unsigned
    // lengths until the signs below give them direction.
    double x = midLatitudeKm(lon1, lat1, lon2, lat1);
    double y = midLatitudeKm(lon1, lat1, lon1, lat2);
    const bool west = longitudeDelta(lon1, lon2) < 0.0;
    if (west) x = -x;
    if (lat2 < lat1) y = -y;
    double b = 0.0;
    // Legs that lie on an axis skip atan2. When both legs are zero, the y test runs last, so
    // identical points give 270.
    if (x == 0.0 || y == 0.0) {
        if (x == 0.0) b = lat2 > lat1 ? 0.0 : 180.0;
        if (y == 0.0) b = west || lon2 == lon1 ? 270.0 : 90.0;
        return b;
    }
    // atan2 measures counterclockwise from east. Negating it and adding 90 gives a compass bearing
    // clockwise from north. Example: x 1, y 1 gives 45 and becomes 45.
    b = std::atan2(y, x) * -kDegreesPerRadianBearing + 90.0;
    if (b > 360.0) b -= 360.0;
    if (b < 0.0) b += 360.0;
    return b;
}

LocalScale localScale(float lon, float lat) {
    // Each scale is measured over a one-degree arc that starts half a degree below the point. The
    // start is clamped so it never goes below -180 or -90.
    const float l = std::max(lon - 0.5f, -180.0f);
    const float m = std::max(lat - 0.5f, -90.0f);
    return {greatCircleKm(l, lat, l + 1.0f, lat) * kNmPerKm, greatCircleKm(lon, m, lon, m + 1.0f) * kNmPerKm};
}

LonLat reckonFlat(double lon, double lat, double sog, double cog, double hours) {
    const LocalScale scale = localScale(static_cast<float>(lon), static_cast<float>(lat));
    const double nm = sog * hours;
    const double radians = cog / kDegreesPerRadianIn;
    // These floors keep the division finite near a pole, where a degree of longitude shrinks
    // toward zero miles.
    const double perLon = scale.nmPerDegreeLon > 1e-6 ? scale.nmPerDegreeLon : 1e-6;
    const double perLat = scale.nmPerDegreeLat > 1e-6 ? scale.nmPerDegreeLat : 1e-6;
    return {lon + nm * std::sin(radians) / perLon, lat + nm * std::cos(radians) / perLat};
}

namespace {
MotionVector motion(float sog, float cog, double px, double py) {
    // Turns a compass course into a maths angle, so vx points east and vy points north. Example:
    // cog 90 gives theta 0, which means due east.
    const double theta = (90.0 - cog) * kPi / 180.0;
    MotionVector v;
    v.vx = static_cast<float>(sog * std::cos(theta));
    v.vy = static_cast<float>(sog * std::sin(theta));
    v.px = static_cast<float>(px);
    v.py = static_cast<float>(py);
    return v;
}
}  // namespace

CpaResult computeCpa(float ownLat, float ownLon, float ownSog, float ownCog, float targetLat, float targetLon,
                     float targetSog, float targetCog) {
    const LocalScale s = localScale(ownLon, ownLat);
    const MotionVector own = motion(ownSog, ownCog, 0.0, 0.0);
    // Places the target on a flat plane around the own ship, in nautical miles, using the scale at
    // the own position.
    const MotionVector target = motion(targetSog, targetCog, longitudeDelta(ownLon, targetLon) * s.nmPerDegreeLon,
                                       (static_cast<double>(targetLat) - ownLat) * s.nmPerDegreeLat);
    const double wx = static_cast<double>(own.vx) - target.vx;
    const double wy = static_cast<double>(own.vy) - target.vy;
    const double w2 = wx * wx + wy * wy;
    double t = 0.0;
    // With almost no relative motion the distance stays constant, so t stays 0 and the CPA is the
    // current distance.
    if (w2 >= 1e-8) {
        const double dx = static_cast<double>(own.px) - target.px;
        const double dy = static_cast<double>(own.py) - target.py;
        // This t minimises the distance between the two tracks. It is in hours because speeds are
        // in knots, and it is negative when the closest point already lies behind.
        t = -(dx * wx + dy * wy) / w2;
    }
    const double ex = (own.px + own.vx * t) - (target.px + target.vx * t);
    const double ey = (own.py + own.vy * t) - (target.py + target.vy * t);
    return {static_cast<float>(std::sqrt(ex * ex + ey * ey)), static_cast<float>(t * 60.0)};
}

}  // namespace corvane
