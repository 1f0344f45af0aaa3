// Text forms of positions and angles: degrees and minutes, degrees, minutes and seconds, hemispheres.
#pragma once
#include <string>
#include <string_view>

namespace corvane {

// The degree sign for a language flag. Texts are UTF-8 in every language, so every flag gives U+00B0.
std::string_view degreeSign(int language);

// 'E'/'W' for a longitude, 'N'/'S' for a latitude; zero counts as west and south.
char hemisphereLetter(double value, bool latitude);

// Every form below is rounded (never cut) to its last digit and gives kPositionNotAvailable for a
// value that is no position: not finite, or beyond 90 degrees of latitude or 180 of longitude.
inline constexpr std::string_view kPositionNotAvailable = "N/A";

// "%3d°%02d.%04d'%c": degrees, minutes to four decimals (positions in lists and vessel information).
std::string formatDegMin4(double value, bool latitude, int language = 0);
// "%3d°%06.3f'%c": degrees, minutes to three decimals (reference position without fix, MOB list).
std::string formatDegMin3(double value, bool latitude, int language = 0);
// "%3d°%02u'%02u\"%c": degrees, minutes, seconds (position pair form 2, track properties).
std::string formatDegMinSec(double value, bool latitude, int language = 0);

// "%5.1f" of a direction on the compass (course, heading, bearing), without the degree sign:
// rounded to the tenth, and a value that rounds up to 360.0 is due north, written "  0.0".
std::string formatDirectionTenths(double degrees);

// A position as two texts, longitude first.
struct PositionPairText {
    std::string longitude;
    std::string latitude;
};
// Position pair form 2: degrees, minutes and seconds (track properties).
PositionPairText formatPositionPairSeconds(double lon, double lat, int language = 0);
// Position pair form 3: degrees and minutes to four decimals (GPS status, navigation manager).
PositionPairText formatPositionPairMinutes(double lon, double lat, int language = 0);

}  // namespace corvane
