// The viewer's safety functions and their wiring.
#include "AlarmDesk.h"

#include <QPushButton>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "AlarmWindows.h"
#include "AlertHistoryWindow.h"
#include "DangerousTargetsWindow.h"
#include "FileNotices.h"
#include "IniFile.h"
#include "ListFile.h"
#include "Geodesy.h"
#include "LostTargets.h"
#include "PositionText.h"
#include "texts/LangTexts.h"
#include "mob/MobListWindow.h"
#include "Prompter.h"
#include "sound/QtSoundOutput.h"
#include "records/RecordNotices.h"
#include "safety/SrmWindows.h"
#include "widgets/StyleSheet.h"

namespace corvane {
namespace {

// capacityText compares the number of targets against this count.
constexpr std::size_t kTargetSlots = TargetTable::kCapacity - 1;  // the own ship takes slot 0
constexpr std::uint32_t kDistressAgeSeconds = 1080;               // as the MOB devices: 18 minutes
constexpr const char* kCpaAlarmSection = "CPA";
constexpr const char* kCpaAlarmKey = "Alarm_Sound";

// Names the device class for alert lines and history. Any MMSI outside the three distress classes
// reads "AIS".
QString kindName(std::uint32_t mmsi) {
    switch (classifyMmsi(mmsi)) {
    case MmsiClass::Sart: return QStringLiteral("AIS-SART");
    case MmsiClass::MobDevice: return QStringLiteral("AIS MOB");
    case MmsiClass::Epirb: return QStringLiteral("EPIRB-AIS");
    default: return QStringLiteral("AIS");
    }
}

// The lost-target panel: black on amber and amber text in turn while it waits for the operator.
QString lostPanelStyle(bool bright) {
    return bright ? QStringLiteral("QToolButton { color: black; background: #ffb000; font-weight: bold; }")
                  : QStringLiteral("QToolButton { color: #a06000; font-weight: bold; }");
}

// The classes whose reports go to the distress alarm when the MOB list does not know the MMSI.
bool isDistressIdentity(std::uint32_t mmsi) {
    const MmsiClass c = classifyMmsi(mmsi);
    return c == MmsiClass::Sart || c == MmsiClass::MobDevice || c == MmsiClass::Epirb;
}

}  // namespace

// sounds_ is built from *sound_, so it relies on sound_ being initialised first. Without a sound
// in the setup, the program folder's beep wave is used.
AlarmDesk::AlarmDesk(AlarmDeskSetup setup, QObject* parent)
    : QObject(parent),
      setup_(std::move(setup)),
      sound_(setup_.sound ? std::move(setup_.sound)
                          : std::make_unique<QtSoundOutput>(setup_.programFolder + QStringLiteral("Sound/beep_1000Hz.wav"))),
      sounds_(*sound_) {
    // Every time reading in this class goes through setup_.clock. This default makes it the local
    // current time.
    if (!setup_.clock) {
        setup_.clock = [] { return QDateTime::currentDateTime(); };
    }
    const LangTexts& texts = *setup_.texts;
    QWidget* window = setup_.window;

    // The alarm sounds: the AIS MOB alarm first (it wins when several are active).
    const std::string wave = (setup_.programFolder + QStringLiteral("Sound/Alarm/alarm_loop_1.wav")).toStdString();
    // All three sounds use the same wave path, so only the first result is checked for -2, which
    // the message reports as a path too long.
    if (sounds_.AddSound(kMobAlarmSound, wave) == -2) {
        setup_.prompter->tell(window, texts.text("OTHER_MSG", "Error"), texts.text("ALARMS", "Sound_Path_Too_Long"),
                              Prompter::Icon::Error);
    }
    sounds_.AddSound(kDistressAlarmSound, wave);
    sounds_.AddSound(kCpaAlarmSound, wave);

    // The MOB list window shares mob_ and sounds_ with this class. Its TimerTick runs every second
    // once startTimers has started mobTimer_.
    frmAISMOBList_ = new TfrmAISMOBList(mob_, sounds_, texts, *setup_.prompter, setup_.clock, window);
    frmAISMOBList_->setFilePath((setup_.dataFolder + QStringLiteral("AIS_MOB_List.csv")).toStdString());
    mobTimer_ = new QTimer(this);
    mobTimer_->setInterval(1000);
    connect(mobTimer_, &QTimer::timeout, frmAISMOBList_, &TfrmAISMOBList::TimerTick);

    frmSRMRecordBox_ = new TfrmSRMRecordBox(inbox_, texts, window);
    frmSRMAlertDialog_ = new TfrmSRMAlertDialog(texts, window);
    // The alert dialog's open request shows the SRM in-box, which is built from the same inbox_.
    connect(frmSRMAlertDialog_, &TfrmSRMAlertDialog::openRequested, frmSRMRecordBox_, &TfrmSRMRecordBox::showInBox);

    frmCpaAlert_ = new TfrmAlarmAlert(QStringLiteral("frmCpaAlert"), window);
    // The CPA alert and the dangerous-target window both acknowledge through acknowledgeDanger.
    // Acknowledging either one therefore also acknowledges the other.
    connect(frmCpaAlert_, &TfrmAlarmAlert::acknowledged, this, &AlarmDesk::acknowledgeDanger);
    frmDistressAlert_ = new TfrmAlarmAlert(QStringLiteral("frmDistressAlert"), window);
    connect(frmDistressAlert_, &TfrmAlarmAlert::acknowledged, this, &AlarmDesk::acknowledgeDistress);
    // The two extra buttons act on the selected distress line: locate it (false) or make it the
    // destination (true).
    btnDistressLocate_ = frmDistressAlert_->addButton(QStringLiteral("btnLocate"));
    btnDistressDestination_ = frmDistressAlert_->addButton(QStringLiteral("btnDestination"));
    connect(btnDistressLocate_, &QPushButton::clicked, this, [this] { distressAction(false); });
    connect(btnDistressDestination_, &QPushButton::clicked, this, [this] { distressAction(true); });
    // The MOB list is given the same two device callbacks, so both windows act on devices the same
    // way.
    frmAISMOBList_->setDeviceActions(setup_.locateDevice, setup_.deviceDestination);

    frmDangerousTargets_ = new TfrmDangerousTargets(texts, window);
    connect(frmDangerousTargets_, &TfrmDangerousTargets::acknowledged, this, &AlarmDesk::acknowledgeDanger);
    // setup_.locate is optional. Without it, locate requests from the window do nothing.
    connect(frmDangerousTargets_, &TfrmDangerousTargets::locateRequested, this, [this](std::uint32_t mmsi) {
        if (setup_.locate) setup_.locate(mmsi);
    });
    frmAlertHistory_ = new TfrmAlertHistory(history_, texts, *setup_.prompter, window);
    frmLostAlert_ = new TfrmAlarmAlert(QStringLiteral("frmLostAlert"), window);
    connect(frmLostAlert_, &TfrmAlarmAlert::acknowledged, this, &AlarmDesk::acknowledgeLost);
    // The panels and status labels are made without a parent, so the main window can adopt them
    // into its status bar. The destructor deletes any it did not adopt.
    pnlLost_ = new QToolButton;
    pnlLost_->setObjectName(QStringLiteral("pnlLost"));
    pnlLost_->setAutoRaise(true);
    pnlLost_->hide();
    connect(pnlLost_.data(), &QToolButton::clicked, this, [this] {
        frmLostAlert_->show();
        frmLostAlert_->raise();
    });
    pnlDanger_ = new QToolButton;
    pnlDanger_->setObjectName(QStringLiteral("pnlDanger"));
    pnlDanger_->setAutoRaise(true);
    pnlDanger_->hide();
    connect(pnlDanger_.data(), &QToolButton::clicked, this, &AlarmDesk::mnuDangerousTargetsClick);
    // One 500 ms timer flashes both panels. Each tick flips flashOn_ and restyles them, and
    // showDangerPanel stops the timer once neither watch is waiting.
    flashTimer_ = new QTimer(this);
    flashTimer_->setInterval(500);
    connect(flashTimer_, &QTimer::timeout, this, [this] {
        flashOn_ = !flashOn_;
        showDangerPanel();
        if (!pnlLost_.isNull()) {
            keepStyleSheet(*pnlLost_, lostPanelStyle(lostWatch_.waiting() && flashOn_));
        }
    });

    lblMob_ = new QLabel;
    lblMob_->setObjectName(QStringLiteral("lblMobStatus"));
    lblMob_->setStyleSheet(QStringLiteral("color: #d00000; font-weight: bold;"));
    lblCapacity_ = new QLabel;
    lblCapacity_->setObjectName(QStringLiteral("lblTargetCapacity"));
    lblDistressTest_ = new QLabel;
    lblDistressTest_->setObjectName(QStringLiteral("lblDistressTest"));

    // Only the CPA alarm switch is read from the settings file here. A missing file or key leaves
    // it off.
    const IniFile ini(setup_.settingsFile.toStdString());
    cpaAlarm_.setEnabled(ini.readBool(kCpaAlarmSection, kCpaAlarmKey, false));
    // At this point the menu actions do not exist yet, so retranslate fills only the windows and
    // panels.
    retranslate();
}

AlarmDesk::~AlarmDesk() {
    // The status labels belong to the status bar when the main window took them.
    for (const QPointer<QLabel>& l : {lblMob_, lblCapacity_, lblDistressTest_}) {
        if (!l.isNull() && l->parent() == nullptr) {
            delete l.data();
        }
    }
    for (const QPointer<QToolButton>& b : {pnlDanger_, pnlLost_}) {
        if (!b.isNull() && b->parent() == nullptr) {
            delete b.data();
        }
    }
}

// statusBar must not be null, while toolBar may be.
void AlarmDesk::placeIn(QMenu* viewMenu, QMenu* configMenu, QToolBar* toolBar, QStatusBar* statusBar) {
    addMenuItems(viewMenu, configMenu);
    if (toolBar != nullptr) {
        // The MOB list action goes before the third action from the end. With fewer than three
        // actions, value() gives null and insertAction appends it at the end.
        toolBar->insertAction(toolBar->actions().value(toolBar->actions().size() - 3), mobListItem());
    }
    for (QWidget* w : statusWidgets()) {
        statusBar->addPermanentWidget(w);
    }
}

void AlarmDesk::addMenuItems(QMenu* viewMenu, QMenu* configMenu) {
    // Each action starts with empty text and an object name. retranslate sets the text later, and
    // the connection goes to this object.
    auto make = [this](QMenu* menu, const char* name, auto handler) {
        QAction* a = menu->addAction(QString());
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    mnuCpaTcpa = make(configMenu, "mnuCpaTcpa", [this] {
        // Without a currentLimits callback, the dialog opens at 5 nm and 10 minutes, the same
        // values ViewerSettings starts with.
        const std::pair<double, int> limits = setup_.currentLimits ? setup_.currentLimits() : std::pair<double, int>{5.0, 10};
        mnuCpaTcpaClick(limits.first, limits.second);
    });
    mnuFriendShip = make(configMenu, "mnuFriendShip", [this] { mnuFriendShipClick(); });
    mnuMonitoredShipList = make(configMenu, "mnuMonitoredShipList", [this] {
        if (monitoredHandler_) monitoredHandler_();
    });
    // triggered(bool) carries the new checked state, which is saved at once.
    mnuCpaAlarmSound = make(configMenu, "mnuCpaAlarmSound", [this](bool on) { setCpaAlarmSound(on); });
    mnuCpaAlarmSound->setCheckable(true);
    mnuCpaAlarmSound->setChecked(cpaAlarm_.enabled());
    viewMenu->addSeparator();
    mnuAISMOBList = make(viewMenu, "mnuAISMOBList", [this] { mnuAISMOBListClick(); });
    // Test mode has no handler. reportIntake reads its checked state for each report.
    mnuAISMOBTestMode = make(viewMenu, "mnuAISMOBTestMode", [] {});
    mnuAISMOBTestMode->setCheckable(true);
    mnuSRMLog = make(viewMenu, "mnuSRMLog", [this] { mnuSRMLogClick(); });
    mnuDangerousTargets = make(viewMenu, "mnuDangerousTargets", [this] { mnuDangerousTargetsClick(); });
    mnuDangerousFirst = make(viewMenu, "mnuDangerousFirst", [this](bool on) { Q_EMIT dangerousFirstChanged(on); });
    mnuDangerousFirst->setCheckable(true);
    mnuAlertHistory = make(viewMenu, "mnuAlertHistory", [this] { mnuAlertHistoryClick(); });
    // The actions exist now, so this call also sets the menu texts.
    retranslate();
}

QList<QWidget*> AlarmDesk::statusWidgets() const {
    // Widgets are listed in the order they are added to the status bar.
    return {pnlDanger_.data(), pnlLost_.data(), lblMob_.data(), lblDistressTest_.data(), lblCapacity_.data()};
}

void AlarmDesk::retranslate() {
    const LangTexts& t = *setup_.texts;
    // All the actions are made together in addMenuItems, so testing one of them stands for all.
    if (mnuCpaTcpa != nullptr) {
        mnuCpaTcpa->setText(t.text("MENU", "Config_CPA_TCPA"));
        mnuFriendShip->setText(t.text("MENU", "Config_Friend_Ship"));
        mnuMonitoredShipList->setText(t.text("MENU", "Config_Monitored_Ship_List"));
        mnuCpaAlarmSound->setText(t.text("MENU", "Config_CPA_Alarm_Sound"));
        mnuAISMOBList->setText(t.text("MENU", "AIS_MOB_List"));
        mnuAISMOBTestMode->setText(t.text("MENU", "AIS_MOB_Test_Mode"));
        mnuSRMLog->setText(t.text("MENU", "SRM_Log"));
        mnuDangerousTargets->setText(t.text("ALERTS", "Menu_Dangerous_Targets"));
        mnuDangerousFirst->setText(t.text("ALERTS", "Menu_Dangerous_First"));
        mnuAlertHistory->setText(t.text("ALERTS", "Menu_Alert_History"));
    }
    frmDangerousTargets_->retranslate();
    frmAlertHistory_->retranslate();
    pnlDanger_->setToolTip(t.text("ALERTS", "Danger_Panel_Tip"));
    pnlLost_->setToolTip(t.text("ALERTS", "Lost_Panel_Tip"));
    frmLostAlert_->setTexts(t.text("ALERTS", "Lost_Caption"), t.text("ALERTS", "Lost_Title"), t.text("ALERTS", "Danger_Acknowledge"));
    showDangerPanel();
    frmAISMOBList_->retranslate();
    frmSRMRecordBox_->retranslate();
    frmSRMAlertDialog_->retranslate();
    frmCpaAlert_->setTexts(t.text("ALARMS", "CPA_Alarm_Caption"), t.text("ALARMS", "CPA_Alarm_Title"),
                           t.text("ALARMS", "Acknowledge"));
    frmDistressAlert_->setTexts(t.text("ALARMS", "Distress_Caption"), t.text("ALARMS", "Distress_Title"),
                                t.text("ALARMS", "Acknowledge"));
    btnDistressLocate_->setText(t.text("TARGET_QUERY", "Mob_Locate"));
    btnDistressDestination_->setText(t.text("TARGET_QUERY", "Mob_Destination"));
}

void AlarmDesk::setLanguage(int language) {
    // language_ also picks the position format in the distress lines.
    language_ = language;
    frmAISMOBList_->setLanguage(language);
    retranslate();
}

// Seconds before the epoch are clamped to 0. Date and time come from the same QDateTime, so all
// three fields describe one instant.
ClockReading AlarmDesk::clockNow() const {
    const QDateTime now = setup_.clock();
    const qint64 s = now.toSecsSinceEpoch();
    ClockReading c;
    c.seconds = s < 0 ? 0U : static_cast<std::uint32_t>(s);
    const QDate d = now.date();
    const QTime t = now.time();
    c.date = {static_cast<std::uint16_t>(d.year()), static_cast<std::uint8_t>(d.month()), static_cast<std::uint8_t>(d.day())};
    c.time = {static_cast<std::uint8_t>(t.hour()), static_cast<std::uint8_t>(t.minute()), static_cast<std::uint8_t>(t.second())};
    return c;
}

// ---- Start-up and ticks ------------------------------------------------------------------------

std::vector<QString> AlarmDesk::loadFiles() {
    // Collects the paths of files that exist but were not read completely, for the caller to
    // report. A missing buddy.csv is not listed; the MOB list counts when its load() fails.
    std::vector<QString> incomplete;
    const QString buddy = setup_.dataFolder + QStringLiteral("buddy.csv");
    const FriendList::LoadResult friends = friends_.load(buddy.toStdString());
    if (friends.existed && !friends.complete) {
        incomplete.push_back(buddy);
    }
    if (!frmAISMOBList_->load()) {
        incomplete.push_back(frmAISMOBList_->filePath());
    }
    // The in-box is rebuilt from the event file, and the SRM record box then shows it.
    inbox_.load(eventFile().toStdString());
    frmSRMRecordBox_->rebuildInBox();
    return incomplete;
}

// Only the MOB timer starts here. The flash timer starts when something is waiting for
// acknowledgement.
void AlarmDesk::startTimers() { mobTimer_->start(); }

// Called once per main tick with the current limits. It first retries unwritten events and beeps
// while any alert sounds. It then re-evaluates dangerous, lost and CPA targets, ages out distress
// devices and refreshes the status labels.
void AlarmDesk::mainTick(double cpaLimit, int tcpaLimit) {
    retryEventFile();
    if (sounds_.AnyAlertActive()) {
        sound_->beep();
    }
    // The SRM alert never sits above a modal dialog of the program (the operator could not close
    // it there): it waits, and shows once that dialog has closed.
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal != frmSRMAlertDialog_) {
        frmSRMAlertDialog_->hide();
    } else if (frmSRMAlertDialog_->count() > 0 && frmSRMAlertDialog_->isHidden()) {
        frmSRMAlertDialog_->show();
    }

    evaluateDanger(cpaLimit, tcpaLimit);
    evaluateLost();
    // Runs after evaluateDanger and evaluateLost, so the history window refresh already includes
    // their raises and clears.
    historyTick();
    // The audible CPA alarm on the danger rule of the chart and the grid.
    const std::vector<std::uint32_t> raised = cpaAlarm_.evaluate(*setup_.table, cpaLimit, tcpaLimit);
    if (!raised.empty()) {
        sounds_.StartAlert(kCpaAlarmSound);
        showCpaAlert();
    } else if (!cpaAlarm_.sounding() && sounds_.isActive(kCpaAlarmSound)) {
        sounds_.StopAlert(kCpaAlarmSound);
    }

    // Distress devices not heard for 18 minutes leave the alert.
    const std::uint32_t now = clockNow().seconds;
    for (auto it = distress_.begin(); it != distress_.end();) {
        // A device whose last report is not before `now` never ages, which keeps the subtraction
        // from wrapping if the clock steps back. Example: last heard at 1000 s gives 1080 s
        // elapsed at 2080, kept; 1081 s at 2081, removed.
        const bool aged = now > it->second.lastSeconds && now - it->second.lastSeconds > kDistressAgeSeconds;
        if (aged) {
            history_.clear(AlertKind::Distress, setup_.clock(), it->first);
        }
        // erase returns the next iterator, so removing entries does not break the loop.
        it = aged ? distress_.erase(it) : std::next(it);
    }
    bool waiting = false;
    for (const auto& [mmsi, d] : distress_) {
        waiting = waiting || !d.acknowledged;
    }
    showDistressLines();  // range and bearing follow the own ship
    // Covers the case where every device that was still unacknowledged has aged out, which stops
    // the sound and hides the window.
    if (!waiting && sounds_.isActive(kDistressAlarmSound)) {
        sounds_.StopAlert(kDistressAlarmSound);
        frmDistressAlert_->hide();
    }

    if (!lblCapacity_.isNull()) {
        lblCapacity_->setText(capacityText());
        // Red once every slot, own ship included, is taken.
        keepStyleSheet(*lblCapacity_, setup_.table->count >= TargetTable::kCapacity ? QStringLiteral("color: #d00000;") : QString());
    }
    if (!lblMob_.isNull()) {
        lblMob_->setText(mobStatusText());
    }
    if (!lblDistressTest_.isNull()) {
        lblDistressTest_->setText(distressTest_);
    }
}

QString AlarmDesk::capacityText() const {
    // The table's count includes the own ship in slot 0. An empty table gives 0 targets rather
    // than wrapping around.
    const std::size_t targets = setup_.table->count > 0 ? setup_.table->count - 1 : 0;
    if (targets >= kTargetSlots) {
        return setup_.texts->text("ALARMS", "Capacity_Full") + QStringLiteral(" (%1/%2)").arg(targets).arg(kTargetSlots);
    }
    // The 95% threshold is computed in integers. For example, with 200 slots, 190 targets give
    // 19000 >= 19000 and so read as near full.
    if (targets * 100 >= kTargetSlots * 95) {
        return setup_.texts->text("ALARMS", "Capacity_Near") + QStringLiteral(" (%1/%2)").arg(targets).arg(kTargetSlots);
    }
    return {};
}

QString AlarmDesk::mobStatusText() const {
    const int active = mob_.activeCount();
    // An empty text leaves the label blank while no MOB device is active.
    return active > 0 ? setup_.texts->text("ALARMS", "MOB_Active") + QStringLiteral(": %1").arg(active) : QString();
}

QString AlarmDesk::distressTestText() const { return distressTest_; }

// ---- Reports of MOB, SART and EPIRB identities --------------------------------------------------

bool AlarmDesk::lookupName(std::uint32_t mmsi, MobName& name) const { return mob_.lookupName(mmsi, name); }

// Returns true when the MOB list does not know the MMSI. `name` is filled only for known devices.
// Every report is written to the event file whether known or not.
bool AlarmDesk::reportIntake(const MobReport& report, MobName& name) {
    const ClockReading now = clockNow();
    const TargetRecord& own = setup_.table->own();
    // Reads as false before addMenuItems has made the menu action.
    const bool testMode = mnuAISMOBTestMode != nullptr && mnuAISMOBTestMode->isChecked();
    const MobIntakeResult result = mob_.intake(report, now, testMode, own.latitude, own.longitude);
    if (!result.unknown) {
        name = result.name;
        frmAISMOBList_->deviceChanged(result.becameActive, result.changedRecord);
    }
    SafetyEvent e;
    e.kind = report.kind;
    e.mmsi = report.mmsi;
    e.name = result.unknown ? std::string() : std::string(textOf(result.name));
    e.date = now.date;
    e.time = now.time;
    // A kind 14 report logs the last broadcast safety text, but only when that text came from the
    // same MMSI. Every other kind logs the reported position.
    if (report.kind == 14) {
        const std::optional<SafetyMessage> m = safetyMessageOf(setup_.table->broadcastSafety.message);
        e.text = m && m->source == report.mmsi ? m->text : std::string();
    } else {
        e.latitude = report.latitude;
        e.longitude = report.longitude;
    }
    writeEvent(e);
    // Known devices are handled by the MOB list. Only unknown SART, MOB and EPIRB identities reach
    // the distress alarm.
    if (result.unknown && isDistressIdentity(report.mmsi)) {
        distressReport(report);
    }
    return result.unknown;
}

void AlarmDesk::writeEvent(const SafetyEvent& event) {
    // The event file is only ever appended to. A line it does not take waits in memory, and the
    // lines after it wait behind it, so the file keeps the order of events.
    const WriteCause cause = unwritten_.append(eventFile().toStdString(), safetyEventLine(event));
    if (setup_.notices != nullptr) {
        // Lines dropped from the wait queue are reported before the cause of this write.
        setup_.notices->noteDropped(QStringLiteral("AlarmList.txt"), unwritten_.takeDropped());
        setup_.notices->note(QStringLiteral("AlarmList.txt"), cause);
    }
}

void AlarmDesk::retryEventFile() {
    // Called at the start of every main tick. It does nothing while no line is waiting.
    if (unwritten_.empty()) {
        return;
    }
    const WriteCause cause = unwritten_.retry();
    if (setup_.notices != nullptr) {
        setup_.notices->note(QStringLiteral("AlarmList.txt"), cause);
    }
}

void AlarmDesk::distressReport(const MobReport& report) {
    const ClockReading now = clockNow();
    const QString stamp = QString::asprintf("%02d:%02d:%02d", now.time.hour, now.time.minute, now.time.second);
    bool test = report.test;
    if (report.kind == 14) {
        // A text counts only when it says what the device does; other texts are logged, not alarmed.
        const std::optional<SafetyMessage> m = safetyMessageOf(setup_.table->broadcastSafety.message);
        const std::string text = m && m->source == report.mmsi ? m->text : std::string();
        // Example: a text containing "SART ACTIVE" alarms, one containing "MOB TEST" is only
        // shown, and a text with neither returns here without any display.
        const bool active = text.find("SART ACTIVE") != std::string::npos || text.find("MOB ACTIVE") != std::string::npos;
        const bool testText = text.find("SART TEST") != std::string::npos || text.find("MOB TEST") != std::string::npos;
        if (!active && !testText) {
            return;
        }
        test = test || testText;
    }
    if (test) {
        // A test transmission is shown, never alarmed.
        distressTest_ = setup_.texts->text("ALARMS", "Distress_Test") + QStringLiteral(": ") + kindName(report.mmsi) +
                        QString::asprintf(" %09u ", report.mmsi) + stamp;
        if (!lblDistressTest_.isNull()) {
            lblDistressTest_->setText(distressTest_);
        }
        return;
    }
    // operator[] creates the entry on the first report. Its line is empty until it is set below,
    // and that is how a new device is recognised.
    Distress& d = distress_[report.mmsi];
    const bool fresh = d.line.isEmpty();
    d.lastSeconds = now.seconds;
    d.stamp = stamp;
    // Only a kind 1 report with a valid position updates it. Other reports keep the position
    // stored earlier.
    if (report.kind == 1 && positionValid(report.longitude, report.latitude)) {
        d.latitude = report.latitude;
        d.longitude = report.longitude;
    }
    d.line = distressLine(report.mmsi, d);
    showDistressLines();
    // Only the first report of a device raises history, starts the sound and shows the window.
    // Later reports refresh the time and position only, so an acknowledged device stays
    // acknowledged.
    if (fresh) {
        history_.raise(AlertKind::Distress, report.mmsi, kindName(report.mmsi), setup_.clock());
        d.acknowledged = false;
        sounds_.StartAlert(kDistressAlarmSound);
        frmDistressAlert_->show();
        frmDistressAlert_->raise();
    }
}

QString AlarmDesk::distressLine(std::uint32_t mmsi, const Distress& d) const {
    // The MMSI is shown as nine digits with leading zeros, followed by the time of the last
    // report.
    QString line = kindName(mmsi) + QString::asprintf(" %09u  ", mmsi) + d.stamp;
    if (!positionValid(d.longitude, d.latitude)) {
        return line;
    }
    line += QStringLiteral("  ") + QString::fromStdString(formatDegMin3(d.latitude, true, language_)) + QStringLiteral(" ") +
            QString::fromStdString(formatDegMin3(d.longitude, false, language_));
    const TargetRecord& own = setup_.table->own();
    // Range and bearing are added only while the own ship has a known valid position.
    if (own.ownPositionValid != 0 && positionValid(own.longitude, own.latitude)) {
        const double range = midLatitudeKm(own.longitude, own.latitude, d.longitude, d.latitude) * geodesy::kNmPerKm;
        // atan2(Δlat, Δlon) measures anticlockwise from east. Negating the scale and adding 90
        // turns it into a clockwise angle from north, so a device due east (angle 0) reads 90°.
        double bearing = std::atan2(static_cast<double>(d.latitude) - own.latitude, longitudeDelta(own.longitude, d.longitude)) *
                             -geodesy::kDegreesPerRadianBearing + 90.0;
        line += QString::asprintf("  %.2f nm  %.1f", range, bearingTenths(bearing)) + QChar(0x00B0);
    }
    return line;
}

void AlarmDesk::showDistressLines() {
    QStringList lines;
    for (const auto& [mmsi, item] : distress_) {
        lines << distressLine(mmsi, item);
    }
    // Lines are set only when they change, so an unchanged list is not reset on every tick.
    if (lines != frmDistressAlert_->lines()) {
        frmDistressAlert_->setLines(lines);
    }
}

void AlarmDesk::distressAction(bool destination) {
    // The lines are the devices in MMSI order.
    int line = frmDistressAlert_->currentLine();
    // With nothing selected, the first device is selected and acted on.
    if (line < 0 && !distress_.empty()) {
        line = 0;
        frmDistressAlert_->selectLine(0);
    }
    if (line < 0 || static_cast<std::size_t>(line) >= distress_.size()) return;
    // The map is ordered by MMSI, so line n of the window is the n-th entry of distress_.
    const auto it = std::next(distress_.begin(), line);
    const std::uint32_t mmsi = it->first;
    const Distress& d = it->second;
    const QString name = kindName(mmsi) + QString::asprintf(" %09u", mmsi);
    const bool known = positionValid(d.longitude, d.latitude);
    const auto& action = destination ? setup_.deviceDestination : setup_.locateDevice;
    if (!action) return;
    // An unknown position is passed as 181/91, outside any longitude and latitude. A false return
    // from the callback brings up a warning naming the device.
    if (!action(mmsi, name, known ? d.longitude : 181.0, known ? d.latitude : 91.0)) {
        setup_.prompter->tell(frmDistressAlert_, setup_.texts->text("OTHER_MSG", "Warning"),
                              setup_.texts->text("TARGET_QUERY", "Mob_No_Position").arg(name), Prompter::Icon::Warning);
    }
}

void AlarmDesk::acknowledgeDistress() {
    // Acknowledges every device at once and stops the sound. The window itself is left as it is.
    history_.acknowledge(AlertKind::Distress, setup_.clock());
    for (auto& [mmsi, d] : distress_) {
        d.acknowledged = true;
    }
    sounds_.StopAlert(kDistressAlarmSound);
}

// ---- Safety related messages ---------------------------------------------------------------------

void AlarmDesk::takeSafetyMessages() {
    TargetTable& table = *setup_.table;
    // Nothing happens unless one of the two stores holds a new message.
    if (table.addressedSafety.isNew == 0 && table.broadcastSafety.isNew == 0) {
        return;
    }
    // The store is chosen by the type decoded last. Both new flags are then cleared, so each
    // message is handled only once.
    const SafetyMessageStore& store = table.lastDecodedType == 12 ? table.addressedSafety : table.broadcastSafety;
    const bool fromOwn = store.fromOwn != 0;
    const std::optional<SafetyMessage> m = safetyMessageOf(store.message);
    table.addressedSafety.isNew = 0;
    table.broadcastSafety.isNew = 0;
    if (!m) {
        return;
    }
    MobName name{};
    const bool listed = mob_.lookupName(m->source, name);
    const LangTexts& t = *setup_.texts;
    // a label and a space: the language files' values end at their last visible character
    auto label = [&t](const char* key) { return t.text("VALUES", key).toStdString() + " "; };
    const SafetyLabels labels{label("SRM_From"), label("SRM_To"), label("SRM_Message")};
    const std::string alert = safetyAlertText(*m, listed ? textOf(name) : std::string_view(), labels);
    // A message sent by the own ship only brings a confirmation. It is not added to the in-box,
    // logged or alerted.
    if (fromOwn) {
        // Told after the sentence handling has finished, so no port data is read while it shows.
        QPointer<QWidget> window = setup_.window;
        // window is a QPointer, so the deferred call gets null if the main window has gone in the
        // meantime.
        QTimer::singleShot(0, this, [this, window] {
            setup_.prompter->tell(window, setup_.texts->text("SRM", "SRM"), setup_.texts->text("SRM", "SRM_Sent"),
                                  Prompter::Icon::Information);
        });
        return;
    }
    const ClockReading now = clockNow();
    // The same text from the same station within 30 minutes is counted in the in-box, not alerted.
    const bool fresh = inbox_.add(m->source, m->text, now.date, now.time);
    frmSRMRecordBox_->rebuildInBox();
    if (m->type == 12) {
        // Addressed messages are logged too (broadcast texts reach the file through the report intake).
        writeEvent({.kind = 12, .mmsi = m->source, .name = listed ? std::string(textOf(name)) : std::string(),
                    .date = now.date, .time = now.time, .text = m->text});
    }
    // Only a text not already seen raises history and the SRM alert dialog.
    if (fresh) {
        history_.raise(AlertKind::SafetyMessage, m->source, QString::fromLatin1(m->text.data(), static_cast<qsizetype>(m->text.size())),
                       setup_.clock());
        frmSRMAlertDialog_->alert(QString::fromLatin1(alert.data(), static_cast<qsizetype>(alert.size())));
    }
}

// ---- Commands ----------------------------------------------------------------------------------

void AlarmDesk::mnuCpaTcpaClick(double cpaLimit, int tcpaLimit) {
    TfrmCpaTcpaSetting dialog(*setup_.texts, setup_.window);
    dialog.setLimits(cpaLimit, tcpaLimit);
    if (setup_.window != nullptr) {
        // Places the dialog 50 px right of and 80 px below the main window's top-left corner.
        dialog.move(setup_.window->geometry().topLeft() + QPoint(50, 80));
    }
    if (dialog.exec() == QDialog::Accepted) {
        // Only accepted values are emitted. Storing them is left to the receiver.
        Q_EMIT limitsChanged(dialog.cpa(), dialog.tcpa());
    }
}

void AlarmDesk::mnuFriendShipClick() {
    TfrmFriendShipList dialog(*setup_.texts, setup_.window);
    dialog.fill(friends_);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    // The list is rebuilt from the dialog rows and saved, with the operator able to retry a failed
    // save. friendsChanged is emitted whatever the save's outcome.
    friends_.rebuild(dialog.rows());
    dialog.fill(friends_);
    const QString path = setup_.dataFolder + QStringLiteral("buddy.csv");
    writeWithRetry(*setup_.prompter, setup_.window, setup_.texts->text("OTHER_MSG", "Error"),
                   setup_.texts->text("FRIEND_SHIP_LIST", "File_Save_Error") + QStringLiteral("\n") + path,
                   [this, &path] { return friends_.save(path.toStdString()); });
    Q_EMIT friendsChanged();
}

int AlarmDesk::showMonitoredShips(int symbols, int monitoredCount) {
    // Modal. Returns the monitored count as the dialog left it.
    TfrmMonitoredShipList dialog(*setup_.table, *setup_.texts, *setup_.prompter, setup_.window);
    dialog.rebuild(symbols, monitoredCount);
    dialog.exec();
    return dialog.monitoredCount();
}

void AlarmDesk::mnuAISMOBListClick() {
    frmAISMOBList_->show();
    frmAISMOBList_->raise();
}

void AlarmDesk::mnuSRMLogClick() { frmSRMRecordBox_->showInBox(); }

void AlarmDesk::setCpaAlarmSound(bool on) {
    // Turning the alarm off also silences it and hides the CPA window. The setting is then saved
    // at once.
    cpaAlarm_.setEnabled(on);
    if (mnuCpaAlarmSound != nullptr) {
        mnuCpaAlarmSound->setChecked(on);
    }
    if (!on) {
        sounds_.StopAlert(kCpaAlarmSound);
        frmCpaAlert_->hide();
    }
    writeSettingsFile(*setup_.prompter, setup_.texts->lookup(), setup_.window, setup_.settingsFile, [this, on] {
        // The file is read afresh and only this key is changed, so the other sections are written
        // back as read.
        IniFile ini(setup_.settingsFile.toStdString());
        ini.writeBool(kCpaAlarmSection, kCpaAlarmKey, on);
        return ini.save();
    });
}

void AlarmDesk::showCpaAlert() {
    QStringList lines;
    const TargetTable& table = *setup_.table;
    for (std::uint32_t mmsi : cpaAlarm_.unacknowledged()) {
        const int slot = findTarget(table, mmsi);
        QString line = QString::asprintf("%09u", mmsi);
        // A slot above 0 is a target found in the table (slot 0 is the own ship). Otherwise the
        // line shows the MMSI alone.
        if (slot > 0) {
            const TargetRecord& t = table.slots[static_cast<std::size_t>(slot)];
            line += QStringLiteral("  ") + QString::fromLatin1(textOf(t.name).data(), static_cast<qsizetype>(textOf(t.name).size())) +
                    QString::asprintf("  CPA %.2f nm  TCPA %.1f min", t.cpa, t.tcpa);
        }
        lines << line;
    }
    frmCpaAlert_->setLines(lines);
    frmCpaAlert_->show();
    frmCpaAlert_->raise();
}

// ---- Dangerous targets ---------------------------------------------------------------------------

void AlarmDesk::evaluateDanger(double cpaLimit, double tcpaLimit) {
    const TargetWatch::Change change = dangerWatch_.evaluateDanger(*setup_.table, cpaLimit, tcpaLimit, clockNow().seconds);
    noteInHistory(AlertKind::Dangerous, dangerWatch_, change);
    if (change.raised && frmDangerousTargets_->isHidden()) {
        // Shown beside the work, never taking the keyboard from it.
        frmDangerousTargets_->show();
    }
    // The timer starts in the bright phase, so the panel lights up on the first display.
    if (dangerWatch_.waiting() && !flashTimer_->isActive()) {
        flashOn_ = true;
        flashTimer_->start();
    }
    frmDangerousTargets_->setTargets(dangerWatch_.targets(), dangerWatch_.waiting());
    showDangerPanel();
}

// Raises history only for targets in change.entered that the watch still lists, and clears every
// MMSI in change.left, all at the same time stamp.
void AlarmDesk::noteInHistory(AlertKind kind, const TargetWatch& watch, const TargetWatch::Change& change) {
    const QDateTime now = setup_.clock();
    for (const DangerousTarget& t : watch.targets()) {
        if (std::find(change.entered.begin(), change.entered.end(), t.mmsi) != change.entered.end()) {
            history_.raise(kind, t.mmsi, QString::fromLatin1(t.name.data(), static_cast<qsizetype>(t.name.size())).trimmed(), now);
        }
    }
    for (std::uint32_t mmsi : change.left) {
        history_.clear(kind, now, mmsi);
    }
}

void AlarmDesk::evaluateLost() {
    const std::uint32_t now = clockNow().seconds;
    const TargetWatch::Change change =
        // Within 12 nm of the own ship: only while its position is known.
        lostWatch_.evaluate(*setup_.table, [now, ownValid = setup_.table->own().ownPositionValid != 0](const TargetRecord& t) {
            return ownValid && isLostTarget(t, now);
        });
    noteInHistory(AlertKind::Lost, lostWatch_, change);
    QStringList lines;
    for (const DangerousTarget& t : lostWatch_.targets()) {
        QString line = QString::asprintf("%09u", t.mmsi);
        if (!t.name.empty()) line += QStringLiteral("  ") + QString::fromLatin1(t.name.data(), static_cast<qsizetype>(t.name.size())).trimmed();
        // lastUpdate is taken as seconds since the epoch and shown in local time.
        const QDateTime heard = QDateTime::fromSecsSinceEpoch(t.lastUpdate);
        line += QStringLiteral("  ") + setup_.texts->text("ALERTS", "Lost_Last_Heard") + QStringLiteral(" ") +
                heard.toString(QStringLiteral("HH:mm:ss")) + QString::asprintf("  %.2f nm  %.1f", static_cast<double>(t.range),
                                                                                 bearingTenths(t.bearing)) +
                QChar(0x00B0);
        lines << line;
    }
    if (lines != frmLostAlert_->lines()) {
        frmLostAlert_->setLines(lines);
    }
    // A new lost target shows the window. Once the watch is empty, a visible window is hidden.
    if (change.raised) {
        frmLostAlert_->show();
    } else if (lostWatch_.count() == 0 && frmLostAlert_->isVisible()) {
        frmLostAlert_->hide();  // every lost target heard again or gone
    }
    if (!pnlLost_.isNull()) {
        const int n = lostWatch_.count();
        pnlLost_->setVisible(n > 0);
        pnlLost_->setText(setup_.texts->text("ALERTS", "Lost_Panel").arg(n));
        pnlLost_->setProperty("flashing", lostWatch_.waiting());
        keepStyleSheet(*pnlLost_, lostPanelStyle(lostWatch_.waiting() && flashOn_));
    }
    // A waiting lost target restarts flashing even when no dangerous target is waiting.
    if (lostWatch_.waiting() && !flashTimer_->isActive()) {
        flashTimer_->start();
    }
}

void AlarmDesk::acknowledgeLost() {
    lostWatch_.acknowledge();
    history_.acknowledge(AlertKind::Lost, setup_.clock());
    // Re-evaluating at once restyles the lost panel and the window lines without waiting for the
    // next tick.
    evaluateLost();
}

bool AlarmDesk::dangerFlashing() const { return dangerWatch_.waiting() && flashTimer_->isActive(); }

void AlarmDesk::showDangerPanel() {
    if (pnlDanger_.isNull()) {
        return;
    }
    const bool waiting = dangerWatch_.waiting();
    // This is the only place the flash timer stops: once neither watch is waiting.
    if (!waiting && !lostWatch_.waiting()) {
        flashTimer_->stop();
    }
    const int n = dangerWatch_.count();
    // Stays visible while any target is listed or any is still waiting.
    pnlDanger_->setVisible(n > 0 || waiting);
    pnlDanger_->setText(setup_.texts->text("ALERTS", "Danger_Panel").arg(n));
    pnlDanger_->setProperty("flashing", waiting);
    // Flashing: white on red and red on the bar's colour in turn; acknowledged: steady red text.
    const bool bright = waiting && flashOn_;
    keepStyleSheet(*pnlDanger_, bright ? QStringLiteral("QToolButton { color: white; background: #d00000; font-weight: bold; }")
                                       : QStringLiteral("QToolButton { color: #d00000; font-weight: bold; }"));
}

// Reached from both the dangerous-target window and the CPA alert. Either one acknowledges both,
// stops the CPA sound and hides the CPA window.
void AlarmDesk::acknowledgeDanger() {
    dangerWatch_.acknowledge();
    history_.acknowledge(AlertKind::Dangerous, setup_.clock());
    frmDangerousTargets_->setTargets(dangerWatch_.targets(), false);
    showDangerPanel();
    acknowledgeCpaAlarm();
    frmCpaAlert_->hide();
}

void AlarmDesk::historyTick() {
    const QDateTime now = setup_.clock();
    // AIS MOB devices: raised while active, acknowledged by Silence, cleared when no longer active.
    for (int i = 0; i < mob_.count(); ++i) {
        const MobDeviceRecord& r = mob_.record(i);
        const auto mmsi = static_cast<std::uint32_t>(r.mmsi);
        // raise is called on every tick while a device is active. State 2 then also marks the
        // entry acknowledged.
        if (r.state != 0) {
            history_.raise(AlertKind::Mob, mmsi, QString::fromUtf8(textOf(r.name).data(), static_cast<qsizetype>(textOf(r.name).size())), now);
            if (r.state == 2) history_.acknowledge(AlertKind::Mob, now, mmsi);
        } else if (history_.isOpen(AlertKind::Mob, mmsi)) {
            history_.clear(AlertKind::Mob, now, mmsi);
        }
    }
    // Safety messages: Open or Close of the alert acknowledges and clears them.
    if (frmSRMAlertDialog_->count() == 0) {
        history_.acknowledge(AlertKind::SafetyMessage, now);
        history_.clear(AlertKind::SafetyMessage, now);
    }
    // The history window is refreshed only while it is visible. Opening it from the menu refreshes
    // it first.
    if (frmAlertHistory_->isVisible()) {
        frmAlertHistory_->refresh();
    }
}

void AlarmDesk::mnuAlertHistoryClick() {
    frmAlertHistory_->refresh();
    frmAlertHistory_->show();
    frmAlertHistory_->raise();
}

void AlarmDesk::mnuDangerousTargetsClick() {
    frmDangerousTargets_->show();
    frmDangerousTargets_->raise();
}

void AlarmDesk::acknowledgeCpaAlarm() {
    // Stops the sound only. The CPA window is hidden by the caller.
    cpaAlarm_.acknowledge();
    sounds_.StopAlert(kCpaAlarmSound);
}

}  // namespace corvane
