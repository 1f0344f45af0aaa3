// Target trails: the past positions of each station (and the own ship), kept per MMSI in a bounded
// store that follows the target table, drawn as a line that fades with age.
#pragma once
#include <QPainter>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <unordered_map>

#include "CAxisData.h"
#include "DisplayPalette.h"

namespace corvane {

struct TargetTable;

class TargetTrails {
public:
    // A point is kept when the station has moved this far since the last one or this long has
    // passed: the rule of the own-ship track recording.
    struct Rule {
        double minDistanceNm = 0.05;
        std::uint32_t maxIntervalSeconds = 60;
    };
    static constexpr std::uint32_t kKeepSeconds = 30 * 60;   // the longest trail the View menu offers
    // 30 minutes at one point every 3.5 s: more than a fast craft's 0.05 nm steps need.
    static constexpr std::size_t kMaxPoints = 512;
    // The table's 500 targets with room for stations that replace others between two clean-ups.
    static constexpr std::size_t kMaxStations = 600;
    static constexpr int kLengths[] = {0, 3, 6, 12, 30};   // the View menu's choices, minutes

    struct Point {
        float lon = 0;
        float lat = 0;
        std::uint32_t time = 0;
    };
    struct Trail {
        std::deque<Point> points;   // oldest first
        Point head;                 // the latest position, whether kept or not
        int slot = -1;              // where the station was last seen in the table
    };

    // A report of a station (MMSI) in `slot` at `now` (seconds). Invalid positions are ignored; a
    // clock that went back starts the trail again.
    void record(std::uint32_t mmsi, int slot, double lon, double lat, std::uint32_t now);
    void recordOwn(double lon, double lat, std::uint32_t now);
    // Drops the trails of stations no longer in the table and points older than kKeepSeconds.
    void retain(const TargetTable& table, std::uint32_t now);
    void clear();

    const Trail* trail(std::uint32_t mmsi) const;
    const Trail& own() const { return own_; }
    std::size_t stationCount() const { return trails_.size(); }
    std::size_t pointCount() const;

    // Draws the trails of the last `minutes` (nothing for 0) up to each station's latest position;
    // `shown(slot)` says whether the station's symbol is drawn (own ship: always).
    void paint(QPainter& p, const CAxisData& axis, const DisplayPalette& palette, int minutes, std::uint32_t now,
               const std::function<bool(int slot)>& shown) const;

    Rule rule;

private:
    void add(Trail& t, double lon, double lat, std::uint32_t now) const;
    static void paintTrail(QPainter& p, const CAxisData& axis, const Trail& t, const QColor& colour, std::uint32_t from,
                           std::uint32_t now);

    std::unordered_map<std::uint32_t, Trail> trails_;
    Trail own_;
};

}  // namespace corvane
