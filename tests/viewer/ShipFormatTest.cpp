// Texts and not-available rules of the ship grid for records set up by hand.
#include <gtest/gtest.h>

#include "list/ShipFormat.h"
#include "ViewerFixture.h"

namespace corvane::test {
namespace {

// Each cell is "(type)" followed by a text padded to 28 characters. Mostly the tens digit picks
// the ship type and the units digit the cargo. For example, 41 gives HSC with pollutant A, and 84
// gives Tanker with pollutant D. Type 31 has its own text. 25 has a type text but no cargo entry.
// Types below 10 or from 100 up are undefined.
TEST(ShipFormat, ShipTypeAndCargoTexts) {
    struct Row {
        const char* legend;
        int type;
        const char* shipType;
        const char* cargo;
    };
    const Row rows[] = {
        {"future type", 38, "Vessel-Future type", "Unknown Cargo!"},
        {"high speed craft by its tens", 41, "HSC", "DG,HS or MP(Pollutant A)"},
        {"other", 99, "Other", "Unknown Cargo!"},
        {"100 and above", 100, "Undefined ship type!", "Unknown Cargo!"},
        {"below 10", 5, "Undefined ship type!", "Unknown Cargo!"},
        {"local assigned", 56, "Local assigned vessel", "Unknown Cargo!"},
        {"tens digit 3 keys the type itself", 31, "Vessel-Towing", "Unknown Cargo!"},
        {"cargo ship, harmless", 70, "Cargo ship", "N/A; Harmless"},
        {"tanker, pollutant D", 84, "Tanker", "DG,HS or MP(Pollutant D)"},
        {"no such key", 25, "WIG", "Unknown Cargo!"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.legend);
        // Each expected value is built the same way as the cell, so the 28-character padding is
        // part of every comparison.
        EXPECT_EQ(shipTypeCell(r.type), QString::asprintf("(%d)", r.type) + QString(r.shipType).leftJustified(28));
        EXPECT_EQ(cargoCell(r.type), QString::asprintf("(%d)", r.type) + QString(r.cargo).leftJustified(28));
    }
}

TEST(ShipFormat, CpaRateOfTurnAndNotAvailableRules) {
    // The base record holds heading 511, COG 360 and SOG 102.3, which the grid shows as N/A. Every
    // row therefore checks those columns together with the CPA, TCPA and rate-of-turn rules.
    TargetRecord base;
    base.kind = static_cast<std::uint8_t>(TargetKind::ClassA);
    base.mmsi = 412345678;
    base.longitude = 121.5F;
    base.latitude = 25.0F;
    base.heading = 511;
    base.cog = 360;
    base.sog = 102.3F;
    struct Row {
        const char* legend;
        float cpa, tcpa, rot;
        bool ownValid;
        const char* wantCpa;
        const char* wantTcpa;
        QString wantRot;
    };
    const QString deg(QChar(0x00B0));
    // Worked rows: a negative TCPA shows "Pass" in both columns. CPA 0.5 gives "  0.50 nm". TCPA
    // 12.04 gives " 12.0 min". ROT 9999 gives N/A. A magnitude of 1001 gives ">5°/30s", with (R)
    // when positive and (L) when negative. An invalid own position hides CPA and TCPA but not ROT.
    const Row rows[] = {
        {"closest approach passed", 1.2F, -3.0F, 0.0F, true, "Pass", "Pass", "   0.0" + deg},
        {"ahead", 0.5F, 12.04F, 12.3F, true, "  0.50 nm", " 12.0 min", "  12.3" + deg},
        {"not computed (no speed or course)", -1.0F, 0.0F, 9999.0F, true, "N/A", "N/A", "N/A"},
        {"own position invalid", 0.5F, 12.0F, 1001.0F, false, "N/A", "N/A", ">5" + deg + "/30s(R)"},
        {"turning left fast", 0.5F, 12.0F, -1001.0F, true, "  0.50 nm", " 12.0 min", ">5" + deg + "/30s(L)"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.legend);
        TargetRecord t = base;
        t.cpa = r.cpa;
        t.tcpa = r.tcpa;
        t.rateOfTurn = r.rot;
        // The first argument is the row number and is shown right-aligned in three places, here "
        // 3".
        const GridRow row = shipGridRow(3, t, r.ownValid);
        EXPECT_EQ(row[colCpa], r.wantCpa);
        EXPECT_EQ(row[colTcpa], r.wantTcpa);
        EXPECT_EQ(row[colRot], r.wantRot);
        EXPECT_EQ(row[colSog], "N/A") << "102.3 knots is not available";
        EXPECT_EQ(row[colCog], "N/A") << "360 is not available";
        EXPECT_EQ(row[colHeading], "N/A");
        EXPECT_EQ(row[colNo], "  3");
    }
    TargetRecord aton = base;
    aton.kind = static_cast<std::uint8_t>(TargetKind::AidToNavigation);
    // For an aid to navigation, SOG and COG of 0 would be valid values for a vessel, yet they must
    // still show N/A.
    aton.sog = 0;
    aton.cog = 0;
    const GridRow atonRow = shipGridRow(4, aton, true);
    EXPECT_EQ(atonRow[colSog], "N/A");
    EXPECT_EQ(atonRow[colCog], "N/A");
    EXPECT_EQ(atonRow[colCallSign], "N/A");
    EXPECT_EQ(atonRow[colShipType], "N/A");
    // The list line is the slot padded with zeros to three digits in brackets, then the MMSI, then
    // the class label padded with blanks.
    EXPECT_EQ(shipListLine(4, aton), "(004)  412345678 [AtoN]     ");
}

}  // namespace
}  // namespace corvane::test
