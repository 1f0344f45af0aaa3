// Selection by station: a slot number is only where the station is now.
#include "ShipSelection.h"

#include "TargetTable.h"

namespace corvane {

void ShipSelection::select(const TargetTable& table, int slot) {
    // A slot outside the table's count clears the selection.
    if (slot < 0 || static_cast<std::size_t>(slot) >= table.count) {
        clear();
        return;
    }
    slot_ = slot;
    mmsi_ = table.slots[static_cast<std::size_t>(slot)].mmsi;
}

void ShipSelection::clear() {
    slot_ = -1;
    mmsi_ = 0;
}

ShipSelection::Change ShipSelection::follow(const TargetTable& table) {
    if (slot_ < 0) {
        return Change::None;
    }
    if (slot_ == 0) {
        // Slot 0 is the own ship, so it is always kept, and only its MMSI is refreshed.
        mmsi_ = table.own().mmsi;
        return Change::Kept;
    }
    const auto at = static_cast<std::size_t>(slot_);
    if (at < table.count && table.slots[at].mmsi == mmsi_) {
        return Change::Kept;
    }
    const int found = findTarget(table, mmsi_);
    // Only a target slot, 1 or higher, counts as found; anything else clears the selection and
    // reports Gone.
    if (found >= 1) {
        slot_ = found;
        return Change::Moved;
    }
    clear();
    return Change::Gone;
}

}  // namespace corvane
