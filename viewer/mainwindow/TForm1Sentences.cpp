// Main window: the processing loop, the sentence handlers, the main tick and the AIS port.
#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QScopedValueRollback>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "AisIntake.h"
#include "alarms/AlarmDesk.h"
#ifdef CORVANE_HAVE_NAV
#include "nav/NavController.h"
#endif
#include "ports/PortPanels.h"
#include "TComm.h"
#include "TSysSensorControl.h"
#include "wizard/TfrmWizardStartup.h"
#include "chart/ChartPage.h"
#include "chart/ChartWidget.h"
#include "widgets/ElidedLabel.h"
#include "widgets/StyleSheet.h"
#include "PositionText.h"
#include "messagelog/MessageLogWindow.h"
#include "Prompter.h"
#include "gps/TfrmGpsStatus.h"
#include "TForm1.h"

#ifdef CORVANE_HAVE_NAV
#endif
#include "ViewerCore.h"
#include "share/NmeaShare.h"

namespace corvane {
namespace {

constexpr std::string_view kProprietary = "$PVXQ";
constexpr std::string_view kTxSilent = "$PVXQ,R,TXT,101,Tx silent";
constexpr std::size_t kMaxLine = 100;
constexpr std::uint32_t kFixTimeout = 60;

bool insideWorld(double lon, double lat) { return std::fabs(lon) <= 180.1 && std::fabs(lat) <= 90.1; }

// A station first heard through a message that carries no motion (static and voyage data, a
// class B static report, binary or safety messages) has no speed, course, heading, rate of turn
// or navigational status yet. Its fresh slot holds zeros from the table's initialisation, which
// the lists would show as a ship at rest "Under way using engine": give them their not-available
// values until the station's own position report brings the real ones.
void markMotionUnknown(TargetRecord& r, int type) {
    const bool classAReport = type >= 1 && type <= 3;
    const bool speedAndCourse = classAReport || type == 9 || type == 18 || type == 19;
    const bool heading = classAReport || type == 18 || type == 19;
    if (!speedAndCourse) {
        r.sog = 102.3F;
        r.cog = 360.0F;
    }
    if (!heading) {
        r.heading = 511.0F;
    }
    if (!classAReport) {
        r.rateOfTurn = 9999.0F;
        // Distress devices keep the status their reports build on.
        const MmsiClass c = classifyMmsi(r.mmsi);
        if (c != MmsiClass::Sart && c != MmsiClass::MobDevice && c != MmsiClass::Epirb) {
            r.statusEpfd = static_cast<std::uint8_t>((r.statusEpfd & 0x0F) | 0xF0);  // 15: not defined
        }
    }
}

}  // namespace

int TForm1::targetCount() const { return core_->count(); }
bool TForm1::ownPositionValid() const { return core_->table.own().ownPositionValid != 0; }

void ViewerCore::bindPorts(TForm1& window) {
    sensors = std::make_unique<TSysSensorControl>(window.settings().ports);
    QObject::connect(sensors.get(), &TSysSensorControl::received, &window,
                     [&window](int port, const QByteArray& bytes) { window.receiveBytes(port, bytes); });
    QObject::connect(sensors.get(), &TSysSensorControl::portLost, &window,
                     [&window](int port) { window.sensorPortLost(port); });
}

// ---- The processing loop ---------------------------------------------------------------------

void TForm1::receiveBytes(int port, QByteArrayView bytes) {
    if (bytes.isEmpty()) {
        return;
    }
    if (port < 0 || port >= static_cast<int>(core_->assemblers.size())) {
        return;
    }
    recorder_.write(bytes);
    share_->feed(port, bytes);
    const bool log = frmMessageLog_->logEnabled();
    core_->assemblers[static_cast<std::size_t>(port)].feed(std::string_view(bytes.data(), static_cast<std::size_t>(bytes.size())),
                          [this, log, port](const AssembledLine& line) {
                              core_->sensors->noteLine(port, line.text);
                              if (log) {
                                  frmMessageLog_->appendLine(QString::fromLatin1(
                                      line.text.data(), static_cast<qsizetype>(line.text.size())));
                              }
                              if (!line.sentence.empty()) {
                                  processLine(line.sentence, true);
                                  if (frmWizardStartup_ != nullptr) {
                                      frmWizardStartup_->lineHook(line.sentence, port);
                                  }
                              }
                          });
    if (port == 0) {
        newData_ = true;
    }
    scheduleRefresh();
}

void TForm1::processLine(std::string_view line, bool /*live*/) {
    if (line.size() > kMaxLine) {
        return;
    }
    const auto start = line.find_first_of("$!");
    if (start == std::string_view::npos) {
        return;
    }
    const std::string_view copy = line.substr(start, kMaxLine);
    if (copy.find(kProprietary) != std::string_view::npos) {
        HandleProprietaryLine(copy);
        if (copy.find(kTxSilent) != std::string_view::npos) {
            silentCounter_ = 0;
        }
    }
    core_->setNow(now());
    const int countBefore = targetCount();
    if (!ProcessSentence(core_->layer, copy, core_->intake.get())) {
        return;
    }
    switch (core_->layer.sentence.family) {
    case SentenceFamily::Gnss:
        HandleGnssSentence();
        break;
    case SentenceFamily::Transponder:
        HandleTransponderSentence(countBefore);
        break;
    default:
        break;  // heading, long range, DSC, device, AtoN station and query sentences change nothing here
    }
}

// ---- Sentence handling -----------------------------------------------------------------------

void TForm1::showOwnShipFields() { showOwnShipFields(!ownPositionValid()); }

void TForm1::showOwnShipFields(bool fromReference) {
    const TargetRecord& own = core_->table.own();
    QString lat;
    QString lon;
    QString sog = QStringLiteral("N/A");
    QString cog = QStringLiteral("N/A");
    if (!fromReference && insideWorld(own.longitude, own.latitude)) {
        lat = QString::fromStdString(formatDegMin4(own.latitude, true, settings_.language));
        lon = QString::fromStdString(formatDegMin4(own.longitude, false, settings_.language));
        if (own.sog >= 0 && own.sog <= 102.2F) {
            sog = QString::asprintf("%5.2f Kn", own.sog);
        }
        if (own.cog >= 0 && own.cog < 360) {
            cog = QString::fromStdString(formatDirectionTenths(own.cog)) + QChar(0x00B0);
        }
    } else if (ownRef_.known()) {
        lat = QString::fromStdString(formatDegMin3(ownRef_.lat, true, settings_.language));
        lon = QString::fromStdString(formatDegMin3(ownRef_.lon, false, settings_.language));
    } else {
        // No fix and no manual position in this run: nothing to show, least of all 0 N 0 E.
        lat = lon = QStringLiteral("N/A");
    }
    ownShipFields_[0]->setText(lat);
    ownShipFields_[1]->setText(lon);
    ownShipFields_[2]->setText(sog);
    ownShipFields_[3]->setText(cog);
}

void TForm1::updateGeometry(int slot) {
    TargetRecord& own = core_->table.own();
    float lon = static_cast<float>(ownRef_.lon);
    float lat = static_cast<float>(ownRef_.lat);
    float course = static_cast<float>(ownRef_.course);
    if (own.ownPositionValid != 0 && insideWorld(own.longitude, own.latitude)) {
        lon = own.longitude;
        lat = own.latitude;
        course = own.cog;
    }
    const int count = targetCount();
    const int first = slot < 0 ? 1 : slot;
    const int last = slot < 0 ? count - 1 : slot;
    for (int i = std::max(first, 1); i <= last && i < count; ++i) {
        if (ownRef_.known()) {
            updateTargetGeometry(core_->table, static_cast<std::size_t>(i), lon, lat, course, core_->geometry);
            if (own.ownPositionValid == 0) ownRef_.measureCpa(core_->table.slots[static_cast<std::size_t>(i)]);
        } else {
            // No own position has been known in this run (first start, a replay without a fix):
            // the stored start point is no reference, and 0 N 0 E even less. Not available.
            TargetRecord& r = core_->table.slots[static_cast<std::size_t>(i)];
            r.range = -1.0F;
            r.bearing = 361.0F;
            r.cpa = -1.0F;
            r.tcpa = 0.0F;
        }
        markRow(i);
    }
}

void TForm1::updateAllGeometry() {
    geometryPending_ = false;
    updateGeometry(-1);
}

void TForm1::requestAllGeometry() {
    // A fix recomputes every target; several fixes between two refreshes need it once, with the
    // last own position (targets reported in between are computed at once against the same one).
    geometryPending_ = true;
    scheduleRefresh();
}

void TForm1::HandleGnssSentence() {
    GnssState& gnss = core_->layer.gnss[0];
    TargetTable& table = core_->table;
    if (gnss.timeValid != 0) {
        // A GGA brings the time only: without a date from an RMC the label shows the time alone.
        const QString time = QString::asprintf("%02d:%02d:%02d", gnss.hour, gnss.minute, gnss.second);
        const bool dated = gnss.year > 0 && gnss.month >= 1 && gnss.month <= 12 && gnss.day >= 1 && gnss.day <= 31;
        lblUtc_->setText(dated ? QString::asprintf("%04d/%02d/%02d ", gnss.year, gnss.month, gnss.day) + time : time);
        frmGpsStatus_->setUtcText(lblUtc_->text());
        table.referenceDate = ReportDate{gnss.year, gnss.month, gnss.day};
        table.referenceTime = ReportTime{gnss.hour, gnss.minute, gnss.second};
    }
    if (gnss.ggaReceived != 0) {
        gnss.ggaReceived = 0;  // the GPS status window takes the fix information from here
        const auto& sentence = core_->layer.sentence;
        frmGpsStatus_->setFixInfo(gnss, ownPositionValid(),
                                  sentence.formatterKey() == FormatterKey("GGA") ? sentence.body.gga.altitude : -1.0F);
    }
    TargetRecord& own = table.own();
    if (gnss.positionValid != 0) {
        own.ownPositionValid = 1;
        own.monitored = 1;
        positionFix_ = true;
        own.lastUpdateTime = nowSeconds();
        own.longitude = gnss.longitude;
        own.latitude = gnss.latitude;
        own.sog = gnss.speedKnots;
        if (gnss.courseValid != 0) {
            own.cog = gnss.courseTrue;
        }
        showOwnShipFields();
        frmGpsStatus_->setPosition(own.latitude, own.longitude, settings_.language);
        markRow(0);
        ownRef_.takeFix(own.longitude, own.latitude, own.cog);
        // The Center View item shows whether the view follows the own ship; a fix leaves it so,
        // and is followed like the transponder's own reports.
        chartPage_->setOwnShip(ownRef_.lon, ownRef_.lat, ownRef_.course, followingOwnShip());
#ifdef CORVANE_HAVE_NAV
        if (nav_ != nullptr) {
            nav_->ownShipFix(own.longitude, own.latitude, own.cog, own.sog, own.heading, now());
        }
#endif
        requestAllGeometry();
    } else {
        // The own position stays as it was; the fields show the reference position.
        showOwnShipFields(true);
    }
    QString fix;
    if (gnss.fixMode == 2 || gnss.fixMode == 3) {
        fix = gnss.fixMode == 2 ? QStringLiteral("2D") : QStringLiteral("3D");
    } else {
        fix = texts_.text("GPS", ownPositionValid() ? "GPS_FIXED" : "GPS_LOST");
    }
    lblGpsFix_->setText(fix);
    frmGpsStatus_->takeSentence(gnss, core_->layer.sentence.talkerText());
}

void TForm1::HandleTransponderSentence(int countBefore) {
    TargetTable& table = core_->table;
    const int slot = table.lastUpdatedSlot;
    const int type = table.lastDecodedType;
    const int count = targetCount();
    alarms_->takeSafetyMessages();  // a message 12 or 14 just stored by the table
    if (slot >= 0 && slot < count) {  // a new slot, or one updated before
        markRow(slot);
    }
    if (countBefore != count) {
        writeShipListCaption();
    }
    // Only a sentence that carried a decoded message stamps and moves anything: a TXT or ALR
    // after the last VDM must not keep that target (or the own fix) alive.
    if (core_->layer.sentence.start != '!' || core_->intake->lastSlot() != slot || slot < 0 || slot >= count) {
        return;
    }
    TargetRecord& rec = table.slots[static_cast<std::size_t>(slot)];
    if (slot >= 1) {
        // Taken now for a station not heard before: a new slot at the end, or (table full) an evicted one.
        if (table.lastSlotNew) {
            markMotionUnknown(rec, type);
            if (count == countBefore) {
                syncMonitoredCount();   // the evicted station may have been monitored
            }
        }
        rec.lastUpdateTime = nowSeconds();
    } else {
        if (std::fabs(rec.longitude) < 180.1F && std::fabs(rec.latitude) < 90.1F && rec.reportSecond < 60) {
            rec.ownPositionValid = 1;
            rec.monitored = 1;
            positionFix_ = true;
            ownRef_.takeFix(rec.longitude, rec.latitude, rec.cog);
            // The view follows the own reports until the operator moves it.
            chartPage_->setOwnShip(ownRef_.lon, ownRef_.lat, ownRef_.course, followingOwnShip());
            rec.lastUpdateTime = nowSeconds();
            showOwnShipFields();
        } else {
            rec.ownPositionValid = 0;
            rec.monitored = 0;
            positionFix_ = false;
        }
    }
    if (slot == 0) {
        requestAllGeometry();
    } else {
        updateGeometry(slot);
    }
    if (count <= 1) {
        return;
    }
    switch (type) {
    case 1: case 2: case 3: case 9: case 18: case 19:
    case 4: case 5: case 21: case 24:
        followSlot_ = slot;
        break;
    default:
        break;  // 12 and 14 reach the safety message handling; it keeps its new-message flags
    }
}

void TForm1::HandleProprietaryLine(std::string_view line) {
    if (core_->product.CollectProductInfo(line, false) != 3) {
        return;
    }
    core_->productInfo = core_->product.scan();
    const auto& p = core_->productInfo;
    frmMessageLog_->appendLine(QStringLiteral("Found AIS ..."));
    frmMessageLog_->appendLine(QString());
    frmMessageLog_->appendLine(QStringLiteral("MODEL NO. = %1").arg(QString::fromStdString(p.model)));
    frmMessageLog_->appendLine(QStringLiteral("SERIAL NO. = %1").arg(QString::fromStdString(p.serial)));
    frmMessageLog_->appendLine(QStringLiteral("FIRMWARE = %1").arg(QString::fromStdString(p.firmware)));
    frmMessageLog_->appendLine(QString());
    if (frmWizardStartup_ != nullptr) {
        frmWizardStartup_->showProductInfo({QStringLiteral("MODEL NO. = %1").arg(QString::fromStdString(p.model)),
                                            QStringLiteral("SERIAL NO. = %1").arg(QString::fromStdString(p.serial)),
                                            QStringLiteral("FIRMWARE = %1").arg(QString::fromStdString(p.firmware)),
                                            QString()});
    }
}

// ---- Main tick -------------------------------------------------------------------------------

void TForm1::Timer1Timer() {
    const QDateTime t = now();
    const std::uint32_t secs = nowSeconds();
    const QString stamp = QLocale::system().toString(t, QLocale::ShortFormat);
    // The clock's panel gives way to warnings: when the date does not fit, the time of day stays whole.
    QLabel& clock = *statusPanels_[3];
    const bool fits = clock.fontMetrics().horizontalAdvance(stamp) + 12 <= clock.width();
    clock.setText(fits ? stamp : t.toString(QStringLiteral("HH:mm:ss")));
    clock.setToolTip(fits ? QString() : stamp);
    lblTime_->setText(stamp);
    ++tickCount_;

    TargetRecord& own = core_->table.own();
    if (secs > own.lastUpdateTime && secs - own.lastUpdateTime > kFixTimeout) {
        positionFix_ = false;
        if (anySensorPortOpen() && own.ownPositionValid != 0) {
            own.ownPositionValid = 0;
            own.monitored = 0;
            showOwnShipFields();
            markAllRows();
        }
    }

    const int removed = ageTargets(core_->table, secs);
    if (removed >= 0) {
        syncMonitoredCount();
        {
            const QScopedValueRollback<bool> programmatic(syncingViews_, true);
            lstShipList_->clear();
        }
        writeShipListCaption();
        markAllRows();
    }
    chartPage_->updateLostMarks(core_->table, symbolContext());

    if (aisPortOpen()) {
        const std::uint32_t a = core_->channelA();
        const std::uint32_t b = core_->channelB();
        const QString tx = QString::asprintf("%s: %u / %u (%u)", texts_.text("STATUS_BAR", "TX").toUtf8().constData(),
                                             a, b, a + b);
        statusPanels_[6]->setText(tx);
        lblTxCount_->setText(tx);
        if (newData_) {
            noDataTicks_ = 0;
            actMissingMessage_->setVisible(false);
        } else if (++noDataTicks_ >= 60) {
            actMissingMessage_->setVisible(true);
            lblMissingMessage_->setToolTip(texts_.text("OTHER_MSG", "No_Message"));
        }
        newData_ = false;
        showPortPanels();
    } else {
        mnuTx_->menuAction()->setVisible(false);
        actMissingMessage_->setVisible(false);
        noDataTicks_ = 0;
        showPortPanels();
    }

    if (silentCounter_ < 1000000) {
        ++silentCounter_;
    }
    const bool silent = silentCounter_ < 7;
    mnuTxOff->setChecked(silent);
    if (silent) {
        lblTx_->setText(texts_.text("STATUS_BAR", "Tx_Silent"));
        lblTx_->setToolTip(QStringLiteral("Silent"));
        keepStyleSheet(*lblTx_, QStringLiteral("color: #c00000;"));
    } else {
        lblTx_->setText(texts_.text("STATUS_BAR", "Tx_Normal"));
        lblTx_->setToolTip(QString());
        keepStyleSheet(*lblTx_, QString());
    }
    actTx_->setVisible(aisPortOpen());

    if (recorder_.enabled()) {
        recorder_.RecordTick(t);
    }
    core_->sensors->LinkTick();
    showPortPanels();
    flushViews();
    stepStartView();
    alarms_->mainTick(settings_.cpaLimit, settings_.tcpaLimit);
    chartPage_->repaintIfRequested();
}

void TForm1::stepStartView() {
    if (!startView_ || !startView_->active()) return;
    std::vector<StartPoint> targets;
    const TargetTable& table = core_->table;
    for (std::size_t slot = 1; slot < table.count; ++slot) {
        targets.push_back(StartPoint{table.slots[slot].longitude, table.slots[slot].latitude});
    }
    const std::optional<StartPoint> reference =
        ownRef_.known() ? std::optional<StartPoint>(StartPoint{ownRef_.lon, ownRef_.lat}) : std::nullopt;
    const ChartWidget* chart = chartPage_->chart();
    if (const std::optional<int> level = startView_->step(chartPage_->scaleLevel(0), targets, reference, chart->width(),
                                                           chart->height(), nowSeconds())) {
        chartPage_->setScaleLevel(*level);
    }
}

ChartPage::SymbolContext TForm1::symbolContext() const {
    ChartPage::SymbolContext c;
    c.ownShipNoFix = !positionFix_ && anySensorPortOpen();
    c.cpaLimit = settings_.cpaLimit;
    c.tcpaLimit = settings_.tcpaLimit;
    c.now = nowSeconds();
    c.targetMonitor = targetMonitor();
    c.isFriend = [this](std::uint32_t mmsi) { return alarms_->isFriend(mmsi); };
    return c;
}

void TForm1::updateSymbols(bool all) {
    const int count = targetCount();
    chartPage_->setSymbolCount(count);
    const ChartPage::SymbolContext c = symbolContext();
    for (int slot = 0; slot < count; ++slot) {
        if (all || dirty_.test(static_cast<std::size_t>(slot))) {
            chartPage_->updateSymbol(core_->table, slot, c);
        }
    }
    // Without any reference the view that follows goes to the targets instead of an empty sea.
    if (!ownRef_.known() && followingOwnShip()) chartPage_->followTargets();
}

// ---- Clear all ships and the AIS port ---------------------------------------------------------

void TForm1::clearAllShips() {
    if (!prompter_->ask(this, texts_.text("OTHER_MSG", "Warning"), texts_.text("OTHER_MSG", "Clear_Ships"),
                        Prompter::Icon::Warning, false)) {
        return;
    }
    core_->reset(now());
    syncMonitoredCount();
    {
        const QScopedValueRollback<bool> programmatic(syncingViews_, true);
        lstShipList_->clear();
    }
    dirty_.reset();
    followSlot_ = -1;
    markAllRows();
    flushViews();
}

// ---- Monitored ships --------------------------------------------------------------------------

void TForm1::symbolContextMenu(int slot, QPoint globalPos) {
    const TargetTable& table = core_->table;
    if (slot < 1 || static_cast<std::size_t>(slot) >= table.count) {
        return;  // the own ship has no pop-up menu
    }
    const TargetRecord& target = table.slots[static_cast<std::size_t>(slot)];
    popupSlot_ = slot;
    popupMmsi_ = target.mmsi;
    mnuAddMonitoredShip->setVisible(target.monitored == 0);
    mnuRemoveMonitoredShip->setVisible(target.monitored != 0);
    PopupMenu2->popup(globalPos);
}

void TForm1::mnuAddMonitoredShipClick() { setMonitored(true); }
void TForm1::mnuRemoveMonitoredShipClick() { setMonitored(false); }

void TForm1::setMonitored(bool on) {
    TargetTable& table = core_->table;
    // Targets may have moved or left while the menu was open: the item acts on the station it was
    // opened on, wherever that is now, and on nothing when it has gone.
    int slot = popupSlot_;
    popupSlot_ = -1;
    if (slot < 1 || static_cast<std::size_t>(slot) >= table.count ||
        table.slots[static_cast<std::size_t>(slot)].mmsi != popupMmsi_) {
        slot = -1;
        for (std::size_t i = 1; i < table.count; ++i) {
            if (table.slots[i].mmsi == popupMmsi_) {
                slot = static_cast<int>(i);
                break;
            }
        }
    }
    if (slot < 1) {
        return;
    }
    TargetRecord& target = table.slots[static_cast<std::size_t>(slot)];
    // The count follows the marks: a target already on the list is not counted twice, and the
    // count never goes below zero.
    if (on && target.monitored == 0) {
        target.monitored = 1;
        ++monitoredCount_;
    } else if (!on && target.monitored != 0) {
        target.monitored = 0;
        monitoredCount_ = std::max(monitoredCount_ - 1, 0);
    }
    chartPage_->updateMonitoredMark(table, slot);
}

void TForm1::syncMonitoredCount() {
    const TargetTable& table = core_->table;
    int n = 0;
    for (std::size_t i = 1; i < table.count; ++i) {
        n += table.slots[i].monitored != 0 ? 1 : 0;
    }
    monitoredCount_ = n;
}

void TForm1::mnuViewSelectShipClick() { chartPage_->setMonitoredOnly(mnuViewSelectShip->isChecked()); }

bool TForm1::openAisPort(const QString& device, int baud, bool store) {
    TSysSensorControl& sensors = *core_->sensors;
    SensorPortSettings& ais = settings_.ports[kAisPort];
    const int stored = baudChoiceOfMember(ais.baudRate);
    int choice = stored >= 0 ? stored : static_cast<int>(kBaudChoiceMembers.size()) - 1;
    if (baud > 0) {
        const auto rate = BaudRateFromValue(baud);
        choice = rate ? baudChoiceOfMember(static_cast<int>(*rate)) : -1;
        if (choice < 0) {
            showPortPanels();
            return false;  // a speed the port does not offer
        }
    }
    sensors.ClosePort(kAisPort);
    sensors.transport = InputType::Serial;
    SensorPortState& st = sensors.state(kAisPort);
    if (!sensors.OpenSerialPort(kAisPort, device, choice)) {
        st.switchedOn = false;
        st.linkState = kLinkClosed;
        showPortPanels();
        return false;
    }
    st.connectionType = InputType::Serial;
    st.phase = DetectPhase::Finished;
    st.linkState = kLinkConnected;
    st.switchedOn = true;
    core_->assemblers[kAisPort].reset();
    if (store) {
        // A port the user connected is opened again at the next start.
        ais.port = device.toStdString();
        ais.baudRate = kBaudChoiceMembers[static_cast<std::size_t>(choice)];
        ais.parity = 0;
        ais.dataBits = 8;
        ais.stopBits = 0;
        ais.inputType = InputType::Serial;
        ais.connect = true;
    }
    noDataTicks_ = 0;
    showPortPanels();
    return true;
}

void TForm1::closeAisPort() {
    if (!core_->sensors) {
        return;
    }
    TSysSensorControl& sensors = *core_->sensors;
    sensors.ClosePort(kAisPort);
    sensors.state(kAisPort).switchedOn = false;
    sensors.state(kAisPort).linkState = kLinkClosed;
    core_->assemblers[kAisPort].reset();
    showPortPanels();
}

void TForm1::showPortPanels() {
    if (!core_->sensors) {
        return;
    }
    const TSysSensorControl& sensors = *core_->sensors;
    for (int port = 0; port < kSensorPortCount; ++port) {
        const PortPanelText panel = portPanelText(sensors, port, texts_);
        statusPanels_[static_cast<std::size_t>(port)]->setText(panel.text);
        keepStyleSheet(*statusPanels_[static_cast<std::size_t>(port)], portPanelStyle(panel.look));
    }
    statusPanels_[kMobPort]->setVisible(sensors.linkOpen(kMobPort));  // shown while the MOB port is open
    mnuConnectAisPort->setText(texts_.text("MENU", aisPortOpen() ? "Connection_Disconnect_AIS_Port" : "Connection_AIS_Port"));
    if (mnuConnectGpsPort != nullptr) {
        mnuConnectGpsPort->setText(texts_.text(
            "SENSOR_LINKS", sensors.linkOpen(kGpsPort) ? "Connection_Disconnect_GPS_Port" : "Connection_GPS_Port"));
    }
}

void TForm1::sensorPortLost(int port) {
    if (port < 0 || port >= static_cast<int>(core_->assemblers.size())) {
        return;
    }
    core_->assemblers[static_cast<std::size_t>(port)].reset();
    showPortPanels();
    // With two serial devices the operator must know which one went.
    static constexpr std::array<const char*, 3> kPortKeys{"AIS", "GPS", "MOB"};
    QString text = texts_.text("OTHER_MSG", "Serial_Error");
    if (port != kAisPort) {
        text += QStringLiteral("\n") + texts_.text("STATUS_BAR", kPortKeys[static_cast<std::size_t>(port)]) +
                QStringLiteral(": ") + QString::fromStdString(settings_.ports[static_cast<std::size_t>(port)].port);
    }
    prompter_->tell(this, texts_.text("OTHER_MSG", "Error"), text, Prompter::Icon::Error);
}

void TForm1::aisPortLost() {
    closeAisPort();
    prompter_->tell(this, texts_.text("OTHER_MSG", "Error"), texts_.text("OTHER_MSG", "Serial_Error"),
                    Prompter::Icon::Error);
}

bool TForm1::aisPortOpen() const { return core_->sensors && core_->sensors->linkOpen(kAisPort); }

bool TForm1::anySensorPortOpen() const {
    return core_->sensors && (core_->sensors->linkOpen(kAisPort) || core_->sensors->linkOpen(kGpsPort) ||
                              core_->sensors->linkOpen(kMobPort));
}

TSysSensorControl& TForm1::sensors() { return *core_->sensors; }

}  // namespace corvane
