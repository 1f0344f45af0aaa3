// Range, bearing, CPA and TCPA of one target slot, and the danger test.
#pragma once
#include <cstddef>

#include "TargetTable.h"

namespace corvane {

enum class BearingMode : unsigned char { True, Relative };

struct GeometryOptions {
    BearingMode bearingMode = BearingMode::True;
    int cpaLimit = 5;    // nautical miles
    int tcpaLimit = 10;  // minutes
};

// Fills range, bearing, CPA and TCPA of `slot` against the reference position and course; the CPA
// uses the own ship of slot 0 and only while its position is valid. Returns whether the target is
// dangerous. Slots outside the table are ignored (false).
bool updateTargetGeometry(TargetTable& table, std::size_t slot, float referenceLon, float referenceLat,
                          float referenceCourse, const GeometryOptions& options = {});

}  // namespace corvane
