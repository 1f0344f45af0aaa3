// The audible CPA/TCPA alarm's memory of which targets have already raised it.
#include "CpaAlarm.h"

#include "TargetGeometry.h"

namespace corvane {

void CpaAlarm::setEnabled(bool on) {
    enabled_ = on;
    if (!on) {
        inDanger_.clear();
        unacknowledged_.clear();
    }
}

std::vector<std::uint32_t> CpaAlarm::evaluate(const TargetTable& table, double cpaLimit, double tcpaLimit) {
    std::vector<std::uint32_t> raised;
    if (!enabled_) {
        return raised;
    }
    std::set<std::uint32_t> now;
    // CPA is computed only while the own position is valid; without it nothing is dangerous.
    if (table.own().ownPositionValid != 0) {
        for (std::size_t i = 1; i < table.count && i < TargetTable::kCapacity; ++i) {
            const TargetRecord& t = table.slots[i];
            if (isDangerous(t, cpaLimit, tcpaLimit)) {
                now.insert(t.mmsi);
            }
        }
    }
    for (std::uint32_t mmsi : now) {
        if (inDanger_.count(mmsi) == 0) {
            raised.push_back(mmsi);
            unacknowledged_.insert(mmsi);
        }
    }
    // An alarm stays until the operator acknowledges it, even when its target has left the zone.
    inDanger_ = std::move(now);
    return raised;
}

}  // namespace corvane
