// The 15 scale levels of the chart: ring interval and grid steps per level.
#pragma once

#include <array>
#include <cstdint>

namespace corvane {

inline constexpr int kScaleLevels = 15;
inline constexpr int kRingSpacingPixels = 60;

struct ScaleRow {
    float ringInterval;   // nautical miles per 60 pixels
    float gridLatStep;    // degrees
    float gridLonStep;    // degrees
};

inline constexpr std::array<ScaleRow, kScaleLevels> ScaleTable{{
    {800.0f, 20.0f, 50.0f},
    {400.0f, 15.0f, 40.0f},
    {200.0f, 10.0f, 20.0f},
    {96.0f, 5.0f, 10.0f},
    {48.0f, 2.0f, 5.0f},
    {24.0f, 1.0f, 2.0f},
    {12.0f, 0.5f, 1.0f},
    {6.0f, 0.25f, 0.5f},
    {3.0f, 0.125f, 0.25f},
    {1.5f, 0.0625f, 0.125f},
    {0.75f, 0.03125f, 0.1f},
    {0.5f, 1.0f / 48.0f, 0.05f},
    {0.25f, 1.0f / 96.0f, 0.025f},
    {0.125f, 1.0f / 192.0f, 0.0125f},
    {0.05f, 1.0f / 384.0f, 0.0125f},
}};

inline const ScaleRow& scaleRow(int level) {
    return ScaleTable[static_cast<std::size_t>(level < 0 ? 0 : (level >= kScaleLevels ? kScaleLevels - 1 : level))];
}

// First level whose ring interval is below 10 NM: the level of a new view (level 7, 6 NM).
inline constexpr std::int8_t kDefaultScaleLevel = 7;

// Latitude limit for a centre chosen by the user at this level (the view keeps clear of the pole).
double ClampCentreLatitude(double latitude, int level);

}  // namespace corvane
