// The AIS end of the sentence intake (steps 6 to 9 after de-armouring).
#include "AisIntake.h"

#include "NmeaSentence.h"

namespace corvane {

void AisIntake::clearDecoded() {
    decoded_.bytes.fill(0);
}

bool AisIntake::enterPayload(const AisPayload& payload, const NmeaSentence& sentence) {
    // Reset before decoding, so a payload that fails to decode leaves lastSlot() at -1 and nothing
    // in the table changes.
    lastSlot_ = -1;
    if (!decodeMessage(payload, decoded_, variant_)) return false;
    const bool isOwn = sentence.formatterText() == "VDO";
    const int slot = updateTarget(table_, decoded_, isOwn, now_);
    lastSlot_ = slot;
    // A decoded message with no slot still counts as accepted: it returns true, but no counters
    // move.
    if (slot < 0) return true;
    TargetRecord& r = table_.slots[static_cast<std::size_t>(slot)];
    // The configuration program counts every entered message, with or without a channel letter,
    // and does not record the message type.
    if (variant_ == Variant::Config) {
        ++(isOwn ? r.ownTransmittedCount : r.receivedCount);
        return true;
    }
    const char channel = sentence.body.encapsulated.channel;
    // Slot and channel counts move only when the sentence carries a real channel character; own
    // reports on A or B also feed the per-channel totals.
    const bool channelPresent = channel != kCharEmpty && channel != ' ' && channel != '\0';
    if (channelPresent) {
        if (isOwn) {
            ++r.ownTransmittedCount;
            if (channel == 'A') ++channels_.channelA;
            if (channel == 'B') ++channels_.channelB;
        } else {
            ++r.receivedCount;
        }
    }
    r.lastMessageType = decoded_.type();
    return true;
}

}  // namespace corvane
