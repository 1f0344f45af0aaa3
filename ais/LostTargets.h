// Lost targets: a station near the own ship whose next report is long overdue. How often a
// station reports follows its class, navigational status and speed (ITU-R M.1371): a target
// within 12 nm silent for more than 3.5 of its reporting intervals is lost.
#pragma once
#include <cstdint>

#include "TargetTable.h"

namespace corvane {

inline constexpr float kLostRangeNm = 12.0F;
inline constexpr double kLostIntervals = 3.5;

// The interval in seconds at which the station of a slot reports its position; 0 for a slot
// whose kind has no regular reports.
double reportIntervalSeconds(const TargetRecord& target);

// Whether a target (not the own ship) is lost at `now` (seconds since 1970): within 12 nm of the
// own ship and its last report older than 3.5 reporting intervals.
bool isLostTarget(const TargetRecord& target, std::uint32_t now);

}  // namespace corvane
