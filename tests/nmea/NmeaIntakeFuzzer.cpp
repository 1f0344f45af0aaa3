// Fuzz target of the sentence intake: every line of the input goes through the viewer's and the
// configuration program's layer; the builders then run on whatever state the lines left.
// Byte 0 bit 0 set: each line is given a correct checksum first, so the parsers are reached.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "Builders.h"
#include "SentenceLayer.h"

namespace {

using namespace corvane;

class CheckingSink final : public AisSink {
public:
    explicit CheckingSink(Variant v) : variant_(v) {}
    void clearDecoded() override {}
    bool enterPayload(const AisPayload& payload, const NmeaSentence&) override {
        // The bits handed on must lie inside the program's buffer, and nothing behind them is set.
        const std::size_t capacity = AisPayload::capacity(variant_);
        if (payload.bitCount > capacity * 8) {
            std::abort();
        }
        for (std::size_t i = (payload.bitCount + 7) / 8; i < payload.bits.size(); ++i) {
            if (payload.bits[i] != 0) {
                std::abort();
            }
        }
        return true;
    }

private:
    Variant variant_;
};

std::string withChecksum(std::string_view line) {
    std::array<char, 160> buffer{};
    const auto star = line.find('*');
    const auto body = line.substr(0, std::min<std::size_t>(star == std::string_view::npos ? line.size() : star, 150));
    body.copy(buffer.data(), body.size());
    if (!AppendChecksum(buffer)) {
        return std::string(line);
    }
    return std::string(buffer.data());
}

void buildAll(SentenceLayer& layer) {
    std::array<char, kMaxOutgoingLength + 1> out{};
    for (const char* formatter : {"DBG", "TST", "MID", "SSD", "VSD"}) {
        if (BuildSentence(layer, out, formatter[0] == 'S' || formatter[0] == 'V' ? "EC" : "P", formatter)) {
            // A built line is a valid received line of at most 100 characters.
            const std::string_view line(out.data());
            if (line.size() > kMaxOutgoingLength || !VerifyChecksum(line)) {
                std::abort();
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const bool fixChecksum = (data[0] & 1U) != 0;
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    auto viewer = std::make_unique<SentenceLayer>(Variant::Viewer);
    auto config = std::make_unique<SentenceLayer>(Variant::Config);
    auto scratch = std::make_unique<SentenceLayer>(Variant::Viewer);
    CheckingSink viewerSink(Variant::Viewer);
    CheckingSink configSink(Variant::Config);
    std::size_t from = 0;
    while (from < input.size()) {
        auto end = input.find('\n', from);
        if (end == std::string_view::npos) {
            end = input.size();
        }
        std::string_view raw = input.substr(from, end - from);
        from = end + 1;
        if (!raw.empty() && raw.back() == '\r') {
            raw.remove_suffix(1);
        }
        const std::string line = fixChecksum ? withChecksum(raw) : std::string(raw) + "\r\n";
        // The intake's single pass agrees with the checksum test and the widening.
        if (line.size() <= kMaxLineLength) {
            const LineScan scan = ScanAndWiden(*scratch, line);
            if (!scan.hasNul) {
                const std::string widenedBySinglePass(scratch->work.data(), scan.widened ? scratch->workLength : 0);
                const bool widened = NormaliseEmptyFields(*scratch, line);
                if (scan.checksumOk != VerifyChecksum(line) || (scan.checksumOk && scan.widened != widened) ||
                    (scan.widened && widenedBySinglePass != std::string_view(scratch->work.data(), scratch->workLength))) {
                    std::abort();
                }
            }
        }
        ProcessSentence(*viewer, line, &viewerSink);
        ProcessSentence(*config, line, &configSink);
        ProcessSentence(*viewer, line, nullptr);
    }
    buildAll(*viewer);
    buildAll(*config);
    return 0;
}
