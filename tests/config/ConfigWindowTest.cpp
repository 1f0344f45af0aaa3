// The configuration program's main window under the offscreen platform, driven like a user.
#include <gtest/gtest.h>

#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QTimer>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "PageWidgets.h"
#include "ConfigFile.h"
#include "ConfigFixture.h"
#include "ConfigSettings.h"
#include "IniFile.h"
#include "TDiagnosisTab.h"
#include "TForm1.h"
#include "TSatelliteSignalChart.h"

namespace corvane::test {
namespace {

using config::TForm1;

config::WindowOptions options(const QTemporaryDir& dir, int language = 0) {
    config::WindowOptions o;
    o.programFolder = QStringLiteral(CORVANE_BINARY_DIR "/config/");
    o.settingsFile = dir.filePath(QStringLiteral("CorvaneConfig.ini"));
    o.language = language;
    return o;
}

template <class T>
T* child(QWidget& w, const char* name) {
    T* c = w.findChild<T*>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

QString fileText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

bool connectWindow(TForm1& w, DeviceRig& rig) {
    child<QComboBox>(w, "cbxComPort")->setEditText(rig.sim->address);
    child<QComboBox>(w, "cbxBaudRate")->setCurrentIndex(DeviceRig::indexOf(38400));
    QTest::mouseClick(child<QPushButton>(w, "OpenPort"), Qt::LeftButton);
    return waitFor([&] { return child<QLabel>(w, "LabelConnectionStatus")->text() == QStringLiteral("Connected..."); }, 90000);
}

// A single window goes through the main flow: connect, read, change one CPA value, switch tabs,
// then refuse and accept the exit question. Each step starts from the state the step before it
// left.
TEST(ConfigWindow, ConnectReadChangeAndExit) {
    // The rig is created at 38400 baud, the rate connectWindow selects, so the two must agree for
    // the connection to be made.
    DeviceRig rig(38400);
    TForm1 w(rig.core, rig.texts, rig.prompter, options(rig.dir));
    w.show();
    // Before any connection the status label carries the disconnected text, and the button reads
    // as an opener until the port is open.
    EXPECT_EQ(child<QLabel>(w, "LabelConnectionStatus")->text(), QStringLiteral("Disconnect..."));
    ASSERT_TRUE(connectWindow(w, rig));
    EXPECT_EQ(child<QPushButton>(w, "OpenPort")->text(), QStringLiteral("Disconnect"));
    // While a port is open the connection mode group is disabled, so the mode cannot be switched
    // under a live connection.
    EXPECT_FALSE(child<QWidget>(w, "GroupBoxConnectionMode")->isEnabled());

    QTest::mouseClick(child<QPushButton>(w, "SpeedButtonReload"), Qt::LeftButton);
    // Read Device runs asynchronously, so the test polls. Both the ship name from the device and
    // the core's report countdown reading 255 must hold before any field below is compared.
    ASSERT_TRUE(waitFor([&] {
        return child<QLineEdit>(w, "lblEdtName")->text() == QStringLiteral("CORVANE TEST") && rig.core.reportCountdown() == 255;
    }));
    // The simulator's values as the pages format them: the MMSI as nine digits, the A dimension as
    // a number, the ship type with its name and the CPA with two integer digits and one decimal.
    EXPECT_EQ(child<QLineEdit>(w, "MaskEditMMSI")->text(), QStringLiteral("244123456"));
    EXPECT_EQ(child<QSpinBox>(w, "CSpinEditA")->value(), 50);
    EXPECT_EQ(child<QComboBox>(w, "cbxShipType")->currentText(), QStringLiteral("70 = Cargo ship"));
    EXPECT_EQ(child<QLineEdit>(w, "MaskEditCPA")->text(), QStringLiteral("02.0"));

    // CPA page: change TCPA and press Config Device
    auto* conf = child<QTabWidget>(w, "PageControlConf");
    // Configuration tabs are addressed by casting config::Page to an index, which relies on the
    // tab order matching the enum's order.
    conf->setCurrentIndex(static_cast<int>(config::Page::Cpa));
    child<QSpinBox>(w, "CSpinEditTCPA")->setValue(33);
    QTest::mouseClick(child<QPushButton>(w, "SpeedButtonSetting"), Qt::LeftButton);
    // Config Device asks before it writes. The prompter's answer at this point lets the write go
    // ahead, as the wait for tcpa_limit 33 in the simulator's state then confirms.
    EXPECT_EQ(rig.prompter.asked.back(), QStringLiteral("Do you want to configure the device?"));
    ASSERT_TRUE(waitFor([&] { return rig.state(QStringLiteral("tcpa_limit")) == QStringLiteral("33"); }));

    // the Diagnosis tab hides the two device buttons
    auto* main = child<QTabWidget>(w, "PageControlMain");
    // Index 1 of the main tab widget is the Diagnosis tab. Showing it hides Read Device, and going
    // back to index 0 shows Config Device again.
    main->setCurrentIndex(1);
    EXPECT_TRUE(child<QPushButton>(w, "SpeedButtonReload")->isHidden());
    main->setCurrentIndex(0);
    EXPECT_FALSE(child<QPushButton>(w, "SpeedButtonSetting")->isHidden());

    // Exit is asked for. With the answer false the close is refused and the window stays visible.
    // With true it closes, the port is closed and the language is written to the settings file.
    rig.prompter.answer = false;
    w.close();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(rig.prompter.asked.back(), QStringLiteral("Are you sure to exit?"));
    rig.prompter.answer = true;
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(rig.core.portOpen());
    // The default of -1 makes a key that was never written fail the comparison instead of passing
    // as 0.
    EXPECT_EQ(IniFile(rig.dir.filePath(QStringLiteral("CorvaneConfig.ini")).toStdString()).readInteger("VIEW", "Language", -1), 0);
}

// Once a read ends, Read Device offers to save a report. Cancel leaves the Diagnosis record empty,
// and OK writes the report to the path the prompter returns.
TEST(ConfigWindow, ReportFollowsReadDevice) {
    DeviceRig rig(38400);
    TForm1 w(rig.core, rig.texts, rig.prompter, options(rig.dir));
    // Set before show; this test then checks the report only as a file on disk.
    w.openReports = false;
    w.show();
    ASSERT_TRUE(connectWindow(w, rig));
    rig.prompter.answer = false;  // Cancel: no report
    QTest::mouseClick(child<QPushButton>(w, "SpeedButtonReload"), Qt::LeftButton);
    // The question comes only after the asynchronous read, so the asked list is polled. The empty
    // check keeps back() from being called on an empty list.
    ASSERT_TRUE(waitFor([&] { return !rig.prompter.asked.empty() && rig.prompter.asked.back() == QStringLiteral("Do you want to save report?"); }));
    EXPECT_TRUE(w.diagnosisPages()->memoRecord()->toPlainText().isEmpty());

    rig.prompter.answer = true;
    // This is the path the prompter hands back as the file chosen in the save dialog.
    rig.prompter.filePath = rig.dir.filePath(QStringLiteral("244123456.TXT"));
    QTest::mouseClick(child<QPushButton>(w, "SpeedButtonReload"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return QFile::exists(rig.prompter.filePath); }));
    QFile f(rig.prompter.filePath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The report's lines end in CR LF, so splitting on that pair gives one entry per line. At
    // least 51 entries are required before fixed positions are indexed.
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    ASSERT_GT(lines.size(), 50);
    // The report opens with a rule of 42 equals signs, then the title and the version line. The
    // serial number read from the device sits at index 5.
    EXPECT_EQ(lines[0], QString(42, QLatin1Char('=')));
    EXPECT_EQ(lines[1], QStringLiteral(" Corvane AIS Class A Configuration Report "));
    EXPECT_EQ(lines[2], QStringLiteral("      Ver 1.1 Build20150320"));
    EXPECT_EQ(lines[5], QStringLiteral("   Serial Number = CV26A1000123"));
    EXPECT_TRUE(w.diagnosisPages()->memoRecord()->toPlainText().contains(QStringLiteral("Ship Name = CORVANE TEST")));
    // Each of these lines must appear somewhere in the report, not at a fixed index. A reordering
    // that keeps every line whole still passes.
    for (const char* expected : {"Ship MMSI = 244123456", "Ship Type = 70 = Cargo ship", "  Internal: A =  50, B =  20, C =   5, D =   5",
                                 "Draught = 05.4", "ETA = 06/15 14:30", "CPA = 02.0", "ALARM = ON", "    USB    Baud Rate = 38400",
                                 "LR RESPONSE = Automatic", "  On  On  On  On  On  On  On  On  On  On "}) {
        EXPECT_TRUE(lines.contains(QLatin1String(expected))) << expected;
    }
    w.hide();
}

// The report's save dialog: a bare name gets the extension of the filter chosen, and the PDF
// filter makes a PDF; a name with its own extension keeps it.
TEST(ConfigWindow, ReportTakesTheExtensionOfTheChosenFilter) {
    // One window runs every row in turn, so each row inherits what the row before left. The
    // language is therefore set again for each row.
    DeviceRig rig(38400);
    TForm1 w(rig.core, rig.texts, rig.prompter, options(rig.dir));
    w.openReports = false;
    w.show();
    ASSERT_TRUE(connectWindow(w, rig));
    struct Row {
        int language;
        const char* filter;
        const char* typed;
        const char* saved;
        QByteArray start;
    };
    // Row three types a name with its own extension under the PDF filter: the name is kept and a
    // text report is written. Row four shows that a translated filter name still yields the PDF
    // extension.
    const Row rows[] = {
        {0, "PDF", "bare", "bare.PDF", "%PDF-"},
        {0, "Report", "plain", "plain.TXT", QByteArray(42, '=')},
        {0, "PDF", "named.TXT", "named.TXT", QByteArray(42, '=')},
        {3, "Документ PDF", "russian", "russian.PDF", "%PDF-"},  // the filter's name translated, its pattern kept
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed);
        // ApplyLanguage changes the filter names the dialog offers. The prompter's filter is
        // therefore given in that row's language.
        w.ApplyLanguage(r.language);
        rig.prompter.filter = QString::fromUtf8(r.filter);
        rig.prompter.filePath = rig.dir.filePath(QLatin1String(r.typed));
        const QString saved = rig.dir.filePath(QLatin1String(r.saved));
        QTest::mouseClick(child<QPushButton>(w, "SpeedButtonReload"), Qt::LeftButton);
        // The wait needs both a non-empty file and a stopped read, so the next row's click does
        // not land in a read still running.
        ASSERT_TRUE(waitFor([&] { return QFileInfo(saved).size() > 0 && !rig.core.readRunning(); }));
        QFile f(saved);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Only the first bytes are compared. "%PDF-" opens a PDF, and the rule of 42 equals signs
        // opens the text report.
        EXPECT_EQ(f.read(r.start.size()), r.start);
    }
    // The bare name under the PDF filter produced only bare.PDF. Neither a .TXT file nor a file
    // without an extension was written beside it.
    EXPECT_FALSE(QFile::exists(rig.dir.filePath(QStringLiteral("bare.TXT"))));
    EXPECT_FALSE(QFile::exists(rig.dir.filePath(QStringLiteral("bare"))));
    w.hide();
}

// Read Device against a device that answers only some queries: when the time is up the window
// names the pages that never replied (message, line under the buttons, the greyed pages) and the
// report says it is incomplete.
TEST(ConfigWindow, ReadDeviceTimeOutNamesThePagesThatNeverReplied) {
    // The simulator gets two --unanswered options, each followed by a sentence name. The queries
    // for those sentences go unanswered while the rest are served.
    DeviceRig rig(38400, {}, {QStringLiteral("--unanswered"), QStringLiteral("TSV"), QStringLiteral("--unanswered"), QStringLiteral("CLR")});
    TForm1 w(rig.core, rig.texts, rig.prompter, options(rig.dir));
    w.openReports = false;
    w.show();
    ASSERT_TRUE(connectWindow(w, rig));
    rig.prompter.filePath = rig.dir.filePath(QStringLiteral("partial.TXT"));
    QTest::mouseClick(child<QPushButton>(w, "SpeedButtonReload"), Qt::LeftButton);
    // The report is written only after the read gives up on the unanswered queries, so this wait
    // is longer than the default.
    ASSERT_TRUE(waitFor([&] { return QFile::exists(rig.prompter.filePath); }, 60000));
    const QString expected =
        QStringLiteral("Read Device: the transponder did not reply for TRANSCEIVER, LR. These pages stay greyed and empty, "
                       "and the report marks them as not read.");
    // The same text goes both to a warning box and to the status line under the buttons.
    EXPECT_TRUE(rig.prompter.wasTold(QStringLiteral("Warning"), expected));
    EXPECT_EQ(child<QLabel>(w, "LabelReadStatus")->text(), expected);
    // Each row pairs a page with its expected state text and one of its fields. Pages that never
    // replied are greyed; a page that did reply stays enabled and marked as read.
    const struct {
        config::Page page;
        const char* state;
        const char* field;  // a field of the page, greyed when it was not read
        bool enabled;
    } pages[] = {
        {config::Page::Transceiver, "No reply from the device: not read", "ComboBoxGpsVoltage", false},
        {config::Page::LongRange, "No reply from the device: not read", "ComboBox_LR_Response", false},
        {config::Page::Cpa, "Read from the device", "CSpinEditTCPA", true},
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(p.state);
        EXPECT_EQ(w.configurationPages()->pageState(p.page), QLatin1String(p.state));
        EXPECT_EQ(child<QWidget>(w, p.field)->isEnabled(), p.enabled);
    }
    const QString report = fileText(rig.prompter.filePath);
    // The report marks the pages that were not read, with LR spelled out as LONG RANGE, and still
    // holds the values that were read.
    EXPECT_TRUE(report.contains(QStringLiteral("INCOMPLETE: not read from the transponder: TRANSCEIVER, LONG RANGE\r\n"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("Ship Name = CORVANE TEST\r\n")));

    // a disconnection forgets what timed out
    QTest::mouseClick(child<QPushButton>(w, "OpenPort"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !rig.core.buttonDown(); }));
    EXPECT_TRUE(child<QLabel>(w, "LabelReadStatus")->text().isEmpty());
    w.hide();
}

// Auto mode has to find the device through the typed path alone. It must then show the port and
// rate it found, without telling the user anything.
TEST(ConfigWindow, AutoTriesATypedDevicePath) {
    // 4800 differs from the 38400 that connectWindow would choose, so only the automatic search
    // can arrive at this rate.
    DeviceRig rig(4800);
    rig.core.extraPorts.clear();  // the program knows only what is typed
    rig.core.setTimerIntervals(400, 40, 20);  // three ticks per rate leave a loaded machine time to answer
    TForm1 w(rig.core, rig.texts, rig.prompter, options(rig.dir));
    w.show();
    child<QComboBox>(w, "cbxComPort")->setEditText(rig.sim->address);
    QTest::mouseClick(child<QRadioButton>(w, "RadioButtonConnectionModeAuto"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(w, "OpenPort"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return child<QLabel>(w, "LabelConnectionStatus")->text() == QStringLiteral("Connected..."); }, 90000));
    EXPECT_EQ(child<QLineEdit>(w, "EditAutoDetectComPort")->text(), rig.sim->address);
    EXPECT_EQ(child<QLineEdit>(w, "EditAutoDetectBaudRate")->text(), QStringLiteral("4800"));
    // An empty told list means the search raised no warning or error box.
    EXPECT_TRUE(rig.prompter.told.empty());
    w.hide();
}

// GridCellText upper-cases, turns each of *, {, ~, a tab and a non-ASCII letter into one '?', and
// keeps at most 20 characters. For example, "köln" plus a tab gives "K?LN?", and 30 x's come back
// as 20 X's.
TEST(ConfigWindow, GridCellsKeepWhatASentenceCanCarry) {
    EXPECT_EQ(config::GridCellText(QStringLiteral("hamburg 1")), QStringLiteral("HAMBURG 1"));
    EXPECT_EQ(config::GridCellText(QStringLiteral("a*b{c~")), QStringLiteral("A?B?C?"));
    EXPECT_EQ(config::GridCellText(QString::fromUtf8("k\xc3\xb6ln\t")), QStringLiteral("K?LN?"));
    EXPECT_EQ(config::GridCellText(QString(30, QLatin1Char('x'))), QString(20, QLatin1Char('X')));
}

// For each language, a settings file holding only Language is written, read back through
// readSettings and passed to a new window. The window must use that language's captions without
// being shown.
TEST(ConfigWindow, StartsInTheStoredLanguage) {
    struct Row {
        int language;
        const char* readDevice;
        const char* configuration;
        const char* draught;  // a caption on a page
        const char* systemCheck;  // and on the Diagnosis tab
        const char* clearLog;  // a question it asks
    };
    const Row rows[] = {{0, "Read Device", "Configuration", "Draught (m)", "SYSTEM CHECK", "Are you sure to clear log?"},
                        {1, "讀取設備", "設定", "吃水 (公尺)", "系統檢查", "確定要清除記錄嗎？"},
                        {2, "读取设备", "设置", "吃水 (米)", "系统检查", "确定要清除记录吗？"},
                        {3, "Считать", "Настройка", "Осадка (м)", "ПРОВЕРКА СИСТЕМЫ", "Очистить журнал?"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.language);
        FakePrompter prompter;
        config::ConfigTexts texts;
        config::ConfigCore core(prompter, texts);
        // The lister returns empty lists, so no real serial ports are looked up while the window
        // is built.
        core.lister = [] { return SerialPortLists{}; };
        QTemporaryDir dir;
        QFile ini(dir.filePath(QStringLiteral("CorvaneConfig.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[VIEW]\nLanguage=%1\n").arg(r.language).toUtf8());
        ini.close();
        // The stored number must come back through readSettings before a window is built from it,
        // so both halves of the start-up path are covered.
        const int stored = config::readSettings(ini.fileName()).language;
        EXPECT_EQ(stored, r.language);
        // The window gets the value read from the file, not the row's number, so a wrong read
        // would show in the captions.
        TForm1 w(core, texts, prompter, options(dir, stored));
        EXPECT_EQ(child<QPushButton>(w, "SpeedButtonReload")->text(), QString::fromUtf8(r.readDevice));
        EXPECT_EQ(child<QTabWidget>(w, "PageControlMain")->tabText(0), QString::fromUtf8(r.configuration));
        const auto labels = w.findChildren<QLabel*>();
        // The Draught caption is found by its text among all labels rather than by object name.
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](const QLabel* l) { return l->text() == QString::fromUtf8(r.draught); }));
        EXPECT_EQ(w.diagnosisPages()->tabText(0), QString::fromUtf8(r.systemCheck));
        // With the answer false the log is left as it is; only the wording of the question is
        // checked.
        prompter.answer = false;
        QTest::mouseClick(child<QPushButton>(w, "btnClearLog"), Qt::LeftButton);
        ASSERT_FALSE(prompter.asked.empty());
        EXPECT_EQ(prompter.asked.back(), QString::fromUtf8(r.clearLog));
    }
}

// The settings path is a folder and the language file ends in non-text bytes. The language falls
// back to 0 with the Unreadable state, and both problems are told only once the window shows. The
// failed save at close is offered for retry exactly once.
TEST(ConfigWindow, UnreadableSettingsAndDamagedLanguageFileAreToldAndTheFailedSaveIsAsked) {
    FakePrompter prompter;
    config::ConfigTexts texts;
    config::ConfigCore core(prompter, texts);
    core.lister = [] { return SerialPortLists{}; };
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("CorvaneConfig.ini"));
    ASSERT_TRUE(QDir().mkpath(settings));  // a folder in the file's place
    QTemporaryDir program;
    // The program folder is a fresh temporary folder whose Lang subfolder holds only the English
    // file written below.
    ASSERT_TRUE(QDir().mkpath(program.filePath(QStringLiteral("Lang"))));
    QFile lang(program.filePath(QStringLiteral("Lang/Lang-EN.ini")));
    ASSERT_TRUE(lang.open(QIODevice::WriteOnly));
    // The explicit length of 20 writes the section text and the three bytes after it, zero byte
    // included. A length taken from the C string would stop at that zero.
    lang.write(QByteArray("[MENU]\nFile=Junk\n\x00\x01\xFF", 20));
    lang.close();

    // A folder cannot be read as a settings file, so the state is Unreadable and the language is
    // the default 0.
    const config::ConfigSettings stored = config::readSettings(settings);
    EXPECT_EQ(stored.language, 0);
    EXPECT_EQ(stored.fileState, IniFile::State::Unreadable);
    config::WindowOptions o = options(dir, stored.language);
    o.programFolder = program.path() + QLatin1Char('/');
    // The state is handed to the window so that it can tell the user once it is on screen.
    o.settingsState = stored.fileState;
    TForm1 w(core, texts, prompter, o);
    EXPECT_TRUE(prompter.told.empty());  // nothing is said before the window is there
    w.show();
    const auto toldPart = [&](const QString& part) {
        return std::any_of(prompter.told.begin(), prompter.told.end(), [&](const auto& t) { return t.text.contains(part); });
    };
    EXPECT_TRUE(toldPart(QStringLiteral("settings file cannot be read")));
    EXPECT_TRUE(toldPart(QStringLiteral("language file is damaged")));
    // The damaged file's value is not taken: the File caption still equals the one a fresh
    // ConfigTexts holds.
    EXPECT_EQ(texts.text("MENU", "File"), config::ConfigTexts().text("MENU", "File"));
    w.close();
    // Closing tries to save the settings into the folder's path. The prompter records exactly one
    // retry question, naming that path, and the folder is left in place.
    ASSERT_EQ(prompter.retried.size(), 1U);
    EXPECT_TRUE(prompter.retried[0].contains(settings));
    EXPECT_TRUE(QFileInfo(settings).isDir());
}

// The configuration file round trip: save what was read, refuse a file with an out-of-range value
// and name its line, show a valid file's differences before writing, and write only on
// confirmation.
TEST(ConfigWindow, LoadedConfigurationShowsTheChangesBeforeWriting) {
    DeviceRig rig(38400);
    TForm1 w(rig.core, rig.texts, rig.prompter, options(rig.dir));
    w.show();
    ASSERT_TRUE(connectWindow(w, rig));
    QTest::mouseClick(child<QPushButton>(w, "SpeedButtonReload"), Qt::LeftButton);
    // Both the countdown and reportFilled must hold before the configuration is saved from the
    // window.
    ASSERT_TRUE(waitFor([&] { return rig.core.reportCountdown() == 255 && rig.core.reportFilled; }));

    // save what was read, change one value in the file, load it
    rig.prompter.filePath = rig.dir.filePath(QStringLiteral("unit.cfg"));
    // Menu actions are found by object name and triggered directly, as a menu click would trigger
    // them.
    w.findChild<QAction*>(QStringLiteral("mnuSaveConfig"))->trigger();
    QFile saved(rig.prompter.filePath);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(saved.readAll());
    saved.close();
    // The saved file has one "name = value" pair per line. The newlines on both sides make the
    // match a whole line, so tcpa = 100 would not match.
    ASSERT_TRUE(text.contains(QStringLiteral("\ntcpa = 10\n")));

    // a damaged file is refused with its line; nothing is sent
    QFile damaged(rig.dir.filePath(QStringLiteral("damaged.cfg")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // A copy of text is edited here, so text still holds tcpa = 10 for the next file. The refusal
    // of 1000 names the file line where tcpa stands.
    damaged.write(QString(text).replace(QStringLiteral("\ntcpa = 10\n"), QStringLiteral("\ntcpa = 1000\n")).toUtf8());
    damaged.close();
    rig.prompter.filePath = damaged.fileName();
    w.findChild<QAction*>(QStringLiteral("mnuLoadConfig"))->trigger();
    ASSERT_FALSE(rig.prompter.told.empty());
    EXPECT_TRUE(rig.prompter.told.back().text.contains(QStringLiteral("line 16: bad value for tcpa")));

    QFile changed(rig.dir.filePath(QStringLiteral("changed.cfg")));
    ASSERT_TRUE(changed.open(QIODevice::WriteOnly));
    // Here text itself is replaced, since this is the last file made from it.
    changed.write(text.replace(QStringLiteral("\ntcpa = 10\n"), QStringLiteral("\ntcpa = 44\n")).toUtf8());
    changed.close();
    rig.prompter.filePath = changed.fileName();
    rig.prompter.answer = false;  // shown, not confirmed: nothing is written
    w.findChild<QAction*>(QStringLiteral("mnuLoadConfig"))->trigger();
    // Before anything is sent, the question lists each change as "name: old -> new".
    EXPECT_TRUE(rig.prompter.asked.back().contains(QStringLiteral("tcpa: 10 -> 44")));
    // settle gives any write 300 ms to reach the simulator, so the unchanged tcpa_limit shows that
    // the refusal sent nothing.
    settle(300);
    EXPECT_EQ(rig.state(QStringLiteral("tcpa_limit")), QStringLiteral("10"));
    rig.prompter.answer = true;
    w.findChild<QAction*>(QStringLiteral("mnuLoadConfig"))->trigger();
    ASSERT_TRUE(waitFor([&] { return rig.state(QStringLiteral("tcpa_limit")) == QStringLiteral("44"); }));
    // After the confirmed write, the page shows the loaded value.
    EXPECT_EQ(child<QSpinBox>(w, "CSpinEditTCPA")->value(), 44);
    w.hide();
}

// Reads every page with the report declined. The prompter's answer is forced false for the
// save-report question and restored afterwards, so callers keep their own answer. A read that does
// not finish within 30000 ms is recorded as a non-fatal failure.
void readAll(TForm1& w, DeviceRig& rig) {
    const bool answer = rig.prompter.answer;
    rig.prompter.answer = false;  // no report
    QTest::mouseClick(child<QPushButton>(w, "SpeedButtonReload"), Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return rig.core.allPagesRead() && !rig.core.readRunning(); }, 30000));
    rig.prompter.answer = answer;
}

// Load onto a second device compares the file with that device, read afresh: every change is
// listed (the transmitter state too) and the device holds the file's values afterwards. Nothing
// read from the first device is saved or shown as the second's.
TEST(ConfigWindow, LoadOntoASecondDeviceListsEveryChangeAgainstThatDevice) {
    DeviceRig rig(38400);
    TForm1 w(rig.core, rig.texts, rig.prompter, options(rig.dir));
    w.show();
    ASSERT_TRUE(connectWindow(w, rig));
    const QString file = rig.dir.filePath(QStringLiteral("first.cfg"));
    rig.prompter.filePath = file;
    // With nothing read yet, Save Configuration refuses, names the unread pages and writes no
    // file.
    w.findChild<QAction*>(QStringLiteral("mnuSaveConfig"))->trigger();  // nothing read yet
    EXPECT_FALSE(QFile::exists(file));
    ASSERT_FALSE(rig.prompter.told.empty());
    EXPECT_TRUE(rig.prompter.told.back().text.startsWith(QStringLiteral("Not saved: these pages were not read"))) << rig.prompter.told.back().text.toStdString();
    readAll(w, rig);
    w.findChild<QAction*>(QStringLiteral("mnuSaveConfig"))->trigger();
    // After a full read the saved file holds the transmitter state as ais_tx.
    ASSERT_TRUE(fileText(file).contains(QStringLiteral("\nais_tx = ON\n")));

    QTemporaryDir other;
    const QString otherState = other.filePath(QStringLiteral("sim.state"));
    QFile st(otherState);
    ASSERT_TRUE(st.open(QIODevice::WriteOnly));
    // The second simulator's state differs from the first in every key checked below. Its
    // tx_silent = 1 is the side that appears as ais_tx OFF in the list of changes.
    st.write("mmsi = 244999999\nship_type = 71\ntx_silent = 1\ndestination = HAMBURG\ncpa_limit = 35\n");
    st.close();
    SimProcess second({QStringLiteral("--baud"), QStringLiteral("38400"), QStringLiteral("--state"), otherState,
                       QStringLiteral("--no-own"), QStringLiteral("--no-gps")});
    ASSERT_TRUE(second.started());
    // Disconnecting forgets what was read: the Voyage page counts as unread and the CPA field is
    // greyed.
    QTest::mouseClick(child<QPushButton>(w, "OpenPort"), Qt::LeftButton);  // disconnect
    EXPECT_FALSE(rig.core.pageIsRead(config::Page::Voyage));
    EXPECT_FALSE(w.configurationPages()->widget(static_cast<int>(config::Page::Cpa))->findChild<QLineEdit*>(QStringLiteral("MaskEditCPA"))->isEnabled());
    child<QComboBox>(w, "cbxComPort")->setEditText(second.address);
    QTest::mouseClick(child<QPushButton>(w, "OpenPort"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return rig.core.isConnected(); }, 20000));
    // Pages read from the first device are not carried over to the second. Each shows it was not
    // read from this device, and saving is refused again.
    EXPECT_EQ(w.configurationPages()->pageState(config::Page::Cpa), QStringLiteral("Not read from this device"));
    w.findChild<QAction*>(QStringLiteral("mnuSaveConfig"))->trigger();  // the first device's values are not saved as the second's
    EXPECT_TRUE(rig.prompter.told.back().text.startsWith(QStringLiteral("Not saved")));

    rig.prompter.answer = true;
    w.findChild<QAction*>(QStringLiteral("mnuLoadConfig"))->trigger();
    const QString asked = rig.prompter.asked.back();
    // The comparison is against the second device, read afresh. The CPA pair shows the scaling
    // between state and page: the state's cpa_limit 35 appears as 03.5, and the file's 02.0 is
    // stored as 20.
    for (const char* change : {"ais_tx: OFF -> ON", "ship_type: 71 -> 70", "destination: HAMBURG -> ROTTERDAM", "cpa: 03.5 -> 02.0",
                               "mmsi: 244999999 -> 244123456"})
        EXPECT_TRUE(asked.contains(QLatin1String(change))) << change << "\n" << asked.toStdString();
    // The write is asynchronous, so tx_silent returning to 0 is awaited first. The other keys are
    // then read from the state file once.
    ASSERT_TRUE(waitFor([&] { return DeviceRig::stateOf(otherState, QStringLiteral("tx_silent")) == QStringLiteral("0"); }));
    EXPECT_EQ(DeviceRig::stateOf(otherState, QStringLiteral("ship_type")), QStringLiteral("70"));
    EXPECT_EQ(DeviceRig::stateOf(otherState, QStringLiteral("destination")), QStringLiteral("ROTTERDAM"));
    EXPECT_EQ(DeviceRig::stateOf(otherState, QStringLiteral("cpa_limit")), QStringLiteral("20"));
    w.hide();
}

// A device holding a type the page did not name (71: cargo, hazard category A) keeps it through
// Read, Config, Save and Load.
TEST(ConfigWindow, EveryShipTypeIsKeptThroughReadConfigSaveAndLoad) {
    // The rig's second argument is extra state text for the simulator, here a ship type of 71.
    DeviceRig rig(38400, QStringLiteral("ship_type = 71\n"));
    TForm1 w(rig.core, rig.texts, rig.prompter, options(rig.dir));
    w.show();
    ASSERT_TRUE(connectWindow(w, rig));
    readAll(w, rig);
    // The combo box shows 71 with its name, and the cargo type label shows the bare number.
    EXPECT_EQ(child<QComboBox>(w, "cbxShipType")->currentText(), QStringLiteral("71 = Cargo, hazard category A"));
    EXPECT_EQ(child<QLabel>(w, "stShipCargoType")->text(), QStringLiteral("71"));
    child<QTabWidget>(w, "PageControlConf")->setCurrentIndex(static_cast<int>(config::Page::Voyage));
    child<QLineEdit>(w, "lblEdtDestination")->setText(QStringLiteral("ANTWERP"));
    // btnConfig1 writes the Voyage page; the buttons are named btnConfig plus the page index.
    // Changing only the destination must leave ship_type 71 in the device.
    QTest::mouseClick(child<QPushButton>(w, "btnConfig1"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return w.configurationPages()->pageState(config::Page::Voyage) == QStringLiteral("Written and verified"); }));
    EXPECT_EQ(rig.state(QStringLiteral("destination")), QStringLiteral("ANTWERP"));
    EXPECT_EQ(rig.state(QStringLiteral("ship_type")), QStringLiteral("71"));
    rig.prompter.filePath = rig.dir.filePath(QStringLiteral("unit.cfg"));
    w.findChild<QAction*>(QStringLiteral("mnuSaveConfig"))->trigger();
    EXPECT_TRUE(fileText(rig.prompter.filePath).contains(QStringLiteral("\nship_type = 71\n")));
    w.findChild<QAction*>(QStringLiteral("mnuLoadConfig"))->trigger();
    // Loading the file just saved finds nothing to change and says so instead of asking.
    EXPECT_EQ(rig.prompter.told.back().text, QStringLiteral("The transponder already holds this configuration."));
    w.hide();
}

// Every write is read back: "Written and verified", or the fields that differ; a write while
// disconnected says so; the first write of a run saves a backup that Restore writes back; a tab
// switch keeps unsent edits.
TEST(ConfigWindow, WritesAreVerifiedBackedUpAndRestorable) {
    DeviceRig rig(38400);
    TForm1 w(rig.core, rig.texts, rig.prompter, options(rig.dir));
    w.show();
    auto* conf = child<QTabWidget>(w, "PageControlConf");
    conf->setCurrentIndex(static_cast<int>(config::Page::Cpa));
    // While disconnected, both a page's Config button and Config Device refuse with the same
    // message.
    QTest::mouseClick(child<QPushButton>(w, "btnConfig2"), Qt::LeftButton);
    ASSERT_FALSE(rig.prompter.told.empty());
    EXPECT_EQ(rig.prompter.told.back().text, QStringLiteral("Not connected to a transponder: nothing was written."));
    // told is cleared so that the next message is known to come from Config Device.
    rig.prompter.told.clear();
    QTest::mouseClick(child<QPushButton>(w, "SpeedButtonSetting"), Qt::LeftButton);
    ASSERT_FALSE(rig.prompter.told.empty());
    EXPECT_EQ(rig.prompter.told.back().text, QStringLiteral("Not connected to a transponder: nothing was written."));

    ASSERT_TRUE(connectWindow(w, rig));
    readAll(w, rig);
    auto* tcpa = child<QSpinBox>(w, "CSpinEditTCPA");
    tcpa->setValue(33);
    // The edit is marked on the page by field name as soon as the value changes, before anything
    // is written.
    EXPECT_EQ(w.configurationPages()->pageState(config::Page::Cpa), QStringLiteral("Edited, not yet written: tcpa"));
    conf->setCurrentIndex(static_cast<int>(config::Page::Voyage));
    // settle(300) lets the queued events of each tab switch run before the spin box is read back.
    settle(300);
    conf->setCurrentIndex(static_cast<int>(config::Page::Cpa));
    settle(300);
    EXPECT_EQ(tcpa->value(), 33);  // the tab switch kept the edit
    QTest::mouseClick(child<QPushButton>(w, "btnConfig2"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return w.configurationPages()->pageState(config::Page::Cpa) == QStringLiteral("Written and verified"); }));
    EXPECT_EQ(rig.state(QStringLiteral("tcpa_limit")), QStringLiteral("33"));
    // lastBackup is the file saved before this run's first write. Its name starts with the MMSI
    // under Backups in the rig's folder, and it holds the value from before the write, tcpa 10.
    const QString backup = w.lastBackup();
    ASSERT_TRUE(backup.startsWith(rig.dir.filePath(QStringLiteral("Backups/244123456-")))) << backup.toStdString();
    EXPECT_TRUE(fileText(backup).contains(QStringLiteral("\ntcpa = 10\n")));

    // Restore compares the backup with the device, lists "tcpa: 33 -> 10" and, on the prompter's
    // answer, writes it back.
    w.findChild<QAction*>(QStringLiteral("mnuRestoreConfig"))->trigger();
    EXPECT_TRUE(rig.prompter.asked.back().contains(QStringLiteral("tcpa: 33 -> 10"))) << rig.prompter.asked.back().toStdString();
    ASSERT_TRUE(waitFor([&] { return rig.state(QStringLiteral("tcpa_limit")) == QStringLiteral("10"); }));
    // The restore write makes no second backup, so lastBackup still names the first one.
    EXPECT_EQ(w.lastBackup(), backup);  // one backup a run, before the first write
    w.hide();
}

// The simulator is started with --unanswered commands, so the device keeps its old tcpa of 10. The
// page state names the field, and the message gives the value written and the value read back.
TEST(ConfigWindow, AWriteTheDeviceDoesNotTakeNamesTheFields) {
    DeviceRig rig(38400, {}, {QStringLiteral("--unanswered"), QStringLiteral("commands")});
    TForm1 w(rig.core, rig.texts, rig.prompter, options(rig.dir));
    w.show();
    ASSERT_TRUE(connectWindow(w, rig));
    readAll(w, rig);
    child<QTabWidget>(w, "PageControlConf")->setCurrentIndex(static_cast<int>(config::Page::Cpa));
    child<QSpinBox>(w, "CSpinEditTCPA")->setValue(33);
    QTest::mouseClick(child<QPushButton>(w, "btnConfig2"), Qt::LeftButton);
    // The wait matches only the start of the state; the full text is compared on the next line.
    ASSERT_TRUE(waitFor([&] { return w.configurationPages()->pageState(config::Page::Cpa).startsWith(QStringLiteral("Written, but")); }));
    EXPECT_EQ(w.configurationPages()->pageState(config::Page::Cpa), QStringLiteral("Written, but these fields read back differently: tcpa"));
    EXPECT_TRUE(rig.prompter.told.back().text.contains(QStringLiteral("tcpa: 33 -> 10"))) << rig.prompter.told.back().text.toStdString();
    w.hide();
}

// The Diagnosis tab of the running program against the simulator with its own reports, GPS and
// traffic: the checks turn green, the counters rise, the log shows the lines, the command line
// is answered, and a silent transmitter keeps the sent check red after Reset checks.
TEST(ConfigWindow, DiagnosisOfALiveTransponder) {
    DeviceRig rig(38400, {}, {QStringLiteral("--own-and-gps"), QStringLiteral("--traffic"),
                              QStringLiteral(CORVANE_AIS_LOGS_DIR "/ais-tools/sample.nmea"), QStringLiteral("--speed"), QStringLiteral("20")});
    TForm1 w(rig.core, rig.texts, rig.prompter, options(rig.dir));
    w.show();
    // The Diagnosis tab is shown before connecting, so its checks start empty: all six images at 0
    // and the firmware value as dashes.
    child<QTabWidget>(w, "PageControlMain")->setCurrentIndex(1);
    TDiagnosisTab* tab = w.diagnosisPages();
    // image gives a check's picture index, which the expectations below read as 0 before the check
    // passes and 1 after.
    const auto image = [&](const char* name) { return tab->checkImage(name); };
    const auto label = [&](const char* name) { return tab->labelText(name); };
    for (const char* name : {"ImageChkFwVer", "ImageChkMMSI", "ImageChkProdSN", "ImageChkGps", "ImageChkTx", "ImageChkRx"})
        EXPECT_EQ(image(name), 0) << name;
    EXPECT_EQ(label("lblValFwVer"), QStringLiteral("---------"));
    // The log is switched on before connecting, so the data log can hold the lines looked for
    // below.
    QTest::mouseClick(child<QCheckBox>(w, "cbxEnableLog"), Qt::LeftButton);

    ASSERT_TRUE(connectWindow(w, rig));
    // each item turns green as its data arrive: identity from the device data, the fix and the
    // sent reports from the own VDO, the heard ones from the traffic
    for (const char* name : {"ImageChkFwVer", "ImageChkMMSI", "ImageChkProdSN", "ImageChkGps", "ImageChkTx", "ImageChkRx"})
        EXPECT_TRUE(waitFor([&] { return image(name) == 1; }, 90000)) << name;
    EXPECT_EQ(label("lblValMMSI"), QStringLiteral(" 244123456"));
    EXPECT_EQ(label("lblValProdSN"), QStringLiteral("CV26A1000123"));
    EXPECT_EQ(label("lblValGps"), QStringLiteral("Fixed"));
    // The counter totals are taken once every check is green. The wait then needs both the sent
    // total and the heard total to rise above them.
    const std::uint32_t sent = tab->counters().txA + tab->counters().txB;
    const std::uint32_t heard = tab->counters().rxA + tab->counters().rxB;
    EXPECT_TRUE(waitFor([&] { return tab->counters().txA + tab->counters().txB > sent && tab->counters().rxA + tab->counters().rxB > heard; }, 90000));
    // The per-channel labels for A and B must each show sent reports above 0.
    EXPECT_TRUE(waitFor([&] { return label("lblValTxCntA").toUInt() > 0 && label("lblValTxCntB").toUInt() > 0; }, 90000));

    // GPS STATUS from the transponder's GNSS sentences
    EXPECT_TRUE(waitFor([&] { return label("lblEdtGpsFixMode") == QStringLiteral("3D"); }, 90000));
    EXPECT_TRUE(waitFor([&] { return tab->signalChart()->barLabel(0) != QStringLiteral("---"); }, 90000));
    // positions in degrees and minutes to four decimals
    const QRegularExpression fourDecimals(QStringLiteral("^ *\\d+\u00B0\\d\\d\\.\\d{4}'[NSEW]$"));
    EXPECT_TRUE(waitFor([&] { return fourDecimals.match(label("lblEdtGpsLat")).hasMatch(); }, 90000)) << label("lblEdtGpsLat").toStdString();
    EXPECT_TRUE(fourDecimals.match(label("lblEdtGpsLon")).hasMatch()) << label("lblEdtGpsLon").toStdString();

    // every received line in the data log
    const auto log = [&] { return child<QPlainTextEdit>(w, "MemoDataLog")->toPlainText(); };
    EXPECT_TRUE(waitFor([&] { return log().contains(QStringLiteral("!AIVDM,")) && log().contains(QStringLiteral("!AIVDO,")); }, 90000));
    // The end marker of the device data is written into the log along with the received lines.
    EXPECT_TRUE(log().contains(QStringLiteral("[DEVICE DATA END]")));

    // a query typed without its checksum goes out with it (the transponder drops it otherwise)
    child<QLineEdit>(w, "EditSendCommand")->setText(QStringLiteral("$AIAIQ,VSD"));
    QTest::mouseClick(child<QPushButton>(w, "ButtonCustomSendCommand"), Qt::LeftButton);
    // The queried sentence's reply appearing in the log as $AIVSD shows that the device took the
    // query.
    EXPECT_TRUE(waitFor([&] { return log().contains(QStringLiteral("$AIVSD,")); }, 90000));

    // Reset checks: counters and identity back at once, the identity asked for again
    QTest::mouseClick(child<QToolButton>(w, "SpeedButtonClearCheck"), Qt::LeftButton);
    EXPECT_EQ(label("lblValTxCntA"), QStringLiteral("0"));
    EXPECT_EQ(label("lblValRxCntB"), QStringLiteral("0"));
    EXPECT_EQ(image("ImageChkFwVer"), 0);
    EXPECT_EQ(image("ImageChkProdSN"), 0);
    EXPECT_EQ(image("ImageChkTx"), 0);
    EXPECT_EQ(label("lblValMMSI"), QStringLiteral("000000000"));  // the identity is cleared too, until the product information
    EXPECT_EQ(image("ImageChkMMSI"), 0);
    // The identity comes back once the device answers again, and the MMSI label regains its value
    // with the leading space.
    EXPECT_TRUE(waitFor([&] {
        return image("ImageChkFwVer") == 1 && image("ImageChkProdSN") == 1 && image("ImageChkTx") == 1 && image("ImageChkMMSI") == 1;
    }, 90000));
    EXPECT_EQ(label("lblValMMSI"), QStringLiteral(" 244123456"));

    // the transmitter set silent: after Reset checks the heard reports come back, the sent stay
    // at 0 while the own reports (now without a channel) keep arriving
    child<QLineEdit>(w, "EditSendCommand")->setText(QStringLiteral("$PVXQ,C,DBG,030,1,999,0,999,0,999,0"));
    QTest::mouseClick(child<QPushButton>(w, "ButtonCustomSendCommand"), Qt::LeftButton);
    // In a VDO sentence the fourth and fifth fields are the sequential id and the channel. Both
    // are empty in this prefix.
    const QString silentReport = QStringLiteral("!AIVDO,1,1,,,");
    ASSERT_TRUE(waitFor([&] { return log().contains(silentReport); }, 90000));  // every earlier report is in
    // Checks and log are reset, so what follows comes only from after the transmitter went silent.
    QTest::mouseClick(child<QToolButton>(w, "SpeedButtonClearCheck"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(w, "btnClearLog"), Qt::LeftButton);  // answered OK
    EXPECT_TRUE(log().isEmpty());
    // After the clear, the silent report, the heard traffic and the GPS check all return. The sent
    // check stays at 0, and its counters total 0.
    ASSERT_TRUE(waitFor([&] { return log().contains(silentReport) && image("ImageChkRx") == 1 && image("ImageChkGps") == 1; }, 90000));
    EXPECT_TRUE(waitFor([&] { return log().contains(QStringLiteral("Tx silent")); }, 90000));
    EXPECT_EQ(image("ImageChkTx"), 0);
    EXPECT_EQ(tab->counters().txA + tab->counters().txB, 0U);
    // Nothing was told to the user through the whole run.
    EXPECT_TRUE(rig.prompter.told.empty());
    w.hide();
}


// Types `text` into a spin box or line edit as a user does: the old text selected, then the keys.
void typeInto(TForm1& w, const char* name, const QString& text) {
    // Selecting all first makes the typed keys replace the old text instead of adding to it. A
    // widget of neither type gets the keys with nothing selected.
    auto* box = child<QWidget>(w, name);
    if (auto* spinBox = qobject_cast<QSpinBox*>(box)) spinBox->selectAll();
    if (auto* line = qobject_cast<QLineEdit*>(box)) line->selectAll();
    QTest::keyClicks(box, text);
}

// A typed value is never changed to fit: a value beyond its limits, an MMSI of other than nine
// digits, a channel outside the band and a date no calendar has are refused, naming the field, and
// the device keeps what it had.
TEST(ConfigWindow, TypedValuesOutsideTheirLimitsAreRefusedNamingTheField) {
    DeviceRig rig(38400);
    TForm1 w(rig.core, rig.texts, rig.prompter, options(rig.dir));
    w.show();
    ASSERT_TRUE(connectWindow(w, rig));
    readAll(w, rig);
    const QString stateBefore = fileText(rig.statePath);
    struct Case {
        config::Page page;
        std::vector<std::pair<const char*, QString>> typed;
        QString told;
        QString shown;  // what the last box shows afterwards: the value as typed
    };
    // The cases run in order on one window. Each first types valid values into boxes an earlier
    // case left out of range (hour 12, minute 30, A 50), so only the field under test is refused.
    const std::vector<Case> cases{
        {config::Page::Voyage, {{"CSpinEditHour", QStringLiteral("25")}},
         QStringLiteral("ETA hour: 25 is outside its limits 0 to 24. Nothing was written."), QStringLiteral("25")},
        {config::Page::Voyage, {{"CSpinEditHour", QStringLiteral("12")}, {"CSpinEditMinute", QStringLiteral("61")}},
         QStringLiteral("ETA minute: 61 is outside its limits 0 to 60. Nothing was written."), QStringLiteral("61")},
        {config::Page::Voyage, {{"CSpinEditMinute", QStringLiteral("30")}, {"CSpinEditMonth", QStringLiteral("2")}, {"CSpinEditDay", QStringLiteral("31")}},
         QStringLiteral("ETA 02-31 (month-day) is not a calendar date. Nothing was written."), QStringLiteral("31")},
        {config::Page::ShipData, {{"CSpinEditA", QStringLiteral("999")}},
         QStringLiteral("Internal antenna A: 999 is outside its limits 0 to 511. Nothing was written."), QStringLiteral("999")},
        {config::Page::ShipData, {{"CSpinEditA", QStringLiteral("50")}, {"MaskEditMMSI", QStringLiteral("12345")}},
         QStringLiteral("MMSI: '12345' is not nine digits. Nothing was written."), QStringLiteral("12345")},
        {config::Page::LongRange, {{"LabeledEdit_LR_ChA", QStringLiteral("9999")}},
         QStringLiteral("LR channel A: 9999 is not a VHF maritime channel (1 to 28 or 60 to 88, alone or with 1000 or 2000 "
                        "added). Nothing was written."), QStringLiteral("9999")},
        {config::Page::Transceiver, {{"Edit_N2K_DeviceInstance", QStringLiteral("253")}},
         QStringLiteral("NMEA 2000 device instance: 253 is outside its limits 0 to 252. Nothing was written."), QStringLiteral("253")},
    };
    auto* conf = child<QTabWidget>(w, "PageControlConf");
    for (const Case& c : cases) {
        conf->setCurrentIndex(static_cast<int>(c.page));
        for (const auto& [name, text] : c.typed) typeInto(w, name, text);
        rig.prompter.told.clear();
        // Each page's Config button is named btnConfig followed by the page index.
        QTest::mouseClick(child<QPushButton>(w, QStringLiteral("btnConfig%1").arg(static_cast<int>(c.page)).toLatin1().constData()),
                          Qt::LeftButton);
        ASSERT_FALSE(rig.prompter.told.empty()) << c.told.toStdString();
        EXPECT_EQ(rig.prompter.told.back().text, c.told);
        // The last typed box must still show the refused text exactly as typed.
        auto* last = child<QWidget>(w, c.typed.back().first);
        const QString shown = qobject_cast<QSpinBox*>(last) != nullptr ? qobject_cast<QSpinBox*>(last)->text()
                                                                      : qobject_cast<QLineEdit*>(last)->text();
        EXPECT_EQ(shown, c.shown);
    }
    settle(300);
    // The state file is unchanged byte for byte, and lastBackup stays empty.
    EXPECT_EQ(fileText(rig.statePath), stateBefore);  // nothing reached the device
    EXPECT_TRUE(w.lastBackup().isEmpty());            // nor was a write begun
    w.hide();
}

// Switching the transmitter off, another MMSI and other baud rates are asked first; Cancel leaves
// the device as it was. An MMSI of no country and an IMO number whose check digit fails are asked too.
TEST(ConfigWindow, TransmitterOffMmsiAndBaudRateChangesAreConfirmed) {
    DeviceRig rig(38400);
    TForm1 w(rig.core, rig.texts, rig.prompter, options(rig.dir));
    w.show();
    ASSERT_TRUE(connectWindow(w, rig));
    readAll(w, rig);
    auto* conf = child<QTabWidget>(w, "PageControlConf");
    const QString stateBefore = fileText(rig.statePath);
    struct Case {
        config::Page page;
        std::function<void()> edit;
        QString asked;
    };
    // Each edit meets its own question, and with the answer false nothing is written. The IMO case
    // first types the original MMSI back, so only the IMO question is met. The baud case moves
    // Sen1 to the next index, wrapping to 0 after the last.
    const std::vector<Case> cases{
        {config::Page::Transceiver, [&] { child<QComboBox>(w, "ComboBox_Tran_AisTx")->setCurrentIndex(1); },
         QStringLiteral("Switch the AIS transmitter OFF? The ship will no longer send its position and will not be seen by other ships' AIS.")},
        {config::Page::ShipData, [&] { typeInto(w, "MaskEditMMSI", QStringLiteral("244123457")); },
         QStringLiteral("Change the transponder's MMSI from 244123456 to 244123457? Other ships and shore stations will see the ship "
                        "under the new number.")},
        {config::Page::ShipData, [&] { typeInto(w, "MaskEditMMSI", QStringLiteral("999123456")); },
         QStringLiteral("MMSI 999123456: the country code (MID) 999 is not allocated to any country. Write it anyway?")},
        {config::Page::ShipData, [&] { typeInto(w, "MaskEditMMSI", QStringLiteral("244123456")); typeInto(w, "MaskEditIMO", QStringLiteral("9074728")); },
         QStringLiteral("IMO number 9074728: the check digit does not match. Write it anyway?")},
        {config::Page::BaudRate, [&] {
             auto* sen1 = child<QComboBox>(w, "cbxBaud_Sen1");
             sen1->setCurrentIndex((sen1->currentIndex() + 1) % sen1->count());
         },
         QStringLiteral("Change the baud rates (")},
    };
    rig.prompter.answer = false;
    for (const Case& c : cases) {
        conf->setCurrentIndex(static_cast<int>(c.page));
        c.edit();
        rig.prompter.asked.clear();
        QTest::mouseClick(child<QPushButton>(w, QStringLiteral("btnConfig%1").arg(static_cast<int>(c.page)).toLatin1().constData()),
                          Qt::LeftButton);
        ASSERT_FALSE(rig.prompter.asked.empty()) << c.asked.toStdString();
        // Only the first question of each click is checked, and only as a prefix, since the baud
        // question goes on to list the rates.
        EXPECT_TRUE(rig.prompter.asked.front().startsWith(c.asked)) << rig.prompter.asked.front().toStdString();
    }
    settle(300);
    EXPECT_EQ(fileText(rig.statePath), stateBefore);

    // confirmed, the transmitter goes off, and the System check names it
    auto* txOff = child<QLabel>(w, "lblTxOff");
    // The Tx off warning is hidden while the transmitter is on.
    EXPECT_TRUE(txOff->isHidden());
    rig.prompter.answer = true;
    conf->setCurrentIndex(static_cast<int>(config::Page::Transceiver));
    QTest::mouseClick(child<QPushButton>(w, "btnConfig3"), Qt::LeftButton);
    // Once confirmed, tx_silent turns 1 in the state. The warning then shows, and the Diagnosis Tx
    // check stays at 0.
    EXPECT_TRUE(waitFor([&] { return rig.state(QStringLiteral("tx_silent")) == QStringLiteral("1"); }));
    EXPECT_TRUE(waitFor([&] { return !txOff->isHidden(); }));
    EXPECT_EQ(txOff->text(), QStringLiteral("AIS transmitter OFF: the ship sends no reports"));
    EXPECT_EQ(w.diagnosisPages()->checkImage("ImageChkTx"), 0);
    w.hide();
}

// The Option > Language menu switches the window's language as it runs; the connection status
// follows the language file, and in Russian every tab of the Configuration tab fits the default size.
TEST(ConfigWindow, LanguageMenuSwitchesTheWindowAndRussianFits) {
    // A window with no rig and no connection; only the language switch is exercised.
    QTemporaryDir dir;
    FakePrompter prompter;
    config::ConfigTexts texts;
    config::ConfigCore core(prompter, texts);
    TForm1 w(core, texts, prompter, options(dir));
    w.show();
    ASSERT_TRUE(w.findChild<QAction*>(QStringLiteral("mnuOption"))->isVisible());
    // Triggering mnuLanguage3 switches at once: the language number, the checked menu item, the
    // status label and the shared texts all change.
    w.findChild<QAction*>(QStringLiteral("mnuLanguage3"))->trigger();
    EXPECT_EQ(w.language(), 3);
    EXPECT_TRUE(w.findChild<QAction*>(QStringLiteral("mnuLanguage3"))->isChecked());
    EXPECT_EQ(child<QLabel>(w, "LabelConnectionStatus")->text(), QStringLiteral("Отключено..."));
    // texts is shared with the window, so the field check names come from the newly chosen
    // language too.
    EXPECT_EQ(texts.text("FIELD_CHECK", "Hour"), QStringLiteral("Прибытие: час"));
    // settle lets the layout adjust to the longer captions before any size is measured.
    settle(200);
    auto* conf = child<QTabWidget>(w, "PageControlConf");
    const QTabBar* bar = conf->tabBar();
    // The last tab's right edge must lie within the bar and no scroll arrow may be visible, so
    // every tab fits without scrolling.
    EXPECT_LE(bar->tabRect(conf->count() - 1).right(), bar->width()) << "the last tab lies behind the scroll arrows";
    for (QToolButton* arrow : bar->findChildren<QToolButton*>()) EXPECT_FALSE(arrow->isVisible());
    auto* port = child<QComboBox>(w, "cbxComPort");
    // The port box must keep at least its minimum width after the switch.
    EXPECT_GE(port->width(), port->minimumSizeHint().width());
    // A screenshot is saved only when CORVANE_SCREENSHOT_DIR is set.
    const QString shot = qEnvironmentVariable("CORVANE_SCREENSHOT_DIR");
    if (!shot.isEmpty()) w.grab().save(shot + QStringLiteral("/config-ru.png"));
    // Switching back to language 0 returns the status label to English.
    w.findChild<QAction*>(QStringLiteral("mnuLanguage0"))->trigger();
    EXPECT_EQ(child<QLabel>(w, "LabelConnectionStatus")->text(), QStringLiteral("Disconnect..."));
    w.hide();
}

// The Config Device question, the MOB list's checks and the waiting window's text follow the
// language chosen, as every other message does.
TEST(ConfigWindow, ConfigMessagesFollowTheLanguage) {
    DeviceRig rig(38400);
    TForm1 w(rig.core, rig.texts, rig.prompter, options(rig.dir));
    w.show();
    ASSERT_TRUE(connectWindow(w, rig));
    readAll(w, rig);
    auto* conf = child<QTabWidget>(w, "PageControlConf");
    // Two rows get the same MMSI so the MOB page's duplicate check refuses the write.
    conf->setCurrentIndex(static_cast<int>(config::Page::AisMob));
    auto* grid = child<QTableWidget>(w, "StringGrid_MOBList");
    for (int row : {0, 1}) {
        grid->setItem(row, 0, new QTableWidgetItem(QStringLiteral("972000001")));
        grid->setItem(row, 1, new QTableWidgetItem(QStringLiteral("DECK")));
    }
    struct Row {
        int language;
        const char* query;
        const char* sameMmsi;
    };
    const Row rows[] = {
        {0, "Do you want to configure the device?", "MMSI number is the same, please change the MMSI"},
        {1, "要將此頁設定寫入設備嗎？", "MMSI 號碼重複，請修改 MMSI"},
        {2, "要将此页设置写入设备吗？", "MMSI 号码重复，请修改 MMSI"},
        {3, "Записать настройки этой страницы в устройство?", "Этот номер MMSI уже есть в списке, измените MMSI"},
    };
    // For each language, Config Device answered false must ask the translated question. The MOB
    // page's Config, answered true, must then tell the translated duplicate message.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.language);
        w.ApplyLanguage(r.language);
        rig.prompter.answer = false;
        QTest::mouseClick(child<QPushButton>(w, "SpeedButtonSetting"), Qt::LeftButton);
        ASSERT_FALSE(rig.prompter.asked.empty());
        EXPECT_EQ(rig.prompter.asked.back(), QString::fromUtf8(r.query));
        rig.prompter.answer = true;
        rig.prompter.told.clear();
        QTest::mouseClick(child<QPushButton>(w, "btnConfig7"), Qt::LeftButton);
        ASSERT_FALSE(rig.prompter.told.empty());
        EXPECT_EQ(rig.prompter.told.back().text, QString::fromUtf8(r.sameMmsi));
    }
    // The simulator's mob state holds no entry with that MMSI.
    EXPECT_EQ(rig.state(QStringLiteral("mob")).count(QStringLiteral("972000001")), 0);  // nothing written
    w.hide();
}


// Every tab of the window, connected and read, in each language at the default size: no caption,
// button or box is narrower than its text needs, and no caption stays in the language before. With CORVANE_SCREENSHOT_DIR set each tab is
// also saved as a picture to look at.
TEST(ConfigWindow, NoTextIsClippedOnAnyTabInAnyLanguage) {
    DeviceRig rig(38400);
    TForm1 w(rig.core, rig.texts, rig.prompter, options(rig.dir));
    w.show();
    ASSERT_TRUE(connectWindow(w, rig));
    readAll(w, rig);
    const QString shots = qEnvironmentVariable("CORVANE_SCREENSHOT_DIR");
    auto* main = child<QTabWidget>(w, "PageControlMain");
    auto* conf = child<QTabWidget>(w, "PageControlConf");
    auto* diagnosis = child<QTabWidget>(w, "PageControlDiagnosis");
    // Collects every visible label with unwrapped non-empty text, every button and every
    // non-editable combo box narrower than its minimum size hint, as "name 'text' width < hint".
    // Wrapped labels and editable boxes are skipped.
    const auto clipped = [](QWidget* page) {
        QStringList out;
        for (QWidget* c : page->findChildren<QWidget*>()) {
            if (!c->isVisible()) continue;
            const auto* label = qobject_cast<QLabel*>(c);
            const auto* button = qobject_cast<QAbstractButton*>(c);
            const bool box = qobject_cast<QComboBox*>(c) != nullptr && !static_cast<QComboBox*>(c)->isEditable();
            if ((label == nullptr || label->wordWrap() || label->text().isEmpty()) && button == nullptr && !box) continue;
            if (c->width() < c->minimumSizeHint().width())
                out << QStringLiteral("%1 '%2' %3 < %4")
                           .arg(c->objectName(), label != nullptr ? label->text() : button != nullptr ? button->text() : QString())
                           .arg(c->width())
                           .arg(c->minimumSizeHint().width());
        }
        return out;
    };
    for (int language : {0, 1, 2, 3}) {
        SCOPED_TRACE(language);
        w.ApplyLanguage(language);
        // the firmware line read before the switch takes the new language's caption too
        EXPECT_EQ(child<QLabel>(w, "lblFirmVer")->text(), rig.texts.text("TAB_SYS_CHECK", "FirmVer") + QStringLiteral(": CVA-100 V2.1.4"));
        for (int tab = 0; tab < 2; ++tab) {
            main->setCurrentIndex(tab);
            QTabWidget* pages = tab == 0 ? conf : diagnosis;
            for (int i = 0; i < pages->count(); ++i) {
                pages->setCurrentIndex(i);
                // settle(50) lets the newly shown page lay out before widths are measured.
                settle(50);
                SCOPED_TRACE(pages->tabText(i).toStdString());
                // The whole window is scanned with hidden widgets skipped, so pages not shown are
                // left out.
                const QStringList bad = clipped(&w);
                EXPECT_TRUE(bad.isEmpty()) << bad.join(QStringLiteral("\n")).toStdString();
                // Each language, main tab and page gets its own file name.
                if (!shots.isEmpty()) w.grab().save(QStringLiteral("%1/config-%2-%3-%4.png").arg(shots).arg(language).arg(tab).arg(i));
            }
        }
    }
    w.hide();
}


// The ship types and navigational statuses of the VOYAGE page follow the language; in English
// they are the names the report and the saved file use.
TEST(ConfigWindow, ShipTypesAndNavigationalStatusesFollowTheLanguage) {
    QTemporaryDir dir;
    FakePrompter prompter;
    config::ConfigTexts texts;
    config::ConfigCore core(prompter, texts);
    TForm1 w(core, texts, prompter, options(dir));
    auto* types = child<QComboBox>(w, "cbxShipType");
    auto* statuses = child<QComboBox>(w, "ComboBoxNavStatus");
    // Before any switch, the ship type items are indexed by type number from 0 to kMaxShipType and
    // the statuses by position, matching ShipTypeText and kNavStatuses.
    for (int n = 0; n <= config::kMaxShipType; ++n) EXPECT_EQ(types->itemText(n).toStdString(), config::ShipTypeText(n));
    for (int i = 0; i < statuses->count(); ++i) EXPECT_EQ(statuses->itemText(i).toStdString(), config::kNavStatuses[static_cast<std::size_t>(i)]);
    struct Row {
        int language;
        QComboBox* box;
        int index;
        const char* text;
    };
    const Row rows[] = {
        {1, types, 70, "70 = 貨船"},
        {1, types, 99, "99 = 其他，無其他資訊"},
        {2, types, 0, "00 = 无数据"},
        {2, statuses, 1, "1:锚泊"},
        {3, types, 71, "71 = Грузовое, категория опасности A"},
        {3, types, 56, "56 = Резерв для местных судов"},
        {3, statuses, 5, "5:ошвартовано"},
    };
    // One window is switched between languages row by row; item 70 of the type box is ship type
    // 70.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        w.ApplyLanguage(r.language);
        EXPECT_EQ(r.box->itemText(r.index), QString::fromUtf8(r.text));
    }
}


// The program's own save dialog: the filter the user picks gives a bare name its extension and
// is reported with the name.
TEST(ConfigWindow, SaveDialogGivesABareNameTheChosenFiltersExtension) {
    // Drives the real save dialog. A 20 ms timer finds it once it is the active modal widget, sets
    // the file type and name, and accepts it.
    QTemporaryDir dir;
    struct Row {
        int filterIndex;  // picked in the dialog's file type box; -1 leaves the first
        const char* typed;
        const char* path;
        const char* filter;
    };
    const Row rows[] = {
        {1, "report", "report.PDF", "PDF File (*.PDF)"},
        {-1, "report", "report.TXT", "Report File (*.TXT)"},
        {1, "other.TXT", "other.TXT", "PDF File (*.PDF)"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.path);
        bool answered = false;
        QTimer poll;
        // answered keeps the handler from acting twice on the same dialog while the queued accept
        // is pending.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr || answered) return;
            answered = true;
            auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            if (types != nullptr && r.filterIndex >= 0) {
                types->setCurrentIndex(r.filterIndex);
                // setCurrentIndex alone does not emit activated, which Qt sends only for a user's
                // choice, so it is emitted here for the dialog to apply the filter.
                Q_EMIT types->activated(r.filterIndex);  // as the user's choice
            }
            if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name->setText(QLatin1String(r.typed));
            // accept is queued so it runs from the dialog's event loop after this handler returns.
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
        poll.start(20);
        WidgetPrompter prompter;
        // saveFileChoice blocks in the dialog; the timer's handler answers it from inside that
        // loop.
        const Prompter::SaveChoice choice = prompter.saveFileChoice(nullptr, QStringLiteral("Save"), dir.path(),
                                                                    QStringLiteral("Report File (*.TXT);;PDF File (*.PDF)"),
                                                                    QStringLiteral("TXT"));
        poll.stop();
        EXPECT_TRUE(answered);
        // A bare name gets the chosen filter's extension. other.TXT keeps its own extension while
        // the PDF filter is still reported.
        EXPECT_EQ(choice.path.toStdString(), dir.filePath(QLatin1String(r.path)).toStdString());
        EXPECT_EQ(choice.filter.toStdString(), r.filter);
    }
}

}  // namespace
}  // namespace corvane::test
