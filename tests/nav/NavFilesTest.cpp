// Marker and track files, the position split of the dialogs, own-ship track recording and GPX.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>

#include "nav/NavGpx.h"
#include "nav/NavObjects.h"
#include "nav/NavTables.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

void writeText(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Folder {
    QTemporaryDir dir;
    QString path() const { return dir.path() + QLatin1Char('/'); }
    fs::path file(const char* name) const { return fs::path(dir.path().toStdString()) / name; }
};

// Each case writes one line to a fresh Markers.csv and loads it, checking that the line is taken
// only when it has exactly three commas (name, latitude, longitude and a trailing comma) and both
// numbers parse with latitude within 90. Names longer than 22 characters are cut, and lines over
// 100 characters are refused whole.
TEST(MarkerFile, LinesAreTakenOnlyWithThreeCommasAndBothCoordinates) {
    struct Case {
        const char* legend;
        std::string line;
        bool used;
        std::string name;
    };
    // An empty name field and a name of one space both come back as a single space. The
    // 30-character name keeps its first 22 characters, up to "V".
    const Case cases[] = {
        {"name, latitude, longitude and a trailing comma", "Buoy,  22.500000, 120.250000,", true, "Buoy"},
        {"no trailing comma (two commas)", "Buoy,22.5,120.25", false, ""},
        {"an empty name field", ",22.5,120.25,", true, " "},
        {"a name of one space", " ,22.5,120.25,", true, " "},
        {"latitude a single space", "A, ,120.25,", false, ""},
        {"longitude missing", "A,22.5,,", false, ""},
        {"latitude not a number", "A,abc,120.25,", false, ""},
        {"latitude beyond 90", "A,91,120.25,", false, ""},
        {"four commas", "A,1,2,3,", false, ""},
        {"a name of 30 characters is cut to 22", "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234,1,2,", true, "ABCDEFGHIJKLMNOPQRSTUV"},
        {"a line beyond 100 characters", std::string(120, 'x') + ",1,2,", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        // A new folder for every case, so no line from an earlier case can be read again.
        Folder f;
        writeText(f.file("Markers.csv"), c.line + "\n");
        MarkerTable t;
        const NavLoadResult r = LoadMarkers(f.file("Markers.csv"), t);
        // The file opens in every case; a refused line only leaves the table empty.
        EXPECT_TRUE(r.opened);
        ASSERT_EQ(t.count, c.used ? 1 : 0);
        if (c.used) {
            EXPECT_EQ(t.items[0].nameText(), c.name);
        }
    }
}

// Saves two markers, compares the exact bytes written, then reads the file back to check that the
// format loads again.
TEST(MarkerFile, SavedLinesUseTheFixedFormat) {
    MarkerTable t;
    t.append(makeMarker("Buoy", 120.25, 22.5));
    t.append(makeMarker("", -0.5, -33.25));
    Folder f;
    ASSERT_TRUE(SaveMarkers(f.file("Markers.csv"), t));
    // makeMarker takes longitude before latitude, but the file holds latitude first. Each number
    // is padded to 11 characters with six decimals, so 22.5 becomes "  22.500000", and the empty
    // name is written as a single space.
    EXPECT_EQ(readText(f.file("Markers.csv")), "Buoy,  22.500000, 120.250000,\n , -33.250000,  -0.500000,\n");
    MarkerTable back;
    LoadMarkers(f.file("Markers.csv"), back);
    ASSERT_EQ(back.count, 2);
    // Latitude is stored as a float, hence the float comparison.
    EXPECT_FLOAT_EQ(back.items[1].latitude, -33.25f);
}

// Commas and line breaks in a name are saved as spaces, one for each character. "Pier 3,
// north\r\nend" becomes "Pier 3  north  end", the CR and LF giving two spaces, so the saved line
// still has its three commas. Track names get the same treatment.
TEST(MarkerFile, NamesWithCommasOrLineBreaksSurviveARestart) {
    Folder f;
    {
        // The first object writes both files and is destroyed at the closing brace, before the
        // second one reads them, as at a restart.
        NavObjects nav(f.path());
        nav.addMarker(makeMarker("Pier 3, north\r\nend", 120, 22));
        nav.addTrack(QStringLiteral("Leg 1, out"), std::vector<TrackPoint>(2), QDateTime(QDate(2026, 3, 7), QTime(10, 0, 0)));
    }
    // A fresh object holds nothing until loadMarkers and loadTracks read what the first one wrote.
    NavObjects nav(f.path());
    nav.loadMarkers();
    nav.loadTracks();
    ASSERT_EQ(nav.markers.count, 1);
    EXPECT_EQ(nav.markers.items[0].nameText(), "Pier 3  north  end");
    ASSERT_EQ(nav.tracks.count, 1);
    EXPECT_EQ(nav.tracks.items[0].nameText(), "Leg 1  out");
}

// A 250-line file fills the 200-slot table and is reported as incomplete. The untouched file is
// copied aside once, at the first rewrite, so the 50 lines that did not fit are not lost.
TEST(MarkerFile, MoreThanTwoHundredLinesFillTheTableAndKeepTheOriginal) {
    Folder f;
    std::string text;
    // Every line is valid, so only the table limit stops the load.
    for (int i = 0; i < 250; ++i) text += "M" + std::to_string(i) + ",10.0,20.0,\n";
    writeText(f.file("Markers.csv"), text);
    NavObjects nav(f.path());
    const NavLoadResult r = nav.loadMarkers();
    EXPECT_EQ(r.used, 200);
    EXPECT_FALSE(r.complete);
    EXPECT_EQ(nav.markers.count, 200);
    // addMarker reports false when the table is full, rather than replacing an entry.
    EXPECT_FALSE(nav.addMarker(makeMarker("one more", 1, 1))) << "the 201st marker has no place";
    // The delete rewrites Markers.csv, which is when the incomplete original is copied to the
    // damaged-copy path.
    ASSERT_TRUE(nav.deleteMarker(0));
    // The file that could not be read whole is kept before it is first rewritten.
    EXPECT_EQ(readText(damagedCopyPath(f.file("Markers.csv"))), text);
    // The rewritten file holds only what the table held: 200 minus the deleted one.
    MarkerTable back;
    LoadMarkers(f.file("Markers.csv"), back);
    EXPECT_EQ(back.count, 199);
    // Later saves do not replace the kept copy with the rewritten file.
    nav.deleteMarker(0);
    EXPECT_EQ(readText(damagedCopyPath(f.file("Markers.csv"))), text);
}

// Deleting index 2 of five shifts the later entries down by one slot and clears the freed slot at
// the old end, then rewrites the file with one line per remaining marker.
TEST(MarkerFile, DeletingTheThirdOfFiveMovesTheRestUp) {
    Folder f;
    NavObjects nav(f.path());
    // There is no Markers.csv yet, so the load starts from an empty table.
    nav.loadMarkers();
    for (int i = 1; i <= 5; ++i) ASSERT_TRUE(nav.addMarker(makeMarker("M" + std::to_string(i), i, i)));
    ASSERT_TRUE(nav.deleteMarker(2));
    ASSERT_EQ(nav.markers.count, 4);
    EXPECT_EQ(nav.markers.items[2].nameText(), "M4");
    EXPECT_EQ(nav.markers.items[3].nameText(), "M5");
    // Slot 4 is past the new count of 4 and is cleared, not left holding a second copy of M5.
    EXPECT_EQ(nav.markers.items[4].nameText(), "");
    const std::string text = readText(f.file("Markers.csv"));
    // One newline per saved marker: four lines.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);
    EXPECT_FALSE(fs::exists(damagedCopyPath(f.file("Markers.csv")))) << "a clean file is not copied";
}

// canAddMarkerAt takes longitude first, then latitude. Latitude must stay within 90, while a
// longitude just past the range folds back onto the globe.
TEST(MarkerFile, ChartPointsOutsideTheWorldAreRefused) {
    Folder f;
    NavObjects nav(f.path());
    EXPECT_TRUE(nav.canAddMarkerAt(179.9, 10));
    // The expression is -181 + 360 + 1 = 180.0, and it is accepted.
    EXPECT_TRUE(nav.canAddMarkerAt(-181.0 + 360.0 + 1.0, 10)) << "a longitude beyond 180 folds back";
    EXPECT_FALSE(nav.canAddMarkerAt(10, 90.5));
    // Folding does not reach 600: that longitude is refused.
    EXPECT_FALSE(nav.canAddMarkerAt(600, 10));
}

// A track list line has seven fields and six commas: name, point file name, two time texts,
// seconds, point count and a visible flag. The file name must be a plain name that fits its field,
// and the point count must be a number that fits its field. The second part checks that any
// non-zero visible flag is normalised to 1.
TEST(TrackListFile, LinesNeedSixCommasAndASafeFileName) {
    struct Case {
        const char* legend;
        std::string line;
        bool used;
    };
    const Case cases[] = {
        {"a whole line", "Voyage,T1.trk,2026/01/01 10:00:00,2026/01/01 11:00:00,3600,12,1", true},
        {"visible 0 is kept", "Voyage,T1.trk,a,b,3600,12,0", true},
        {"seven commas", "Voyage,T1.trk,a,b,3600,12,1,", false},
        {"a file name with a folder", "Voyage,../../etc/passwd,a,b,1,1,1", false},
        {"a hidden file name", "Voyage,.x,a,b,1,1,1", false},
        {"a point count beyond the 16-bit field", "Voyage,T1.trk,a,b,1,40000,1", false},
        {"a point count that is no number", "Voyage,T1.trk,a,b,1,many,1", false},
        {"a file name longer than its field", "V," + std::string(30, 'f') + ",a,b,1,1,1", false},
    };
    // Each case uses a new folder and a CRLF-ended line, which is the list's own line ending.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        Folder f;
        writeText(f.file("TrackList.csv"), c.line + "\r\n");
        TrackTable t;
        const NavLoadResult r = LoadTrackList(f.file("TrackList.csv"), t);
        EXPECT_EQ(t.count, c.used ? 1 : 0);
        // With a single line in the file, the load is complete exactly when that line is taken.
        EXPECT_EQ(r.complete, c.used);
    }
    Folder f;
    // A visible flag of 7: the loader accepts it and stores 1.
    writeText(f.file("TrackList.csv"), "Voyage,T1.trk,a,b,3600,12,7\r\n");
    TrackTable t;
    LoadTrackList(f.file("TrackList.csv"), t);
    ASSERT_EQ(t.count, 1);
    EXPECT_EQ(t.items[0].visible, 1) << "any non-zero number means visible";
    ASSERT_TRUE(SaveTrackList(f.file("TrackList.csv"), t));
    // Saving writes the normalised 1, with the same CRLF ending that was read.
    EXPECT_EQ(readText(f.file("TrackList.csv")), "Voyage,T1.trk,a,b,3600,12,1\r\n");
}

// Writes three points, reads them back, and checks the read limit. It then damages the file by
// cutting the last record short and overwriting the terminator of the first time text.
TEST(TrackPointFile, PointsRoundTripAndACutPointIsDropped) {
    Folder f;
    std::vector<TrackPoint> pts(3);
    for (int i = 0; i < 3; ++i) {
        pts[static_cast<std::size_t>(i)].longitude = 120.0 + i * 0.001;
        pts[static_cast<std::size_t>(i)].latitude = 22.0 - i * 0.001;
        pts[static_cast<std::size_t>(i)].cog = 45.5f;
        pts[static_cast<std::size_t>(i)].sog = 12.25f;
        assignText(pts[static_cast<std::size_t>(i)].time, "10:00:0" + std::to_string(i));
    }
    ASSERT_TRUE(WriteTrackPoints(f.file("T.trk"), pts));
    // The point file is a bare run of fixed-size records with no header, so three points take
    // exactly three record sizes.
    EXPECT_EQ(fs::file_size(f.file("T.trk")), 3 * kTrackPointBytes);
    auto back = ReadTrackPoints(f.file("T.trk"), 100);
    ASSERT_EQ(back.size(), 3U);
    EXPECT_DOUBLE_EQ(back[2].longitude, 120.002);
    EXPECT_EQ(std::string(textOf(back[1].time)), "10:00:01");
    // The second argument caps the number of points read, even though the file holds three.
    EXPECT_EQ(ReadTrackPoints(f.file("T.trk"), 2).size(), 2U) << "reading stops at the point count";
    // A file cut inside its last point and a time text without its NUL.
    std::string bytes = readText(f.file("T.trk"));
    // Byte 36 is 28 into the first record plus 8 into its time text. That is the terminator after
    // the eight characters of "10:00:00", and it becomes 'X'.
    bytes[28 + 8] = 'X';
    // Removing the last 5 bytes leaves the third record incomplete, so only two whole points can
    // be read.
    writeText(f.file("T.trk"), bytes.substr(0, bytes.size() - 5));
    back = ReadTrackPoints(f.file("T.trk"), 100);
    ASSERT_EQ(back.size(), 2U);
    // The time still reads as its 8 characters: the missing terminator does not pull the following
    // bytes into the text.
    EXPECT_EQ(std::string(textOf(back[0].time)).size(), 8U);
}

// splitDegMin splits a signed degree value into whole degrees, whole minutes, ten-thousandths of a
// minute and a sign flag, rounding at the ten-thousandth so that carries reach the minutes and
// degrees. joinDegMin must give the value back.
TEST(DialogPosition, SplitRoundsToTheTenThousandthOfAMinute) {
    struct Case {
        const char* legend;
        double value;
        DegMinParts parts;
    };
    // Last case: 0.99999999 degree is 59.9999994 minutes, which rounds to 60.0000. That carries to
    // 0 minutes and 11 degrees instead of giving 10 degrees 60 minutes. The third case checks that
    // 2.3 minutes, which is not exact in binary, yields 3000 and not 2999.
    const Case cases[] = {
        {"23 deg 30.5 min N", 23.0 + 30.5 / 60.0, {23, 30, 5000, false}},
        {"121 deg 15.25 min W", -(121.0 + 15.25 / 60.0), {121, 15, 2500, true}},
        {"2.3 minutes, not 2.2999", 2.3 / 60.0, {0, 2, 3000, false}},
        {"a fraction that rounds up to the next degree", 10.99999999, {11, 0, 0, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        const DegMinParts p = splitDegMin(c.value);
        EXPECT_EQ(p.degrees, c.parts.degrees);
        EXPECT_EQ(p.minutes, c.parts.minutes);
        EXPECT_EQ(p.tenThousandths, c.parts.tenThousandths);
        EXPECT_EQ(p.negative, c.parts.negative);
        // Rounding to a ten-thousandth of a minute moves the value by at most 0.00005 / 60, about
        // 8.3e-7 degree, which is within 1e-6.
        EXPECT_NEAR(joinDegMin(p), c.value, 1e-6);
    }
}

// With a 0.05 NM distance and a 60 s interval, a fix becomes a point when it lies far enough from
// the last stored point or comes long enough after it. The steps trace both conditions, and a
// reload checks the list and the point file.
TEST(TrackRecording, APointWhenMovedFarEnoughOrAfterTheInterval) {
    Folder f;
    NavObjects nav(f.path());
    // The two values are the distance in nautical miles and the interval in seconds, as the step
    // legends use them.
    nav.rule = TrackRecordingRule{0.05, 60};
    QDateTime t(QDate(2026, 3, 7), QTime(10, 0, 0));
    // Starting creates the track entry at once, before any fix arrives.
    ASSERT_TRUE(nav.startRecording(t));
    ASSERT_EQ(nav.tracks.count, 1);
    struct Step {
        const char* legend;
        int seconds;
        double lat;
        bool added;
    };
    // One minute of latitude is one nautical mile, so 0.06 / 60 degree is 0.06 NM. At 50 s the
    // last point, taken at 20 s, is only 30 s old; at 80 s it is 60 s old, so a point is added
    // without any movement.
    const Step steps[] = {
        {"the first fix", 0, 22.0, true},
        {"moved 0.01 NM after 10 s", 10, 22.0 + 0.01 / 60, false},
        {"moved 0.06 NM", 20, 22.0 + 0.06 / 60, true},
        {"still after 30 s", 50, 22.0 + 0.06 / 60, false},
        {"still after 60 s", 80, 22.0 + 0.06 / 60, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.legend);
        EXPECT_EQ(nav.recordFix(120.0, s.lat, 10, 5, 511, t.addSecs(s.seconds)), s.added);
    }
    // Points at 0, 20 and 80 s.
    EXPECT_EQ(nav.tracks.items[0].pointCount, 3);
    // 80 s from the start to the last recorded fix, which is also the last point here.
    EXPECT_EQ(nav.tracks.items[0].recordedSeconds, 80);
    nav.stopRecording();
    // The list on disk names the track and its point file holds the points.
    NavObjects again(f.path());
    again.loadTracks();
    ASSERT_EQ(again.tracks.count, 1);
    EXPECT_EQ(again.points(0).size(), 3U);
    EXPECT_EQ(again.tracks.items[0].pointCount, 3);
}

// When the current track reaches kMaxTrackPoints, the next fix goes on in a new track. Once the
// list holds kMaxTracks entries, recording cannot start.
TEST(TrackRecording, AFullTrackGoesOnInANewOneAndAFullListRefuses) {
    Folder f;
    NavObjects nav(f.path());
    QDateTime t(QDate(2026, 3, 7), QTime(10, 0, 0));
    ASSERT_TRUE(nav.startRecording(t));
    nav.recordFix(120, 22, 0, 0, 511, t);
    // Only the in-memory count is raised; the point file still holds one point.
    nav.tracks.items[0].pointCount = kMaxTrackPoints;   // as if the file were full
    // This fix does not fail: it becomes the first point of track 1, which recording now follows.
    EXPECT_TRUE(nav.recordFix(120, 23, 0, 0, 511, t.addSecs(3600)));
    EXPECT_EQ(nav.tracks.count, 2);
    EXPECT_EQ(nav.recordingIndex(), 1);
    EXPECT_EQ(nav.tracks.items[1].pointCount, 1);
    nav.stopRecording();
    // Pads the list to kMaxTracks entries with distinct file names. The list is saved without
    // point files existing for them.
    for (int i = nav.tracks.count; i < static_cast<int>(kMaxTracks); ++i) {
        TrackRecord r;
        assignText(r.fileName, "F" + std::to_string(i) + ".trk");
        nav.tracks.append(r);
    }
    ASSERT_TRUE(nav.saveTracks());
    // With no free entry, starting refuses instead of replacing a track.
    EXPECT_FALSE(nav.startRecording(t.addSecs(7200)));
}

// Deleting a track removes its own point file and its list entry. The other track's file and
// unrelated files in the folder are left alone.
TEST(TrackList, DeletingATrackRemovesItsPointFileOnly) {
    Folder f;
    NavObjects nav(f.path());
    const std::vector<TrackPoint> pts(4);
    const QDateTime t(QDate(2026, 3, 7), QTime(10, 0, 0));
    ASSERT_TRUE(nav.addTrack(QStringLiteral("A"), pts, t));
    ASSERT_TRUE(nav.addTrack(QStringLiteral("B"), pts, t));
    const QString first = nav.trackFilePath(0);
    const QString second = nav.trackFilePath(1);
    // Both tracks start at the same second, yet get distinct point files, so deleting one cannot
    // take the other's points.
    EXPECT_NE(first, second);
    // An unrelated file that the delete must not touch.
    writeText(f.file("Other.txt"), "keep");
    ASSERT_TRUE(nav.deleteTrack(0));
    EXPECT_FALSE(QFile::exists(first));
    EXPECT_TRUE(QFile::exists(second));
    EXPECT_TRUE(fs::exists(f.file("Other.txt")));
    ASSERT_EQ(nav.tracks.count, 1);
    EXPECT_EQ(nav.tracks.items[0].nameText(), "B");
}

// A marker name with XML special characters, and a track that crosses the antimeridian, go through
// WriteGpx and ReadGpx without touching the disk.
TEST(Gpx, ExportedMarkersAndTracksReadBack) {
    Folder f;
    NavObjects nav(f.path());
    // The angle brackets, ampersand and quotes must be escaped on writing and restored on reading.
    nav.addMarker(makeMarker("Buoy <1> & \"2\"", 120.25, 22.5));
    std::vector<TrackPoint> pts(2);
    // From 179.9 to -179.9: each longitude must come back as stored, without being shifted across
    // the antimeridian.
    pts[0].longitude = 179.9;
    pts[0].latitude = -17.5;
    pts[1].longitude = -179.9;
    pts[1].latitude = -17.6;
    nav.addTrack(QStringLiteral("Across"), pts, QDateTime(QDate(2026, 3, 7), QTime(10, 0, 0)));
    const GpxReadResult r = ReadGpx(WriteGpx(nav));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_EQ(r.data.markers.size(), 1U);
    EXPECT_EQ(r.data.markers[0].nameText(), "Buoy <1> & \"2\"");
    EXPECT_FLOAT_EQ(r.data.markers[0].latitude, 22.5f);
    ASSERT_EQ(r.data.tracks.size(), 1U);
    EXPECT_EQ(r.data.tracks[0].name, QStringLiteral("Across"));
    ASSERT_EQ(r.data.tracks[0].points.size(), 2U);
    // 1e-7 degree tolerance: the written text keeps at least that precision.
    EXPECT_NEAR(r.data.tracks[0].points[1].longitude, -179.9, 1e-7);
}

// Every invalid text gives ok false and the line where reading stopped, and it gives no markers or
// tracks at all, even those parsed before the error.
TEST(Gpx, InvalidFilesNameTheLineAndGiveNothing) {
    struct Case {
        const char* legend;
        const char* text;
        qint64 line;
    };
    const Case cases[] = {
        {"not XML", "<gpx>\n<wpt lat=\"1\" lon=\"2\">\n</gpx>", 3},
        {"another root element", "<?xml version=\"1.0\"?>\n<kml/>", 2},
        {"a waypoint without a longitude", "<gpx>\n<wpt lat=\"1\"/>\n<wpt lat=\"1\" lon=\"2\"/></gpx>", 2},
        {"a track point beyond 90", "<gpx><trk><trkseg>\n\n<trkpt lat=\"95\" lon=\"2\"/></trkseg></trk></gpx>", 3},
        {"an empty file", "", 1},
        {"entities that expand without end",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE gpx [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
         "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
         "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">]>\n<gpx><wpt lat=\"1\" lon=\"2\"><name>&e;&e;&e;&e;</name></wpt></gpx>",
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        // The text goes straight in as bytes, with no file.
        const GpxReadResult r = ReadGpx(QByteArray(c.text));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.line, c.line);
        // All or nothing: a single bad element leaves both lists empty.
        EXPECT_TRUE(r.data.markers.empty());
        EXPECT_TRUE(r.data.tracks.empty());
    }
}

// Import into a table holding 198 markers: two waypoints fit and three are counted as refused. The
// existing markers keep their places at the front, and the track is added with its point time.
TEST(Gpx, ImportFillsWhatFitsAndKeepsWhatIsThere) {
    Folder f;
    NavObjects nav(f.path());
    // Appended to the in-memory table directly, so these markers are not written to disk first.
    for (int i = 0; i < 198; ++i) nav.markers.append(makeMarker("Old" + std::to_string(i), 1, 1));
    QByteArray text = "<gpx version=\"1.1\" xmlns=\"http://www.topografix.com/GPX/1/1\">";
    for (int i = 0; i < 5; ++i) text += "<wpt lat=\"10\" lon=\"" + QByteArray::number(i) + "\"><name>N" + QByteArray::number(i) + "</name></wpt>";
    text += "<trk><name>T</name><trkseg><trkpt lat=\"1\" lon=\"1\"><time>2026-03-07T10:00:05Z</time></trkpt></trkseg></trk></gpx>";
    const GpxReadResult r = ReadGpx(text);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const GpxImportSummary s = ImportGpx(nav, r.data, QDateTime(QDate(2026, 3, 7), QTime(10, 0, 0)));
    EXPECT_EQ(s.markersAdded, 2);
    EXPECT_EQ(s.markersRefused, 3);
    EXPECT_EQ(s.tracksAdded, 1);
    // 198 old markers plus 2 new ones reach the 200 limit.
    EXPECT_EQ(nav.markers.count, 200);
    EXPECT_EQ(nav.markers.items[0].nameText(), "Old0");
    // The waypoints are taken in file order: N0 lands at 198 and N1 at 199, and N2 to N4 are the
    // refused ones.
    EXPECT_EQ(nav.markers.items[199].nameText(), "N1");
    const auto pts = nav.points(0);
    ASSERT_EQ(pts.size(), 1U);
    // The point keeps the clock time of its GPX time element.
    EXPECT_EQ(std::string(textOf(pts[0].time)), "10:00:05");
}

// ---- Hostile files in NAV_Data -------------------------------------------------------------------

// A point file that is a pipe is never waited on: reading it (as the start does for every listed
// track) returns at once with no points. The pipe is released if the read does block, so a
// failure ends the test instead of hanging it.
TEST(HostileNavFiles, APipeAsPointFileIsNotWaitedOn) {
    Folder f;
    const fs::path fifo = f.file("TRK_20260307_100000.trk");
    // mkfifo makes a named pipe under the name the list gives as the point file. An ordinary
    // blocking open of it for reading would wait for a writer.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The line passes the list checks, so the pipe becomes the point file of track 0.
    writeText(f.file("TrackList.csv"), "Pipe,TRK_20260307_100000.trk,a,b,60,12,1\r\n");
    NavObjects nav(f.path());
    ASSERT_TRUE(nav.loadTracks().opened);
    ASSERT_EQ(nav.tracks.count, 1);

    // The read runs on its own thread and reports through a promise, so the main thread can put a
    // time limit on it.
    std::promise<std::size_t> read;
    std::future<std::size_t> points = read.get_future();
    // Both points() and firstPoint() are called; the sum is zero only when neither yields a point.
    std::thread reader([&nav, &read] { read.set_value(nav.points(0).size() + (nav.firstPoint(0) ? 1 : 0)); });
    // 60 s is ample for a read that returns at once; only a blocked open or read reaches the
    // limit.
    const bool returned = points.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    if (!returned) {
        // Blocked on the pipe: open its other end and close it, so the reader ends.
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    }
    // Joined in every case, so the thread never outlives nav and the promise, which it holds by
    // reference.
    reader.join();
    EXPECT_TRUE(returned) << "reading a pipe named as point file blocked";
    // After the join the value has been set, so get() does not wait.
    EXPECT_EQ(points.get(), 0U);
}

// Only the viewer's own kind of point file counts: a track list line that names a list file (or
// anything but a .trk file) is refused, so deleting the track never deletes Markers.csv.
TEST(HostileNavFiles, ATrackNamingAListFileIsRefusedAndDeletingTracksKeepsTheLists) {
    // The list names Markers.csv and TrackList.csv as point files, and twice names one T1.TRK. The
    // two list files are refused. The point file is removed only when the last track naming it is
    // deleted, and Markers.csv keeps its bytes.
    Folder f;
    writeText(f.file("Markers.csv"), "Buoy,  52.000000,   5.000000,\n");
    writeText(f.file("TrackList.csv"),
              "Bad,Markers.csv,a,b,60,1,1\r\nAlso bad,TrackList.csv,a,b,60,1,1\r\nOld,T1.TRK,a,b,60,0,1\r\n"
              "Twin,T1.TRK,a,b,60,0,1\r\n");
    // An empty point file, matching the point count of 0 in both lines that name it.
    writeText(f.file("T1.TRK"), "");
    NavObjects nav(f.path());
    const NavLoadResult r = nav.loadTracks();
    // The two lines naming list files are skipped, and the uppercase .TRK extension is accepted,
    // leaving two tracks.
    EXPECT_EQ(r.skipped, 2);
    ASSERT_EQ(nav.tracks.count, 2);
    EXPECT_EQ(nav.tracks.items[0].nameText(), "Old");
    ASSERT_TRUE(nav.deleteTrack(0));
    EXPECT_TRUE(fs::exists(f.file("T1.TRK"))) << "another track still lists the file";
    ASSERT_TRUE(nav.deleteTrack(0));
    EXPECT_FALSE(fs::exists(f.file("T1.TRK")));
    EXPECT_EQ(readText(f.file("Markers.csv")), "Buoy,  52.000000,   5.000000,\n");
    // Refused: the list files, a name that only contains ".trk", a bare extension, and a name with
    // a folder part.
    for (const char* name : {"Markers.csv", "TrackList.csv", "AlarmList.txt", "x.trk.csv", ".trk", "a/b.trk"}) {
        EXPECT_FALSE(safeTrackFileName(name)) << name;
    }
    EXPECT_TRUE(safeTrackFileName("TRK_20260307_100000.trk"));
}

// A course or speed no ship can have is left out of the point, never stored as infinity.
TEST(HostileNavFiles, GpxCourseAndSpeedOutOfRangeAreLeftOut) {
    // Reads one GPX point per case and checks that an out-of-range course or speed leaves 0 in the
    // point. GPX speed is metres per second and is stored in knots, multiplied by 3600 / 1852.
    struct Case {
        const char* course;
        const char* speed;
        float cog;
        float sog;
    };
    // Course: 1e300, -5 and 360 are dropped, while 359.5 is kept. Speed: 1e300 and -1 are dropped,
    // while 1000 m/s is kept as about 1943.8 knots. 5.144 m/s gives about 9.9991 knots.
    const Case cases[] = {
        {"1e300", "1e300", 0.0F, 0.0F},
        {"-5", "-1", 0.0F, 0.0F},
        {"360", "1000", 0.0F, static_cast<float>(1000 * 3600.0 / 1852.0)},
        {"359.5", "5.144", 359.5F, static_cast<float>(5.144 * 3600.0 / 1852.0)},
    };
    for (const Case& c : cases) {
        const QByteArray text = QByteArray("<gpx version=\"1.1\" xmlns=\"http://www.topografix.com/GPX/1/1\"><trk><trkseg>"
                                           "<trkpt lat=\"1\" lon=\"1\"><course>") + c.course + "</course><speed>" + c.speed +
                                "</speed></trkpt></trkseg></trk></gpx>";
        const GpxReadResult r = ReadGpx(text);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        ASSERT_EQ(r.data.tracks.size(), 1U);
        ASSERT_EQ(r.data.tracks[0].points.size(), 1U);
        const TrackPoint& p = r.data.tracks[0].points[0];
        // 1e300 cannot be held in a float; the finiteness check reports a stored infinity
        // directly.
        EXPECT_TRUE(std::isfinite(p.cog) && std::isfinite(p.sog)) << c.course;
        EXPECT_FLOAT_EQ(p.cog, c.cog) << c.course;
        EXPECT_FLOAT_EQ(p.sog, c.sog) << c.speed;
    }
}

}  // namespace
}  // namespace corvane
