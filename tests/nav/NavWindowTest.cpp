// The chart's pop-up menu, the navigation layer and the navigation windows in the real main window:
// markers, tracks recorded from the simulator's moving own ship, the navigation manager, the
// destination, manual positioning and chart calibration.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QRegularExpression>
#include <QFormLayout>
#include <QLabel>
#include <QToolButton>
#include <QTemporaryDir>

#include <cmath>
#include <functional>

#include "ChartFixtures.h"
#include "chart/ChartWidget.h"
#include "IniFile.h"
#include "nav/NavController.h"
#include "nav/NavLayer.h"
#include "nav/PositionFields.h"
#include "nav/TDstPoint.h"
#include "nav/TfrmChartCalibration.h"
#include "nav/TfrmMarkProperties.h"
#include "nav/TfrmNavManager.h"
#include "nav/TfrmTrackProperties.h"
#include "nav/TfrmDestinationDlg.h"
#include "nav/TfrmOwnShipSetting.h"
#include "list/ShipGridModel.h"
#include "mainwindow/ViewerCore.h"
#include "ViewerFixture.h"

namespace corvane::test {
namespace {

// Builds an RMC sentence at a position: latitude as two degree digits and longitude as three, each
// followed by minutes padded to 8 characters with five decimals and a hemisphere letter. For
// example, 120.01 E gives "12000.60000,E". Time, speed 12.0 and course 90.0 are fixed. nmea()
// turns the body into the sentence that is fed in.
std::string rmcAt(double lon, double lat) {
    char body[128];
    const double alat = std::abs(lat);
    const double alon = std::abs(lon);
    std::snprintf(body, sizeof body, "$GPRMC,101500.00,A,%02d%08.5f,%c,%03d%08.5f,%c,12.0,90.0,070326,,,A",
                  static_cast<int>(alat), (alat - std::floor(alat)) * 60, lat < 0 ? 'S' : 'N', static_cast<int>(alon),
                  (alon - std::floor(alon)) * 60, lon < 0 ? 'W' : 'E');
    return nmea(body);
}

// Polls for a condition while the event loop runs (the waits of a loaded machine are generous).
bool waitFor(const std::function<bool()>& done, int limitMs = 90000) {
    // Measures the limit in wall-clock time from the first call.
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.hasExpired(limitMs)) return false;
        // Up to 20 ms of events per pass, so timers, process output and repaints run between
        // checks.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// The command under test opens a modal window and blocks in it: `act` runs on that window once
// it is shown, and must close it.
void onNextModal(std::function<void(QWidget*)> act) {
    // Parented to the application rather than to the test, so it keeps firing while the triggering
    // call is blocked inside the modal loop.
    auto* poll = new QTimer(qApp);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        // Waits until the modal is both active and shown, so act can use its laid-out children.
        if (QWidget* w = QApplication::activeModalWidget(); w != nullptr && w->isVisible()) {
            // Stopped before act runs, so that a second modal opened from inside act is caught by
            // a new onNextModal and not by this poll.
            poll->stop();
            poll->deleteLater();
            act(w);
        }
    });
    poll->start();
}

// Finds a child by object name; a missing one marks the test failed but still returns nullptr.
template <typename T>
T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Holds a real main window, its chart and its navigation controller. The window is resized and the
// chart set to a known scale and centre, so screen positions are the same in every test.
struct NavScene {
    ViewerWindow v;
    ChartWidget* chart = nullptr;
    NavController* nav = nullptr;

    explicit NavScene(const QString& dataDir = QString(), const QString& programDir = QString(),
                      const QString& aisPort = QString())
        : v(dataDir, programDir, aisPort) {
        // Sized and given one pass of events before any geo-to-screen conversion, so later
        // positions use the final size.
        v.w().resize(1280, 800);
        QCoreApplication::processEvents();
        chart = v.w().chartPage()->chart();
        nav = v.w().nav();
        chart->TrackBarScaleChange(kScaleLevels - 1 - 8);   // 3 NM rings
        // Every scene starts centred on 120 E, 22 N; tests that need other ground re-centre.
        v.w().chartPage()->centreOn(120.0, 22.0);
        chart->repaint();
    }
    // Repaints first, so the grabbed image shows the current state and not an earlier paint.
    QImage render() {
        chart->repaint();
        return chart->grab().toImage();
    }
    // Right button down and up without moving: PopupMenu1 at that point.
    void rightClick(QPoint p) {
        QTest::mousePress(chart, Qt::RightButton, Qt::NoModifier, p);
        QTest::mouseRelease(chart, Qt::RightButton, Qt::NoModifier, p);
    }
    // Converts geographic coordinates to chart-widget pixels for clicks and colour checks.
    QPoint screen(double lon, double lat) const {
        const ScreenPoint s = chart->chart().GeoToScreen(lon, lat);
        return {s.x, s.y};
    }
    // Markers.csv lives in the NAV_Data folder under the data folder.
    QString markersFile() const { return v.dataDir() + QStringLiteral("/NAV_Data/Markers.csv"); }
};

QString readAll(const QString& path) {
    QFile f(path);
    // "<missing>" tells a missing file apart from an empty one, which reads as an empty string.
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("<missing>");
    return QString::fromUtf8(f.readAll());
}

// Searches the square around p for an exact colour match; radius 2 checks 25 pixels. Points
// outside the image are skipped.
bool colourNear(const QImage& img, QPoint p, const QColor& colour, int radius) {
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            const QPoint q = p + QPoint(dx, dy);
            if (img.rect().contains(q) && img.pixelColor(q) == colour) return true;
        }
    }
    return false;
}

// Drives Add marker from the right-click menu. It checks the three menu items, the dialog's
// default name and position, the pending pin drawn while the dialog is open, and the saved marker
// that is drawn and found again after a restart.
TEST(ChartPopUpMenu, AddsAMarkerThatIsDrawnListedAndFoundAfterARestart) {
    QTemporaryDir data;
    {
        NavScene s(data.path());
        ASSERT_NE(s.nav, nullptr);
        const QPoint at(300, 200);
        // A press and release without moving opens the pop-up menu.
        s.rightClick(at);
        QMenu* menu = s.nav->PopupMenu1();
        ASSERT_TRUE(menu->isVisible());
        QStringList items;
        for (const QAction* a : menu->actions()) items << a->text();
        EXPECT_EQ(items, (QStringList{QStringLiteral("Set manual positioning here(&O)"),
                                      QStringLiteral("Add destination here(&D)"), QStringLiteral("Add marker here")}));
        // Clicks inside the action's own rectangle in the menu, as a user would, instead of
        // triggering the action.
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(s.nav->mnuAddMark()).center());

        // The dialog proposes "Marker1" and the pin waits at the point.
        TfrmMarkProperties* dlg = s.nav->markProperties();
        ASSERT_TRUE(dlg->isVisible());
        // The first marker on an empty table is proposed as "Marker1".
        EXPECT_EQ(dlg->lblEdtMarkName()->text(), QStringLiteral("Marker1"));
        const GeoPosition g = s.chart->chart().ScreenToGeo(at.x(), at.y());
        EXPECT_NEAR(dlg->latitude()->value(), g.lat, 1e-4);
        EXPECT_NEAR(dlg->longitude()->value(), g.lon, 1e-4);
        EXPECT_TRUE(s.nav->objects().pending.active);
        const DisplayPalette& palette = s.chart->chart().palette();
        // One pixel right and eight up from the click, within 2 pixels, is where the pending pin
        // shows in the alert colour.
        EXPECT_TRUE(colourNear(s.render(), at + QPoint(1, -8), palette[PaletteRole::Alert], 2)) << "the NEW MARKER pin";

        dlg->lblEdtMarkName()->setText(QStringLiteral("Buoy"));
        // OK saves the marker, hides the dialog and ends the pending state, all checked below.
        QTest::mouseClick(dlg->spBtnMarkOk(), Qt::LeftButton);
        EXPECT_FALSE(dlg->isVisible());
        EXPECT_FALSE(s.nav->objects().pending.active);
        ASSERT_EQ(s.nav->objects().markers.count, 1);
        EXPECT_TRUE(readAll(s.markersFile()).startsWith(QStringLiteral("Buoy,")));
        const QImage img = s.render();
        EXPECT_FALSE(colourNear(img, at + QPoint(1, -8), palette[PaletteRole::Alert], 2)) << "the pin is gone";
        // The saved marker is drawn 3 pixels right of its point in the marker colour.
        EXPECT_TRUE(colourNear(img, s.screen(g.lon, g.lat) + QPoint(3, 0), palette[PaletteRole::Marker], 1));
        // Closed inside the block, so the second window starts only after this one is gone.
        s.v.close();
    }
    // A second window on the same data folder, as at the next start.
    NavScene again(data.path());
    ASSERT_EQ(again.nav->objects().markers.count, 1);
    EXPECT_EQ(again.nav->objects().markers.items[0].nameText(), "Buoy");
}

// The table is one short of 200 when the dialog opens and full when OK is pressed. OK must warn
// and add nothing, and the menu command must then not open the dialog at all.
TEST(ChartPopUpMenu, TheMarkerDialogRefusesTheTwoHundredAndFirst) {
    NavScene s;
    NavObjects& nav = s.nav->objects();
    // 199 markers: the command still opens the dialog.
    for (int i = 0; i < 199; ++i) nav.markers.append(makeMarker("M", 120, 22));
    s.rightClick(QPoint(300, 200));
    s.nav->mnuAddMark()->trigger();
    TfrmMarkProperties* dlg = s.nav->markProperties();
    ASSERT_TRUE(dlg->isVisible());
    // Another marker arrives while the dialog is open (an import): the table is full at OK.
    nav.markers.append(makeMarker("M", 120, 22));
    QTest::mouseClick(dlg->spBtnMarkOk(), Qt::LeftButton);
    // The prompter records messages instead of showing boxes, so the warning text and caption can
    // be compared.
    ASSERT_EQ(s.v.prompter().told.size(), 1U);
    EXPECT_EQ(s.v.prompter().told[0].text, QStringLiteral("Reach the maximum of markers."));
    EXPECT_EQ(s.v.prompter().told[0].caption, QStringLiteral("Warning"));
    EXPECT_EQ(nav.markers.count, 200);
    // The chart command does nothing on a full table.
    s.rightClick(QPoint(300, 200));
    s.nav->mnuAddMark()->trigger();
    // On a full table the command leaves the dialog hidden.
    EXPECT_FALSE(dlg->isVisible());
}

// Runs the manager modally with two markers: list, Locate, edit through the nested marker dialog,
// delete with confirmations, then the empty route page. After it closes, the file and the
// highlight are checked.
TEST(NavManager, ListsLocatesEditsAndDeletesMarkers) {
    NavScene s;
    NavObjects& nav = s.nav->objects();
    nav.addMarker(makeMarker("Alpha", 120.1, 22.1));
    nav.addMarker(makeMarker("Bravo", 120.2, 22.2));
    TfrmNavManager* m = s.nav->navManager();
    bool checked = false;
    // Everything runs inside the modal loop, since mnuMarkManager blocks until the manager closes.
    onNextModal([&](QWidget* w) {
        EXPECT_EQ(w, m);
        QTableWidget* grid = m->grid(TfrmNavManager::MarkerPage);
        EXPECT_EQ(grid->rowCount(), 2);
        EXPECT_EQ(grid->item(1, 1)->text(), QStringLiteral("Bravo"));
        // 22.2 degrees is 22 degrees and 0.2 × 60 = 12 minutes, shown with four decimal places.
        // The degrees are padded to three characters.
        EXPECT_EQ(grid->item(1, 2)->text(), QStringLiteral(" 22\u00B012.0000'N"));
        m->selectRow(1);
        m->spBtnNavMangLocateClick();
        // The marker stands where the manager leaves the chart free.
        const QRect covered(s.chart->mapFromGlobal(m->frameGeometry().topLeft()), m->frameGeometry().size());
        // locatePoint gives the spot the manager leaves free; the marker must land within 2 pixels
        // of it, measured as a Manhattan distance.
        EXPECT_LE((s.screen(120.2, 22.2) - locatePoint(s.chart->size(), covered)).manhattanLength(), 2);
        EXPECT_EQ(nav.highlightMarker, 1);
        // Properties: the marker dialog opens modally on the row; a new name is saved.
        onNextModal([&](QWidget* d) {
            auto* props = qobject_cast<TfrmMarkProperties*>(d);
            ASSERT_NE(props, nullptr);
            EXPECT_EQ(props->lblEdtMarkName()->text(), QStringLiteral("Bravo"));
            EXPECT_FALSE(props->spBtnMarkManager()->isEnabled());
            props->lblEdtMarkName()->setText(QStringLiteral("Charlie"));
            QTest::mouseClick(props->spBtnMarkOk(), Qt::LeftButton);
        });
        m->spBtnNavMangEditClick();
        EXPECT_EQ(grid->item(1, 1)->text(), QStringLiteral("Charlie"));
        // Delete asks first; "No" keeps the marker.
        s.v.prompter().answers = {false, true, true};
        // Row 1 is still selected; the No answer keeps both markers.
        m->spBtnNavMangDeleteClick();
        EXPECT_EQ(nav.markers.count, 2);
        m->selectRow(0);
        // Row 0 is Alpha; after its deletion only Charlie is left.
        m->spBtnNavMangDeleteClick();
        EXPECT_EQ(nav.markers.count, 1);
        EXPECT_EQ(nav.markers.items[0].nameText(), "Charlie");
        m->selectRow(0);
        m->spBtnNavMangDeleteClick();
        EXPECT_EQ(nav.markers.count, 0);
        // An empty list still shows one blank row, with Delete disabled.
        EXPECT_EQ(grid->rowCount(), 1) << "an empty list keeps one blank row";
        EXPECT_FALSE(m->spBtnNavMangDelete()->isEnabled());
        // The route page: no routes, the buttons are off.
        m->setPage(TfrmNavManager::RoutePage);
        EXPECT_EQ(m->grid(TfrmNavManager::RoutePage)->rowCount(), 1);
        EXPECT_FALSE(m->spBtnNavMangLocate()->isEnabled());
        EXPECT_FALSE(m->spBtnNavMangEdit()->isEnabled());
        EXPECT_FALSE(m->spBtnNavMangDelete()->isEnabled());
        checked = true;
        m->accept();
    });
    // Blocks in the manager's modal loop until the callback accepts it.
    s.nav->mnuMarkManager()->trigger();
    EXPECT_TRUE(checked);
    // Each delete rewrote the file: after the last it is empty, not removed, since a missing file
    // would read as "<missing>".
    EXPECT_EQ(readAll(s.markersFile()), QString()) << "the file is rewritten empty";
    EXPECT_EQ(nav.highlightMarker, -1) << "closing clears the highlight";
}

// With markers hidden, Locate is disabled, and calling its handler anyway neither moves the chart
// nor sets a highlight.
TEST(NavManager, LocateWhileMarkersAreHiddenDoesNothing) {
    NavScene s;
    NavObjects& nav = s.nav->objects();
    nav.addMarker(makeMarker("Far", 10, 50));
    nav.addMarker(makeMarker("Near", 120.01, 22.01));
    const QColor& marker = s.chart->chart().palette()[PaletteRole::Marker];
    EXPECT_TRUE(colourNear(s.render(), s.screen(120.01, 22.01) + QPoint(3, 0), marker, 1));
    s.nav->mnuShowMarkers()->trigger();   // View > Show Markers off
    EXPECT_FALSE(nav.markersShown);
    EXPECT_FALSE(colourNear(s.render(), s.screen(120.01, 22.01) + QPoint(3, 0), marker, 1));
    TfrmNavManager* m = s.nav->navManager();
    m->openPage(TfrmNavManager::MarkerPage);
    EXPECT_FALSE(m->spBtnNavMangLocate()->isEnabled());
    m->selectRow(0);
    // Called despite the disabled button; the centre stays at the scene's 120 E.
    m->spBtnNavMangLocateClick();
    EXPECT_NEAR(s.chart->chart().centre().lon, 120.0, 1e-6);
    EXPECT_EQ(nav.highlightMarker, -1);
}

TEST(NavManager, InvalidGpxNamesTheLineAndKeepsTheTables) {
    NavScene s;
    NavObjects& nav = s.nav->objects();
    nav.addMarker(makeMarker("Keep", 120.1, 22.1));
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/bad.gpx");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<?xml version=\"1.0\"?>\n<gpx version=\"1.1\">\n<wpt lat=\"1\" lon=\"2\"><name>A</name></wpt>\n<wpt lat=\"x\"/>\n</gpx>\n");
    f.close();
    s.v.prompter().fileNames = {path};
    TfrmNavManager* m = s.nav->navManager();
    m->openPage(TfrmNavManager::MarkerPage);
    // The prompter hands out the queued file name in place of a file dialog.
    m->btnNavMangImportGpxClick();
    ASSERT_EQ(s.v.prompter().told.size(), 1U);
    EXPECT_TRUE(s.v.prompter().told[0].text.contains(QStringLiteral("line 4"))) << s.v.prompter().told[0].text.toStdString();
    ASSERT_EQ(nav.markers.count, 1);
    EXPECT_EQ(nav.markers.items[0].nameText(), "Keep");

    // Exported and imported again: the marker comes back as a second one.
    const QString good = dir.path() + QStringLiteral("/good.gpx");
    // One name per file dialog: the export writes good.gpx, and the import reads it back.
    s.v.prompter().fileNames = {good, good};
    m->btnNavMangExportGpxClick();
    m->btnNavMangImportGpxClick();
    ASSERT_EQ(nav.markers.count, 2);
    EXPECT_EQ(nav.markers.items[1].nameText(), "Keep");
    // The grid is refilled after the import.
    EXPECT_EQ(m->grid(TfrmNavManager::MarkerPage)->rowCount(), 2);
}

// Records from a simulator process that sends the own ship east, checks the recorded points and
// their drawing, and then uses the manager in a new window to locate, hide and delete the track.
TEST(TrackRecording, RecordsTheSimulatorOwnShipAndTheManagerHidesAndDeletesIt) {
    QProcess sim;
    sim.setProgram(QStringLiteral(CORVANE_SIM_PATH));
    sim.setArguments({QStringLiteral("--lat"), QStringLiteral("22"), QStringLiteral("--lon"), QStringLiteral("120"),
                      QStringLiteral("--course"), QStringLiteral("90"), QStringLiteral("--sog"), QStringLiteral("60"),
                      QStringLiteral("--no-own")});
    sim.start();
    ASSERT_TRUE(sim.waitForStarted(20000));
    // The simulator prints its device name as its first line. The wait also ends if it exits
    // first, so the next check fails instead of hanging.
    ASSERT_TRUE(waitFor([&] { return sim.canReadLine() || sim.state() != QProcess::Running; }));
    const QString device = QString::fromLocal8Bit(sim.readLine()).trimmed();
    ASSERT_FALSE(device.isEmpty());
    QTemporaryDir data;
    {
        // The device goes in as the AIS port of the window.
        NavScene s(data.path(), QString(), device);
        ASSERT_TRUE(s.v.w().aisPortOpen());
        NavObjects& nav = s.nav->objects();
        // 0.005 NM is about 9.3 m. The 3600 s interval cannot run out during the test, so only
        // distance adds points.
        nav.rule = TrackRecordingRule{0.005, 3600};   // a point for every 9 m; the clock is the test's
        s.nav->mnuTrackRecord()->trigger();
        ASSERT_TRUE(nav.recording());
        // Three points are enough to show movement; the limit is 60 s.
        ASSERT_TRUE(waitFor([&] { return nav.tracks.items[0].pointCount >= 3; }, 60000));
        s.nav->mnuTrackRecord()->trigger();
        EXPECT_FALSE(nav.recording());
        const auto pts = nav.points(0);
        ASSERT_GE(pts.size(), 3U);
        EXPECT_GT(pts.back().longitude, pts.front().longitude) << "the own ship runs east";
        EXPECT_NEAR(pts.front().latitude, 22.0, 0.01);
        // Drawn in the track colour along the way.
        s.chart->chart().SetCentre(pts.front().longitude, pts.front().latitude);
        // Centred on the first point at scale level 0, so the start of the track is on screen.
        s.chart->TrackBarScaleChange(0);
        const QImage img = s.render();
        EXPECT_TRUE(colourNear(img, s.screen(pts.front().longitude, pts.front().latitude),
                               s.chart->chart().palette()[PaletteRole::Track], 4));
        s.v.close();
    }
    // Stopped only after the window that read from it has closed.
    sim.terminate();
    sim.waitForFinished(20000);

    // A restart on the same data folder, with no AIS port.
    NavScene s(data.path());
    NavObjects& nav = s.nav->objects();
    TfrmNavManager* m = s.nav->navManager();
    m->openPage(TfrmNavManager::TrackPage);
    ASSERT_EQ(nav.tracks.count, 1);
    QTableWidget* grid = m->grid(TfrmNavManager::TrackPage);
    // Column 5 shows "V" for a visible track.
    EXPECT_EQ(grid->item(0, 5)->text(), QStringLiteral("V"));
    EXPECT_TRUE(m->spBtnNavMangLocate()->isEnabled());
    m->selectRow(0);
    m->spBtnNavMangLocateClick();
    EXPECT_EQ(nav.highlightTrack, 0);
    EXPECT_NEAR(s.chart->chart().centre().lat, 22.0, 0.01);
    // Hides the track: Locate turns off, and the list is saved with the visible flag 0 at the
    // line's end.
    m->mnuNavMangVisibleClick();
    EXPECT_EQ(grid->item(0, 5)->text(), QString());
    EXPECT_FALSE(m->spBtnNavMangLocate()->isEnabled());
    EXPECT_TRUE(readAll(nav.trackListPath()).endsWith(QStringLiteral(",0\r\n")));
    const QString file = nav.trackFilePath(0);
    ASSERT_TRUE(QFile::exists(file));
    m->spBtnNavMangDeleteClick();
    EXPECT_EQ(nav.tracks.count, 0);
    EXPECT_FALSE(QFile::exists(file));
    // The list file stays but is empty after its only entry is deleted.
    EXPECT_EQ(readAll(nav.trackListPath()), QString());
}

// Track properties list only every sixth point. Of 13 points, that is points 1, 7 and 13, giving
// three rows. The second row shows point 7 with its time, position, course, speed and heading.
TEST(NavManager, TrackPropertiesShowEverySixthPoint) {
    NavScene s;
    NavObjects& nav = s.nav->objects();
    std::vector<TrackPoint> pts(13);
    for (std::size_t i = 0; i < pts.size(); ++i) {
        pts[i].longitude = 120.0 + 0.001 * static_cast<double>(i);
        pts[i].latitude = 22.0 + 0.5 / 60.0;
        pts[i].cog = 12.3f;
        pts[i].sog = 5.5f;
        // 511 marks a point without a heading and shows as "N/A"; only point 7, at index 6, has a
        // real heading.
        pts[i].heading = i == 6 ? 88.0f : 511.0f;
        // Seconds are zero-padded, so index 6 reads "10:00:06".
        assignText(pts[i].time, "10:00:" + std::string(i < 10 ? "0" : "") + std::to_string(i));
    }
    ASSERT_TRUE(nav.addTrack(QStringLiteral("Six"), pts, QDateTime(QDate(2026, 3, 7), QTime(10, 0, 0))));
    TfrmNavManager* m = s.nav->navManager();
    m->openPage(TfrmNavManager::TrackPage);
    m->selectRow(0);
    bool seen = false;
    onNextModal([&](QWidget* w) {
        QTableWidget* grid = m->trackProperties()->grid();
        EXPECT_EQ(w, static_cast<QWidget*>(m->trackProperties()));
        // 0.5 minute of latitude is 30 seconds, hence 22°00'30".
        ASSERT_EQ(grid->rowCount(), 3) << "13 points: rows for points 1, 7 and 13";
        EXPECT_EQ(grid->item(1, 0)->text(), QStringLiteral("7"));
        EXPECT_EQ(grid->item(1, 1)->text(), QStringLiteral("10:00:06"));
        EXPECT_EQ(grid->item(1, 2)->text(), QStringLiteral(" 22\u00B000'30\"N"));
        EXPECT_EQ(grid->item(1, 4)->text(), QStringLiteral("12.3\u00B0"));
        EXPECT_EQ(grid->item(1, 5)->text(), QStringLiteral("5.50 Kn"));
        EXPECT_EQ(grid->item(1, 6)->text(), QStringLiteral("88.0"));
        EXPECT_EQ(grid->item(0, 6)->text(), QStringLiteral("N/A"));
        seen = true;
        static_cast<QDialog*>(w)->accept();
    });
    // On the track page, Edit opens the properties dialog modally.
    m->spBtnNavMangEditClick();
    EXPECT_TRUE(seen);
}

// Sets a destination from the chart menu with an exact position. It checks where the pin's tip
// sits before and after panning, its tooltip, and the settings written at once. After a restart it
// clears the destination through the dialog.
TEST(Destination, AddHerePutsThePinTipOnThePointAndTheSettingsKeepIt) {
    QTemporaryDir data;
    const double lon = 121.0 + 15.25 / 60.0;
    const double lat = 23.0 + 30.5 / 60.0;
    {
        NavScene s(data.path());
        s.v.w().chartPage()->centreOn(121.2, 23.5);
        const QPoint at = s.screen(lon, lat);
        s.rightClick(at);
        onNextModal([&](QWidget* w) {
            auto* d = qobject_cast<TfrmDestinationDlg*>(w);
            ASSERT_NE(d, nullptr);
            // Opened from Add here, the dialog already has the destination enabled.
            EXPECT_TRUE(d->cbxDestinationValid()->isChecked());
            d->edtDestination()->setText(QStringLiteral("Harbour"));
            // The exact position typed in degrees, minutes and ten-thousandths.
            d->latitude()->degrees()->setValue(23);
            d->latitude()->minutes()->setValue(30);
            d->latitude()->fraction()->setValue(5000);
            d->longitude()->degrees()->setValue(121);
            d->longitude()->minutes()->setValue(15);
            d->longitude()->fraction()->setValue(2500);
            d->accept();
        });
        s.nav->mnuAddDestination()->trigger();
        TDstPoint* pin = s.nav->destinationMarker();
        ASSERT_TRUE(pin->isVisible());
        const QPoint p = s.screen(lon, lat);
        // The tip is 2 pixels left of the pin's horizontal middle and 2 pixels above its bottom
        // edge, so the widget is placed to put that pixel on the point.
        EXPECT_EQ(pin->geometry().left(), p.x() - pin->width() / 2 + 2);
        EXPECT_EQ(pin->geometry().top(), p.y() - pin->height() + 2);
        // 15.25 minutes is 15'15" and 30.5 minutes is 30'30"; the tooltip writes degrees, a dot,
        // then minutes and seconds.
        EXPECT_TRUE(pin->toolTip().startsWith(QStringLiteral("Harbour\n121.15'15\"E, 23.30'30\"N")))
            << pin->toolTip().toStdString();
        // Panning moves the pin with the chart.
        s.v.w().chartPage()->centreOn(121.0, 23.0);
        s.render();
        EXPECT_EQ(pin->geometry().left(), s.screen(lon, lat).x() - pin->width() / 2 + 2);
        // Read while the window is still open: the settings were written when the dialog was
        // accepted, not at close.
        IniFile ini((data.path() + QStringLiteral("/CorvaneAisViewer.ini")).toStdString());
        EXPECT_TRUE(ini.readBool("DESTINATION", "Valid", false)) << "kept at once";
        EXPECT_EQ(ini.readString("DESTINATION", "Name", ""), "Harbour");
        s.v.close();
    }
    NavScene s(data.path());
    TDstPoint* pin = s.nav->destinationMarker();
    // Re-centred and painted, so the restored pin is placed before its visibility is checked.
    s.v.w().chartPage()->centreOn(121.2, 23.5);
    s.render();
    ASSERT_TRUE(pin->isVisible());
    // Unticking "Configure Destination " and OK hides the pin.
    onNextModal([&](QWidget* w) {
        auto* d = qobject_cast<TfrmDestinationDlg*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->edtDestination()->text(), QStringLiteral("Harbour"));
        d->cbxDestinationValid()->setChecked(false);
        d->accept();
    });
    // This menu command opens the dialog on the stored destination.
    s.nav->mnuDestination()->trigger();
    EXPECT_FALSE(pin->isVisible());
}

// Sets the own ship by hand at a clicked point, once without and once with a GPS fix. In both
// cases the chart's own ship moves and following stops. With a fix, the target table's own
// position and the stored position stay at the GPS fix.
TEST(ManualPositioning, MovesTheOwnShipWithoutAFixAndKeepsTheGpsPositionWithOne) {
    struct Case {
        const char* legend;
        bool fix;
    };
    for (const Case c : {Case{"no fix: the own ship moves", false}, Case{"a fix: only the chart's own ship", true}}) {
        SCOPED_TRACE(c.legend);
        NavScene s;
        // A fix at 120 E, 22 N, 0.05 degree from the clicked point.
        if (c.fix) s.v.feed(rmcAt(120.0, 22.0));
        const QPoint at = s.screen(120.05, 22.05);
        s.rightClick(at);
        const GeoPosition g = s.chart->chart().ScreenToGeo(at.x(), at.y());
        onNextModal([&](QWidget* w) {
            auto* d = qobject_cast<TfrmOwnShipSetting*>(w);
            ASSERT_NE(d, nullptr);
            EXPECT_NEAR(d->latitude()->value(), g.lat, 1e-4);
            d->MaskEditMMSI()->setText(QStringLiteral("244123456"));
            // Course is typed as whole degrees plus a tenths spin box: 12 and 3 give 12.3.
            d->CSpinEditCOGdeg()->setValue(12);
            d->CSpinEditCOGdegFloat()->setValue(3);
            d->accept();
        });
        s.nav->mnuSetOwnShipLocation()->trigger();
        EXPECT_EQ(s.v.w().settings().ownMmsi, 244123456U);
        EXPECT_NEAR(s.chart->chart().ownLat(), g.lat, 1e-4);
        EXPECT_NEAR(s.chart->chart().ownCog(), 12.3, 1e-9);
        // Following is switched off, so the view is not pulled back to the own ship.
        EXPECT_FALSE(s.v.w().chartPage()->centerView());
        const TargetRecord& own = s.v.w().core().table.own();
        if (c.fix) {
            EXPECT_NEAR(own.latitude, 22.0, 1e-4) << "the GPS position stays";
        }
        // The own ship reference is what the next start opens at.
        s.v.close();
        // Read after close, when the window has written its settings.
        IniFile ini((s.v.dataDir() + QStringLiteral("/CorvaneAisViewer.ini")).toStdString());
        EXPECT_NEAR(ini.readFloat("OWN_SHIP", "Lat", 0), c.fix ? 22.0 : g.lat, 1e-4);
    }
}

// Moving the pointer over the chart writes its position into status panel 4. The test also checks
// the decimal form and the folding of the longitude.
TEST(StatusBar, PanelFourShowsThePointerPosition) {
    NavScene s;
    const QPoint at = s.screen(120.5, -22.25);
    QTest::mouseMove(s.chart, at);
    // Sent as an explicit move event with no buttons, so the chart's move handling runs with the
    // exact position.
    QMouseEvent move(QEvent::MouseMove, QPointF(at), s.chart->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(s.chart, &move);
    const GeoPosition g = s.chart->chart().ScreenToGeo(at.x(), at.y());
    EXPECT_EQ(s.v.w().statusPanel(4), pointerPositionText(g.lon, g.lat, false, 0));
    EXPECT_TRUE(s.v.w().statusPanel(4).contains(QStringLiteral("'S,")));
    // With true the text is decimal degrees with six places, and -190 folds to 170.
    EXPECT_EQ(pointerPositionText(-190.0, 10.0, true, 0), QStringLiteral("170.000000,10.000000"));
}

// A program folder with one whole-land cell at 22..23 N, 114..115 E in every coastline file.
struct CraftedChart {
    QTemporaryDir dir;
    CraftedChart() {
        // One land cell in the middle of 22..23 N and 114..115 E; the same bytes go to all three
        // files, so the cell is drawn at any scale.
        SeaChartFixture chart;
        chart.land(22.5, 114.5);
        for (const char* f : {"VWSC_Bin/Vexa_WorldSeaChart.bin", "VWSC_Bin/Vexa_WorldSeaChart_L.bin",
                              "VWSC_Bin/Vexa_WorldSeaChart_LL.bin"}) {
            QDir().mkpath(dir.path() + QStringLiteral("/VWSC_Bin"));
            writeFile((dir.path() + QLatin1Char('/') + QString::fromLatin1(f)).toStdString(), chart.bytes());
        }
        QDir().mkpath(dir.path() + QStringLiteral("/Lang"));
    }
};

// The first land row from the top in the column of a longitude.
int firstLandRow(const QImage& img, const NavScene& s, double lon) {
    // The column of the wanted longitude, taken at 22 N.
    const int x = s.screen(lon, 22.0).x();
    const QColor land = s.chart->chart().palette()[PaletteRole::Land];
    for (int y = 0; y < img.height(); ++y) {
        if (img.pixelColor(x, y) == land) return y;
    }
    // -1 when that column has no land pixel.
    return -1;
}

// Enters a latitude shift of 0.005 degree in the calibration dialog. It checks the text filter and
// the range limit, that the coastline moves north by that much, and that the stored value is
// applied at the next start. A stored value beyond the limit is not applied. The parsing and
// filter helpers are then checked directly.
TEST(ChartCalibration, TheStoredShiftMovesTheCoastlineAndTheLimitsHold) {
    CraftedChart program;
    QTemporaryDir data;
    {
        NavScene s(data.path(), program.dir.path());
        // Grid and range rings off, so nothing covers the land pixels that are searched for.
        s.chart->chart().ShowGrid(false);
        s.chart->chart().ShowRangeRings(false);
        s.v.w().chartPage()->centreOn(114.5, 23.0);
        const QImage before = s.render();
        const int edge = firstLandRow(before, s, 114.5);
        // Above 0, so the top edge of the land lies inside the image and a move up can be
        // measured.
        ASSERT_GT(edge, 0) << "the north coast of the cell is on the screen";

        // The dialog: a letter is refused, 0.0101 is refused with the message, 0.0100 is taken.
        TfrmChartCalibration* d = s.nav->calibrationDialog();
        int step = 0;
        onNextModal([&](QWidget* w) {
            EXPECT_EQ(w, d);
            d->cbxEnable()->setChecked(true);
            QLineEdit* lat = d->edtLat();
            lat->clear();
            // The letter is dropped as it is typed, leaving "0.005".
            QTest::keyClicks(lat, QStringLiteral("0.00a5"));
            EXPECT_EQ(lat->text(), QStringLiteral("0.005"));
            d->edtLon()->setText(QStringLiteral("0.0101"));
            // 0.0101 exceeds the limit: the dialog stays open and warns.
            d->btnOkClick();
            EXPECT_TRUE(d->isVisible());
            ASSERT_EQ(s.v.prompter().told.size(), 1U);
            EXPECT_EQ(s.v.prompter().told[0].text, QStringLiteral("Exceeding the configurable range."));
            d->edtLon()->setText(QStringLiteral("0.0100"));
            // Only the last text counts: the longitude shift is 0.
            d->edtLon()->setText(QStringLiteral("0"));
            d->btnOkClick();
            step = 1;
        });
        s.nav->mnuChartCalibration()->trigger();
        EXPECT_EQ(step, 1);
        // The enable box turns calibration on once OK is accepted.
        EXPECT_TRUE(s.v.w().settings().calibrationActive);
        const QImage after = s.render();
        // 0.005 degree north at this level.
        const double pixels = 0.005 * s.chart->chart().axis().pxPerDegLat;
        // A north shift moves the coast up the screen, so its row drops by about 0.005 × pixels
        // per degree; 1.5 pixels allows for rounding.
        EXPECT_NEAR(edge - firstLandRow(after, s, 114.5), pixels, 1.5);
        IniFile ini((data.path() + QStringLiteral("/CorvaneAisViewer.ini")).toStdString());
        EXPECT_EQ(ini.readString("CHART_CALIBRATION", "Latitude", ""), "0.005");
        s.v.close();
    }
    // At the next start the stored shift is applied again; a stored value beyond the limit is not.
    {
        NavScene s(data.path(), program.dir.path());
        s.chart->chart().ShowGrid(false);
        s.chart->chart().ShowRangeRings(false);
        s.v.w().chartPage()->centreOn(114.5, 23.0);
        // At this start the stored 0.005 is already applied.
        const int shifted = firstLandRow(s.render(), s, 114.5);
        // 0.5 is beyond the limit, so applying it removes the shift instead of using it; the coast
        // returns to its unshifted row.
        s.v.w().settings().calibrationLat = "0.5";
        s.nav->ApplyCalibration();
        const int unshifted = firstLandRow(s.render(), s, 114.5);
        EXPECT_NEAR(unshifted - shifted, 0.005 * s.chart->chart().axis().pxPerDegLat, 1.5);
    }
    // Both ends of the range, written with four decimals, are accepted.
    const double values[] = {0.0100, -0.01};
    for (double v : values) {
        double out = 1;
        EXPECT_TRUE(calibrationValue(QString::number(v, 'f', 4), out));
    }
    double out = 0;
    EXPECT_FALSE(calibrationValue(QStringLiteral("0.0101"), out));
    EXPECT_FALSE(calibrationValue(QStringLiteral("1-2"), out));
    // Empty text is accepted and means 0.
    EXPECT_TRUE(calibrationValue(QString(), out));
    EXPECT_EQ(out, 0.0);
    // When the new text would no longer form a number, the filter keeps the previous text.
    EXPECT_EQ(filterCalibrationText(QStringLiteral("-0.0-1"), QStringLiteral("-0.0")), QStringLiteral("-0.0"));
}

// Draws the layer directly on an image with the view centred just east of the antimeridian. The
// marker at 179.9 E must appear west of the centre in the highlight colour, and the highlight is
// cleared by that draw, so the next draw uses the normal colour.
TEST(NavLayer, MarkersAcrossTheAntimeridianAndTheHighlight) {
    DisplayPalette palette;
    CAxisData axis;
    axis.setSize(1280, 800);
    axis.setScaleLevel(5);
    ASSERT_TRUE(axis.setCentre(-179.0, 10.0));
    // An empty folder: the object lives only in memory.
    NavObjects nav{QString()};
    nav.markers.append(makeMarker("East", 179.9, 10.0));
    nav.highlightMarker = 0;
    QImage img(1280, 800, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        DrawNavLayer(p, axis, palette, nav);
    }
    // 179.9 - 360 is -180.1, 1.1 degrees west of the centre at -179.
    const ScreenPoint s = axis.GeoToScreen(179.9 - 360.0, 10.0);
    EXPECT_LT(s.x, 640) << "west of the centre on the screen";
    EXPECT_TRUE(colourNear(img, QPoint(s.x + 3, s.y), palette[PaletteRole::MarkerHighlight], 1));
    // Drawing clears the highlight, so it shows for one paint only.
    EXPECT_EQ(nav.highlightMarker, -1) << "the highlight is drawn once";
    img.fill(Qt::white);
    {
        QPainter p(&img);
        DrawNavLayer(p, axis, palette, nav);
    }
    EXPECT_TRUE(colourNear(img, QPoint(s.x + 3, s.y), palette[PaletteRole::Marker], 1));
}


// ---- Positions without a fix, position entry, Locate while following, GPX routes and times ----

double leadingNumber(const QString& cell) {
    // Reads the number at the start of a cell, allowing a sign and decimals. It gives -1000 when
    // there is none, which no expected range or bearing is near.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^\\s*(-?[0-9]+(\\.[0-9]+)?)")).match(cell);
    return m.hasMatch() ? m.captured(1).toDouble() : -1000.0;
}

QToolButton* toolButton(TForm1& w, const char* name) {
    // Finds a tool button by object name; returns nullptr if there is none.
    return w.findChild<QToolButton*>(QString::fromLatin1(name));
}

// Without a fix, the manually set own position is used at once to measure range, bearing, CPA and
// TCPA for targets already heard and those heard later. It also drives the own-ship panel and
// symbol, and Go to Own Ship.
TEST(ManualPositioning, WithoutAFixItIsTheReferenceForEveryTargetAtOnce) {
    NavScene s;
    constexpr std::uint32_t kNorth = 244000001;
    constexpr std::uint32_t kEast = 244000002;
    // Two targets, 0.1 degree north and 0.1 degree east of the position set below.
    s.v.feed(positionReport(kNorth, 120.0, 22.1) + "\n" + positionReport(kEast, 120.1, 22.0));
    ASSERT_EQ(s.v.cell(kNorth, colRange), QStringLiteral("N/A")) << "nothing to measure from yet";
    EXPECT_EQ(s.v.w().ownShipField(0), QStringLiteral("N/A")) << "no fix, no position in the panel";
    onNextModal([&](QWidget* w) {
        auto* d = qobject_cast<TfrmOwnShipSetting*>(w);
        ASSERT_NE(d, nullptr);
        d->longitude()->setValue(120.0);
        d->latitude()->setValue(22.0);
        d->accept();
    });
    s.nav->mnuOwnShip()->trigger();
    // 0.1 degree of latitude is 6 NM; the east target lies about 5.6 NM away at about 90 degrees.
    struct Expect {
        std::uint32_t mmsi;
        double range, bearing;
    };
    // 0.1 degree of longitude at 22 N is 6 × cos 22° ≈ 5.56 NM.
    for (const Expect& e : {Expect{kNorth, 6.0, 0.0}, Expect{kEast, 5.56, 90.0}}) {
        SCOPED_TRACE(e.mmsi);
        EXPECT_NEAR(leadingNumber(s.v.cell(e.mmsi, colRange)), e.range, 0.1) << s.v.cell(e.mmsi, colRange).toStdString();
        const double bearing = leadingNumber(s.v.cell(e.mmsi, colBearing));
        // The difference is taken the short way round the circle, so 359.5 counts as 0.5 from 0.
        EXPECT_LT(std::min(std::abs(bearing - e.bearing), 360 - std::abs(bearing - e.bearing)), 1.0);
        EXPECT_NE(s.v.cell(e.mmsi, colCpa), QStringLiteral("N/A"));
        EXPECT_NE(s.v.cell(e.mmsi, colTcpa), QStringLiteral("N/A"));
    }
    EXPECT_TRUE(s.v.w().ownShipField(0).contains(QStringLiteral("22"))) << s.v.w().ownShipField(0).toStdString();
    // The own symbol stands at the manual position.
    s.render();
    ASSERT_TRUE(s.chart->chart().symbolVisible(0));
    const QPoint own = s.screen(120.0, 22.0);
    // The centre of the symbol rectangle sits 2 pixels right of and below the position.
    EXPECT_LE((s.chart->chart().symbolRect(0).center() - QPoint(2, 2) - own).manhattanLength(), 2);
    // Go to Own Ship goes there from elsewhere, and follows again.
    s.v.w().chartPage()->centreOn(121.0, 23.0);
    // The icon-bar Go to Own Ship button, found by its object name.
    QToolButton* go = toolButton(s.v.w(), "spbEcsIconBarGotoShip");
    ASSERT_NE(go, nullptr);
    go->click();
    EXPECT_NEAR(s.chart->chart().centre().lon, 120.0, 1e-6);
    EXPECT_NEAR(s.chart->chart().centre().lat, 22.0, 1e-6);
    EXPECT_TRUE(s.v.w().chartPage()->centerView());
    // A target heard after it is measured from it as well.
    constexpr std::uint32_t kSouth = 244000003;
    s.v.feed(positionReport(kSouth, 120.0, 21.95));
    // 0.05 degree south is 3 NM.
    EXPECT_NEAR(leadingNumber(s.v.cell(kSouth, colRange)), 3.0, 0.1);
}

// With no fix and no manual position, the first targets heard centre the chart between them. The
// own-ship panel shows N/A, and the own ship is not moved.
TEST(NoReference, TheFirstTargetsCentreTheChartAndThePanelSaysNotAvailable) {
    ViewerWindow v;
    ChartWidget* chart = v.w().chartPage()->chart();
    const GeoPosition start = chart->chart().centre();
    EXPECT_NEAR(start.lon, 0.0, 1e-9) << "a first start opens at the stored default";
    v.feed(positionReport(211000001, 8.40, 54.00) + "\n" + positionReport(211000002, 8.60, 54.10));
    const GeoPosition c = chart->chart().centre();
    // The midpoint of 8.40..8.60 and 54.00..54.10.
    EXPECT_NEAR(c.lon, 8.50, 1e-3);
    EXPECT_NEAR(c.lat, 54.05, 1e-3);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(v.w().ownShipField(i), QStringLiteral("N/A")) << i;
    }
    // Slot 0 holds the own ship, so a target is in a slot above 0.
    const int slot = slotOf(v.w().core().table, 211000001);
    ASSERT_GT(slot, 0);
    EXPECT_TRUE(chart->rect().intersects(chart->chart().symbolRect(slot))) << "the target is in view";
    // The own ship stays at the default longitude 0.
    EXPECT_NEAR(chart->chart().ownLon(), 0.0, 1e-9) << "the own ship is not moved to the targets";
}

// Checks the row labels of both dialogs. It then checks the minute fraction, which shows as four
// digits and is typed as the decimal places of the minute, with a fifth place rounding. Finally it
// enters a destination latitude through the dialog.
TEST(PositionEntry, RowsAreLabelledAndTheMinuteFractionIsTypedAsADecimal) {
    NavScene s;
    // The labels of both dialogs, as the language file gives them.
    TfrmDestinationDlg* dest = s.nav->destinationDialog();
    auto* destForm = dest->findChild<QFormLayout*>(QStringLiteral("formDestination"));
    ASSERT_NE(destForm, nullptr);
    const auto labelOf = [](QFormLayout* form, QWidget* field) {
        auto* label = qobject_cast<QLabel*>(form->labelForField(field));
        return label != nullptr ? label->text() : QStringLiteral("<none>");
    };
    EXPECT_EQ(labelOf(destForm, dest->edtDestination()), QStringLiteral("Name "));
    EXPECT_EQ(labelOf(destForm, dest->longitude()), QStringLiteral("Longitude "));
    EXPECT_EQ(labelOf(destForm, dest->latitude()), QStringLiteral("Latitude "));
    TfrmOwnShipSetting* own = s.nav->ownShipDialog();
    auto* ownForm = own->findChild<QFormLayout*>(QStringLiteral("formOwnShip"));
    ASSERT_NE(ownForm, nullptr);
    EXPECT_EQ(labelOf(ownForm, own->MaskEditMMSI()), QStringLiteral("MMSI"));
    EXPECT_EQ(labelOf(ownForm, own->longitude()), QStringLiteral("Longitude"));
    EXPECT_EQ(labelOf(ownForm, own->latitude()), QStringLiteral("Latitude"));

    // Shown with its four places.
    dest->cbxDestinationValid()->setChecked(true);
    // 8 degrees 29.0189 minutes: the fraction shows as "0189".
    dest->latitude()->setValue(8.0 + 29.0189 / 60.0);
    EXPECT_EQ(dest->latitude()->minutes()->value(), 29);
    EXPECT_EQ(dest->latitude()->fraction()->text(), QStringLiteral("0189"));
    // Typed as the decimal places of the minute; a fifth place rounds.
    struct Typed {
        const char* text;
        int value;
    };
    // "01895" is 189.5 ten-thousandths and rounds to 190, while "00004" rounds to 0. "99996" stays
    // at 9999 and does not carry into the minutes.
    for (const Typed t : {Typed{"5", 5000}, Typed{"05", 500}, Typed{"0189", 189}, Typed{"01895", 190},
                          Typed{"00004", 0}, Typed{"99996", 9999}}) {
        SCOPED_TRACE(t.text);
        QSpinBox* frac = dest->latitude()->fraction();
        auto* edit = frac->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(t.text));
        // Makes the spin box take the typed text as its value.
        frac->interpretText();
        EXPECT_EQ(frac->value(), t.value);
    }

    // Through the dialog: 23 degrees 30.5 minutes N typed as 23, 30 and "5".
    onNextModal([&](QWidget* w) {
        auto* d = qobject_cast<TfrmDestinationDlg*>(w);
        ASSERT_NE(d, nullptr);
        d->cbxDestinationValid()->setChecked(true);
        d->latitude()->degrees()->setValue(23);
        d->latitude()->minutes()->setValue(30);
        auto* edit = d->latitude()->fraction()->findChild<QLineEdit*>();
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("5"));
        d->accept();
    });
    s.nav->mnuDestination()->trigger();
    // 23 degrees 30.5 minutes in decimal degrees.
    EXPECT_NEAR(s.v.w().settings().destLat, 23.0 + 30.5 / 60.0, 1e-9);
}

// Grabs both position dialogs filled with sample values and checks that no label is narrower than
// its text needs. The images are saved only when a screenshot folder is given.
TEST(PositionEntry, TheDialogsInPictures) {
    NavScene s;
    TfrmDestinationDlg* dest = s.nav->destinationDialog();
    dest->setDestination(DestinationInfo{true, QStringLiteral("Cuxhaven"), 8.0 + 43.5 / 60, 53.0 + 52.0189 / 60});
    dest->adjustSize();
    TfrmOwnShipSetting* own = s.nav->ownShipDialog();
    own->setValues(ManualPosition{244123456, 8.5, 54.0 + 0.0189 / 60, 123.4});
    own->adjustSize();
    // Empty when the variable is unset, and then nothing is saved.
    const QString dir = QString::fromLocal8Bit(qgetenv("CORVANE_SCREENSHOT_DIR"));
    for (QDialog* d : std::initializer_list<QDialog*>{dest, own}) {
        const QImage img = d->grab().toImage();
        EXPECT_FALSE(img.isNull());
        for (QLabel* l : d->findChildren<QLabel*>()) {
            // A label narrower than its size hint would cut its text.
            EXPECT_GE(l->width(), l->sizeHint().width()) << l->text().toStdString() << " is cut";
        }
        if (!dir.isEmpty()) img.save(dir + QLatin1Char('/') + d->objectName() + QStringLiteral(".png"));
    }
}

// With the view following the own ship, Locate stops following and unchecks the menu action. It
// places the marker on screen but outside the manager's frame, and the next fix does not move the
// view back.
TEST(NavManager, LocateWhileFollowingStopsFollowingAndShowsTheMarkerBesideTheManager) {
    NavScene s;
    // The Center View menu action, found by its object name.
    QAction* center = s.v.w().actionNamed(QStringLiteral("mnuCenterView"));
    ASSERT_NE(center, nullptr);
    center->trigger();
    s.v.feed(rmcAt(120.0, 22.0));
    ASSERT_TRUE(s.v.w().chartPage()->centerView());
    NavObjects& nav = s.nav->objects();
    nav.addMarker(makeMarker("Pier", 120.05, 22.03));
    TfrmNavManager* m = s.nav->navManager();
    bool checked = false;
    onNextModal([&](QWidget* w) {
        ASSERT_EQ(w, m);
        // The manager over the middle of the chart, where Locate used to put the marker.
        const QPoint middle = s.chart->mapToGlobal(s.chart->rect().center());
        // Centres the manager's frame over the middle of the chart.
        m->move(middle - QPoint(m->frameGeometry().width() / 2, m->frameGeometry().height() / 2));
        QCoreApplication::processEvents();
        m->selectRow(0);
        m->spBtnNavMangLocateClick();
        EXPECT_FALSE(s.v.w().chartPage()->centerView()) << "following stops as after a drag";
        EXPECT_FALSE(center->isChecked());
        const QPoint p = s.screen(120.05, 22.03);
        const QRect covered(s.chart->mapFromGlobal(m->frameGeometry().topLeft()), m->frameGeometry().size());
        EXPECT_TRUE(s.chart->rect().contains(p));
        EXPECT_FALSE(covered.contains(p)) << "beside the manager, not under it";
        checked = true;
        m->accept();
    });
    s.nav->mnuMarkManager()->trigger();
    EXPECT_TRUE(checked);
    // The next fix leaves the view where Locate put it.
    const GeoPosition before = s.chart->chart().centre();
    s.v.feed(rmcAt(120.01, 22.0));
    // The periodic update runs by hand; with following off, the centre must not change.
    s.v.w().Timer1Timer();
    EXPECT_NEAR(s.chart->chart().centre().lon, before.lon, 1e-9);
    EXPECT_NEAR(s.chart->chart().centre().lat, before.lat, 1e-9);
}

// locatePoint picks the middle of the largest part of the chart left uncovered. The chart is 1000
// × 600, so its middle is (499, 299).
TEST(NavManager, LocatePlacesBesideTheCoveredPart) {
    struct Case {
        const char* legend;
        QRect covered;
        QPoint expected;
    };
    const QSize chart(1000, 600);
    // Left case: the cover reaches x = 349, so the free part is 350..999 and its middle is 674.
    // Top case: rows 400..599 are free, and their middle is 499. When everything is covered, the
    // chart's middle is used.
    const Case cases[] = {
        {"nothing covered: the middle", QRect(), QPoint(499, 299)},
        {"left part covered: the middle of the right part", QRect(-50, -20, 400, 700), QPoint(674, 299)},
        {"top covered: the middle below it", QRect(0, 0, 1000, 400), QPoint(499, 499)},
        {"all covered: the middle", QRect(-10, -10, 1100, 700), QPoint(499, 299)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        EXPECT_EQ(locatePoint(chart, c.covered), c.expected);
    }
}

// Imports a GPX file with a waypoint, a route and a track. The message counts the route that is
// not imported. The track's start and stop times come from its point times in local time, and its
// duration shows as hours, minutes and seconds.
TEST(NavManager, GpxImportSaysWhatItLeavesAndTracksKeepTheirOwnTimes) {
    NavScene s;
    NavObjects& nav = s.nav->objects();
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/voyage.gpx");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The two track points are 10 minutes 30 seconds apart.
    f.write("<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
            "<wpt lat=\"22.1\" lon=\"120.1\"><name>Buoy</name></wpt>\n"
            "<rte><name>Plan</name><rtept lat=\"22.0\" lon=\"120.0\"/><rtept lat=\"22.2\" lon=\"120.2\"/></rte>\n"
            "<trk><name>Run</name><trkseg>\n"
            "<trkpt lat=\"22.0\" lon=\"120.0\"><time>2026-03-07T08:00:00Z</time></trkpt>\n"
            "<trkpt lat=\"22.1\" lon=\"120.1\"><time>2026-03-07T08:10:30Z</time></trkpt>\n"
            "</trkseg></trk>\n</gpx>\n");
    f.close();
    s.v.prompter().fileNames = {path};
    TfrmNavManager* m = s.nav->navManager();
    m->openPage(TfrmNavManager::TrackPage);
    m->btnNavMangImportGpxClick();
    ASSERT_EQ(s.v.prompter().told.size(), 1U);
    const QString told = s.v.prompter().told[0].text;
    // Routes are counted in the message, not imported.
    EXPECT_TRUE(told.contains(QStringLiteral("1 routes not imported"))) << told.toStdString();
    EXPECT_EQ(nav.markers.count, 1);
    ASSERT_EQ(nav.tracks.count, 1);
    const TrackRecord& t = nav.tracks.items[0];
    // The GPX times are UTC, and the track stores them as local time text, so the expectation
    // converts them in the same way.
    const QDateTime start = QDateTime(QDate(2026, 3, 7), QTime(8, 0, 0), Qt::UTC).toLocalTime();
    EXPECT_EQ(std::string(textOf(t.startTime)), start.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")).toStdString());
    EXPECT_EQ(std::string(textOf(t.stopTime)),
              start.addSecs(630).toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")).toStdString());
    EXPECT_EQ(t.recordedSeconds, 630);
    QTableWidget* grid = m->grid(TfrmNavManager::TrackPage);
    ASSERT_GE(grid->rowCount(), 1);
    // 630 s is 10 minutes 30 seconds, with the hours padded to three digits.
    EXPECT_EQ(grid->item(0, 4)->text(), QStringLiteral("000h10m30s"));
    m->reject();
}

}  // namespace
}  // namespace corvane::test
