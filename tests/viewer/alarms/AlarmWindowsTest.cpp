// The safety functions in the real main window under the offscreen platform: the AIS MOB alarm
// from a report to Silence and ageing, the device dialog's checks, safety messages into the alert,
// the in-box and AlarmList.txt, CPA limits and the audible CPA alarm, friends, monitored ships,
// distress devices and the target capacity; and the whole path from the transponder simulator.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QScreen>
#include <QToolButton>

#include <functional>
#include <string>

#include "alarms/AlarmDesk.h"
#include "alarms/AlarmWindows.h"
#include "alarms/AlertHistoryWindow.h"
#include "alarms/DangerousTargetsWindow.h"
#include "chart/ChartPage.h"
#include "list/ShipGridModel.h"
#include "selection/ShipGridOrder.h"
#include "mob/MobDeviceEditDialog.h"
#include "mob/MobListWindow.h"
#include "sound/QtSoundOutput.h"
#include "safety/SrmWindows.h"
#include "mainwindow/ViewerCore.h"
#include "EventWait.h"
#include "ViewerFixture.h"
#ifdef CORVANE_HAVE_CHART
#include "chart/ChartWidget.h"
#include "chart/TPaintChart.h"
#endif

namespace corvane::test {
namespace {

// Exercises the viewer's alarm and safety features from start to finish. Each test builds a
// ViewerWindow on a temporary folder, feeds it NMEA and AIS sentences encoded by the helpers
// below, advances the fixture clock and calls the timer handlers by hand, then reads back windows,
// sound state and the files the viewer writes there. The helpers pack AIS messages 1, 12 and 14
// field by field into armoured sentences, so positions, speeds and texts can be chosen freely.
// Modal dialogs are driven by actions queued with onNextDialog before the call that opens them,
// since that call blocks in the dialog's own event loop. Time passes only when a test advances the
// clock, so boundaries such as the 18-minute ageing are exact to the second.
const char* kFix = "$GPRMC,194907.00,A,5241.99815,N,00517.56525,E,0.005,,010809,,,A*7B";
// The own position of kFix in decimal degrees. Tests place targets at offsets from it, and the MOB
// test expects a device reported without a position to take this latitude.
constexpr double kOwnLat = 52.6999692;
constexpr double kOwnLon = 5.2927542;

// Runs `act` on the next modal dialog once its event loop runs.
void onNextDialog(std::function<void(QDialog*)> act) {
    // A zero-delay single shot runs when the event loop next turns, and that happens inside the
    // modal dialog's exec(), when the dialog is already the active modal widget. So the caller
    // must queue it before the call that opens the dialog. If no modal dialog is active at that
    // moment, the action is dropped without a word.
    QTimer::singleShot(0, [act = std::move(act)] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (d != nullptr) {
            act(d);
        }
    });
}

// Turns text into six-bit AIS characters, one 6-bit field each: codes from 64 up lose 64, others
// keep their code. So 'A' (65) becomes 1, a space (32) stays 32 and '5' (53) stays 53, each within
// six bits.
std::vector<AisField> sixBitText(const std::string& text) {
    std::vector<AisField> f;
    for (char c : text) {
        f.push_back({c >= 64 ? c - 64 : c, 6});
    }
    return f;
}

// Writes every field most significant bit first, pads to whole six-bit groups, armours each group
// and puts the payload into a single-fragment sentence with the chosen formatter, passed through
// nmea. A type field {1, 6} gives bits 000001, value 1, character '1'.
std::string build(std::vector<AisField> fields, const char* formatter = "VDM") {
    // aisSentence takes an initializer list; build the armoured sentence from the same rules.
    std::vector<bool> bits;
    for (const AisField& f : fields) {
        // Bits are taken from width-1 down to 0, so a value wider than its field keeps only its
        // low bits. A negative longitude likewise keeps the low bits of its two's complement form,
        // which is how a signed 28-bit field is filled.
        for (int i = f.width - 1; i >= 0; --i) bits.push_back(((f.value >> i) & 1) != 0);
    }
    while (bits.size() % 6 != 0) bits.push_back(false);
    std::string payload;
    for (std::size_t i = 0; i < bits.size(); i += 6) {
        int v = 0;
        for (std::size_t j = 0; j < 6; ++j) v = (v << 1) | (bits[i + j] ? 1 : 0);
        // Armouring maps 0–39 onto '0'..'W' and 40–63 onto '`'..'w', skipping the characters in
        // between. Neither range holds a comma, which addressedSafetyParts relies on when it cuts
        // the payload out.
        payload += static_cast<char>(v < 40 ? v + 48 : v + 56);
    }
    return nmea(std::string("!AI") + formatter + ",1,1,,A," + payload + ",0");
}

// Fields of AIS message 1 in order: type 1, repeat 0, MMSI, navigational status, rate of turn 0,
// speed in tenths of a knot, accuracy 1, longitude and latitude in ten-thousandths of a minute,
// course in tenths of a degree, heading 511 (not available), second 30, and 25 zero bits to make
// 168. VDO marks the report as the own ship's.
std::string positionReport(std::uint32_t mmsi, int status, double lat, double lon, double sogKnots, double cog,
                           const char* formatter = "VDM") {
    // The + 0.5 rounds speed and course to the nearest tenth for the non-negative values used
    // here: 12 kn gives 120. Positions go through llround, so 5.25° becomes 3150000 and −3.2512°
    // rounds to −1950720.
    return build({{1, 6}, {0, 2}, {mmsi, 30}, {status, 4}, {0, 8},
                  {static_cast<std::int64_t>(sogKnots * 10 + 0.5), 10}, {1, 1},
                  {static_cast<std::int64_t>(std::llround(lon * 600000.0)), 28},
                  {static_cast<std::int64_t>(std::llround(lat * 600000.0)), 27},
                  {static_cast<std::int64_t>(cog * 10 + 0.5), 12}, {511, 9}, {30, 6}, {0, 25}},
                 formatter);
}

// AIS message 12: type, repeat, source MMSI, sequence number 0, destination MMSI, retransmit flag
// and a spare bit, 72 header bits in all, then the six-bit text. build always puts it into one
// sentence, however long the text.
std::string addressedSafety(std::uint32_t from, std::uint32_t to, const std::string& text) {
    std::vector<AisField> f{{12, 6}, {0, 2}, {from, 30}, {0, 2}, {to, 30}, {0, 1}, {0, 1}};
    for (const AisField& t : sixBitText(text)) f.push_back(t);
    return build(f);
}

// An addressed safety message of any length, cut into as many sentences as its payload needs.
std::vector<std::string> addressedSafetyParts(std::uint32_t from, std::uint32_t to, const std::string& text) {
    // The same message-12 header as addressedSafety, so a split message carries exactly the
    // payload a single sentence would.
    std::vector<AisField> f{{12, 6}, {0, 2}, {from, 30}, {0, 2}, {to, 30}, {0, 1}, {0, 1}};
    for (const AisField& t : sixBitText(text)) f.push_back(t);
    const std::string one = build(f);
    // The payload starts after the first ",A,". Because the armoured payload holds no comma, the
    // next comma found is the one that ends it.
    const std::size_t start = one.find(",A,") + 3;
    const std::string payload = one.substr(start, one.find(',', start) - start);
    // Ceiling of the payload length over 60. The 113-character VTS text used below gives 72 + 678
    // = 750 bits, or 125 characters, so 3 parts of 60, 60 and 5.
    const std::size_t parts = (payload.size() + 59) / 60;
    std::vector<std::string> out;
    for (std::size_t i = 0; i < parts; ++i) {
        // Every fragment carries the total count, its own number and the same sequential message
        // id 3, which lets a receiver join them. Each fragment is passed through nmea on its own.
        out.push_back(nmea("!AIVDM," + std::to_string(parts) + "," + std::to_string(i + 1) + ",3,A," +
                           payload.substr(i * 60, 60) + ",0"));
    }
    return out;
}

// AIS message 14: type, repeat, source MMSI and two spare bits, 40 bits, then the text. It has no
// destination field, so any station's receiver takes it.
std::string broadcastSafety(std::uint32_t from, const std::string& text, const char* formatter = "VDM") {
    std::vector<AisField> f{{14, 6}, {0, 2}, {from, 30}, {0, 2}};
    for (const AisField& t : sixBitText(text)) f.push_back(t);
    return build(f, formatter);
}

// Reads the whole file as UTF-8. A file that is missing or cannot be opened reads as an empty
// string, which several tests compare against.
QString fileText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Truncate replaces any earlier content. The ASSERT inside a void helper ends only this function
// on failure; the calling test carries on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// With CORVANE_GRAB_DIR set, a picture of a window for a look at its layout.
void grabTo(QWidget* w, const char* name) {
    // Nothing is saved unless the variable names a folder. The picture is named after the second
    // argument.
    const QString dir = qEnvironmentVariable("CORVANE_GRAB_DIR");
    if (!dir.isEmpty()) w->grab().save(dir + "/" + name + ".png");
}

// A dynamic_cast to a reference throws std::bad_cast if the window's sound output is of another
// type, so the tests that use this need the Qt sound output.
QtSoundOutput& soundOf(TForm1& w) { return dynamic_cast<QtSoundOutput&>(w.alarms().soundOutput()); }

// ---- The AIS MOB alarm ----------------------------------------------------------------------

TEST(MobAlarm, ListedDeviceAlarmsUntilSilenceAndAgesOutAfter18Minutes) {
    QTemporaryDir dir;
    // One line ends in LF and the other in CRLF. The grid keeps file order, and the name is
    // expected without the carriage return.
    writeFile(dir.path() + "/AIS_MOB_List.csv", "972000007,Jones\n972000001,Smith\r\n");
    ViewerWindow v(dir.path());
    AlarmDesk& desk = v.w().alarms();
    TfrmAISMOBList* list = desk.mobList();
    ASSERT_EQ(list->grid()->rowCount(), 2);
    EXPECT_EQ(list->cell(1, 0), "972000001");
    EXPECT_EQ(list->cell(1, 1), "Smith");
    EXPECT_FALSE(list->isVisible());

    // An own position, so the device's range can be measured.
    v.feed(rmcAt(5.20, 52.75));
    // The first report makes a target; the next with status 14 reaches the device list.
    v.feed(positionReport(972000001, 14, 52.75, 5.25, 0.4, 90));
    v.feed(positionReport(972000001, 14, 52.75, 5.25, 0.4, 90));
    // The list window refreshes only on its own tick, so the test calls it directly after the
    // reports.
    list->TimerTick();
    EXPECT_TRUE(list->isVisible()) << "the list window comes up within one tick";
    EXPECT_TRUE(list->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(list->activeRows(), 1);
    EXPECT_EQ(list->cell(0, 1), "Smith") << "the active device moves to the top";
    // An active row is painted red (D0,00,00) with white text. The inactive row below it must not
    // share that background.
    EXPECT_EQ(list->grid()->item(0, 0)->background().color(), QColor(0xD0, 0x00, 0x00));
    EXPECT_EQ(list->grid()->item(0, 0)->foreground().color(), QColor(Qt::white));
    EXPECT_NE(list->grid()->item(1, 0)->background().color(), QColor(0xD0, 0x00, 0x00));
    // The range column ends in nm. The device is measured from the own position given by rmcAt,
    // whose arguments are longitude, then latitude.
    EXPECT_EQ(list->cell(0, 4).trimmed().right(2), "nm");
    EXPECT_TRUE(desk.sounds().isActive(kMobAlarmSound));
    EXPECT_TRUE(soundOf(v.w()).looping()) << "the alarm wave file plays in a loop";
    EXPECT_TRUE(desk.sounds().lastPlayOk()) << "the build made the wave file";
    // The device's list name also replaces the target's name in the target table. Slot 1 is the
    // first target; slot 0 holds the own ship.
    EXPECT_EQ(QString::fromLatin1(textOf(v.w().core().table.slots[1].name).data()), "Smith");
    EXPECT_FALSE(list->findChild<QPushButton*>("btnConfirm")->isHidden());

    // The main tick beeps while the alarm sounds; the alert text blinks second by second.
    const int beeps = soundOf(v.w()).beeps();
    // Each main tick adds exactly one beep while the MOB alarm sound is active.
    v.w().Timer1Timer();
    EXPECT_EQ(soundOf(v.w()).beeps(), beeps + 1);
    const bool shown = list->alertTextVisible();
    // Two list ticks bring the alert text back to its first state, so it toggles once per tick.
    list->TimerTick();
    EXPECT_NE(list->alertTextVisible(), shown);
    list->TimerTick();
    EXPECT_EQ(list->alertTextVisible(), shown);
    EXPECT_TRUE(list->infoPanelVisible());

    // Silence: the sound stops, the row stays red; a new report does not raise it again.
    list->selectRow(0);
    // With the active row selected, Confirm is enabled. Delete stays disabled while the device is
    // active.
    EXPECT_TRUE(list->findChild<QPushButton*>("btnConfirm")->isEnabled());
    EXPECT_FALSE(list->findChild<QPushButton*>("btnDelete")->isEnabled());
    list->findChild<QPushButton*>("btnConfirm")->click();
    EXPECT_FALSE(desk.sounds().AnyAlertActive());
    EXPECT_FALSE(soundOf(v.w()).looping());
    // A report a minute later keeps the row active, but after Confirm it raises no new sound.
    v.clock().advance(60);
    v.feed(positionReport(972000001, 14, 52.75, 5.25, 0.4, 90));
    list->TimerTick();
    EXPECT_EQ(list->activeRows(), 1);
    EXPECT_FALSE(desk.sounds().AnyAlertActive());
    v.w().Timer1Timer();
    EXPECT_EQ(desk.mobStatusText(), "MOB active: 1");

    // 18 minutes after the last report the device is no longer active.
    v.clock().advance(1080);
    list->TimerTick();
    EXPECT_EQ(list->activeRows(), 1) << "exactly 18 minutes";
    v.clock().advance(1);
    list->TimerTick();
    EXPECT_EQ(list->activeRows(), 0);
    EXPECT_FALSE(list->infoPanelVisible());
    // The latitude column is blanked once the device is no longer active.
    EXPECT_EQ(list->cell(0, 2), "");

    // Every report is in the event file.
    const QString events = fileText(dir.path() + "/AlarmList.txt");
    // Three reports were fed, but two lines are expected, one per report that reached the device
    // list. Each line starts with the message type, 01 for a position report, and positions have
    // six decimals.
    EXPECT_EQ(events.count("01,972000001,Smith,52.750000,5.250000,2026/03/07,"), 2) << events.toStdString();
}

TEST(MobAlarm, TestReportsNeedTestModeAndUnknownDevicesAreNotListed) {
    QTemporaryDir dir;
    writeFile(dir.path() + "/AIS_MOB_List.csv", "972000001,Smith\n");
    ViewerWindow v(dir.path());
    TfrmAISMOBList* list = v.w().alarms().mobList();
    v.feed(positionReport(972000001, 15, 52.70, 5.29, 0, 0));
    // Status 15 is logged like 14 but does not make the device active while test mode is off.
    v.feed(positionReport(972000001, 15, 52.70, 5.29, 0, 0));  // status 15: not an active alarm
    list->TimerTick();
    EXPECT_EQ(list->activeRows(), 0);
    EXPECT_TRUE(fileText(dir.path() + "/AlarmList.txt").startsWith("01,972000001,Smith,")) << "still logged";
    // Checking the menu action is enough to switch the mode; one more status-15 report then makes
    // the row active.
    v.w().actionNamed("mnuAISMOBTestMode")->setChecked(true);
    v.feed(positionReport(972000001, 15, 52.70, 5.29, 0, 0));
    list->TimerTick();
    EXPECT_EQ(list->activeRows(), 1) << "AIS MOB Test Mode";
}

TEST(MobAlarm, MobActiveTextWithoutPositionPlacesTheDeviceAtTheOwnShip) {
    QTemporaryDir dir;
    writeFile(dir.path() + "/AIS_MOB_List.csv", "972000001,Smith\n");
    ViewerWindow v(dir.path());
    v.feed(kFix);
    // A text broadcast with no position report at all, so the device takes the own ship's position
    // and its range reads 0.00 nm.
    v.feed(broadcastSafety(972000001, "MOB ACTIVE"));
    TfrmAISMOBList* list = v.w().alarms().mobList();
    list->TimerTick();
    ASSERT_EQ(list->activeRows(), 1);
    EXPECT_EQ(list->cell(0, 4), "  0.00 nm");
    EXPECT_NEAR(v.w().alarms().mobTable().record(0).latitude, kOwnLat, 1e-4);
    // The alert names the crew member, the in-box has the MMSI, the event file a kind-14 line.
    EXPECT_EQ(v.w().alarms().srmAlert()->alertText(), "From: Smith\nMessage: MOB ACTIVE\n");
    EXPECT_EQ(v.w().alarms().srmLog()->inBox()->item(0, 3)->text(), "972000001");
    // 91 and 181 are the AIS values for latitude and longitude not available. A text message
    // carries no position, so its event line has them.
    EXPECT_EQ(fileText(dir.path() + "/AlarmList.txt"),
              "14,972000001,Smith,91.000000,181.000000,2026/03/07,10:00:00,MOB ACTIVE\n");
}

TEST(MobList, AddEditDeleteAndHeaderSorting) {
    QTemporaryDir dir;
    ViewerWindow v(dir.path());
    TfrmAISMOBList* list = v.w().alarms().mobList();
    const QString file = dir.path() + "/AIS_MOB_List.csv";
    // Queues the dialog filler before btnAddClick, which blocks in the dialog's exec(). validate()
    // is called by hand so the OK button reflects the typed MMSI before it is clicked.
    auto add = [&](const char* mmsi, const char* name) {
        onNextDialog([mmsi, name](QDialog* d) {
            d->findChild<QLineEdit*>("LabeledEditMMSI")->setText(mmsi);
            d->findChild<QLineEdit*>("LabeledEditName")->setText(name);
            static_cast<TfrmAISMOBDeviceEdit*>(d)->validate();
            d->findChild<QPushButton*>("btnOK")->click();
        });
        list->btnAddClick();
    };
    add("972000002", "Baker");
    add("970000001", "adams");
    // New devices are appended to the file in the order they were added.
    EXPECT_EQ(fileText(file), "972000002,Baker\n970000001,adams\n");
    // Sorting by Name puts the lower-case name before the capitalised one, so case is ignored; a
    // plain code-point comparison would put 'B' before 'a'. The sorted order is written back to
    // the file.
    list->headerClicked(1);  // Name
    EXPECT_EQ(fileText(file), "970000001,adams\n972000002,Baker\n");
    list->selectRow(1);
    onNextDialog([](QDialog* d) {
        EXPECT_FALSE(d->findChild<QLineEdit*>("LabeledEditMMSI")->isEnabled()) << "only the name can change";
        d->findChild<QLineEdit*>("LabeledEditName")->setText("Barker");
        d->findChild<QPushButton*>("btnOK")->click();
    });
    list->btnEditClick();
    EXPECT_EQ(fileText(file), "970000001,adams\n972000002,Barker\n");
    // Deleting row 0 twice removes both devices: after the first delete, the remaining device
    // moves up to row 0.
    list->selectRow(0);
    list->btnDeleteClick();
    list->selectRow(0);
    list->btnDeleteClick();
    EXPECT_EQ(fileText(file), "");
    EXPECT_EQ(list->grid()->rowCount(), 1) << "one empty data row remains";
    EXPECT_EQ(list->cell(0, 0), "");

    // Sorting is refused while a device is active.
    add("972000009", "Zed");
    add("972000003", "Amy");
    // One device becomes active, so the sort request below is refused. That device keeps the top
    // row, and the file keeps the order in which the devices were added.
    v.feed(broadcastSafety(972000009, "MOB ACTIVE"));
    list->TimerTick();
    list->headerClicked(1);
    EXPECT_EQ(list->cell(0, 1), "Zed");
    EXPECT_EQ(fileText(file), "972000009,Zed\n972000003,Amy\n");
}

TEST(MobDeviceDialog, WarningsAndOkButton) {
    QTemporaryDir dir;
    writeFile(dir.path() + "/AIS_MOB_List.csv", "972000001,Smith\n");
    ViewerWindow v(dir.path());
    TfrmAISMOBDeviceEdit* d = v.w().alarms().mobList()->deviceDialog();
    // Each row types an MMSI in add or edit mode and gives the expected warning, with several
    // warnings joined by ", ". OK must be enabled exactly when the warning is empty.
    struct Row {
        const char* typed;
        bool addMode;
        const char* warning;
    } rows[] = {
        {"97200", true, "MMSI not long enough"},
        {"97200000A", true, "MMSI has invalid character"},
        {"9720A", true, "MMSI not long enough, MMSI has invalid character"},
        {"000000000", true, "MMSI is now 000000000"},
        {"123456789", true, "MMSI is invalid AIS MOB number"},
        {"972000001", true, "MMSI is being used"},
        {"972000001", false, ""},
        {"970123456", true, ""},
        // Full-width digits are counted as the characters they are, not as their UTF-8 bytes.
        {"\uFF19\uFF17\uFF12\uFF10\uFF10\uFF10\uFF10\uFF10\uFF11", true, "MMSI has invalid character"},
        {"\uFF19\uFF17\uFF12", true, "MMSI not long enough, MMSI has invalid character"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed);
        // setDevice resets the dialog for each row. Its mode decides whether a listed MMSI counts
        // as being used: 972000001 is refused in add mode and accepted in edit mode.
        d->setDevice(r.addMode, 0, QString());
        d->findChild<QLineEdit*>("LabeledEditMMSI")->setText(QString::fromUtf8(r.typed));
        d->validate();
        EXPECT_EQ(d->warningText(), r.warning);
        EXPECT_EQ(d->okEnabled(), QString(r.warning).isEmpty());
    }
}

// ---- Safety related messages ---------------------------------------------------------------------

TEST(SafetyMessages, AddressedMessageToTheOwnShipRaisesTheAlertAndIsLogged) {
    QTemporaryDir dir;
    // An earlier kind-14 line makes the in-box start with one message, loaded from the event file.
    writeFile(dir.path() + "/AlarmList.txt", "14,972000001,,91.000000,181.000000,2026/03/06,08:00:00,OLD TEXT\n");
    ViewerWindow v(dir.path());
    AlarmDesk& desk = v.w().alarms();
    EXPECT_EQ(desk.inbox().count(), 1) << "the in-box is loaded from the event file";
    // A VDO report makes 416000001 the own ship, so the message addressed to it reaches the own
    // ship and the alert shows a To line.
    v.feed(positionReport(416000001, 0, 52.7, 5.29, 10, 90, "VDO"));
    v.feed(addressedSafety(244000999, 416000001, "KEEP CLEAR OF DREDGER"));
    EXPECT_EQ(desk.srmAlert()->alertText(), "From: 244000999\nTo: 416000001\nMessage: KEEP CLEAR OF DREDGER\n");
    EXPECT_EQ(desk.srmAlert()->count(), 1);
    EXPECT_EQ(desk.srmAlert()->openText(), "OPEN  1");
    // Receiving the message only fills the alert; it becomes visible on the next main tick.
    EXPECT_FALSE(desk.srmAlert()->isVisible());
    v.w().Timer1Timer();
    EXPECT_TRUE(desk.srmAlert()->isVisible()) << "the main tick shows the alert";
    EXPECT_EQ(fileText(dir.path() + "/AlarmList.txt"),
              "14,972000001,,91.000000,181.000000,2026/03/06,08:00:00,OLD TEXT\n"
              "12,244000999,,91.000000,181.000000,2026/03/07,10:00:00,KEEP CLEAR OF DREDGER\n")
        << "appended, never truncated";
    QTableWidget* inbox = desk.srmLog()->inBox();
    // Row 0 holds the new message, above the one loaded from the file.
    ASSERT_EQ(inbox->rowCount(), 2);
    EXPECT_EQ(inbox->item(0, 0)->text(), "1");
    EXPECT_EQ(inbox->item(0, 3)->text(), "244000999");
    EXPECT_EQ(inbox->item(0, 4)->text(), "KEEP CLEAR OF DREDGER");
    // Open empties the alert's count, hides it and shows the SRM log. The next tick does not bring
    // the alert back.
    desk.srmAlert()->findChild<QPushButton*>("btnOpen")->click();
    EXPECT_EQ(desk.srmAlert()->count(), 0);
    EXPECT_FALSE(desk.srmAlert()->isVisible());
    EXPECT_TRUE(desk.srmLog()->isVisible());
    v.w().Timer1Timer();
    EXPECT_FALSE(desk.srmAlert()->isVisible());
}

// The alert of a text sent again and again (a SART test every few minutes, a navigational warning
// repeated) is raised once; the title bar's close and Escape put it away as Close does; it never
// sits above a modal dialog of the program but waits for it to close.
TEST(SafetyMessages, RepeatsCountedCloseAsCloseAndNeverAboveAModalDialog) {
    QTemporaryDir dir;
    ViewerWindow v(dir.path());
    AlarmDesk& desk = v.w().alarms();
    TfrmSRMAlertDialog* alert = desk.srmAlert();
    QTableWidget* inbox = desk.srmLog()->inBox();
    v.feed(broadcastSafety(244000777, "BUOY ADRIFT NEAR FAIRWAY"));
    v.w().Timer1Timer();
    ASSERT_TRUE(alert->isVisible());
    // close() is what the title bar's close button and Alt+F4 send. The count is expected to empty
    // just as with the Close button.
    alert->close();  // the title bar's close (and Alt+F4)
    v.w().Timer1Timer();
    EXPECT_FALSE(alert->isVisible()) << "closed by the title bar: does not come back";
    EXPECT_EQ(alert->count(), 0);

    // The same text from the same station every four minutes: counted, not alerted.
    for (int i = 0; i < 3; ++i) {
        v.clock().advance(4 * 60);
        v.feed(broadcastSafety(244000777, "BUOY ADRIFT NEAR FAIRWAY"));
        v.w().Timer1Timer();
        EXPECT_FALSE(alert->isVisible());
    }
    ASSERT_EQ(inbox->rowCount(), 1);
    EXPECT_EQ(inbox->item(0, 5)->text(), "4");
    EXPECT_TRUE(fileText(dir.path() + "/AlarmList.txt").count("BUOY ADRIFT") == 4) << "every reception logged";
    // Another station with the same text, and the same station after 30 quiet minutes: alerted.
    v.feed(broadcastSafety(244000778, "BUOY ADRIFT NEAR FAIRWAY"));
    EXPECT_EQ(alert->count(), 1);
    // After 31 minutes without this text from the first station, its next reception counts as new
    // again, giving a third in-box row.
    v.clock().advance(31 * 60);
    v.feed(broadcastSafety(244000777, "BUOY ADRIFT NEAR FAIRWAY"));
    EXPECT_EQ(alert->count(), 2);
    EXPECT_EQ(inbox->rowCount(), 3);
    v.w().Timer1Timer();
    ASSERT_TRUE(alert->isVisible());
    QTest::keyClick(alert, Qt::Key_Escape);
    v.w().Timer1Timer();
    EXPECT_FALSE(alert->isVisible()) << "Escape acts as Close";

    // A message arriving while the Friend list is open waits for it; one showing goes behind it.
    v.feed(broadcastSafety(244000779, "DREDGER AT WORK"));
    v.w().Timer1Timer();
    ASSERT_TRUE(alert->isVisible());
    // Starts true, so the check fails if the queued action never runs.
    bool shownOverModal = true;
    // Runs while the Friend list's exec() blocks. A tick puts the showing alert behind the modal
    // dialog, a new message does not surface, and reject() then lets trigger() return.
    onNextDialog([&](QDialog* d) {
        v.w().Timer1Timer();
        v.feed(broadcastSafety(244000780, "FERRY DELAYED"));
        v.w().Timer1Timer();
        shownOverModal = alert->isVisible();
        d->reject();
    });
    v.w().actionNamed("mnuFriendShip")->trigger();
    EXPECT_FALSE(shownOverModal);
    v.w().Timer1Timer();
    EXPECT_TRUE(alert->isVisible()) << "shown once the dialog has closed";
    grabTo(alert, "srm-alert");
    // Two open messages remain, the ones received after Escape put the earlier alert away.
    EXPECT_EQ(alert->count(), 2);
}

// A long addressed message is read whole in the SRM Log's text box; its columns fit their content.
TEST(SafetyMessages, LongTextReadWholeInTheLogAndColumnsFit) {
    QTemporaryDir dir;
    ViewerWindow v(dir.path());
    AlarmDesk& desk = v.w().alarms();
    v.feed(positionReport(416000001, 0, 52.7, 5.29, 10, 90, "VDO"));
    const std::string text =
        "VTS: DEEP DRAUGHT VESSEL OUTBOUND IN FAIRWAY 3, ALL VESSELS KEEP TO STARBOARD SIDE AND PASS WITH CAUTION 1200 UTC";
    // The 113-character text needs three fragments, and the in-box must hold them as one joined
    // message.
    for (const std::string& part : addressedSafetyParts(244000999, 416000001, text)) v.feed(part);
    ASSERT_EQ(desk.inbox().count(), 1);
    desk.mnuSRMLogClick();
    // processEvents lets the log lay out and size its columns before they are measured.
    QApplication::processEvents();
    QTableWidget* inbox = desk.srmLog()->inBox();
    EXPECT_EQ(inbox->item(0, 4)->text(), QString::fromStdString(text));
    EXPECT_TRUE(desk.srmLog()->messageBox()->toPlainText().endsWith(QString::fromStdString(text)));
    const QFontMetrics fm(inbox->font());
    // Columns 0 to 3 must fit their text. Column 4, the message, is read whole in the text box
    // instead.
    for (int c : {0, 1, 2, 3}) {
        EXPECT_GE(inbox->columnWidth(c), fm.horizontalAdvance(inbox->item(0, c)->text())) << "column " << c << " cut";
    }
    grabTo(desk.srmLog(), "srm-log");
}

TEST(SafetyMessages, OwnTransmissionIsReportedAndNotAlerted) {
    QTemporaryDir dir;
    ViewerWindow v(dir.path());
    // A VDO safety message from the own MMSI is the own ship's transmission, so it is reported as
    // sent rather than alerted.
    v.feed(broadcastSafety(416000001, "TEST", "VDO"));
    // waitFor allows up to 90 s for the report to reach the prompter.
    ASSERT_TRUE(waitFor([&] { return !v.prompter().told.empty(); }, 90000));
    EXPECT_EQ(v.prompter().told.back().text, "SRM successfully sent out!!");
    EXPECT_EQ(v.prompter().told.back().caption, "SRM");
    EXPECT_EQ(v.w().alarms().inbox().count(), 0);
    EXPECT_EQ(v.w().alarms().srmAlert()->count(), 0);
}

TEST(SafetyMessages, TwentyOneMessagesKeepTwentyRows) {
    QTemporaryDir dir;
    ViewerWindow v(dir.path());
    // 21 messages from 21 different stations, so none counts as a repeat.
    for (int i = 0; i < 21; ++i) {
        v.feed(broadcastSafety(244000000U + static_cast<std::uint32_t>(i), "MSG " + std::to_string(i)));
    }
    QTableWidget* inbox = v.w().alarms().srmLog()->inBox();
    // The in-box keeps 20 rows, newest first: MSG 0 is dropped, MSG 20 is on top and MSG 1 is at
    // the bottom. The alert's count has no such limit and reaches 21.
    ASSERT_EQ(inbox->rowCount(), 20);
    EXPECT_EQ(inbox->item(0, 4)->text(), "MSG 20");
    EXPECT_EQ(inbox->item(19, 4)->text(), "MSG 1");
    EXPECT_EQ(v.w().alarms().srmAlert()->count(), 21);
}

// ---- Distress devices that are not the own crew's ------------------------------------------------

TEST(Distress, ActiveSartAlarmsAndItsTestIsOnlyShown) {
    QTemporaryDir dir;
    ViewerWindow v(dir.path());
    AlarmDesk& desk = v.w().alarms();
    // A 970 MMSI sending SART TEST is shown only as a test line, with no alert and no sound.
    v.feed(broadcastSafety(970111111, "SART TEST"));
    EXPECT_FALSE(desk.distressAlert()->isVisible());
    EXPECT_FALSE(desk.sounds().AnyAlertActive());
    EXPECT_TRUE(desk.distressTestText().contains("AIS-SART 970111111")) << desk.distressTestText().toStdString();
    // A 974 MMSI's text that declares no distress goes only to the event file, as a kind-14 line.
    v.feed(broadcastSafety(974333333, "BATTERY LOW"));
    EXPECT_FALSE(desk.distressAlert()->isVisible()) << "a text that says no distress is only logged";
    EXPECT_TRUE(fileText(dir.path() + "/AlarmList.txt").contains("14,974333333,,91.000000,181.000000,"));
    // Two status-14 reports from a 970 MMSI. The second raises the distress alert with an AIS-SART
    // line and its alarm sound.
    v.feed(positionReport(970222222, 14, 52.75, 5.30, 0, 0));
    v.feed(positionReport(970222222, 14, 52.75, 5.30, 0, 0));
    EXPECT_TRUE(desk.distressAlert()->isVisible());
    ASSERT_EQ(desk.distressAlert()->lines().size(), 1);
    EXPECT_TRUE(desk.distressAlert()->lines()[0].startsWith("AIS-SART 970222222"));
    EXPECT_TRUE(desk.sounds().isActive(kDistressAlarmSound));
    desk.distressAlert()->acknowledgeButton()->click();
    EXPECT_FALSE(desk.sounds().AnyAlertActive());
    // After acknowledgement, further reports stay silent, while the event file still gets a
    // kind-01 line with the position.
    v.feed(positionReport(970222222, 14, 52.75, 5.30, 0, 0));
    EXPECT_FALSE(desk.sounds().AnyAlertActive()) << "acknowledged: no new alarm while it transmits";
    EXPECT_TRUE(fileText(dir.path() + "/AlarmList.txt").contains("01,970222222,,52.750000,5.300000,"));
    // 1081 s is one second past 18 minutes without a report, matching the MOB ageing limit. The
    // main tick lets the device expire, so the next report alarms anew.
    v.clock().advance(1081);
    v.w().Timer1Timer();
    v.feed(positionReport(970222222, 14, 52.75, 5.30, 0, 0));
    EXPECT_TRUE(desk.sounds().isActive(kDistressAlarmSound)) << "heard again after 18 minutes of silence";
}

// A SART heard first with its position, then with its "SART ACTIVE" text: the alert keeps the
// position (degrees and minutes to three decimals) and gives range and bearing from the own ship.
TEST(Distress, AlertKeepsTheLastPositionWithRangeAndBearing) {
    QTemporaryDir dir;
    ViewerWindow v(dir.path());
    AlarmDesk& desk = v.w().alarms();
    // Own ship at 52.70° N 5.30° E and the SART 0.05° due north, which is 3 minutes of latitude:
    // 3.00 nm on 0.0°.
    v.feed(rmcAt(5.30, 52.70));
    v.feed(positionReport(970222222, 14, 52.75, 5.30, 0, 0));
    v.feed(positionReport(970222222, 14, 52.75, 5.30, 0, 0));
    // The later text has no position, so the alert keeps the one from the reports.
    v.feed(broadcastSafety(970222222, "SART ACTIVE"));
    v.w().Timer1Timer();
    ASSERT_EQ(desk.distressAlert()->lines().size(), 1);
    const QString line = desk.distressAlert()->lines()[0];
    // 52.75° is 52° 45.000' and 5.30° is 5° 18.000'. Degrees are right-aligned in three places,
    // hence the spaces before 5.
    EXPECT_TRUE(line.contains(QString::fromUtf8(" 52\u00B045.000'N   5\u00B018.000'E"))) << line.toStdString();
    EXPECT_TRUE(line.contains("  3.00 nm  0.0\u00B0")) << line.toStdString();
}

// The AIS MOB list: its positions in degrees and minutes to three decimals, every column whole on
// one line, placed wholly on the screen clear of the tool bar and the own-ship panel the first
// time, and where the operator left it afterwards.
TEST(MobList, ColumnsFitAndTheWindowStaysClearOfThePanels) {
    QTemporaryDir dir;
    // A long name, to press the name column against its text.
    writeFile(dir.path() + "/AIS_MOB_List.csv", "972211234,Able Seaman Jonathan Smith\n");
    ViewerWindow v(dir.path());
    // The window is shown at a fixed size so the list's placement can be checked against the tool
    // bar and the own-ship panel.
    v.w().resize(1200, 800);
    v.w().show();
    QApplication::processEvents();
    TfrmAISMOBList* list = v.w().alarms().mobList();
    // Own ship at 54.00° N 3.20° W. The device lies west of Greenwich, so its longitude is
    // negative and reads back with W.
    v.feed(rmcAt(-3.20, 54.00));
    v.feed(positionReport(972211234, 14, 54.0634, -3.2512, 0, 0));
    v.feed(positionReport(972211234, 14, 54.0634, -3.2512, 0, 0));
    list->TimerTick();
    ASSERT_TRUE(list->isVisible());
    QApplication::processEvents();
    // 0.0634° × 60 = 3.804' and 0.2512° × 60 = 15.072'.
    EXPECT_EQ(list->cell(0, 2), QString::fromUtf8(" 54\u00B003.804'N"));
    EXPECT_EQ(list->cell(0, 3), QString::fromUtf8("  3\u00B015.072'W"));
    const QFontMetrics fm(list->grid()->font());
    int total = 0;
    for (int c = 0; c < list->grid()->columnCount(); ++c) {
        const QString text = list->cell(0, c);
        EXPECT_GE(list->grid()->columnWidth(c), fm.horizontalAdvance(text)) << "column " << c << " cut: " << text.toStdString();
        EXPECT_FALSE(text.contains('\n'));
        total += list->grid()->columnWidth(c);
    }
    // The column widths together must fit within the grid's visible area.
    EXPECT_LE(total, list->grid()->viewport()->width()) << "every column in the window";
    const QRect screen = list->screen()->availableGeometry();
    const QRect frame = list->frameGeometry();
    EXPECT_TRUE(screen.contains(frame)) << "wholly on the screen: " << frame.x() << "," << frame.y() << " " << frame.width()
                                        << "x" << frame.height() << " in " << screen.width() << "x" << screen.height();
    const QWidget* own = v.w().findChild<QWidget*>("grpOwnShip");
    const QRect ownRect(own->mapToGlobal(QPoint(0, 0)), own->size());
    EXPECT_FALSE(frame.intersects(ownRect)) << "the own-ship panel stays in sight";
    const QWidget* button = v.w().findChild<QToolBar*>("ToolBar")->widgetForAction(v.w().alarms().mobListItem());
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(frame.intersects(QRect(button->mapToGlobal(QPoint(0, 0)), button->size()))) << "and its own button";
    grabTo(list, "mob-list");
    // After the operator moves the list and hides it, reopening it from the menu keeps that
    // position.
    list->move(screen.left() + 30, screen.top() + 40);
    const QPoint put = list->pos();
    list->hide();
    v.w().alarms().mnuAISMOBListClick();
    EXPECT_EQ(list->pos(), put) << "where the operator put it";
}

// "Show Monitored Ships Only" never hides an active MOB device or an active SART.
TEST(MobList, MonitoredOnlyKeepsDistressDevicesOnTheChart) {
#ifdef CORVANE_HAVE_CHART
    QTemporaryDir dir;
    ViewerWindow v(dir.path());
    v.feed(rmcAt(5.30, 52.70));
    // Each ship reports twice so that all three become targets with a position.
    for (int i = 0; i < 2; ++i) {
        v.feed(positionReport(972000001, 14, 52.71, 5.30, 0, 0));
        v.feed(positionReport(970000002, 14, 52.72, 5.30, 0, 0));
        v.feed(positionReport(244000003, 0, 52.73, 5.30, 5, 0));
    }
    v.w().Timer1Timer();
    // This action switches the chart to monitored ships only. None of the three ships has been
    // made monitored.
    v.w().actionNamed("mnuViewSelectShip")->trigger();
    ASSERT_TRUE(v.w().actionNamed("mnuViewSelectShip")->isChecked());
    const auto& chart = v.w().chartPage()->chart()->chart();
    // The MOB device and the SART, both with status 14, stay drawn; the ordinary ship is hidden.
    EXPECT_TRUE(chart.symbolVisible(slotOf(v.w().core().table, 972000001)));
    EXPECT_TRUE(chart.symbolVisible(slotOf(v.w().core().table, 970000002)));
    EXPECT_FALSE(chart.symbolVisible(slotOf(v.w().core().table, 244000003))) << "a ship not monitored is hidden";
#else
    GTEST_SKIP() << "the chart is not built in";
#endif
}

// ---- CPA/TCPA limits and the audible alarm ---------------------------------------------------------

// A target 3 nm north of the own ship, 0.5 nm east of its track, running south at 12 knots:
// CPA 0.5 nm in 15 minutes.
std::string crossingTarget() {
    // 0.05° of latitude is 3 nm. 0.5 nm east is 0.5 / (60 · cos lat) degrees of longitude, about
    // 0.01375° at 52.7°. Running south at 12 kn, the target reaches the own latitude after 3 / 12
    // h = 15 minutes, passing 0.5 nm off.
    return positionReport(244000001, 0, kOwnLat + 0.05, kOwnLon + 0.5 / (60.0 * std::cos(kOwnLat * 3.14159265 / 180.0)),
                          12.0, 180.0);
}

// Queues the dialog filler before triggering the menu action, whose dialog blocks. accept()
// applies the limits, and the tests expect targets to be re-evaluated at once.
void setLimits(TForm1& w, double cpa, int tcpa) {
    onNextDialog([cpa, tcpa](QDialog* d) {
        auto* dialog = static_cast<TfrmCpaTcpaSetting*>(d);
        dialog->cpaEdit()->setValue(cpa);
        dialog->tcpaEdit()->setValue(tcpa);
        dialog->accept();
    });
    w.actionNamed("mnuCpaTcpa")->trigger();
}

// Without the chart built in, it answers false; callers check it only under the same macro.
bool dangerousOnChart(TForm1& w, int slot) {
#ifdef CORVANE_HAVE_CHART
    return w.chartPage()->chart()->chart().symbol(slot).flag(SymbolFlag::Dangerous);
#else
    (void)w, (void)slot;
    return false;
#endif
}

TEST(CpaLimits, DialogReevaluatesEveryTarget) {
    QTemporaryDir dir;
    ViewerWindow v(dir.path());
    v.feed(kFix);
    v.feed(crossingTarget());
    // slots[1] is the first target after the own ship in slot 0.
    const TargetRecord& t = v.w().core().table.slots[1];
    ASSERT_NEAR(t.cpa, 0.5, 0.05);
    ASSERT_NEAR(t.tcpa, 15.0, 0.5);
    struct Row {
        int cpa, tcpa;
        bool dangerous;
    } rows[] = {{5, 10, false}, {5, 20, true}, {1, 16, true}, {0, 20, false}, {100, 100, true}, {1, 14, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.cpa << " nm " << r.tcpa << " min");
        setLimits(v.w(), r.cpa, r.tcpa);
        EXPECT_EQ(v.w().settings().cpaLimit, r.cpa);
        EXPECT_EQ(v.w().settings().tcpaLimit, r.tcpa);
#ifdef CORVANE_HAVE_CHART
        EXPECT_EQ(dangerousOnChart(v.w(), 1), r.dangerous);
#endif
    }
    // Cancel changes nothing.
    onNextDialog([](QDialog* d) {
        static_cast<TfrmCpaTcpaSetting*>(d)->cpaEdit()->setValue(3);
        d->reject();
    });
    v.w().actionNamed("mnuCpaTcpa")->trigger();
    EXPECT_EQ(v.w().settings().cpaLimit, 1);
}

// A CPA limit of half a mile, typed as the operator types it: 0.5 nm, not 5.
TEST(CpaLimits, TenthsOfAMileTypedKeptAndReadBack) {
    QTemporaryDir dir;
    {
        ViewerWindow v(dir.path());
        v.feed(kFix);
        v.feed(crossingTarget());  // CPA about 0.5 nm in 15 minutes
        // The computed CPA, near 0.5 nm, sets limits one tenth on either side of it.
        const float cpa = v.w().core().table.slots[1].cpa;
        onNextDialog([cpa](QDialog* d) {
            QDoubleSpinBox* edit = static_cast<TfrmCpaTcpaSetting*>(d)->cpaEdit();
            EXPECT_EQ(edit->maximum(), 100.0);
            EXPECT_EQ(edit->decimals(), 1);
            // Typed into the spin box's line edit and interpreted as an operator would. For a CPA
            // of 0.50 the text is round(5.0 + 1) / 10 = 0.6.
            edit->findChild<QLineEdit*>()->setText(QString::number(std::round(cpa * 10.0F + 1.0F) / 10.0, 'f', 1));
            edit->interpretText();
            static_cast<TfrmCpaTcpaSetting*>(d)->tcpaEdit()->setValue(20);
            d->accept();
        });
        v.w().actionNamed("mnuCpaTcpa")->trigger();
        EXPECT_NEAR(v.w().settings().cpaLimit, std::round(cpa * 10.0F + 1.0F) / 10.0, 1e-9);
        EXPECT_LT(v.w().settings().cpaLimit, 1.0);
        EXPECT_TRUE(v.w().core().dangerous(1)) << "just inside the limit";
        // A tenth below: round(5.0 − 1) / 10 = 0.4, under the CPA, so the target is not dangerous.
        setLimits(v.w(), std::round(cpa * 10.0F - 1.0F) / 10.0, 20);
        EXPECT_FALSE(v.w().core().dangerous(1)) << "a tenth below the CPA: outside";
        setLimits(v.w(), 0.5, 20);
        // Closing writes the settings, and 0.5 is stored with its tenth.
        v.close();
        EXPECT_TRUE(fileText(dir.path() + "/CorvaneAisViewer.ini").contains("CPA=0.5\n"));
    }
    // Stored values: whole numbers of earlier versions, tenths, a decimal comma, binary fractions
    // rounded to the nearest tenth (never cut), and values out of range.
    struct Row {
        const char* stored;
        double read;
        const char* written;
    } rows[] = {{"3", 3.0, "CPA=3\n"},          {"0.5", 0.5, "CPA=0.5\n"},     {"2,3", 2.3, "CPA=2.3\n"},
                {"0.29999999", 0.3, "CPA=0.3\n"}, {"100", 100.0, "CPA=100\n"},
                {"100.2", 5.0, "CPA=5\n"},       {"-0.1", 5.0, "CPA=5\n"},      {"abc", 5.0, "CPA=5\n"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.stored);
        // A fresh folder for each row, so each window reads only its own settings file.
        QTemporaryDir d2;
        writeFile(d2.path() + "/CorvaneAisViewer.ini", QByteArray("[CPA]\nCPA=") + r.stored + "\nTCPA=10\n");
        ViewerWindow v(d2.path());
        EXPECT_NEAR(v.w().settings().cpaLimit, r.read, 1e-9);
        onNextDialog([&r](QDialog* d) {
            EXPECT_NEAR(static_cast<TfrmCpaTcpaSetting*>(d)->cpaEdit()->value(), r.read, 1e-9) << "pre-filled";
            d->reject();
        });
        v.w().actionNamed("mnuCpaTcpa")->trigger();
        v.close();
        EXPECT_TRUE(fileText(d2.path() + "/CorvaneAisViewer.ini").contains(r.written));
    }
}

TEST(CpaLimits, AudibleAlarmOncePerTargetUntilItLeavesTheZone) {
    QTemporaryDir dir;
    ViewerWindow v(dir.path());
    AlarmDesk& desk = v.w().alarms();
    // The audible CPA alarm starts switched off, so a dangerous target first raises nothing here.
    EXPECT_FALSE(desk.cpaAlarm().enabled()) << "off by default";
    v.feed(kFix);
    v.feed(crossingTarget());
    setLimits(v.w(), 5, 20);
    v.w().Timer1Timer();
    EXPECT_FALSE(desk.cpaAlert()->isVisible()) << "switched off: nothing sounds";
    // Switching the sound on is written to the settings file at once.
    v.w().actionNamed("mnuCpaAlarmSound")->trigger();
    EXPECT_TRUE(fileText(v.w().settingsPath()).contains("Alarm_Sound=1"));
    v.w().Timer1Timer();
    EXPECT_TRUE(desk.cpaAlert()->isVisible());
    EXPECT_TRUE(desk.sounds().isActive(kCpaAlarmSound));
    ASSERT_EQ(desk.cpaAlert()->lines().size(), 1);
    EXPECT_TRUE(desk.cpaAlert()->lines()[0].startsWith("244000001"));
    // Acknowledging silences the alarm, and the same target, still in the zone, does not sound
    // again on the next tick.
    desk.cpaAlert()->acknowledgeButton()->click();
    EXPECT_FALSE(desk.sounds().AnyAlertActive());
    v.w().Timer1Timer();
    EXPECT_FALSE(desk.sounds().AnyAlertActive()) << "not again while the target stays in the zone";
    // A TCPA limit of 10 puts the 15-minute target outside. Raising the limit back to 20 makes it
    // a new entry, and the alarm sounds again.
    setLimits(v.w(), 5, 10);  // the target leaves the zone
    v.w().Timer1Timer();
    setLimits(v.w(), 5, 20);  // and comes back
    v.w().Timer1Timer();
    EXPECT_TRUE(desk.sounds().isActive(kCpaAlarmSound));
    v.close();
    // A second window on the same folder reads the setting back.
    ViewerWindow again(dir.path());
    EXPECT_TRUE(again.w().alarms().cpaAlarm().enabled()) << "kept in the settings file";
}


// ---- Dangerous targets without sound ---------------------------------------------------------------

bool redRow(TForm1& w, int slot) {
    // Checks the background of the target's Name cell for a strong red with little green or blue,
    // so the exact shade is not pinned.
    const QColor c = w.grid().data(w.grid().index(slot, colName), Qt::BackgroundRole).value<QColor>();
    return c.red() > 200 && c.green() < 100 && c.blue() < 100;
}

TEST(DangerAlert, ListOpensOverTheChartCornerClearOfTheOwnShipAndTheShipInDanger) {
    QTemporaryDir dir;
    ViewerWindow v(dir.path());
    v.w().resize(1200, 800);
    v.w().show();
    QApplication::processEvents();
    v.feed(kFix);
    v.feed(crossingTarget());
    setLimits(v.w(), 5, 20);
    v.w().Timer1Timer();
    TfrmDangerousTargets* list = v.w().alarms().dangerList();
    ASSERT_TRUE(list->isVisible());
    QApplication::processEvents();
    const QRect frame = list->frameGeometry();
    EXPECT_TRUE(list->screen()->availableGeometry().contains(frame)) << "wholly on the screen";
    const QWidget* chart = v.w().findChild<QWidget*>("PaintChart");
    // The chart checks run only when a chart widget exists and is visible.
    if (chart != nullptr && chart->isVisible()) {
        // The list's frame must not cover the chart's middle point, while its top-left corner must
        // lie on the chart.
        const QPoint middle = chart->mapToGlobal(chart->rect().center());
        EXPECT_FALSE(frame.contains(middle)) << "the own ship in the chart's middle stays in sight";
        EXPECT_TRUE(QRect(chart->mapToGlobal(QPoint(0, 0)), chart->size()).contains(frame.topLeft())) << "over the chart's corner";
    }
    const QWidget* own = v.w().findChild<QWidget*>("grpOwnShip");
    EXPECT_FALSE(frame.intersects(QRect(own->mapToGlobal(QPoint(0, 0)), own->size()))) << "the own-ship panel stays in sight";
    list->move(list->pos() + QPoint(40, 30));
    const QPoint put = list->pos();
    list->hide();
    v.w().alarms().mnuDangerousTargetsClick();
    EXPECT_EQ(list->pos(), put) << "where the operator put it";
}

TEST(DangerAlert, ShownWithoutSoundUntilAcknowledgedAndRaisedAgainByANewTarget) {
    QTemporaryDir dir;
    ViewerWindow v(dir.path());
    AlarmDesk& desk = v.w().alarms();
    ASSERT_FALSE(desk.cpaAlarm().enabled());
    v.feed(kFix);
    // Slot 1 a ship far off, slot 2 the crossing one (CPA 0.5 nm in 15 minutes).
    v.feed(positionReport(244000009, 0, kOwnLat + 0.5, kOwnLon, 0.0, 0.0));
    v.feed(crossingTarget());
    v.w().Timer1Timer();
    EXPECT_FALSE(desk.dangerPanel()->isVisible()) << "limits 5 nm / 10 min: nothing dangerous yet";
    setLimits(v.w(), 5, 20);
    v.w().Timer1Timer();
    const int crossing = slotOf(v.w().core().table, 244000001);
    ASSERT_EQ(crossing, 2);

    // The panel, the list and the red row, with the sound switched off.
    EXPECT_TRUE(desk.dangerPanel()->isVisible());
    EXPECT_EQ(desk.dangerPanel()->text(), "DANGER 1");
    // Flashing marks an unacknowledged danger. The panel shows without sound because the CPA alarm
    // sound is off.
    EXPECT_TRUE(desk.dangerFlashing());
    EXPECT_FALSE(desk.sounds().AnyAlertActive());
    TfrmDangerousTargets* list = desk.dangerList();
    ASSERT_TRUE(list->isVisible());
    ASSERT_EQ(list->grid()->rowCount(), 1);
    EXPECT_EQ(list->cell(0, TfrmDangerousTargets::colTarget), "244000001");
    EXPECT_EQ(list->cell(0, TfrmDangerousTargets::colCpa), "0.50 nm");
    EXPECT_TRUE(list->cell(0, TfrmDangerousTargets::colTcpa).endsWith(" min"));
    EXPECT_TRUE(list->cell(0, TfrmDangerousTargets::colRange).endsWith(" nm"));
    // The columns from CPA onward must fit their text.
    for (int c = TfrmDangerousTargets::colCpa; c < TfrmDangerousTargets::kColumns; ++c) {
        const QFontMetrics fm(list->grid()->font());
        EXPECT_GE(list->grid()->columnWidth(c), fm.horizontalAdvance(list->cell(0, c))) << "column " << c << " cut";
    }
    EXPECT_TRUE(redRow(v.w(), crossing));
    EXPECT_FALSE(redRow(v.w(), 1));
    grabTo(list, "dangerous-targets");
    // Resized and shown again only for the picture taken when the grab folder variable is set.
    v.w().resize(1100, 700);
    v.w().show();
    QApplication::processEvents();
    grabTo(&v.w(), "main-danger");

    // Locate selects the ship.
    list->locateButton()->click();
    EXPECT_EQ(v.w().selectedSlot(), crossing);

    // Dangerous first puts the crossing ship above the far one.
    ShipGridOrder& order = *v.w().gridOrder();
    // Before the order changes, the far ship in slot 1 is in row 1.
    EXPECT_EQ(order.slotAt(1), 1);
    desk.dangerousFirstItem()->trigger();
    EXPECT_EQ(order.slotAt(0), 0) << "the own ship stays on top";
    EXPECT_EQ(order.slotAt(1), crossing);
    // -1 means no column is sorted; the dangerous-first order applies instead.
    EXPECT_EQ(order.sortedColumn(), -1);

    // Acknowledged: steady, and stays so while the same target is dangerous.
    list->acknowledgeButton()->click();
    EXPECT_FALSE(desk.dangerFlashing());
    v.w().Timer1Timer();
    EXPECT_FALSE(desk.dangerFlashing());
    EXPECT_TRUE(desk.dangerPanel()->isVisible());
    EXPECT_EQ(desk.dangerPanel()->text(), "DANGER 1");

    // A second ship turns dangerous: raised again.
    v.feed(positionReport(244000002, 0, kOwnLat - 0.05, kOwnLon - 0.5 / (60.0 * std::cos(kOwnLat * 3.14159265 / 180.0)),
                          12.0, 0.0));
    v.w().Timer1Timer();
    EXPECT_TRUE(desk.dangerFlashing());
    EXPECT_EQ(desk.dangerPanel()->text(), "DANGER 2");
    EXPECT_EQ(list->grid()->rowCount(), 2);
    // The rows are the own ship, the two dangerous ships, then the far ship in row 3.
    EXPECT_EQ(order.slotAt(3), 1) << "both dangerous ships above the far one";

    // Limits that leave nothing dangerous: the panel goes, the rows turn back.
    setLimits(v.w(), 5, 10);
    v.w().Timer1Timer();
    EXPECT_FALSE(desk.dangerPanel()->isVisible());
    EXPECT_FALSE(redRow(v.w(), crossing));
}

// Dangerous-target alerts the history holds.
long dangerAlertsRaised(AlarmDesk& desk) {
    // Counts every Dangerous record, cleared or open, so it tells how many times such an alert has
    // been raised.
    return std::count_if(desk.history().records().begin(), desk.history().records().end(),
                         [](const AlertRecord& r) { return r.kind == AlertKind::Dangerous; });
}

// The own fix and one report of a target that turns dangerous at limits of 5 nm and 20 min, its
// alert raised and acknowledged.
void raiseAndAcknowledge(ViewerWindow& v, const std::string& report) {
    // setLimits re-evaluates, and the main tick raises the alert, which must list exactly one
    // target before it is acknowledged. The ASSERT ends only this helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    v.feed(kFix);
    v.feed(report);
    setLimits(v.w(), 5, 20);
    v.w().Timer1Timer();
    ASSERT_EQ(v.w().alarms().dangerWatch().count(), 1);
    v.w().alarms().dangerList()->acknowledgeButton()->click();
}

// A ship passing slowly has a TCPA that swings with every half degree of course: while its CPA
// stays inside the limit, a minute out of the TCPA limit neither clears nor raises its alert again.
TEST(DangerAlert, TcpaSwingingOutForLessThanAMinuteRaisesNoSecondAlert) {
    QTemporaryDir dir;
    ViewerWindow v(dir.path());
    AlarmDesk& desk = v.w().alarms();
    // The crossing ship at any speed: 12 kn gives a TCPA of 15 min, and 8 kn gives 3 / 8 h = 22.5
    // min.
    auto crossingAt = [](double knots) {
        return positionReport(244000001, 0, kOwnLat + 0.05, kOwnLon + 0.5 / (60.0 * std::cos(kOwnLat * 3.14159265 / 180.0)), knots,
                              180.0);
    };
    auto raised = [&desk] { return dangerAlertsRaised(desk); };
    ASSERT_NO_FATAL_FAILURE(raiseAndAcknowledge(v, crossingAt(12.0)));  // CPA 0.5 nm, TCPA 15 min

    // Time outside the limit counts from the last report inside it. In the first run that is 10 s,
    // then 50 s. In the second run it is 30 s, then 30 + 31 = 61 s, which passes the minute and
    // clears the target.
    struct Step {
        const char* legend;
        int seconds;   // clock advance before the report
        double knots;  // 8 kn: TCPA 22.5 min, beyond the limit of 20
        int listed;
    } steps[] = {
        {.legend = "TCPA out for 10 s: held", .seconds = 10, .knots = 8.0, .listed = 1},
        {.legend = "out for 50 s: held", .seconds = 40, .knots = 8.0, .listed = 1},
        {.legend = "back inside: still the same alert", .seconds = 5, .knots = 12.0, .listed = 1},
        {.legend = "out again for 30 s", .seconds = 30, .knots = 8.0, .listed = 1},
        {.legend = "out for a minute: cleared", .seconds = 31, .knots = 8.0, .listed = 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.legend);
        v.clock().advance(step.seconds);
        v.feed(kFix);
        v.feed(crossingAt(step.knots));
        v.w().Timer1Timer();
        EXPECT_EQ(desk.dangerWatch().count(), step.listed);
        EXPECT_FALSE(desk.dangerFlashing()) << "never raised again";
        EXPECT_EQ(raised(), 1);
    }
    // Inside the limits again after it cleared: a new alert.
    v.clock().advance(5);
    v.feed(crossingAt(12.0));
    v.w().Timer1Timer();
    EXPECT_TRUE(desk.dangerFlashing());
    EXPECT_EQ(raised(), 2);
}

// A ship passing at the CPA limit has a CPA that swings across it by hundredths of a mile with
// each report: within a tenth beyond the limit it is held for a minute like a swinging TCPA, one
// that opens wider clears at once.
TEST(DangerAlert, CpaSwingingAcrossTheLimitRaisesNoSecondAlert) {
    QTemporaryDir dir;
    ViewerWindow v(dir.path());
    AlarmDesk& desk = v.w().alarms();
    // Degrees of longitude per nautical mile at the own latitude.
    const double milesEast = 1.0 / (60.0 * std::cos(kOwnLat * 3.14159265 / 180.0));
    auto passingAt = [&](double cpa) { return positionReport(244000002, 0, kOwnLat + 0.05, kOwnLon + cpa * milesEast, 12.0, 180.0); };
    auto raised = [&desk] { return dangerAlertsRaised(desk); };
    // 4.97 nm abeam with 3 nm to go at 12 kn: inside the 5 nm limit, with a TCPA of 15 min.
    ASSERT_NO_FATAL_FAILURE(raiseAndAcknowledge(v, passingAt(4.97)));  // TCPA 15 min

    // Steps are 10 s apart, so a held target never reaches the minute. 5.01 and 5.02 lie within a
    // tenth of the limit and are held, 4.99 is inside, and 6.0 is more than a tenth out and clears
    // at once.
    struct Step {
        const char* legend;
        double cpa;
        int listed;
    } steps[] = {
        {.legend = "5.01 nm, just outside: held", .cpa = 5.01, .listed = 1},
        {.legend = "4.99 nm: inside again", .cpa = 4.99, .listed = 1},
        {.legend = "5.02 nm: held", .cpa = 5.02, .listed = 1},
        {.legend = "6 nm, beyond the margin: cleared at once", .cpa = 6.0, .listed = 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.legend);
        v.clock().advance(10);
        v.feed(kFix);
        v.feed(passingAt(step.cpa));
        v.w().Timer1Timer();
        EXPECT_EQ(desk.dangerWatch().count(), step.listed);
        EXPECT_FALSE(desk.dangerFlashing()) << "never raised again";
        EXPECT_EQ(raised(), 1);
    }
}

// Counts the style changes of every widget in the status bar.
class StyleChanges : public QObject {
public:
    // Watches the widgets present in the bar now; any added later go uncounted.
    explicit StyleChanges(QWidget& bar) {
        for (QWidget* w : bar.findChildren<QWidget*>()) w->installEventFilter(this);
    }
    int count = 0;

protected:
    // Counts style changes and passes every event on, so the watched widgets behave as they would
    // without the filter.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::StyleChange) ++count;
        return QObject::eventFilter(watched, event);
    }
};

// The status bar shows an acknowledged dangerous target in steady red: ticks that change nothing
// restyle none of its panels (each restyle polishes the panel anew and lays the bar out again).
TEST(DangerAlert, SteadyStatusPanelsAreNotRestyledByEveryTick) {
    QTemporaryDir dir;
    ViewerWindow v(dir.path());
    const double milesEast = 1.0 / (60.0 * std::cos(kOwnLat * 3.14159265 / 180.0));
    // 1 nm east and running south at 12 kn: a CPA of 1 nm and a TCPA of 15 min, dangerous at
    // limits of 5 nm and 20 min.
    const std::string report = positionReport(244000003, 0, kOwnLat + 0.05, kOwnLon + 1.0 * milesEast, 12.0, 180.0);
    ASSERT_NO_FATAL_FAILURE(raiseAndAcknowledge(v, report));
    // One second per tick with the same reports, so nothing about the danger changes between
    // ticks.
    auto tick = [&] {
        v.clock().advance(1);
        v.feed(kFix);
        v.feed(report);
        v.w().Timer1Timer();
        QCoreApplication::processEvents();
    };
    for (int i = 0; i < 10; ++i) tick();  // past the first seconds' silent-mode mark
    // The counter is installed after the warm-up ticks, so only the three steady ticks below are
    // measured.
    StyleChanges changes(*v.w().statusBar());
    for (int i = 0; i < 3; ++i) tick();
    EXPECT_EQ(v.w().alarms().dangerWatch().count(), 1);
    EXPECT_EQ(changes.count, 0);
}

// A ship three miles off reporting every 10 s that falls silent is lost after 35 s: listed,
// alerted once until acknowledged, cleared when heard again. One 20 miles off is never lost here.
TEST(LostTargets, OverdueNearbyShipAlertedOnceAndClearedWhenHeardAgain) {
    QTemporaryDir dir;
    ViewerWindow v(dir.path());
    AlarmDesk& desk = v.w().alarms();
    // Ticks one second at a time, feeding only the own position, so the targets fall silent.
    auto tick = [&](int seconds) {
        for (int i = 0; i < seconds; ++i) {
            v.clock().advance(1);
            v.feed(kFix);
            v.w().Timer1Timer();
        }
    };
    v.feed(kFix);
    v.feed(positionReport(244000005, 0, kOwnLat + 0.05, kOwnLon, 10.0, 90.0));   // 3 nm, 10 kn: every 10 s
    v.feed(positionReport(244000006, 0, kOwnLat + 0.333, kOwnLon, 10.0, 90.0));  // 20 nm
    // 35 s is 3.5 reporting intervals of 10 s, so the ship is not lost yet; the 36th second makes
    // it lost.
    tick(35);
    EXPECT_FALSE(desk.lostPanel()->isVisible()) << "3.5 intervals, not more";
    tick(1);
    ASSERT_TRUE(desk.lostPanel()->isVisible());
    EXPECT_EQ(desk.lostPanel()->text(), "LOST 1");
    EXPECT_TRUE(desk.lostWatch().waiting());
    ASSERT_TRUE(desk.lostAlert()->isVisible());
    ASSERT_EQ(desk.lostAlert()->lines().size(), 1);
    EXPECT_TRUE(desk.lostAlert()->lines()[0].startsWith("244000005")) << desk.lostAlert()->lines()[0].toStdString();
    EXPECT_TRUE(desk.lostAlert()->lines()[0].contains("3.00 nm  0.0\u00B0")) << "due north reads 0.0, not 360.0";
#ifdef CORVANE_HAVE_CHART
    EXPECT_TRUE(v.w().chartPage()->chart()->chart().symbol(1).flag(SymbolFlag::Lost)) << "crossed at its last position";
#endif
    grabTo(desk.lostAlert(), "lost-alert");
    desk.lostAlert()->acknowledgeButton()->click();
    EXPECT_FALSE(desk.lostWatch().waiting());
    // A minute more of silence: the alert stays acknowledged and is not raised again, while the
    // panel still counts the target.
    tick(60);
    EXPECT_FALSE(desk.lostWatch().waiting()) << "alerted once";
    EXPECT_TRUE(desk.lostPanel()->isVisible());
    // A new report from the lost ship clears it on the next tick.
    v.feed(positionReport(244000005, 0, kOwnLat + 0.05, kOwnLon + 0.01, 10.0, 90.0));
    tick(1);
    EXPECT_FALSE(desk.lostPanel()->isVisible()) << "heard again";
    EXPECT_FALSE(desk.lostAlert()->isVisible());
#ifdef CORVANE_HAVE_CHART
    EXPECT_FALSE(v.w().chartPage()->chart()->chart().symbol(1).flag(SymbolFlag::Lost));
#endif
}

// A full history makes room with its oldest cleared record: a distress alert open all day is
// still there after thousands of dangerous targets came and went on a busy strait.
TEST(AlertHistory, AnAlertStillOpenOutlastsAFullHistory) {
    AlertHistory history;
    const QDateTime start(QDate(2026, 6, 15), QTime(10, 0), Qt::UTC);
    // A distress alert raised and left open for the whole run.
    history.raise(AlertKind::Distress, 972000001, QStringLiteral("MOB"), start);
    history.raise(AlertKind::Dangerous, 244000001, QStringLiteral("first"), start);
    history.clear(AlertKind::Dangerous, start.addSecs(60), 244000001);
    // More raise-and-clear pairs than the history holds, 30 s apart, each cleared 20 s after it
    // was raised.
    const std::size_t passing = AlertHistory::kCapacity + 500;
    for (std::size_t i = 0; i < passing; ++i) {
        const auto mmsi = static_cast<std::uint32_t>(211000000 + i);
        const QDateTime at = start.addSecs(120 + static_cast<qint64>(i) * 30);
        history.raise(AlertKind::Dangerous, mmsi, QString(), at);
        history.clear(AlertKind::Dangerous, at.addSecs(20), mmsi);
    }
    // The history is full at kCapacity. The open distress record stays first, and the kCapacity −
    // 1 places after it hold the newest cleared records. So index 1 is record number passing −
    // (kCapacity − 1), and the first dangerous record is gone.
    EXPECT_EQ(history.records().size(), AlertHistory::kCapacity);
    EXPECT_TRUE(history.isOpen(AlertKind::Distress, 972000001));
    EXPECT_EQ(history.records().front().kind, AlertKind::Distress) << "kept in its place, the oldest";
    EXPECT_EQ(history.records().back().mmsi, 211000000 + passing - 1) << "the newest kept";
    EXPECT_EQ(history.records()[1].mmsi, 211000000 + passing - (AlertHistory::kCapacity - 1)) << "the oldest cleared went";
    // Open alerts alone: the oldest makes room, so the history stays bounded.
    AlertHistory open;
    // kCapacity + 1 open alerts. With no cleared record to drop, the oldest open one, MMSI 1000,
    // goes.
    for (std::size_t i = 0; i <= AlertHistory::kCapacity; ++i) open.raise(AlertKind::Lost, static_cast<std::uint32_t>(1000 + i), QString(), start);
    EXPECT_EQ(open.records().size(), AlertHistory::kCapacity);
    EXPECT_FALSE(open.isOpen(AlertKind::Lost, 1000));
}

// The alert history holds each alert with its raised, acknowledged and cleared times, newest
// first in its window, oldest first in the CSV file.
TEST(AlertHistory, RaisedAcknowledgedClearedShownAndExported) {
    QTemporaryDir dir;
    ViewerWindow v(dir.path());
    AlarmDesk& desk = v.w().alarms();
    v.feed(kFix);
    v.feed(crossingTarget());
    setLimits(v.w(), 5, 20);
    v.w().Timer1Timer();  // 10:00:00 dangerous
    v.clock().advance(10);
    desk.dangerList()->acknowledgeButton()->click();
    v.clock().advance(10);
    setLimits(v.w(), 5, 10);
    v.w().Timer1Timer();  // 10:00:20 no longer dangerous
    // The comma in the text exercises the CSV quoting checked below.
    v.feed(broadcastSafety(244000777, "BUOY, ADRIFT"));
    v.w().Timer1Timer();
    v.clock().advance(5);
    // Closing the alert acknowledges and clears the safety message at the same moment, as the
    // equal times in the CSV show.
    desk.srmAlert()->close();
    v.w().Timer1Timer();  // 10:00:25 put away
    v.feed(positionReport(970222222, 14, 52.75, 5.30, 0, 0));
    v.feed(positionReport(970222222, 14, 52.75, 5.30, 0, 0));
    v.w().Timer1Timer();
    v.w().actionNamed("mnuAlertHistory")->trigger();
    QTableWidget* grid = desk.historyWindow()->grid();
    ASSERT_TRUE(desk.historyWindow()->isVisible());
    // Three records, newest first: distress, safety message, dangerous target.
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->item(0, 0)->text(), "Distress (SART/MOB/EPIRB)");
    EXPECT_EQ(grid->item(0, 4)->text(), "") << "not acknowledged yet";
    EXPECT_EQ(grid->item(2, 0)->text(), "Dangerous target");
    const QFontMetrics fm(grid->font());
    int total = 0;
    for (int c = 0; c < grid->columnCount(); ++c) {
        // Row 1, the safety message, has text in every column to measure the widths against.
        EXPECT_GE(grid->columnWidth(c), fm.horizontalAdvance(grid->item(1, c)->text())) << "column " << c << " cut";
        total += grid->columnWidth(c);
    }
    QApplication::processEvents();
    EXPECT_LE(total, grid->viewport()->width()) << "every column in the window";
    grabTo(desk.historyWindow(), "alert-history");
    const QString csv = dir.path() + "/alerts.csv";
    // Queued as the prompter's answer when the export asks for a file name.
    v.prompter().fileNames.push_back(csv);
    ASSERT_TRUE(desk.historyWindow()->exportCsv());
    // Oldest first, with the details column quoted because of its comma. The open distress record
    // has no acknowledged or cleared time.
    EXPECT_EQ(fileText(csv),
              "Alert,MMSI,Details,Raised,Acknowledged,Cleared\n"
              "Dangerous target,244000001,,2026-03-07 10:00:00,2026-03-07 10:00:10,2026-03-07 10:00:20\n"
              "Safety message,244000777,\"BUOY, ADRIFT\",2026-03-07 10:00:20,2026-03-07 10:00:25,2026-03-07 10:00:25\n"
              "Distress (SART/MOB/EPIRB),970222222,AIS-SART,2026-03-07 10:00:25,,\n");
    // A file that cannot be written is said, not reported as done.
    v.prompter().fileNames.push_back(dir.path() + "/no/such/folder/alerts.csv");
    EXPECT_FALSE(desk.historyWindow()->exportCsv());
    ASSERT_FALSE(v.prompter().told.empty());
    EXPECT_TRUE(v.prompter().told.back().text.startsWith("The alert history could not be written."));
}

// ---- Friend ships and monitored ships ----------------------------------------------------------

TEST(FriendShips, DialogRulesFileAndChart) {
    QTemporaryDir dir;
    ViewerWindow v(dir.path());
    v.feed(kFix);
    v.feed(crossingTarget());
    onNextDialog([](QDialog* d) {
        auto* f = static_cast<TfrmFriendShipList*>(d);
        // The list offers 256 rows, numbered from 1 in the No column.
        EXPECT_EQ(f->grid()->rowCount(), 256);
        EXPECT_EQ(f->cell(255, TfrmFriendShipList::colNo), "256");
        f->setCell(0, TfrmFriendShipList::colMmsi, "244000001");
        f->setCell(0, TfrmFriendShipList::colEnglish, "ALPHA");
        // The friend column is normalised: y becomes Y, and anything else becomes N, as x does
        // below.
        f->setCell(0, TfrmFriendShipList::colFriend, "y");
        EXPECT_EQ(f->cell(0, TfrmFriendShipList::colFriend), "Y");
        // A row whose MMSI is 0 is not written to the file.
        f->setCell(1, TfrmFriendShipList::colMmsi, "0");
        f->setCell(1, TfrmFriendShipList::colFriend, "x");
        EXPECT_EQ(f->cell(1, TfrmFriendShipList::colFriend), "N");
        // A short MMSI is zero-padded to nine digits.
        f->setCell(2, TfrmFriendShipList::colMmsi, "123");
        EXPECT_EQ(f->cell(2, TfrmFriendShipList::colMmsi), "000000123");
        d->accept();
    });
    v.w().actionNamed("mnuFriendShip")->trigger();
    // Each saved row is the MMSI, the English name, an empty column, and 1 or 0 for friend.
    EXPECT_EQ(fileText(dir.path() + "/buddy.csv"), "244000001,ALPHA,,1\n000000123,,,0\n");
    EXPECT_TRUE(v.w().alarms().isFriend(244000001));
#ifdef CORVANE_HAVE_CHART
    EXPECT_TRUE(v.w().chartPage()->chart()->chart().symbol(1).flag(SymbolFlag::Friend));
#endif
    ViewerWindow again(dir.path());
    EXPECT_TRUE(again.w().alarms().isFriend(244000001)) << "loaded when the window is shown";
}

TEST(MonitoredShips, WindowListsAndDeletes) {
    QTemporaryDir dir;
    ViewerWindow v(dir.path());
    v.feed(kFix);
    v.feed(crossingTarget());
    // The symbol's context menu is opened on slot 1 and hidden again before its Add item is called
    // directly.
    v.w().symbolContextMenu(1, QPoint(10, 10));
    v.w().symbolMenu()->hide();
    v.w().mnuAddMonitoredShipClick();
    ASSERT_EQ(v.w().monitoredCount(), 1);
    onNextDialog([](QDialog* d) {
        auto* m = static_cast<TfrmMonitoredShipList*>(d);
        ASSERT_EQ(m->grid()->rowCount(), 1);
        EXPECT_EQ(m->grid()->item(0, 1)->text(), "244000001");
        // Delete asks for confirmation through the prompter. The grid keeps one row, now with no
        // item in it.
        m->btnDeleteClick();
        EXPECT_EQ(m->grid()->rowCount(), 1);
        EXPECT_EQ(m->grid()->item(0, 1), nullptr);
        d->accept();
    });
    v.w().actionNamed("mnuMonitoredShipList")->trigger();
    EXPECT_EQ(v.prompter().asked.back().text, "Do you want to delete the record?");
    EXPECT_EQ(v.w().monitoredCount(), 0);
    // Deleting from the list also clears the target's monitored flag in the target table.
    EXPECT_EQ(v.w().core().table.slots[1].monitored, 0);
}

// ---- Target capacity --------------------------------------------------------------------------

TEST(TargetCapacity, StatusBarSaysWhenNearlyAndWhenFull) {
    QTemporaryDir dir;
    ViewerWindow v(dir.path());
    std::string lines;
    // 474 targets in one multi-line feed, and no capacity text yet.
    for (std::uint32_t i = 0; i < 474; ++i) lines += positionReport(244100000 + i, 0, 52.0, 5.0, 1, 1) + "\n";
    v.feed(lines);
    v.w().Timer1Timer();
    EXPECT_EQ(v.w().alarms().capacityText(), QString());
    // The 475th target brings the count to 475 of 500 and the text warns. The 30 that follow
    // exceed 500, so the table replaces its oldest entries.
    v.feed(positionReport(244200000, 0, 52.0, 5.0, 1, 1));
    v.w().Timer1Timer();
    EXPECT_EQ(v.w().alarms().capacityText(), "Target table nearly full (475/500)");
    lines.clear();
    for (std::uint32_t i = 0; i < 30; ++i) lines += positionReport(244300000 + i, 0, 52.0, 5.0, 1, 1) + "\n";
    v.feed(lines);
    v.w().Timer1Timer();
    EXPECT_EQ(v.w().alarms().capacityText(), "Target table full: the oldest targets are replaced (500/500)");
}

// ---- From the transponder simulator -------------------------------------------------------------

TEST(LiveSimulatorAlarms, MobDeviceAndSafetyMessageArriveThroughTheAisPort) {
    // The simulator is looked for in the build tree, and the test is skipped when it is absent.
    const QString sim = QStringLiteral(CORVANE_BINARY_DIR "/tools/sim/corvane-transponder-sim");
    if (!QFileInfo::exists(sim)) {
        GTEST_SKIP() << "the transponder simulator is not built";
    }
    QTemporaryDir dir;
    writeFile(dir.path() + "/AIS_MOB_List.csv", "972000001,Smith\n");
    QProcess process;
    // Own state file, own-ship MMSI and position, a MOB device matching the list entry, and safety
    // messages.
    process.start(sim, {"--state", dir.path() + "/sim.state", "--mmsi", "416000001", "--lat", "24.5", "--lon", "121.5",
                        "--mob", "--mob-mmsi", "972000001", "--safety"});
    ASSERT_TRUE(process.waitForStarted(20000));
    // The first line the simulator prints is the device the viewer opens.
    ASSERT_TRUE(waitFor([&] { return process.canReadLine(); }, 90000));
    const QString device = QString::fromUtf8(process.readLine()).trimmed();
    ViewerWindow v(dir.path());
    // 38400 baud, the usual AIS port rate.
    ASSERT_TRUE(v.w().openAisPort(device, 38400));
    AlarmDesk& desk = v.w().alarms();
    ASSERT_TRUE(waitFor([&] { return desk.mobTable().activeCount() > 0; }, 60000));
    desk.mobList()->TimerTick();
    EXPECT_TRUE(desk.mobList()->isVisible());
    EXPECT_EQ(desk.mobList()->activeRows(), 1);
    EXPECT_TRUE(desk.sounds().isActive(kMobAlarmSound));
    // Waits for an open alert and more than one in-box entry, as both the device's text and the
    // safety message arrive.
    ASSERT_TRUE(waitFor([&] { return desk.srmAlert()->count() > 0 && desk.inbox().count() > 1; }, 60000));
    v.w().Timer1Timer();
    EXPECT_TRUE(desk.srmAlert()->isVisible());
    const QString events = fileText(dir.path() + "/AlarmList.txt");
    // The date and time come from the real clock, so they are matched by pattern. MultilineOption
    // lets ^ and $ match each line.
    EXPECT_TRUE(events.contains(QRegularExpression(
        "^12,244000999,,91\\.000000,181\\.000000,\\d{4}/\\d\\d/\\d\\d,\\d\\d:\\d\\d:\\d\\d,SAFETY TEST: KEEP CLEAR OF DREDGER$",
        QRegularExpression::MultilineOption)))
        << events.toStdString();
    EXPECT_TRUE(events.contains("14,972000001,Smith,91.000000,181.000000,"));
    desk.mobList()->btnConfirmClick();
    EXPECT_FALSE(desk.sounds().isActive(kMobAlarmSound));
    // The port is closed before the simulator is stopped.
    v.w().closeAisPort();
    process.terminate();
    process.waitForFinished(20000);
}

}  // namespace
}  // namespace corvane::test

namespace corvane::test {
namespace {

TEST(AlarmFailures, UnwritableListsAreOfferedAgainAndTooLongSoundPathIsSaid) {
    QTemporaryDir dir;
    // Folders with the list files' names make both reads fail.
    QDir(dir.path()).mkpath("buddy.csv");           // folders where the files should be
    QDir(dir.path()).mkpath("AIS_MOB_List.csv");
    ViewerWindow v(dir.path());
    // Both lists are said at start as not read.
    ASSERT_EQ(v.prompter().told.size(), 2U);
    EXPECT_TRUE(v.prompter().told[0].text.endsWith(dir.filePath("buddy.csv")));
    EXPECT_TRUE(v.prompter().told[1].text.endsWith(dir.filePath("AIS_MOB_List.csv")));
    EXPECT_TRUE(v.prompter().told[0].text.startsWith("The list file could not be read completely"));
    onNextDialog([](QDialog* d) {
        static_cast<TfrmFriendShipList*>(d)->setCell(0, TfrmFriendShipList::colMmsi, "244000001");
        d->accept();
    });
    // Retry once the folder is gone: the list reaches its file.
    v.prompter().retryAnswers = {true};
    v.prompter().beforeRetry = [&] { QDir(dir.filePath("buddy.csv")).removeRecursively(); };
    v.w().actionNamed("mnuFriendShip")->trigger();
    ASSERT_EQ(v.prompter().retries.size(), 1U);
    EXPECT_TRUE(v.prompter().retries.back().text.startsWith("File save error!"));
    EXPECT_EQ(v.w().alarms().friends().count(), 1) << "the list keeps the change";
    QFile buddy(dir.filePath("buddy.csv"));
    ASSERT_TRUE(buddy.open(QIODevice::ReadOnly));
    EXPECT_TRUE(buddy.readAll().contains("244000001"));
    // Cancel: the change stays in the list, the folder where the file should be is left alone.
    onNextDialog([](QDialog* d) {
        d->findChild<QLineEdit*>("LabeledEditMMSI")->setText("972000001");
        static_cast<TfrmAISMOBDeviceEdit*>(d)->validate();
        d->findChild<QPushButton*>("btnOK")->click();
    });
    // With the single retry answer used up, the save is cancelled: the folder stays in place and
    // the device stays in the table.
    v.w().alarms().mobList()->btnAddClick();
    ASSERT_EQ(v.prompter().retries.size(), 2U);
    EXPECT_TRUE(v.prompter().retries.back().text.startsWith("File save error!"));
    EXPECT_TRUE(QFileInfo(dir.filePath("AIS_MOB_List.csv")).isDir());
    EXPECT_EQ(v.w().alarms().mobTable().count(), 1);

    // A folder name of 300 characters, passed as the second ViewerWindow argument, makes the alarm
    // sound path too long, and that is the first thing the window says.
    const QString longFolder = dir.path() + "/" + QString(300, QLatin1Char('p'));
    ViewerWindow longPath(QString(), longFolder);
    ASSERT_FALSE(longPath.prompter().told.empty());
    EXPECT_EQ(longPath.prompter().told.front().text, "Alarm sound path is too long!!");
}

}  // namespace
}  // namespace corvane::test
