// Distances, bearings, CPA/TCPA, per-target geometry and the position text forms.
#include <gtest/gtest.h>

#include <cmath>

#include "Geodesy.h"
#include "PositionText.h"
#include "TargetGeometry.h"

namespace corvane {
namespace {

// 60 nm at 1.852 km each is 111.12 km, so both the great-circle value and its conversion back
// through kNmPerKm must land on the round figures. The mid-latitude distance is pinned to its own,
// slightly smaller constant of 111.08956 km, so the two functions do not agree here.
TEST(Geodesy, OneDegreeOfLatitudeIsSixtyNauticalMiles) {
    EXPECT_NEAR(greatCircleKm(5.0f, 52.0f, 5.0f, 53.0f), 111.12, 1e-3);
    EXPECT_NEAR(greatCircleKm(5.0f, 52.0f, 5.0f, 53.0f) * geodesy::kNmPerKm, 60.0, 1e-3);
    EXPECT_NEAR(midLatitudeKm(5.0f, 52.0f, 5.0f, 53.0f), 111.08956, 1e-3);
}

TEST(Geodesy, DistanceOfAPlaceToItselfIsZeroNotNaN) {
    // The arccos argument rounds to just above 1 for some identical positions.
    for (float lat : {0.0f, 12.3456f, 48.381633f, 59.9f, -33.3f, 89.9f}) {
        SCOPED_TRACE(lat);
        // Both ends are the same float pair, at latitudes from the equator to 89.9 plus one
        // southern latitude. The result must be a number and within 0.05 km of zero; it need not
        // be exactly zero.
        const double d = greatCircleKm(-123.395383f, lat, -123.395383f, lat);
        EXPECT_FALSE(std::isnan(d));
        EXPECT_NEAR(d, 0.0, 0.05);
    }
}

TEST(Geodesy, LocalScaleShrinksWithLatitude) {
    // At 60 degrees the cosine is 0.5, so a degree of longitude spans 60 × 0.5 = 30 nm while a
    // degree of latitude stays 60 nm. At the equator both spans are 60 nm.
    const LocalScale equator = localScale(0.0f, 0.0f);
    const LocalScale sixty = localScale(0.0f, 60.0f);
    EXPECT_NEAR(equator.nmPerDegreeLon, 60.0, 0.01);
    EXPECT_NEAR(equator.nmPerDegreeLat, 60.0, 0.01);
    EXPECT_NEAR(sixty.nmPerDegreeLon, 30.0, 0.05);
    EXPECT_NEAR(sixty.nmPerDegreeLat, 60.0, 0.01);
    // Near the 180th meridian and the south pole the span is raised into range.
    const LocalScale corner = localScale(-180.0f, -90.0f);
    // At this corner the longitude span only has to be free of NaN, while the latitude span must
    // still be 60.
    EXPECT_FALSE(std::isnan(corner.nmPerDegreeLon));
    EXPECT_NEAR(corner.nmPerDegreeLat, 60.0, 0.01);
}

TEST(Geodesy, BearingFromMidLatitudeComponents) {
    // Each row starts at 10 E 50 N. In the north-east row, one degree of longitude near the
    // mid-latitude of about 50.3 covers roughly 0.64 of a degree of latitude, so a rise of 0.643
    // degrees puts the target close to 45.
    struct Row {
        const char* legend;
        float lon2, lat2;
        double expected;
    } rows[] = {
        {.legend = "north", .lon2 = 10.0f, .lat2 = 51.0f, .expected = 0.0},
        {.legend = "east", .lon2 = 11.0f, .lat2 = 50.0f, .expected = 90.0},
        {.legend = "south", .lon2 = 10.0f, .lat2 = 49.0f, .expected = 180.0},
        {.legend = "west", .lon2 = 9.0f, .lat2 = 50.0f, .expected = 270.0},
        {.legend = "north-east, scaled by the latitude", .lon2 = 11.0f, .lat2 = 50.643f, .expected = 45.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        // 57.3 degrees per radian puts due north at 359.99.
        const double b = bearingMidLatitude(10.0f, 50.0f, row.lon2, row.lat2);
        // std::remainder folds the difference into -180..180, so a due-north result of 359.99
        // compares as -0.01 against 0 and passes the 0.2 tolerance.
        EXPECT_NEAR(std::remainder(b - row.expected, 360.0), 0.0, 0.2) << b;
    }
}

TEST(Geodesy, CpaOfACrossingAndARecedingTarget) {
    const LocalScale s = localScale(4.0f, 52.0f);
    // Two nautical miles are turned into degrees of longitude with the scale at 52 N, which puts
    // the target 2 nm away on the same parallel.
    const auto twoMilesEast = static_cast<float>(4.0 + 2.0 / s.nmPerDegreeLon);
    // Own ship stopped, target 2 nm east steaming west at 10 knots: it runs over us in 12 minutes.
    const CpaResult closing = computeCpa(52.0f, 4.0f, 0.0f, 0.0f, 52.0f, twoMilesEast, 10.0f, 270.0f);
    EXPECT_NEAR(closing.cpa, 0.0f, 0.01f);
    // Closing 2 nm at 10 knots takes 0.2 h, and TCPA is in minutes: 0.2 × 60 = 12.
    EXPECT_NEAR(closing.tcpa, 12.0f, 0.05f);
    // Steaming east it moves away: the closest approach has passed.
    const CpaResult receding = computeCpa(52.0f, 4.0f, 0.0f, 0.0f, 52.0f, twoMilesEast, 10.0f, 90.0f);
    // Only the sign is checked: a negative TCPA puts the closest point in the past.
    EXPECT_LT(receding.tcpa, 0.0f);
    // Parallel courses at equal speed: the separation now, TCPA 0.
    const CpaResult parallel = computeCpa(52.0f, 4.0f, 8.0f, 45.0f, 52.0f, twoMilesEast, 8.0f, 45.0f);
    EXPECT_NEAR(parallel.cpa, 2.0f, 0.01f);
    // With no relative motion the TCPA must be exactly 0, not merely near it, and the CPA is the
    // present 2 nm separation.
    EXPECT_EQ(parallel.tcpa, 0.0f);
}

// A table with a valid own ship and one target in slot 1.
struct GeometryFixture : ::testing::Test {
    TargetTable table;
    void SetUp() override {
        // Clears the table, then claims slots 0 and 1. Slot 0 is the own ship, which the range and
        // CPA tests spoil one field at a time.
        initTargetTable(table, {});
        table.count = 2;
        TargetRecord& own = table.slots[0];
        own.longitude = 4.0f;
        own.latitude = 52.0f;
        own.sog = 0.0f;
        own.cog = 0.0f;
        // Without this flag the geometry gives CPA -1 and TCPA 0, as the rows of
        // RangeAndCpaNeedValidInputs show.
        own.ownPositionValid = 1;
    }
    // Writes only the position and motion of slot 1. Its other fields, such as the last computed
    // bearing and lastUpdateTime, carry over between calls, and the relative-bearing test relies
    // on that. The reference is returned so callers can set more fields in place.
    TargetRecord& target(float lon, float lat, float sog = 0.0f, float cog = 0.0f) {
        TargetRecord& t = table.slots[1];
        t.longitude = lon;
        t.latitude = lat;
        t.sog = sog;
        t.cog = cog;
        return t;
    }
};

TEST_F(GeometryFixture, TrueBearingUsesRawDegreeDifferences) {
    // Expected bearings come from raw degree differences, not from scaled distances. At latitude
    // 60, one degree east and one north give 45 even though the east leg is only 30 nm. 361 means
    // no bearing; it appears when either end has the 181/91 not-available position. From 179.9 E
    // to 179.9 W the difference is taken as 0.2 degree east, which gives 90.
    struct Row {
        const char* legend;
        float refLon, refLat, lon, lat;
        float expected;
    } rows[] = {
        {.legend = "due east", .refLon = 4, .refLat = 52, .lon = 5, .lat = 52, .expected = 90},
        {.legend = "due south", .refLon = 4, .refLat = 52, .lon = 4, .lat = 51, .expected = 180},
        {.legend = "due west", .refLon = 4, .refLat = 52, .lon = 3, .lat = 52, .expected = 270},
        {.legend = "1 east 1 north at latitude 60 is 45", .refLon = 0, .refLat = 60, .lon = 1, .lat = 61, .expected = 45},
        {.legend = "at the reference position", .refLon = 4, .refLat = 52, .lon = 4, .lat = 52, .expected = 0},
        {.legend = "reference not available", .refLon = 181, .refLat = 91, .lon = 4, .lat = 52, .expected = 361},
        {.legend = "target position not available", .refLon = 4, .refLat = 52, .lon = 181, .lat = 91, .expected = 361},
        {.legend = "across the 180th meridian, a little east", .refLon = 179.9f, .refLat = 0, .lon = -179.9f, .lat = 0, .expected = 90},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        target(row.lon, row.lat);
        // A reference course of 0 with the default options gives true bearings.
        updateTargetGeometry(table, 1, row.refLon, row.refLat, 0.0f);
        EXPECT_NEAR(table.slots[1].bearing, row.expected, 0.05f);
    }
}

TEST_F(GeometryFixture, RelativeBearingSubtractsTheReferenceCourse) {
    const GeometryOptions relative{.bearingMode = BearingMode::Relative};
    target(5.0f, 52.0f);
    // The true bearing is 90, due east. 90 - 350 = -260, and adding 360 gives 100. Course 90 gives
    // 0, and course 91 gives -1, which is shown as 359.
    updateTargetGeometry(table, 1, 4.0f, 52.0f, 350.0f, relative);
    EXPECT_NEAR(table.slots[1].bearing, 100.0f, 0.05f);
    updateTargetGeometry(table, 1, 4.0f, 52.0f, 90.0f, relative);
    EXPECT_NEAR(table.slots[1].bearing, 0.0f, 0.05f);
    updateTargetGeometry(table, 1, 4.0f, 52.0f, 91.0f, relative);
    EXPECT_NEAR(table.slots[1].bearing, 359.0f, 0.05f);
    // A target at the reference position keeps its previous bearing.
    target(4.0f, 52.0f);
    updateTargetGeometry(table, 1, 4.0f, 52.0f, 10.0f, relative);
    // A computed bearing would be 90 - 10 = 80 for the new course. Instead the 359 stored by the
    // previous call stays.
    EXPECT_NEAR(table.slots[1].bearing, 359.0f, 0.05f);
    // A target without a position has no bearing.
    target(181.0f, 91.0f);
    updateTargetGeometry(table, 1, 4.0f, 52.0f, 10.0f, relative);
    EXPECT_EQ(table.slots[1].bearing, 361.0f);
}

TEST_F(GeometryFixture, CpaComparesTheTargetAndTheOwnShipAtOneMoment) {
    // The own ship overtakes a ship in its lane: own 12 kn east, the target 10 kn east, 0.3 nm
    // ahead and 0.2 nm to the north at the own fix (time 1000): true TCPA 9 minutes, CPA 0.2 nm.
    const LocalScale s = localScale(4.0f, 52.0f);
    TargetRecord& own = table.slots[0];
    own.sog = 12.0f;
    own.cog = 90.0f;
    // 0.2 nm north of the own ship, in degrees of latitude. Both ships steer 90, so this offset is
    // the CPA in every row.
    const double northAt = 52.0 + 0.2 / s.nmPerDegreeLat;
    auto eastAt = [&](double nm) { return static_cast<float>(4.0 + nm / s.nmPerDegreeLon); };
    struct Row {
        const char* legend;
        std::uint32_t ownTime, targetTime;
        double targetNmAhead;  // where the target's report puts it, east of the own ship's fix
        float tcpa;
    } rows[] = {
        {.legend = "reported 10 s before the fix: carried 0.028 nm on", .ownTime = 1000, .targetTime = 990,
         .targetNmAhead = 0.3 - 10.0 * 10.0 / 3600.0, .tcpa = 9.0f},
        {.legend = "reported with the fix", .ownTime = 1000, .targetTime = 1000, .targetNmAhead = 0.3, .tcpa = 9.0f},
        {.legend = "the fix 5 s older than the report: the own ship carried on", .ownTime = 995, .targetTime = 1000,
         .targetNmAhead = 0.3 + 5.0 * 12.0 / 3600.0, .tcpa = 9.0f},
        {.legend = "no time known: as reported", .ownTime = 0, .targetTime = 990, .targetNmAhead = 0.3, .tcpa = 9.0f},
        {.legend = "a report older than ten minutes is not carried", .ownTime = 2000, .targetTime = 1000, .targetNmAhead = 0.3,
         .tcpa = 9.0f},
    };
    // The TCPA is the 0.3 nm lead closed at the 2 knot difference: 0.3 / 2 = 0.15 h = 9 minutes.
    // Row one places the target 10 s × 10 kn = 0.028 nm short, and carrying it forward cancels
    // that. Row three places it 5 s × 12 kn = 0.017 nm further, matching the own ship carried
    // forward. An own time of 0 and a 1000 s gap leave positions as reported, so every row expects
    // 9.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        own.lastUpdateTime = row.ownTime;
        target(eastAt(row.targetNmAhead), static_cast<float>(northAt), 10.0f, 90.0f).lastUpdateTime = row.targetTime;
        // The own ship's position and course serve as the reference point and course.
        updateTargetGeometry(table, 1, own.longitude, own.latitude, own.cog);
        EXPECT_NEAR(table.slots[1].tcpa, row.tcpa, 0.05f);
        EXPECT_NEAR(table.slots[1].cpa, 0.2f, 0.005f);
    }
}

TEST_F(GeometryFixture, RangeAndCpaNeedValidInputs) {
    const LocalScale s = localScale(4.0f, 52.0f);
    const auto twoMilesEast = static_cast<float>(4.0 + 2.0 / s.nmPerDegreeLon);
    target(twoMilesEast, 52.0f, 10.0f, 270.0f);
    // Range and TCPA are stored even when the result is not dangerous: 2 nm at 10 knots gives 12
    // minutes.
    EXPECT_FALSE(updateTargetGeometry(table, 1, 4.0f, 52.0f, 0.0f)) << "TCPA 12 is beyond the limit of 10";
    EXPECT_NEAR(table.slots[1].range, 2.0f, 0.01f);
    EXPECT_NEAR(table.slots[1].tcpa, 12.0f, 0.05f);

    struct Row {
        const char* legend;
        void (*spoil)(TargetTable&);
    } rows[] = {
        {.legend = "own SOG not available", .spoil = [](TargetTable& t) { t.slots[0].sog = 102.3f; }},
        {.legend = "own SOG of a GPS sentence with an empty speed field",
         .spoil = [](TargetTable& t) { t.slots[0].sog = -100000.0f; }},
        {.legend = "own COG of a cleared record", .spoil = [](TargetTable& t) { t.slots[0].cog = 361.0f; }},
        {.legend = "own position not valid", .spoil = [](TargetTable& t) { t.slots[0].ownPositionValid = 0; }},
        {.legend = "target SOG not available", .spoil = [](TargetTable& t) { t.slots[1].sog = 102.3f; }},
        {.legend = "target position unknown", .spoil = [](TargetTable& t) { t.slots[1].longitude = 181.0f; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        // Several rows spoil slot 0, so the fixture is rebuilt before each row and the target is
        // written again afterwards.
        SetUp();
        target(twoMilesEast, 52.0f, 10.0f, 270.0f);
        row.spoil(table);
        EXPECT_FALSE(updateTargetGeometry(table, 1, 4.0f, 52.0f, 0.0f));
        // Every missing input gives the same result: CPA -1, TCPA 0 and no danger.
        EXPECT_EQ(table.slots[1].cpa, -1.0f);
        EXPECT_EQ(table.slots[1].tcpa, 0.0f);
    }
    target(181.0f, 91.0f);
    updateTargetGeometry(table, 1, 4.0f, 52.0f, 0.0f);
    // Range needs only the two positions; an unknown target position sets it to -1.
    EXPECT_EQ(table.slots[1].range, -1.0f);
}

TEST_F(GeometryFixture, DangerNeedsCpaAndTcpaInsideTheLimits) {
    const LocalScale s = localScale(4.0f, 52.0f);
    // The own ship lies at 4 E 52 N on course 0. Row one closes 1 nm at 10 knots in 0.1 h, 6
    // minutes, and passes 1 nm off. Row two passes at 6 nm, and row three needs 5 / 10 h = 30
    // minutes. The head-on row closes 3 nm at 20 knots in 0.15 h, 9 minutes. Its CPA of exactly 0
    // counts as dangerous, unlike the -1 that means no result.
    struct Row {
        const char* legend;
        double eastNm, northNm;
        float sog, cog;
        bool dangerous;
        float ownSog = 0;  // own ship on course north
    } rows[] = {
        {.legend = "passes 1 nm north in 6 minutes", .eastNm = 1, .northNm = 1, .sog = 10, .cog = 270, .dangerous = true},
        {.legend = "passes 6 nm north: CPA beyond 5", .eastNm = 2, .northNm = 6, .sog = 10, .cog = 270, .dangerous = false},
        {.legend = "closest in 30 minutes: TCPA beyond 10", .eastNm = 5, .northNm = 1, .sog = 10, .cog = 270, .dangerous = false},
        {.legend = "moving away", .eastNm = 2, .northNm = 1, .sog = 10, .cog = 90, .dangerous = false},
        {.legend = "head-on on the same meridian: CPA exactly 0 in 9 minutes", .eastNm = 0, .northNm = 3, .sog = 10,
         .cog = 180, .dangerous = true, .ownSog = 10},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        // Reset in every row, since only the head-on row gives the own ship a speed.
        table.slots[0].sog = row.ownSog;
        target(static_cast<float>(4.0 + row.eastNm / s.nmPerDegreeLon), static_cast<float>(52.0 + row.northNm / s.nmPerDegreeLat),
               row.sog, row.cog);
        // Only the return value is checked, against the 5 nm and 10 minute limits named in the
        // legends.
        EXPECT_EQ(updateTargetGeometry(table, 1, 4.0f, 52.0f, 0.0f), row.dangerous);
    }
}

TEST_F(GeometryFixture, TargetAcrossThe180thMeridianIsNear) {
    // Own ship at 179.95 E, target 0.1 degree further east (179.95 W), closing from the east at 40 knots.
    table.slots[0].longitude = 179.95f;
    table.slots[0].latitude = 0.0f;
    target(-179.95f, 0.0f, 40.0f, 270.0f);
    EXPECT_TRUE(updateTargetGeometry(table, 1, 179.95f, 0.0f, 0.0f));
    // 0.1 degree of longitude at the equator is 6 nm, so the range must come from the wrapped
    // difference. 6 nm at 40 knots is 0.15 h, 9 minutes, and the head-on track gives CPA 0.
    EXPECT_NEAR(table.slots[1].range, 6.0f, 0.05f);
    EXPECT_NEAR(table.slots[1].tcpa, 9.0f, 0.1f);
    EXPECT_NEAR(table.slots[1].cpa, 0.0f, 0.01f);
}

TEST_F(GeometryFixture, SlotOutsideTheTableIsIgnored) {
    // kCapacity is one past the last slot index, and such a slot gives no danger.
    EXPECT_FALSE(updateTargetGeometry(table, TargetTable::kCapacity, 4.0f, 52.0f, 0.0f));
}

TEST(PositionText, HemisphereFollowsTheSign) {
    // Zero falls on the negative side: W for longitude and S for latitude.
    EXPECT_EQ(hemisphereLetter(0.5, false), 'E');
    EXPECT_EQ(hemisphereLetter(-0.5, false), 'W');
    EXPECT_EQ(hemisphereLetter(0.0, false), 'W');
    EXPECT_EQ(hemisphereLetter(0.5, true), 'N');
    EXPECT_EQ(hemisphereLetter(-0.5, true), 'S');
    EXPECT_EQ(hemisphereLetter(0.0, true), 'S');
}

TEST(PositionText, Forms) {
    // Each text is formatted when its row is built. For example, 0.381633 degree × 60 = 22.89798
    // minutes, printed as 22.8980. 59.999994 minutes round to 60.0000 and carry into 180°00.0000.
    // 0.8568 degree is 51.408 minutes, and 0.408 × 60 = 24.48 seconds, printed as 24. Degrees are
    // right-aligned in three places.
    struct Row {
        const char* legend;
        std::string text;
        std::string expected;
    } rows[] = {
        {.legend = "four decimals, north, rounded", .text = formatDegMin4(48.381633, true), .expected = " 48°22.8980'N"},
        {.legend = "four decimals, west, rounded", .text = formatDegMin4(-123.395383, false), .expected = "123°23.7230'W"},
        {.legend = "four decimals rounding up to a whole degree", .text = formatDegMin4(-179.9999999, false), .expected = "180°00.0000'W"},
        {.legend = "four decimals, half a degree west", .text = formatDegMin4(-0.5, false), .expected = "  0°30.0000'W"},
        {.legend = "three decimals", .text = formatDegMin3(4.5, false), .expected = "  4°30.000'E"},
        {.legend = "three decimals rounding up to a whole degree", .text = formatDegMin3(10.9999999, true), .expected = " 11°00.000'N"},
        {.legend = "seconds", .text = formatDegMinSec(-33.8568, true), .expected = " 33°51'24\"S"},
        {.legend = "Chinese language flag: the same sign in UTF-8", .text = formatDegMin4(1.0, true, 1), .expected = "  1°00.0000'N"},
        {.legend = "pair form 2, longitude", .text = formatPositionPairSeconds(4.5, 52.25).longitude, .expected = "  4°30'00\"E"},
        {.legend = "pair form 2, latitude", .text = formatPositionPairSeconds(4.5, 52.25).latitude, .expected = " 52°15'00\"N"},
        {.legend = "pair form 3, latitude", .text = formatPositionPairMinutes(4.5, -52.25).latitude, .expected = " 52°15.0000'S"},
        // No position: not a number, infinite, beyond the world, the not-available values.
        {.legend = "-1e10 is no latitude", .text = formatDegMin4(-1e10, true), .expected = "N/A"},
        {.legend = "-1e10 is no longitude", .text = formatDegMin3(-1e10, false), .expected = "N/A"},
        {.legend = "1e300 in seconds", .text = formatDegMinSec(1e300, true), .expected = "N/A"},
        {.legend = "not a number", .text = formatDegMin4(std::nan(""), false), .expected = "N/A"},
        {.legend = "infinity", .text = formatDegMin3(-INFINITY, true), .expected = "N/A"},
        {.legend = "latitude 91", .text = formatDegMin4(91.0, true), .expected = "N/A"},
        {.legend = "longitude 181", .text = formatPositionPairMinutes(181.0, 0.0).longitude, .expected = "N/A"},
        {.legend = "latitude -90.5", .text = formatPositionPairSeconds(0.0, -90.5).latitude, .expected = "N/A"},
        {.legend = "longitude 180 is on the world", .text = formatDegMin3(180.0, false), .expected = "180°00.000'E"},
        // Directions: rounded to the tenth, and what rounds to 360.0 is due north.
        {.legend = "direction rounding up to north", .text = formatDirectionTenths(359.96), .expected = "  0.0"},
        {.legend = "direction exactly 360", .text = formatDirectionTenths(360.0), .expected = "  0.0"},
        {.legend = "direction just below the fold", .text = formatDirectionTenths(359.94), .expected = "359.9"},
        {.legend = "direction rounded, not cut", .text = formatDirectionTenths(12.349999f), .expected = " 12.3"},
        {.legend = "direction of a float tenth", .text = formatDirectionTenths(0.1f), .expected = "  0.1"},
        {.legend = "direction rounding up a tenth", .text = formatDirectionTenths(89.96f), .expected = " 90.0"},
        {.legend = "direction not a number", .text = formatDirectionTenths(std::nan("")), .expected = "N/A"},
    };
    // Directions are printed five wide with one decimal. 359.96 rounds to 360.0 and is shown as
    // 0.0, while 359.94 stays 359.9. Latitude 91 and longitude 181 print N/A, but 180 itself is a
    // valid longitude.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        // Whole strings are compared, so the padding spaces and the UTF-8 degree sign must match
        // byte for byte.
        EXPECT_EQ(row.text, row.expected);
    }
}

}  // namespace
}  // namespace corvane
