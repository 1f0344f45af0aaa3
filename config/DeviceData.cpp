// The device-data reader: identity, firmware, serial number, inland mode and dimensions.
#include "DeviceData.h"

#include <algorithm>
#include <string>
#include <vector>

#include "SentenceLayer.h"
#include "Text.h"

namespace corvane::config {

namespace {

bool printable(std::string_view text) {
    // Printable ASCII runs from space to '~'. An empty text passes here, so callers check
    // emptiness themselves.
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

// The line without its end and, for a sentence with a valid checksum, without "*hh".
std::string_view content(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    // The "*hh" is removed only when it sits three characters from the end and VerifyChecksum
    // accepts the line with CR LF appended. With a wrong checksum the "*hh" stays in the text, so
    // "S/N:(A1)*00" no longer ends in ')'.
    if (line.size() >= 4 && (line.front() == '$' || line.front() == '!') && line[line.size() - 3] == '*') {
        std::string framed(line);
        framed += "\r\n";
        if (VerifyChecksum(framed)) line.remove_suffix(3);
    }
    return line;
}

// The text after `key` when the line holds it.
bool after(std::string_view line, std::string_view key, std::string_view& rest) {
    // The first occurrence of the key is used, and the rest runs to the end of the line.
    const auto at = line.find(key);
    if (at == std::string_view::npos) return false;
    rest = line.substr(at + key.size());
    return true;
}

// A field of N characters holds at most N - 1 plus its terminator: 15 for the 16-character serial
// number. An empty text, a too long one or one with a non-printable character leaves the field as
// it was.
template <std::size_t N>
bool storeText(std::array<char, N>& field, std::string_view text) {
    // a text longer than the field is refused rather than cut: a cut serial number would be wrong
    if (text.empty() || text.size() > N - 1 || !printable(text)) return false;
    assignText(field, text);
    return true;
}

std::vector<std::string_view> splitFields(std::string_view text) {
    // Every comma starts a new field, so "a,,b" gives "a", "", "b", a trailing comma adds an empty
    // last field, and an empty text gives one empty field.
    std::vector<std::string_view> out;
    for (;;) {
        const auto comma = text.find(',');
        out.push_back(text.substr(0, comma));
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return out;
}

}  // namespace

// The empty and maxDigits test comes first. Accumulating in 64 bits lets any nine digits fit; the
// final test refuses a value over 32 bits, such as "4294967296" when ten digits are allowed. Any
// sign, space or point fails, and `out` is written only on success.
bool ParseDecimal(std::string_view text, std::uint32_t& out, std::size_t maxDigits) {
    if (text.empty() || text.size() > maxDigits) return false;
    std::uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<unsigned>(c - '0');
    }
    if (v > 0xFFFFFFFFULL) return false;
    out = static_cast<std::uint32_t>(v);
    return true;
}

// "25.5" gives 25 * 10 + 5 = 255. "2.46" gives 24 + 1 = 25, as only the hundredths digit rounds
// and later digits are ignored. ".5" gives 5 and "5." gives 50. A whole part of more than five
// digits, or a lone ".", fails. `tenths` is written only on success.
bool ParseTenths(std::string_view text, int& tenths, int maxTenths) {
    // digits, an optional point and digits after it; read exactly in decimal, no binary float
    const auto dot = text.find('.');
    const std::string_view whole = text.substr(0, dot);
    const std::string_view fraction = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    if (whole.empty() && fraction.empty()) return false;
    std::uint32_t w = 0;
    if (!whole.empty() && !ParseDecimal(whole, w, 5)) return false;
    if (!std::all_of(fraction.begin(), fraction.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    long long t = static_cast<long long>(w) * 10;
    if (!fraction.empty()) {
        t += fraction[0] - '0';
        if (fraction.size() > 1 && fraction[1] >= '5') t += 1;  // half up on the hundredths
    }
    if (t > maxTenths) return false;
    tenths = static_cast<int>(t);
    return true;
}

unsigned ReadDeviceDataLine(DeviceData& data, std::string_view raw) {
    const std::string_view line = content(raw);
    // A line over 200 characters, after its end and checksum are removed, is ignored whole.
    if (line.size() > 200) return kItemNone;
    unsigned changed = kItemNone;
    std::string_view rest;
    std::uint32_t number = 0;
    // Digits up to the first `close` character must form a number of up to nine digits. A missing
    // close character fails.
    const auto numberIn = [&](std::string_view r, char close) {
        const auto end = r.find(close);
        return end != std::string_view::npos && ParseDecimal(r.substr(0, end), number, 9);
    };
    // One line may hold several keys. Each item is tested on its own, and the returned bits name
    // every item stored.
    if (after(line, "MMSI:(", rest) && numberIn(rest, ')')) {
        data.ownMmsi = number;
        // An MMSI of 0 is stored but not counted as received.
        data.mmsiReceived = number != 0;
        changed |= kItemMmsi;
    }
    if (after(line, "IMO:(", rest) && numberIn(rest, ')')) {
        data.ownImo = number;
        // An IMO counts as received even when it is 0.
        data.imoReceived = true;
        changed |= kItemImo;
    }
    if (after(line, "Firmware:", rest) && storeText(data.firmware, rest)) {
        data.firmwareReceived = true;
        changed |= kItemFirmware;
    }
    if (after(line, "[FwVersion]=", rest) && storeText(data.firmwareDetail, rest)) changed |= kItemFirmwareDetail;
    // The ')' must be the line's last character, and at least one character must come before it
    // for storeText to accept.
    if (after(line, "S/N:(", rest) && rest.size() >= 2 && rest.back() == ')' &&
        storeText(data.serialNumber, rest.substr(0, rest.size() - 1))) {
        data.serialReceived = true;
        changed |= kItemSerial;
    }
    if (after(line, "[AIS MODE]=", rest)) {
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        // Anything not starting with INLAND after leading spaces, including an empty value, sets
        // mode 0. The item is reported either way.
        data.inlandMode = rest.starts_with("INLAND") ? 1 : 0;
        changed |= kItemInlandMode;
    }
    // The whole rest of the line must be one to three digits no greater than 252, so "12 " or
    // "253" is ignored.
    if (after(line, "[DeviceInstance]=", rest) && ParseDecimal(rest, number, 3) && number <= 252) {
        data.deviceInstance = static_cast<int>(number);
        changed |= kItemInstance;
    }
    if (after(line, "$PIWWSSD,", rest)) {
        // $PIWWSSD,,,length,beam,,,,internal B,internal C,external B,external C (metres)
        const auto fields = splitFields(rest);
        InlandDimensionsTenths d;
        // Exactly eleven fields must follow the prefix, and all six distances must parse within
        // ParseTenths' 800.0 m default. Otherwise the stored dimensions stay as they were.
        if (fields.size() == 11 && ParseTenths(fields[2], d.length) && ParseTenths(fields[3], d.beam) &&
            ParseTenths(fields[7], d.internalB) && ParseTenths(fields[8], d.internalC) &&
            ParseTenths(fields[9], d.externalB) && ParseTenths(fields[10], d.externalC)) {
            data.inland = d;
            data.inlandReceived = true;
            changed |= kItemInlandDimensions;
        }
    }
    return changed;
}

}  // namespace corvane::config
