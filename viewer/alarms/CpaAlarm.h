// The optional audible CPA/TCPA alarm: a target that becomes dangerous raises the alarm once; the
// operator acknowledges it; the same target raises it again only after it has left the danger zone.
// The danger rule is the one of the chart and the grid (isDangerous).
#pragma once
#include <cstdint>
#include <set>
#include <vector>

#include "TargetTable.h"

namespace corvane {

class CpaAlarm {
public:
    // Looks at every target of the table with the limits. Returns the MMSIs that newly raised the
    // alarm (empty when the alarm is switched off).
    std::vector<std::uint32_t> evaluate(const TargetTable& table, double cpaLimit, double tcpaLimit);
    void setEnabled(bool on);
    bool enabled() const { return enabled_; }
    // Targets whose alarm waits for the operator.
    const std::set<std::uint32_t>& unacknowledged() const { return unacknowledged_; }
    bool sounding() const { return !unacknowledged_.empty(); }
    void acknowledge() { unacknowledged_.clear(); }
    // Targets inside the danger zone now.
    const std::set<std::uint32_t>& inDanger() const { return inDanger_; }

private:
    bool enabled_ = false;
    std::set<std::uint32_t> inDanger_;
    std::set<std::uint32_t> unacknowledged_;
};

}  // namespace corvane
