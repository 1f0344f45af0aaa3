// Recording files: names, the schedule window, period changes and contents; the window's checks;
// replay line handling.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "recording/Recorder.h"
#include "recording/ReplayFile.h"

namespace corvane {
namespace {

QDateTime at(int y, int mo, int d, int h, int mi, int s) { return QDateTime(QDate(y, mo, d), QTime(h, mi, s)); }

RecordingSchedule schedule(const QString& prefix, int period, const QDateTime& start, const QDateTime& end) {
    RecordingSchedule s;
    s.prefix = prefix;
    s.periodSeconds = period;
    s.startDate = start.date();
    s.startTime = start.time();
    s.endDate = end.date();
    s.endTime = end.time();
    return s;
}

TEST(Recorder, FileNameCarriesOpeningDateAndTime) {
    // The name is the prefix, then the opening time as yyyyMMdd_hhmmss, then .txt: 09:05:02 on 7
    // March 2026 gives 20260307_090502.
    EXPECT_EQ(Recorder::fileNameFor(QStringLiteral("/data/FileName"), at(2026, 3, 7, 9, 5, 2)),
              QStringLiteral("/data/FileName20260307_090502.txt"));
}

TEST(Recorder, PeriodStartsNewFilesAndWindowEndCloses) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Recorder rec;
    rec.setSchedule(schedule(dir.path() + "/rec", 600, at(2026, 3, 7, 10, 0, 0), at(2026, 3, 7, 10, 25, 0)));
    rec.enable();

    // Ticks against a 600 s period in a 10:00 to 10:25 window: 9:59:59 opens nothing, 10:00:00
    // opens the first file, 10:09:59 is 599 s in and keeps it, 10:10:00 starts the second,
    // 10:20:01 is 601 s after that and starts a third named by that tick's own time, and 10:25:01
    // lies past the end and closes it.
    rec.RecordTick(at(2026, 3, 7, 9, 59, 59));
    EXPECT_FALSE(rec.isOpen()) << "before the window";
    rec.RecordTick(at(2026, 3, 7, 10, 0, 0));
    ASSERT_TRUE(rec.isOpen());
    rec.write("!AIVDM,1,1,,A,13u?etPv2;0n:dDPwUM1U1Cb069D,0*24\r\n");
    rec.RecordTick(at(2026, 3, 7, 10, 9, 59));
    rec.write("$GPGGA\r\n");
    rec.RecordTick(at(2026, 3, 7, 10, 10, 0));
    rec.write("second\r\n");
    rec.RecordTick(at(2026, 3, 7, 10, 20, 1));
    rec.RecordTick(at(2026, 3, 7, 10, 25, 1));
    EXPECT_FALSE(rec.isOpen()) << "after the window";

    const QStringList files = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(files, (QStringList{"rec20260307_100000.txt", "rec20260307_101000.txt", "rec20260307_102001.txt"}));
    QFile first(dir.path() + "/" + files[0]);
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    // Only the two writes made before the 10:10:00 tick are in the first file; "second" went to
    // the next one.
    EXPECT_EQ(first.readAll(), QByteArray("!AIVDM,1,1,,A,13u?etPv2;0n:dDPwUM1U1Cb069D,0*24\r\n$GPGGA\r\n"));
}

// A one-day period over a window from 7 March 10:00 to 9 March 12:00: on the last day the file
// stays open at 9:00, before the start time, and closes only past the end time 12:00.
TEST(Recorder, WindowOverSeveralDaysKeepsRecordingOnTheLastDay) {
    QTemporaryDir dir;
    Recorder rec;
    rec.setSchedule(schedule(dir.path() + "/r", 86400, at(2026, 3, 7, 10, 0, 0), at(2026, 3, 9, 12, 0, 0)));
    rec.RecordTick(at(2026, 3, 7, 9, 0, 0));
    EXPECT_FALSE(rec.isOpen()) << "first day, before the start time";
    rec.RecordTick(at(2026, 3, 8, 11, 0, 0));
    ASSERT_TRUE(rec.isOpen());
    // On the last day, before the time the file was opened on the day before.
    rec.RecordTick(at(2026, 3, 9, 9, 0, 0));
    EXPECT_TRUE(rec.isOpen());
    rec.RecordTick(at(2026, 3, 9, 12, 0, 1));
    EXPECT_FALSE(rec.isOpen());
}

// The file cannot be created, so the recorder stays closed and nothing is reported; the write
// afterwards has no expectation beyond returning.
TEST(Recorder, UncreatableFileIsNotRecordedAndNotReported) {
    Recorder rec;
    rec.setSchedule(schedule("/nonexistent-folder/x", 600, at(2000, 1, 1, 0, 0, 0), recordingForever()));
    rec.RecordTick(at(2026, 3, 7, 10, 0, 0));
    EXPECT_FALSE(rec.isOpen());
    rec.write("bytes");
}

TEST(Recorder, ScheduleChecks) {
    const QDateTime now = at(2026, 3, 7, 10, 0, 0);
    struct Row {
        const char* legend;
        bool untilForever, startNow;
        QDateTime start, end;
        QString path;
        int code;
    };
    const QString ok = QStringLiteral("/data/FileName");
    // Expected codes: 0 valid, 1 end date before start date, 2 end time before start time on the
    // same date, 3 start equal to end, 4 the bare default name, 5 an empty path.
    const Row rows[] = {
        {"valid window", false, false, now, now.addSecs(3600), ok, 0},
        {"start equals end", false, false, now, now, ok, 3},
        {"end date before start date", false, false, now, now.addDays(-1), ok, 1},
        {"same date, end time before start time", false, false, now, now.addSecs(-60), ok, 2},
        {"with Now the start is the current time", false, true, now.addDays(-5), now.addSecs(60), ok, 0},
        {"Forever skips the dates", true, false, now, now.addDays(-3), ok, 0},
        {"bare default name", true, false, now, now, QStringLiteral(".\\FileName"), 4},
        {"empty path", true, false, now, now, QString(), 5},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.legend);
        // With startNow the start becomes now, so a start five days back with an end 60 s ahead
        // passes; with untilForever the end is not checked, but the path still is.
        EXPECT_EQ(validateRecordingSchedule(r.untilForever, r.startNow, now, r.start, r.end, r.path), r.code);
    }
    EXPECT_EQ(kRecordingPeriods[3], 7200) << "\"2 hours\"";
}

TEST(ReplayFile, LinesGetCrLfWithoutLosingCharacters) {
    struct Row {
        const char* legend;
        QByteArray in, out;
    };
    const Row rows[] = {
        {"CR LF kept", "$GPGGA*00\r\n", "$GPGGA*00\r\n"},
        {"LF alone becomes CR LF", "$GPGGA*00\n", "$GPGGA*00\r\n"},
        {"last line without line end keeps its last character", "$GPGGA*00", "$GPGGA*00\r\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.legend);
        // A lone LF becomes CR LF, and a line without a line end gets CR LF after its last
        // character.
        EXPECT_EQ(ReplayFile::withLineEnd(r.in), r.out);
    }
    QTemporaryDir dir;
    const QString path = dir.path() + "/log.txt";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file holds "one" with CR LF, an empty CR LF line, 250 x characters ended by LF, and
    // "last" with no line end; readLine returns the x line as 199 and then 51 characters, the
    // second part with its LF, and "last" without a line end, then nothing.
    f.write("one\r\n\r\n" + QByteArray(250, 'x') + "\nlast");
    f.close();
    ReplayFile replay;
    ASSERT_TRUE(replay.open(path));
    EXPECT_EQ(replay.readLine().value(), QByteArray("one\r\n"));
    EXPECT_EQ(replay.readLine().value(), QByteArray("\r\n"));
    EXPECT_EQ(replay.readLine().value().size(), 199) << "a line is read in pieces of 199 characters";
    EXPECT_EQ(replay.readLine().value(), QByteArray(51, 'x') + "\n");
    EXPECT_EQ(replay.readLine().value(), QByteArray("last"));
    EXPECT_FALSE(replay.readLine().has_value());
}

}  // namespace
}  // namespace corvane
