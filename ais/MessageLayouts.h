// The AIS message layouts as constant data: one row (width, op, scale) per field, in bit order.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace corvane {

// How a field's bits become bytes of the decoded record. The numbers are fixed; codes 2, 5, 8,
// 11, 12 and 14 belong to no layout.
enum class FieldOp : std::int8_t {
    UInt8 = 0,            // unsigned, 1 byte
    UInt16 = 1,           // unsigned, 2 bytes
    UInt32 = 3,           // unsigned, 4 bytes
    Mmsi = 4,             // as UInt32
    UnsignedScaled = 6,   // unsigned x scale, float
    Text = 7,             // ceil(width/6) six-bit characters and a zero byte
    TextToEnd = 9,        // whole six-bit characters up to the bit count and a zero byte
    BinaryData = 10,      // all bits left, 8 at a time, last group left-aligned
    RateOfTurn = 13,      // float degrees per minute; 9999 n/a, +-1001 turning without rate
    Longitude = 15,       // signed x scale / 60, float degrees
    Latitude = 16,        // as Longitude
    Course = 17,          // unsigned x scale, float degrees
    Heading = 18,         // 2 bytes, above 359 stored as 511
    TimeStamp = 19,       // as UInt8
    RadioStatus = 20,     // as UInt32
    Dimensions = 21,      // as UInt32 (packed bow/stern/port/starboard)
    Eta = 22,             // as UInt32 (packed month/day/hour/minute)
};

struct FieldDescriptor {
    std::int16_t width;   // bits; 0 for the fields that take the rest of the message
    FieldOp op;
    float scale = 1.0f;
};

struct MessageLayout {
    std::span<const FieldDescriptor> fields;
};

constexpr bool isBlockOp(FieldOp op) {
    return op == FieldOp::Text || op == FieldOp::TextToEnd || op == FieldOp::BinaryData;
}

// Bytes a scalar op stores; for Text the characters and terminator of its declared width; the
// variable block ops store nothing of fixed size.
constexpr std::size_t storedSize(FieldOp op, std::int16_t width = 0) {
    switch (op) {
    case FieldOp::UInt8:
    case FieldOp::TimeStamp: return 1;
    case FieldOp::UInt16:
    case FieldOp::Heading: return 2;
    case FieldOp::Text: return static_cast<std::size_t>((width + 5) / 6) + 1;
    case FieldOp::TextToEnd:
    case FieldOp::BinaryData: return 0;
    default: return 4;
    }
}

// Where a field sits in the decoded record. Only fields behind fixed-size fields have a fixed place.
struct FieldRef {
    std::uint16_t offset;
    FieldOp op;
    std::int16_t width;
};

consteval FieldRef fieldRef(std::span<const FieldDescriptor> layout, std::size_t index) {
    std::size_t offset = 0;
    for (std::size_t i = 0; i < index; ++i) {
        const FieldDescriptor& d = layout[i];
        // A field behind a variable-length block has no fixed place: a compile-time error.
        if (d.op == FieldOp::TextToEnd || d.op == FieldOp::BinaryData) throw "field behind a variable block";
        offset += storedSize(d.op, d.width);
    }
    return FieldRef{static_cast<std::uint16_t>(offset), layout[index].op, layout[index].width};
}

// A field checked at compile time to have the op its reader expects.
consteval FieldRef fieldRef(std::span<const FieldDescriptor> layout, std::size_t index, FieldOp expected) {
    if (layout[index].op != expected) throw "field op differs from its reader";
    return fieldRef(layout, index);
}

constexpr std::size_t layoutBits(std::span<const FieldDescriptor> layout) {
    std::size_t bits = 0;
    for (const auto& d : layout) bits += static_cast<std::size_t>(d.width);
    return bits;
}

namespace layouts {
using enum FieldOp;
using D = FieldDescriptor;

// Types 1, 2, 3: position report Class A.
inline constexpr D kPosition[] = {
    {6, UInt8}, {2, UInt8}, {30, Mmsi}, {4, UInt8}, {8, RateOfTurn}, {10, UnsignedScaled, 0.1f}, {1, UInt8},
    {28, Longitude, 0.0001f}, {27, Latitude, 0.0001f}, {12, Course, 0.1f}, {9, Heading}, {6, TimeStamp},
    {4, UInt8}, {1, UInt8}, {1, UInt8}, {19, RadioStatus}};
enum PositionField { kPosType, kPosRepeat, kPosMmsi, kPosStatus, kPosTurn, kPosSpeed, kPosAccuracy, kPosLon, kPosLat,
                     kPosCourse, kPosHeading, kPosSecond, kPosRegional, kPosSpare, kPosRaim, kPosRadio };

// Types 4 and 11: base station report, UTC/date response.
inline constexpr D kBaseStation[] = {
    {6, UInt8}, {2, UInt8}, {30, Mmsi}, {14, UInt16}, {4, UInt8}, {5, UInt8}, {5, UInt8}, {6, UInt8}, {6, UInt8},
    {1, UInt8}, {28, Longitude, 0.0001f}, {27, Latitude, 0.0001f}, {4, UInt8}, {10, UInt16}, {1, UInt8},
    {19, RadioStatus}};
enum BaseStationField { kBsType, kBsRepeat, kBsMmsi, kBsYear, kBsMonth, kBsDay, kBsHour, kBsMinute, kBsSecond,
                        kBsAccuracy, kBsLon, kBsLat, kBsEpfd, kBsSpare, kBsRaim, kBsRadio };

// Type 5: static and voyage related data.
inline constexpr D kStaticVoyage[] = {
    {6, UInt8}, {2, UInt8}, {30, Mmsi}, {2, UInt8}, {30, Mmsi}, {42, Text}, {120, Text}, {8, UInt8},
    {30, Dimensions}, {4, UInt8}, {20, Eta}, {8, UnsignedScaled, 0.1f}, {120, Text}, {1, UInt8}, {1, UInt8}};
enum StaticVoyageField { kSvType, kSvRepeat, kSvMmsi, kSvAisVersion, kSvImo, kSvCallSign, kSvName, kSvShipType,
                         kSvDimensions, kSvEpfd, kSvEta, kSvDraught, kSvDestination, kSvDte, kSvSpare };

// Type 6: addressed binary message.
inline constexpr D kAddressedBinary[] = {
    {6, UInt8}, {2, UInt8}, {30, Mmsi}, {2, UInt8}, {30, Mmsi}, {1, UInt8}, {1, UInt8}, {0, BinaryData}};
enum AddressedBinaryField { kAbType, kAbRepeat, kAbMmsi, kAbSequence, kAbDestination, kAbRetransmit, kAbSpare, kAbData };

// Types 7 and 13: binary and safety acknowledge.
inline constexpr D kAcknowledge[] = {
    {6, UInt8}, {2, UInt8}, {30, Mmsi}, {2, UInt8}, {30, Mmsi}, {2, UInt8}, {30, Mmsi}, {2, UInt8},
    {30, Mmsi}, {2, UInt8}, {30, Mmsi}, {2, UInt8}};
enum AcknowledgeField { kAckType, kAckRepeat, kAckMmsi, kAckSpare, kAckMmsi1, kAckSeq1, kAckMmsi2, kAckSeq2,
                        kAckMmsi3, kAckSeq3, kAckMmsi4, kAckSeq4 };

// Type 8: broadcast binary message.
inline constexpr D kBroadcastBinary[] = {{6, UInt8}, {2, UInt8}, {30, Mmsi}, {2, UInt8}, {0, BinaryData}};
enum BroadcastBinaryField { kBbType, kBbRepeat, kBbMmsi, kBbSpare, kBbData };

// Type 9: SAR aircraft position report (SOG in whole knots).
inline constexpr D kSarAircraft[] = {
    {6, UInt8}, {2, UInt8}, {30, Mmsi}, {12, UInt16}, {10, UnsignedScaled}, {1, UInt8}, {28, Longitude, 0.0001f},
    {27, Latitude, 0.0001f}, {12, Course, 0.1f}, {6, TimeStamp}, {8, UInt8}, {1, UInt8}, {3, UInt8}, {1, UInt8},
    {1, UInt8}, {1, UInt8}, {19, RadioStatus}};
enum SarAircraftField { kSarType, kSarRepeat, kSarMmsi, kSarAltitude, kSarSpeed, kSarAccuracy, kSarLon, kSarLat,
                        kSarCourse, kSarSecond, kSarRegional, kSarDte, kSarSpare, kSarAssigned, kSarRaim,
                        kSarSelector, kSarRadio };

// Type 10: UTC/date inquiry.
inline constexpr D kUtcInquiry[] = {{6, UInt8}, {2, UInt8}, {30, Mmsi}, {2, UInt8}, {30, Mmsi}, {2, UInt8}};
enum UtcInquiryField { kUiType, kUiRepeat, kUiMmsi, kUiSpare, kUiDestination, kUiSpare2 };

// Type 12: addressed safety related message.
inline constexpr D kAddressedSafety[] = {
    {6, UInt8}, {2, UInt8}, {30, Mmsi}, {2, UInt8}, {30, Mmsi}, {1, UInt8}, {1, UInt8}, {0, TextToEnd}};
enum AddressedSafetyField { kAsType, kAsRepeat, kAsMmsi, kAsSequence, kAsDestination, kAsRetransmit, kAsSpare, kAsText };

// Type 14: broadcast safety related message.
inline constexpr D kBroadcastSafety[] = {{6, UInt8}, {2, UInt8}, {30, Mmsi}, {2, UInt8}, {0, TextToEnd}};
enum BroadcastSafetyField { kBsfType, kBsfRepeat, kBsfMmsi, kBsfSpare, kBsfText };

// Type 15: interrogation.
inline constexpr D kInterrogation[] = {
    {6, UInt8}, {2, UInt8}, {30, Mmsi}, {2, UInt8}, {30, Mmsi}, {6, UInt8}, {12, UInt16}, {2, UInt8},
    {6, UInt8}, {12, UInt16}, {2, UInt8}, {30, Mmsi}, {6, UInt8}, {12, UInt16}, {2, UInt8}};
enum InterrogationField { kIqType, kIqRepeat, kIqMmsi, kIqSpare, kIqMmsi1, kIqType11, kIqOffset11, kIqSpare2,
                          kIqType12, kIqOffset12, kIqSpare3, kIqMmsi2, kIqType21, kIqOffset21, kIqSpare4 };

// Type 16: assignment mode command.
inline constexpr D kAssignment[] = {
    {6, UInt8}, {2, UInt8}, {30, Mmsi}, {2, UInt8}, {30, Mmsi}, {12, UInt16}, {10, UInt16}, {30, Mmsi},
    {12, UInt16}, {10, UInt16}, {4, UInt8}};
enum AssignmentField { kAmType, kAmRepeat, kAmMmsi, kAmSpare, kAmMmsi1, kAmOffset1, kAmIncrement1, kAmMmsi2,
                       kAmOffset2, kAmIncrement2, kAmSpare2 };

// Type 17: DGNSS broadcast binary message (reference position in 1/10 minute; words not decoded).
inline constexpr D kDgnss[] = {
    {6, UInt8}, {2, UInt8}, {30, Mmsi}, {2, UInt8}, {18, Longitude, 0.1f}, {17, Latitude, 0.1f}, {5, UInt8},
    {6, UInt8}, {10, UInt16}, {13, UInt16}, {3, UInt8}, {5, UInt8}, {3, UInt8}};
enum DgnssField { kDgType, kDgRepeat, kDgMmsi, kDgSpare, kDgLon, kDgLat, kDgSpare2, kDgMsgType, kDgStation,
                  kDgZCount, kDgSequence, kDgWords, kDgHealth };

// Type 18: standard Class B position report.
inline constexpr D kClassB[] = {
    {6, UInt8}, {2, UInt8}, {30, Mmsi}, {8, UInt8}, {10, UnsignedScaled, 0.1f}, {1, UInt8},
    {28, Longitude, 0.0001f}, {27, Latitude, 0.0001f}, {12, Course, 0.1f}, {9, Heading}, {6, TimeStamp},
    {2, UInt8}, {1, UInt8}, {1, UInt8}, {1, UInt8}, {1, UInt8}, {1, UInt8}, {1, UInt8}, {1, UInt8}, {1, UInt8},
    {19, RadioStatus}};
enum ClassBField { kCbType, kCbRepeat, kCbMmsi, kCbRegional, kCbSpeed, kCbAccuracy, kCbLon, kCbLat, kCbCourse,
                   kCbHeading, kCbSecond, kCbRegional2, kCbCs, kCbDisplay, kCbDsc, kCbBand, kCbMsg22, kCbAssigned,
                   kCbRaim, kCbSelector, kCbRadio };

// Type 19: extended Class B position report.
inline constexpr D kClassBExtended[] = {
    {6, UInt8}, {2, UInt8}, {30, Mmsi}, {8, UInt8}, {10, UnsignedScaled, 0.1f}, {1, UInt8},
    {28, Longitude, 0.0001f}, {27, Latitude, 0.0001f}, {12, Course, 0.1f}, {9, Heading}, {6, TimeStamp},
    {4, UInt8}, {120, Text}, {8, UInt8}, {30, Dimensions}, {4, UInt8}, {1, UInt8}, {1, UInt8}, {1, UInt8},
    {4, UInt8}};
enum ClassBExtendedField { kCxType, kCxRepeat, kCxMmsi, kCxRegional, kCxSpeed, kCxAccuracy, kCxLon, kCxLat,
                           kCxCourse, kCxHeading, kCxSecond, kCxRegional2, kCxName, kCxShipType, kCxDimensions,
                           kCxEpfd, kCxRaim, kCxDte, kCxAssigned, kCxSpare };

// Type 20: data link management (four slot reservations).
inline constexpr D kDataLink[] = {
    {6, UInt8}, {2, UInt8}, {30, Mmsi}, {2, UInt8},
    {12, UInt16}, {4, UInt8}, {3, UInt8}, {11, UInt16}, {12, UInt16}, {4, UInt8}, {3, UInt8}, {11, UInt16},
    {12, UInt16}, {4, UInt8}, {3, UInt8}, {11, UInt16}, {12, UInt16}, {4, UInt8}, {3, UInt8}, {11, UInt16}};
enum DataLinkField { kDlType, kDlRepeat, kDlMmsi, kDlSpare, kDlOffset1 };  // then 4 fields per reservation

// Type 21: aid-to-navigation report (name extension up to the bit count).
inline constexpr D kAidToNavigation[] = {
    {6, UInt8}, {2, UInt8}, {30, Mmsi}, {5, UInt8}, {120, Text}, {1, UInt8}, {28, Longitude, 0.0001f},
    {27, Latitude, 0.0001f}, {30, Dimensions}, {4, UInt8}, {6, TimeStamp}, {1, UInt8}, {8, UInt8}, {1, UInt8},
    {1, UInt8}, {1, UInt8}, {1, UInt8}, {84, TextToEnd}, {4, UInt8}};
enum AidToNavigationField { kAtType, kAtRepeat, kAtMmsi, kAtAidType, kAtName, kAtAccuracy, kAtLon, kAtLat,
                            kAtDimensions, kAtEpfd, kAtSecond, kAtOffPosition, kAtRegional, kAtRaim, kAtVirtual,
                            kAtAssigned, kAtSpare, kAtNameExtension, kAtSpare2 };

// Type 22: channel management (area corners in 1/10 minute).
inline constexpr D kChannelManagement[] = {
    {6, UInt8}, {2, UInt8}, {30, Mmsi}, {2, UInt8}, {12, UInt16}, {12, UInt16}, {4, UInt8}, {1, UInt8},
    {18, Longitude, 0.1f}, {17, Latitude, 0.1f}, {18, Longitude, 0.1f}, {17, Latitude, 0.1f}, {1, UInt8},
    {1, UInt8}, {1, UInt8}, {3, UInt8}, {23, Mmsi}};
enum ChannelManagementField { kCmType, kCmRepeat, kCmMmsi, kCmSpare, kCmChannelA, kCmChannelB, kCmTxRx, kCmPower,
                              kCmNeLon, kCmNeLat, kCmSwLon, kCmSwLat, kCmAddressed, kCmBandA, kCmBandB, kCmZone,
                              kCmSpare2 };

// Type 23: group assignment command.
inline constexpr D kGroupAssignment[] = {
    {6, UInt8}, {2, UInt8}, {30, Mmsi}, {2, UInt8}, {18, Longitude, 0.1f}, {17, Latitude, 0.1f},
    {18, Longitude, 0.1f}, {17, Latitude, 0.1f}, {4, UInt8}, {8, UInt8}, {22, Mmsi}, {2, UInt8}, {4, UInt8},
    {4, UInt8}, {6, UInt8}};
enum GroupAssignmentField { kGaType, kGaRepeat, kGaMmsi, kGaSpare, kGaNeLon, kGaNeLat, kGaSwLon, kGaSwLat,
                            kGaStationType, kGaShipType, kGaSpare2, kGaTxRx, kGaInterval, kGaQuiet, kGaSpare3 };

// Type 24: static data report, part A and part B.
inline constexpr D kStaticPartA[] = {{6, UInt8}, {2, UInt8}, {30, Mmsi}, {2, UInt8}, {120, Text}};
enum StaticPartAField { kSaType, kSaRepeat, kSaMmsi, kSaPart, kSaName };
inline constexpr D kStaticPartB[] = {
    {6, UInt8}, {2, UInt8}, {30, Mmsi}, {2, UInt8}, {8, UInt8}, {42, Text}, {42, Text}, {30, Dimensions},
    {6, UInt8}};
enum StaticPartBField { kSbType, kSbRepeat, kSbMmsi, kSbPart, kSbShipType, kSbVendor, kSbCallSign, kSbDimensions,
                        kSbSpare };

// Types 25 and 26: single-slot and multiple-slot binary messages, broadcast and addressed.
inline constexpr D kSingleSlotBroadcast[] = {{6, UInt8}, {2, UInt8}, {30, Mmsi}, {1, UInt8}, {1, UInt8}, {0, BinaryData}};
inline constexpr D kSingleSlotAddressed[] = {
    {6, UInt8}, {2, UInt8}, {30, Mmsi}, {1, UInt8}, {1, UInt8}, {30, Mmsi}, {0, BinaryData}};
inline constexpr D kMultiSlotBroadcast[] = {
    {6, UInt8}, {2, UInt8}, {30, Mmsi}, {1, UInt8}, {1, UInt8}, {0, BinaryData}, {1, UInt8}, {19, UInt32}};
inline constexpr D kMultiSlotAddressed[] = {
    {6, UInt8}, {2, UInt8}, {30, Mmsi}, {1, UInt8}, {1, UInt8}, {30, Mmsi}, {0, BinaryData}, {1, UInt8},
    {19, UInt32}};
enum BinarySlotField { kSsType, kSsRepeat, kSsMmsi, kSsAddressed, kSsStructured, kSsDestinationOrData, kSsData };

// The configuration program reads the data of types 6 and 8 as a 6-bit and a 10-bit field and
// six-bit text, and the type 21 name extension as fixed text of 14 characters.
inline constexpr D kConfigAddressedBinary[] = {
    {6, UInt8}, {2, UInt8}, {30, Mmsi}, {2, UInt8}, {30, Mmsi}, {1, UInt8}, {1, UInt8}, {6, UInt8}, {10, UInt16},
    {0, TextToEnd}};
inline constexpr D kConfigBroadcastBinary[] = {
    {6, UInt8}, {2, UInt8}, {30, Mmsi}, {2, UInt8}, {6, UInt8}, {10, UInt16}, {0, TextToEnd}};
inline constexpr D kConfigAidToNavigation[] = {
    {6, UInt8}, {2, UInt8}, {30, Mmsi}, {5, UInt8}, {120, Text}, {1, UInt8}, {28, Longitude, 0.0001f},
    {27, Latitude, 0.0001f}, {30, Dimensions}, {4, UInt8}, {6, TimeStamp}, {1, UInt8}, {8, UInt8}, {1, UInt8},
    {1, UInt8}, {1, UInt8}, {1, UInt8}, {84, Text}, {4, UInt8}};

// Slots of the 29 layouts: types 1 to 23 by number, then 24 A/B, 25 broadcast/addressed, 26 broadcast/addressed.
inline constexpr std::size_t kLayout24A = 23, kLayout24B = 24, kLayout25Broadcast = 25, kLayout25Addressed = 26,
                             kLayout26Broadcast = 27, kLayout26Addressed = 28;

inline constexpr std::array<MessageLayout, 29> kLayouts = {{
    {kPosition}, {kPosition}, {kPosition}, {kBaseStation}, {kStaticVoyage}, {kAddressedBinary}, {kAcknowledge},
    {kBroadcastBinary}, {kSarAircraft}, {kUtcInquiry}, {kBaseStation}, {kAddressedSafety}, {kAcknowledge},
    {kBroadcastSafety}, {kInterrogation}, {kAssignment}, {kDgnss}, {kClassB}, {kClassBExtended}, {kDataLink},
    {kAidToNavigation}, {kChannelManagement}, {kGroupAssignment}, {kStaticPartA}, {kStaticPartB},
    {kSingleSlotBroadcast}, {kSingleSlotAddressed}, {kMultiSlotBroadcast}, {kMultiSlotAddressed},
}};

inline constexpr MessageLayout kConfigAddressedBinaryLayout{kConfigAddressedBinary};
inline constexpr MessageLayout kConfigBroadcastBinaryLayout{kConfigBroadcastBinary};
inline constexpr MessageLayout kConfigAidToNavigationLayout{kConfigAidToNavigation};

// Message lengths the layouts cover, so a mistyped width fails the build.
static_assert(layoutBits(kPosition) == 168);
static_assert(layoutBits(kBaseStation) == 168);
static_assert(layoutBits(kStaticVoyage) == 424);
static_assert(layoutBits(kAcknowledge) == 168);
static_assert(layoutBits(kSarAircraft) == 168);
static_assert(layoutBits(kUtcInquiry) == 72);
static_assert(layoutBits(kInterrogation) == 160);
static_assert(layoutBits(kAssignment) == 148);
static_assert(layoutBits(kDgnss) == 120);
static_assert(layoutBits(kClassB) == 168);
static_assert(layoutBits(kClassBExtended) == 312);
static_assert(layoutBits(kDataLink) == 160);
static_assert(layoutBits(kAidToNavigation) == 360);
static_assert(layoutBits(kConfigAidToNavigation) == 360);
static_assert(layoutBits(kChannelManagement) == 168);
static_assert(layoutBits(kGroupAssignment) == 160);
static_assert(layoutBits(kStaticPartA) == 160);
static_assert(layoutBits(kStaticPartB) == 168);
static_assert(layoutBits(kAddressedBinary) == 72 && layoutBits(kAddressedSafety) == 72);
static_assert(layoutBits(kBroadcastBinary) == 40 && layoutBits(kBroadcastSafety) == 40);
static_assert(layoutBits(kSingleSlotAddressed) == 70 && layoutBits(kSingleSlotBroadcast) == 40);
}  // namespace layouts

// The largest record any layout writes before its variable blocks (plus one byte each for them).
constexpr std::size_t maxFixedRecordSize() {
    std::size_t largest = 0;
    auto measure = [&](std::span<const FieldDescriptor> l) {
        std::size_t size = 0;
        for (const auto& d : l) size += storedSize(d.op, d.width) + (d.width == 0 ? 1 : 0);
        if (size > largest) largest = size;
    };
    for (const auto& l : layouts::kLayouts) measure(l.fields);
    measure(layouts::kConfigAddressedBinary);
    measure(layouts::kConfigBroadcastBinary);
    measure(layouts::kConfigAidToNavigation);
    return largest;
}

}  // namespace corvane
