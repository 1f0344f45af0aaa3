// The visual alerts for dangerous and for lost targets: which targets meet the alert's test now,
// and whether a target that newly met it still waits for the operator's acknowledgement. They
// need no sound: the status-bar panels and the lists show what they hold.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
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
    std::uint32_t lastUpdate = 0;  // seconds since 1970 of its last report
};

// A bearing shown to a tenth of a degree: 359.96 reads 0.0, never 360.0.
inline double bearingTenths(double degrees) {
    double b = static_cast<double>(static_cast<long long>(degrees * 10.0 + (degrees >= 0 ? 0.5 : -0.5))) / 10.0;
    if (b < 0.0) b += 360.0;
    if (b >= 360.0) b -= 360.0;
    return b;
}

class TargetWatch {
public:
    struct Change {
        std::vector<std::uint32_t> entered;  // targets that turned dangerous since the last look
        std::vector<std::uint32_t> left;     // targets that are no longer dangerous
        bool raised = false;                 // the alert was raised (again) by an entering target
        bool cleared = false;                // nothing is dangerous any more
    };

    enum class Order { Tcpa, Range };
    explicit TargetWatch(Order order) : order_(order) {}
    // Looks at every target with the test. A target newly meeting it raises the alert, also when
    // an earlier one was acknowledged.
    Change evaluate(const TargetTable& table, const std::function<bool(const TargetRecord&)>& test);
    // Dangerous targets with the limits (nautical miles, minutes), only while the own position is
    // valid. A target once dangerous stays so while its CPA is within the limit and a tenth more
    // until it has failed the test for kHoldSeconds (`now`: seconds of the viewer's clock): a target
    // passing slowly has a TCPA that swings by minutes with each half degree of course, one passing
    // at the limit a CPA that swings across it by hundredths of a mile, and its alert would go and
    // come back (sounding again each time) while nothing changed on the water. A CPA opening beyond
    // the margin clears at once. New limits apply at once.
    static constexpr std::uint32_t kHoldSeconds = 60;
    static constexpr double kHoldCpaMargin = 1.1;
    Change evaluateDanger(const TargetTable& table, double cpaLimit, double tcpaLimit, std::uint32_t now);
    // The targets, the one nearest in time (or in range) first.
    const std::vector<DangerousTarget>& targets() const { return targets_; }
    int count() const { return static_cast<int>(targets_.size()); }
    bool waiting() const { return waiting_; }
    void acknowledge() { waiting_ = false; }
    void reset();

private:
    Order order_;
    std::set<std::uint32_t> inDanger_;
    std::map<std::uint32_t, std::uint32_t> lastDangerous_;  // MMSI -> second it last met the danger test
    double heldCpaLimit_ = -1.0;
    double heldTcpaLimit_ = -1.0;
    std::vector<DangerousTarget> targets_;
    bool waiting_ = false;
};

}  // namespace corvane
