// The intake of one received line: parse, family copy, assembly, de-armouring, hand-over to the sink.
#include "SentenceLayer.h"

#include <algorithm>

namespace corvane {

std::string_view SentenceText(std::string_view raw) {
    // One pass over the characters (find_first_of searches its set anew for every character).
    const auto start = std::find_if(raw.begin(), raw.end(), [](char c) { return c == '$' || c == '!'; });
    if (start == raw.end()) {
        return {};
    }
    raw.remove_prefix(static_cast<std::size_t>(start - raw.begin()));
    while (!raw.empty() && (raw.back() == '\n' || raw.back() == '\r')) {
        raw.remove_suffix(1);
    }
    // The sentence ends with the two checksum digits after its first '*': what a receiver log
    // writes behind them (signal strength, time stamps, station) is no part of it.
    const auto star = raw.find('*', 1);
    if (star != std::string_view::npos && star + 3 < raw.size()) {
        raw = raw.substr(0, star + 3);
    }
    return raw;
}

bool ProcessSentence(SentenceLayer& layer, std::string_view line, AisSink* sink) {
    if (!ParseSentence(layer, line)) {
        return false;
    }
    UpdateFamilyState(layer);
    if (layer.sentence.start != '!') {
        if (sink != nullptr) {
            sink->clearDecoded();
        }
        layer.lastMessage.payloadLength = 0;
        layer.lastMessage.payload[0] = '\0';
        layer.lastPayload = AisPayload{};
        return true;
    }
    if (!AssembleFragment(layer, layer.lastMessage)) {
        return false;  // lastReject says whether the fragment was dropped or is waiting for more
    }
    const std::uint32_t formatter = layer.sentence.formatterKey();
    if (layer.variant == Variant::Config && (formatter == FormatterKey("ABM") || formatter == FormatterKey("BBM"))) {
        return true;  // accepted without decoding
    }
    if (!DearmorPayload(layer.variant, layer.lastMessage, layer.lastPayload)) {
        layer.lastReject = RejectReason::Payload;
        return false;
    }
    if (sink == nullptr) {
        return true;
    }
    if (!sink->enterPayload(layer.lastPayload, layer.sentence)) {
        layer.lastReject = RejectReason::Decode;
        return false;
    }
    return true;
}

}  // namespace corvane
