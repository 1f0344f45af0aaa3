// Adapter from the simulator to the sentence layer.
#include "SimNmea.h"

#include <array>
#include <cstring>

namespace corvane::sim {

SentenceIo::SentenceIo() : layer(Variant::Config) {}

std::string SentenceIo::checksummed(std::string_view text) const {
    std::array<char, 256> buffer{};
    // Room is needed for "*HH", CR, LF and the terminator, 6 bytes in all. A 250-character text
    // fits exactly, and anything longer gives an empty result.
    if (text.size() + 6 > buffer.size()) return {};
    std::memcpy(buffer.data(), text.data(), text.size());
    buffer[text.size()] = '\0';
    if (!AppendChecksum(buffer)) return {};
    return std::string(buffer.data());
}

bool SentenceIo::checksumOk(std::string_view line) { return VerifyChecksum(line); }

const NmeaSentence* SentenceIo::parse(std::string_view line, const NmeaSentence* prefill) {
    // The returned pointer refers to the layer's record, so it stays valid only until the next
    // parse.
    layer.sentence = prefill != nullptr ? *prefill : NmeaSentence{};
    if (!ParseSentence(layer, line)) return nullptr;
    return &layer.sentence;
}

std::string SentenceIo::format(const NmeaSentence& record) const {
    std::array<char, 128> buffer{};
    // An empty string means the builder could not write the sentence into 128 bytes.
    if (!FormatSentence(buffer, record)) return {};
    return std::string(buffer.data());
}

}  // namespace corvane::sim
