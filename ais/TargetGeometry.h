// Range, bearing, CPA and TCPA of one target slot, and the danger test.
#pragma once
#include <cstddef>

#include "TargetTable.h"

namespace corvane {

enum class BearingMode : unsigned char { True, Relative };

struct GeometryOptions {
    BearingMode bearingMode = BearingMode::True;
    double cpaLimit = 5;  // nautical miles, one decimal
    int tcpaLimit = 10;  // minutes
};

// Fills range, bearing, CPA and TCPA of `slot` against the reference position and course; the CPA
// uses the own ship of slot 0 and only while its position is valid. Returns whether the target is
// dangerous. Slots outside the table are ignored (false).
bool updateTargetGeometry(TargetTable& table, std::size_t slot, float referenceLon, float referenceLat,
                          float referenceCourse, const GeometryOptions& options = {});

// The danger test on a slot's computed CPA (nautical miles) and TCPA (minutes).
bool isDangerous(const TargetRecord& target, double cpaLimit, double tcpaLimit);

}  // namespace corvane
