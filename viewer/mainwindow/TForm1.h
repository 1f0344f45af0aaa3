// The main window of CorvaneAisViewer: menus, views, ship list, timers and the processing loop.
#pragma once
#include <QByteArrayView>
#include <QDateTime>
#include <QMainWindow>
#include <QPointer>

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "FileNotices.h"
#include "ViewerOptions.h"
#include "chart/CAxisData.h"
#include "chart/ChartPage.h"
#include "help/UserManual.h"
#include "ownship/OwnShipReference.h"
#include "ownship/StartView.h"
#include "list/ShipGridModel.h"
#include "list/ShipSearch.h"
#include "recording/Recorder.h"
#include "recording/ReplayController.h"
#include "selection/ShipSelection.h"
#include "settings/ViewerSettings.h"
#include "texts/LangTexts.h"

class QAction;
class QActionGroup;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QSplitter;
class QStackedWidget;
class QTableView;
class QTimer;
class QToolButton;

namespace corvane {

class NavController;
class NmeaShare;
class ChartTools;
class TargetMarks;
class TargetQueryDesk;
class Prompter;
struct ManualPosition;
class AlarmDesk;
class ElidedLabel;
class ShipGridOrder;
class TfrmAbout;
class TfrmAutoSaving;
class TfrmGpsStatus;
class TfrmMessageLog;
class RecordNotices;
class TfrmSearch;
class TfrmWizardStartup;
class PortWindows;
class TSerialPortConfigDlg;
class TSysSensorControl;
class VesselInfoPanel;
struct ViewerCore;

// Pages of the main view. Pages whose windows come with later work are plain places for now.
enum class MainPage : int { RadarView = 0, AlphaView, MobAlert, SafetyMessages, Alarms, Wizard, Count };

class TForm1 final : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kStatusPanels = 7;
    static constexpr int kSlots = 501;

    explicit TForm1(ViewerOptions options, QWidget* parent = nullptr);
    ~TForm1() override;
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;
    // The system ends the viewer (SIGTERM): closed as by the operator, settings saved, nothing asked.
    void shutDown();

    // ---- The processing loop -----------------------------------------------------------------
    // The single entry of all sentence traffic: live port lines and replayed lines.
    void processLine(std::string_view line, bool live);
    // Bytes read from sensor port `port` (0 AIS, 1 GPS, 2 MOB): recording, line assembly,
    // message log, processLine.
    void receiveBytes(int port, QByteArrayView bytes);
    // Main tick (Timer1, every second) and replay feed (TimerPlayLog, every 100 ms).
    void Timer1Timer();
    void stepStartView();   // the main tick's step for the first start's scale
    void TimerPlayLogTimer();
    // Writes the rows, list lines and information pages of the slots changed since the last
    // refresh (done by a short timer after changes, and by the main tick).
    void flushViews();

    // ---- Commands (menu items and buttons) ----------------------------------------------------
    void mnuPlayLogClick();    // "Replay Log > (&P)": start or stop a replay
    void mnuPauseLogClick();   // "Open Log .. (&O)": pause or continue
    bool startReplay(const QString& path);  // a replay of a known file
    void mnuExportClick();     // "Export Current AIS Info."
    bool exportShipList(const QString& path);
    void mnuAutoSavingClick();
    void mnuLogClick();
    void mnuSearchClick();
    void mnuSearchAgainClick();  // F3
    void findNext(bool fromButton);
    void setTargetMonitor(bool on);
    bool targetMonitor() const;
    void clearAllShips();        // double-click on the NO header
    void mnuConnectAisPortClick();
    void mnuConnectGpsPortClick();
    // "Config Serial Port" of a sensor port (0 AIS, 1 GPS), shown without blocking.
    void showPortDialog(int port);
    // "Device Wizard(&W)": the quick-start wizard, modal over the window (the call does not block).
    void mnuDeviceWizardClick();
    TSysSensorControl& sensors();
    TSerialPortConfigDlg* portDialog() const { return SerialPortConfigDlg_; }
    TfrmWizardStartup* wizard() const { return frmWizardStartup_; }
    // A sensor port's serial device went away.
    void sensorPortLost(int port);
    bool openAisPort(const QString& device, int baud, bool store = false);
    void closeAisPort();
    // The device went away (adapter pulled, peer gone): closed and reported.
    void aisPortLost();
    bool aisPortOpen() const;
    // Any of the AIS, GPS and MOB ports delivers data (a lost fix then invalidates the own position).
    bool anySensorPortOpen() const;
    void spbEcsIconBarViewSwitchClick();
    void spbAlphaViewClick();
    void spBtnVisibleRightPanelClick();
    // Chart commands: Center View, the range rings, go to own ship, zoom, full screen.
    void mnuCenterViewChartClick();
    void spbEcsIconBarGotoShipClick();
    void spbEcsIconBarScreenClick();
    bool fullScreenOn() const { return fullScreenTag_ != 0; }
    // Selects a slot as a click in the list (fromList), the grid or on the chart does (fromUser),
    // or as the traffic does. The selection is kept by the station's MMSI from then on.
    void selectSlot(int slot, bool fromUser, bool fromList);
    // The view follows the own ship's reports until the operator pans, drags or double-clicks;
    // Center View and Go to Own Ship take it up again. The Center View item shows the state.
    bool followingOwnShip() const;
    // File > Replay Pace: lines fed per replay tick (1, 10, 100, or as fast as possible).
    static constexpr const int (&kReplayPaces)[4] = ReplayController::kPaces;
    void setReplayPace(int linesPerTick);
    // Help > User Manual: the manual beside the program, in the program's help window.
    QString userManualPath() const { return manual_->path(); }
    void mnuUserManualClick();
    // Right button on a target symbol: PopupMenu2 offers to add the target to the monitored list or
    // to remove it. The menu pops up without blocking; its items act on the target it was opened on.
    void symbolContextMenu(int slot, QPoint globalPos);
    void mnuAddMonitoredShipClick();
    void mnuRemoveMonitoredShipClick();
    // "Show Monitored Ships Only": only monitored targets (and the own ship) on the chart.
    void mnuViewSelectShipClick();
    // "GPS Satellite Signals" refills the GPS Satellite View from the satellite table and shows it;
    // the toolbar button only shows it.
    void mnuGpsSatelliteSignalsClick();
    void spbEcsIconBarGpsSignalClick();
    void ApplyLanguage(int index);
    // Manual positioning's OK: own MMSI, the chart's own ship and, without a fix, the reference
    // position every target is measured from. `here` (from the chart's menu) also ends Center View.
    void applyManualPosition(const ManualPosition& position, bool here);
    void setBearingMode(bool trueBearing);

    // ---- State that tests and other windows read --------------------------------------------
    const ViewerSettings& settings() const { return settings_; }
    ViewerSettings& settings() { return settings_; }
    QString dataFolder() const { return dataFolder_; }
    QString programFolder() const { return programFolder_; }
    QString settingsPath() const { return dataFolder_ + QString::fromLatin1(kSettingsFileName); }
    ShipGridModel& grid() { return *grid_; }
    QTableView* gridView() const { return strGridShipList_; }
    QListWidget* shipList() const { return lstShipList_; }
    QGroupBox* shipListFrame() const { return grpShipList_; }
    VesselInfoPanel* vesselInfo() const { return info_; }
    TfrmSearch* searchWindow() const { return frmSearch_; }
    TfrmMessageLog* messageLog() const { return frmMessageLog_; }
    RecordNotices* recordNotices() const { return recordNotices_; }
    TfrmAutoSaving* autoSavingWindow() const { return frmAutoSaving_; }
    TfrmGpsStatus* gpsStatusWindow() const { return frmGpsStatus_; }
    TfrmAbout* aboutWindow() const { return frmAbout_; }
    Recorder& recorder() { return recorder_; }
    QString statusPanel(int i) const;
    MainPage currentPage() const;
    int selectedSlot() const;   // -1 when no ship is selected
    // A real own position (a fix or an own report) has been known in this run; until then ranges,
    // bearings, CPA and TCPA are not available.
    bool referenceKnown() const { return ownRef_.known(); }
    ShipGridOrder* gridOrder() const { return gridOrder_; }
    int targetCount() const;
    bool ownPositionValid() const;
    bool positionFix() const { return positionFix_; }
    bool silentMode() const;
    int replayPlayState() const { return replay_->playState(); }
    int replayPauseState() const { return replay_->pauseState(); }
    QString ownShipField(int i) const;  // 0 LAT, 1 LON, 2 SOG, 3 COG
    QString utcText() const;
    QString txCountText() const;
    bool missingMessageShown() const;
    QAction* actionNamed(const QString& objectName) const;
    const LangTexts& texts() const { return texts_; }
    ViewerCore& core() { return *core_; }
    ChartPage* chartPage() const { return chartPage_; }
    // Markers, tracks, destination, manual positioning and calibration on the chart (null without a chart).
    NavController* nav() const { return nav_; }
    QMenu* symbolMenu() const { return PopupMenu2; }
    // Targets on the monitored ship list (what the monitored-ship window shows).
    int monitoredCount() const { return monitoredCount_; }
    std::uint32_t nowSeconds() const;
    // Alarms, friend and monitored ships, AIS MOB devices and safety messages.
    AlarmDesk& alarms() { return *alarms_; }
    // Connection > NMEA Output: the received lines served to the network.
    NmeaShare& nmeaShare() { return *share_; }
    // View > Target Trails and the range and bearing tool (null without a chart).
    ChartTools* chartTools() const { return chartTools_; }
    // View > Course Predictors and Name Labels (null without a chart); the target query.
    TargetMarks* targetMarks() const { return targetMarks_; }
    TargetQueryDesk* targetQuery() const { return query_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Start-up and close.
    void buildMenus();
    void buildToolBar();
    void buildCentre();
    void buildStatusBar();
    void buildNav();
    void buildSharing();   // NMEA output, target trails, range and bearing tool
    void FormShow();
    bool FormClose();
    // The steps of closing; `operatorThere` false when the system ends the viewer (nothing is asked).
    void closeDown(bool operatorThere);
    void retranslate();
    void fitGridColumns();

    // Sentence handling.
    void HandleGnssSentence();
    void HandleTransponderSentence(int countBefore);
    void HandleProprietaryLine(std::string_view line);
    void updateGeometry(int slot);
    void updateAllGeometry();
    void requestAllGeometry();
    void showOwnShipFields();
    void showOwnShipFields(bool fromReference);
    void markRow(int slot);
    void markAllRows();
    void scheduleRefresh();
    void showPortPanels();  // the connection panels of the status bar
    void writeRow(int slot);
    void writeListLine(int slot);
    void showVesselInfo(int slot);
    void writeShipListCaption();
    void updateSymbols(bool all);
    // The list line, grid row and chart symbol of the selected ship (no Target Monitor change).
    void syncSelectionViews();
    void showSelectionGone();
    void setFollowOwnShip(bool on);  // the chart symbols of the changed slots (before dirty_ is reset)
    ChartPage::SymbolContext symbolContext() const;
    void setReplayMenu();
    void setMonitored(bool on);
    // After targets left the table (ageing, eviction, clear all ships) the count follows the slots.
    void syncMonitoredCount();

    QDateTime now() const;

    ViewerOptions options_;
    Prompter* prompter_ = nullptr;
    std::unique_ptr<Prompter> ownPrompter_;
    std::unique_ptr<FileNotices> fileNotices_;
    LangTexts texts_;
    ViewerSettings settings_;
    QString dataFolder_;
    QString programFolder_;
    QString navDataFolder_;
    QString alarmListPath_;
    std::unique_ptr<ViewerCore> core_;

    // Window state of the processing loop.
    bool newData_ = false;
    int tickCount_ = 0;
    int silentCounter_ = 1000;
    int noDataTicks_ = 0;
    bool positionFix_ = false;
    bool trueBearing_ = true;
    bool shown_ = false;
    bool closing_ = false;
    std::optional<StartView> startView_;   // the first start's scale, chosen as the traffic is heard
    OwnShipReference ownRef_;   // what targets are measured from: the last fix or the manual position

    ReplayController* replay_ = nullptr;   // File > Replay Log and its 100 ms feed
    std::unique_ptr<ShipSearch> search_;   // Edit > Search and F3
    std::unique_ptr<UserManual> manual_;   // Help > User Manual

    Recorder recorder_;

    // Monitored ships: the byte of each slot plus this count; the target PopupMenu2 was opened on.
    int monitoredCount_ = 0;
    int popupSlot_ = -1;
    std::uint32_t popupMmsi_ = 0;

    // Views.
    ShipGridModel* grid_ = nullptr;
    std::bitset<kSlots> dirty_;  // rows, list lines and chart symbols to rewrite
    bool rebuildAll_ = false;
    bool geometryPending_ = false;  // every target's geometry is due at the next refresh
    int followSlot_ = -1;   // slot the lists follow at the next refresh
    ShipSelection selection_;        // the ship shown in the information panel, by MMSI
    bool chartShowsSelection_ = false;  // the chart highlights it (not for the own ship followed by traffic)
    ShipSelection chartSelection_;      // the station the chart highlights
    bool syncingViews_ = false;      // list and grid moved by the program, not by the operator
    ShipGridOrder* gridOrder_ = nullptr;
    QTimer* refreshTimer_ = nullptr;

    // Widgets (owned by Qt parents).
    QTimer* Timer1 = nullptr;
    QStackedWidget* pgcMainView_ = nullptr;
    ChartPage* chartPage_ = nullptr;
    NavController* nav_ = nullptr;
    QLabel* lblGpsFix_ = nullptr;   // the fix state (panel 4 shows the pointer position)
    QTableView* strGridShipList_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QWidget* rightPanel_ = nullptr;
    QGroupBox* grpShipList_ = nullptr;
    QListWidget* lstShipList_ = nullptr;
    QLabel* lblVesselCount_ = nullptr;
    VesselInfoPanel* info_ = nullptr;
    std::array<ElidedLabel*, 4> ownShipFields_{};   // long texts cut, whole in the tooltip
    std::array<QLabel*, 4> ownShipTitles_{};
    ElidedLabel* lblUtc_ = nullptr;
    ElidedLabel* lblTime_ = nullptr;
    ElidedLabel* lblTxCount_ = nullptr;
    QLabel* lblTx_ = nullptr;
    QLabel* lblMissingMessage_ = nullptr;
    QAction* actTx_ = nullptr;              // toolbar places of the two labels
    QAction* actMissingMessage_ = nullptr;
    ElidedLabel* lblBearingMode_ = nullptr;
    std::array<QLabel*, kStatusPanels> statusPanels_{};
    QToolButton* spbEcsIconBarViewSwitch = nullptr;
    QToolButton* spbAlphaView = nullptr;
    QToolButton* spBtnVisibleRightPanel = nullptr;
    QToolButton* btnLogo_ = nullptr;
    QToolButton* spbTargetMonitor_ = nullptr;  // shows and switches View > Target Monitor
    QMenu* mnuFile_ = nullptr;
    QMenu* mnuEdit_ = nullptr;
    QMenu* mnuView_ = nullptr;
    QMenu* mnuConnection_ = nullptr;
    QMenu* mnuConfig_ = nullptr;
    QMenu* mnuBearing_ = nullptr;
    QMenu* mnuLanguage_ = nullptr;
    QMenu* mnuTx_ = nullptr;
    QMenu* mnuHelp_ = nullptr;
    QAction* mnuPlayLog = nullptr;
    QAction* mnuPauseLog = nullptr;
    QAction* mnuAutoSaving = nullptr;
    QAction* mnuExport = nullptr;
    QAction* mnuExit = nullptr;
    QMenu* mnuReplayPace_ = nullptr;
    std::array<QAction*, std::size(kReplayPaces)> mnuReplayPaceItems_{};
    QAction* mnuSearch = nullptr;
    QAction* mnuSearchAgain = nullptr;
    QAction* mnuClearAllShips = nullptr;
    QAction* mnuTargetMonitor = nullptr;
    QAction* mnuLog = nullptr;
    QAction* mnuCenterView = nullptr;
    QAction* mnuRardarRangeRing = nullptr;
    QAction* mnuViewSelectShip = nullptr;
    QAction* mnuGpsSatelliteSignals = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QAction* mnuAddMonitoredShip = nullptr;
    QAction* mnuRemoveMonitoredShip = nullptr;
    QToolButton* spbEcsIconBarGotoShip = nullptr;
    QToolButton* spbEcsIconBarZoomIn = nullptr;
    QToolButton* spbEcsIconBarZoomOut = nullptr;
    QToolButton* spbEcsIconBarScreen = nullptr;
    QToolButton* spbEcsIconBarGpsSignal = nullptr;
    int fullScreenTag_ = 0;  // 1 while the window fills the screen
    QAction* mnuConnectAisPort = nullptr;
    QAction* mnuTrueBearing = nullptr;
    QAction* mnuRelativeBearing = nullptr;
    std::array<QAction*, 3> mnuLanguageItems_{};
    QAction* mnuTxOff = nullptr;
    QAction* mnuAbout = nullptr;
    QAction* mnuUserManual = nullptr;

    TfrmSearch* frmSearch_ = nullptr;
    TfrmMessageLog* frmMessageLog_ = nullptr;
    RecordNotices* recordNotices_ = nullptr;
    TfrmAutoSaving* frmAutoSaving_ = nullptr;
    TfrmGpsStatus* frmGpsStatus_ = nullptr;
    TfrmAbout* frmAbout_ = nullptr;
    AlarmDesk* alarms_ = nullptr;
    void wireAlarms();
    PortWindows* portWindows_ = nullptr;  // "Config Serial Port" and the device wizard
    // Selects a station and centres the chart on it (Locate of the alert windows).
    void locateStation(std::uint32_t mmsi);
    // An AIS MOB, SART or EPIRB device's position: from the table while it is there, else the one given.
    GeoPosition devicePosition(std::uint32_t mmsi, double lon, double lat) const;
    TSerialPortConfigDlg* SerialPortConfigDlg_ = nullptr;
    TfrmWizardStartup* frmWizardStartup_ = nullptr;
    QAction* mnuConnectGpsPort = nullptr;
    QAction* mnuDeviceWizard = nullptr;
    NmeaShare* share_ = nullptr;
    ChartTools* chartTools_ = nullptr;
    TargetMarks* targetMarks_ = nullptr;
    TargetQueryDesk* query_ = nullptr;
};

}  // namespace corvane
