// Decoded AIS messages as JSON objects with the field names and units of gpsd's AIVDM JSON.
#pragma once
#include <string>

#include "AisDecoder.h"

namespace corvane::tool {

// Appends one JSON object (no newline) for `message`, decoded from `payload`. Scaled values are
// in degrees, knots and metres with gpsd's printed precision; texts are printed as decoded,
// trailing '@' and spaces included. The configuration program's decoder reads the data of types 6
// and 8 as two fields and six-bit text: its record is printed with "dac", "fid" and "text".
void appendAisJson(std::string& out, const DecodedMessage& message, const AisPayload& payload,
                   Variant variant = Variant::Viewer);

}  // namespace corvane::tool
