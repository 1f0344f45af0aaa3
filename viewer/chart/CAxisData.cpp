// Equirectangular view: both scale factors are taken at the centre from great-circle distances.
#include "CAxisData.h"

#include <algorithm>
#include <cmath>

namespace corvane {
namespace {

constexpr double kDegPerRad = 57.29578;
constexpr double kDegPerRadBack = 57.29577950560105;
constexpr double kKmPerDegree = 111.12;
constexpr double kNmPerKm = 0.5399568034557235;
// At the pole a degree of longitude has no length; this floor keeps the bounds finite.
constexpr double kMinNmPerDegree = 0.01;
// Screen coordinates far outside any view are clamped before the conversion to int.
constexpr double kScreenLimit = 1.0e9;

double greatCircleKm(double lon1, double lat1, double lon2, double lat2) {
    const double p1 = lat1 / kDegPerRad;
    const double p2 = lat2 / kDegPerRad;
    const double dl = (lon2 - lon1) / kDegPerRad;
    const double c = std::clamp(std::sin(p1) * std::sin(p2) + std::cos(p1) * std::cos(p2) * std::cos(dl), -1.0, 1.0);
    return std::abs(std::acos(c) * kDegPerRadBack * kKmPerDegree);
}

int toPixel(double v) {
    v = std::clamp(v, -kScreenLimit, kScreenLimit);
    return static_cast<int>(std::trunc(v));
}

}  // namespace

LocalScale chartLocalScale(double lon, double lat) {
    const double l = std::max(lon - 0.5, -180.0);
    const double m = std::max(lat - 0.5, -90.0);
    LocalScale s;
    s.nmPerDegLon = std::max(greatCircleKm(l, lat, l + 1, lat) * kNmPerKm, kMinNmPerDegree);
    s.nmPerDegLat = std::max(greatCircleKm(lon, m, lon, m + 1) * kNmPerKm, kMinNmPerDegree);
    return s;
}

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
    const LocalScale s = chartLocalScale(centreLon, centreLat);
    const double nmPerPixel = static_cast<double>(ringInterval()) / ringSpacing;
    const int halfW = width / 2;
    const int halfH = height / 2;
    west = centreLon - halfW * nmPerPixel / s.nmPerDegLon;
    east = centreLon + halfW * nmPerPixel / s.nmPerDegLon;
    south = centreLat - halfH * nmPerPixel / s.nmPerDegLat;
    north = centreLat + halfH * nmPerPixel / s.nmPerDegLat;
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

ScreenPoint CAxisData::GeoToScreen(double lon, double lat) const {
    return ScreenPoint{toPixel((lon - west) * pxPerDegLon + 0.5), toPixel((north - lat) * pxPerDegLat + 0.5)};
}

GeoPosition CAxisData::ScreenToGeo(int x, int y) const {
    return GeoPosition{(x - left) / pxPerDegLon + west, north - (y - top) / pxPerDegLat};
}

double CAxisData::UnwrapLongitude(double lon) const {
    if (east > 180 && lon < 0) return lon + 360;
    if (west < -180 && lon > 0) return lon - 360;
    return lon;
}

double CAxisData::UnwrapLongitudeOutside(double lon) const {
    if (west < -180 && (lon > east || lon < -180)) return lon - 360;
    if (east > 180 && (lon < west || lon > 180)) return lon + 360;
    return lon;
}

}  // namespace corvane
