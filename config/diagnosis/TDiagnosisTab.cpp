// The Diagnosis tab of the configuration program.
#include "TDiagnosisTab.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QSaveFile>
#include <QTextCursor>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextStream>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "FamilyState.h"
#include "Prompter.h"
#include "TPaintSatelliteChart.h"
#include "TSatelliteSignalChart.h"

namespace corvane {
namespace {

// ImageListSysChk: image 0 a failed check (red), image 1 a passed one (green).
QPixmap ImageListSysChk(int index) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(index == 1 ? QColor(0x00, 0xB0, 0x00) : QColor(0xD0, 0x00, 0x00));
    p.drawEllipse(1, 1, 14, 14);
    return pm;
}

QLabel* valueLabel(const char* name, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumWidth(120);
    return l;
}

QString text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

TDiagnosisTab::TDiagnosisTab(Prompter& prompter, DiagnosisHooks hooks, QWidget* parent)
    : QTabWidget(parent), prompter_(prompter), hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("PageControlDiagnosis"));
    // Each page is added with an empty title; the applyTexts call below sets all three tab titles
    // once every page exists.
    addTab(buildSystemCheck(), QString());
    addTab(buildGpsStatus(), QString());
    addTab(buildDataLog(), QString());
    // MemoRecord is parented to the tab itself, not to a page, and stays hidden.
    // ReportAfterReadDevice fills it with the report lines, and memoRecord() exposes it.
    MemoRecord = new QPlainTextEdit(this);
    MemoRecord->setObjectName(QStringLiteral("MemoRecord"));
    MemoRecord->setReadOnly(true);
    MemoRecord->hide();
    // The one-second refresh of the SYSTEM CHECK page is only configured here. It starts in
    // startSystemCheck, so until a connection is made the page shows only what the constructor
    // drew.
    TimerUpdateSysChk = new QTimer(this);
    TimerUpdateSysChk->setInterval(1000);
    connect(TimerUpdateSysChk, &QTimer::timeout, this, &TDiagnosisTab::TimerUpdateSysChkTimer);
    setCurrentIndex(0);
    // applyTexts must run after all three build functions, because it sets text on widgets they
    // create (SpeedButtonClearCheck, Chart1, the log controls) and on every caption they
    // registered.
    applyTexts(texts_, 0);
    // Fills the status values and check images once, so they are not blank before the timer's
    // first tick.
    showSystemCheck();
    drawSatellites();
}

// Keeps the label with a pointer to one DiagnosisTexts member, so applyTexts can re-read that
// member on every language change. The label is empty until the next applyTexts call.
QLabel* TDiagnosisTab::caption(QString DiagnosisTexts::*text, QWidget* parent) {
    auto* l = new QLabel(parent);
    captions_.emplace_back(l, text);
    return l;
}

void TDiagnosisTab::applyTexts(const DiagnosisTexts& texts, int language) {
    texts_ = texts;
    language_ = language;
    setTabText(0, texts_.systemCheck);
    setTabText(1, texts_.gpsStatus);
    setTabText(2, texts_.dataLog);
    // Each registered caption reads its own member of the new texts, e.g. the label made with
    // &DiagnosisTexts::hdop shows texts_.hdop.
    for (const auto& [label, text] : captions_) label->setText(texts_.*text);
    SpeedButtonClearCheck->setText(texts_.resetChecks);
    Chart1->setTitles(texts_.satelliteId, texts_.snr);
    cbxEnableLog->setText(texts_.enableLog);
    cbxAddTimeStamp->setText(texts_.addTimeStamp);
    btnSaveLog->setText(texts_.save);
    btnClearLog->setText(texts_.clear);
    ButtonCustomSendCommand->setText(texts_.sendCommand);
}

// Grid columns: 0 caption, 1 channel A or single value, 2 channel B value, 3 check image, 4
// stretch. Rows follow the order of the line() calls.
QWidget* TDiagnosisTab::buildSystemCheck() {
    auto* page = new QWidget(this);
    auto* g = new QGridLayout(page);
    const auto image = [page](const char* name) {
        auto* l = new QLabel(page);
        l->setObjectName(QString::fromLatin1(name));
        l->setFixedSize(16, 16);
        return l;
    };
    lblValFwVer = valueLabel("lblValFwVer", page);
    lblValMMSI = valueLabel("lblValMMSI", page);
    lblValProdSN = valueLabel("lblValProdSN", page);
    lblValGps = valueLabel("lblValGps", page);
    lblValTxCntA = valueLabel("lblValTxCntA", page);
    lblValTxCntB = valueLabel("lblValTxCntB", page);
    lblValRxCntA = valueLabel("lblValRxCntA", page);
    lblValRxCntB = valueLabel("lblValRxCntB", page);
    ImageChkFwVer = image("ImageChkFwVer");
    ImageChkMMSI = image("ImageChkMMSI");
    ImageChkProdSN = image("ImageChkProdSN");
    ImageChkGps = image("ImageChkGps");
    ImageChkTx = image("ImageChkTx");
    ImageChkRx = image("ImageChkRx");
    int row = 0;
    // row is captured by reference and advanced after each line, so the calls and the manual ++row
    // below share one running row number.
    const auto line = [&](QString DiagnosisTexts::*title, QWidget* a, QWidget* b, QLabel* img) {
        g->addWidget(caption(title, page), row, 0);
        g->addWidget(a, row, 1);
        if (b != nullptr) g->addWidget(b, row, 2);
        g->addWidget(img, row, 3);
        ++row;
    };
    line(&DiagnosisTexts::firmware, lblValFwVer, nullptr, ImageChkFwVer);
    line(&DiagnosisTexts::mmsi, lblValMMSI, nullptr, ImageChkMMSI);
    line(&DiagnosisTexts::serialNumber, lblValProdSN, nullptr, ImageChkProdSN);
    line(&DiagnosisTexts::gps, lblValGps, nullptr, ImageChkGps);
    // This header row puts "Ch A" and "Ch B" above columns 1 and 2. The Tx and Rx rows that follow
    // use those columns for their per-channel counts.
    g->addWidget(caption(&DiagnosisTexts::channelA, page), row, 1);
    g->addWidget(caption(&DiagnosisTexts::channelB, page), row, 2);
    ++row;
    line(&DiagnosisTexts::txReports, lblValTxCntA, lblValTxCntB, ImageChkTx);
    lblTxOff = new QLabel(page);
    lblTxOff->setObjectName(QStringLiteral("lblTxOff"));
    lblTxOff->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold"));
    lblTxOff->hide();
    // The transmitter-off warning takes its own row between Tx and Rx and spans columns 1 to 4.
    // showSystemCheck shows or hides it.
    g->addWidget(lblTxOff, row++, 1, 1, 4);
    line(&DiagnosisTexts::rxReports, lblValRxCntA, lblValRxCntB, ImageChkRx);
    SpeedButtonClearCheck = new QToolButton(page);
    SpeedButtonClearCheck->setObjectName(QStringLiteral("SpeedButtonClearCheck"));
    connect(SpeedButtonClearCheck, &QToolButton::clicked, this, &TDiagnosisTab::SpeedButtonClearCheckClick);
    g->addWidget(SpeedButtonClearCheck, row, 1);
    // Stretching the row below the button keeps the rows packed at the top; stretching column 4
    // keeps the value columns at their natural width.
    g->setRowStretch(row + 1, 1);
    g->setColumnStretch(4, 1);
    return page;
}

QWidget* TDiagnosisTab::buildGpsStatus() {
    auto* page = new QWidget(this);
    auto* fields = new QGridLayout();
    int row = 0;
    const auto field = [&](QString DiagnosisTexts::*title, QLabel*& label, const char* name) {
        label = valueLabel(name, page);
        // "N/A" stays until a non-empty value arrives, because showGpsTexts never writes an empty
        // string over a label.
        label->setText(QStringLiteral("N/A"));
        fields->addWidget(caption(title, page), row, 0);
        fields->addWidget(label, row, 1);
        ++row;
    };
    field(&DiagnosisTexts::utcDate, lblEdtGpsUtcDate, "lblEdtGpsUtcDate");
    field(&DiagnosisTexts::utcTime, lblEdtGpsUtcTime, "lblEdtGpsUtcTime");
    field(&DiagnosisTexts::fixMode, lblEdtGpsFixMode, "lblEdtGpsFixMode");
    field(&DiagnosisTexts::hdop, lblEdtHdop, "lblEdtHdop");
    field(&DiagnosisTexts::inUse, lblEdtGpsNoSV_InUse, "lblEdtGpsNoSV_InUse");
    field(&DiagnosisTexts::inView, lblEdtGpsNoSV_InView, "lblEdtGpsNoSV_InView");
    field(&DiagnosisTexts::latitude, lblEdtGpsLat, "lblEdtGpsLat");
    field(&DiagnosisTexts::longitude, lblEdtGpsLon, "lblEdtGpsLon");
    field(&DiagnosisTexts::sog, lblEdtGpsSOG, "lblEdtGpsSOG");
    field(&DiagnosisTexts::cog, lblEdtGpsCOG, "lblEdtGpsCOG");
    // The stretch row under the last field keeps the ten fields at the top of their column, beside
    // the sky map.
    fields->setRowStretch(row, 1);

    ImageGpsMap = new TPaintSatelliteChart(page);
    ImageGpsMap->setObjectName(QStringLiteral("ImageGpsMap"));
    ImageGpsMap->setMinimumSize(200, 200);
    ImageGpsMap->setColours(SatelliteColours::config());
    Chart1 = new TSatelliteSignalChart(page);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->setColours(SatelliteColours::config());
    // setMinimumBars(kMinimumSignalBars) keeps at least that many bar slots on the signal chart.
    Chart1->setMinimumBars(kMinimumSignalBars);
    Chart1->setMinimumHeight(180);

    auto* top = new QHBoxLayout();
    top->addLayout(fields);
    top->addWidget(ImageGpsMap, 1);
    auto* all = new QVBoxLayout(page);
    all->addLayout(top, 1);
    all->addWidget(Chart1, 1);
    return page;
}

QWidget* TDiagnosisTab::buildDataLog() {
    auto* page = new QWidget(this);
    MemoDataLog = new QPlainTextEdit(page);
    MemoDataLog->setObjectName(QStringLiteral("MemoDataLog"));
    MemoDataLog->setReadOnly(true);
    MemoDataLog->setMaximumBlockCount(0);  // the log's own limits rule, the page follows them
    MemoDataLog->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    cbxEnableLog = new QCheckBox(page);
    cbxEnableLog->setObjectName(QStringLiteral("cbxEnableLog"));
    // Ticking the box only switches the DataLog model. onLine adds a line to the page only when
    // log_.add accepts it.
    connect(cbxEnableLog, &QCheckBox::toggled, this, [this](bool on) { log_.setEnabled(on); });
    cbxAddTimeStamp = new QCheckBox(page);
    cbxAddTimeStamp->setObjectName(QStringLiteral("cbxAddTimeStamp"));
    btnSaveLog = new QPushButton(page);
    btnSaveLog->setObjectName(QStringLiteral("btnSaveLog"));
    connect(btnSaveLog, &QPushButton::clicked, this, &TDiagnosisTab::btnSaveLogClick);
    btnClearLog = new QPushButton(page);
    btnClearLog->setObjectName(QStringLiteral("btnClearLog"));
    connect(btnClearLog, &QPushButton::clicked, this, &TDiagnosisTab::btnClearLogClick);
    EditSendCommand = new QLineEdit(page);
    EditSendCommand->setObjectName(QStringLiteral("EditSendCommand"));
    // The edit refuses input longer than kMaxCommandLength characters. CommandLine still checks
    // the content when the command is sent.
    EditSendCommand->setMaxLength(static_cast<int>(kMaxCommandLength));
    ButtonCustomSendCommand = new QPushButton(page);
    ButtonCustomSendCommand->setObjectName(QStringLiteral("ButtonCustomSendCommand"));
    connect(ButtonCustomSendCommand, &QPushButton::clicked, this, &TDiagnosisTab::ButtonCustomSendCommandClick);
    // Enter in the edit and the button both run the same send, so both paths get the same check
    // and error handling.
    connect(EditSendCommand, &QLineEdit::returnPressed, this, &TDiagnosisTab::ButtonCustomSendCommandClick);

    auto* buttons = new QHBoxLayout();
    buttons->addWidget(cbxEnableLog);
    buttons->addWidget(cbxAddTimeStamp);
    buttons->addStretch(1);
    buttons->addWidget(btnSaveLog);
    buttons->addWidget(btnClearLog);
    auto* command = new QHBoxLayout();
    command->addWidget(EditSendCommand, 1);
    command->addWidget(ButtonCustomSendCommand);
    auto* all = new QVBoxLayout(page);
    all->addWidget(MemoDataLog, 1);
    all->addLayout(buttons);
    all->addWidget(caption(&DiagnosisTexts::commandHint, page));
    all->addLayout(command);
    return page;
}

void TDiagnosisTab::startSystemCheck() {
    // The isActive guard matters because QTimer::start on a running timer restarts it. A second
    // connection would otherwise shift the refresh phase.
    if (!TimerUpdateSysChk->isActive()) TimerUpdateSysChk->start();
}

void TDiagnosisTab::setImage(QLabel* image, bool passed) {
    image->setPixmap(ImageListSysChk(passed ? 1 : 0));
    // The index is stored as a property as well, because checkImage reads it back from a label
    // found by name and cannot inspect the pixmap.
    image->setProperty("imageIndex", passed ? 1 : 0);
}

void TDiagnosisTab::showSystemCheck() {
    // A missing hook gives default-constructed data instead of a call, so the page still draws
    // without a device.
    const DiagnosisDevice device = hooks_.deviceData ? hooks_.deviceData() : DiagnosisDevice{};
    DiagnosisOwnVessel own = hooks_.ownVessel ? hooks_.ownVessel() : DiagnosisOwnVessel{};
    // The flag set by "Reset checks" ends at the first refresh that sees the device's MMSI as
    // received again. Until then every refresh hides the own vessel's MMSI.
    if (identityCleared_ && device.mmsiReceived) identityCleared_ = false;
    if (identityCleared_) own.mmsi = 0;  // the identity comes back with the product information only
    // All texts and pass flags come from SystemCheck in one step. The page shows them, so counter
    // changes from onEncapsulated appear at the next refresh, not immediately.
    const SystemCheckValues v = SystemCheck(counters_, device, own);
    lblValFwVer->setText(text(v.firmware));
    lblValMMSI->setText(text(v.mmsi));
    lblValProdSN->setText(text(v.serialNumber));
    lblValGps->setText(text(v.gps));
    lblValTxCntA->setText(text(v.txA));
    lblValTxCntB->setText(text(v.txB));
    lblValRxCntA->setText(text(v.rxA));
    lblValRxCntB->setText(text(v.rxB));
    setImage(ImageChkFwVer, v.firmwareOk);
    setImage(ImageChkProdSN, v.serialNumberOk);
    setImage(ImageChkMMSI, v.mmsiOk);
    setImage(ImageChkGps, v.gpsOk);
    setImage(ImageChkTx, v.txOk);
    // The warning text is re-read on every refresh, so a language change reaches it even though it
    // is not a registered caption.
    lblTxOff->setText(texts_.transmitterOff);
    lblTxOff->setVisible(v.transmitterOff);
    setImage(ImageChkRx, v.rxOk);
}

void TDiagnosisTab::TimerUpdateSysChkTimer() { showSystemCheck(); }

void TDiagnosisTab::SpeedButtonClearCheckClick() {
    // Zeroes the four Tx/Rx counters. Clearing the received flags and the target positions through
    // hooks is skipped for any hook that is unset.
    counters_.txA = counters_.txB = counters_.rxA = counters_.rxB = 0;
    if (hooks_.clearReceivedFlags) hooks_.clearReceivedFlags();
    if (hooks_.clearTargets) hooks_.clearTargets();
    // Set after the hooks run, so the immediate refresh below already shows no MMSI. The flag
    // holds until the device reports the MMSI again.
    identityCleared_ = true;
    showSystemCheck();
    // The request follows after a second without blocking the window.
    QTimer::singleShot(1000, this, [this] {
        // Query set 1 asks for the product information (bit 0), which brings back the identity
        // that was hidden. Because the timer has the tab as its context, the request is dropped if
        // the tab is destroyed first.
        if (hooks_.RequestSet) hooks_.RequestSet(1);
    });
}

void TDiagnosisTab::onLine(const QByteArray& line) {
    // The page changes only when the log accepts the line, e.g. not while "Enable Log" is
    // unticked.
    if (log_.add(std::string_view(line.constData(), static_cast<std::size_t>(line.size())))) {
        // When the log trims its oldest lines, the page must trim the same number of lines.
        // Otherwise the text block count would drift from log_.lines().
        if (const std::size_t removed = log_.removedFromFront(); removed > 0) {
            // the page drops what the log dropped and shows the note in its place
            QTextCursor c(MemoDataLog->document());
            c.movePosition(QTextCursor::Start);
            // Selects from the document start to the start of block number removed; e.g. removed =
            // 3 selects the first three lines.
            c.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, static_cast<int>(removed));
            c.removeSelectedText();
            c.movePosition(QTextCursor::Start);
            // After trimming, log_.lines().front() is the note the log keeps first, so it goes to
            // the top of the page.
            c.insertText(QString::fromStdString(log_.lines().front()) + QLatin1Char('\n'));
        }
        // The accepted line is the log's last one, read back from the log so any change the log
        // made to it (such as a time stamp) is what is shown.
        MemoDataLog->appendPlainText(QString::fromStdString(log_.lines().back()));
    }
}

void TDiagnosisTab::onEncapsulated(const QByteArray& formatter, char channel) {
    // Only counts the sentence into counters_. The SYSTEM CHECK page shows the new counts at its
    // next refresh.
    CountEncapsulated(counters_, std::string_view(formatter.constData(), static_cast<std::size_t>(formatter.size())), channel);
}

void TDiagnosisTab::onGnss(GnssState& gnss, const QByteArray& talker) {
    const DiagnosisOwnVessel own = hooks_.ownVessel ? hooks_.ownVessel() : DiagnosisOwnVessel{};
    // UpdateGpsStatus updates the texts and sky_ in place and returns whether the satellite set
    // changed enough to need a redraw.
    const bool redraw =
        UpdateGpsStatus(gpsTexts_, sky_, gnss, std::string_view(talker.constData(), static_cast<std::size_t>(talker.size())), own, language_);
    showGpsTexts();
    // The text fields refresh on every sentence, but both charts redraw only when UpdateGpsStatus
    // says so.
    if (redraw) drawSatellites();
}

void TDiagnosisTab::showGpsTexts() {
    const auto set = [](QLabel* l, const std::string& s) {
        // Empty texts are skipped, so a sentence that lacks a field leaves that label's last
        // value, or "N/A", in place.
        if (!s.empty()) l->setText(QString::fromStdString(s));
    };
    set(lblEdtGpsUtcDate, gpsTexts_.date);
    set(lblEdtGpsUtcTime, gpsTexts_.time);
    set(lblEdtGpsFixMode, gpsTexts_.fixMode);
    set(lblEdtHdop, gpsTexts_.hdop);
    set(lblEdtGpsNoSV_InUse, gpsTexts_.inUse);
    set(lblEdtGpsNoSV_InView, gpsTexts_.inView);
    set(lblEdtGpsLat, gpsTexts_.latitude);
    set(lblEdtGpsLon, gpsTexts_.longitude);
    set(lblEdtGpsSOG, gpsTexts_.sog);
    set(lblEdtGpsCOG, gpsTexts_.cog);
}

void TDiagnosisTab::drawSatellites() {
    Chart1->setSatellites(sky_.satellites());
    // Both charts get the same satellite list. The map's return value is kept in plotted_.
    plotted_ = ImageGpsMap->showSatellites(sky_.satellites());
}

bool TDiagnosisTab::confirmOverwrite(const QString& path, const QString& caption) {
    // Asks only when the file already exists, so a new path never prompts. A refusal makes the
    // caller abandon the save.
    return !QFileInfo::exists(path) ||
           prompter_.ask(this, caption, texts_.fileExists, Prompter::Icon::Warning, true);
}

void TDiagnosisTab::btnSaveLogClick() {
    const QString path = prompter_.saveFileName(this, texts_.save, QString(), texts_.logFileType, QStringLiteral("TXT"));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty() || !confirmOverwrite(path, texts_.logExistsCaption)) return;
    // Saves the DataLog model's lines, not the text on the page.
    if (!log_.save(path.toStdString())) {
        prompter_.tell(this, texts_.error, texts_.cannotWrite.arg(path), Prompter::Icon::Error);
    }
}

void TDiagnosisTab::btnClearLogClick() {
    if (!prompter_.ask(this, texts_.warning, texts_.clearLogQuery, Prompter::Icon::Warning, false)) {
        return;
    }
    // The model and the page are cleared together so they stay line-for-line in step, which
    // onLine's trimming by count depends on.
    log_.clear();
    MemoDataLog->clear();
}

void TDiagnosisTab::ButtonCustomSendCommandClick() {
    // CommandLine returns no value when the text cannot be sent as a command.
    const auto line = CommandLine(EditSendCommand->text().toStdString());
    if (!line) {
        // Empty text is ignored silently; only non-empty text that was refused brings the error
        // message.
        if (!EditSendCommand->text().isEmpty()) {
            prompter_.tell(this, texts_.error, texts_.badCommand, Prompter::Icon::Error);
        }
        return;
    }
    // An unset sendLine hook counts as a failed write.
    const bool written = hooks_.sendLine && hooks_.sendLine(QByteArray::fromStdString(*line));
    if (!written) {
        // After a failed write, a running connection is stopped before the port error is shown.
        // The stop needs both hooks set.
        if (hooks_.connectionRunning && hooks_.connectionRunning() && hooks_.stopConnection) hooks_.stopConnection();
        prompter_.tell(this, texts_.error, texts_.portOpenError, Prompter::Icon::Error);
    }
}

bool TDiagnosisTab::ReportAfterReadDevice(const ConfigReportRecord& record) {
    // Declining the question returns false without building the report.
    if (!prompter_.ask(this, texts_.save, texts_.saveReportQuery, Prompter::Icon::Information, false)) {
        return false;
    }
    // The clock hook, if set, supplies the report's time stamp; otherwise the local current time
    // is used.
    const QDateTime now = hooks_.clock ? hooks_.clock() : QDateTime::currentDateTime();
    const ReportStamp stamp{now.date().year(), now.date().month(), now.date().day(),
                            now.time().hour(), now.time().minute(), now.time().second()};
    const DiagnosisDevice device = hooks_.deviceData ? hooks_.deviceData() : DiagnosisDevice{};
    const std::vector<std::string> lines = ConfigurationReportLines(record, device, kConfigVersionLabel, stamp);
    MemoRecord->clear();
    for (const auto& l : lines) MemoRecord->appendPlainText(QString::fromStdString(l));

    // A bare name gets the extension of the filter chosen: the PDF filter makes a PDF.
    const Prompter::SaveChoice choice = prompter_.saveFileChoice(this, texts_.save, QString::asprintf("%09u", record.mmsi),
                                                                 texts_.reportFileType + QStringLiteral(";;") + texts_.pdfFileType,
                                                                 QStringLiteral("TXT"));
    // The MMSI is zero-padded to nine digits for the suggested name, e.g. 12345 gives "000012345".
    // withFilterSuffix then adds the chosen filter's extension to a bare name.
    const QString path = withFilterSuffix(choice.path, choice.filter);
    if (path.isEmpty() || !confirmOverwrite(path, texts_.warning)) return false;

    bool ok = false;
    // The output format follows the final extension, case-insensitive, so "report.PDF" also gives
    // a PDF.
    if (path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
        QPdfWriter pdf(path);
        pdf.setTitle(QStringLiteral("Corvane AIS Class A Configuration Report"));
        pdf.setPageSize(QPageSize(QPageSize::A4));
        // At 300 dots per inch the painter's viewport and line spacing are in device dots, so y
        // and bottom below share one unit.
        pdf.setResolution(300);
        QPainter p;
        if (p.begin(&pdf)) {
            QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
            font.setPointSize(9);
            p.setFont(font);
            const int step = p.fontMetrics().lineSpacing();
            const int bottom = p.viewport().height();
            // drawText's y is the text baseline, so the first line starts one line spacing down to
            // stay inside the page.
            int y = step;
            for (const auto& l : lines) {
                // A new page starts once the next baseline would fall within one line of the
                // bottom edge.
                if (y > bottom - step) {
                    pdf.newPage();
                    y = step;
                }
                p.drawText(0, y, QString::fromStdString(l));
                y += step;
            }
            // ok is true only if the painter started and finished the PDF successfully.
            ok = p.end();
        }
    } else {
        // Written whole or not at all: a failed write leaves an earlier report as it was.
        QSaveFile f(path);
        if (f.open(QIODevice::WriteOnly)) {
            QByteArray all;
            for (const auto& l : lines) all += QByteArray::fromStdString(l) + "\r\n";
            // Each line ends in CR LF. The file is replaced only if every byte was written and the
            // commit succeeded.
            ok = f.write(all) == all.size() && f.commit();
        }
    }
    if (!ok) {
        prompter_.tell(this, texts_.error, texts_.cannotWrite.arg(path), Prompter::Icon::Error);
        return false;
    }
    // An openFile hook takes over opening the saved report; without it the system's handler for
    // the file is used.
    if (hooks_.openFile) {
        hooks_.openFile(path);
    } else {
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }
    return true;
}

int TDiagnosisTab::checkImage(const char* name) const {
    const auto* l = findChild<QLabel*>(QString::fromLatin1(name));
    // Returns -1 when no label has that name, and 0 for a label that setImage has not touched yet,
    // since an unset property converts to 0.
    return l != nullptr ? l->property("imageIndex").toInt() : -1;
}

QString TDiagnosisTab::labelText(const char* name) const {
    const auto* l = findChild<QLabel*>(QString::fromLatin1(name));
    // An unknown name gives an empty string, which looks the same as a found label with no text.
    return l != nullptr ? l->text() : QString();
}

}  // namespace corvane
