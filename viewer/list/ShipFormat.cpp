// Formats, texts and not-available rules of the ship list, grid and vessel information.
#include "ShipFormat.h"

#include <QDate>
#include <QTime>

#include <array>
#include <cmath>
#include <span>

#include "PositionText.h"

namespace corvane {
namespace {

// Shared "not available" text returned by the cell formatters below when a value is out of range
// or does not apply to the target kind.
const QString kNA = QStringLiteral("N/A");
const QChar kDeg(0x00B0);

// Indexed directly by the record's kind byte; the last entry doubles as the fallback for any kind
// past the table.
constexpr std::array<const char*, 9> kClassLabels{"[BASE]", "[SAR]", "[AtoN]", "[A]",    "[B]",
                                                  "[SART]", "[MOB]", "[EPIRB]", "[N/A]"};
// Indexed by navigational status 0..8; navStatusText returns "Undefined!" for any other value.
constexpr std::array<const char*, 9> kNavStatus{"Under way using engine",    "At anchor",
                                                "Not under command",        "Restricted manoeuvrability",
                                                "Constrained by her draught", "Moored",
                                                "Aground",                  "Engaged in fishing",
                                                "Under way sailing"};
constexpr std::array<const char*, 8> kEpfs{"Undefined", "GPS",        "GLONASS",   "GPS+GLONASS",
                                           "Loran-C",   "Chayka",     "Integrated", "Surveyed"};
// Thirty-two entries, so any five-bit type field taken from atonFlags has a text.
constexpr std::array<const char*, 32> kAtonTypes{
    "Not Specified", "Reference point", "RACON", "Fixed structures off-shore", "Spare, Reserved for future use",
    "Light, without sectors", "Light, with sectors", "Leading Light Front", "Leading Light Rear",
    "Beacon, Cardinal N", "Beacon, Cardinal E", "Beacon, Cardinal S", "Beacon, Cardinal W", "Beacon, Port hand",
    "Beacon, Starboard hand", "Beacon, Preferred Channel port hand", "Beacon, Preferred Channel starboard hand",
    "Beacon, Isolated danger", "Beacon, Safe water", "Beacon, Special mark", "Cardinal Mark N", "Cardinal Mark E",
    "Cardinal Mark S", "Cardinal Mark W", "Port hand Mark", "Starboard hand Mark", "Preferred Channel Port hand",
    "Preferred Channel Starboard hand", "Isolated danger", "Safe Water", "Special Mark", "Light Vessel/LANBY/Rigs"};
constexpr std::array<const char*, 4> kLight{"No Light", "ON", "OFF", "Error"};
constexpr std::array<const char*, 4> kRacon{"Not installed", "Not monitored", "Operational", "Error"};

struct TypeText {
    int key;
    const char* text;
};
// Keys are either a whole decade or, in the 30s and 50s, the exact type; shipTypeText decides
// which form to look up.
constexpr TypeText kShipTypes[] = {
    {10, "N/A;No ship"},
    {20, "WIG"},
    {30, "Vessel-Fishing"},
    {31, "Vessel-Towing"},
    {32, "Vessel-Tow>200m,breadth>25m"},
    {33, "Vessel-Dredge,Underwater OP"},
    {34, "Vessel-Diving OP"},
    {35, "Vessel-Military OP"},
    {36, "Vessel-Sailing"},
    {37, "Vessel-Pleasure craft"},
    {40, "HSC"},
    {50, "Pilot vessel"},
    {51, "Search & rescue vessel"},
    {52, "Tug"},
    {53, "Port tender"},
    {54, "Anti-pollution vessel"},
    {55, "Law enforcement vessel"},
    {58, "Medical transport"},
    {59, "Resolution 18(Mob-83)"},
    {60, "Passenger ship"},
    {70, "Cargo ship"},
    {80, "Tanker"},
    {90, "Other"},
};
// Indexed by the last digit of the type number in cargoText; digits 5..9 have no entry.
constexpr std::array<const char*, 5> kCargo{"N/A; Harmless", "DG,HS or MP(Pollutant A)", "DG,HS or MP(Pollutant B)",
                                            "DG,HS or MP(Pollutant C)", "DG,HS or MP(Pollutant D)"};

// Left-justified and space-padded to at least 28 characters; a longer text is not cut.
QString padded28(const char* text) { return QString::asprintf("%-28s", text); }

bool isClassAB(const TargetRecord& r) {
    return r.targetKind() == TargetKind::ClassA || r.targetKind() == TargetKind::ClassB;
}
bool isClassA(const TargetRecord& r) { return r.targetKind() == TargetKind::ClassA; }
bool noDimensions(const TargetRecord& r) {
    return r.targetKind() == TargetKind::BaseStation || r.targetKind() == TargetKind::SarAircraft;
}

// Declared ahead so that fieldText, outside this unnamed namespace, can forward to the helper
// defined further down.
QString text(std::span<const char> field);
}  // namespace

QString fieldText(std::span<const char> field) { return text(field); }

namespace {
// Stops at the first NUL or at the end of the array, so a field filled to its full width needs no
// terminator; a field holding A, B, NUL, X gives "AB".
QString text(std::span<const char> field) {
    qsizetype n = 0;
    while (n < static_cast<qsizetype>(field.size()) && field[static_cast<std::size_t>(n)] != '\0') {
        ++n;
    }
    return QString::fromLatin1(field.data(), n);
}

QString degrees(const char* format, double value) { return QString::asprintf(format, value) + kDeg; }
// A course, heading or bearing: to the tenth, due north as 0.0 (never 360.0).
QString direction(double value) { return QString::fromStdString(formatDirectionTenths(value)) + kDeg; }

QString rangeCell(const TargetRecord& r) { return r.range < 0 ? kNA : QString::asprintf("%6.2f nm", r.range); }
// 361 is "no bearing" (no reference or no target position); a cleared slot holds -1.
QString bearingCell(const TargetRecord& r) {
    return (r.bearing < 0 || r.bearing >= 361) ? kNA : direction(r.bearing);
}
// A SAR aircraft reports whole knots up to 1022 (1023 is not available); ships tenths up to 102.2.
QString sogCell(const TargetRecord& r) {
    // Base stations and aids to navigation show N/A for speed whatever the field holds, as does a
    // negative speed.
    if (r.targetKind() == TargetKind::BaseStation || r.targetKind() == TargetKind::AidToNavigation || r.sog < 0) {
        return kNA;
    }
    const float limit = r.targetKind() == TargetKind::SarAircraft ? 1022.0F : 102.2F;
    if (r.sog > limit) {
        return kNA;
    }
    return QString::asprintf("%5.2f Kn", r.sog);
}
// Course must lie from 0 up to below 360; 360 itself, negatives and the same two station kinds
// show N/A.
QString cogCell(const TargetRecord& r) {
    if (r.targetKind() == TargetKind::BaseStation || r.targetKind() == TargetKind::AidToNavigation || r.cog < 0 ||
        r.cog >= 360) {
        return kNA;
    }
    return direction(r.cog);
}
// Only class A and B targets show a heading, and only from 0 up to below 360.
QString headingCell(const TargetRecord& r) {
    return (isClassAB(r) && r.heading >= 0 && r.heading < 360) ? direction(r.heading) : kNA;
}
// CPA -1 with TCPA 0 means "not computed" (no position, speed or course to work with): shown as
// not available rather than as a passed target.
bool cpaNotComputed(const TargetRecord& r) { return r.cpa == -1.0F && r.tcpa == 0.0F; }
QString cpaCell(const TargetRecord& r, bool ownValid) {
    if (!ownValid || cpaNotComputed(r)) {
        return kNA;
    }
    // Any negative CPA or TCPA other than the not-computed pair reads "Pass", for example CPA 0.4
    // with TCPA -2.0.
    if (r.cpa < 0 || r.tcpa < 0) {
        return QStringLiteral("Pass");
    }
    return QString::asprintf("%6.2f nm", r.cpa);
}
QString tcpaCell(const TargetRecord& r, bool ownValid) {
    if (!ownValid || cpaNotComputed(r)) {
        return kNA;
    }
    if (r.cpa < 0 || r.tcpa < 0) {
        return QStringLiteral("Pass");
    }
    // One decimal in five characters, so 12.34 gives " 12.3 min".
    return QString::asprintf("%5.1f min", r.tcpa);
}
// A latitude with magnitude above 90 (or a longitude above 180) shows N/A; exactly 90 or 180 still
// prints.
QString latCell(float lat) {
    return std::fabs(lat) > 90.0F ? kNA : QString::fromStdString(formatDegMin4(lat, true));
}
QString lonCell(float lon) {
    return std::fabs(lon) > 180.0F ? kNA : QString::fromStdString(formatDegMin4(lon, false));
}
// Length is bow plus stern and beam is port plus starboard, so A 50 and B 20 give "70m"; base
// stations and SAR aircraft show N/A for both.
QString lengthCell(const TargetRecord& r) {
    return noDimensions(r) ? kNA : QString::number(r.toBow + r.toStern) + QLatin1Char('m');
}
QString beamCell(const TargetRecord& r) {
    return noDimensions(r) ? kNA : QString::number(r.toPort + r.toStarboard) + QLatin1Char('m');
}
// Month 0 or day 0 is a station that sent no ETA.
QString etaCell(const TargetRecord& r) {
    // Only class A targets show an ETA; month 3, day 7, hour 14, minute 5 prints "3/7 14:05".
    if (!isClassA(r) || r.etaMonth < 1 || r.etaMonth > 12 || r.etaDay < 1 || r.etaDay > 31) {
        return kNA;
    }
    return QString::asprintf("%d/%d %02d:%02d", r.etaMonth, r.etaDay, r.etaHour, r.etaMinute);
}
QString lastReport(const TargetRecord& r, const QString& shortDateFormat) {
    // QDate rejects impossible dates such as month 0 or day 0, which is how an unset report date
    // is detected.
    const QDate d(r.lastReportDate.year, r.lastReportDate.month, r.lastReportDate.day);
    if (!d.isValid()) {
        return kNA;  // nothing heard yet (the own ship before its first report)
    }
    return d.toString(shortDateFormat) + QString::asprintf(" %02d:%02d:%02d", r.lastReportTime.hour, r.lastReportTime.minute,
                                    r.lastReportTime.second);
}
QString dimensionText(const TargetRecord& r) {
    if (noDimensions(r)) {
        return kNA;
    }
    // The four raw distances in order, e.g. "A:50m,B:20m,C:5m,D:6m".
    return QStringLiteral("A:%1m,B:%2m,C:%3m,D:%4m").arg(r.toBow).arg(r.toStern).arg(r.toPort).arg(r.toStarboard);
}
// Drops everything from the first '@', so "BUOY@@@" becomes "BUOY"; a text without '@' is kept
// whole.
QString cutAtAt(std::span<const char> field) {
    QString t = text(field);
    const auto at = t.indexOf(QLatin1Char('@'));
    return at >= 0 ? t.left(at) : t;
}

}  // namespace

// Kinds 0..7 get their own label; 8 and anything larger map to "[N/A]".
QString classLabel(std::uint8_t kind) {
    return QString::fromLatin1(kind < kClassLabels.size() ? kClassLabels[kind] : kClassLabels[8]);
}

QString navStatusText(int status) {
    if (status < 0 || status >= static_cast<int>(kNavStatus.size())) {
        return QStringLiteral("Undefined!");
    }
    return QString::fromLatin1(kNavStatus[static_cast<std::size_t>(status)]);
}

// Values outside 0..7 fall back to entry 0, "Undefined".
QString epfsText(int epfd) {
    return QString::fromLatin1(kEpfs[(epfd >= 0 && epfd < 8) ? static_cast<std::size_t>(epfd) : 0U]);
}

// Values below 10 or from 100 up are undefined; each text returned here is padded to 28
// characters.
QString shipTypeText(int type) {
    if (type < 10 || type >= 100) {
        return padded28("Undefined ship type!");
    }
    if (type == 38 || type == 39) {
        return padded28("Vessel-Future type");
    }
    if (type == 56 || type == 57) {
        return padded28("Local assigned vessel");
    }
    // In the 30s and 50s the table holds single types, elsewhere only the decade: 37 looks up 37,
    // 74 looks up 70 ("Cargo ship"), 41 looks up 40 ("HSC").
    const int tens = type / 10;
    const int key = (tens == 3 || tens == 5) ? type : tens * 10;
    for (const TypeText& t : kShipTypes) {
        if (t.key == key) {
            return padded28(t.text);
        }
    }
    return padded28("Unknown ship type!");
}

// The cargo category is the last digit of the type: 74 gives units 4, "Pollutant D"; a last digit
// of 5 or more, types in the 30s and 50s, and three-digit types give "Unknown Cargo!".
QString cargoText(int type) {
    const int tens = (type / 10) % 10;
    if (tens == 3 || tens == 5 || type >= 100) {
        return padded28("Unknown Cargo!");
    }
    const int units = type % 10;
    return padded28(units < static_cast<int>(kCargo.size()) ? kCargo[static_cast<std::size_t>(units)]
                                                            : "Unknown Cargo!");
}

QString shipTypeCell(int type) { return QString::asprintf("(%d)", type) + shipTypeText(type); }
QString cargoCell(int type) { return QString::asprintf("(%d)", type) + cargoText(type); }

// Class A only. 9990 and above shows N/A, 1000 and above shows ">5°/30s(R)", below -1000 shows
// ">5°/30s(L)", and anything between prints in degrees with one decimal.
QString rotText(const TargetRecord& r) {
    if (!isClassA(r)) {
        return kNA;
    }
    const float rot = r.rateOfTurn;
    if (rot >= 9990) {
        return kNA;
    }
    if (rot >= 1000) {
        return QStringLiteral(">5") + kDeg + QStringLiteral("/30s(R)");
    }
    if (rot < -1000) {
        return QStringLiteral(">5") + kDeg + QStringLiteral("/30s(L)");
    }
    return degrees("%6.1f", rot);
}

QString shipListLine(int slot, const TargetRecord& r) {
    // Slot 7 with MMSI 1234567 and kind 3 gives "(007)  001234567    [A]     " followed by the
    // name; the class label is right-aligned in six characters.
    const QString number = slot == 0 ? QStringLiteral("Own") : QString::asprintf("%03d", slot);
    return QStringLiteral("(%1)  ").arg(number) +
           QString::asprintf("%09u %6s     ", r.mmsi, classLabel(r.kind).toLatin1().constData()) + text(r.name);
}

// Builds every column afresh from the record; slot 0 is the own ship, whose range, bearing, CPA
// and TCPA cells are always N/A.
GridRow shipGridRow(int slot, const TargetRecord& r, bool ownValid) {
    GridRow row;
    row[colNo] = slot == 0 ? QStringLiteral("Own") : QString::asprintf("%3d", slot);
    row[colMmsi] = QString::asprintf("%09u", r.mmsi);
    row[colClass] = classLabel(r.kind);
    row[colRxCount] = QString::number(r.receivedCount);
    row[colMsgId] = QString::number(r.lastMessageType);
    row[colName] = text(r.name);
    // Call sign, ship type and cargo apply only to class A and B targets; other kinds show N/A.
    row[colCallSign] = isClassAB(r) ? text(r.callSign) : kNA;
    // The own ship has no range, CPA or TCPA to itself.
    row[colRange] = slot == 0 ? kNA : rangeCell(r);
    row[colBearing] = slot == 0 ? kNA : bearingCell(r);
    // Without a valid own position the own speed and course are not available (as in the own-ship
    // fields): slot 0 keeps the values of the last fix, or none at all.
    const bool ownUnknown = slot == 0 && !ownValid;
    row[colSog] = ownUnknown ? kNA : sogCell(r);
    row[colCog] = ownUnknown ? kNA : cogCell(r);
    row[colHeading] = headingCell(r);
    row[colCpa] = slot == 0 ? kNA : cpaCell(r, ownValid);
    row[colTcpa] = slot == 0 ? kNA : tcpaCell(r, ownValid);
    row[colLat] = latCell(r.latitude);
    row[colLon] = lonCell(r.longitude);
    row[colRot] = rotText(r);
    row[colLength] = lengthCell(r);
    row[colBeam] = beamCell(r);
    row[colDestination] = isClassA(r) ? text(r.destination) : kNA;
    row[colEta] = etaCell(r);
    row[colShipType] = isClassAB(r) ? shipTypeCell(r.shipType) : kNA;
    row[colCargo] = isClassAB(r) ? cargoCell(r.shipType) : kNA;
    return row;
}

// Fills the DYNAMIC page by field enum, so the order of assignments does not matter; the context
// supplies what the record lacks.
DynamicTexts dynamicTexts(int slot, const TargetRecord& r, const DynamicContext& c) {
    auto at = [](DynamicField f) { return static_cast<std::size_t>(f); };
    DynamicTexts t;
    t[at(DynamicField::Mmsi)] = QString::asprintf("%09u", r.mmsi);
    t[at(DynamicField::Nationality)] = c.nationality;
    t[at(DynamicField::NavStatus)] = isClassA(r) ? navStatusText(r.navigationalStatus()) : kNA;
    t[at(DynamicField::Rot)] = rotText(r);
    // Bit 0 of flags selects High or Low position accuracy.
    t[at(DynamicField::Accuracy)] = (r.flags & 1U) != 0 ? QStringLiteral("High") : QStringLiteral("Low");
    // An own ship without a fix shows the chart reference position in place of the record's
    // position.
    if (slot == 0 && !c.ownPositionValid) {
        t[at(DynamicField::Lon)] = QString::fromStdString(formatDegMin3(c.referenceLon, false));
        t[at(DynamicField::Lat)] = QString::fromStdString(formatDegMin3(c.referenceLat, true));
    } else {
        t[at(DynamicField::Lon)] = lonCell(r.longitude);
        t[at(DynamicField::Lat)] = latCell(r.latitude);
    }
    const bool ownUnknown = slot == 0 && !c.ownPositionValid;
    t[at(DynamicField::Sog)] = ownUnknown ? kNA : sogCell(r);
    t[at(DynamicField::Cog)] = ownUnknown ? kNA : cogCell(r);
    t[at(DynamicField::Heading)] = headingCell(r);
    t[at(DynamicField::Range)] = slot == 0 ? kNA : rangeCell(r);
    // Without an own fix the bearing is taken from the reference position and still shown; a
    // target without a position (or no reference) has none.
    t[at(DynamicField::Bearing)] = slot == 0 ? kNA : bearingCell(r);
    t[at(DynamicField::Cpa)] = slot == 0 ? kNA : cpaCell(r, c.ownPositionValid);
    t[at(DynamicField::Tcpa)] = slot == 0 ? kNA : tcpaCell(r, c.ownPositionValid);
    t[at(DynamicField::LastReport)] = lastReport(r, c.shortDateFormat);
    return t;
}

// The slot is not used, so the same record gives the same page for any slot.
StaticTexts staticTexts(int /*slot*/, const TargetRecord& r, const QString& shortDateFormat) {
    auto at = [](StaticField f) { return static_cast<std::size_t>(f); };
    StaticTexts t;
    t[at(StaticField::Imo)] = (isClassA(r) && r.imo != 0) ? QString::number(r.imo) : kNA;  // 0: none sent
    t[at(StaticField::CallSign)] = isClassAB(r) ? text(r.callSign) : kNA;
    t[at(StaticField::Name)] = text(r.name);
    t[at(StaticField::ShipType)] = isClassAB(r) ? shipTypeCell(r.shipType) : kNA;
    t[at(StaticField::Cargo)] = isClassAB(r) ? cargoCell(r.shipType) : kNA;
    t[at(StaticField::Destination)] = isClassA(r) ? text(r.destination) : kNA;
    t[at(StaticField::Eta)] = etaCell(r);
    // Class A only; a draught of 0 or less shows "N/A ", and 8.5 shows " 8.5m".
    t[at(StaticField::Draught)] =
        (isClassA(r) && r.draught > 0) ? QString::asprintf("%4.1fm", r.draught) : QStringLiteral("N/A ");
    t[at(StaticField::Dimension)] = dimensionText(r);
    t[at(StaticField::Length)] = lengthCell(r);
    t[at(StaticField::Beam)] = beamCell(r);
    t[at(StaticField::Epfs)] = epfsText(r.epfd());
    t[at(StaticField::LastReport)] = lastReport(r, shortDateFormat);
    return t;
}

// Decodes the packed AtoN bytes: in atonFlags bit 0 is off-position, bits 1..5 the type and bit 6
// virtual; in atonStatus bit 0 is alarm, bits 1..2 the light and bits 3..4 the RACON.
AtonTexts atonTexts(const TargetRecord& r) {
    auto at = [](AtonField f) { return static_cast<std::size_t>(f); };
    AtonTexts t;
    t[at(AtonField::Mmsi)] = QString::asprintf("%09u", r.mmsi);
    t[at(AtonField::RealVirtual)] = (r.atonFlags & 0x40U) != 0 ? QStringLiteral("Virtual") : QStringLiteral("Real");
    // Five bits index 32 texts, so every value lands in the table; flags 0x0A give type 5, "Light,
    // without sectors".
    t[at(AtonField::Type)] = QString::fromLatin1(kAtonTypes[(r.atonFlags >> 1) & 0x1FU]);
    t[at(AtonField::Status)] = ((r.atonStatus & 1U) != 0 ? QStringLiteral("Alarm") : QStringLiteral("Good health")) +
                               QStringLiteral(", ") +
                               ((r.atonFlags & 1U) != 0 ? QStringLiteral("Off position") : QStringLiteral("On position"));
    // Two-bit fields index the four-entry light and RACON tables; status 0x12 gives light 1 "ON"
    // and RACON 2 "Operational".
    t[at(AtonField::Light)] = QString::fromLatin1(kLight[(r.atonStatus >> 1) & 3U]);
    t[at(AtonField::Racon)] = QString::fromLatin1(kRacon[(r.atonStatus >> 3) & 3U]);
    // The name and its extension are joined after each is cut at its first '@'.
    t[at(AtonField::Name)] = cutAtAt(r.name) + cutAtAt(r.nameExtension);
    t[at(AtonField::Dimension)] = dimensionText(r);
    t[at(AtonField::Accuracy)] = (r.flags & 1U) != 0 ? QStringLiteral("High") : QStringLiteral("Low");
    // Same out-of-range limits as latCell and lonCell, but printed through formatDegMin3.
    t[at(AtonField::Lon)] = std::fabs(r.longitude) > 180.0F ? kNA : QString::fromStdString(formatDegMin3(r.longitude, false));
    t[at(AtonField::Lat)] = std::fabs(r.latitude) > 90.0F ? kNA : QString::fromStdString(formatDegMin3(r.latitude, true));
    t[at(AtonField::Epfs)] = epfsText(r.epfd());
    return t;
}

}  // namespace corvane
