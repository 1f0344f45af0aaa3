// The range and bearing tool: an electronic bearing line and variable range marker from the own
// ship (or a chosen point) to the pointer, with the range in nm and the true bearing, and a fixed
// range ring the operator sets, as on a radar display.
#pragma once
#include <QPainter>
#include <QString>

#include <optional>

#include "CAxisData.h"
#include "DisplayPalette.h"

namespace corvane {

class RangeBearingTool {
public:
    struct Reading {
        double rangeNm = 0;
        double bearing = 0;   // true, degrees 0 .. 360
    };

    void setActive(bool on);
    bool active() const { return active_; }
    // The line starts at the own ship unless a point was chosen.
    void setOrigin(std::optional<GeoPosition> origin) { origin_ = origin; }
    const std::optional<GeoPosition>& chosenOrigin() const { return origin_; }
    void setPointer(std::optional<GeoPosition> pointer) { pointer_ = pointer; }
    const std::optional<GeoPosition>& pointer() const { return pointer_; }
    // Radius of the fixed ring in nm; 0 or less: none. Values over kMaxRingNm are refused.
    static constexpr double kMaxRingNm = 100;
    bool setFixedRing(double nm);
    double fixedRing() const { return fixedRingNm_; }

    // The origin in use: the chosen point, else the own ship when its position is known.
    std::optional<GeoPosition> origin(double ownLon, double ownLat) const;
    // Range and true bearing from the origin to the pointer (the measures the target list uses);
    // none while either is unknown.
    std::optional<Reading> reading(double ownLon, double ownLat) const;
    // "RNG 1.23 nm  BRG 045.0°": the range to two decimals and the bearing to one, rounded.
    static QString readingText(const Reading& r, const QString& rangeWord, const QString& bearingWord);

    // Draws the line, the range marker through the pointer, the fixed ring and the reading beside
    // the pointer. Nothing while the tool is off.
    void paint(QPainter& p, const CAxisData& axis, const DisplayPalette& palette, double ownLon, double ownLat,
               const QString& rangeWord, const QString& bearingWord) const;

private:
    bool active_ = false;
    std::optional<GeoPosition> origin_;
    std::optional<GeoPosition> pointer_;
    double fixedRingNm_ = 0;
};

}  // namespace corvane
