// The ship grid and the vessel information pages for every kind of station, through the real
// window: recorded traffic, and reports built field by field where no recording has the case.
#include <gtest/gtest.h>

#include "list/ShipGridModel.h"
#include "list/VesselInfoPanel.h"
#include "mainwindow/ViewerCore.h"
#include "ViewerFixture.h"

namespace corvane::test {
namespace {

// One degree sign, built from its code point, shared by every expected text that shows an angle or
// a position.
const QString kDeg(QChar(0x00B0));

// Stations of gpsd/sample.aivdm (values checked against gpsd's decoding of the same log).
constexpr std::uint32_t kClassAPosition = 371798000;  // type 1 only
constexpr std::uint32_t kClassAStaticOnly = 351759000;  // type 5 only (EVER DIADEM)
constexpr std::uint32_t kClassBStaticOnly = 271020195;  // type 24 only
constexpr std::uint32_t kBaseStation = 3669702;       // type 4
constexpr std::uint32_t kAton = 123456789;            // type 21
constexpr std::uint32_t kSarAircraft = 111232511;     // type 9

// A type 1 report: navigational status, SOG in tenths of a knot, position, COG in tenths, heading.
std::string positionReport(std::uint32_t mmsi, int status, int sogTenths, double lon, double lat, int cogTenths,
                           int heading) {
    // The fields add up to 168 bits. A longitude or latitude in degrees is scaled by 600000 (60
    // minutes × 10000), so the report carries ten-thousandths of a minute; 25.25 becomes 15150000.
    // The last zero field only pads the message out to its full length.
    return aisSentence({{1, 6}, {0, 2}, {mmsi, 30}, {status, 4}, {0x80, 8}, {sogTenths, 10}, {1, 1},
                        {static_cast<std::int64_t>(lon * 600000.0), 28}, {static_cast<std::int64_t>(lat * 600000.0), 27},
                        {cogTenths, 12}, {heading, 9}, {30, 6}, {0, 2 + 3 + 1 + 19}});
}

// A type 9 SAR aircraft report: altitude, SOG in whole knots, position, COG in tenths.
std::string sarReport(std::uint32_t mmsi, int altitude, int sogKnots, double lon, double lat, int cogTenths) {
    // These fields also total 168 bits. Speed here is whole knots, not tenths, so 140 is shown
    // later as "140.00 Kn".
    return aisSentence({{9, 6}, {0, 2}, {mmsi, 30}, {altitude, 12}, {sogKnots, 10}, {1, 1},
                        {static_cast<std::int64_t>(lon * 600000.0), 28}, {static_cast<std::int64_t>(lat * 600000.0), 27},
                        {cogTenths, 12}, {30, 6}, {0, 8}, {0, 1}, {0, 3}, {0, 1}, {0, 1}, {0, 1}, {0, 19}});
}

// One expected grid cell. The legend names the case in a failure message, because many cells are
// checked by one loop.
struct Cell {
    const char* legend;
    std::uint32_t mmsi;
    int column;
    QString want;
};

// Each cell is trimmed before the compare, so padding in the grid's text does not count.
// SCOPED_TRACE ties a failure to its legend, not to the loop line.
void expectCells(ViewerWindow& v, std::initializer_list<Cell> cells) {
    for (const Cell& c : cells) {
        SCOPED_TRACE(c.legend);
        EXPECT_EQ(v.cell(c.mmsi, c.column).trimmed(), c.want);
    }
}

// Every expectation here comes from one replay of the recorded log. A station therefore shows only
// what that log sent for it: a static-only report leaves all motion and position columns as "N/A".
TEST(StationKinds, GridColumnsOfRecordedStations) {
    ViewerWindow v;
    v.replayAll(recordedLog("gpsd/sample.aivdm"));
    expectCells(v, {
        {"class A report: class label", kClassAPosition, colClass, "[A]"},
        {"class A report: speed in knots", kClassAPosition, colSog, "12.30 Kn"},
        {"class A report: course with degree sign", kClassAPosition, colCog, "224.0" + kDeg},
        {"class A report: heading with degree sign", kClassAPosition, colHeading, "215.0" + kDeg},
        {"class A report: latitude, four decimals of a minute", kClassAPosition, colLat, "48" + kDeg + "22.8980'N"},
        {"class A report: longitude west", kClassAPosition, colLon, "123" + kDeg + "23.7227'W"},  // 23.72268 rounded
        {"class A report: turning left fast", kClassAPosition, colRot, ">5" + kDeg + "/30s(L)"},
        {"class A without voyage data: no ETA", kClassAPosition, colEta, "N/A"},
        {"own ship without a fix: no speed", 992509977, colSog, "N/A"},
        {"own ship without a fix: no course", 992509977, colCog, "N/A"},

        {"class A static only: no speed heard", kClassAStaticOnly, colSog, "N/A"},
        {"class A static only: no course heard", kClassAStaticOnly, colCog, "N/A"},
        {"class A static only: no heading heard", kClassAStaticOnly, colHeading, "N/A"},
        {"class A static only: no rate of turn heard", kClassAStaticOnly, colRot, "N/A"},
        {"class A static only: no position", kClassAStaticOnly, colLat, "N/A"},
        {"class A static only: no range", kClassAStaticOnly, colRange, "N/A"},
        {"class A static only: no bearing", kClassAStaticOnly, colBearing, "N/A"},
        {"class A static only: draught-free static data", kClassAStaticOnly, colDestination, "NEW YORK"},

        {"class B static only: class label", kClassBStaticOnly, colClass, "[B]"},
        {"class B static only: no speed heard", kClassBStaticOnly, colSog, "N/A"},
        {"class B static only: no course heard", kClassBStaticOnly, colCog, "N/A"},
        {"class B static only: no heading heard", kClassBStaticOnly, colHeading, "N/A"},
        {"class B: no rate of turn", kClassBStaticOnly, colRot, "N/A"},
        {"class B: no destination", kClassBStaticOnly, colDestination, "N/A"},
        {"class B: no ETA", kClassBStaticOnly, colEta, "N/A"},

        {"base station: class label", kBaseStation, colClass, "[BASE]"},
        {"base station: no call sign", kBaseStation, colCallSign, "N/A"},
        {"base station: no speed", kBaseStation, colSog, "N/A"},
        {"base station: no course", kBaseStation, colCog, "N/A"},
        {"base station: no heading", kBaseStation, colHeading, "N/A"},
        {"base station: no rate of turn", kBaseStation, colRot, "N/A"},
        {"base station: no length", kBaseStation, colLength, "N/A"},
        {"base station: no beam", kBaseStation, colBeam, "N/A"},
        {"base station: no ship type", kBaseStation, colShipType, "N/A"},
        {"base station: no cargo", kBaseStation, colCargo, "N/A"},

        {"AtoN: class label", kAton, colClass, "[AtoN]"},
        {"AtoN: no speed", kAton, colSog, "N/A"},
        {"AtoN: no course", kAton, colCog, "N/A"},
        {"AtoN: no heading", kAton, colHeading, "N/A"},
        {"AtoN: no call sign", kAton, colCallSign, "N/A"},
        {"AtoN: its size, bow plus stern", kAton, colLength, "10m"},

        {"SAR aircraft: class label", kSarAircraft, colClass, "[SAR]"},
        {"SAR aircraft: always named SAR", kSarAircraft, colName, "SAR"},
        {"SAR aircraft: no heading", kSarAircraft, colHeading, "N/A"},
        {"SAR aircraft: no length", kSarAircraft, colLength, "N/A"},
        {"SAR aircraft: no beam", kSarAircraft, colBeam, "N/A"},
        {"SAR aircraft: no call sign", kSarAircraft, colCallSign, "N/A"},
    });
}

// These stations are built field by field with the helpers above, because the recorded log has
// none of them.
TEST(StationKinds, DistressDevicesAndFastAircraft) {
    ViewerWindow v;
    // The SART and MOB reports below differ only in MMSI and position, so the different "[SART]"
    // and "[MOB]" labels expected later can only come from the MMSI.
    constexpr std::uint32_t kSart = 970123456;
    constexpr std::uint32_t kMob = 972123456;
    constexpr std::uint32_t kFastSar = 111000777;
    constexpr std::uint32_t kLateMover = 412000555;
    // A distress device is a class A style target on its first report and itself on the second.
    v.feed(positionReport(kSart, 14, 3, 121.5, 25.0, 450, 511));
    // This second, identical report is what the "[SART]" label check depends on. After one report
    // the device is still a class A style target.
    v.feed(positionReport(kSart, 14, 3, 121.5, 25.0, 450, 511));
    v.feed(positionReport(kMob, 14, 3, 121.6, 25.25, 450, 511));
    v.feed(positionReport(kMob, 14, 3, 121.6, 25.25, 450, 511));
    // Worked number: 140 knots in the SAR speed field is expected back as "140.00 Kn".
    v.feed(sarReport(kFastSar, 300, 140, 121.4, 25.2, 900));
    // The same aircraft one MMSI up sends 1023, the largest 10-bit speed. The expectations below
    // show it as "N/A", not as a speed.
    v.feed(sarReport(kFastSar + 1, 300, 1023, 121.4, 25.2, 900));
    // Static data first (a class B name report without a name), the position report later.
    v.feed(aisSentence({{24, 6}, {0, 2}, {kLateMover, 30}, {0, 2}, {0, 120}, {0, 8}}));
    // This check runs before the position report on purpose. The later values then prove that an
    // entry first made from static data takes on motion when a position arrives.
    EXPECT_EQ(v.cell(kLateMover, colSog), "N/A");
    // Traced: sogTenths 123 gives "12.30 Kn", cogTenths 1805 gives "180.5°" and heading 181 gives
    // "181.0°". Heading 511, used for the SART and MOB reports, shows as "N/A".
    v.feed(positionReport(kLateMover, 0, 123, 121.3, 25.3, 1805, 181));
    expectCells(v, {
        {"SART: class label", kSart, colClass, "[SART]"},
        {"SART: speed and course are zero", kSart, colSog, "0.00 Kn"},
        {"SART: no heading", kSart, colHeading, "N/A"},
        {"SART: no call sign", kSart, colCallSign, "N/A"},
        {"MOB: class label", kMob, colClass, "[MOB]"},
        {"MOB: position", kMob, colLat, "25" + kDeg + "15.0000'N"},
        {"SAR aircraft at 140 knots", kFastSar, colSog, "140.00 Kn"},
        {"SAR aircraft without speed", kFastSar + 1, colSog, "N/A"},
        {"SAR aircraft course", kFastSar, colCog, "90.0" + kDeg},
        {"static data first: speed of the later report", kLateMover, colSog, "12.30 Kn"},
        {"static data first: course of the later report", kLateMover, colCog, "180.5" + kDeg},
        {"static data first: heading of the later report", kLateMover, colHeading, "181.0" + kDeg},
    });
}

// Each station's page is read through the vessel information panel after that station is selected,
// so the window is used as the operator would use it.
TEST(StationKinds, StaticPageOfClassAWithAndWithoutVoyageData) {
    ViewerWindow v;
    v.replayAll(recordedLog("gpsd/sample.aivdm"));
    struct Row {
        const char* legend;
        std::uint32_t mmsi;
        StaticField field;
        QString want;
    };
    // Values are compared untrimmed, so the trailing space in the draught "N/A " is part of what
    // the panel must give.
    const Row rows[] = {
        {"IMO number", kClassAStaticOnly, StaticField::Imo, "9134270"},
        {"draught in metres", kClassAStaticOnly, StaticField::Draught, "12.2m"},
        {"ETA month/day hour:minute", kClassAStaticOnly, StaticField::Eta, "5/15 14:00"},
        {"dimensions to bow, stern, port, starboard", kClassAStaticOnly, StaticField::Dimension,
         "A:225m,B:70m,C:1m,D:31m"},
        {"EPFS", kClassAStaticOnly, StaticField::Epfs, "GPS"},
        {"no voyage data: no IMO number", kClassAPosition, StaticField::Imo, "N/A"},
        {"no voyage data: no ETA", kClassAPosition, StaticField::Eta, "N/A"},
        {"no voyage data: no draught", kClassAPosition, StaticField::Draught, "N/A "},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.legend);
        // The selection is made anew for each row before reading, so each value comes from that
        // row's own station.
        v.w().selectSlot(v.rowOf(r.mmsi), true, true);
        EXPECT_EQ(v.w().vesselInfo()->staticValue(r.field), r.want);
    }
}

// The own ship sits in slot 0. With no report and no GPS fix, only the reference position has a
// value to show.
TEST(StationKinds, OwnShipBeforeAnyReportOrFix) {
    ViewerWindow v;
    v.w().selectSlot(0, true, true);
    const VesselInfoPanel* info = v.w().vesselInfo();
    struct Row {
        const char* legend;
        DynamicField field;
        QString want;
    };
    // The longitude is padded to three digits of degrees and has three decimals of a minute. A
    // zero longitude is written as west.
    const Row rows[] = {
        {"no report time yet", DynamicField::LastReport, "N/A"},
        {"no own speed", DynamicField::Sog, "N/A"},
        {"no own course", DynamicField::Cog, "N/A"},
        {"no bearing to itself", DynamicField::Bearing, "N/A"},
        {"no range to itself", DynamicField::Range, "N/A"},
        {"reference longitude, three decimals, zero is west", DynamicField::Lon, "  0" + kDeg + "00.000'W"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.legend);
        EXPECT_EQ(info->dynamicValue(r.field), r.want);
    }
}

// The same station is checked before and after an own-ship fix. With no position of its own,
// range, bearing and CPA stay "N/A" even once the own position is known.
TEST(StationKinds, DynamicPageOfAStationWithoutPosition) {
    ViewerWindow v;
    v.replayAll(recordedLog("gpsd/sample.aivdm"));
    struct Phase {
        const char* legend;
        std::string feed;
    };
    // The phases run in order on one window, so the fix fed in the second phase is still in effect
    // for its checks.
    const Phase phases[] = {
        {"own position never fixed", ""},
        {"own position fixed", nmea("$GPRMC,194907.00,A,4822.0000,N,12344.0000,W,5.0,90.0,010809,,,A")},
    };
    for (const Phase& p : phases) {
        SCOPED_TRACE(p.legend);
        // An empty feed marks the phase that adds nothing, so the first pass reads the page before
        // any own fix.
        if (!p.feed.empty()) {
            v.feed(p.feed);
        }
        // The station is selected again in each phase, so the panel is read after the fix has been
        // processed.
        v.w().selectSlot(v.rowOf(kClassAStaticOnly), true, true);
        const VesselInfoPanel* info = v.w().vesselInfo();
        struct Row {
            DynamicField field;
            const char* want;
        };
        // "Undefined!" is expected for the navigational status because this station has sent no
        // position report to carry one.
        const Row rows[] = {
            {DynamicField::Bearing, "N/A"}, {DynamicField::Range, "N/A"}, {DynamicField::Sog, "N/A"},
            {DynamicField::Cog, "N/A"},     {DynamicField::Heading, "N/A"}, {DynamicField::Rot, "N/A"},
            {DynamicField::Lat, "N/A"},     {DynamicField::Lon, "N/A"},   {DynamicField::Cpa, "N/A"},
            {DynamicField::NavStatus, "Undefined!"},
        };
        for (const Row& r : rows) {
            // These rows have no legend, so the field's number identifies a failing row.
            SCOPED_TRACE(static_cast<int>(r.field));
            EXPECT_EQ(info->dynamicValue(r.field), r.want);
        }
    }
}

}  // namespace
}  // namespace corvane::test
