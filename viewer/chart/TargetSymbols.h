// Turns a target of the target table into the inputs of its chart symbol: position, heading, COG,
// state flags, monitored mark and tooltip.
#pragma once

#include "TPaintChart.h"

#include <QString>

#include <cstdint>

namespace corvane {

struct TargetRecord;   // TargetTable.h: its member "slots" needs QT_NO_KEYWORDS in a file with Qt
struct TargetTable;

// What the symbol needs beyond the target record, known to the viewer's main window.
struct SymbolExtras {
    bool isFriend = false;          // MMSI in the friend list with its friend flag on
    bool ownShipNoFix = false;      // slot 0: no fix for more than 60 s while a sensor port is in use
    double cpaLimit = 5;            // alarm limits: nautical miles, minutes
    double tcpaLimit = 10;
    std::uint32_t now = 0;          // seconds since 1970, for the lost mark (silent for more than 600 s)
};

// Drawn as lost: silent for more than 600 s, or near the own ship and 3.5 reporting intervals
// overdue. Never the own ship (slot 0) and never a station not yet heard.
bool lostOnChart(const TargetRecord& target, int slot, std::uint32_t now);

// The direction the hull triangle points: the true heading, else (511, not available) the course
// over ground, else north. A hull turned by 511 degrees would point south-south-east whatever the
// ship does.
float symbolHeading(const TargetRecord& target);

ShipSymbolState SymbolInputs(const TargetRecord& target, int slot, const SymbolExtras& extras);

// "MMSI:%09d\nName:%s\nMonitored:%s" with "Monitored" or "Not Monitored".
QString SymbolToolTip(const TargetRecord& target);

// Builds slot n from target n and hands it to the chart. A target without a valid position is not
// passed on (the symbol keeps its last state): false. Unless "Target Monitor" is checked, a target
// slot becomes the selected symbol; the own ship slot never does here.
bool ApplyTargetSymbol(TPaintChart& chart, const TargetTable& table, int slot, const SymbolExtras& extras,
                       bool targetMonitorChecked);

}  // namespace corvane
