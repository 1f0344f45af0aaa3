// Distances, bearings, the local flat-earth scale and the CPA/TCPA solution, with their own constants.
#pragma once

namespace corvane {

namespace geodesy {
inline constexpr double kDegreesPerRadianIn = 57.29578;              // degrees -> radians for sin/cos
inline constexpr double kDegreesPerRadianOut = 57.29577950560105;    // radians -> degrees (great circle)
inline constexpr double kDegreesPerRadianBearing = 57.3;             // every bearing formula
inline constexpr double kPi = 3.141592654;                           // CPA velocity vectors
inline constexpr double kKmPerDegreeGreatCircle = 111.12;
inline constexpr double kKmPerDegreeMidLatitude = 111.08956;
inline constexpr double kNmPerKm = 0.5399568034557235;               // 1 / 1.852

// Not-available values a position, speed or course holds, and the tests that tell them.
inline constexpr float kLonNotAvailable = 181.0f;
inline constexpr float kLatNotAvailable = 91.0f;
inline constexpr float kSogNotAvailable = 102.3f;
inline constexpr float kBearingNotAvailable = 361.0f;
}  // namespace geodesy

constexpr bool positionValid(float lon, float lat) {
    return (lon <= 180.1f && lon >= -180.1f) && (lat <= 90.1f && lat >= -90.1f);
}
// Speed and course are never negative; the sentence layer's not-available value -100000 (an empty
// GPS speed field) is not a speed.
constexpr bool motionValid(float sog, float cog) {
    return sog >= 0.0f && sog <= 102.2f && cog >= 0.0f && cog <= 360.0f;
}

// Longitude difference lon2 - lon1 taken the short way round, so that two places on either side of
// the 180th meridian are as near as they are.
double longitudeDelta(double lon1, double lon2);

double greatCircleKm(float lon1, float lat1, float lon2, float lat2);
double midLatitudeKm(float lon1, float lat1, float lon2, float lat2);
double bearingMidLatitude(float lon1, float lat1, float lon2, float lat2);

struct LocalScale {
    double nmPerDegreeLon;
    double nmPerDegreeLat;
};
LocalScale localScale(float lon, float lat);

// Where a station at lon/lat making `sog` knots on `cog` degrees is `hours` later (negative:
// earlier): the flat-earth motion of the CPA solution, with the local scale at the start point.
struct LonLat {
    double lon;
    double lat;
};
LonLat reckonFlat(double lon, double lat, double sog, double cog, double hours);

// Velocity (knots) and position (nautical miles from the own ship), z always 0.
struct MotionVector {
    float vx = 0, vy = 0, vz = 0;
    float px = 0, py = 0, pz = 0;
};

struct CpaResult {
    float cpa;   // nautical miles
    float tcpa;  // minutes; negative when the closest approach has passed
};

CpaResult computeCpa(float ownLat, float ownLon, float ownSog, float ownCog, float targetLat, float targetLon,
                     float targetSog, float targetCog);

}  // namespace corvane
