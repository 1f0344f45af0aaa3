// Helpers shared by the formatter parsers: number readers and a field cursor over the tokenizer.
// Internal to the sentence layer.
#pragma once
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <type_traits>

#include "SentenceLayer.h"

namespace corvane::parse {

// A widened empty field is a single space; a parser takes any field starting with a space as empty.
inline bool isEmpty(std::string_view field) { return field.empty() || field.front() == ' '; }

// Leading integer of the text, as the C library reads it: blanks, a sign, digits; 0 when none.
// Saturates instead of overflowing.
// Skips leading blanks and a sign; returns the index of the first digit and whether it was '-'.
inline std::size_t skipBlanksAndSign(std::string_view text, bool& negative) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    return i;
}

inline std::int64_t toInt(std::string_view text) {
    bool negative = false;
    std::size_t i = skipBlanksAndSign(text, negative);
    std::int64_t value = 0;
    constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() / 16;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (value < kLimit) {
            value = value * 10 + (text[i] - '0');
        }
    }
    return negative ? -value : value;
}

// Leading decimal number of the text; 0 when none. Only finite values are returned.
inline double toDouble(std::string_view text) {
    bool negative = false;
    const std::size_t i = skipBlanksAndSign(text, negative);
    if (i >= text.size() || !((text[i] >= '0' && text[i] <= '9') || text[i] == '.')) {
        return 0.0;  // also refuses "inf" and "nan"
    }
    double value = 0.0;
    const auto result = std::from_chars(text.data() + i, text.data() + text.size(), value, std::chars_format::fixed);
    if (result.ec != std::errc{} || !std::isfinite(value)) {
        return 0.0;
    }
    return negative ? -value : value;
}

// The rule for every number read from a field: it is checked against its range on both sides
// before it is narrowed or stored. A value outside the range is not available (`unavailable`),
// never a wrapped or clamped value that would read as valid data.
template <class T>
constexpr T checkedOr(std::int64_t v, T unavailable, std::int64_t low, std::int64_t high) {
    static_assert(std::is_integral_v<T>);
    return (v >= low && v <= high) ? static_cast<T>(v) : unavailable;
}

template <class T>
constexpr T checkedOr(std::int64_t v, T unavailable) {
    return checkedOr<T>(v, unavailable, static_cast<std::int64_t>(std::numeric_limits<T>::min()),
                        static_cast<std::int64_t>(std::numeric_limits<T>::max()));
}

constexpr bool inRange(std::int64_t v, std::int64_t low, std::int64_t high) { return v >= low && v <= high; }

// Truncation toward zero into a 64-bit integer, defined for every double.
inline std::int64_t truncate(double v) {
    if (!(v == v)) {
        return 0;
    }
    constexpr double kLimit = 9.0e18;
    if (v >= kLimit) {
        return static_cast<std::int64_t>(kLimit);
    }
    if (v <= -kLimit) {
        return -static_cast<std::int64_t>(kLimit);
    }
    return static_cast<std::int64_t>(v);
}

// An integer field: empty gives `emptyValue`; a value outside [low, high] (by default the range
// of T) gives `unavailable`, which is `emptyValue` unless a parser names its own.
template <class T>
T intOr(std::string_view field, T emptyValue) {
    return isEmpty(field) ? emptyValue : checkedOr<T>(toInt(field), emptyValue);
}

template <class T>
T intIn(std::string_view field, T emptyValue, std::int64_t low, std::int64_t high) {
    return isEmpty(field) ? emptyValue : checkedOr<T>(toInt(field), emptyValue, low, high);
}

// A decimal field in single precision: empty, or beyond [low, high] (by default the range of
// float), gives `emptyValue`.
inline float floatIn(std::string_view field, float emptyValue, double low, double high) {
    if (isEmpty(field)) {
        return emptyValue;
    }
    const double v = toDouble(field);
    return (v >= low && v <= high) ? static_cast<float>(v) : emptyValue;
}

inline float floatOr(std::string_view field, float emptyValue) {
    constexpr double kMax = std::numeric_limits<float>::max();
    return floatIn(field, emptyValue, -kMax, kMax);
}

inline char charOr(std::string_view field, char emptyValue) { return isEmpty(field) ? emptyValue : field.front(); }

template <std::size_t N>
void textOr(std::array<char, N>& dst, std::string_view field) {
    assignText(dst, isEmpty(field) ? std::string_view{} : field);
}

// Walks the fields of the parser's text. The first call skips the address field; the last field
// (the one after the last comma) is delimited by the asterisk. A missing field marks the cursor
// failed and reads as empty, so a parser can read on and test ok() once.
class FieldCursor {
public:
    explicit FieldCursor(SentenceLayer& layer)
        : tokenizer_(layer.tokenizer), remaining_(layer.commaCount) {
        char* text = layer.work.data() + layer.parseStart;
        const auto address = NextField(tokenizer_, text, layer.workLength - layer.parseStart, ',');
        failed_ = !address.has_value();
    }

    // Starts at a fixed character of the parser's text instead of after the address field.
    FieldCursor(SentenceLayer& layer, std::size_t startIndex)
        : tokenizer_(layer.tokenizer), remaining_(layer.commaCount) {
        const std::size_t length = layer.workLength - layer.parseStart;
        if (startIndex > length) {
            startIndex = length;
        }
        // Commas before the start are not fields of this reading.
        std::size_t skipped = 0;
        for (std::size_t i = 0; i < startIndex; ++i) {
            skipped += layer.work[layer.parseStart + i] == ',' ? 1U : 0U;
        }
        remaining_ = remaining_ > skipped ? remaining_ - skipped + 1 : 1;
        char* text = layer.work.data() + layer.parseStart + startIndex;
        tokenizer_.text = text;
        tokenizer_.length = length - startIndex;
        tokenizer_.position = 0;
        tokenizer_.active = true;
    }

    std::string_view next() {
        const char delimiter = remaining_ > 1 ? ',' : '*';
        if (remaining_ > 0) {
            --remaining_;
        }
        const auto field = NextField(tokenizer_, delimiter);
        if (!field) {
            failed_ = true;
            return {};
        }
        return *field;
    }

    bool ok() const { return !failed_; }

private:
    FieldTokenizer& tokenizer_;
    std::size_t remaining_;
    bool failed_ = false;
};

// A latitude (limit 90) or longitude (limit 180) field as ddmm.mmmm into degrees; empty or no
// position (negative, minutes of 60 or more, beyond the limit) gives limit + 1.
float PositionDegrees(std::string_view field, float limit);
// Degrees negated when the hemisphere field starts with `negative` ('S' or 'W'); the
// not-available value stays as it is.
float SignedDegrees(float degrees, float limit, std::string_view hemisphere, char negative);

// Reads four fields: latitude, hemisphere, longitude, hemisphere.
LatLon ParseLatLon(FieldCursor& cursor);

}  // namespace corvane::parse
