// The chart's scale on a first start (no view stored): the narrowest scale level whose view holds
// the nearest targets around the own ship, or around the middle of the targets without an own-ship
// reference. Chosen again at every main tick while the traffic is first heard (the first minute
// after the first target), until the operator sets a scale of their own.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace corvane {

struct StartPoint {
    double lon = 0;
    double lat = 0;
};

// The narrowest level (largest index) at which the `nearest` targets nearest to `centre` all lie
// inside a view of width x height pixels centred there, a symbol's half (16 px) inside its edge.
// Level 0 when even the widest does not hold them; nothing without targets.
std::optional<int> levelHoldingNearest(const std::vector<StartPoint>& targets, StartPoint centre, int width, int height,
                                       int nearest = 10);

class StartView {
public:
    static constexpr int kNearestTargets = 10;
    static constexpr std::uint32_t kSettleSeconds = 60;

    // `firstStart`: no view was stored; `level` is the level the chart opens at.
    StartView(bool firstStart, int level);

    bool active() const { return active_; }
    // One main tick: the level to set now, if any. `currentLevel` is the chart's level: one the
    // program did not set means the operator chose a scale, and the choice ends.
    std::optional<int> step(int currentLevel, const std::vector<StartPoint>& targets, std::optional<StartPoint> reference,
                            int width, int height, std::uint32_t nowSeconds);

private:
    bool active_;
    int setLevel_;
    std::optional<std::uint32_t> firstHeard_;
};

}  // namespace corvane
