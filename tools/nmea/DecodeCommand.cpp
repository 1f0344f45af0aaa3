// corvane-nmea decode: every AIS message of a feed, decoded by the programs' own intake and decoder,
// as one gpsd-style JSON object per line; --count prints only the counts per message type, --nmea
// the decoded messages again as clean sentence groups (one group per message).
#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "AisCommands.h"
#include "AisDecoder.h"
#include "AisIntake.h"
#include "AisJson.h"
#include "FeedReader.h"
#include "SentenceLayer.h"

namespace corvane::tool {

namespace {

enum class Output { Json, Count, Nmea };

struct DecodeOptions : FeedArguments {
    Output output = Output::Json;
};

void usage(const CommandIo& io, const char* problem) {
    std::fprintf(io.err, "corvane-nmea decode: %s\nusage: corvane-nmea decode [--count | --nmea] [--variant viewer|config] [FILE...]\n",
                 problem);
}

// The decoded message as one group of sentences of at most 60 payload characters each.
void appendSentences(std::string& out, const AisPayload& payload, std::string_view formatter, char channel, int& sequence) {
    const std::size_t bits = std::min<std::size_t>(payload.bitCount, payload.bits.size() * 8);
    const std::size_t chars = (bits + 5) / 6;
    const std::size_t fill = chars * 6 - bits;
    constexpr std::size_t kPerSentence = 60;
    const std::size_t count = std::max<std::size_t>(1, (chars + kPerSentence - 1) / kPerSentence);
    const int id = count > 1 ? sequence : -1;
    if (count > 1) sequence = (sequence + 1) % 10;
    for (std::size_t k = 0; k < count; ++k) {
        std::array<char, 128> sentence{};
        int n = std::snprintf(sentence.data(), sentence.size(), "!AI%.*s,%zu,%zu,", static_cast<int>(formatter.size()),
                              formatter.data(), count, k + 1);
        if (id >= 0) n += std::snprintf(sentence.data() + n, sentence.size() - static_cast<std::size_t>(n), "%d", id);
        n += std::snprintf(sentence.data() + n, sentence.size() - static_cast<std::size_t>(n), ",%c,", channel);
        for (std::size_t c = k * kPerSentence; c < std::min(chars, (k + 1) * kPerSentence); ++c)
            sentence[static_cast<std::size_t>(n++)] = static_cast<char>(ArmorSixBit(static_cast<std::uint8_t>(readBits(payload.bits, 6 * c, 6))));
        std::snprintf(sentence.data() + n, sentence.size() - static_cast<std::size_t>(n), ",%zu", k + 1 == count ? fill : 0);
        if (AppendChecksum(sentence)) out.append(sentence.data());
    }
}

// Forwards complete payloads to the intake and writes what it decoded. The counts go the whole
// path (the intake enters every message into the target table, as the programs do); the JSON and
// sentence forms are made from the decoded message alone, so they decode each payload with the same
// decoder and skip the table they never show (the decoded message is cleared where the intake
// clears it, so it is the same record).
class DecodeSink final : public AisSink {
public:
    DecodeSink(TargetTable& table, const DecodeOptions& options)
        : intake_(table, options.variant), variant_(options.variant), output_(options.output) {}

    void clearDecoded() override {
        if (output_ == Output::Count) intake_.clearDecoded();
        else decoded_.bytes.fill(0);
    }
    bool enterPayload(const AisPayload& payload, const NmeaSentence& sentence) override {
        if (output_ == Output::Count) {
            if (!intake_.enterPayload(payload, sentence)) return false;
            const DecodedMessage& m = intake_.decoded();
            ++messages_;
            ++perType_[m.type() < perType_.size() ? m.type() : 0];
            return true;
        }
        if (!decodeMessage(payload, decoded_, variant_)) return false;
        ++messages_;
        if (output_ == Output::Json) {
            appendAisJson(text_, decoded_, payload, variant_);
            text_.push_back('\n');
        } else {
            const char channel = sentence.body.encapsulated.channel;
            appendSentences(text_, payload, sentence.formatterText(), channel == 'B' ? 'B' : 'A', sequence_);
        }
        return true;
    }

    // Writes what has gathered once it is large, or always when `force`.
    void flush(std::FILE* out, bool force) {
        if (text_.size() < (1u << 16) && !force) return;
        std::fwrite(text_.data(), 1, text_.size(), out);
        text_.clear();
    }
    void printCounts(std::FILE* out, std::size_t lines) const {
        std::fprintf(out, "lines %zu\nmessages %zu\n", lines, messages_);
        for (std::size_t t = 1; t < perType_.size(); ++t)
            if (perType_[t] != 0) std::fprintf(out, "type %zu %zu\n", t, perType_[t]);
    }

private:
    AisIntake intake_;
    DecodedMessage decoded_;
    Variant variant_;
    Output output_;
    std::string text_;
    std::array<std::size_t, 28> perType_{};
    std::size_t messages_ = 0;
    int sequence_ = 0;
};

}  // namespace

int runDecode(std::span<const std::string_view> args, const CommandIo& io) {
    DecodeOptions options;
    const char* problem = parseFeedArguments(args, options, [&](std::string_view option, std::string_view, std::size_t&) -> const char* {
        if (option == "--count") options.output = Output::Count;
        else if (option == "--nmea") options.output = Output::Nmea;
        else return "unknown option";
        return nullptr;
    });
    if (problem != nullptr) {
        usage(io, problem);
        return kExitUsage;
    }

    // The contexts are large fixed records: keep them off the stack.
    auto layer = std::make_unique<SentenceLayer>(options.variant);
    auto table = std::make_unique<TargetTable>(options.variant);
    initTargetTable(*table, {});
    DecodeSink sink(*table, options);
    std::size_t lines = 0;
    const bool read = forEachSentenceOfFeed(options, io, "decode", [&](std::string_view sentence) {
        ++lines;
        ProcessSentence(*layer, sentence, &sink);
        sink.flush(io.out, false);
    });
    if (!read) return kExitUsage;
    sink.flush(io.out, true);
    if (options.output == Output::Count) sink.printCounts(io.out, lines);
    return kExitOk;
}

}  // namespace corvane::tool
