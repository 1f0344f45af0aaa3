// Field conversions used by every parser: positions, UTC time, date, degrees and minutes, hex.
#include <algorithm>
#include <cmath>

#include "ParserSupport.h"

namespace corvane {

// ddmm.mmmm (or dddmm.mmmm) to degrees, in single precision; beyond `limit` gives limit + 1.
float NmeaToDegrees(float value, float limit) {
    const float scaled = value * 0.01F;
    const float degrees = std::trunc(scaled);
    const float result = degrees + static_cast<float>((scaled - degrees) * 1.6666666666666667);
    return result > limit ? limit + 1.0F : result;
}

DegMin DegreesToDegMin(double value) {
    DegMin out;
    const std::int64_t whole = parse::truncate(value);
    const double minutes = (value - static_cast<double>(whole)) * 60.0;
    const std::int64_t wholeMinutes = parse::truncate(minutes);
    out.degrees = static_cast<int>(std::clamp<std::int64_t>(whole, -100000, 100000));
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

UtcTime ParseUtcTime(std::string_view token) {
    UtcTime t;
    if (parse::isEmpty(token)) {
        return t;  // hour 24, minute 60, second 60
    }
    const double x = parse::toDouble(token);
    const std::int64_t hour = parse::truncate(x * 0.0001);
    const std::int64_t minute = parse::truncate((x - static_cast<double>(hour) * 10000.0) * 0.01);
    const auto rest = static_cast<float>(x - static_cast<double>(hour) * 10000.0 - static_cast<double>(minute) * 100.0);
    const std::int64_t second = parse::truncate(rest);
    const std::int64_t hundredths = parse::truncate(std::ceil((rest - static_cast<float>(second)) * 100.0F));
    t.hour = parse::narrow<std::uint8_t>(hour);
    t.minute = parse::narrow<std::uint8_t>(minute);
    t.second = parse::narrow<std::uint8_t>(second);
    t.hundredths = parse::narrow<std::uint8_t>(hundredths);
    return t;
}

NmeaDate ParseDate(std::string_view token) {
    NmeaDate d;
    if (parse::isEmpty(token)) {
        return d;
    }
    const std::int64_t n = parse::toInt(token);
    d.year = parse::narrow<std::uint16_t>(n % 100 + 2000);
    d.month = parse::narrow<std::uint8_t>((n / 100) % 100);
    d.day = parse::narrow<std::uint8_t>(n / 10000);
    return d;
}

namespace parse {

LatLon ParseLatLon(FieldCursor& cursor) {
    LatLon p;
    const auto latitude = cursor.next();
    const auto northSouth = cursor.next();
    const auto longitude = cursor.next();
    const auto eastWest = cursor.next();
    p.latitude = isEmpty(latitude) ? 91.0F : NmeaToDegrees(toFloat(latitude), 90.0F);
    if (!northSouth.empty() && northSouth.front() == 'S') {
        p.latitude = -p.latitude;
    }
    p.longitude = isEmpty(longitude) ? 181.0F : NmeaToDegrees(toFloat(longitude), 180.0F);
    if (!eastWest.empty() && eastWest.front() == 'W') {
        p.longitude = -p.longitude;
    }
    return p;
}

}  // namespace parse
}  // namespace corvane
