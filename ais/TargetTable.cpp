// The target table: slot search, eviction, per-type field updates, ageing.
#include "TargetTable.h"

#include <cstring>

#include "Geodesy.h"

namespace corvane {

namespace {

using namespace layouts;

// Where the table reads each field of the records it takes, checked against the layouts.
namespace pos {
// Each FieldRef names a record layout, one of its fields and how that field is read; the message
// accessors unsignedAt, floatAt and textAt take these refs. Being constexpr, every ref is formed
// at compile time.
constexpr FieldRef status = fieldRef(kPosition, kPosStatus, FieldOp::UInt8);
constexpr FieldRef turn = fieldRef(kPosition, kPosTurn, FieldOp::RateOfTurn);
constexpr FieldRef speed = fieldRef(kPosition, kPosSpeed, FieldOp::UnsignedScaled);
constexpr FieldRef accuracy = fieldRef(kPosition, kPosAccuracy, FieldOp::UInt8);
constexpr FieldRef lon = fieldRef(kPosition, kPosLon, FieldOp::Longitude);
constexpr FieldRef lat = fieldRef(kPosition, kPosLat, FieldOp::Latitude);
constexpr FieldRef course = fieldRef(kPosition, kPosCourse, FieldOp::Course);
constexpr FieldRef heading = fieldRef(kPosition, kPosHeading, FieldOp::Heading);
constexpr FieldRef second = fieldRef(kPosition, kPosSecond, FieldOp::TimeStamp);
constexpr FieldRef raim = fieldRef(kPosition, kPosRaim, FieldOp::UInt8);
}  // namespace pos
namespace bs {
constexpr FieldRef accuracy = fieldRef(kBaseStation, kBsAccuracy, FieldOp::UInt8);
constexpr FieldRef lon = fieldRef(kBaseStation, kBsLon, FieldOp::Longitude);
constexpr FieldRef lat = fieldRef(kBaseStation, kBsLat, FieldOp::Latitude);
constexpr FieldRef epfd = fieldRef(kBaseStation, kBsEpfd, FieldOp::UInt8);
constexpr FieldRef raim = fieldRef(kBaseStation, kBsRaim, FieldOp::UInt8);
}  // namespace bs
namespace sv {
constexpr FieldRef version = fieldRef(kStaticVoyage, kSvAisVersion, FieldOp::UInt8);
constexpr FieldRef imo = fieldRef(kStaticVoyage, kSvImo, FieldOp::Mmsi);
constexpr FieldRef callSign = fieldRef(kStaticVoyage, kSvCallSign, FieldOp::Text);
constexpr FieldRef name = fieldRef(kStaticVoyage, kSvName, FieldOp::Text);
constexpr FieldRef shipType = fieldRef(kStaticVoyage, kSvShipType, FieldOp::UInt8);
constexpr FieldRef dimensions = fieldRef(kStaticVoyage, kSvDimensions, FieldOp::Dimensions);
constexpr FieldRef epfd = fieldRef(kStaticVoyage, kSvEpfd, FieldOp::UInt8);
constexpr FieldRef eta = fieldRef(kStaticVoyage, kSvEta, FieldOp::Eta);
constexpr FieldRef draught = fieldRef(kStaticVoyage, kSvDraught, FieldOp::UnsignedScaled);
constexpr FieldRef destination = fieldRef(kStaticVoyage, kSvDestination, FieldOp::Text);
constexpr FieldRef dte = fieldRef(kStaticVoyage, kSvDte, FieldOp::UInt8);
}  // namespace sv
namespace sar {
constexpr FieldRef altitude = fieldRef(kSarAircraft, kSarAltitude, FieldOp::UInt16);
constexpr FieldRef speed = fieldRef(kSarAircraft, kSarSpeed, FieldOp::UnsignedScaled);
constexpr FieldRef accuracy = fieldRef(kSarAircraft, kSarAccuracy, FieldOp::UInt8);
constexpr FieldRef lon = fieldRef(kSarAircraft, kSarLon, FieldOp::Longitude);
constexpr FieldRef lat = fieldRef(kSarAircraft, kSarLat, FieldOp::Latitude);
constexpr FieldRef course = fieldRef(kSarAircraft, kSarCourse, FieldOp::Course);
constexpr FieldRef second = fieldRef(kSarAircraft, kSarSecond, FieldOp::TimeStamp);
constexpr FieldRef dte = fieldRef(kSarAircraft, kSarDte, FieldOp::UInt8);
constexpr FieldRef raim = fieldRef(kSarAircraft, kSarRaim, FieldOp::UInt8);
}  // namespace sar
namespace srm {
constexpr FieldRef broadcastText = fieldRef(kBroadcastSafety, kBsfText, FieldOp::TextToEnd);
}
namespace cb {
constexpr FieldRef speed = fieldRef(kClassB, kCbSpeed, FieldOp::UnsignedScaled);
constexpr FieldRef accuracy = fieldRef(kClassB, kCbAccuracy, FieldOp::UInt8);
constexpr FieldRef lon = fieldRef(kClassB, kCbLon, FieldOp::Longitude);
constexpr FieldRef lat = fieldRef(kClassB, kCbLat, FieldOp::Latitude);
constexpr FieldRef course = fieldRef(kClassB, kCbCourse, FieldOp::Course);
constexpr FieldRef heading = fieldRef(kClassB, kCbHeading, FieldOp::Heading);
constexpr FieldRef second = fieldRef(kClassB, kCbSecond, FieldOp::TimeStamp);
constexpr FieldRef cs = fieldRef(kClassB, kCbCs, FieldOp::UInt8);
constexpr FieldRef display = fieldRef(kClassB, kCbDisplay, FieldOp::UInt8);
constexpr FieldRef dsc = fieldRef(kClassB, kCbDsc, FieldOp::UInt8);
constexpr FieldRef band = fieldRef(kClassB, kCbBand, FieldOp::UInt8);
constexpr FieldRef msg22 = fieldRef(kClassB, kCbMsg22, FieldOp::UInt8);
constexpr FieldRef assigned = fieldRef(kClassB, kCbAssigned, FieldOp::UInt8);
constexpr FieldRef raim = fieldRef(kClassB, kCbRaim, FieldOp::UInt8);
}  // namespace cb
namespace cx {
constexpr FieldRef speed = fieldRef(kClassBExtended, kCxSpeed, FieldOp::UnsignedScaled);
constexpr FieldRef accuracy = fieldRef(kClassBExtended, kCxAccuracy, FieldOp::UInt8);
constexpr FieldRef lon = fieldRef(kClassBExtended, kCxLon, FieldOp::Longitude);
constexpr FieldRef lat = fieldRef(kClassBExtended, kCxLat, FieldOp::Latitude);
constexpr FieldRef course = fieldRef(kClassBExtended, kCxCourse, FieldOp::Course);
constexpr FieldRef heading = fieldRef(kClassBExtended, kCxHeading, FieldOp::Heading);
constexpr FieldRef second = fieldRef(kClassBExtended, kCxSecond, FieldOp::TimeStamp);
constexpr FieldRef name = fieldRef(kClassBExtended, kCxName, FieldOp::Text);
constexpr FieldRef shipType = fieldRef(kClassBExtended, kCxShipType, FieldOp::UInt8);
constexpr FieldRef dimensions = fieldRef(kClassBExtended, kCxDimensions, FieldOp::Dimensions);
constexpr FieldRef epfd = fieldRef(kClassBExtended, kCxEpfd, FieldOp::UInt8);
constexpr FieldRef raim = fieldRef(kClassBExtended, kCxRaim, FieldOp::UInt8);
constexpr FieldRef dte = fieldRef(kClassBExtended, kCxDte, FieldOp::UInt8);
}  // namespace cx
namespace aton {
constexpr FieldRef aidType = fieldRef(kAidToNavigation, kAtAidType, FieldOp::UInt8);
constexpr FieldRef name = fieldRef(kAidToNavigation, kAtName, FieldOp::Text);
constexpr FieldRef accuracy = fieldRef(kAidToNavigation, kAtAccuracy, FieldOp::UInt8);
constexpr FieldRef lon = fieldRef(kAidToNavigation, kAtLon, FieldOp::Longitude);
constexpr FieldRef lat = fieldRef(kAidToNavigation, kAtLat, FieldOp::Latitude);
constexpr FieldRef dimensions = fieldRef(kAidToNavigation, kAtDimensions, FieldOp::Dimensions);
constexpr FieldRef epfd = fieldRef(kAidToNavigation, kAtEpfd, FieldOp::UInt8);
constexpr FieldRef second = fieldRef(kAidToNavigation, kAtSecond, FieldOp::TimeStamp);
constexpr FieldRef offPosition = fieldRef(kAidToNavigation, kAtOffPosition, FieldOp::UInt8);
// The field read as the aid's status is the layout's regional field; updateFields stores it whole
// in atonStatus.
constexpr FieldRef status = fieldRef(kAidToNavigation, kAtRegional, FieldOp::UInt8);
constexpr FieldRef raim = fieldRef(kAidToNavigation, kAtRaim, FieldOp::UInt8);
constexpr FieldRef isVirtual = fieldRef(kAidToNavigation, kAtVirtual, FieldOp::UInt8);
constexpr FieldRef assigned = fieldRef(kAidToNavigation, kAtAssigned, FieldOp::UInt8);
// Fixed text in the configuration program's layout, text to the end in the viewer's: same place.
constexpr FieldRef extension = fieldRef(kAidToNavigation, kAtNameExtension, FieldOp::TextToEnd);
// The extension is read with the viewer layout's ref; this assertion stops the build if the
// configuration layout puts its fixed-text extension at another offset, where that ref would not
// find it.
static_assert(fieldRef(kConfigAidToNavigation, kAtNameExtension, FieldOp::Text).offset == extension.offset);
}  // namespace aton
namespace sb {
constexpr FieldRef part = fieldRef(kStaticPartA, kSaPart, FieldOp::UInt8);
constexpr FieldRef name = fieldRef(kStaticPartA, kSaName, FieldOp::Text);
constexpr FieldRef shipType = fieldRef(kStaticPartB, kSbShipType, FieldOp::UInt8);
constexpr FieldRef vendor = fieldRef(kStaticPartB, kSbVendor, FieldOp::Text);
constexpr FieldRef callSign = fieldRef(kStaticPartB, kSbCallSign, FieldOp::Text);
constexpr FieldRef dimensions = fieldRef(kStaticPartB, kSbDimensions, FieldOp::Dimensions);
// Part A and Part B must hold the part number at one offset, since sb::part is read before the
// part is known, in updateFields and in updateTarget; the assertion stops the build otherwise.
static_assert(fieldRef(kStaticPartB, kSbPart, FieldOp::UInt8).offset == part.offset);
}  // namespace sb

// Bits of TargetRecord::flags; a cleared slot starts with only kFlagDte set.
constexpr std::uint8_t kFlagAccuracy = 0x01, kFlagRaim = 0x02, kFlagDte = 0x04;

// Sets `bit` when `on` and clears it otherwise; every other bit stays.
void setBit(std::uint8_t& flags, std::uint8_t bit, bool on) {
    flags = static_cast<std::uint8_t>(on ? (flags | bit) : (flags & ~bit));
}
// statusEpfd packs the navigational status in the high nibble and the EPFD in the low one, and
// setStatus keeps the EPFD. Example: 0x23 with status 5 becomes 0x53; a status above 15 keeps only
// its low four bits.
void setStatus(TargetRecord& r, std::uint32_t status) {
    r.statusEpfd = static_cast<std::uint8_t>((r.statusEpfd & 0x0F) | ((status & 0x0F) << 4));
}
// Keeps the status nibble: 0x53 with EPFD 1 becomes 0x51.
void setEpfd(TargetRecord& r, std::uint32_t epfd) {
    r.statusEpfd = static_cast<std::uint8_t>((r.statusEpfd & 0xF0) | (epfd & 0x0F));
}
// The packed value holds bow (9 bits from bit 21), stern (9 bits from bit 12), port (6 bits from
// bit 6) and starboard (the low 6 bits). Example: (100 << 21) | (20 << 12) | (5 << 6) | 7 gives
// 100, 20, 5 and 7.
void setDimensions(TargetRecord& r, std::uint32_t packed) {
    r.toBow = static_cast<std::uint16_t>((packed >> 21) & 0x1FF);
    r.toStern = static_cast<std::uint16_t>((packed >> 12) & 0x1FF);
    r.toPort = static_cast<std::uint8_t>((packed >> 6) & 0x3F);
    r.toStarboard = static_cast<std::uint8_t>(packed & 0x3F);
}
// Decoded text is padded with trailing '@'; these are cut before the copy, so "ABC@@@" is stored
// as "ABC".
void setText(std::span<char> field, std::string_view decoded) { assignText(field, trimTrailingAt(decoded)); }

// The slot whose last report lies furthest back from the sensor's date and time (the unsigned
// difference, so a report stamped ahead of it counts as furthest back), the first of equals.
std::size_t evictionSlot(const TargetTable& table) {
    // The reference and every slot's reportSeconds both come from secondCount, so they compare on
    // one scale.
    const std::uint32_t reference = secondCount(table.referenceDate, table.referenceTime);
    const auto& order = table.reportOrder;
    const auto& seconds = table.reportSeconds;
    // latest[1] is the root of the order tree: the largest report second of all held slots.
    if (order.latest[1] > reference) {
        // A stamp ahead of the reference (the clock runs ahead of the sensor, or was set back): the
        // earliest report is not the furthest back, every slot is weighed.
        const std::size_t count = std::min(table.count, TargetTable::kCapacity);
        // Slot 1 is the fallback when every difference is 0, and the strict comparison keeps the
        // first of equals. Example: reference 1000 and seconds 900, 1005, 800 in slots 1 to 3 give
        // differences 100, 4294967291 (wrapped) and 200, so slot 2 is chosen. Slot 0, the own
        // ship, is never weighed.
        std::uint32_t largest = 0;
        std::size_t chosen = 1;
        for (std::size_t i = 1; i < count; ++i) {
            if (reference - seconds[i] > largest) {
                largest = reference - seconds[i];
                chosen = i;
            }
        }
        return chosen;
    }
    // Every stamp at or before the reference: the earliest report is the furthest back.
    const std::uint16_t earliest = order.earliest[1];
    return earliest == TargetTable::ReportOrder::kNone ? 1 : earliest;
}

// Sets the second count of a slot's last report, and its place in the report order when it changed.
void setReportSecond(TargetTable& table, std::size_t slot, std::uint32_t second) {
    // An unchanged second needs no walk up the order tree.
    if (table.reportSeconds[slot] == second) return;
    table.reportSeconds[slot] = second;
    // Only a slot below count is held; one at or beyond it is entered as kNone, so it can never be
    // picked for eviction.
    table.reportOrder.place(table.reportSeconds, slot, slot < table.count);
}

// Copies the clock's date and time into one stamp pair of a record.
void stamp(ReportDate& d, ReportTime& t, const ClockReading& now) {
    d = now.date;
    t = now.time;
}

// The MMSI classes that the position and safety-message handlers treat as distress devices.
bool isDistressClass(MmsiClass c) {
    return c == MmsiClass::Sart || c == MmsiClass::MobDevice || c == MmsiClass::Epirb;
}

void copyMobName(TargetRecord& r, const MobName& name) { assignText(r.name, textOf(name)); }

// `held` is the status stored before this report, read before setStatus overwrites it. So a
// distress device's first report takes the Class A branch and stores its status; only a later
// report, once 14 or 15 is held, turns the slot into a MOB or SART/EPIRB target, and only in the
// viewer.
void updatePositionReport(TargetTable& table, TargetRecord& r, const DecodedMessage& m) {
    const MmsiClass mmsiClass = classifyMmsi(r.mmsi);
    const std::uint8_t held = r.navigationalStatus();
    const std::uint32_t status = m.unsignedAt(pos::status);
    if (table.variant == Variant::Viewer && (held == 14 || held == 15) && isDistressClass(mmsiClass)) {
        r.kind = static_cast<std::uint8_t>(mmsiClass == MmsiClass::MobDevice ? TargetKind::MobDevice : TargetKind::SartOrEpirb);
        setStatus(r, status);
        // Distress devices get no rate of turn, speed, course or heading: each is stored as zero.
        r.rateOfTurn = 0;
        r.sog = 0;
        r.cog = 0;
        r.heading = 0;
        setBit(r.flags, kFlagAccuracy, m.unsignedAt(pos::accuracy) != 0);
        r.longitude = m.floatAt(pos::lon);
        r.latitude = m.floatAt(pos::lat);
        setBit(r.flags, kFlagRaim, m.unsignedAt(pos::raim) != 0);
        // The device register is optional. The report's test mark is set for every new status but
        // 14, and the register's name is copied into the slot only when reportIntake returns
        // false.
        if (table.mobDevices != nullptr) {
            const MobReport report{.mmsi = r.mmsi, .latitude = r.latitude, .longitude = r.longitude, .range = r.range,
                                   .bearing = r.bearing, .kind = 1, .test = status != 14};
            MobName name{};
            if (!table.mobDevices->reportIntake(report, name)) copyMobName(r, name);
        }
    } else {
        r.kind = static_cast<std::uint8_t>(TargetKind::ClassA);
        setStatus(r, status);
        r.rateOfTurn = m.floatAt(pos::turn);
        r.sog = m.floatAt(pos::speed);
        setBit(r.flags, kFlagAccuracy, m.unsignedAt(pos::accuracy) != 0);
        r.longitude = m.floatAt(pos::lon);
        r.latitude = m.floatAt(pos::lat);
        r.cog = m.floatAt(pos::course);
        r.heading = static_cast<float>(m.unsignedAt(pos::heading));
        setBit(r.flags, kFlagRaim, m.unsignedAt(pos::raim) != 0);
    }
    // Both branches keep the report's UTC second.
    r.reportSecond = static_cast<std::uint8_t>(m.unsignedAt(pos::second));
}

void updateBroadcastSafety(TargetTable& table, TargetRecord& r, const DecodedMessage& m, bool isOwn) {
    static constexpr std::array<std::string_view, 4> phrases = {"SART ACTIVE", "SART TEST", "MOB ACTIVE", "MOB TEST"};
    // Test starts from the held status 15; a phrase ending in TEST can only add to it.
    bool test = r.navigationalStatus() == 15;
    // Only distress MMSIs are scanned. Phrases are tried in array order and the first found ends
    // the scan, so a text holding both "SART ACTIVE" and "MOB TEST" stops at the first and does
    // not set test.
    if (isDistressClass(classifyMmsi(r.mmsi))) {
        const std::string_view text = m.textAt(srm::broadcastText);
        for (std::string_view phrase : phrases) {
            if (text.find(phrase) == std::string_view::npos) continue;
            // An existing name is kept; an empty one takes the register's name when it knows the
            // MMSI, else the phrase itself.
            if (r.name[0] == '\0') {
                MobName name{};
                if (table.mobDevices != nullptr && table.mobDevices->lookupName(r.mmsi, name)) copyMobName(r, name);
                else assignText(r.name, phrase);
            }
            if (phrase.ends_with("TEST")) test = true;
            break;
        }
    }
    // Every safety broadcast becomes the table's latest, whatever its sender, with its own-ship
    // mark; the register, when present, is told of each one as kind 14.
    table.broadcastSafety = {m, 1, static_cast<std::uint8_t>(isOwn)};
    if (table.mobDevices != nullptr) {
        MobName name{};
        table.mobDevices->reportIntake(MobReport{.mmsi = r.mmsi, .range = r.range, .bearing = r.bearing, .kind = 14, .test = test}, name);
    }
}

// Copies the fields of one decoded message into its slot's record, chosen by message type. Types
// that carry no record fields leave the record as it is, though updateTarget has already found or
// made the slot and stamped it.
void updateFields(TargetTable& table, TargetRecord& r, const DecodedMessage& m, bool isOwn) {
    // A one-bit field read as a bool.
    auto flag = [&m](FieldRef f) { return m.unsignedAt(f) != 0; };
    switch (m.type()) {
    case 1:
    case 2:
    case 3: updatePositionReport(table, r, m); break;
    case 4:
        r.kind = static_cast<std::uint8_t>(TargetKind::BaseStation);
        setBit(r.flags, kFlagAccuracy, flag(bs::accuracy));
        r.longitude = m.floatAt(bs::lon);
        r.latitude = m.floatAt(bs::lat);
        setEpfd(r, m.unsignedAt(bs::epfd));
        setBit(r.flags, kFlagRaim, flag(bs::raim));
        break;
    case 5: {
        r.kind = static_cast<std::uint8_t>(TargetKind::ClassA);
        // Only the low two bits of the version are kept.
        r.aisVersion = static_cast<std::uint8_t>(m.unsignedAt(sv::version) & 0x03);
        r.imo = m.unsignedAt(sv::imo);
        r.shipType = static_cast<std::uint8_t>(m.unsignedAt(sv::shipType));
        setDimensions(r, m.unsignedAt(sv::dimensions));
        setEpfd(r, m.unsignedAt(sv::epfd));
        // The ETA packs month (4 bits from bit 16), day (5 bits from bit 11), hour (5 bits from
        // bit 6) and minute (the low 6 bits). Example: (3 << 16) | (14 << 11) | (8 << 6) | 30
        // gives month 3, day 14, 08:30.
        const std::uint32_t eta = m.unsignedAt(sv::eta);
        r.etaMonth = static_cast<std::uint8_t>((eta >> 16) & 0x0F);
        r.etaDay = static_cast<std::uint8_t>((eta >> 11) & 0x1F);
        r.etaHour = static_cast<std::uint8_t>((eta >> 6) & 0x1F);
        r.etaMinute = static_cast<std::uint8_t>(eta & 0x3F);
        r.draught = m.floatAt(sv::draught);
        setBit(r.flags, kFlagDte, flag(sv::dte));
        setText(r.destination, m.textAt(sv::destination));
        setText(r.callSign, m.textAt(sv::callSign));
        setText(r.name, m.textAt(sv::name));
        break;
    }
    case 9:
        // The name is set to "SAR" on every such report, replacing any name the slot held.
        assignText(r.name, "SAR");
        r.kind = static_cast<std::uint8_t>(TargetKind::SarAircraft);
        r.altitude = static_cast<float>(m.unsignedAt(sar::altitude));
        r.sog = m.floatAt(sar::speed);
        setBit(r.flags, kFlagAccuracy, flag(sar::accuracy));
        r.longitude = m.floatAt(sar::lon);
        r.latitude = m.floatAt(sar::lat);
        r.cog = m.floatAt(sar::course);
        setBit(r.flags, kFlagDte, flag(sar::dte));
        setBit(r.flags, kFlagRaim, flag(sar::raim));
        r.reportSecond = static_cast<std::uint8_t>(m.unsignedAt(sar::second));
        break;
    // Kept on the table only; the sender's record is not changed.
    case 12: table.addressedSafety = {m, 1, static_cast<std::uint8_t>(isOwn)}; break;
    case 14: updateBroadcastSafety(table, r, m, isOwn); break;
    case 16:
    case 17:
    case 20:
    case 22:
    // These types only mark the sender as a base station; no field is read.
    case 23: r.kind = static_cast<std::uint8_t>(TargetKind::BaseStation); break;
    case 18:
        r.kind = static_cast<std::uint8_t>(TargetKind::ClassB);
        r.sog = m.floatAt(cb::speed);
        setBit(r.flags, kFlagAccuracy, flag(cb::accuracy));
        r.longitude = m.floatAt(cb::lon);
        r.latitude = m.floatAt(cb::lat);
        r.cog = m.floatAt(cb::course);
        r.heading = static_cast<float>(m.unsignedAt(cb::heading));
        setBit(r.flags, kFlagRaim, flag(cb::raim));
        // Bit 0 assigned, then CS, display, DSC, band and message 22 in bits 1 to 5. Each flag is
        // 0 or 1, and << binds tighter than |.
        r.classBFlags = static_cast<std::uint8_t>(flag(cb::assigned) | flag(cb::cs) << 1 | flag(cb::display) << 2 |
                                                  flag(cb::dsc) << 3 | flag(cb::band) << 4 | flag(cb::msg22) << 5);
        r.reportSecond = static_cast<std::uint8_t>(m.unsignedAt(cb::second));
        break;
    case 19:
        r.kind = static_cast<std::uint8_t>(TargetKind::ClassB);
        r.sog = m.floatAt(cx::speed);
        setBit(r.flags, kFlagAccuracy, flag(cx::accuracy));
        r.longitude = m.floatAt(cx::lon);
        r.latitude = m.floatAt(cx::lat);
        r.cog = m.floatAt(cx::course);
        r.heading = static_cast<float>(m.unsignedAt(cx::heading));
        setText(r.name, m.textAt(cx::name));
        r.shipType = static_cast<std::uint8_t>(m.unsignedAt(cx::shipType));
        setDimensions(r, m.unsignedAt(cx::dimensions));
        setEpfd(r, m.unsignedAt(cx::epfd));
        setBit(r.flags, kFlagRaim, flag(cx::raim));
        setBit(r.flags, kFlagDte, flag(cx::dte));
        r.reportSecond = static_cast<std::uint8_t>(m.unsignedAt(cx::second));
        break;
    case 21:
        r.kind = static_cast<std::uint8_t>(TargetKind::AidToNavigation);
        setText(r.name, m.textAt(aton::name));
        setBit(r.flags, kFlagAccuracy, flag(aton::accuracy));
        r.longitude = m.floatAt(aton::lon);
        r.latitude = m.floatAt(aton::lat);
        setDimensions(r, m.unsignedAt(aton::dimensions));
        setEpfd(r, m.unsignedAt(aton::epfd));
        setBit(r.flags, kFlagRaim, flag(aton::raim));
        // Bit 0 off position, bits 1 to 5 the aid type, bit 6 virtual, bit 7 assigned.
        r.atonFlags = static_cast<std::uint8_t>(flag(aton::offPosition) | (m.unsignedAt(aton::aidType) & 0x1F) << 1 |
                                                flag(aton::isVirtual) << 6 | flag(aton::assigned) << 7);
        r.atonStatus = static_cast<std::uint8_t>(m.unsignedAt(aton::status));
        setText(r.nameExtension, m.textAt(aton::extension));
        r.reportSecond = static_cast<std::uint8_t>(m.unsignedAt(aton::second));
        break;
    case 24:
        r.kind = static_cast<std::uint8_t>(TargetKind::ClassB);
        // Part number 1 is read as Part B (type, vendor, call sign, dimensions); any other value
        // is read as Part A and sets the name only.
        if (m.unsignedAt(sb::part) == 1) {
            r.shipType = static_cast<std::uint8_t>(m.unsignedAt(sb::shipType));
            setText(r.vendorId, m.textAt(sb::vendor));
            setText(r.callSign, m.textAt(sb::callSign));
            setDimensions(r, m.unsignedAt(sb::dimensions));
        } else {
            setText(r.name, m.textAt(sb::name));
        }
        break;
    default: break;  // 6, 7, 8, 10, 11, 13, 15, 25, 26: the slot search only
    }
}

// The UTC second of the position reports that tell the configuration program its own position.
int reportSecondOf(const DecodedMessage& m) {
    // Types without a second read here give -1, and updateTarget then leaves ownPositionValid as
    // it was.
    switch (m.type()) {
    case 1:
    case 2:
    case 3: return static_cast<int>(m.unsignedAt(pos::second));
    case 18: return static_cast<int>(m.unsignedAt(cb::second));
    case 19: return static_cast<int>(m.unsignedAt(cx::second));
    case 21: return static_cast<int>(m.unsignedAt(aton::second));
    default: return -1;
    }
}

}  // namespace

// Seconds on a count that keeps only the year's last two digits and has no leap days; the day is
// added as given. Example: year 24, month 3, day 5 at 12:30:15 gives (24 × 365 + 59 + 5) × 86400 +
// 45015 = 762438615.
std::uint32_t secondCount(const ReportDate& d, const ReportTime& t) {
    static constexpr std::array<std::uint32_t, 13> daysBefore = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
    // A month outside 1..12 (a zeroed record, or a sensor date the parser let through) must not
    // index past the table: 0 counts no months, above 12 counts the whole year.
    const std::size_t monthsBefore = d.month == 0 ? 0 : std::min<std::size_t>(d.month, 13) - 1;
    // Month 0 and month 1 both add no days; month 13 and above add 365.
    const std::uint32_t days = (d.year % 100u) * 365u + daysBefore[monthsBefore];
    return (days + d.day) * 86400u + t.hour * 3600u + t.minute * 60u + t.second;
}

// Only trailing '@' are removed; a text of nothing but '@' gives an empty view.
std::string_view trimTrailingAt(std::string_view text) {
    while (!text.empty() && text.back() == '@') text.remove_suffix(1);
    return text;
}

// A slot outside the table is ignored. The lookup entry is not removed here: the caller must erase
// it first, since erase finds the entry through mmsiIndex[slot], which this sets to 0.
void clearSlot(TargetTable& table, std::size_t slot) {
    if (slot >= TargetTable::kCapacity) return;
    // Every field not named below is emptied as well, so a slot taken by a new station never
    // shows the previous station's voyage data, dimensions, counts or monitored mark.
    TargetRecord& r = table.slots[slot];
    r = TargetRecord{};
    r.kind = static_cast<std::uint8_t>(TargetKind::Free);
    r.mmsi = 0;
    r.longitude = geodesy::kLonNotAvailable;
    r.latitude = geodesy::kLatNotAvailable;
    r.range = -1.0f;
    r.bearing = -1.0f;
    r.sog = 0;
    r.cog = 361.0f;
    r.heading = 511.0f;
    // A cleared slot has only the DTE flag set.
    r.flags = kFlagDte;
    table.mmsiIndex[slot] = 0;
    // Goes through setReportSecond, so the order tree sees the slot's second drop to 0.
    setReportSecond(table, slot, 0);
}

// Leaves only the own ship counted. Slot 0 keeps its static data but loses its MMSI, position and
// status, so the next own-ship message makes it new again in updateTarget.
void initTargetTable(TargetTable& table, const ClockReading& now) {
    table.count = 1;
    table.lastUpdatedSlot = -1;
    table.lastSlotNew = false;
    table.lastDecodedType = -1;
    for (std::size_t i = 0; i < TargetTable::kCapacity; ++i) {
        TargetRecord& r = table.slots[i];
        // Target slots start empty, as at program start; the own ship keeps its static data.
        if (i != 0) r = TargetRecord{};
        r.mmsi = 0;
        r.longitude = geodesy::kLonNotAvailable;
        r.latitude = geodesy::kLatNotAvailable;
        r.kind = static_cast<std::uint8_t>(TargetKind::Free);
        r.range = 0;
        r.ownPositionValid = 0;
        r.monitored = i == 0 ? 1 : 0;
        // Every slot starts as updated now, so ageTargets, given a nowSeconds on the same clock,
        // drops none in the first 3600 seconds.
        r.lastUpdateTime = now.seconds;
        table.mmsiIndex[i] = 0;
        table.reportSeconds[i] = secondCount(r.lastReportDate, r.lastReportTime);
    }
    table.lookup.clear();
    // With count 1 no slot is placed, so the order tree is left empty.
    table.reportOrder.rebuild(table.reportSeconds, table.count);
    TargetRecord& own = table.slots[0];
    // Clears the own ship's navigational status nibble and keeps its EPFD.
    own.statusEpfd &= 0x0F;
    own.flags &= static_cast<std::uint8_t>(~kFlagAccuracy);
}

// Linear probing from the MMSI's home bucket: buckets hold slot numbers, and each MMSI is read
// from the column. The walk ends at an empty bucket, or after kBuckets probes when none is empty;
// -1 when the MMSI is not held.
int MmsiLookup::find(const Column& mmsis, std::uint32_t mmsi) const {
    std::size_t b = home(mmsi);
    for (std::size_t probes = 0; probes < kBuckets && buckets_[b] != kEmpty; ++probes, b = next(b))
        if (mmsis[static_cast<std::size_t>(buckets_[b])] == mmsi) return buckets_[b];
    return -1;
}

// Takes the first empty bucket from the home on; mmsis[slot] must already hold the MMSI, and there
// must be an empty bucket for the walk to end. Duplicates are not checked: updateTarget inserts
// only after findTarget found no target slot.
void MmsiLookup::insert(const Column& mmsis, std::size_t slot) {
    std::size_t b = home(mmsis[slot]);
    while (buckets_[b] != kEmpty) b = next(b);
    buckets_[b] = static_cast<std::int16_t>(slot);
}

// Backward-shift deletion keeps every remaining entry reachable with no tombstones. An entry at b
// may stay when its home lies cyclically in (hole, b]; otherwise it moves into the hole and its
// bucket becomes the new hole. Example: buckets 5, 6, 7 hold entries with homes 5, 5, 7; erasing
// bucket 5 moves the second entry there, leaves the third in 7 and empties 6.
void MmsiLookup::erase(const Column& mmsis, std::size_t slot) {
    std::size_t hole = home(mmsis[slot]);
    for (; buckets_[hole] != static_cast<std::int16_t>(slot); hole = next(hole))
        if (buckets_[hole] == kEmpty) return;  // not held
    // Moves back every later entry of the run that may no longer be reached past the hole.
    for (std::size_t b = next(hole); buckets_[b] != kEmpty; b = next(b)) {
        const std::size_t want = home(mmsis[static_cast<std::size_t>(buckets_[b])]);
        // The second form covers a run that wraps past the last bucket, where b lies below the
        // hole.
        const bool reachable = hole <= b ? (want > hole && want <= b) : (want > hole || want <= b);
        if (!reachable) {
            buckets_[hole] = buckets_[b];
            hole = b;
        }
    }
    buckets_[hole] = kEmpty;
}

// A tournament tree over the slots: leaf kLeaves + slot, parent node / 2, root 1. Each node holds
// the held slot with the smallest second below it (earliest) and the largest second below it
// (latest). Slot 0 and unheld slots become kNone with latest 0, so they never win; only the path
// to the root is redone.
void TargetTable::ReportOrder::place(const std::array<std::uint32_t, MmsiLookup::kSlots>& seconds, std::size_t slot, bool held) {
    if (slot >= MmsiLookup::kSlots) return;
    std::size_t node = kLeaves + slot;
    earliest[node] = held && slot != 0 ? static_cast<std::uint16_t>(slot) : kNone;
    latest[node] = earliest[node] == kNone ? 0 : seconds[slot];
    for (node /= 2; node >= 1; node /= 2) {
        const std::uint16_t a = earliest[2 * node];
        const std::uint16_t b = earliest[2 * node + 1];
        // The left half holds the lower slots: it wins ties.
        earliest[node] = a == kNone || (b != kNone && seconds[b] < seconds[a]) ? b : a;
        latest[node] = std::max(latest[2 * node], latest[2 * node + 1]);
    }
}

// Clears every node, then places slots 1 to count - 1 as held; slot 0 stays kNone.
void TargetTable::ReportOrder::rebuild(const std::array<std::uint32_t, MmsiLookup::kSlots>& seconds, std::size_t count) {
    earliest.fill(kNone);
    latest.fill(0);
    for (std::size_t slot = 1; slot < std::min(count, MmsiLookup::kSlots); ++slot) place(seconds, slot, true);
}

// A slot number of 0, or at or above count, is answered as -1.
int findTarget(const TargetTable& table, std::uint32_t mmsi) {
    const int slot = table.lookup.find(table.mmsiIndex, mmsi);
    return slot > 0 && static_cast<std::size_t>(slot) < table.count ? slot : -1;
}

// Returns the slot updated, or -1 for a type outside 1 to 26. The own ship always uses slot 0 and
// is new only while its MMSI is still 0; another station takes its held slot, the next free one,
// or, when the table is full, the one evictionSlot picks.
int updateTarget(TargetTable& table, const DecodedMessage& message, bool isOwn, const ClockReading& now) {
    const std::uint8_t type = message.type();
    if (type < 1 || type > 26) return -1;
    const std::uint32_t mmsi = message.mmsi();
    std::size_t slot = 0;
    bool isNew = false;
    if (isOwn) {
        isNew = table.slots[0].mmsi == 0;
        if (isNew) table.slots[0].mmsi = mmsi;
    } else {
        const int found = findTarget(table, mmsi);
        if (found > 0) {
            slot = static_cast<std::size_t>(found);
        } else {
            if (table.count < TargetTable::kCapacity) {
                slot = table.count++;
                // The new slot enters the order tree with its stored second; setReportSecond below
                // gives it this report's second.
                table.reportOrder.place(table.reportSeconds, slot, true);
            } else {
                slot = evictionSlot(table);
                // Erase comes before clearSlot: erase finds the entry through mmsiIndex[slot],
                // which clearSlot sets to 0.
                table.lookup.erase(table.mmsiIndex, slot);
                clearSlot(table, slot);
            }
            // The MMSI goes into the column before insert, which hashes it from there.
            table.slots[slot].mmsi = mmsi;
            table.mmsiIndex[slot] = mmsi;
            table.lookup.insert(table.mmsiIndex, slot);
            isNew = true;
        }
    }
    TargetRecord& r = table.slots[slot];
    // A new station starts its counts at zero and gets its first-report stamp.
    if (isNew) {
        r.receivedCount = 0;
        r.ownTransmittedCount = 0;
        stamp(r.firstReportDate, r.firstReportTime, now);
    }
    stamp(r.lastReportDate, r.lastReportTime, now);
    // Keeps reportSeconds and the order tree in step with the new stamp, which evictionSlot relies
    // on.
    setReportSecond(table, slot, secondCount(now.date, now.time));
    table.lastUpdatedSlot = static_cast<int>(slot);
    table.lastSlotNew = isNew;
    const bool partB = type == 24 && message.unsignedAt(sb::part) == 1;
    // A type 24 Part B is told apart from Part A by its own last-type value.
    table.lastDecodedType = partB ? TargetTable::kLastTypeStaticPartB : type;

    if (table.variant == Variant::Config && slot == 0) {
        // In the configuration program an own-ship report marks the position valid when its second
        // is below 60 and invalid at 60 or more; types without a second change nothing.
        if (const int second = reportSecondOf(message); second >= 0) r.ownPositionValid = second < 60 ? 1 : 0;
    }
    // The fields are copied last, after the slot search, the stamps and the table's last-update
    // marks.
    updateFields(table, r, message, isOwn);
    return static_cast<int>(slot);
}

// Removes at most one target per call: the first slot from 1 on last updated more than 3600
// seconds before nowSeconds, returning its old number, or -1 when none is that old. Example: now
// 10000 and lastUpdateTime 6000 give age 4000 and the slot goes; 12000 gives -2000 and it stays.
int ageTargets(TargetTable& table, std::uint32_t nowSeconds) {
    const std::size_t count = std::min(table.count, TargetTable::kCapacity);
    for (std::size_t i = 1; i < count; ++i) {
        // A stamp ahead of the clock (the clock was set back) is not an old target.
        const std::int64_t age = static_cast<std::int64_t>(nowSeconds) - table.slots[i].lastUpdateTime;
        if (age <= 3600) continue;
        // Later slots move down one place with their MMSI and report-second columns, so slots 1 to
        // count - 1 stay packed; std::copy serves here because the destination lies before the
        // source.
        std::copy(table.slots.begin() + static_cast<std::ptrdiff_t>(i + 1), table.slots.begin() + static_cast<std::ptrdiff_t>(count),
                  table.slots.begin() + static_cast<std::ptrdiff_t>(i));
        for (auto* column : {&table.mmsiIndex, &table.reportSeconds})
            std::copy(column->begin() + static_cast<std::ptrdiff_t>(i + 1), column->begin() + static_cast<std::ptrdiff_t>(count),
                      column->begin() + static_cast<std::ptrdiff_t>(i));
        // The last slot, now a copy, is emptied while count still covers it; the rebuild below
        // drops it from the order tree.
        clearSlot(table, count - 1);
        table.count = count - 1;
        // Every later slot has a new number: the lookup is built again (rare, at most once a tick).
        table.lookup.clear();
        // Slot 0 is never inserted into the lookup.
        for (std::size_t k = 1; k < table.count; ++k) table.lookup.insert(table.mmsiIndex, k);
        table.reportOrder.rebuild(table.reportSeconds, table.count);
        return static_cast<int>(i);
    }
    return -1;
}

}  // namespace corvane
