// Port data health from the times of the last bytes and the last valid sentence.
#include "PortHealth.h"

#include <algorithm>

#include "SentenceLayer.h"

namespace corvane {

// lastValidEver_ is kept: it spans openings.
void PortHealth::opened(std::int64_t nowMs) {
    openedMs_ = nowMs;
    lastBytesMs_ = -1;
    lastValidMs_ = -1;
}

void PortHealth::bytesArrived(std::int64_t nowMs) { lastBytesMs_ = nowMs; }

void PortHealth::lineArrived(std::string_view line, std::int64_t nowMs) {
    // The max keeps a later time already set by bytesArrived.
    lastBytesMs_ = std::max(lastBytesMs_, nowMs);
    if (validSentence(line)) {
        lastValidMs_ = nowMs;
        lastValidEver_ = nowMs;
    }
}

PortDataReport PortHealth::report(std::int64_t nowMs) const {
    // Before any byte, lastBytesMs_ is -1, so silence counts from the opening. Opened at 1000 with
    // nothing received, a report at 13500 gives NoData with 12 seconds.
    const std::int64_t sinceBytes = nowMs - std::max(openedMs_, lastBytesMs_);
    if (sinceBytes >= kQuietMs) {
        return {PortDataState::NoData, sinceBytes / 1000};
    }
    // Tested after NoData, so silence outranks invalid data.
    if (nowMs - std::max(openedMs_, lastValidMs_) >= kQuietMs) {
        return {PortDataState::NoValidData, 0};
    }
    return {};
}

bool PortHealth::validSentence(std::string_view line) {
    const std::string_view text = SentenceText(line);
    return !text.empty() && VerifyChecksum(text);
}

}  // namespace corvane
