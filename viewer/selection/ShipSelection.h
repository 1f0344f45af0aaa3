// The ship the operator has selected, kept by its MMSI: when the table moves or gives away slots
// (ageing, a full table taking a slot for a new station, clearing), the selection stays with the
// station, or is cleared when the station has left the table.
#pragma once
#include <cstdint>

namespace corvane {

struct TargetTable;

class ShipSelection {
public:
    enum class Change { None, Kept, Moved, Gone };

    // Selects `slot` (its station as the table holds it now); a slot outside the table clears.
    void select(const TargetTable& table, int slot);
    void clear();
    bool has() const { return slot_ >= 0; }
    int slot() const { return slot_; }          // -1 when nothing is selected
    std::uint32_t mmsi() const { return mmsi_; }

    // After the table changed: finds the selected station again. Slot 0 is always the own ship,
    // whatever MMSI the own reports give it.
    Change follow(const TargetTable& table);

private:
    int slot_ = -1;
    std::uint32_t mmsi_ = 0;
};

}  // namespace corvane
