// Outgoing sentences: built from the family state records, or composed directly, then given
// their checksum ("*HH" and CR LF). Lines are at most 100 characters; the caller's buffer holds them.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "SentenceLayer.h"

namespace corvane {

inline constexpr std::size_t kMaxOutgoingLength = 100;

// Builds `formatter` (DBG, TST, MID from the device state; SSD, VSD from the transponder state)
// with `talker`. A DBG takes the direction letter held in the device state and clears it there.
// False when the formatter has no builder, a text field holds a character that would break the
// sentence framing, or the line does not fit.
bool BuildSentence(SentenceLayer& layer, std::span<char> out, std::string_view talker, std::string_view formatter);

// The formatter's builder over a sentence record, followed by the checksum.
bool FormatSentence(std::span<char> out, const NmeaSentence& sentence);

// True when the text can stand in a field: printable ASCII without the framing characters
// $ ! * , \ ^ ~.
bool IsFieldText(std::string_view text);

// Any sentence text (starting with '$' or '!', without '*', CR, LF or NUL) given its checksum and
// CR LF, e.g. a transponder's reply "$PVXQ,R,TXT,PROD. INFO. BEGIN". False when it does not fit.
bool ComposeSentence(std::span<char> out, std::string_view text);

// Lines the configuration program composes directly.
bool ComposeProductInfoRequest(std::span<char> out);                              // $PTST,,,,,00017
bool ComposeConfigQuery(std::span<char> out, std::string_view formatter);         // $AIAIQ,SSD
bool ComposeBaudQuery(std::span<char> out, int portIndex);                        // $PVXQ,Q,BAU,4,
bool ComposeBaudSetting(std::span<char> out, int portIndex, int baudRate);        // $PVXQ,C,BAU,4,38400
bool ComposeTransceiverSettings(std::span<char> out, const std::array<int, 8>& codeValuePairs);
bool ComposeDestinationEntry(std::span<char> out, int index, std::string_view text);
bool ComposeMobListEntry(std::span<char> out, std::uint32_t mmsi, std::string_view name);

struct LongRangeSettings {
    bool manualResponse = false;
    std::array<bool, 10> replyFlags{};  // A, B, C, E, F, I, O, P, U, W
    bool message27 = false;
    std::string_view channelA;
    std::string_view channelB;
};
bool ComposeLongRangeSettings(std::span<char> out, const LongRangeSettings& settings);

struct InlandDimensions {
    double shipLength = 0;
    double shipBeam = 0;
    double internalB = 0;
    double internalC = 0;
    double externalB = 0;
    double externalC = 0;
};
bool ComposeInlandDimensions(std::span<char> out, const InlandDimensions& d);

}  // namespace corvane
