// The Diagnosis tab driven like the configuration program drives it: received lines through the
// configuration variant of the sentence layer and the target table, first recorded, then live from
// the transponder simulator on a pseudo-terminal.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <cstring>

#include <deque>
#include <memory>
#include <vector>

#include "AisIntake.h"
#include "EventWait.h"
#include "FamilyState.h"
#include "Prompter.h"
#include "SentenceLayer.h"
#include "SimHarness.h"
#include "TDiagnosisTab.h"
#include "TPaintSatelliteChart.h"
#include "TSatelliteSignalChart.h"
#include "TestSentences.h"

namespace corvane {
namespace {

// Stands in for the dialogs. It records every question and message, and answers questions from a
// queue, saying yes when the queue is empty. File dialogs return queued names, or an empty string
// when none is queued.
class ScriptedPrompter final : public Prompter {
public:
    struct Shown {
        QString caption;
        QString text;
    };
    bool ask(QWidget*, const QString& caption, const QString& text, Icon, bool) override {
        asked.push_back({caption, text});
        if (answers.empty()) return true;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    void tell(QWidget*, const QString& caption, const QString& text, Icon) override { told.push_back({caption, text}); }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override { return next(); }
    // Keeps the folder and filter it was given so tests can check what the tab proposed.
    QString saveFileName(QWidget*, const QString&, const QString& dir, const QString& filter, const QString&) override {
        lastDir = dir;
        lastFilter = filter;
        return next();
    }
    QString next() {
        if (fileNames.empty()) return {};
        QString f = fileNames.front();
        fileNames.pop_front();
        return f;
    }
    std::deque<bool> answers;
    std::deque<QString> fileNames;
    std::vector<Shown> asked;
    std::vector<Shown> told;
    QString lastDir;
    QString lastFilter;
};

// What the configuration program around the tab does: its intake, device data and port.
struct Program {
    // Builds the hooks the tab calls back into, all capturing this Program. tab is declared last,
    // so it is destroyed before the prompter, table and device that these hooks use.
    Program() {
        initTargetTable(table, ClockReading{});  // as the program does at start-up
        DiagnosisHooks h;
        // Every attempt is recorded in sent, even a failed one. A write succeeds only when
        // writeWorks is set and either no port is attached or the port write succeeds.
        h.sendLine = [this](const QByteArray& bytes) {
            sent.push_back(bytes);
            return writeWorks && (!port || port(bytes));
        };
        // Bit 0 asks for product information. With a live port the request sentence is written out
        // at once; without one the flags are only recorded.
        h.RequestSet = [this](int flags) {
            requests.push_back(flags);
            if (port && (flags & 1) != 0) {
                const std::string line = test::line([](std::span<char> out) { return ComposeProductInfoRequest(out); });
                port(QByteArray::fromStdString(line));
            }
        };
        // The lambda returns device by value, so the tab gets a copy of the current device data on
        // each call.
        h.deviceData = [this] { return device; };
        // Only the received flags are cleared; the stored firmware, serial number and MMSI stay in
        // device.
        h.clearReceivedFlags = [this] {
            device.firmwareReceived = device.serialNumberReceived = device.mmsiReceived = false;
        };
        h.ownVessel = [this] { return ownVesselFrom(table.own()); };
        h.clearTargets = [this] { clearTargetPositions(table); };
        h.connectionRunning = [this] { return running; };
        h.stopConnection = [this] { running = false; };
        // A fixed clock makes the report's time stamp predictable.
        h.clock = [] { return QDateTime(QDate(2026, 3, 7), QTime(9, 5, 1)); };
        h.openFile = [this](const QString& path) { opened.push_back(path); };
        tab = std::make_unique<TDiagnosisTab>(prompter, std::move(h));
        tab->resize(800, 600);
        tab->show();
    }

    // One received line (without CR LF), as the program's intake hands it on.
    void receive(const std::string& text) {
        // The tab sees every raw line first, for its data log. The product-information fields are
        // then taken from the text, and the sentence layer routes AIS and GNSS sentences on to the
        // tab.
        tab->onLine(QByteArray::fromStdString(text));
        // The product-information block gives the firmware and serial number.
        const auto take = [&](const char* key, std::string& value, bool& flag) {
            // The value is the text after the key, cut at '*'. For example, "$PVXQ,R,TXT,SERIAL
            // NO.=SN0042*00" gives "SN0042" and sets the flag.
            const auto at = text.find(key);
            if (at == std::string::npos) return;
            value = text.substr(at + std::strlen(key));
            value = value.substr(0, value.find('*'));
            flag = true;
        };
        take("SERIAL NO.=", device.serialNumber, device.serialNumberReceived);
        take("FIRMWARE=", device.firmware, device.firmwareReceived);
        // CR LF is put back because receive takes lines without it. The intake updates the target
        // table, which the ownVessel hook reads.
        if (!ProcessSentence(layer, text + "\r\n", &intake)) return;
        // Only '!' transponder sentences are counted, with their formatter and channel letter.
        if (layer.sentence.family == SentenceFamily::Transponder && layer.sentence.start == '!') {
            tab->onEncapsulated(QByteArray(layer.sentence.formatterText().data(), static_cast<int>(layer.sentence.formatterText().size())),
                                layer.transponder.channel);
        } else if (layer.sentence.family == SentenceFamily::Gnss) {
            const auto talker = layer.sentence.talkerText();
            tab->onGnss(layer.selectedGnss(), QByteArray(talker.data(), static_cast<int>(talker.size())));
        }
    }
    void receiveAll(std::initializer_list<std::string> lines) {
        for (const auto& l : lines) receive(l);
    }

    ScriptedPrompter prompter;
    SentenceLayer layer{Variant::Config};
    TargetTable table{Variant::Config};
    AisIntake intake{table, Variant::Config};
    DiagnosisDevice device;
    std::vector<QByteArray> sent;
    std::vector<int> requests;
    std::vector<QString> opened;
    std::function<bool(const QByteArray&)> port;
    bool writeWorks = true;
    bool running = true;
    std::unique_ptr<TDiagnosisTab> tab;
};

// Two own reports on channel B, and one received report on each of A and B.
const std::string kOwnVdo = "!AIVDO,1,1,,B,13`kvwO005wJnb0Lfo:@7P8F05`L,0*5B";
const std::string kOwnVdoNoFix = "!AIVDO,1,1,,B,13`kvwO005wJnb0Lfo:@7P9r05`L,0*6E";
const std::string kVdmA = "!AIVDM,1,1,,A,15B4FT5000JRP>PE6E68Nbkl0PS5,0*70";
const std::string kVdmB = "!AIVDM,1,1,,B,177KQJ5000G?tO`K>RA1wUbN0TKH,0*5C";

TEST(DiagnosisTab, SystemCheckTurnsGreenItemByItem) {
    Program p;
    const auto images = [&] {
        return std::vector<int>{p.tab->checkImage("ImageChkFwVer"), p.tab->checkImage("ImageChkMMSI"),
                                p.tab->checkImage("ImageChkProdSN"), p.tab->checkImage("ImageChkGps"),
                                p.tab->checkImage("ImageChkTx"), p.tab->checkImage("ImageChkRx")};
    };
    // Calls the timer slot directly, so the check images are refreshed exactly when the test reads
    // them: 0 is red and 1 is green.
    p.tab->TimerUpdateSysChkTimer();
    EXPECT_EQ(images(), (std::vector<int>{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(p.tab->labelText("lblValFwVer"), QStringLiteral("---------"));
    EXPECT_EQ(p.tab->labelText("lblValMMSI"), QStringLiteral("000000000"));
    EXPECT_EQ(p.tab->labelText("lblValGps"), QStringLiteral("Lost"));

    // One VDM on A and two on B pass only the Rx item.
    p.receive(kVdmA);
    p.receive(kVdmB);
    p.receive(kVdmB);
    p.tab->TimerUpdateSysChkTimer();
    EXPECT_EQ(images(), (std::vector<int>{0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(p.tab->labelText("lblValRxCntA"), QStringLiteral("1"));
    EXPECT_EQ(p.tab->labelText("lblValRxCntB"), QStringLiteral("2"));

    // An own report counts as sent and gives the MMSI, but the GPS item stays Lost.
    p.receive(kOwnVdoNoFix);  // own report whose time stamp 61 says the position is not valid
    p.tab->TimerUpdateSysChkTimer();
    EXPECT_EQ(images(), (std::vector<int>{0, 1, 0, 0, 1, 1}));
    EXPECT_EQ(p.tab->labelText("lblValGps"), QStringLiteral("Lost"));

    // The second own report raises the sent count on B to 2 and passes the GPS item.
    p.receive(kOwnVdo);  // own report on B: sent count, own MMSI and position
    p.tab->TimerUpdateSysChkTimer();
    EXPECT_EQ(images(), (std::vector<int>{0, 1, 0, 1, 1, 1}));
    EXPECT_EQ(p.tab->labelText("lblValTxCntB"), QStringLiteral("2"));  // both own reports were sent
    EXPECT_EQ(p.tab->labelText("lblValTxCntA"), QStringLiteral("0"));
    EXPECT_EQ(p.tab->labelText("lblValGps"), QStringLiteral("Fixed"));
    EXPECT_EQ(p.tab->labelText("lblValMMSI"), QString::asprintf(" %09u", p.table.own().mmsi));

    // These lines reach take() in receive, which fills the firmware and serial number in device.
    p.receiveAll({"$PVXQ,R,TXT,PROD. INFO. BEGIN*00", "$PVXQ,R,TXT,SERIAL NO.=SN0042*00", "$PVXQ,R,TXT,FIRMWARE=2.1.0*00"});
    p.tab->TimerUpdateSysChkTimer();
    EXPECT_EQ(images(), (std::vector<int>{1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(p.tab->labelText("lblValFwVer"), QStringLiteral("2.1.0"));
    EXPECT_EQ(p.tab->labelText("lblValProdSN"), QStringLiteral("SN0042"));

    // Reset checks: everything back to red at once, the product information asked a second later.
    p.tab->resetButton()->click();
    // Reset clears all six items and the counters at once. No request has been made yet, because
    // the product-information request comes later.
    EXPECT_EQ(images(), (std::vector<int>{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(p.tab->labelText("lblValMMSI"), QStringLiteral("000000000"));  // cleared until the product information
    EXPECT_EQ(p.tab->labelText("lblValTxCntB"), QStringLiteral("0"));
    EXPECT_TRUE(p.requests.empty());
    // Polls for up to 90000 until the delayed request is made, which asks with flags 1 for the
    // product information.
    ASSERT_TRUE(test::waitFor([&] { return !p.requests.empty(); }, 90000));
    EXPECT_EQ(p.requests, std::vector<int>{1});
    // After the reset an own report does not bring the MMSI text back; it stays at zero.
    p.receive(kOwnVdo);  // an own report alone does not bring the identity back
    p.tab->TimerUpdateSysChkTimer();
    EXPECT_EQ(p.tab->labelText("lblValMMSI"), QStringLiteral("000000000"));
}

// The labels match the sentence-level texts. The GSV set lists 8 satellites, and 29 has no
// elevation, azimuth or signal value.
TEST(DiagnosisTab, GpsStatusPageAndSatellites) {
    Program p;
    p.receiveAll({
        "$GPGSA,A,3,10,07,05,02,29,04,08,,,,,,1.72,1.03,1.38*08",
        "$GPGGA,092750.000,5321.6802,N,00630.3372,W,1,07,1.03,61.7,M,55.2,M,,*49",
        "$GPRMC,092750.000,A,5321.6802,N,00630.3372,W,0.02,31.66,280511,,,A*43",
        "$GPGSV,2,1,08,02,74,042,45,04,18,190,36,07,67,279,42,12,29,323,36*77",
        "$GPGSV,2,2,08,05,19,089,40,08,25,231,41,10,33,075,41,29,,,*4E",
    });
    EXPECT_EQ(p.tab->labelText("lblEdtGpsFixMode"), QStringLiteral("3D"));
    EXPECT_EQ(p.tab->labelText("lblEdtHdop"), QStringLiteral(" 1.0"));
    EXPECT_EQ(p.tab->labelText("lblEdtGpsNoSV_InUse"), QStringLiteral("7"));
    EXPECT_EQ(p.tab->labelText("lblEdtGpsUtcDate"), QStringLiteral("2011/05/28"));
    EXPECT_EQ(p.tab->labelText("lblEdtGpsUtcTime"), QStringLiteral("09:27:50"));
    // The set is drawn when the next one starts.
    EXPECT_EQ(p.tab->signalChart()->barLabel(0), QStringLiteral("---"));
    // Sentence 1 arriving again starts a new set, so the previous set is drawn. There are 16 bars,
    // filled in the order the set lists the satellites, and bars past the eighth show "---".
    p.receive("$GPGSV,2,1,08,02,74,042,45,04,18,190,36,07,67,279,42,12,29,323,36*77");
    TSatelliteSignalChart* bars = p.tab->signalChart();
    ASSERT_EQ(bars->barCount(), 16);
    EXPECT_EQ(bars->barLabel(0), QStringLiteral("2"));
    EXPECT_TRUE(bars->barUsed(0));
    // Bars are marked used only for satellites in the GSA list, and 12 is not in it.
    EXPECT_FALSE(bars->barUsed(3));  // 12 is not in the GSA
    EXPECT_EQ(bars->barLabel(7), QStringLiteral("29"));
    EXPECT_EQ(bars->barValue(7), 0);
    EXPECT_EQ(bars->barLabel(8), QStringLiteral("---"));
    EXPECT_EQ(p.tab->satelliteMap()->count(), 7);  // 29 has no place
}

// Returns an empty string when the file cannot be opened.
QString readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

TEST(DiagnosisTab, DataLogShowsSavesAndClears) {
    Program p;
    QTemporaryDir dir;
    p.receive(kVdmA);
    // The first line arrived before logging was ticked, so it is not kept.
    EXPECT_TRUE(p.tab->memoDataLog()->toPlainText().isEmpty());  // not ticked
    p.tab->enableLog()->click();
    p.receive(kVdmA);
    p.receive(kVdmB);
    // The box joins the lines with '\n'; the saved file ends each line with CR LF.
    EXPECT_EQ(p.tab->memoDataLog()->toPlainText(), QString::fromStdString(kVdmA + "\n" + kVdmB));

    const QString path = dir.filePath(QStringLiteral("log.TXT"));
    p.prompter.fileNames.push_back(path);
    p.tab->findChild<QPushButton*>(QStringLiteral("btnSaveLog"))->click();
    EXPECT_EQ(p.prompter.lastFilter, QStringLiteral("Data Log File (*.TXT)"));
    EXPECT_EQ(readAll(path), QString::fromStdString(kVdmA + "\r\n" + kVdmB + "\r\n"));
    // Saving again over it asks first; No keeps the file.
    p.receive(kOwnVdo);
    p.prompter.fileNames.push_back(path);
    p.prompter.answers.push_back(false);
    p.tab->findChild<QPushButton*>(QStringLiteral("btnSaveLog"))->click();
    ASSERT_FALSE(p.prompter.asked.empty());
    EXPECT_EQ(p.prompter.asked.back().caption, QStringLiteral("WARNING"));
    EXPECT_EQ(p.prompter.asked.back().text, QStringLiteral("File already exists. Do you want to overwrite?"));
    EXPECT_EQ(readAll(path), QString::fromStdString(kVdmA + "\r\n" + kVdmB + "\r\n"));

    // Clear: Cancel keeps the lines, OK empties the log.
    auto* clear = p.tab->findChild<QPushButton*>(QStringLiteral("btnClearLog"));
    p.prompter.answers.push_back(false);
    clear->click();
    EXPECT_EQ(p.prompter.asked.back().text, QStringLiteral("Are you sure to clear log?"));
    EXPECT_EQ(p.prompter.asked.back().caption, QStringLiteral("Warning"));
    // Cancel keeps all three logged lines: the two received reports and the own report.
    EXPECT_EQ(p.tab->dataLog().lines().size(), 3U);
    p.prompter.answers.push_back(true);
    clear->click();
    EXPECT_TRUE(p.tab->dataLog().lines().empty());
    EXPECT_TRUE(p.tab->memoDataLog()->toPlainText().isEmpty());
}

TEST(DiagnosisTab, CommandLineSendsAsTypedAndReportsAFailedWrite) {
    Program p;
    p.tab->commandEdit()->setText(QStringLiteral("$AIAIQ,SSD*39"));
    p.tab->sendButton()->click();
    ASSERT_EQ(p.sent.size(), 1U);
    EXPECT_EQ(p.sent[0], QByteArray("$AIAIQ,SSD*39\r\n"));
    // The edit limits typed commands to 84 characters.
    EXPECT_EQ(p.tab->commandEdit()->maxLength(), 84);

    // With writes failing, the tab stops the connection and shows one error message.
    p.writeWorks = false;
    p.tab->sendButton()->click();
    EXPECT_FALSE(p.running);
    ASSERT_EQ(p.prompter.told.size(), 1U);
    EXPECT_EQ(p.prompter.told[0].caption, QStringLiteral("Error"));
    EXPECT_EQ(p.prompter.told[0].text, QStringLiteral("Serial port open error! Please check!"));
}

TEST(DiagnosisTab, ReportSavedAsTextOrPdf) {
    Program p;
    QTemporaryDir dir;
    ConfigReportRecord r;
    r.mmsi = 235012345;
    r.name = "CORVANE TEST";
    p.device.serialNumber = "SN0042";
    p.device.firmware = "2.1.0";

    // Cancel at the question: the report box stays as it was, nothing is written.
    p.tab->memoRecord()->setPlainText(QStringLiteral("earlier report"));
    // The first question is whether to save; "no" returns false and leaves the box alone.
    p.prompter.answers.push_back(false);
    EXPECT_FALSE(p.tab->ReportAfterReadDevice(r));
    EXPECT_EQ(p.prompter.asked.back().text, QStringLiteral("Do you want to save report?"));
    EXPECT_EQ(p.prompter.asked.back().caption, QStringLiteral("Save"));
    EXPECT_EQ(p.tab->memoRecord()->toPlainText(), QStringLiteral("earlier report"));

    const QString txt = dir.filePath(QStringLiteral("235012345.TXT"));
    p.prompter.fileNames.push_back(txt);
    // No answer is queued, so the prompter says yes. The file name is then proposed in the MMSI's
    // folder, and the written file is handed to openFile.
    ASSERT_TRUE(p.tab->ReportAfterReadDevice(r));
    EXPECT_EQ(p.prompter.lastDir, QStringLiteral("235012345"));
    const QString text = readAll(txt);
    EXPECT_TRUE(text.startsWith(QString(42, QLatin1Char('=')) + QStringLiteral("\r\n Corvane AIS Class A Configuration Report \r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("       2026/03/07 09:05:01\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("   Serial Number = SN0042\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Ship Name = CORVANE TEST\r\n")));
    EXPECT_EQ(p.opened, std::vector<QString>{txt});
    EXPECT_TRUE(p.tab->memoRecord()->toPlainText().contains(QStringLiteral("[LONG RANGE]")));

    // The same name again: No leaves the file alone.
    p.prompter.fileNames.push_back(txt);
    // Yes to saving and no to the overwrite question: the call returns false and the file keeps
    // the earlier ship name.
    p.prompter.answers = {true, false};
    r.name = "OTHER";
    EXPECT_FALSE(p.tab->ReportAfterReadDevice(r));
    EXPECT_EQ(p.prompter.asked.back().caption, QStringLiteral("Warning"));
    EXPECT_TRUE(readAll(txt).contains(QStringLiteral("CORVANE TEST")));

    // A .pdf name gives a PDF file, which starts with the "%PDF-" signature.
    const QString pdf = dir.filePath(QStringLiteral("235012345.pdf"));
    p.prompter.fileNames.push_back(pdf);
    ASSERT_TRUE(p.tab->ReportAfterReadDevice(r));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5) == QByteArray("%PDF-"));

    // A file that cannot be written is reported, not opened.
    p.prompter.fileNames.push_back(dir.filePath(QStringLiteral("missing/folder/x.TXT")));
    // The write fails in a missing folder, so an error is shown and nothing is opened; the opened
    // list stays at 2.
    EXPECT_FALSE(p.tab->ReportAfterReadDevice(r));
    EXPECT_EQ(p.prompter.told.back().caption, QStringLiteral("Error"));
    EXPECT_EQ(p.opened.size(), 2U);
}

// The simulator as the transponder: own reports, traffic, GPS sentences and the product
// information after "Reset checks"; the command line's query answered in the data log.
TEST(DiagnosisTab, LiveFromTheSimulator) {
    // The simulator replays the sample traffic at speed 20 on a pseudo-terminal, whose address the
    // port opens below.
    test::SimProcess sim({QStringLiteral("--traffic"), QStringLiteral(CORVANE_AIS_LOGS_DIR "/ais-tools/sample.nmea"),
                          QStringLiteral("--speed"), QStringLiteral("20")});
    ASSERT_TRUE(sim.started()) << sim.errors().toStdString();
    Program p;
    TComm comm;
    LineAssembler assembler;
    // Reads up to count bytes. The assembler joins them into whole lines, which can span several
    // reads, and each complete line goes through receive as a recorded one would.
    QObject::connect(&comm, &TComm::OnRxChar, [&](TThreadComm* sender, quint32 count) {
        std::vector<char> buf(count);
        const int n = sender->Read(buf.data(), static_cast<int>(count));
        if (n <= 0) return;
        assembler.feed(std::string_view(buf.data(), static_cast<std::size_t>(n)),
                       [&](const AssembledLine& l) { p.receive(std::string(l.text)); });
    });
    comm.SetDeviceName(sim.address);
    comm.SetBaudRate(TBaudRate::br38400);
    comm.Open();
    ASSERT_TRUE(comm.IsOpen());
    // The port is attached only after opening. Until then sendLine counts a write as successful
    // without a port.
    p.port = [&](const QByteArray& bytes) { return comm.Write(bytes.constData(), static_cast<int>(bytes.size())) > 0; };
    p.tab->startSystemCheck();
    p.tab->enableLog()->setChecked(true);

    const auto passed = [&](const char* image) { return p.tab->checkImage(image) == 1; };
    ASSERT_TRUE(test::waitFor([&] { return passed("ImageChkTx") && passed("ImageChkRx") && passed("ImageChkGps"); }, 90000));
    EXPECT_TRUE(passed("ImageChkMMSI"));
    // The product information is only requested after Reset checks, so the firmware item has not
    // passed yet.
    EXPECT_FALSE(passed("ImageChkFwVer"));
    EXPECT_GT(p.tab->counters().txA + p.tab->counters().txB, 0U);
    ASSERT_TRUE(test::waitFor([&] { return p.tab->signalChart()->barLabel(0) != QStringLiteral("---"); }, 90000));

    // With the port attached, the delayed request reaches the simulator, and its reply passes the
    // firmware and serial number items.
    p.tab->resetButton()->click();
    EXPECT_EQ(p.tab->labelText("lblValTxCntA"), QStringLiteral("0"));
    EXPECT_TRUE(test::waitFor([&] { return passed("ImageChkFwVer") && passed("ImageChkProdSN"); }, 90000));

    // A query typed on the command line; the reply appears in the data log.
    p.tab->commandEdit()->setText(QStringLiteral("$AIAIQ,SSD*39"));
    p.tab->sendButton()->click();
    // Logging is ticked, so the reply to the typed query shows up in the data log box.
    EXPECT_TRUE(test::waitFor([&] { return p.tab->memoDataLog()->toPlainText().contains(QStringLiteral("SSD,")); }, 90000));
    comm.Close();
}

}  // namespace
}  // namespace corvane
