// Line framing: checksum test and appender, empty-field widening, field count and the tokenizer.
#include <algorithm>
#include <cstring>

#include "SentenceLayer.h"

namespace corvane {

namespace {

// Only the digits and upper-case A to F are checksum digits; anything else fails the test.
int checksumDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighs = 0x8080808080808080ULL;

// True when one of the eight bytes of `word` equals `c` (no false negatives, exact when false).
constexpr bool hasByte(std::uint64_t word, char c) {
    const std::uint64_t x = word ^ (kOnes * static_cast<unsigned char>(c));
    return ((x - kOnes) & ~x & kHighs) != 0;
}

// Index of the first `c` in text[from, length), or length. Eight bytes at a time where none matches.
std::size_t findByte(const char* text, std::size_t from, std::size_t length, char c) {
    std::size_t i = from;
    while (i + 8 <= length) {
        std::uint64_t word = 0;
        std::memcpy(&word, text + i, sizeof word);
        if (hasByte(word, c)) {
            break;
        }
        i += 8;
    }
    while (i < length && text[i] != c) {
        ++i;
    }
    return i;
}

constexpr std::array<char, 16> kHexDigits{'0', '1', '2', '3', '4', '5', '6', '7',
                                          '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};

}  // namespace

LineScan ScanReceivedLine(std::string_view line) {
    LineScan scan;
    const char* const text = line.data();
    const std::size_t size = line.size();
    std::size_t star = size;
    std::uint64_t wide = 0;
    unsigned sum = 0;
    std::size_t i = 1;
    // Up to the word holding the first '*': XOR eight characters at a time.
    while (i + 8 <= size) {
        std::uint64_t word = 0;
        std::memcpy(&word, text + i, sizeof word);
        if (hasByte(word, '\0')) {
            scan.hasNul = true;
            return scan;
        }
        if (hasByte(word, '*')) {
            break;
        }
        wide ^= word;
        i += 8;
    }
    for (; i < size; ++i) {
        const char c = text[i];
        if (c == '\0') {
            scan.hasNul = true;
            return scan;
        }
        if (c == '*') {
            star = i;
            break;
        }
        sum ^= static_cast<unsigned char>(c);
    }
    for (std::size_t k = star; k < size; ++k) {
        if (text[k] == '\0') {
            scan.hasNul = true;
            return scan;
        }
    }
    if (size < 4 || text[0] == '\0' || star + 2 >= size) {
        return scan;  // no '*', or fewer than two characters after it
    }
    for (int shift = 0; shift < 64; shift += 8) {
        sum ^= static_cast<unsigned>((wide >> shift) & 0xFFU);
    }
    const int high = checksumDigit(text[star + 1]);
    const int low = checksumDigit(text[star + 2]);
    scan.checksumOk = high >= 0 && low >= 0 && static_cast<unsigned>(high * 16 + low) == sum;
    return scan;
}

std::string_view RejectReasonName(RejectReason reason) {
    switch (reason) {
        case RejectReason::None: return "none";
        case RejectReason::Framing: return "framing";
        case RejectReason::Checksum: return "checksum";
        case RejectReason::Length: return "length";
        case RejectReason::Formatter: return "formatter";
        case RejectReason::Fields: return "fields";
        case RejectReason::Range: return "range";
        case RejectReason::Payload: return "payload";
        case RejectReason::Decode: return "decode";
    }
    return "none";
}

// XOR of every character after the start up to the first '*', compared with the two upper-case
// hexadecimal digits after it. Both digits must lie inside the line.
bool VerifyChecksum(std::string_view line) {
    if (line.size() < 4) {
        return false;
    }
    const auto* star = static_cast<const char*>(std::memchr(line.data() + 1, '*', line.size() - 1));
    if (star == nullptr) {
        return false;
    }
    const auto i = static_cast<std::size_t>(star - line.data());
    if (i + 2 >= line.size()) {  // fewer than two characters after the '*'
        return false;
    }
    // Eight characters at a time, then the rest.
    std::uint64_t wide = 0;
    std::size_t k = 1;
    for (; k + 8 <= i; k += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, line.data() + k, sizeof word);
        wide ^= word;
    }
    unsigned sum = 0;
    for (int shift = 0; shift < 64; shift += 8) {
        sum ^= static_cast<unsigned>((wide >> shift) & 0xFFU);
    }
    for (; k < i; ++k) {
        sum ^= static_cast<unsigned char>(line[k]);
    }
    const int high = checksumDigit(line[i + 1]);
    const int low = checksumDigit(line[i + 2]);
    if (high < 0 || low < 0) {
        return false;
    }
    return static_cast<unsigned>(high * 16 + low) == sum;
}

bool AppendChecksum(std::span<char> buffer) {
    const auto end = std::find(buffer.begin(), buffer.end(), '\0');
    if (end == buffer.end()) {
        return false;  // not terminated inside its buffer
    }
    const auto length = static_cast<std::size_t>(end - buffer.begin());
    if (length >= 65535 || length + 6 > buffer.size()) {
        return false;  // "*HH\r\n" and the NUL must fit
    }
    unsigned sum = 0;
    for (std::size_t i = 1; i < length; ++i) {
        sum ^= static_cast<unsigned char>(buffer[i]);
    }
    buffer[length] = '*';
    buffer[length + 1] = kHexDigits[(sum >> 4) & 0x0F];
    buffer[length + 2] = kHexDigits[sum & 0x0F];
    buffer[length + 3] = '\r';
    buffer[length + 4] = '\n';
    buffer[length + 5] = '\0';
    return true;
}

bool NormaliseEmptyFields(SentenceLayer& layer, std::string_view line) {
    if (line.size() > kMaxWidenedLength) {
        return false;  // widening never shortens a line
    }
    // The line fits; only the inserted spaces can push it beyond 98 characters. Runs without a
    // comma are copied eight bytes at a time.
    char* const work = layer.work.data();
    const char* const text = line.data();
    const std::size_t size = line.size();
    std::size_t extra = 0;
    std::size_t commas = 0;
    std::size_t i = 0;
    const auto widen = [&](std::size_t at) {
        const char c = text[at];
        work[at + extra] = c;
        if (c != ',') {
            return true;
        }
        ++commas;
        const char next = at + 1 < size ? text[at + 1] : '\0';
        if (next == ',' || next == '*') {
            if (size + extra + 1 > kMaxWidenedLength) {
                return false;  // the widened line would be longer than 98 characters
            }
            ++extra;
            work[at + extra] = ' ';
        }
        return true;
    };
    while (i + 8 <= size) {
        std::uint64_t word = 0;
        std::memcpy(&word, text + i, sizeof word);
        if (!hasByte(word, ',')) {
            std::memcpy(work + i + extra, &word, sizeof word);
        } else {
            for (std::size_t k = i; k < i + 8; ++k) {
                if (!widen(k)) {
                    return false;
                }
            }
        }
        i += 8;
    }
    for (; i < size; ++i) {
        if (!widen(i)) {
            return false;
        }
    }
    work[size + extra] = '\0';
    layer.workLength = size + extra;
    layer.commaCount = commas;
    return true;
}

bool HasFieldCount(std::string_view text, std::size_t commas) {
    const auto count = static_cast<std::size_t>(std::count(text.begin(), text.end(), ','));
    return count != 0 && count == commas;
}

std::optional<std::string_view> NextField(FieldTokenizer& tokenizer, char* text, std::size_t length, char delimiter) {
    if (text != nullptr) {
        tokenizer.text = text;
        tokenizer.length = length;
        tokenizer.position = 0;
        tokenizer.active = true;
    } else if (!tokenizer.active) {
        return std::nullopt;
    }
    char* const base = tokenizer.text;
    const std::size_t from = tokenizer.position;
    const std::size_t at = findByte(base, from, tokenizer.length, delimiter);
    if (at >= tokenizer.length) {
        tokenizer.active = false;
        return std::nullopt;
    }
    base[at] = '\0';
    tokenizer.position = at + 1;
    std::size_t start = from;
    if (start < at && base[start] == ' ') {
        while (start < at && base[start] == ' ') {
            ++start;
        }
        if (start == at) {
            start = from;  // all spaces: the widened empty field, returned as it is
        }
    }
    return std::string_view(base + start, at - start);
}

}  // namespace corvane
