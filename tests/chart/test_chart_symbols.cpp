// Target symbols painted into a 31 x 31 image: shapes, rotation, COG line, fills and marks.
#include "chart/TPaintShip.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace corvane {
namespace {

// Symbols are painted at QPoint(0, 0) into a square image of kSymbolSize pixels, so 15 is the
// middle pixel on both axes, and an offset such as kC - 14 reaches pixel 1, just inside the edge.
constexpr int kC = 15;   // centre of the symbol box

// Paints one symbol when constructed and answers pixel queries on it. palette is declared before
// image, so both members exist by the time the constructor body paints.
struct Symbol {
    DisplayPalette palette;
    QImage image{kSymbolSize, kSymbolSize, QImage::Format_ARGB32_Premultiplied};

    explicit Symbol(const ShipSymbolState& s, bool mob = false) {
        // A white background lets blank() tell untouched pixels from ink. The painter is destroyed
        // when the constructor ends, so painting is finished before any test reads a pixel.
        image.fill(Qt::white);
        QPainter p(&image);
        PaintShipSymbol(p, QPoint(0, 0), s, palette, mob);
    }
    QColor at(int x, int y) const { return image.pixelColor(x, y); }
    QColor role(PaletteRole r) const { return palette[r]; }
    // True only for pure white, so an anti-aliased pixel of any other shade counts as ink.
    bool blank(int x, int y) const { return at(x, y) == QColor(Qt::white); }
    // Counts the pixels of the whole image that equal c exactly. A mark drawn in one role colour
    // therefore shows up as a pixel count, wherever it lies.
    int count(const QColor& c) const {
        int n = 0;
        for (int y = 0; y < kSymbolSize; ++y) {
            for (int x = 0; x < kSymbolSize; ++x) n += at(x, y) == c ? 1 : 0;
        }
        return n;
    }
};

// Only heading and course are set; every flag keeps the value of a default-constructed state.
ShipSymbolState vessel(float heading, float cog) {
    ShipSymbolState s;
    s.heading = heading;
    s.cog = cog;
    return s;
}

// Angles run clockwise from up on a screen whose y grows downward. For example, heading 90 puts
// the bow pixel 8 to the right at (23, 15), and COG 180 puts the line tip 14 down at (15, 29).
TEST(ShipSymbol, HullTurnsWithTheHeadingAndTheLineWithTheCog) {
    struct Case {
        const char* legend;
        float heading;
        float cog;
        QPoint bow;        // a pixel of the hull near the bow
        QPoint stern;      // where the bow would be at heading 0: empty unless the line passes
        QPoint cogTip;     // a pixel on the COG line beyond the hull
    };
    const Case cases[] = {
        {"heading 0, COG 0: bow and line up", 0, 0, {kC, kC - 8}, {kC + 8, kC}, {kC, kC - 14}},
        {"heading 90, COG 180: bow right, line down", 90, 180, {kC + 8, kC}, {kC, kC - 8}, {kC, kC + 14}},
        {"heading 270, COG 90: bow left, line right", 270, 90, {kC - 8, kC}, {kC, kC - 8}, {kC + 14, kC}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        Symbol s(vessel(c.heading, c.cog));
        EXPECT_FALSE(s.blank(c.bow.x(), c.bow.y()));
        // The stern point lies 8 pixels out in a direction the hull does not take in that case, so
        // it must stay white. It is right of centre for heading 0 and above centre for the other
        // two cases.
        EXPECT_TRUE(s.blank(c.stern.x(), c.stern.y()));
        // The comparison is exact, so the line tip must be drawn in the Line role colour with no
        // blending.
        EXPECT_EQ(s.at(c.cogTip.x(), c.cogTip.y()), s.role(PaletteRole::Line));
    }
}

// Heading 90 points the hull right, so pixel (15, 1) above the centre can only be inked by a COG
// line that points up.
TEST(ShipSymbol, CogLineOnlyForAValidCourse) {
    struct Case {
        const char* legend;
        float cog;
        bool line;
    };
    // 360 counts as a course and points up like 0. 361 and any negative value leave no line.
    const Case cases[] = {{"361 not available: no line", 361, false},
                          {"360 draws a line pointing up", 360, true},
                          {"negative: no line", -1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        Symbol s(vessel(90, c.cog));
        EXPECT_EQ(!s.blank(kC, kC - 14), c.line);
    }
}

TEST(ShipSymbol, AidsToNavigationAreDiamondsWithoutCourse) {
    ShipSymbolState real;
    real.setFlag(SymbolFlag::RealAton, true);
    real.cog = 0;
    ShipSymbolState virt;
    virt.setFlag(SymbolFlag::VirtualAton, true);
    virt.cog = 0;
    const Symbol r(real);
    const Symbol v(virt);
    // Along the diamond's upper-left edge from (5, 15) to (15, 5).
    int realInk = 0;
    int virtInk = 0;
    // Takes nine samples, from (6, 14) to (14, 6). A solid edge inks all nine; a dashed one leaves
    // gaps.
    for (int i = 1; i < 10; ++i) {
        realInk += r.blank(kC - 10 + i, kC - i) ? 0 : 1;
        virtInk += v.blank(kC - 10 + i, kC - i) ? 0 : 1;
    }
    EXPECT_EQ(realInk, 9) << "solid outline";
    EXPECT_GT(virtInk, 1) << "dashed outline";
    EXPECT_LT(virtInk, 8) << "dashed outline";
    EXPECT_TRUE(r.blank(kC, kC)) << "a real AtoN is not filled and has no cross";
    EXPECT_FALSE(v.blank(kC + 3, kC)) << "a virtual AtoN has a small cross";
    EXPECT_TRUE(r.blank(kC, kC - 14)) << "no COG line";
    EXPECT_TRUE(v.blank(kC, kC - 14)) << "no COG line";
}

// COG 361 draws no line, so the sampled pixel sees only the fill. The sample point moves with the
// shape: (20, 15) for SART and own ship, (15, 9) for the base station.
TEST(ShipSymbol, FillsByState) {
    struct Case {
        const char* legend;
        std::vector<SymbolFlag> flags;
        PaletteRole fill;
        QPoint inside;
    };
    const Case cases[] = {
        {"plain vessel", {}, PaletteRole::TargetFill, {kC, kC + 2}},
        {"friend", {SymbolFlag::Friend}, PaletteRole::FriendFill, {kC, kC + 2}},
        {"dangerous friend takes the dangerous fill", {SymbolFlag::Friend, SymbolFlag::Dangerous}, PaletteRole::DangerousFill, {kC, kC + 2}},
        {"dangerous SART keeps the SART fill", {SymbolFlag::SartMob, SymbolFlag::Dangerous}, PaletteRole::SartFill, {kC + 5, kC}},
        {"own ship", {SymbolFlag::OwnShip}, PaletteRole::OwnShipFill, {kC + 5, kC}},
        {"base station", {SymbolFlag::BaseStation, SymbolFlag::Friend}, PaletteRole::TargetFill, {kC, kC - 6}},
        {"lost vessel keeps its fill", {SymbolFlag::Lost}, PaletteRole::TargetFill, {kC, kC + 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        ShipSymbolState st = vessel(0, 361);
        // The expected fills give the priority: Dangerous outranks Friend, SartMob outranks
        // Dangerous, BaseStation ignores Friend, and Lost keeps the plain fill.
        for (auto f : c.flags) st.setFlag(f, true);
        Symbol s(st);
        EXPECT_EQ(s.at(c.inside.x(), c.inside.y()), s.role(c.fill));
    }
}

TEST(ShipSymbol, MarksForDangerLostAndSelection) {
    ShipSymbolState dangerous = vessel(0, 361);
    dangerous.setFlag(SymbolFlag::Dangerous, true);
    // More than 10 pixels in the Alert colour, anywhere in the image, count as the dotted ring.
    EXPECT_GT(Symbol(dangerous).count(Symbol(dangerous).role(PaletteRole::Alert)), 10) << "dotted ring in the alert colour";

    ShipSymbolState lost = vessel(0, 361);
    lost.setFlag(SymbolFlag::Lost, true);
    const Symbol l(lost);
    int diagonal = 0;
    // Samples the 27 diagonal pixels from (2, 2) to (28, 28). More than 5 in the Accent colour
    // shows a cross that spans the box, not a mark at the centre only.
    for (int i = 2; i <= 28; ++i) diagonal += l.at(i, i) == l.role(PaletteRole::Accent) ? 1 : 0;
    EXPECT_GT(diagonal, 5) << "dotted cross over the whole symbol";

    ShipSymbolState selected = vessel(0, 361);
    selected.setFlag(SymbolFlag::Selected, true);
    const Symbol sel(selected);
    // Pixels (1, 4) and (29, 27) lie in opposite corners. Pixel (1, 15), halfway down the left
    // edge, must stay white.
    EXPECT_EQ(sel.at(1, 4), sel.role(PaletteRole::Line)) << "upper left bracket";
    EXPECT_EQ(sel.at(29, 27), sel.role(PaletteRole::Line)) << "lower right bracket";
    EXPECT_TRUE(sel.blank(1, kC)) << "brackets only at the corners";

    ShipSymbolState mob;
    mob.setFlag(SymbolFlag::SartMob, true);
    mob.setFlag(SymbolFlag::Selected, true);
    // The second argument reaches PaintShipSymbol as its mob parameter. With it set, the selection
    // brackets use the Alert colour instead of Line.
    const Symbol m(mob, true);
    EXPECT_EQ(m.at(1, 4), m.role(PaletteRole::Alert)) << "MOB brackets in the alert colour";
}

TEST(ShipSymbol, OwnShipWithoutFixIsAWhiteSquare) {
    ShipSymbolState s;
    s.setFlag(SymbolFlag::OwnShip, true);
    s.setFlag(SymbolFlag::OwnShipNoFix, true);
    s.cog = 0;
    const Symbol sym(s);
    // The centre and the outline are silver and (9, 9) inside is white. COG 0 still draws no line.
    EXPECT_EQ(sym.at(kC, kC), sym.role(PaletteRole::Silver));
    EXPECT_EQ(sym.at(kC - 6, kC - 6), sym.role(PaletteRole::White));
    EXPECT_EQ(sym.at(kC - 8, kC), sym.role(PaletteRole::Silver)) << "silver outline";
    EXPECT_TRUE(sym.blank(kC, kC - 14)) << "no COG line";
}

TEST(ShipSymbol, OtherShapes) {
    ShipSymbolState aircraft;
    aircraft.setFlag(SymbolFlag::SarAircraft, true);
    aircraft.heading = 90;   // never rotated
    const Symbol a(aircraft);
    // Fuselage pixel (15, 8) lies above the centre, which shows that heading 90 did not turn the
    // aircraft to the right.
    EXPECT_FALSE(a.blank(kC, kC - 7)) << "fuselage up";
    EXPECT_FALSE(a.blank(kC + 8, kC)) << "wing";
    EXPECT_FALSE(a.blank(kC - 3, kC + 6)) << "tail";

    ShipSymbolState sart;
    sart.setFlag(SymbolFlag::SartMob, true);
    const Symbol s(sart);
    // Pixel (18, 12) lies on a diagonal of the cross, drawn in the Line colour.
    EXPECT_EQ(s.at(kC + 3, kC - 3), s.role(PaletteRole::Line)) << "cross inside the circle";

    ShipSymbolState base;
    base.setFlag(SymbolFlag::BaseStation, true);
    const Symbol b(base);
    // (9, 21) below and to the left stays white while (15, 21) under the centre is inked: a stem
    // under a bar, not a filled block.
    EXPECT_TRUE(b.blank(kC - 6, kC + 6)) << "a T, not a block";
    EXPECT_FALSE(b.blank(kC, kC + 6));

    ShipSymbolState kinds;
    // The test expects kind 2 with this flag value to set both VirtualAton and AtonOffPosition.
    setKindFlags(kinds, 2, 0x41);
    EXPECT_TRUE(kinds.flag(SymbolFlag::VirtualAton));
    EXPECT_TRUE(kinds.flag(SymbolFlag::AtonOffPosition));
    // A second call with kind 6 sets SartMob and clears VirtualAton, so each call replaces the
    // earlier kind flags rather than adding to them.
    setKindFlags(kinds, 6, 0);
    EXPECT_TRUE(kinds.flag(SymbolFlag::SartMob));
    EXPECT_FALSE(kinds.flag(SymbolFlag::VirtualAton));
}

}  // namespace
}  // namespace corvane
