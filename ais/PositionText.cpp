// Text forms of positions and angles.
#include "PositionText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace corvane {

namespace {

// An angle that is no position: not a number, infinite, or beyond 90 degrees of latitude or 180
// of longitude (91 and 181 are the not-available values).
bool outsideWorld(double value, bool latitude) {
    return !std::isfinite(value) || std::fabs(value) > (latitude ? 90.0 : 180.0);
}

// |value| rounded to the nearest step of 1 / `steps` minute, split into whole degrees, whole
// minutes and the steps left; rounding 59.99996 up carries into the degrees. Only called for
// values inside the world, so every part fits an int.
struct RoundedMinutes {
    int degrees = 0;
    int minutes = 0;
    int steps = 0;
};
RoundedMinutes roundMinutes(double value, int steps) {
    const long long perDegree = 60LL * steps;
    const long long total = std::llround(std::fabs(value) * static_cast<double>(perDegree));
    const long long rest = total % perDegree;
    return {static_cast<int>(total / perDegree), static_cast<int>(rest / steps), static_cast<int>(rest % steps)};
}

std::string print(const char* format, auto... args) {
    char buffer[64];
    const int n = std::snprintf(buffer, sizeof buffer, format, args...);
    return n < 0 ? std::string() : std::string(buffer, static_cast<std::size_t>(std::min<int>(n, sizeof buffer - 1)));
}
}  // namespace

std::string_view degreeSign(int) { return "\xC2\xB0"; }

char hemisphereLetter(double value, bool latitude) {
    if (latitude) return value > 0 ? 'N' : 'S';
    return value > 0 ? 'E' : 'W';
}

std::string formatDegMin4(double value, bool latitude, int language) {
    if (outsideWorld(value, latitude)) return std::string(kPositionNotAvailable);
    const RoundedMinutes dm = roundMinutes(value, 10000);
    return print("%3d%s%02d.%04d'%c", dm.degrees, degreeSign(language).data(), dm.minutes, dm.steps,
                 hemisphereLetter(value, latitude));
}

std::string formatDegMin3(double value, bool latitude, int language) {
    if (outsideWorld(value, latitude)) return std::string(kPositionNotAvailable);
    const RoundedMinutes dm = roundMinutes(value, 1000);
    return print("%3d%s%02d.%03d'%c", dm.degrees, degreeSign(language).data(), dm.minutes, dm.steps,
                 hemisphereLetter(value, latitude));
}

std::string formatDegMinSec(double value, bool latitude, int language) {
    if (outsideWorld(value, latitude)) return std::string(kPositionNotAvailable);
    // Rounded to the whole second: 22 deg 0.5 min is 00'30", not the 00'29" a cut binary value gives.
    const RoundedMinutes dm = roundMinutes(value, 60);
    return print("%3d%s%02d'%02d\"%c", dm.degrees, degreeSign(language).data(), dm.minutes, dm.steps,
                 hemisphereLetter(value, latitude));
}

std::string formatDirectionTenths(double degrees) {
    if (!std::isfinite(degrees)) return std::string(kPositionNotAvailable);
    // Whole tenths first, so 359.96 becomes 3600 tenths and folds to 0 rather than printing 360.0.
    long long tenths = std::llround(std::clamp(degrees, -1e6, 1e6) * 10.0) % 3600;
    if (tenths < 0) tenths += 3600;
    return print("%3lld.%lld", tenths / 10, tenths % 10);
}

PositionPairText formatPositionPairSeconds(double lon, double lat, int language) {
    return {formatDegMinSec(lon, false, language), formatDegMinSec(lat, true, language)};
}

PositionPairText formatPositionPairMinutes(double lon, double lat, int language) {
    return {formatDegMin4(lon, false, language), formatDegMin4(lat, true, language)};
}

}  // namespace corvane
