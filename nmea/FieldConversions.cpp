// Field conversions used by every parser: positions, UTC time, date, degrees and minutes, hex.
#include <algorithm>
#include <cmath>

#include "ParserSupport.h"

namespace corvane {

// ddmm.mmmm (or dddmm.mmmm) to degrees, in single precision; a value that is no position
// (negative, not a number, beyond `limit`) gives limit + 1, the not-available value.
float NmeaToDegrees(float value, float limit) {
    if (!(value >= 0.0F) || !std::isfinite(value)) {
        return limit + 1.0F;
    }
    const float scaled = value * 0.01F;
    const float degrees = std::trunc(scaled);
    const float result = degrees + static_cast<float>((scaled - degrees) * 1.6666666666666667);
    return result > limit ? limit + 1.0F : result;
}

// Split into whole degrees, whole minutes and the minutes' fraction. A value that is not finite
// or beyond any angle (more than 100000 degrees) gives zeros: nothing narrows out of range.
DegMin DegreesToDegMin(double value) {
    DegMin out;
    if (!std::isfinite(value) || std::fabs(value) > 100000.0) {
        return out;
    }
    const std::int64_t whole = parse::truncate(value);
    const double minutes = (value - static_cast<double>(whole)) * 60.0;
    const std::int64_t wholeMinutes = parse::truncate(minutes);
    out.degrees = static_cast<int>(whole);
    out.minutes = static_cast<int>(wholeMinutes);
    out.fraction = static_cast<int>(parse::truncate((minutes - static_cast<double>(wholeMinutes)) * 100000.0));
    return out;
}

bool ParseHexByte(std::string_view text, std::uint8_t& out) {
    unsigned value = 0;
    if (text.empty()) {
        return false;
    }
    for (const char c : text) {
        unsigned digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<unsigned>(c - '0');
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<unsigned>(c - 'A' + 10);
        } else {
            return false;
        }
        value = (value << 4) | digit;
    }
    out = static_cast<std::uint8_t>(value);
    return true;
}

// hhmmss.ss. A time outside 00:00:00 to 23:59:60 (negative, hour 24 or more, minutes or seconds
// of 61 and more) is not available as a whole: hour 24, minute 60, second 60.
UtcTime ParseUtcTime(std::string_view token) {
    UtcTime t;
    if (parse::isEmpty(token)) {
        return t;  // hour 24, minute 60, second 60
    }
    const double x = parse::toDouble(token);
    if (!(x >= 0.0) || x >= 240000.0) {
        return t;
    }
    const std::int64_t hour = parse::truncate(x * 0.0001);
    const std::int64_t minute = parse::truncate((x - static_cast<double>(hour) * 10000.0) * 0.01);
    const auto rest = static_cast<float>(x - static_cast<double>(hour) * 10000.0 - static_cast<double>(minute) * 100.0);
    const std::int64_t second = parse::truncate(rest);
    const std::int64_t hundredths = parse::truncate(std::ceil((rest - static_cast<float>(second)) * 100.0F));
    if (!parse::inRange(hour, 0, 23) || !parse::inRange(minute, 0, 59) || !parse::inRange(second, 0, 60) ||
        !parse::inRange(hundredths, 0, 100)) {
        return t;
    }
    t.hour = static_cast<std::uint8_t>(hour);
    t.minute = static_cast<std::uint8_t>(minute);
    t.second = static_cast<std::uint8_t>(second);
    t.hundredths = static_cast<std::uint8_t>(hundredths);
    return t;
}

// ddmmyy. A date whose day is not 1 to 31 or month not 1 to 12 is not available as a whole
// (year, month and day 0).
NmeaDate ParseDate(std::string_view token) {
    NmeaDate d;
    if (parse::isEmpty(token)) {
        return d;
    }
    const std::int64_t n = parse::toInt(token);
    const std::int64_t day = n / 10000;
    const std::int64_t month = (n / 100) % 100;
    if (!parse::inRange(n, 0, 999999) || !parse::inRange(day, 1, 31) || !parse::inRange(month, 1, 12)) {
        return d;
    }
    d.year = static_cast<std::uint16_t>(n % 100 + 2000);
    d.month = static_cast<std::uint8_t>(month);
    d.day = static_cast<std::uint8_t>(day);
    return d;
}

namespace parse {

float PositionDegrees(std::string_view field, float limit) {
    const float unavailable = limit + 1.0F;
    if (isEmpty(field)) {
        return unavailable;
    }
    // Checked on the decimal text before it becomes single precision: degrees 0 to `limit`,
    // minutes below 60.
    const double v = toDouble(field);
    const double minutes = v - std::trunc(v / 100.0) * 100.0;
    if (!(v >= 0.0) || v > static_cast<double>(limit) * 100.0 || minutes >= 60.0) {
        return unavailable;
    }
    return NmeaToDegrees(static_cast<float>(v), limit);
}

float SignedDegrees(float degrees, float limit, std::string_view hemisphere, char negative) {
    if (!(degrees <= limit)) {
        return limit + 1.0F;  // not available keeps its positive value whatever the hemisphere
    }
    return (!hemisphere.empty() && hemisphere.front() == negative) ? -degrees : degrees;
}

LatLon ParseLatLon(FieldCursor& cursor) {
    LatLon p;
    const auto latitude = cursor.next();
    const auto northSouth = cursor.next();
    const auto longitude = cursor.next();
    const auto eastWest = cursor.next();
    p.latitude = SignedDegrees(PositionDegrees(latitude, 90.0F), 90.0F, northSouth, 'S');
    p.longitude = SignedDegrees(PositionDegrees(longitude, 180.0F), 180.0F, eastWest, 'W');
    return p;
}

}  // namespace parse
}  // namespace corvane
