// Symbol flags from a target: kind (AtoN real or virtual by bit 0x40, SART/MOB, base station,
// aircraft), friend, dangerous (CPA and TCPA above 0 and below the limits), lost (600 s silent).
#include "TargetSymbols.h"

#include "LostTargets.h"
#include "TargetGeometry.h"
#include "TargetTable.h"

#include <cmath>
#include <cstring>

namespace corvane {
namespace {

constexpr std::uint32_t kLostAfterSeconds = 600;

}  // namespace

bool lostOnChart(const TargetRecord& t, int slot, std::uint32_t now) {
    return slot != 0 && t.lastUpdateTime != 0 && now > t.lastUpdateTime &&
           (now - t.lastUpdateTime > kLostAfterSeconds || isLostTarget(t, now));
}

float symbolHeading(const TargetRecord& t) {
    if (t.heading >= 0.0F && t.heading < 360.0F) return t.heading;
    if (t.cog >= 0.0F && t.cog < 360.0F) return t.cog;
    return 0.0F;
}

ShipSymbolState SymbolInputs(const TargetRecord& t, int slot, const SymbolExtras& extras) {
    ShipSymbolState s;
    s.heading = symbolHeading(t);
    s.cog = t.cog;
    s.setFlag(SymbolFlag::OwnShip, slot == 0);
    s.setFlag(SymbolFlag::OwnShipNoFix, slot == 0 && extras.ownShipNoFix);
    if (slot != 0) setKindFlags(s, t.kind, t.atonFlags);
    s.setFlag(SymbolFlag::Friend, extras.isFriend);
    s.setFlag(SymbolFlag::Dangerous, isDangerous(t, extras.cpaLimit, extras.tcpaLimit));
    // Lost: silent for 600 s, or near the own ship and 3.5 reporting intervals overdue.
    s.setFlag(SymbolFlag::Lost, lostOnChart(t, slot, extras.now));
    return s;
}

QString SymbolToolTip(const TargetRecord& t) {
    const std::size_t len = strnlen(t.name.data(), t.name.size());
    return QString::asprintf("MMSI:%09u\nName:", static_cast<unsigned>(t.mmsi)) +
           QString::fromLatin1(t.name.data(), static_cast<qsizetype>(len)) + QStringLiteral("\nMonitored:") +
           (t.monitored != 0 ? QStringLiteral("Monitored") : QStringLiteral("Not Monitored"));
}

bool ApplyTargetSymbol(TPaintChart& chart, const TargetTable& table, int slot, const SymbolExtras& extras,
                       bool targetMonitorChecked) {
    if (slot < 0 || static_cast<std::size_t>(slot) >= TargetTable::kCapacity) return false;
    const TargetRecord& t = table.slots[static_cast<std::size_t>(slot)];
    if (!(std::abs(t.longitude) <= 180.0f) || !(std::abs(t.latitude) <= 90.0f)) return false;
    chart.SetSymbol(slot, t.longitude, t.latitude, symbolHeading(t), t.cog, SymbolInputs(t, slot, extras));
    chart.SetSymbolMonitored(slot, t.monitored != 0);
    if (!targetMonitorChecked && slot != 0) chart.SelectSymbol(slot);
    return true;
}

}  // namespace corvane
