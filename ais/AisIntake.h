// The AIS end of the sentence intake: decodes complete payloads into the target table and counts them.
#pragma once
#include <cstdint>

#include "AisDecoder.h"
#include "AisSink.h"
#include "TargetTable.h"
#include "Variant.h"

namespace corvane {

// Messages the own transponder reported sending on each channel (VDO with a channel letter).
struct ChannelCounters {
    std::uint32_t channelA = 0;
    std::uint32_t channelB = 0;
};

// Completes ProcessSentence for VDM/VDO: clears and fills the decoded-message record, enters it
// into the target table (own ship for VDO) and keeps the per-slot and per-channel counts.
class AisIntake final : public AisSink {
public:
    AisIntake(TargetTable& table, Variant variant) : table_(table), variant_(variant) {}

    // The computer clock for the first and last report stamps of the slots.
    void setNow(const ClockReading& now) { now_ = now; }
    const ClockReading& now() const { return now_; }

    void clearDecoded() override;
    bool enterPayload(const AisPayload& payload, const NmeaSentence& sentence) override;

    // The last decoded message (cleared by every parametric sentence and every new payload).
    const DecodedMessage& decoded() const { return decoded_; }
    const ChannelCounters& channels() const { return channels_; }
    // The slot of the last message entered, or -1 (also when the last payload was not decoded).
    int lastSlot() const { return lastSlot_; }

private:
    TargetTable& table_;
    Variant variant_;
    ClockReading now_;
    DecodedMessage decoded_;
    ChannelCounters channels_;
    int lastSlot_ = -1;
};

}  // namespace corvane
