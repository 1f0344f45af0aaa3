// Records written to a disk that fills up or turns read-only, on a real small file system made for
// the test: the safety event file AlarmList.txt, the marker list, track points and the files'
// own append and replace. Nothing may be lost without a word: each failure is said once per cause
// (status bar and message log), what was not written waits in memory, and it reaches the file, in
// order, once there is room.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "SafeFile.h"
#include "SmallFileSystem.h"
#include "ViewerFixture.h"
#include "WriteBacklog.h"
#include "alarms/AlarmDesk.h"
#include "messagelog/MessageLogWindow.h"
#include "records/RecordNotices.h"
#ifdef CORVANE_HAVE_NAV
#include "nav/NavController.h"
#include "nav/TfrmMarkProperties.h"
#endif

namespace fs = std::filesystem;

namespace corvane::test {
namespace {

std::string fileText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A fresh folder on the small file system, emptied of the last test's files.
class SmallDisk : public ::testing::Test {
protected:
    void SetUp() override {
        if (smallFileSystem().empty()) {
            GTEST_SKIP() << "no small file system: this system allows no private mount";
        }
        setSmallFileSystemReadOnly(false);
        for (const auto& e : fs::directory_iterator(smallFileSystem())) fs::remove_all(e.path());
        dir = fs::path(smallFileSystem()) / "data";
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (!smallFileSystem().empty()) setSmallFileSystemReadOnly(false);
    }
    void fill() { filler = fillSmallFileSystem(); }
    void makeRoom() { fs::remove(filler); }

    fs::path dir;
    std::string filler;
};

// A position report of an active AIS-SART (navigation status 14): a distress event for the event file.
std::string sartReport(std::uint32_t mmsi, double lon, double lat) {
    return aisSentence({{1, 6}, {0, 2}, {mmsi, 30}, {14, 4}, {0, 8}, {0, 10}, {1, 1},
                        {static_cast<std::int64_t>(std::llround(lon * 600000.0)), 28},
                        {static_cast<std::int64_t>(std::llround(lat * 600000.0)), 27}, {0, 12}, {511, 9}, {30, 6}, {0, 25}});
}

int count(const QString& text, const QString& part) { return static_cast<int>(text.count(part)); }

TEST_F(SmallDisk, AnAppendThatDoesNotFitIsTakenBackWholeAndSaysTheDiskIsFull) {
    const fs::path file = dir / "AlarmList.txt";
    ASSERT_TRUE(appendFileContents(file, std::string(4096, 'a')));   // one whole page
    fill();
    WriteCause cause = WriteCause::None;
    EXPECT_FALSE(appendFileContents(file, std::string(20000, 'b') + "\n", &cause));
    EXPECT_EQ(cause, WriteCause::DiskFull);
    EXPECT_EQ(fs::file_size(file), 4096U) << "no half record is left at the end of the file";

    // Replacing a file on a full disk keeps the old contents whole.
    ASSERT_TRUE(fs::remove(filler));
    ASSERT_TRUE(replaceFileContents(dir / "Markers.csv", "old,1,2,\n"));
    fill();
    EXPECT_FALSE(replaceFileContents(dir / "Markers.csv", std::string(20000, 'n'), &cause));
    EXPECT_EQ(cause, WriteCause::DiskFull);
    EXPECT_EQ(fileText(dir / "Markers.csv"), "old,1,2,\n");
    EXPECT_FALSE(fs::exists(dir / "Markers.csv.tmp"));

    ASSERT_TRUE(setSmallFileSystemReadOnly(true));
    EXPECT_FALSE(appendFileContents(file, "c\n", &cause));
    EXPECT_EQ(cause, WriteCause::ReadOnly);
}

TEST_F(SmallDisk, BackloggedRecordsReachTheFileInTheirOrderOnceThereIsRoom) {
    const fs::path file = dir / "events.txt";
    WriteBacklog backlog;
    fill();
    EXPECT_EQ(backlog.append(file, "1\n"), WriteCause::DiskFull);
    EXPECT_EQ(backlog.append(file, "2\n"), WriteCause::DiskFull);
    EXPECT_EQ(backlog.retry(), WriteCause::DiskFull);
    EXPECT_EQ(backlog.waitingRecords(), 2U);
    makeRoom();
    EXPECT_EQ(backlog.append(file, "3\n"), WriteCause::None);
    EXPECT_TRUE(backlog.empty());
    EXPECT_EQ(fileText(file), "1\n2\n3\n");
}

TEST(WriteBacklog, AFullBacklogDropsTheOldestAndCountsThem) {
    WriteBacklog backlog(10);
    const fs::path nowhere = "/nonexistent-folder/for/records";
    for (const char* r : {"aaaa", "bbbb", "cccc", "dddd"}) backlog.append(nowhere, r);
    EXPECT_EQ(backlog.waitingBytes(), 8U);
    EXPECT_EQ(backlog.takeDropped(), 2U);
    EXPECT_EQ(backlog.takeDropped(), 0U);
}

TEST(WriteWatch, EachCauseIsSaidOnceAndTheRecoveryOnce) {
    WriteWatch w;
    using C = WriteWatch::Change;
    EXPECT_EQ(w.note("a", WriteCause::None), C::None);
    EXPECT_EQ(w.note("a", WriteCause::DiskFull), C::Failed);
    EXPECT_EQ(w.note("a", WriteCause::DiskFull), C::None);
    EXPECT_EQ(w.note("b", WriteCause::DiskFull), C::Failed) << "another file is said on its own";
    EXPECT_EQ(w.note("a", WriteCause::ReadOnly), C::Failed) << "a new cause is said";
    EXPECT_EQ(w.note("a", WriteCause::None), C::Recovered);
    EXPECT_EQ(w.note("a", WriteCause::None), C::None);
}

// The safety event file of the real main window on a disk that fills up: the events raised on
// screen are kept, said once, and written when the disk has room again.
TEST_F(SmallDisk, SafetyEventsOnAFullDiskAreSaidOnceKeptAndWrittenLater) {
    ViewerWindow v(QString::fromStdString(dir.string()));
    const QString eventFile = QString::fromStdString((dir / "AlarmList.txt").string());
    v.feed(rmcAt(5.20, 52.75));
    fill();
    // Three reports of a SART that is no crew device: distress events for the event file.
    for (int i = 0; i < 3; ++i) {
        v.feed(sartReport(970222222, 5.30, 52.75));
        v.clock().advance(10);
    }
    // (The first report makes the target; each report after it is an event.)
    const std::size_t kept = v.w().alarms().unwrittenEvents().waitingRecords();
    ASSERT_GE(kept, 2U);
    EXPECT_FALSE(QFileInfo(eventFile).size() > 0) << "the disk is full";
    const QString full = QStringLiteral("AlarmList.txt could not be written: the disk is full.");
    EXPECT_TRUE(v.w().recordNotices()->statusText().startsWith(full)) << v.w().recordNotices()->statusText().toStdString();
    v.w().messageLog()->flush();
    EXPECT_EQ(count(v.w().messageLog()->memoText(), full), 1) << "said once, not at every event";

    // Still full at the next tick: nothing new is said.
    v.w().Timer1Timer();
    v.w().messageLog()->flush();
    EXPECT_EQ(count(v.w().messageLog()->memoText(), full), 1);

    makeRoom();
    v.w().Timer1Timer();
    EXPECT_TRUE(v.w().alarms().unwrittenEvents().empty());
    const QStringList lines = QString::fromStdString(fileText(dir / "AlarmList.txt")).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(static_cast<std::size_t>(lines.size()), kept);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        EXPECT_LT(lines[i - 1].section(',', 6, 6), lines[i].section(',', 6, 6)) << "in the order of the events";
    }
    v.w().messageLog()->flush();
    EXPECT_EQ(count(v.w().messageLog()->memoText(), QStringLiteral("AlarmList.txt is written again")), 1);

    // A read-only folder is another cause: said once more.
    ASSERT_TRUE(setSmallFileSystemReadOnly(true));
    v.feed(sartReport(970222222, 5.30, 52.75));
    v.w().messageLog()->flush();
    EXPECT_EQ(count(v.w().messageLog()->memoText(), QStringLiteral("AlarmList.txt could not be written: the folder is read-only")),
              1);
    ASSERT_TRUE(setSmallFileSystemReadOnly(false));
    v.w().Timer1Timer();
    EXPECT_EQ(static_cast<std::size_t>(QString::fromStdString(fileText(dir / "AlarmList.txt")).count('\n')), kept + 1);
}

#ifdef CORVANE_HAVE_NAV
// A marker added from its dialog on a full disk: Retry/Cancel is asked; Cancel keeps it in memory
// and the next retry writes it.
TEST_F(SmallDisk, AMarkerTheFileDoesNotTakeIsAskedAboutKeptAndWrittenLater) {
    ViewerWindow v(QString::fromStdString(dir.string()));
    NavController* nav = v.w().nav();
    if (nav == nullptr) GTEST_SKIP() << "built without the chart";
    const fs::path markers = dir / "NAV_Data" / "Markers.csv";
    nav->objects().addMarker(makeMarker("First", 5.0, 52.0));
    ASSERT_TRUE(fs::exists(markers));
    const std::string before = fileText(markers);
    fill();

    nav->objects().editState = 1;
    nav->markProperties()->openForAdd(QStringLiteral("Second"), 5.1, 52.1);
    v.prompter().retryAnswers = {true, false};   // Retry while still full, then Cancel
    nav->markProperties()->spBtnMarkOkClick();
    ASSERT_EQ(v.prompter().retries.size(), 2U);
    EXPECT_TRUE(v.prompter().retries[0].text.startsWith("Markers.csv could not be written: the disk is full."));
    EXPECT_EQ(nav->objects().markers.count, 2) << "the marker stays on the chart";
    EXPECT_EQ(fileText(markers), before) << "the file keeps its last whole list";
    EXPECT_FALSE(nav->objects().allWritten());

    makeRoom();
    EXPECT_TRUE(nav->objects().retryWrites());
    EXPECT_NE(fileText(markers).find("Second"), std::string::npos);
    v.w().messageLog()->flush();
    EXPECT_EQ(count(v.w().messageLog()->memoText(), QStringLiteral("Markers.csv is written again")), 1);
}

// Own-track points on a full disk: the recording goes on in memory, the failure is said once, and
// the points reach the file in order.
TEST_F(SmallDisk, TrackPointsOnAFullDiskAreKeptAndWrittenInOrder) {
    ViewerWindow v(QString::fromStdString(dir.string()));
    NavController* nav = v.w().nav();
    if (nav == nullptr) GTEST_SKIP() << "built without the chart";
    NavObjects& o = nav->objects();
    QDateTime t(QDate(2026, 3, 7), QTime(10, 0, 0));
    ASSERT_TRUE(o.startRecording(t));
    const fs::path points = fs::path(o.trackFilePath(o.recordingIndex()).toStdString());
    fill();
    for (int i = 0; i < 4; ++i) {
        t = t.addSecs(61);
        o.recordFix(5.0 + i * 0.01, 52.0, 90, 10, 90, t);
    }
    EXPECT_EQ(o.unwrittenPoints().waitingRecords(), 4U);
    EXPECT_EQ(fs::file_size(points), 0U);
    v.w().messageLog()->flush();
    EXPECT_EQ(count(v.w().messageLog()->memoText(), QStringLiteral("TRK_*.trk could not be written: the disk is full.")), 1);

    makeRoom();
    EXPECT_TRUE(o.retryWrites());
    const std::vector<TrackPoint> back = ReadTrackPoints(points, 100);
    ASSERT_EQ(back.size(), 4U);
    EXPECT_NEAR(back[0].longitude, 5.00, 1e-9);
    EXPECT_NEAR(back[3].longitude, 5.03, 1e-9);
    EXPECT_EQ(o.tracks.items[static_cast<std::size_t>(o.recordingIndex())].pointCount, 4);
}
#endif

}  // namespace
}  // namespace corvane::test

int main(int argc, char** argv) {
    // The private mount is made while this is the only thread.
    corvane::test::mountSmallFileSystem(256);
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }
    int result = 0;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    corvane::test::unmountSmallFileSystem();
    return result;
}
