// Replay, export, the message log, recording of received bytes, and the settings file through the window.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "recording/AutoSavingWindow.h"
#include "recording/ShipListExport.h"
#include "chart/ChartPage.h"
#ifdef CORVANE_HAVE_CHART
#include "chart/ChartWidget.h"
#endif
#include "IniFile.h"
#include "messagelog/MessageLogWindow.h"
#include "list/ShipGridModel.h"
#include "mainwindow/ViewerCore.h"
#include "ViewerFixture.h"

namespace corvane::test {
namespace {

// A file that cannot be opened reads as empty, so a missing export shows up as failed content
// checks.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Fields of one CSV line (RFC 4180 quoting).
QList<QByteArray> csvFields(const QByteArray& line) {
    // Commas split fields only outside quotes; a quote outside quotes starts quoting and is not
    // kept.
    QList<QByteArray> fields;
    QByteArray field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one literal quote: "a""b" gives a"b.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.append(field);
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field is kept even when empty, so a,b, gives three fields with an empty third; the
    // tests use this to see the closing comma.
    fields.append(field);
    return fields;
}

// The result of open is not checked; the path is returned either way.
QString writeLog(const QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
    const QString path = dir.path() + "/" + name;
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// Three Class A position reports of three ships (Seattle traffic).
const QByteArray kThreeShips =
    "!AIVDM,1,1,,B,15N0>s?P00G?k7RKAC4h;ww00@C:,0*1C\r\n"
    "!AIVDM,1,1,,B,15N6RQ0P00G?fkDK@>G9:?w22D0r,0*34\r\n"
    "!AIVDM,1,1,,B,15P5TL3w@0G@0eJK@rM7pFo00T10,0*7F\r\n";

TEST(ReplayExport, ExportOfOwnShipAndThreeTargetsHasFiveLines) {
    ViewerWindow v;
    QTemporaryDir dir;
    v.replayAll(writeLog(dir, "three.txt", kThreeShips));
    // Four targets: the own ship plus the three reported ships.
    ASSERT_EQ(v.w().targetCount(), 4);
    const QString csv = dir.path() + "/ships.csv";
    v.prompter().fileNames = {csv};
    v.w().mnuExportClick();
    const QList<QByteArray> lines = readFile(csv).split('\n');
    ASSERT_EQ(lines.size(), 6);  // five lines and the empty rest after the last line end
    EXPECT_TRUE(lines[5].isEmpty());
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // Splitting on LF leaves the CR of each CR LF, so every line ends with a comma followed by
        // CR.
        EXPECT_TRUE(lines[i].endsWith(",\r"));
    }
    // The byte-order mark first, so spreadsheet programs read the file as UTF-8; the units are in
    // the titles.
    EXPECT_TRUE(lines[0].startsWith("\xEF\xBB\xBFNO,MMSI,CLASS,RX COUNT,MSG #,NAME,CALLSIGN,RANGE (nm),"
                                    "BEARING (\xC2\xB0),SOG (kn),COG (\xC2\xB0),HEADING (\xC2\xB0),CPA (nm),TCPA (min),"
                                    "LAT (\xC2\xB0),LON (\xC2\xB0),ROT (\xC2\xB0/min),LENGTH (m),BEAM (m),"))
        << lines[0].constData();
    EXPECT_EQ(readFile(csv).count("\xEF\xBB\xBF"), 1);
    // The first data line is the own ship, with Own in the number cell and an all-zero MMSI.
    EXPECT_TRUE(lines[1].startsWith("Own,000000000,"));
    // The first target's line: number 1, the grid's MMSI, class [A], RX COUNT 1 and MSG # 1.
    EXPECT_TRUE(lines[2].startsWith("1," + v.w().grid().cell(1, colMmsi).toLatin1() + ",[A],1,1,"))
        << lines[2].constData();
    // Every line is 23 cells each followed by a comma; texts holding commas stay one cell.
    for (int i = 0; i < 5; ++i) {
        const QList<QByteArray> fields = csvFields(lines[i].chopped(1));
        // chopped(1) drops the CR; the closing comma adds one empty field after the kGridColumns
        // cells.
        ASSERT_EQ(fields.size(), kGridColumns + 1) << lines[i].constData();
        EXPECT_TRUE(fields.back().isEmpty());
        if (i >= 2) {
            EXPECT_EQ(QString::fromUtf8(fields[colCargo]), v.w().grid().cell(i - 1, colCargo).trimmed());
        }
    }
    EXPECT_TRUE(readFile(csv).contains("\xC2\xB0")) << "the degree sign is written in UTF-8";
}

// Numbers stand alone in their cells: a spreadsheet calculates with them. Each matches the grid's
// value, positions are decimal degrees rounded from the grid's minutes, a value not available is
// an empty cell, and words like "Pass" stay words.
TEST(ReplayExport, NumbersInTheirColumnsAndUnitsInTheTitles) {
    ViewerWindow v;
    v.feed(rmcAt(5.0, 52.0));
    v.feed(positionReport(244000001, 5.1, 52.05));
    v.feed(positionReport(244000002, -0.5, -33.25));  // south and west
    QTemporaryDir dir;
    const QString csv = dir.path() + "/numbers.csv";
    ASSERT_TRUE(v.w().exportShipList(csv));
    const QList<QByteArray> lines = readFile(csv).split('\n');
    // The titles, one line per target, and the empty rest after the last line end.
    ASSERT_EQ(lines.size(), v.w().targetCount() + 2);
    const int numeric[] = {colRange, colBearing, colSog, colCog, colHeading, colCpa, colTcpa, colLat, colLon, colLength, colBeam};
    int numbers = 0;
    int empties = 0;
    for (int row = 0; row < v.w().targetCount(); ++row) {
        // Grid row 0 is the own ship; its CSV line is row + 1 because of the title line.
        const QList<QByteArray> fields = csvFields(lines[row + 1].chopped(1));
        ASSERT_EQ(fields.size(), kGridColumns + 1);
        for (const int c : numeric) {
            SCOPED_TRACE(testing::Message() << "row " << row << " column " << c << ": " << fields[c].constData());
            const QString cell = v.w().grid().cell(row, c).trimmed();
            const QString written = QString::fromUtf8(fields[c]);
            // A grid N/A becomes an empty cell.
            if (cell == QLatin1String("N/A")) {
                EXPECT_TRUE(written.isEmpty());
                ++empties;
                continue;
            }
            bool ok = false;
            const double value = written.toDouble(&ok);
            // A cell that does not parse as a number must repeat the grid's text, such as Pass.
            if (!ok) {
                EXPECT_EQ(written, cell) << "a word stays a word";
                continue;
            }
            ++numbers;
            EXPECT_FALSE(written.contains(' '));
            if (c == colLat || c == colLon) {
                // the grid's degrees and minutes, to six decimals of a degree
                const QString minutes = cell.section(QChar(0x00B0), 1).section('\'', 0, 0);
                double expected = cell.section(QChar(0x00B0), 0, 0).toDouble() + minutes.toDouble() / 60.0;
                // Degrees before the degree sign plus minutes up to the apostrophe divided by 60,
                // negated for S or W: 33 and 15 minutes S give -33.25, written as -33.250000.
                if (cell.endsWith('S') || cell.endsWith('W')) expected = -expected;
                EXPECT_EQ(written, QString::number(expected, 'f', 6));
            } else {
                // Other numbers are the grid text cut before its unit: its first space-separated
                // part, with the degree sign and m removed, must give the same value.
                EXPECT_TRUE(cell.startsWith(written)) << "the grid's number without its unit";
                EXPECT_NEAR(value, cell.section(' ', 0, 0).remove(QChar(0x00B0)).remove('m').toDouble(), 1e-9);
            }
        }
    }
    EXPECT_GT(numbers, 15);
    EXPECT_GT(empties, 0) << "the own ship's range and CPA are not available";
    // slotOf gives the grid row of MMSI 244000002; it is above 0 because row 0 is the own ship.
    const int south = slotOf(v.w().core().table, 244000002);
    ASSERT_GT(south, 0);
    const QList<QByteArray> southFields = csvFields(lines[south + 1].chopped(1));
    EXPECT_TRUE(southFields[colLat].startsWith("-33.25")) << southFields[colLat].constData();
    EXPECT_TRUE(southFields[colLon].startsWith("-0.5")) << southFields[colLon].constData();
}

TEST(ReplayExport, ExportOfRecordedTrafficKeepsEveryCellInItsColumn) {
    ViewerWindow v;
    v.replayAll(recordedLog("go-ais/aistest.nmea"));
    QTemporaryDir dir;
    const QString csv = dir.path() + "/sample.csv";
    ASSERT_TRUE(v.w().exportShipList(csv));
    const QList<QByteArray> lines = readFile(csv).split('\n');
    ASSERT_EQ(lines.size(), v.w().targetCount() + 2);
    int cellsWithComma = 0;
    for (int i = 0; i + 1 < lines.size(); ++i) {
        SCOPED_TRACE(lines[i].constData());
        const QList<QByteArray> fields = csvFields(lines[i].chopped(1));
        ASSERT_EQ(fields.size(), kGridColumns + 1);
        // Every data cell must equal what exportedValue makes of the grid cell, with N/A as the
        // not-available text; the outer loop stops before the empty rest after the last line end.
        for (int c = 0; c < kGridColumns; ++c) {
            if (i > 0) {
                EXPECT_EQ(QString::fromUtf8(fields[c]), exportedValue(c, v.w().grid().cell(i - 1, c), QStringLiteral("N/A")));
            }
            // Cells holding commas still left the field count right above, so quoting kept each of
            // them in one column.
            cellsWithComma += fields[c].contains(',') ? 1 : 0;
        }
    }
    EXPECT_GT(cellsWithComma, 0) << "the log has ship types or cargo texts with commas";
}

TEST(ReplayExport, ReplayPausesContinuesAndStopsAtTheEnd) {
    ViewerWindow v;
    QTemporaryDir dir;
    // A replayed CR LF alone is skipped; the last line has no line end and still counts.
    const QString log = writeLog(dir, "log.txt", "\r\n" + kThreeShips.left(kThreeShips.size() - 2));
    v.prompter().fileNames = {log};
    v.w().mnuPlayLogClick();
    // Starting a replay sets play state 2 and pause state 1, shows the pause item and renames the
    // play item.
    ASSERT_EQ(v.w().replayPlayState(), 2);
    EXPECT_EQ(v.w().replayPauseState(), 1);
    EXPECT_TRUE(v.w().actionNamed("mnuPauseLog")->isVisible());
    EXPECT_EQ(v.w().actionNamed("mnuPlayLog")->text(), "Stop Replay (&P)");
    v.w().TimerPlayLogTimer();  // the empty line
    v.w().TimerPlayLogTimer();  // first ship
    // The own ship and the first replayed ship; the first two ticks read one line each.
    EXPECT_EQ(v.w().targetCount(), 2);
    v.w().mnuPauseLogClick();
    EXPECT_EQ(v.w().replayPauseState(), 2);
    EXPECT_EQ(v.w().actionNamed("mnuPauseLog")->text(), "Continue Play (&O)");
    for (int i = 0; i < 5; ++i) {
        v.w().TimerPlayLogTimer();
    }
    EXPECT_EQ(v.w().targetCount(), 2) << "paused";
    v.w().mnuPauseLogClick();
    // With settings().playLog at 5 a single tick reads both remaining ships and reaches the end of
    // the file, which sets play state 0 and restores the menu texts.
    v.w().settings().playLog = 5;
    v.w().TimerPlayLogTimer();  // the other two ships, then the end of the file
    EXPECT_EQ(v.w().targetCount(), 4) << "the last line kept its last character";
    EXPECT_EQ(v.w().replayPlayState(), 0);
    EXPECT_FALSE(v.w().actionNamed("mnuPauseLog")->isVisible());
    EXPECT_EQ(v.w().actionNamed("mnuPlayLog")->text(), "Replay Log > (&P)");
}

TEST(ReplayExport, UnreadableLogIsReportedAndMissingLogIsNot) {
    ViewerWindow v;
    // A missing file fails without any message, while a folder fails with exactly one message
    // naming its path.
    EXPECT_FALSE(v.w().startReplay("/nonexistent/none.txt"));
    EXPECT_TRUE(v.prompter().told.empty());
    // A folder exists but cannot be read as a log, whatever the rights of the user.
    QTemporaryDir dir;
    const QString locked = dir.path() + "/folder.txt";
    ASSERT_TRUE(QDir().mkpath(locked));
    EXPECT_FALSE(v.w().startReplay(locked));
    ASSERT_EQ(v.prompter().told.size(), 1U);
    EXPECT_EQ(v.prompter().told[0].text, "Log File:" + locked + " fail to open!");
}

TEST(ReplayExport, MessageLogShowsReceivedLinesAndSavesThemAsTheNextReplay) {
    ViewerWindow v;
    TfrmMessageLog* log = v.w().messageLog();
    log->setLogEnabled(true);
    // Bytes as a port delivers them: split lines, NUL bytes, an over-long line.
    v.w().receiveBytes(0, QByteArray("!AIVDM,1,1,,B,15N0>s?P00G?k7RK"));
    // Length 20 also takes the literal's terminating NUL, so the next line starts with a NUL byte.
    v.w().receiveBytes(0, QByteArray("AC4h;ww00@C:,0*1C\r\n", 20));
    // Eleven bytes: "$GPGGA,", a NUL, "1" and CR LF; then 90 x characters and CR LF.
    v.w().receiveBytes(0, QByteArray("$GPGGA,\0" "1\r\n", 11) + QByteArray(90, 'x') + "\r\n");
    v.w().flushViews();
    EXPECT_EQ(v.w().targetCount(), 2);
    // The report split over two calls is one line, both NUL bytes are gone from the GGA line, and
    // the lines are joined by LF; the two targets are the own ship and that one report.
    EXPECT_EQ(log->memoText(), "!AIVDM,1,1,,B,15N0>s?P00G?k7RKAC4h;ww00@C:,0*1C\n$GPGGA,1\n" + QString(90, 'x'));
    QTemporaryDir dir;
    const QString saved = dir.path() + "/debug.txt";
    v.prompter().fileNames = {saved};
    EXPECT_EQ(log->btnSaveClick(), saved);
    // The saved file turns the memo's LF line ends into CR LF.
    EXPECT_TRUE(readFile(saved).startsWith("!AIVDM,1,1,,B,15N0>s?P00G?k7RKAC4h;ww00@C:,0*1C\r\n$GPGGA,1\r\n"));
    // The saved file is the next replay; no file dialog is needed.
    v.w().mnuPlayLogClick();
    EXPECT_EQ(v.w().replayPlayState(), 2);
    // Clearing asks first.
    v.prompter().answers = {false, true};
    log->btnClearClick();
    EXPECT_FALSE(log->memoText().isEmpty());
    log->btnClearClick();
    EXPECT_TRUE(log->memoText().isEmpty());
    EXPECT_EQ(v.prompter().asked.back().text, "Are you sure to clear log?");
}

TEST(ReplayExport, AutoSavingRecordsReceivedBytesInTimedFiles) {
    ViewerWindow v;
    auto* window = v.w().autoSavingWindow();
    v.w().mnuAutoSavingClick();
    window->pathEdit()->setText(v.dataDir() + "/rec");
    window->periodBox()->setCurrentIndex(0);  // 10 mins
    window->nowBox()->setChecked(true);
    window->foreverBox()->setChecked(true);
    window->enabledBox()->setChecked(true);
    // With Now and Forever checked no dates are needed; OK enables the recorder, and the next
    // Timer1Timer opens the first file at the fixture clock's time, 10:00:00.
    ASSERT_TRUE(window->btnOkClick());
    EXPECT_TRUE(v.w().recorder().enabled());
    v.w().Timer1Timer();
    ASSERT_TRUE(v.w().recorder().isOpen());
    const QByteArray raw = "!AIVDM,1,1,,B,15N0>s?P00G?k7RKAC4h;ww00@C:,0*1C\r\n$GP\0GGA\r\n";
    v.w().receiveBytes(0, raw);
    // 600 s later the 10-minute period is over and a second file opens, named 10:10:00.
    v.clock().advance(600);
    v.w().Timer1Timer();
    const QStringList files = QDir(v.dataDir()).entryList({"rec*.txt"}, QDir::Files, QDir::Name);
    ASSERT_EQ(files, (QStringList{"rec20260307_100000.txt", "rec20260307_101000.txt"}));
    EXPECT_EQ(readFile(v.dataDir() + "/" + files[0]), raw) << "bytes as read, before line assembly";
}

TEST(ReplayExport, AutoSavingWindowRefusesBadSettings) {
    ViewerWindow v;
    auto* window = v.w().autoSavingWindow();
    window->pathEdit()->setText(QString());
    window->foreverBox()->setChecked(true);
    // An empty path is refused: the summary shows the Status5 text and one message is told.
    EXPECT_FALSE(window->btnOkClick());
    EXPECT_EQ(window->summary(), v.w().texts().text("AUTOSAVING_WINDOW", "Status5"));
    ASSERT_EQ(v.prompter().told.size(), 1U);
    window->pathEdit()->setText(v.dataDir() + "/rec");
    window->enabledBox()->setChecked(false);
    // With a valid path but Enabled unchecked, OK asks a question; answering false returns false
    // and leaves the recorder disabled.
    v.prompter().answers = {false};
    EXPECT_FALSE(window->btnOkClick()) << "not enabled, and the question was cancelled";
    EXPECT_FALSE(v.w().recorder().enabled());
}

TEST(ReplayExport, SettingsWrittenOnCloseAndReadAtTheNextStart) {
    QTemporaryDir data;
    {
        ViewerWindow v(data.path());
        // A fresh data folder gives a CPA limit of 5.
        EXPECT_EQ(v.w().settings().cpaLimit, 5);
        v.w().settings().playLog = 7;
        // Language 1 switches the texts, so the exit question and the menu item checked below
        // appear in that language.
        v.w().ApplyLanguage(1);
        // The last own position becomes the next start position.
        v.feed("$GPRMC,194907.00,A,5241.99815,N,00517.56525,E,0.005,,010809,,,A*7B");
        v.prompter().answers = {false};
        v.w().close();
        EXPECT_TRUE(v.w().isVisible()) << "Cancel keeps the window open";
        EXPECT_EQ(v.prompter().asked.back().text, "確定要結束嗎?");
        v.close();
        EXPECT_FALSE(v.w().isVisible());
    }
    const IniFile ini((data.path() + "/CorvaneAisViewer.ini").toStdString());
    ASSERT_TRUE(ini.loaded());
    // The settings file in the data folder holds the changed PlayLog and Language, the TCPA limit
    // of 10 that was never changed, and the own latitude.
    EXPECT_EQ(ini.readInteger("VIEW", "PlayLog", 0), 7);
    EXPECT_EQ(ini.readInteger("VIEW", "Language", 0), 1);
    EXPECT_EQ(ini.readInteger("CPA", "TCPA", 0), 10);
    // The RMC latitude 5241.99815 N is 52 degrees plus 41.99815 / 60, about 52.69997.
    EXPECT_NEAR(ini.readFloat("OWN_SHIP", "Lat", 0), 52.69997, 1e-4);
    ViewerWindow again(data.path());
    // A new window on the same folder reads those values back.
    EXPECT_EQ(again.w().settings().playLog, 7);
    EXPECT_EQ(again.w().settings().language, 1);
    EXPECT_EQ(again.w().actionNamed("mnuExit")->text(), "結束(&X)");
    // The last run's position is where the chart opens, not a position of this run: until a fix
    // the panel says there is none.
    EXPECT_EQ(again.w().ownShipField(0), "N/A");
#ifdef CORVANE_HAVE_CHART
    EXPECT_NEAR(again.w().chartPage()->chart()->chart().centre().lat, 52.69997, 1e-4)
        << "the chart opens at the last own position";
#endif
}

}  // namespace
}  // namespace corvane::test
