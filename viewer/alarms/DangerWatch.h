// The visual alert for dangerous targets: which targets are inside the CPA/TCPA limits now, and
// whether a target that entered the zone still waits for the operator's acknowledgement. It needs
// no sound: the status-bar panel and the Dangerous Targets list show what it holds.
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "TargetTable.h"

namespace corvane {

struct DangerousTarget {
    std::uint32_t mmsi = 0;
    int slot = -1;
    std::string name;   // as broadcast, may be empty
    float cpa = -1.0F;  // nautical miles
    float tcpa = 0.0F;  // minutes
    float range = -1.0F;
    float bearing = 361.0F;
};

class DangerWatch {
public:
    struct Change {
        std::vector<std::uint32_t> entered;  // targets that turned dangerous since the last look
        std::vector<std::uint32_t> left;     // targets that are no longer dangerous
        bool raised = false;                 // the alert was raised (again) by an entering target
        bool cleared = false;                // nothing is dangerous any more
    };

    // Looks at every target with the limits (nautical miles, minutes). A target entering the
    // danger zone raises the alert, also when an earlier one was acknowledged.
    Change evaluate(const TargetTable& table, double cpaLimit, double tcpaLimit);
    // The dangerous targets, the one nearest in time first.
    const std::vector<DangerousTarget>& targets() const { return targets_; }
    int count() const { return static_cast<int>(targets_.size()); }
    bool waiting() const { return waiting_; }
    void acknowledge() { waiting_ = false; }
    void reset();

private:
    std::set<std::uint32_t> inDanger_;
    std::vector<DangerousTarget> targets_;
    bool waiting_ = false;
};

}  // namespace corvane
