// Dangerous targets on the danger rule of the chart and the grid (isDangerous).
#include "DangerWatch.h"

#include <algorithm>

#include "TargetGeometry.h"

namespace corvane {

TargetWatch::Change TargetWatch::evaluateDanger(const TargetTable& table, double cpaLimit, double tcpaLimit, std::uint32_t now) {
    // CPA is computed only while the own position is valid; without it nothing is dangerous.
    const bool ownValid = table.own().ownPositionValid != 0;
    if (cpaLimit != heldCpaLimit_ || tcpaLimit != heldTcpaLimit_) {
        lastDangerous_.clear();  // the operator's new limits: nothing is held over from the old ones
        heldCpaLimit_ = cpaLimit;
        heldTcpaLimit_ = tcpaLimit;
    }
    std::erase_if(lastDangerous_, [now](const auto& seen) { return now < seen.second || now - seen.second >= kHoldSeconds; });
    return evaluate(table, [&](const TargetRecord& t) {
        if (!ownValid) return false;
        if (isDangerous(t, cpaLimit, tcpaLimit)) {
            lastDangerous_[t.mmsi] = now;
            return true;
        }
        // Held: dangerous within the last minute and its CPA still inside the limit and its margin.
        return lastDangerous_.count(t.mmsi) != 0 && inDanger_.count(t.mmsi) != 0 && t.cpa >= 0.0F &&
               t.cpa < cpaLimit * kHoldCpaMargin;
    });
}

TargetWatch::Change TargetWatch::evaluate(const TargetTable& table, const std::function<bool(const TargetRecord&)>& test) {
    Change change;
    std::set<std::uint32_t> now;
    std::vector<DangerousTarget> targets;
    for (std::size_t i = 1; i < table.count && i < TargetTable::kCapacity; ++i) {
        const TargetRecord& t = table.slots[i];
        if (!test(t) || !now.insert(t.mmsi).second) {
            continue;
        }
        const std::string_view name = textOf(t.name);
        targets.push_back({t.mmsi, static_cast<int>(i), std::string(name), t.cpa, t.tcpa, t.range, t.bearing, t.lastUpdateTime});
    }
    std::stable_sort(targets.begin(), targets.end(), [this](const DangerousTarget& a, const DangerousTarget& b) {
        return order_ == Order::Tcpa ? a.tcpa < b.tcpa : a.range < b.range;
    });
    for (std::uint32_t mmsi : now) {
        if (inDanger_.count(mmsi) == 0) change.entered.push_back(mmsi);
    }
    for (std::uint32_t mmsi : inDanger_) {
        if (now.count(mmsi) == 0) change.left.push_back(mmsi);
    }
    if (!change.entered.empty()) {
        waiting_ = true;
        change.raised = true;
    }
    if (now.empty() && !inDanger_.empty()) {
        // Nothing meets the test any more: an alert not yet acknowledged has nothing left to show.
        waiting_ = false;
        change.cleared = true;
    }
    inDanger_ = std::move(now);
    targets_ = std::move(targets);
    return change;
}

void TargetWatch::reset() {
    inDanger_.clear();
    lastDangerous_.clear();
    targets_.clear();
    waiting_ = false;
}

}  // namespace corvane
