// Fuzz target of the text forms of positions, angles and times: every form from any value, and
// the time, date and position fields read from any text.
//
// Input: the first 8 bytes of each 9 (up to 8 groups) are a double in memory order and the
// ninth chooses latitude (odd) or longitude; the whole input is also read as a field text. A form
// is "N/A" or a well-formed text of an angle on the world: never a negative or out-of-range
// degree count, minutes below 60, nothing longer than the form.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "PositionText.h"
#include "SentenceLayer.h"

namespace {

using namespace corvane;

// Whole degrees and minutes at the front of a form ("%3d°%02d..."); aborts on anything else.
void checkForm(const std::string& text, bool latitude) {
    if (text == kPositionNotAvailable) return;
    constexpr std::string_view kDegree = "\xC2\xB0";
    const auto sign = text.find(kDegree);
    if (text.size() > 20 || sign == std::string::npos || sign > 3 || text.find('-') != std::string::npos) std::abort();
    const int degrees = std::atoi(text.substr(0, sign).c_str());
    const int minutes = std::atoi(text.substr(sign + kDegree.size(), 2).c_str());
    const char hemisphere = text.back();
    if (degrees < 0 || degrees > (latitude ? 90 : 180) || minutes < 0 || minutes > 59) std::abort();
    if (latitude ? (hemisphere != 'N' && hemisphere != 'S') : (hemisphere != 'E' && hemisphere != 'W')) std::abort();
}

void checkAngle(double value, bool latitude) {
    checkForm(formatDegMin4(value, latitude), latitude);
    checkForm(formatDegMin3(value, latitude), latitude);
    checkForm(formatDegMinSec(value, latitude), latitude);
    const PositionPairText pair = latitude ? formatPositionPairMinutes(0.0, value) : formatPositionPairSeconds(value, 0.0);
    checkForm(latitude ? pair.latitude : pair.longitude, latitude);
    const DegMin dm = DegreesToDegMin(value);
    if (dm.minutes < -59 || dm.minutes > 59 || dm.fraction < -99999 || dm.fraction > 99999) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (std::size_t at = 0; at + 9 <= size && at < 9 * 8; at += 9) {
        double value = 0;
        std::memcpy(&value, data + at, sizeof value);
        checkAngle(value, (data[at + 8] & 1U) != 0);
    }
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const UtcTime t = ParseUtcTime(text);
    const bool timeNotAvailable = t.hour == 24 && t.minute == 60 && t.second == 60;
    if (!timeNotAvailable && (t.hour > 23 || t.minute > 59 || t.second > 60 || t.hundredths > 100)) std::abort();
    const NmeaDate d = ParseDate(text);
    if (d.year != 0 && (d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31)) std::abort();
    const double number = std::strtod(std::string(text.substr(0, 64)).c_str(), nullptr);
    if (std::fabs(number) <= 3.0e38 || !std::isfinite(number)) {
        for (const float limit : {90.0F, 180.0F}) {
            const float degrees = NmeaToDegrees(static_cast<float>(number), limit);
            if (!(degrees >= 0.0F && degrees <= limit + 1.0F)) std::abort();
        }
    }
    return 0;
}
