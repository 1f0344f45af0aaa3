// Where the sentence intake hands complete AIS payloads: decoding and the target table plug in here.
#pragma once
#include "AisPayload.h"

namespace corvane {

struct NmeaSentence;

// The intake runs framing, parsing, family copy, fragment assembly and de-armouring itself and
// delegates the rest to a sink, so the sentence layer does not depend on the decoder.
class AisSink {
public:
    // A parametric ('$') sentence was accepted: forget the last decoded message.
    virtual void clearDecoded() = 0;
    // A complete VDM/VDO message: decode it, enter it into the target table and count it.
    // `sentence` is the last fragment (formatter, channel). True when it was decoded.
    virtual bool enterPayload(const AisPayload& payload, const NmeaSentence& sentence) = 0;

protected:
    AisSink() = default;
    AisSink(const AisSink&) = default;
    AisSink& operator=(const AisSink&) = default;
    ~AisSink() = default;
};

}  // namespace corvane
