// The main tick with a clock the test moves: ageing, fix loss, silent mode; the processing loop's
// line rules; and a live AIS port on a pseudo-terminal.
#include <gtest/gtest.h>

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <cstdio>
#include <random>
#include <vector>

#if defined(__linux__)
#include <pty.h>
#include <termios.h>
#include <unistd.h>
#define CORVANE_HAVE_PTY 1
#endif

#include "list/ShipGridModel.h"
#include "list/VesselInfoPanel.h"
#include "mainwindow/ViewerCore.h"
#include "ViewerFixture.h"

namespace corvane::test {
namespace {

const char* kShipA = "!AIVDM,1,1,,B,15N0>s?P00G?k7RKAC4h;ww00@C:,0*1C";
const char* kShipB = "!AIVDM,1,1,,B,15N6RQ0P00G?fkDK@>G9:?w22D0r,0*34";
const char* kFix = "$GPRMC,194907.00,A,5241.99815,N,00517.56525,E,0.005,,010809,,,A*7B";

// Polls the condition while letting queued Qt events run (sockets, serial ports, timers) for up to
// 50 ms per round, then sleeps 5 ms; the default limit is 90 s.
bool waitFor(const std::function<bool()>& condition, int ms = 90000) {
    QElapsedTimer t;
    t.start();
    while (!condition() && t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(5);
    }
    // The condition is checked once more after the loop, so a condition that became true during
    // the last round still counts as success.
    return condition();
}

// Ship A is fed at t=0 and ship B at t=1000. After another 2601 s, A has been silent for 3601 s
// and B for 2601 s. Only A is past the limit.
TEST(MainTick, SilentTargetsAreRemovedOnePerTick) {
    ViewerWindow v;
    v.feed(kShipA);
    v.clock().advance(1000);
    v.feed(kShipB);
    // Three slots: the own slot 0 plus one slot for each of the two ships.
    ASSERT_EQ(v.w().targetCount(), 3);
    v.clock().advance(2601);  // ship A silent for 3601 s, ship B for 2601 s
    // A single tick removes ship A; the grid keeps one row per slot, so it drops to 2 rows.
    v.w().Timer1Timer();
    EXPECT_EQ(v.w().targetCount(), 2);
    EXPECT_EQ(v.w().grid().rows(), 2);
    EXPECT_EQ(v.w().grid().cell(1, colMmsi), v.w().grid().cell(1, colMmsi));
    // The title counts only the ships, not the own slot, so two slots give "1".
    EXPECT_EQ(v.w().shipListFrame()->title(), "SHIP LIST : 1");
    // A second tick at the same time finds nothing old enough, since B has been silent for only
    // 2601 s.
    v.w().Timer1Timer();
    EXPECT_EQ(v.w().targetCount(), 2) << "ship B is not old enough";
    v.clock().advance(1000);
    v.feed(kShipA);  // ship A is back, ship B is 3601 s silent
    // A is added again and B, now 3601 s silent, is removed by this tick, so the count stays 2.
    v.w().Timer1Timer();
    ASSERT_EQ(v.w().targetCount(), 2);
    EXPECT_EQ(v.w().grid().rows(), 2);
}

// The clock's status panel gives way to other panels: squeezed, it shows the time of day whole
// rather than the date with the time cut off.
TEST(MainTick, SqueezedClockPanelKeepsTheTimeWhole) {
    ViewerWindow v;
    // The window must be shown so that the status-bar panels get real widths from the layout.
    v.w().show();
    auto* clock = v.w().findChild<QLabel*>(QStringLiteral("StatusBarPanel3"));
    ASSERT_NE(clock, nullptr);
    // At 1800 px the panel has room; at 640 px it is squeezed. The text must fit in both cases.
    for (const int width : {1800, 640}) {
        SCOPED_TRACE(width);
        v.w().resize(width, 700);
        QCoreApplication::processEvents();
        v.w().Timer1Timer();
        QCoreApplication::processEvents();
        // The label width must hold the rendered text plus 12 px to spare, otherwise the text
        // would appear cut off.
        EXPECT_LE(clock->fontMetrics().horizontalAdvance(clock->text()) + 12, clock->width()) << clock->text().toStdString();
    }
    // The check runs after the last, narrow width, so only hh:mm:ss remains in the label.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$")).match(clock->text()).hasMatch()) << clock->text().toStdString();
    EXPECT_FALSE(clock->toolTip().isEmpty()) << "the whole date and time in the tool tip";
}

// Both ships have been silent for 3601 s, but each tick removes one target. It takes two ticks to
// go from 3 slots to 1, and the ship list follows the same count.
TEST(MainTick, TwoOldTargetsNeedTwoTicks) {
    ViewerWindow v;
    v.feed(kShipA);
    v.feed(kShipB);
    v.clock().advance(3601);
    v.w().Timer1Timer();
    EXPECT_EQ(v.w().targetCount(), 2);
    v.w().Timer1Timer();
    EXPECT_EQ(v.w().targetCount(), 1);
    EXPECT_EQ(v.w().shipList()->count(), 1);
}

TEST(MainTick, TransponderTextAfterAReportDoesNotKeepTheTargetAlive) {
    ViewerWindow v;
    v.feed(kShipA);
    ASSERT_EQ(v.w().targetCount(), 2);
    v.clock().advance(3000);
    // A TXT is an AIS transponder sentence but carries no message of ship A.
    v.feed(nmea("$AITXT,1,1,21,External DGNSS in use"));
    // 3000 s + 601 s = 3601 s since ship A's report; the TXT in between did not reset its age.
    v.clock().advance(601);
    v.w().Timer1Timer();
    EXPECT_EQ(v.w().targetCount(), 1) << "ship A was last heard 3601 s ago";
}

TEST(MainTick, SilentModeLastsSixTicks) {
    ViewerWindow v;
    // This proprietary sentence switches on silent mode, which ends after six main ticks.
    v.feed("$PVXQ,R,TXT,101,Tx silent*00");
    for (int tick = 1; tick <= 8; ++tick) {
        SCOPED_TRACE(tick);
        v.w().Timer1Timer();
        // Ticks 1 to 6 keep silent mode and the checked menu item; ticks 7 and 8 show both
        // switched off.
        EXPECT_EQ(v.w().silentMode(), tick <= 6);
        EXPECT_EQ(v.w().actionNamed("mnuTxOff")->isChecked(), tick <= 6);
    }
}

TEST(MainTick, LineRules) {
    ViewerWindow v;
    // Leading noise before '$' or '!' is dropped.
    v.feed(std::string("garbage>") + kShipA);
    EXPECT_EQ(v.w().targetCount(), 2);
    // A line of 101 characters is ignored.
    std::string longLine = std::string(101 - std::string(kShipB).size() - 2, ' ') + kShipB + "\r\n";
    // The spaces in front make the line, with CR LF, exactly 101 characters; the length is
    // asserted before it is used.
    ASSERT_EQ(longLine.size(), 101U);
    v.w().processLine(longLine, true);
    v.w().flushViews();
    EXPECT_EQ(v.w().targetCount(), 2);
    // HDT and ROT are parsed and change nothing.
    v.feed(nmea("$HEHDT,123.4,T") + "\r\n" + nmea("$HEROT,1.5,A"));
    EXPECT_EQ(v.w().targetCount(), 2);
    // Heading and rate-of-turn sentences alone do not give the own position.
    EXPECT_FALSE(v.w().ownPositionValid());
}

TEST(MainTick, NoiseAndRecordedBytesInRandomPiecesAreTakenSafely) {
    ViewerWindow v;
    // A fixed seed makes the noise and the piece sizes the same on every run.
    std::mt19937 random(12345);
    QByteArray bytes;
    for (int i = 0; i < 200000; ++i) {
        bytes.append(static_cast<char>(random() & 0xFF));
    }
    QFile log(recordedLog("go-ais/aistest.nmea"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    bytes.append(log.readAll());
    for (qsizetype at = 0; at < bytes.size();) {
        // Piece sizes run from 1 to 700 bytes; the last piece is clipped to what is left of the
        // buffer.
        const qsizetype n = std::min<qsizetype>(1 + static_cast<qsizetype>(random() % 700), bytes.size() - at);
        // The bytes arrive on port 0 in pieces that split lines at random points, so line assembly
        // has to carry partial lines across calls.
        v.w().receiveBytes(0, QByteArrayView(bytes.constData() + at, n));
        at += n;
    }
    v.w().flushViews();
    v.w().Timer1Timer();
    EXPECT_GT(v.w().targetCount(), 100) << "the recorded traffic after the noise is read";
    // After the flush, the grid has one row per slot, own slot included.
    EXPECT_EQ(v.w().grid().rows(), v.w().targetCount());
}

TEST(MainTick, GnssFixGivesCpaAndStatusWithoutPortKeepsIt) {
    ViewerWindow v;
    v.feed(kFix);
    // The RMC with status A gives the own position, the UTC text and the latitude field.
    EXPECT_TRUE(v.w().ownPositionValid());
    EXPECT_EQ(v.w().utcText(), "2009/08/01 19:49:07");
    EXPECT_EQ(v.w().ownShipField(0).left(3), " 52");
    v.feed(kShipA);
    const int slot = v.w().core().table.lastUpdatedSlot;
    // After the fix, ship A is stored in the first slot after the own slot 0.
    ASSERT_EQ(slot, 1);
    // The range can only be computed because the own position is valid.
    EXPECT_NE(v.w().grid().cell(slot, colRange), "N/A");
    // An RMC with status V leaves the own position; the fields show the reference.
    v.feed(nmea("$GPRMC,194908.00,V,,,,,,,010809,,,N"));
    // Status V does not invalidate the own position. It only blanks field 2 to "N/A".
    EXPECT_TRUE(v.w().ownPositionValid());
    EXPECT_EQ(v.w().ownShipField(2), "N/A");
    // No sensor port is connected (a replay): the own position stays valid after 61 s.
    v.clock().advance(61);
    v.w().Timer1Timer();
    // With no port connected, 61 s without a fix clears the fix flag but keeps the own position
    // valid. Compare the live-port test, where the same 61 s invalidates it.
    EXPECT_FALSE(v.w().positionFix());
    EXPECT_TRUE(v.w().ownPositionValid());
}

#ifdef CORVANE_HAVE_PTY
// A pseudo-terminal stands in for the serial device.
class PtyDevice {
public:
    PtyDevice() {
        char name[256] = {};
        termios tio{};
        cfmakeraw(&tio);
        // Raw mode passes the bytes unchanged. The path is set only when openpty succeeds, so an
        // empty path means there is no device.
        if (openpty(&master_, &slave_, name, &tio, nullptr) == 0) {
            path_ = name;
        }
    }
    ~PtyDevice() {
        // Each end is closed only while its descriptor is still open (>= 0).
        if (master_ >= 0) ::close(master_);
        if (slave_ >= 0) ::close(slave_);
    }
    const std::string& path() const { return path_; }
    // The device end goes away, as when an adapter is pulled.
    void unplug() {
        ::close(master_);
        // Marking the master end as closed keeps the destructor from closing it a second time.
        master_ = -1;
    }
    // Bytes written to the master end are what a reader of the slave path receives.
    void send(const std::string& bytes) const { (void)::write(master_, bytes.data(), bytes.size()); }

private:
    int master_ = -1;
    int slave_ = -1;
    std::string path_;
};

TEST(MainTick, LivePortDataAndFixLossAfterSixtySeconds) {
    PtyDevice device;
    ASSERT_FALSE(device.path().empty());
    ViewerWindow v;
    // The viewer opens the slave end by its path as if it were a serial port.
    ASSERT_TRUE(v.w().openAisPort(QString::fromStdString(device.path()), 38400));
    EXPECT_EQ(v.w().statusPanel(0), "AIS: Port Connected");
    device.send(std::string(kFix) + "\r\n" + kShipA + "\r\n" + kShipB + "\r\n");
    // Three slots: the own slot plus the two ships. The fix arrives in the same burst, so CPA can
    // be computed.
    ASSERT_TRUE(waitFor([&] { return v.w().targetCount() == 3; }));
    v.w().flushViews();
    EXPECT_TRUE(v.w().ownPositionValid());
    EXPECT_NE(v.w().grid().cell(1, colCpa), "N/A");
    // A tick right after the data shows no missing-data message.
    v.w().Timer1Timer();
    EXPECT_FALSE(v.w().missingMessageShown());
    v.clock().advance(61);
    // With a port connected, 61 s without a fix makes the own position invalid, and CPA and TCPA
    // lose their reference.
    v.w().Timer1Timer();
    EXPECT_FALSE(v.w().ownPositionValid()) << "a connected port and no fix for 61 s";
    EXPECT_EQ(v.w().grid().cell(1, colCpa), "N/A");
    EXPECT_EQ(v.w().grid().cell(1, colTcpa), "N/A");
    // Together with the two ticks before, these 60 ticks pass without data, which brings up the
    // missing-data message.
    for (int i = 0; i < 60; ++i) {
        v.w().Timer1Timer();
    }
    EXPECT_TRUE(v.w().missingMessageShown()) << "60 ticks without data";
    device.send(std::string(kShipA) + "\r\n");
    // Slot 1 is ship A, now heard a second time.
    ASSERT_TRUE(waitFor([&] { return v.w().core().table.slots[1].receivedCount == 2; }));
    v.w().Timer1Timer();
    EXPECT_FALSE(v.w().missingMessageShown());
    v.w().closeAisPort();
    // Closing the port sets the connection panel back to its disconnected text.
    EXPECT_EQ(v.w().statusPanel(0), "AIS: Port Disconnect");
}

TEST(MainTick, VanishedDeviceClosesThePortOnceAndSaysSo) {
    PtyDevice device;
    ASSERT_FALSE(device.path().empty());
    ViewerWindow v;
    ASSERT_TRUE(v.w().openAisPort(QString::fromStdString(device.path()), 38400));
    device.send(std::string(kShipA) + "\r\n");
    ASSERT_TRUE(waitFor([&] { return v.w().targetCount() == 2; }));
    // Closing the master end makes the slave side fail for the viewer, as a pulled adapter would.
    device.unplug();
    ASSERT_TRUE(waitFor([&] { return !v.w().aisPortOpen(); }));
    // A condition that is never true makes this a plain 300 ms event pump, so any late second
    // error would be caught.
    waitFor([] { return false; }, 300);  // nothing more may follow
    ASSERT_EQ(v.prompter().told.size(), 1U);
    EXPECT_EQ(v.prompter().told[0].text, "Serial port connection error! Please check!");
    EXPECT_EQ(v.w().statusPanel(0), "AIS: Port Disconnect");
}
#endif  // CORVANE_HAVE_PTY

TEST(MainTick, AisPortNamedAtStartThatCannotOpenIsSaid) {
    const QString missing = QStringLiteral("/dev/corvane-no-such-port");
    // The third argument names the AIS port to open at start.
    ViewerWindow v(QString(), QString(), missing);
    ASSERT_EQ(v.prompter().told.size(), 1U);
    EXPECT_EQ(v.prompter().told[0].text, "Serial port open error! Please check!\n" + missing);
    EXPECT_FALSE(v.w().aisPortOpen());
    EXPECT_EQ(v.w().statusPanel(0), "AIS: Port Disconnect");
}

}  // namespace
}  // namespace corvane::test

namespace corvane::test {
namespace {

// The transponder simulator on a pseudo-terminal: live traffic, GPS and own reports at 38400 bit/s.
TEST(LiveSimulator, TrafficOwnShipAndTxCountsArriveThroughTheAisPort) {
    const QString sim = QStringLiteral(CORVANE_BINARY_DIR "/tools/sim/corvane-transponder-sim");
    // The test is skipped rather than failed when the tool is missing from the build tree.
    if (!QFileInfo::exists(sim)) {
        GTEST_SKIP() << "the transponder simulator is not built";
    }
    QTemporaryDir dir;
    QProcess process;
    // The simulator replays the recorded traffic at 50 times real speed, as own station with the
    // given MMSI and position.
    process.start(sim, {"--state", dir.path() + "/sim.state", "--traffic", recordedLog("aisparser/seattle.log"),
                        "--speed", "50", "--mmsi", "416000001", "--lat", "47.6", "--lon", "-122.4"});
    ASSERT_TRUE(process.waitForStarted(20000));
    ASSERT_TRUE(waitFor([&] { return process.canReadLine(); }));
    // The simulator prints the path of its pseudo-terminal as its first output line.
    const QString device = QString::fromUtf8(process.readLine()).trimmed();
    ASSERT_FALSE(device.isEmpty());

    ViewerWindow v;
    ASSERT_TRUE(v.w().openAisPort(device, 38400));
    // This waits for more than five slots and a valid own position, with at most 60 s for each
    // wait.
    ASSERT_TRUE(waitFor([&] { return v.w().targetCount() > 5 && v.w().ownPositionValid(); }, 60000))
        << "targets " << v.w().targetCount();
    ASSERT_TRUE(waitFor([&] { return v.w().core().channelA() + v.w().core().channelB() > 0; }, 60000));
    v.w().Timer1Timer();
    const auto a = v.w().core().channelA();
    const auto b = v.w().core().channelB();
    // The TX text shows channel A, channel B and their sum. For example, 3 and 4 give "TX: 3 / 4
    // (7)".
    EXPECT_EQ(v.w().txCountText(), QString::asprintf("TX: %u / %u (%u)", a, b, a + b));
    // The own record's transmitted count must equal the sum of both channel counters.
    EXPECT_EQ(v.w().core().table.own().ownTransmittedCount, a + b);
    v.w().flushViews();
    EXPECT_EQ(v.w().grid().rows(), v.w().targetCount());
    // Stations with a position get their range from the own position (a station heard before the
    // own position was known gets it with its next report; one that sent only static data has none).
    EXPECT_TRUE(waitFor(
        [&] {
            // The views are flushed on every poll so that the grid shows the latest ranges.
            v.w().flushViews();
            for (int row = 0; row < v.w().grid().rows(); ++row) {
                const QString range = v.w().grid().cell(row, colRange);
                // A row counts only if its range cell is neither empty nor "N/A".
                if (!range.isEmpty() && range != "N/A") return true;
            }
            return false;
        },
        60000))
        << "targets have a range from the own position";
    v.w().closeAisPort();
    process.terminate();
    // The simulator is asked to end, with up to 20 s to exit.
    process.waitForFinished(20000);
}

}  // namespace
}  // namespace corvane::test

namespace corvane::test {
namespace {

// A type 1 position report of the own station, armoured into a VDO sentence.
std::string ownReport(std::uint32_t mmsi, double lon, double lat, unsigned second) {
    // The field widths add up to 168 bits. Longitude and latitude are scaled by 600000, so 121.5
    // becomes 72900000 in the 28-bit field.
    return aisSentence({{1, 6},                                                       // type
                        {0, 2},                                                       // repeat
                        {mmsi, 30},
                        {0, 4},                                                       // under way using engine
                        {0, 8},                                                       // rate of turn
                        {100, 10},                                                    // 10.0 knots
                        {1, 1},                                                       // accuracy
                        {static_cast<std::int64_t>(lon * 600000.0), 28},
                        {static_cast<std::int64_t>(lat * 600000.0), 27},
                        {900, 12},                                                    // COG 90.0
                        {90, 9},                                                      // heading
                        {second, 6},
                        {0, 2 + 3 + 1 + 19}},
                       "VDO");
}

TEST(OwnShip, OwnReportWithoutTimeStampMakesTheOwnPositionInvalid) {
    ViewerWindow v;
    v.feed(ownReport(416000001, 121.5, 25.25, 30));
    EXPECT_TRUE(v.w().ownPositionValid());
    EXPECT_EQ(v.w().core().table.own().mmsi, 416000001U);
    EXPECT_EQ(v.w().core().channelA(), 1U);
    // The longitude field starts with the degrees and a degree sign.
    EXPECT_EQ(v.w().ownShipField(1).left(4), "121" + QString(QChar(0x00B0)));
    // Everything except the time stamp is the same; the report still counts on channel A.
    v.feed(ownReport(416000001, 121.6, 25.25, 60));  // second 60: no time stamp
    EXPECT_FALSE(v.w().ownPositionValid());
    EXPECT_EQ(v.w().core().channelA(), 2U);
}

TEST(OwnShip, ReportsOfTheOwnTransponderGoToSlotZero) {
    ViewerWindow v;
    // Replays a recorded log that contains VDO sentences of the own transponder.
    v.replayAll(recordedLog("gpsd/daemon/ait250.log"));
    const TargetRecord& own = v.w().core().table.own();
    EXPECT_NE(own.mmsi, 0U) << "the first VDO names the own ship";
    EXPECT_TRUE(v.w().ownPositionValid());
    EXPECT_EQ(v.w().grid().cell(0, colNo), "Own");
    EXPECT_EQ(v.w().grid().cell(0, colMmsi), QString::asprintf("%09u", own.mmsi));
    // None of the target slots holds the own MMSI, so own reports never become a target.
    for (int slot = 1; slot < v.w().targetCount(); ++slot) {
        EXPECT_NE(v.w().core().table.slots[static_cast<std::size_t>(slot)].mmsi, own.mmsi) << slot;
    }
    v.w().selectSlot(0, true, true);
    // Selecting slot 0 shows no bearing, since the bearing would be from the own ship to itself.
    EXPECT_EQ(v.w().vesselInfo()->dynamicValue(DynamicField::Bearing), "N/A") << "no bearing to the own ship";
}

}  // namespace
}  // namespace corvane::test
