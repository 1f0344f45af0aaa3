// The viewer's safety functions in one place: alert sounds, CPA/TCPA limits and the audible CPA
// alarm, friend and monitored ships, the AIS MOB device list and its alarm, safety related
// messages, distress devices that are not the own crew's, and the target capacity warning. The
// main window creates it, hands it the target table and calls its few steps; it is also the MOB
// device list the target table asks.
#pragma once
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QToolButton>
#include <QString>

class QStatusBar;
class QToolBar;

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "sound/AlertSound.h"
#include "AlertHistory.h"
#include "CpaAlarm.h"
#include "DangerWatch.h"
#include "FriendList.h"
#include "mob/MobDeviceTable.h"
#include "safety/SafetyMessages.h"
#include "TargetTable.h"
#include "WriteBacklog.h"

class QAction;
class QLabel;
class QPushButton;
class QMenu;
class QTimer;

class QWidget;

namespace corvane {

class LangTexts;
class Prompter;
class QtSoundOutput;
class RecordNotices;
class TfrmAISMOBList;
class TfrmAlarmAlert;
class TfrmAlertHistory;
class TfrmDangerousTargets;
class TfrmSRMAlertDialog;
class TfrmSRMRecordBox;

inline constexpr const char* kCpaAlarmSound = "CPA ALARM";
inline constexpr const char* kDistressAlarmSound = "DISTRESS ALARM";

struct AlarmDeskSetup {
    TargetTable* table = nullptr;
    const LangTexts* texts = nullptr;
    Prompter* prompter = nullptr;
    std::function<QDateTime()> clock;
    QString programFolder;  // ends in '/'
    QString dataFolder;     // ends in '/'
    QString settingsFile;   // the viewer's settings file (the audible CPA alarm switch)
    QWidget* window = nullptr;  // the main window: parent of the dialogs
    std::unique_ptr<SoundOutput> sound;  // null: QSoundEffect
    std::function<std::pair<double, int>()> currentLimits;  // CPA (nm) and TCPA (min) limits in force
    std::function<void(std::uint32_t)> locate;           // selects a station and centres the chart on it
    // Locate and Set as Destination of an AIS MOB, SART or EPIRB device: MMSI, name, the last
    // position known here (181/91 none); false when no position is known anywhere.
    std::function<bool(std::uint32_t, const QString&, double, double)> locateDevice;
    std::function<bool(std::uint32_t, const QString&, double, double)> deviceDestination;
    RecordNotices* notices = nullptr;  // says when the event file cannot be written (null: silent)
};

class AlarmDesk final : public QObject, public MobDeviceDirectory {
    Q_OBJECT
public:
    explicit AlarmDesk(AlarmDeskSetup setup, QObject* parent = nullptr);
    ~AlarmDesk() override;

    // The items of the main window's menus and status bar.
    void addMenuItems(QMenu* viewMenu, QMenu* configMenu);
    // Its menu items, the AIS MOB List button before the last three of the tool bar, and its
    // status-bar panels.
    void placeIn(QMenu* viewMenu, QMenu* configMenu, QToolBar* toolBar, QStatusBar* statusBar);
    QList<QWidget*> statusWidgets() const;

    // Start-up (when the main window is first shown): buddy.csv, AIS_MOB_List.csv, the in-box.
    // Returns the list files that are there but could not be read completely.
    std::vector<QString> loadFiles();
    void startTimers();
    // A decoded message 12 or 14 was stored by the target table (the sentence handler's step).
    void takeSafetyMessages();
    // The main tick's steps: beep while an alert sound is active, the SRM alert, the audible CPA
    // alarm, distress ageing and the capacity and MOB status texts.
    void mainTick(double cpaLimit, int tcpaLimit);
    void setLanguage(int language);
    void retranslate();

    // MobDeviceDirectory, asked by the target table.
    bool lookupName(std::uint32_t mmsi, MobName& name) const override;
    bool reportIntake(const MobReport& report, MobName& name) override;

    // Commands.
    void mnuCpaTcpaClick(double cpaLimit, int tcpaLimit);
    void mnuFriendShipClick();
    // Returns the monitored count after the window closed.
    int showMonitoredShips(int symbols, int monitoredCount);
    void mnuAISMOBListClick();
    void mnuSRMLogClick();
    void setCpaAlarmSound(bool on);
    void acknowledgeCpaAlarm();
    void acknowledgeDistress();
    // The dangerous-target alert: acknowledged by the operator (also stops the audible alarm).
    void acknowledgeDanger();
    void mnuDangerousTargetsClick();

    bool isFriend(std::uint32_t mmsi) const { return friends_.isFriend(mmsi); }
    ClassAlertSound& sounds() { return sounds_; }
    SoundOutput& soundOutput() { return *sound_; }
    MobDeviceTable& mobTable() { return mob_; }
    FriendList& friends() { return friends_; }
    SafetyInbox& inbox() { return inbox_; }
    CpaAlarm& cpaAlarm() { return cpaAlarm_; }
    const TargetWatch& dangerWatch() const { return dangerWatch_; }
    const TargetWatch& lostWatch() const { return lostWatch_; }
    const AlertHistory& history() const { return history_; }
    TfrmAlertHistory* historyWindow() const { return frmAlertHistory_; }
    void mnuAlertHistoryClick();
    TfrmAlarmAlert* lostAlert() const { return frmLostAlert_; }
    QToolButton* lostPanel() const { return pnlLost_.data(); }
    void acknowledgeLost();
    TfrmDangerousTargets* dangerList() const { return frmDangerousTargets_; }
    QToolButton* dangerPanel() const { return pnlDanger_.data(); }
    bool dangerFlashing() const;
    QAction* dangerousFirstItem() const { return mnuDangerousFirst; }
    TfrmAISMOBList* mobList() const { return frmAISMOBList_; }
    TfrmSRMAlertDialog* srmAlert() const { return frmSRMAlertDialog_; }
    TfrmSRMRecordBox* srmLog() const { return frmSRMRecordBox_; }
    TfrmAlarmAlert* cpaAlert() const { return frmCpaAlert_; }
    TfrmAlarmAlert* distressAlert() const { return frmDistressAlert_; }
    QPushButton* distressLocateButton() const { return btnDistressLocate_; }
    QPushButton* distressDestinationButton() const { return btnDistressDestination_; }
    QAction* testModeItem() const { return mnuAISMOBTestMode; }
    QAction* mobListItem() const { return mnuAISMOBList; }
    QAction* cpaAlarmSoundItem() const { return mnuCpaAlarmSound; }
    QString capacityText() const;
    QString mobStatusText() const;
    QString distressTestText() const;
    QString eventFile() const { return setup_.dataFolder + QStringLiteral("AlarmList.txt"); }
    // Event lines not yet in the event file (kept in memory and written when it can be).
    const WriteBacklog& unwrittenEvents() const { return unwritten_; }
    // Writes the kept event lines now (the main tick does it too).
    void retryEventFile();

Q_SIGNALS:
    void limitsChanged(double cpa, int tcpa);
    void friendsChanged();
    // View > Dangerous Targets First: the grid puts dangerous targets above the others.
    void dangerousFirstChanged(bool on);

private:
    ClockReading clockNow() const;
    void writeEvent(const SafetyEvent& event);
    void distressReport(const MobReport& report);
    void showCpaAlert();
    void evaluateDanger(double cpaLimit, double tcpaLimit);
    void showDangerPanel();
    void evaluateLost();

    AlarmDeskSetup setup_;
    std::unique_ptr<SoundOutput> sound_;
    ClassAlertSound sounds_;
    MobDeviceTable mob_;
    FriendList friends_;
    SafetyInbox inbox_;
    CpaAlarm cpaAlarm_;
    TargetWatch dangerWatch_{TargetWatch::Order::Tcpa};
    TargetWatch lostWatch_{TargetWatch::Order::Range};
    AlertHistory history_;
    TfrmAlertHistory* frmAlertHistory_ = nullptr;
    QAction* mnuAlertHistory = nullptr;
    void historyTick();
    void noteInHistory(AlertKind kind, const TargetWatch& watch, const TargetWatch::Change& change);
    TfrmAlarmAlert* frmLostAlert_ = nullptr;
    QPointer<QToolButton> pnlLost_;
    WriteBacklog unwritten_;
    int language_ = 0;

    struct Distress {
        std::uint32_t lastSeconds = 0;
        bool acknowledged = false;
        QString line;
        QString stamp;            // time of the last report
        float latitude = 91.0F;   // the last position heard (a text without one keeps it)
        float longitude = 181.0F;
    };
    QString distressLine(std::uint32_t mmsi, const Distress& d) const;
    void showDistressLines();
    // Locate or Set as Destination of the distress line chosen (the first when none is).
    void distressAction(bool destination);
    QPushButton* btnDistressLocate_ = nullptr;
    QPushButton* btnDistressDestination_ = nullptr;
    std::map<std::uint32_t, Distress> distress_;
    QString distressTest_;

    QTimer* mobTimer_ = nullptr;
    TfrmAISMOBList* frmAISMOBList_ = nullptr;
    TfrmSRMAlertDialog* frmSRMAlertDialog_ = nullptr;
    TfrmSRMRecordBox* frmSRMRecordBox_ = nullptr;
    TfrmAlarmAlert* frmCpaAlert_ = nullptr;
    TfrmAlarmAlert* frmDistressAlert_ = nullptr;
    TfrmDangerousTargets* frmDangerousTargets_ = nullptr;
    QTimer* flashTimer_ = nullptr;
    bool flashOn_ = false;
    QPointer<QToolButton> pnlDanger_;
    // Status-bar texts; the status bar owns them once the main window has placed them.
    QPointer<QLabel> lblMob_;
    QPointer<QLabel> lblCapacity_;
    QPointer<QLabel> lblDistressTest_;
    QAction* mnuCpaTcpa = nullptr;
    QAction* mnuFriendShip = nullptr;
    QAction* mnuMonitoredShipList = nullptr;
    QAction* mnuCpaAlarmSound = nullptr;
    QAction* mnuAISMOBList = nullptr;
    QAction* mnuAISMOBTestMode = nullptr;
    QAction* mnuSRMLog = nullptr;
    QAction* mnuDangerousTargets = nullptr;
    QAction* mnuDangerousFirst = nullptr;
    std::function<void()> monitoredHandler_;

public:
    // The main window's handler of "Monitored Ship List(&I)" (it knows the symbols and the count).
    void setMonitoredHandler(std::function<void()> handler) { monitoredHandler_ = std::move(handler); }
};

}  // namespace corvane
