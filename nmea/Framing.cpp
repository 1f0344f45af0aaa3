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

constexpr std::array<char, 16> kHexDigits{'0', '1', '2', '3', '4', '5', '6', '7',
                                          '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};

}  // namespace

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
    unsigned sum = 0;
    std::size_t i = 1;
    for (; i < line.size() && line[i] != '*'; ++i) {
        sum ^= static_cast<unsigned char>(line[i]);
    }
    if (i + 2 >= line.size()) {  // no '*', or fewer than two characters after it
        return false;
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
    auto& work = layer.work;
    std::size_t n = 0;
    std::size_t commas = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (n >= kMaxWidenedLength) {
            return false;  // the widened line would be longer than 98 characters
        }
        work[n++] = c;
        if (c == ',') {
            ++commas;
            if (i + 1 < line.size() && (line[i + 1] == ',' || line[i + 1] == '*')) {
                if (n >= kMaxWidenedLength) {
                    return false;
                }
                work[n++] = ' ';
            }
        }
    }
    work[n] = '\0';
    layer.workLength = n;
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
    const void* hit = from < tokenizer.length ? std::memchr(base + from, delimiter, tokenizer.length - from) : nullptr;
    if (hit == nullptr) {
        tokenizer.active = false;
        return std::nullopt;
    }
    const auto at = static_cast<std::size_t>(static_cast<const char*>(hit) - base);
    base[at] = '\0';
    tokenizer.position = at + 1;
    std::string_view token(base + from, at - from);
    const auto firstNonSpace = token.find_first_not_of(' ');
    if (firstNonSpace != std::string_view::npos) {
        token.remove_prefix(firstNonSpace);
    }
    return token;
}

}  // namespace corvane
