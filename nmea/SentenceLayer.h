// The sentence layer of one program: its context record and the intake, framing and dispatch.
//
// A received line runs:  framing (CR LF, checksum) -> empty-field widening -> header (talker,
// formatter, $PVXQ direction) -> the formatter's parser -> family copy -> for '!' lines fragment
// assembly and de-armouring -> AisSink (decoding and the target table live in ais/).
#pragma once
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>

#include "AisPayload.h"
#include "AisSink.h"
#include "FamilyState.h"
#include "NmeaSentence.h"
#include "Variant.h"

namespace corvane {

// Why the last line was refused; None when it was accepted (also for a fragment that does not yet
// complete its message).
enum class RejectReason : std::uint8_t {
    None,
    Framing,    // no CR LF at the end, or no sentence start
    Checksum,   // checksum missing, malformed, lower-case or wrong
    Length,     // longer than the work buffer, or beyond 98 characters after widening
    Formatter,  // no parser for this formatter in this program
    Fields,     // wrong number of fields
    Range,      // a field outside the range its parser checks
    Payload,    // fragment that does not continue its message, message too long, bad six-bit character
    Decode,     // the decoder refused the complete message
};
inline constexpr std::size_t kRejectReasonCount = 9;
std::string_view RejectReasonName(RejectReason reason);

// Sizes of the fixed buffers.
inline constexpr std::size_t kMaxLineLength = 100;      // received line, CR LF included
inline constexpr std::size_t kMaxWidenedLength = 98;    // after empty-field widening
inline constexpr std::size_t kViewerAssembledChars = 175;
inline constexpr std::size_t kConfigAssembledChars = 172;

// One multi-sentence message under assembly (four rings of ten in both programs; free while
// `lastFragment` is 0).
struct AssemblySlot {
    std::array<char, 4> formatter{};
    std::uint32_t destinationMmsi = 0;  // ABM only
    std::uint8_t fragmentCount = 0;
    std::uint8_t lastFragment = 0;
    std::uint8_t sequenceId = 0;
    char channel = 0;
    std::uint8_t messageId = 0;  // ABM and BBM only
    std::uint8_t complete = 0;
    std::uint8_t fillBits = 0;
    std::uint8_t reserved = 0;
    std::array<char, kViewerAssembledChars + 1> payload{};
    std::uint16_t payloadLength = 0;
};

struct AssemblyRing {
    std::array<AssemblySlot, 10> slots{};
    std::uint8_t current = 0;
};

// Ring order: ABM, BBM, VDM, VDO.
struct AssemblyRings {
    std::array<AssemblyRing, 4> rings{};
};

// The field tokenizer: one remembered position into the line under parse.
struct FieldTokenizer {
    char* text = nullptr;     // start of the text given last
    std::size_t length = 0;   // its length
    std::size_t position = 0; // after the last delimiter found
    bool active = false;
};

struct SentenceLayer {
    explicit SentenceLayer(Variant v = Variant::Viewer) : variant(v) {}

    Variant variant;
    NmeaSentence sentence{};
    std::array<GnssState, 5> gnss{};
    std::uint8_t gnssSlot = 0;  // both programs select slot 0
    HeadingState heading{};
    TransponderState transponder{};
    DeviceState device{};
    AtonState aton{};
    AssemblyRings rings{};
    FieldTokenizer tokenizer{};
    AssemblySlot lastMessage{};  // the last complete VDM/VDO message
    AisPayload lastPayload{};    // its bits
    RejectReason lastReject = RejectReason::None;

    // The line under parse: widened copy of the received line, modified in place.
    std::array<char, kMaxLineLength + 4> work{};
    std::size_t workLength = 0;
    std::size_t parseStart = 0;   // where the parser's text starts (6 after a $PVXQ rewrite)
    std::size_t commaCount = 0;   // commas of the parser's text

    GnssState& selectedGnss() { return gnss[gnssSlot % gnss.size()]; }
};

// ---- Intake ----------------------------------------------------------------------------------

// The sentence in a raw received line: from its first '$' or '!' to the two checksum digits after
// its first '*' (or the line end), without line-end characters; empty when the line has no
// sentence start. The caller gives it CR LF for the intake.
std::string_view SentenceText(std::string_view raw);

// Parses one received line (ending in CR LF), copies it into its family state and, for a '!'
// line, assembles and de-armours it and hands a complete message to `sink` (may be null: then
// a complete payload ends the intake with true). Sets layer.lastReject on every call.
bool ProcessSentence(SentenceLayer& layer, std::string_view line, AisSink* sink);

// Framing, header and the formatter's parser into layer.sentence.
bool ParseSentence(SentenceLayer& layer, std::string_view line);

SentenceFamily ClassifySentence(Variant variant, std::string_view formatter);
inline SentenceFamily ClassifySentence(const SentenceLayer& layer, std::string_view formatter) {
    return ClassifySentence(layer.variant, formatter);
}
void UpdateFamilyState(SentenceLayer& layer);
std::uint8_t TalkerCode(std::string_view talker);

// ---- Framing ---------------------------------------------------------------------------------

bool VerifyChecksum(std::string_view line);
// The intake's framing of a received line: whether it holds a NUL (a C string would end there),
// the result of VerifyChecksum and, when that passes, NormaliseEmptyFields into the layer's work
// buffer (widened).
struct LineScan {
    bool hasNul = false;
    bool checksumOk = false;
    bool widened = false;
};
LineScan ScanAndWiden(SentenceLayer& layer, std::string_view line);
// Appends "*HH\r\n" and a NUL to the NUL-terminated text in `buffer` (starting with '$' or '!').
// False, appending nothing, when the text is 65535 characters or longer or does not fit.
bool AppendChecksum(std::span<char> buffer);
// Widens ",," and ",*" to ", ," and ", *" from `line` into the layer's work buffer.
bool NormaliseEmptyFields(SentenceLayer& layer, std::string_view line);
bool HasFieldCount(std::string_view text, std::size_t commas);

// Next token of the text; with `text` null, continues after the last delimiter. The delimiter is
// replaced by NUL. Not found: the position is forgotten and nullopt returned (a final token
// without delimiter is not returned). Leading spaces are skipped unless the token is all spaces.
std::optional<std::string_view> NextField(FieldTokenizer& tokenizer, char* text, std::size_t length, char delimiter);
inline std::optional<std::string_view> NextField(FieldTokenizer& tokenizer, char delimiter) {
    return NextField(tokenizer, nullptr, 0, delimiter);
}

namespace detail {

inline constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
inline constexpr std::uint64_t kHighs = 0x8080808080808080ULL;

// True when one of the eight bytes of `word` equals `c` (exact: no false answers either way).
constexpr bool hasByte(std::uint64_t word, char c) {
    const std::uint64_t x = word ^ (kOnes * static_cast<unsigned char>(c));
    return ((x - kOnes) & ~x & kHighs) != 0;
}

// Bit 7 of each byte of the result is set exactly where `word` holds `c`.
constexpr std::uint64_t bytesEqual(std::uint64_t word, char c) {
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    const std::uint64_t x = word ^ (kOnes * static_cast<unsigned char>(c));
    return ~(((x & kLow7) + kLow7) | x | kLow7);
}

static_assert(std::endian::native == std::endian::little, "the word scans take byte 0 as the low byte");

// Index of the first `c` in text[from, length), or length. Eight bytes at a time while they lie inside.
inline std::size_t findByte(const char* text, std::size_t from, std::size_t length, char c) {
    std::size_t i = from;
    while (i + 8 <= length) {
        std::uint64_t word = 0;
        std::memcpy(&word, text + i, sizeof word);
        if (const std::uint64_t hits = bytesEqual(word, c); hits != 0) {
            return i + static_cast<std::size_t>(std::countr_zero(hits)) / 8;
        }
        i += 8;
    }
    while (i < length && text[i] != c) {
        ++i;
    }
    return i;
}

}  // namespace detail

// Fields are short and many: the tokenizer is inline.
inline std::optional<std::string_view> NextField(FieldTokenizer& tokenizer, char* text, std::size_t length,
                                                 char delimiter) {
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
    const std::size_t at = detail::findByte(base, from, tokenizer.length, delimiter);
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

// ---- Field conversions -----------------------------------------------------------------------

float NmeaToDegrees(float value, float limit);
struct DegMin {
    int degrees = 0;
    int minutes = 0;
    int fraction = 0;  // minutes fraction x 100000
};
DegMin DegreesToDegMin(double value);
bool ParseHexByte(std::string_view text, std::uint8_t& out);
UtcTime ParseUtcTime(std::string_view token);
NmeaDate ParseDate(std::string_view token);

// ---- Assembly and six-bit armouring ----------------------------------------------------------

bool AssembleFragment(SentenceLayer& layer, AssemblySlot& out);
bool DearmorPayload(Variant variant, const AssemblySlot& slot, AisPayload& payload);
std::uint8_t ArmorSixBit(std::uint8_t value);
std::uint8_t DearmorChar(char c);

}  // namespace corvane
