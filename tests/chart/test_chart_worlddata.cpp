// The world sea chart built at set-up (scripts/chart-data.sh), drawn at known places: land, sea,
// large lakes kept as water, both sides of the antimeridian. Skipped when the data was not built.
#include "chart/TPaintChart.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace corvane {
namespace {

// The chart data folder sits in the build tree, and its path is fixed at compile time by the build
// directory macro.
QString programFolder() { return QStringLiteral(CORVANE_BINARY_DIR "/viewer"); }

TEST(WorldSeaChart, KnownPlacesAreLandOrSea) {
    // Without the chart binary the test is skipped, not failed.
    if (!QFileInfo::exists(programFolder() + QStringLiteral("/VWSC_Bin/Vexa_WorldSeaChart.bin"))) {
        GTEST_SKIP() << "world chart data not built (scripts/chart-data.sh)";
    }
    struct Case {
        const char* legend;
        double lon, lat;
        int level;
        bool land;
    };
    // Each place gets a level detailed enough for its centre pixel to fall on the intended land or
    // water. The Fiji cases lie on either side of 180 degrees.
    const Case cases[] = {
        {"Kowloon", 114.175, 22.325, 9, true},
        {"Victoria Harbour", 114.17, 22.292, 9, false},
        {"Lantau Island", 113.93, 22.26, 7, true},
        {"Dover Strait", 1.45, 51.0, 5, false},
        {"Kent", 0.9, 51.2, 5, true},
        {"Turku archipelago, open water of the Airisto", 22.05, 60.36, 9, false},
        {"Sahara", 10.0, 25.0, 0, true},
        {"Caspian Sea, kept as water", 51.0, 42.0, 2, false},
        {"Lake Superior, kept as water", -87.5, 47.7, 3, false},
        {"Lake Ladoga, kept as water", 31.5, 60.8, 4, false},
        {"Antarctica", 0.0, -80.0, 3, true},
        {"Viti Levu", 178.0, -17.8, 5, true},
        {"Koro Sea", 179.5, -17.5, 5, false},
        {"Taveuni, across the antimeridian", -179.95, -16.8, 7, true},
        {"mid Pacific", -150.0, 0.0, 1, false},
    };
    DisplayPalette palette;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        // A fresh chart for each case, so no earlier redraw or zoom carries over.
        TDrawSeaChart sea(palette, programFolder());
        sea.Resize(400, 300);
        sea.axis().setScaleLevel(c.level);
        sea.axis().setCentre(c.lon, c.lat);
        sea.Redraw();
        // The redraw must have used a coastline file and finished undamaged before the pixel
        // colour is compared.
        ASSERT_FALSE(sea.lastRedraw().coastlineFile.isEmpty());
        EXPECT_FALSE(sea.lastRedraw().damaged);
        // (200, 150) is the middle pixel of the 400 x 300 image, where the chosen centre is drawn.
        const QColor centre = sea.image().pixelColor(200, 150);
        EXPECT_EQ(centre, c.land ? palette[PaletteRole::Land] : palette[PaletteRole::Sea]);
    }
}

}  // namespace
}  // namespace corvane
