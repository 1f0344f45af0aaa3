// Reporting intervals and the lost-target test.
#include "LostTargets.h"

#include "AisDecoder.h"

namespace corvane {

double reportIntervalSeconds(const TargetRecord& t) {
    // A SART, MOB or EPIRB sends once a minute, also while its first report still reads as a ship.
    const MmsiClass c = classifyMmsi(t.mmsi);
    if (c == MmsiClass::Sart || c == MmsiClass::MobDevice || c == MmsiClass::Epirb) {
        return 60.0;
    }
    const int status = (t.statusEpfd >> 4) & 0x0F;
    const bool speedKnown = t.sog <= 102.2F;
    const double sog = speedKnown ? t.sog : 0.0;
    switch (t.kind) {
    case 3:  // Class A: at anchor or moored and slow, else by speed (the slower rate when not turning)
        if ((status == 1 || status == 5) && sog <= 3.0) return 180.0;
        if (sog > 23.0) return 2.0;
        if (sog > 14.0) return 6.0;
        return 10.0;
    case 4: return sog > 2.0 ? 30.0 : 180.0;  // Class B
    case 0:                                   // base station
    case 1: return 10.0;                      // SAR aircraft
    case 2: return 180.0;                     // aid to navigation
    case 5:
    case 6: return 60.0;  // SART, EPIRB and MOB devices
    default: return 0.0;
    }
}

bool isLostTarget(const TargetRecord& t, std::uint32_t now) {
    // A SART, MOB or EPIRB under test (navigational status 15) sends for a minute or two and then
    // stops, as it should: its silence is not a lost target. An active device that falls silent is.
    const MmsiClass c = classifyMmsi(t.mmsi);
    const bool device = c == MmsiClass::Sart || c == MmsiClass::MobDevice || c == MmsiClass::Epirb;
    if (device && ((t.statusEpfd >> 4) & 0x0F) == 15) {
        return false;
    }
    const double interval = reportIntervalSeconds(t);
    if (interval <= 0.0 || t.lastUpdateTime == 0 || now <= t.lastUpdateTime) {
        return false;
    }
    // Range -1: not measured (no own position or no target position); nothing to say.
    if (!(t.range >= 0.0F && t.range <= kLostRangeNm)) {
        return false;
    }
    return static_cast<double>(now - t.lastUpdateTime) > kLostIntervals * interval;
}

}  // namespace corvane
