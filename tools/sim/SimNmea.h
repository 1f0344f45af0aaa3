// The sentence layer as the simulator uses it: the checksum and builders for what it sends, the
// configuration program's parser for what it receives.
#pragma once
#include <string>
#include <string_view>

#include "NmeaSentence.h"
#include "Builders.h"
#include "SentenceLayer.h"

namespace corvane::sim {

class SentenceIo {
public:
    SentenceIo();

    // The text ("$..." or "!...") with "*HH" CR LF appended by the layer; empty when it cannot be.
    [[nodiscard]] std::string checksummed(std::string_view text) const;
    [[nodiscard]] static bool checksumOk(std::string_view line);

    // Parses a received line (with CR LF); null when the layer rejects it. `prefill` is copied
    // into the record first, for bodies whose empty fields keep the values before them (CLR).
    const NmeaSentence* parse(std::string_view line, const NmeaSentence* prefill = nullptr);

    // A sentence built by the layer's builder from the record (talker, formatter, body).
    [[nodiscard]] std::string format(const NmeaSentence& record) const;

private:
    SentenceLayer layer;
};

}  // namespace corvane::sim
