// Line framing: checksum test and appender, empty-field widening, field count and the tokenizer.
#include <algorithm>
#include <bit>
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

using detail::bytesEqual;
using detail::hasByte;

constexpr std::array<char, 16> kHexDigits{'0', '1', '2', '3', '4', '5', '6', '7',
                                          '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};

}  // namespace


// Copies a short run (part of one line) eight bytes at a time: the copy of unknown length the
// compiler would otherwise place here costs more than the whole scan for a line this short.
void copyRun(char* to, const char* from, std::size_t n) {
    if (n >= 8) {
        // Whole words, then the last eight bytes once more (overlapping what is already there).
        for (std::size_t k = 0; k + 8 <= n; k += 8) std::memcpy(to + k, from + k, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
        return;
    }
    if ((n & 4) != 0) {
        std::memcpy(to, from, 4);
        to += 4;
        from += 4;
    }
    if ((n & 2) != 0) {
        std::memcpy(to, from, 2);
        to += 2;
        from += 2;
    }
    if ((n & 1) != 0) *to = *from;
}

LineScan ScanAndWiden(SentenceLayer& layer, std::string_view line) {
    LineScan scan;
    const char* const text = line.data();
    const std::size_t size = line.size();
    if (size == 0 || text[0] == '\0') {
        scan.hasNul = size > 0;
        return scan;
    }
    // One pass, eight characters at a time: NUL test, checksum XOR from the second character up
    // to the first '*', and the commas, of which ",," and ",*" get a space inserted.
    std::array<std::uint8_t, kMaxLineLength> inserts;  // commas after which a space goes
    std::size_t insertCount = 0;
    std::size_t commas = 0;
    std::size_t star = size;
    std::uint64_t wide = 0;
    bool lastWasComma = false;
    for (std::size_t at = 0; at < size; at += 8) {
        const std::size_t count = std::min<std::size_t>(8, size - at);
        std::uint64_t word = 0;
        std::uint64_t valid = ~std::uint64_t{0};
        if (count == 8) {
            std::memcpy(&word, text + at, sizeof word);
        } else {
            for (std::size_t k = at + count; k > at; --k) {  // the last bytes, little-endian like a load
                word = (word << 8) | static_cast<unsigned char>(text[k - 1]);
            }
            valid = (std::uint64_t{1} << (count * 8)) - 1;
        }
        if ((bytesEqual(word, '\0') & valid) != 0) {
            scan.hasNul = true;
            return scan;
        }
        if (star == size) {
            // The checksum starts at the first '*' after the start character, as VerifyChecksum
            // reads it: a '*' in the start position is only the start character.
            const std::uint64_t stars = bytesEqual(word, '*') & valid & (at == 0 ? ~std::uint64_t{0xFF} : ~std::uint64_t{0});
            if (stars == 0) {
                wide ^= word;
            } else {
                const auto bit = static_cast<unsigned>(std::countr_zero(stars)) & ~7U;  // first byte of the '*'
                star = at + bit / 8;
                wide ^= bit == 0 ? 0 : word & ((std::uint64_t{1} << bit) - 1);
            }
        }
        // A comma followed by ',' or '*' gets a space: the follower of byte k is byte k + 1 of the
        // word, or for the last byte the first of the next word.
        const std::uint64_t commaMask = bytesEqual(word, ',') & valid;
        const std::uint64_t follows = (commaMask | bytesEqual(word, '*')) & valid;
        commas += static_cast<std::size_t>(((commaMask >> 7) * detail::kOnes) >> 56);  // one per byte, summed in the top byte
        if (lastWasComma && (follows & 0x80U) != 0) {
            inserts[insertCount++] = static_cast<std::uint8_t>(at - 1);
        }
        for (std::uint64_t mask = commaMask & (follows >> 8); mask != 0; mask &= mask - 1) {
            inserts[insertCount++] = static_cast<std::uint8_t>(at + static_cast<std::size_t>(std::countr_zero(mask)) / 8);
        }
        lastWasComma = (commaMask >> 63) != 0;
    }
    wide ^= static_cast<unsigned char>(text[0]);  // the start character is not part of the sum
    wide ^= wide >> 32;
    wide ^= wide >> 16;
    wide ^= wide >> 8;
    const auto sum = static_cast<unsigned>(wide & 0xFFU);
    if (size >= 4 && star + 2 < size) {
        const int high = checksumDigit(text[star + 1]);
        const int low = checksumDigit(text[star + 2]);
        scan.checksumOk = high >= 0 && low >= 0 && static_cast<unsigned>(high * 16 + low) == sum;
    }
    // Widening never shortens a line; the widened line may hold at most 98 characters.
    if (!scan.checksumOk || size + insertCount > kMaxWidenedLength) {
        return scan;
    }
    char* const work = layer.work.data();
    std::size_t from = 0;
    std::size_t out = 0;
    for (std::size_t k = 0; k < insertCount; ++k) {
        const std::size_t upTo = inserts[k] + 1U;  // the comma itself
        copyRun(work + out, text + from, upTo - from);
        out += upTo - from;
        work[out++] = ' ';
        from = upTo;
    }
    copyRun(work + out, text + from, size - from);
    out += size - from;
    work[out] = '\0';
    layer.workLength = out;
    layer.commaCount = commas;
    scan.widened = true;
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

}  // namespace corvane
