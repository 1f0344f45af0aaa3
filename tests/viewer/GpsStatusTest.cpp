// The "GPS Satellite View" window end to end: recorded GNSS lines through processLine, and the
// transponder simulator's GPS sentences over a pseudo-terminal.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include <QAction>
#include <QToolButton>

#include "EventWait.h"
#include "SimHarness.h"
#include "TPaintSatellite.h"
#include "TPaintSatelliteChart.h"
#include "TSatelliteSignalChart.h"
#include "gps/TfrmGpsStatus.h"
#include "mainwindow/ViewerCore.h"
#include "ViewerFixture.h"

namespace corvane::test {
namespace {

// A receiver's second: fix, used satellites and a GSV set of two sentences (7 satellites).
const char* kSecond[] = {
    "$GPGGA,092750.000,5321.6802,N,00630.3372,W,1,07,1.03,61.7,M,55.2,M,,",
    "$GPRMC,092750.000,A,5321.6802,N,00630.3372,W,0.02,31.66,280511,,,A",
    "$GPGSA,A,3,10,07,05,02,29,04,08,,,,,,1.72,1.03,1.38",
    "$GPGSV,2,1,08,02,74,042,45,04,18,190,36,07,67,279,42,12,29,323,36",
    "$GPGSV,2,2,08,05,19,089,40,08,25,231,41,10,33,075,41,29,,,",
};

// Two seconds: the fix data follow the GGA, so the second one shows the first one's GSA.
void feedSecond(ViewerWindow& v) {
    for (int i = 0; i < 2; ++i)
        for (const char* l : kSecond) v.feed(nmea(l));
}

const Satellite* findSat(const TfrmGpsStatus& g, int id) {
    for (const auto& s : g.sky().satellites())
        if (s.id == id) return &s;
    return nullptr;
}

TEST(GpsStatusWindow, ImpossibleFixValuesNeverReachTheOwnShipOrTheClock) {
    ViewerWindow v;
    v.feed(nmea(kSecond[0]));
    EXPECT_EQ(v.w().utcText(), "09:27:50");  // a GGA carries no date: no "0000/00/00"
    EXPECT_TRUE(v.w().ownPositionValid());
    // Second 92 and a latitude of -1e12 with fix quality 1: neither becomes the own ship's data.
    v.feed(nmea("$GPGGA,092792.000,-999999999999.0,N,00630.3372,W,1,07,1.03,61.7,M,55.2,M,,"));
    EXPECT_EQ(v.w().utcText(), "09:27:50");
    EXPECT_NEAR(v.w().core().table.own().latitude, 53.3613F, 0.001F);
    EXPECT_FALSE(v.w().ownShipField(0).contains(QStringLiteral("2147483648"))) << v.w().ownShipField(0).toStdString();
    v.feed(nmea(kSecond[1]));  // an RMC brings the date
    EXPECT_EQ(v.w().utcText(), "2011/05/28 09:27:50");
}

TEST(GpsStatusWindow, OpensFromTheToolbarWithTheStoredSatellites) {
    ViewerWindow v;
    TfrmGpsStatus* g = v.w().gpsStatusWindow();
    ASSERT_NE(g, nullptr);
    EXPECT_FALSE(g->isVisible());
    feedSecond(v);

    auto* button = v.w().findChild<QToolButton*>(QStringLiteral("spbEcsIconBarGpsSignal"));
    ASSERT_NE(button, nullptr);
    button->click();
    ASSERT_TRUE(g->isVisible());
    EXPECT_EQ(g->windowTitle(), QStringLiteral("GPS Satellite View"));
    EXPECT_EQ(g->palette().color(QPalette::Window), QColor(0xEC, 0xEC, 0xEC));  // the palette's dialog colour

    // Fix data.
    EXPECT_EQ(g->fieldText("lblEdtGpsUTC"), QStringLiteral("2011/05/28 09:27:50"));
    EXPECT_EQ(g->fieldText("lblEdtGpsFixMode"), QStringLiteral("3D"));
    EXPECT_EQ(g->fieldText("lblEdtGpsAltitude"), QStringLiteral("   61.70 m"));
    EXPECT_EQ(g->fieldText("lblEdtGpsNoSV"), QStringLiteral("7/8"));
    // The position pair in degrees and minutes to four decimals, as the lists show it.
    const QRegularExpression fourDecimals(QString::fromUtf8("^ *\\d{1,3}\u00B0\\d\\d\\.\\d{4}'[NSEW]$"));
    EXPECT_TRUE(fourDecimals.match(g->fieldText("lblEdtGpsLat")).hasMatch()) << g->fieldText("lblEdtGpsLat").toStdString();
    EXPECT_TRUE(fourDecimals.match(g->fieldText("lblEdtGpsLon")).hasMatch()) << g->fieldText("lblEdtGpsLon").toStdString();
    EXPECT_TRUE(g->fieldText("lblEdtGpsLat").endsWith(QLatin1Char('N')));
    EXPECT_TRUE(g->fieldText("lblEdtGpsLon").endsWith(QLatin1Char('W')));

    // All eight satellites in the bars, seven plotted (29 has no place), coloured by use.
    TSatelliteSignalChart* bars = g->signalChart();
    ASSERT_EQ(bars->barCount(), 8);
    EXPECT_EQ(bars->barLabel(0), QStringLiteral("2"));
    EXPECT_EQ(bars->barValue(0), 45);
    EXPECT_TRUE(bars->barUsed(0));
    EXPECT_EQ(bars->barLabel(3), QStringLiteral("12"));
    EXPECT_FALSE(bars->barUsed(3));
    TPaintSatelliteChart* map = g->satelliteMap();
    EXPECT_EQ(map->count(), 7);
    for (int i = 0; i < map->count(); ++i) {
        const Satellite& s = map->disc(i)->satellite();
        SCOPED_TRACE(s.id);
        EXPECT_NE(s.id, 29);
        EXPECT_EQ(map->disc(i)->pos(), map->map().place(s.elevation, s.azimuth) - QPoint(10, 10));
        EXPECT_EQ(s.used, s.id != 12);
    }
}

TEST(GpsStatusWindow, FollowsNewSetsWhileOpenAndTheMenuRefills) {
    ViewerWindow v;
    TfrmGpsStatus* g = v.w().gpsStatusWindow();
    QAction* menu = v.w().findChild<QAction*>(QStringLiteral("mnuGpsSatelliteSignals"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->text(), QStringLiteral("GPS Satellite Signals"));
    menu->trigger();
    ASSERT_TRUE(g->isVisible());
    EXPECT_EQ(g->signalChart()->barCount(), 0);
    feedSecond(v);
    EXPECT_EQ(g->signalChart()->barCount(), 8);

    // A GLONASS set joins the GPS one; a damaged sentence changes nothing.
    v.feed(nmea("$GLGSV,1,1,02,70,50,100,35,71,20,300,30"));
    v.feed(nmea("$GLGSV,1,1,02,70,50,100,35,71,20,300,30").substr(0, 20));
    v.feed("$GPGSV,1,1,01,05,45,090,33*00");
    EXPECT_EQ(g->signalChart()->barCount(), 10);
    EXPECT_EQ(g->signalChart()->barLabel(8), QStringLiteral("R70"));
    const Satellite* r71 = nullptr;
    for (const auto& s : g->sky().satellites())
        if (s.id == 71) r71 = &s;
    ASSERT_NE(r71, nullptr);
    EXPECT_EQ(r71->system, Constellation::Glonass);
    ASSERT_NE(findSat(*g, 2), nullptr);

    // GSA fix mode 1 and a GGA without fix: "Fixed" while the own position is still valid (it is
    // kept until the main tick finds it old), the altitude not available.
    v.feed(nmea("$GPGSA,A,1,,,,,,,,,,,,,,,"));
    v.feed(nmea("$GPGGA,092751.000,,,,,0,00,,,M,,M,,"));
    EXPECT_EQ(g->fieldText("lblEdtGpsFixMode"), QStringLiteral("Fixed"));
    EXPECT_EQ(g->fieldText("lblEdtGpsAltitude"), QStringLiteral("N/A"));
    for (const auto& s : g->sky().satellites()) EXPECT_FALSE(s.used) << s.id;
}

TEST(GpsStatusWindow, LiveFromTheSimulator) {
    SimProcess sim({});
    ASSERT_TRUE(sim.started()) << sim.errors().toStdString();
    ViewerWindow v;
    ASSERT_TRUE(v.w().openAisPort(sim.address, 38400));
    TfrmGpsStatus* g = v.w().gpsStatusWindow();
    v.w().findChild<QToolButton*>(QStringLiteral("spbEcsIconBarGpsSignal"))->click();
    ASSERT_TRUE(waitFor([&] { return g->signalChart()->barCount() > 0 && g->satelliteMap()->count() > 0; }, 90000));
    EXPECT_TRUE(waitFor([&] { return g->fieldText("lblEdtGpsFixMode") == QStringLiteral("3D"); }, 90000));
    bool anyUsed = false;
    for (int i = 0; i < g->signalChart()->barCount(); ++i) anyUsed = anyUsed || g->signalChart()->barUsed(i);
    EXPECT_TRUE(anyUsed);
    v.w().closeAisPort();
}

}  // namespace
}  // namespace corvane::test
