// Geometry of a chart layer: centre, bounds, pixel rectangle, scale level; the equirectangular
// projection between degrees and pixels.
#pragma once

#include "ScaleTable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace corvane {

struct ScreenPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

struct GeoPosition {
    double lon = 0;
    double lat = 0;
};

struct CAxisData {
    double centreLat = 91;
    double centreLon = 181;
    double north = 91;
    double south = -91;
    double east = 181;
    double west = -181;
    int top = 0;
    int bottom = 1;
    int left = 0;
    int right = 1;
    int width = 1;
    int height = 1;
    double pxPerDegLon = 1.0 / 362.0;
    double pxPerDegLat = 1.0 / 182.0;
    std::int8_t scaleLevel = kDefaultScaleLevel;
    int ringSpacing = kRingSpacingPixels;

    void setSize(int w, int h);
    // Bounds and pixels per degree from centre, level and size; unchanged while there is no centre.
    void computeBounds();
    // Sets the centre (longitude folded once into -180..180) and recomputes the bounds; false and
    // nothing changed for a latitude outside -90..90.
    bool setCentre(double lon, double lat);
    bool setScaleLevel(int level);

    // Inline: the chart converts every coastline point through it.
    ScreenPoint GeoToScreen(double lon, double lat) const {
        return ScreenPoint{toPixel((lon - west) * pxPerDegLon + 0.5), toPixel((north - lat) * pxPerDegLat + 0.5)};
    }
    GeoPosition ScreenToGeo(int x, int y) const;
    // Moves a longitude by 360 so that it lands in a view that passes the antimeridian (the place
    // nearest the centre, so a view wider than 360 degrees shows it too).
    double UnwrapLongitude(double lon) const;
    // The destination marker's (and the GEO names') form of the same rule.
    double UnwrapLongitudeOutside(double lon) const;

    float ringInterval() const { return scaleRow(scaleLevel).ringInterval; }

    // Screen coordinates far outside any view are clamped before the conversion to int.
    static constexpr double kScreenLimit = 1.0e9;
    // (The conversion to int drops the fraction toward zero, as std::trunc would.)
    static int toPixel(double v) { return static_cast<int>(std::clamp(v, -kScreenLimit, kScreenLimit)); }
};

}  // namespace corvane
