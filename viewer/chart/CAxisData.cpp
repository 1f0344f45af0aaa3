// Equirectangular view: both scale factors are taken at the centre from great-circle distances.
#include "CAxisData.h"

#include "Geodesy.h"

#include <algorithm>
#include <cmath>

namespace corvane {
namespace {

// At the pole a degree of longitude has no length; this floor keeps the bounds finite.
constexpr double kMinNmPerDegree = 0.01;

}  // namespace

double ClampCentreLatitude(double latitude, int level) {
    const double ring = scaleRow(level).ringInterval;
    double limit = 83.75;
    if (ring >= 800) limit = 60;
    else if (ring >= 400) limit = 75;
    else if (ring >= 200) limit = 70;
    else if (ring >= 96) limit = 80;
    else if (ring >= 48) limit = 81;
    else if (ring >= 24) limit = 82;
    else if (ring >= 12) limit = 83;
    else if (ring >= 3) limit = 83.5;
    return std::clamp(latitude, -limit, limit);
}

void CAxisData::setSize(int w, int h) {
    width = std::max(w, 1);
    height = std::max(h, 1);
    top = 0;
    left = 0;
    right = width;
    bottom = height;
    computeBounds();
}

void CAxisData::computeBounds() {
    if (!(centreLat <= 90) || !(centreLat >= -90)) return;
    // Nautical miles per degree at the centre (great-circle distances across one degree).
    const LocalScale scale = localScale(static_cast<float>(centreLon), static_cast<float>(centreLat));
    const double nmPerDegLon = std::max(scale.nmPerDegreeLon, kMinNmPerDegree);
    const double nmPerDegLat = std::max(scale.nmPerDegreeLat, kMinNmPerDegree);
    const double nmPerPixel = static_cast<double>(ringInterval()) / ringSpacing;
    const int halfW = width / 2;
    const int halfH = height / 2;
    west = centreLon - halfW * nmPerPixel / nmPerDegLon;
    east = centreLon + halfW * nmPerPixel / nmPerDegLon;
    south = centreLat - halfH * nmPerPixel / nmPerDegLat;
    north = centreLat + halfH * nmPerPixel / nmPerDegLat;
    // A view of one pixel has no span: keep the factors finite.
    pxPerDegLon = east > west ? (right - left) / (east - west) : 1.0;
    pxPerDegLat = north > south ? (bottom - top) / (north - south) : 1.0;
}

bool CAxisData::setCentre(double lon, double lat) {
    if (!(lat >= -90 && lat <= 90) || !std::isfinite(lon)) return false;
    if (lon < -180) lon += 360;
    else if (lon > 180) lon -= 360;
    centreLon = lon;
    centreLat = lat;
    computeBounds();
    return true;
}

bool CAxisData::setScaleLevel(int level) {
    if (level < 0 || level >= kScaleLevels) return false;
    scaleLevel = static_cast<std::int8_t>(level);
    computeBounds();
    return true;
}

GeoPosition CAxisData::ScreenToGeo(int x, int y) const {
    return GeoPosition{(x - left) / pxPerDegLon + west, north - (y - top) / pxPerDegLat};
}

double CAxisData::UnwrapLongitude(double lon) const {
    if (!(east > 180) && !(west < -180)) return lon;
    // The view passes the antimeridian: of the three places of the same meridian (lon, lon + 360,
    // lon - 360) the one nearest the centre is the one the view shows. A view wider than 360
    // degrees (the widest levels far north) passes it on both sides; moving every western
    // longitude east would then put the position beyond the east edge.
    double best = lon;
    for (const double candidate : {lon + 360, lon - 360}) {
        if (std::abs(candidate - centreLon) < std::abs(best - centreLon)) best = candidate;
    }
    return best;
}

double CAxisData::UnwrapLongitudeOutside(double lon) const {
    if (west < -180 && (lon > east || lon < -180)) return lon - 360;
    if (east > 180 && (lon < west || lon > 180)) return lon + 360;
    return lon;
}

}  // namespace corvane
