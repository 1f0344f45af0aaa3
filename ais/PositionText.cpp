// Text forms of positions and angles.
#include "PositionText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace corvane {

namespace {
struct DegreesMinutes {
    int degrees;     // absolute whole degrees
    double minutes;  // absolute minutes with their fraction
};

// Truncating split of a value into whole degrees and the minutes of the rest.
DegreesMinutes split(double value) {
    const double whole = std::trunc(value);
    return {static_cast<int>(std::fabs(whole)), std::fabs(value - whole) * 60.0};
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
    const DegreesMinutes dm = split(value);
    const int minutes = static_cast<int>(dm.minutes);
    const int tenThousandths = static_cast<int>((dm.minutes - minutes) * 10000.0);
    return print("%3d%s%02d.%04d'%c", dm.degrees, degreeSign(language).data(), minutes, tenThousandths,
                 hemisphereLetter(value, latitude));
}

std::string formatDegMin3(double value, bool latitude, int language) {
    DegreesMinutes dm = split(value);
    // Printing to three decimals may round 59.9996 up to "60.000": carry it into the degrees.
    if (std::round(dm.minutes * 1000.0) >= 60000.0) {
        dm.degrees += 1;
        dm.minutes = 0.0;
    }
    return print("%3d%s%06.3f'%c", dm.degrees, degreeSign(language).data(), dm.minutes, hemisphereLetter(value, latitude));
}

std::string formatDegMinSec(double value, bool latitude, int language) {
    // Rounded to the whole second: 22 deg 0.5 min is 00'30", not the 00'29" a cut binary value gives.
    const double magnitude = std::isfinite(value) ? std::min(std::fabs(value), 1e6) : 0.0;
    const auto total = static_cast<long long>(std::llround(magnitude * 3600.0));
    const auto degrees = static_cast<int>(total / 3600);
    const auto minutes = static_cast<unsigned>((total / 60) % 60);
    const auto seconds = static_cast<unsigned>(total % 60);
    return print("%3d%s%02u'%02u\"%c", degrees, degreeSign(language).data(), minutes, seconds,
                 hemisphereLetter(value, latitude));
}

PositionPairText formatPositionPairSeconds(double lon, double lat, int language) {
    return {formatDegMinSec(lon, false, language), formatDegMinSec(lat, true, language)};
}

PositionPairText formatPositionPairMinutes(double lon, double lat, int language) {
    return {formatDegMin4(lon, false, language), formatDegMin4(lat, true, language)};
}

}  // namespace corvane
