// Main window: construction, menus, views, timers, replay, recording and export.
#include "TForm1.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "AboutWindow.h"
#include "AlarmDesk.h"
#include "AutoSavingWindow.h"
#include "ChartPage.h"
#include "DataFolder.h"
#include "DisplayPalette.h"
#include "ElidedLabel.h"
#include "IniFile.h"
#include "MessageLogWindow.h"
#ifdef CORVANE_HAVE_NAV
#include "ChartWidget.h"
#include "NavController.h"
#endif
#include "Prompter.h"
#include "SearchWindow.h"
#include "TfrmGpsStatus.h"
#include "TSerialPortConfigDlg.h"
#include "TSysSensorControl.h"
#include "TfrmWizardStartup.h"
#include "VesselInfoPanel.h"
#include "ViewerCore.h"
#include "selection/ShipGridOrder.h"

namespace corvane {

TForm1::TForm1(ViewerOptions options, QWidget* parent)
    : QMainWindow(parent), options_(std::move(options)), core_(std::make_unique<ViewerCore>()) {
    setObjectName(QStringLiteral("Form1"));
    // A prompter passed in through the options is used but not owned. Otherwise the window creates
    // a WidgetPrompter and keeps it in ownPrompter_, so the prompter_ pointer lives exactly as
    // long as the window.
    if (options_.prompter != nullptr) {
        prompter_ = options_.prompter;
    } else {
        ownPrompter_ = std::make_unique<WidgetPrompter>();
        prompter_ = ownPrompter_.get();
    }
    // Needs prompter_ to be set already, because it takes *prompter_. Settings read next report
    // through it, and those notices are held until showHeld runs in FormShow.
    fileNotices_ = std::make_unique<FileNotices>(*prompter_, texts_.lookup());
    if (!options_.clock) {
        // The computer clock in local time. Every conversion to local time looks the time zone up
        // in the file system, too dear for each received sentence: the offset from UTC is looked
        // up again only when the minute changes.
        options_.clock = [minute = std::int64_t{-1}, offset = 0]() mutable {
            const QDateTime utc = QDateTime::currentDateTimeUtc();
            if (const std::int64_t m = utc.toSecsSinceEpoch() / 60; m != minute) {
                minute = m;
                offset = utc.toLocalTime().offsetFromUtc();
            }
            return utc.toOffsetFromUtc(offset);
        };
    }
    // mnuUserManualClick opens the manual through options_.openUrl, so an opener given in the
    // options replaces the desktop one.
    if (!options_.openUrl) {
        options_.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    }

    // Timers exist from the start and run only once the window is shown.
    Timer1 = new QTimer(this);
    // Timer1 ticks once a second into Timer1Timer. TimerPlayLog ticks every 100 ms and feeds
    // replay lines. FormShow starts both, and only when options_.startTimers is set.
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    TimerPlayLog = new QTimer(this);
    TimerPlayLog->setInterval(100);
    connect(TimerPlayLog, &QTimer::timeout, this, &TForm1::TimerPlayLogTimer);
    // Single-shot 100 ms timer that merges many row changes into one flushViews. scheduleRefresh
    // starts it only when it is idle, so the first change of a burst sets the deadline: fifty
    // sentences within 100 ms give one redraw.
    refreshTimer_ = new QTimer(this);
    refreshTimer_->setSingleShot(true);
    refreshTimer_->setInterval(100);
    connect(refreshTimer_, &QTimer::timeout, this, &TForm1::flushViews);

    // Target table, folders, settings and language.
    core_->reset(now());
    programFolder_ = findProgramFolder(options_.programDir);
    dataFolder_ = findDataFolder(options_.dataDir, QStringLiteral("Viewer"));
    navDataFolder_ = dataFolder_ + QStringLiteral("NAV_Data/");
    // If the NAV_Data folder cannot be created, the path is left empty rather than naming a folder
    // that does not exist. This path is what buildNav hands to the NavController.
    if (!QDir().mkpath(navDataFolder_)) {
        navDataFolder_.clear();
    }
    alarmListPath_ = dataFolder_ + QStringLiteral("AlarmList.txt");
    fileNotices_->noteRead(FileNotices::Kind::Settings, ReadMainSettings(settingsPath().toStdString(), settings_),
                           settingsPath());
    // ownRef_ starts at the stored own position. FormClose writes ownRef_ back into the settings,
    // so the last position carries over to the next run.
    ownRef_.lon = settings_.ownLon;
    ownRef_.lat = settings_.ownLat;
    // The core gets the CPA and TCPA limits before any sentence can be processed; limitsChanged
    // from the alarm desk updates them later.
    core_->setLimits(settings_.cpaLimit, settings_.tcpaLimit);

    frmSearch_ = new TfrmSearch(this);
    connect(frmSearch_, &TfrmSearch::findNextRequested, this, &TForm1::findNext);
    frmMessageLog_ = new TfrmMessageLog(*prompter_, texts_, this);
    // A log saved from the message log window becomes the replay path, so the next Play Log click
    // replays it without asking for a file.
    connect(frmMessageLog_, &TfrmMessageLog::saved, this, [this](const QString& path) { replayPath_ = path; });
    frmAbout_ = new TfrmAbout(this);
    frmAutoSaving_ = new TfrmAutoSaving(*prompter_, texts_, options_.clock, this);
    frmAutoSaving_->setDefaultPath(dataFolder_ + QStringLiteral("FileName"));
    frmGpsStatus_ = new TfrmGpsStatus(texts_, this);
    {
        DisplayPalette palette;
        palette.ApplyPalette(QApplication::palette());
        frmGpsStatus_->setColours(viewerSatelliteColours(palette, QApplication::palette().color(QPalette::Button)));
        frmGpsStatus_->setDialogColour(palette[PaletteRole::Dialog]);
    }
    // The recorder is switched on only when the dialog's enable box is ticked; the schedule itself
    // is handed over on every acceptance.
    connect(frmAutoSaving_, &TfrmAutoSaving::scheduleAccepted, this, [this](const RecordingSchedule& s) {
        if (frmAutoSaving_->enabledTicked()) {
            recorder_.enable();
        }
        recorder_.setSchedule(s);
    });

    // The order matters. The toolbar's logo button connects to mnuAbout, so menus come first.
    // buildNav adds to the View and Config menus and to the toolbar. wireAlarms inserts relative
    // to the toolbar's last actions and adds status-bar widgets, so it must run after both exist.
    buildMenus();
    buildToolBar();
    buildCentre();
    buildStatusBar();
    buildNav();
    wireAlarms();
    setWindowTitle(QStringLiteral("Corvane AIS Viewer"));
    resize(1200, 760);

    // The sensor control is reached only after the ports are bound to this window. Both port
    // dialogs take that same object, so they are created after the menus that open them.
    core_->bindPorts(*this);
    TSysSensorControl& ports = *core_->sensors;
    ports.setExtraPorts(options_.extraPorts);
    ports.setClock(options_.clock);
    SerialPortConfigDlg_ = new TSerialPortConfigDlg(ports, texts_, *prompter_, this);
    frmWizardStartup_ = new TfrmWizardStartup(ports, texts_, *prompter_, this);
    // Each way a port can change (the config dialog, the wizard, or a link change in the sensors)
    // leads to showPortPanels, so the status-bar port panels stay in step.
    connect(SerialPortConfigDlg_, &TSerialPortConfigDlg::portChanged, this, [this] { showPortPanels(); });
    connect(frmWizardStartup_, &TfrmWizardStartup::portsChanged, this, [this] {
        showPortPanels();
        // When the wizard changes ports, an open config dialog is refreshed so it shows the
        // wizard's choices.
        if (SerialPortConfigDlg_->isVisible()) SerialPortConfigDlg_->refresh();
    });
    connect(&ports, &TSysSensorControl::linkChanged, this, [this] { showPortPanels(); });
    connect(&ports, &TSysSensorControl::tcpDisconnected, this, [this] {
        // Said in the message log whether or not logging is on.
        frmMessageLog_->appendLine(QStringLiteral("###TCP/IP disconnect###"));
        frmMessageLog_->flush();
    });
    // Drops are written to the log and flushed at once, whatever the log setting; the first signal
    // argument is not used here.
    connect(&ports, &TSysSensorControl::udpDropped, this, [this](int, int udpPort, quint64 count) {
        frmMessageLog_->appendLine(texts_.text("SENSOR_LINKS", "UdpDrops").arg(udpPort).arg(count));
        frmMessageLog_->flush();
    });
    // Unlike the disconnect and drop notices above, sent commands appear only while logging is on.
    connect(&ports, &TSysSensorControl::commandSent, this, [this](const QString& line) {
        if (frmMessageLog_->logEnabled()) frmMessageLog_->appendLine(line);
    });
    setFollowOwnShip(true);   // the view follows the own ship until the operator moves it
    retranslate();  // the built-in texts, kept when the stored language is none of the three
    ApplyLanguage(settings_.language);
    writeShipListCaption();
    // markAllRows schedules a refresh, and the immediate flushViews stops that timer. The first
    // frame therefore has every row written, and no second redraw follows.
    markAllRows();
    flushViews();
}

// Both files are closed explicitly before the members holding them are destroyed.
TForm1::~TForm1() {
    recorder_.close();
    replay_.close();
}

QDateTime TForm1::now() const { return options_.clock(); }
// A clock reading before the epoch gives 0 rather than a negative count.
std::uint32_t TForm1::nowSeconds() const {
    const qint64 s = options_.clock().toSecsSinceEpoch();
    return s < 0 ? 0U : static_cast<std::uint32_t>(s);
}

// ---- Construction -----------------------------------------------------------------------------

void TForm1::buildMenus() {
    // Items are created without text, which retranslate fills in. The object name is what
    // actionNamed finds them by.
    auto makeAction = [this](QMenu* menu, const char* name) {
        auto* a = menu->addAction(QString());
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    mnuFile_ = menuBar()->addMenu(QString());
    mnuPlayLog = makeAction(mnuFile_, "mnuPlayLog");
    connect(mnuPlayLog, &QAction::triggered, this, &TForm1::mnuPlayLogClick);
    mnuPauseLog = makeAction(mnuFile_, "mnuPauseLog");
    mnuPauseLog->setVisible(false);
    connect(mnuPauseLog, &QAction::triggered, this, &TForm1::mnuPauseLogClick);
    // One checkable item per entry of kReplayPaces, exclusive through paceGroup. Index i of
    // mnuReplayPaceItems_ belongs to kReplayPaces[i], and retranslate and setReplayPace rely on
    // that pairing. Each item captures its own pace value.
    mnuReplayPace_ = mnuFile_->addMenu(QString());
    mnuReplayPace_->menuAction()->setObjectName(QStringLiteral("mnuReplayPace"));
    auto* paceGroup = new QActionGroup(this);
    for (std::size_t i = 0; i < std::size(kReplayPaces); ++i) {
        QAction* a = mnuReplayPace_->addAction(QString());
        a->setObjectName(QStringLiteral("mnuReplayPace%1").arg(i));
        a->setCheckable(true);
        paceGroup->addAction(a);
        const int pace = kReplayPaces[i];
        connect(a, &QAction::triggered, this, [this, pace] { setReplayPace(pace); });
        mnuReplayPaceItems_[i] = a;
    }
    mnuFile_->addSeparator();
    mnuAutoSaving = makeAction(mnuFile_, "mnuAutoSaving");
    connect(mnuAutoSaving, &QAction::triggered, this, &TForm1::mnuAutoSavingClick);
    mnuExport = makeAction(mnuFile_, "mnuExport");
    connect(mnuExport, &QAction::triggered, this, &TForm1::mnuExportClick);
    mnuFile_->addSeparator();
    mnuExit = makeAction(mnuFile_, "mnuExit");
    // Exit goes through close, so closeEvent and its exit question run as they do for the window's
    // own close button.
    connect(mnuExit, &QAction::triggered, this, &QWidget::close);

    mnuEdit_ = menuBar()->addMenu(QString());
    mnuSearch = makeAction(mnuEdit_, "mnuSearch");
    mnuSearch->setShortcut(QKeySequence::Find);
    connect(mnuSearch, &QAction::triggered, this, &TForm1::mnuSearchClick);
    mnuSearchAgain = makeAction(mnuEdit_, "mnuSearchAgain");
    mnuSearchAgain->setShortcut(QKeySequence(Qt::Key_F3));
    // An application-wide shortcut, so F3 repeats the search even while the separate search window
    // has the focus.
    mnuSearchAgain->setShortcutContext(Qt::ApplicationShortcut);
    connect(mnuSearchAgain, &QAction::triggered, this, &TForm1::mnuSearchAgainClick);
    mnuClearAllShips = makeAction(mnuEdit_, "mnuClearAllShips");
    connect(mnuClearAllShips, &QAction::triggered, this, &TForm1::clearAllShips);

    mnuView_ = menuBar()->addMenu(QString());
    // No handler is attached: targetMonitor() reads the check. A user selection sets it and
    // starting or resuming a replay clears it. While it is set, flushViews does not move the
    // selection to followSlot_.
    mnuTargetMonitor = makeAction(mnuView_, "mnuTargetMonitor");
    mnuTargetMonitor->setCheckable(true);
    mnuLog = makeAction(mnuView_, "mnuLog");
    connect(mnuLog, &QAction::triggered, this, &TForm1::mnuLogClick);
    mnuCenterView = makeAction(mnuView_, "mnuCenterView");
    mnuCenterView->setCheckable(true);
    connect(mnuCenterView, &QAction::triggered, this, &TForm1::mnuCenterViewChartClick);
    mnuRardarRangeRing = makeAction(mnuView_, "mnuRardarRangeRing");
    mnuRardarRangeRing->setCheckable(true);
    mnuRardarRangeRing->setChecked(true);
    connect(mnuRardarRangeRing, &QAction::triggered, this, [this](bool on) { chartPage_->showRangeRings(on); });
    mnuViewSelectShip = makeAction(mnuView_, "mnuViewSelectShip");
    mnuViewSelectShip->setCheckable(true);
    connect(mnuViewSelectShip, &QAction::triggered, this, &TForm1::mnuViewSelectShipClick);
    mnuGpsSatelliteSignals = makeAction(mnuView_, "mnuGpsSatelliteSignals");
    connect(mnuGpsSatelliteSignals, &QAction::triggered, this, &TForm1::mnuGpsSatelliteSignalsClick);

    // The target symbols' pop-up menu.
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    mnuAddMonitoredShip = makeAction(PopupMenu2, "mnuAddMonitoredShip");
    connect(mnuAddMonitoredShip, &QAction::triggered, this, &TForm1::mnuAddMonitoredShipClick);
    mnuRemoveMonitoredShip = makeAction(PopupMenu2, "mnuRemoveMonitoredShip");
    connect(mnuRemoveMonitoredShip, &QAction::triggered, this, &TForm1::mnuRemoveMonitoredShipClick);

    mnuConnection_ = menuBar()->addMenu(QString());
    mnuConnectAisPort = makeAction(mnuConnection_, "mnuConnectAisPort");
    connect(mnuConnectAisPort, &QAction::triggered, this, &TForm1::mnuConnectAisPortClick);
    mnuConnectGpsPort = makeAction(mnuConnection_, "mnuConnectGpsPort");
    connect(mnuConnectGpsPort, &QAction::triggered, this, &TForm1::mnuConnectGpsPortClick);
    mnuDeviceWizard = makeAction(mnuConnection_, "mnuDeviceWizard");
    connect(mnuDeviceWizard, &QAction::triggered, this, &TForm1::mnuDeviceWizardClick);

    mnuConfig_ = menuBar()->addMenu(QString());
    mnuBearing_ = mnuConfig_->addMenu(QString());
    auto* bearingGroup = new QActionGroup(this);
    mnuTrueBearing = makeAction(mnuBearing_, "mnuTrueBearing");
    mnuRelativeBearing = makeAction(mnuBearing_, "mnuRelativeBearing");
    for (QAction* a : {mnuTrueBearing, mnuRelativeBearing}) {
        a->setCheckable(true);
        bearingGroup->addAction(a);
    }
    mnuTrueBearing->setChecked(true);
    connect(mnuTrueBearing, &QAction::triggered, this, [this] { setBearingMode(true); });
    connect(mnuRelativeBearing, &QAction::triggered, this, [this] { setBearingMode(false); });
    mnuLanguage_ = mnuConfig_->addMenu(QString());
    auto* languageGroup = new QActionGroup(this);
    // The item's index is the language index: it is stored as the item's data, passed to
    // ApplyLanguage, and used by ApplyLanguage to check mnuLanguageItems_[index].
    const char* languageNames[3] = {"mnuEnglish", "mnuTraChinese", "mnuSimpChinese"};
    for (int i = 0; i < 3; ++i) {
        QAction* a = makeAction(mnuLanguage_, languageNames[i]);
        a->setCheckable(true);
        a->setData(i);
        languageGroup->addAction(a);
        connect(a, &QAction::triggered, this, [this, i] { ApplyLanguage(i); });
        mnuLanguageItems_[static_cast<std::size_t>(i)] = a;
    }
    // Simplified Chinese is reached only through the stored setting.
    mnuLanguageItems_[2]->setVisible(false);

    // The Tx menu stays hidden; its item carries the silent-mode check mark.
    mnuTx_ = new QMenu(this);
    mnuTxOff = makeAction(mnuTx_, "mnuTxOff");
    mnuTxOff->setCheckable(true);

    mnuHelp_ = menuBar()->addMenu(QString());
    mnuAbout = makeAction(mnuHelp_, "mnuAbout");
    connect(mnuAbout, &QAction::triggered, this, [this] {
        // The About window is shown in its non-splash form here, the same path the logo button
        // takes through mnuAbout.
        frmAbout_->setSplash(false);
        frmAbout_->show();
        frmAbout_->raise();
    });
    mnuUserManual = makeAction(mnuHelp_, "mnuUserManual");
    connect(mnuUserManual, &QAction::triggered, this, &TForm1::mnuUserManualClick);
}

void TForm1::buildToolBar() {
    // The object name "ToolBar" is how buildNav and wireAlarms find this bar again with findChild.
    auto* bar = addToolBar(QStringLiteral("Tools"));
    bar->setObjectName(QStringLiteral("ToolBar"));
    bar->setMovable(false);
    auto* viewGroup = new QActionGroup(this);
    viewGroup->setExclusive(true);
    auto makeButton = [bar](const char* name) {
        auto* b = new QToolButton(bar);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        bar->addWidget(b);
        return b;
    };
    // The view buttons are auto-exclusive within the toolbar, so checking one unchecks the other.
    // The radar button starts checked because the chart page is the first widget added to the
    // stack, so it is the page shown at start.
    spbEcsIconBarViewSwitch = makeButton("spbEcsIconBarViewSwitch");
    spbEcsIconBarViewSwitch->setCheckable(true);
    spbEcsIconBarViewSwitch->setAutoExclusive(true);
    spbEcsIconBarViewSwitch->setChecked(true);
    connect(spbEcsIconBarViewSwitch, &QToolButton::clicked, this, &TForm1::spbEcsIconBarViewSwitchClick);
    spbAlphaView = makeButton("spbAlphaView");
    spbAlphaView->setCheckable(true);
    spbAlphaView->setAutoExclusive(true);
    connect(spbAlphaView, &QToolButton::clicked, this, &TForm1::spbAlphaViewClick);
    bar->addSeparator();
    spbEcsIconBarGotoShip = makeButton("spbEcsIconBarGotoShip");
    connect(spbEcsIconBarGotoShip, &QToolButton::clicked, this, &TForm1::spbEcsIconBarGotoShipClick);
    spbEcsIconBarZoomIn = makeButton("spbEcsIconBarZoomIn");
    connect(spbEcsIconBarZoomIn, &QToolButton::clicked, this, [this] { chartPage_->zoomIn(); });
    spbEcsIconBarZoomOut = makeButton("spbEcsIconBarZoomOut");
    connect(spbEcsIconBarZoomOut, &QToolButton::clicked, this, [this] { chartPage_->zoomOut(); });
    spbEcsIconBarScreen = makeButton("spbEcsIconBarScreen");
    spbEcsIconBarScreen->setText(QStringLiteral("\u229E"));
    connect(spbEcsIconBarScreen, &QToolButton::clicked, this, &TForm1::spbEcsIconBarScreenClick);
    spbEcsIconBarGpsSignal = makeButton("spbEcsIconBarGpsSignal");
    spbEcsIconBarGpsSignal->setText(QStringLiteral("GPS"));
    connect(spbEcsIconBarGpsSignal, &QToolButton::clicked, this, &TForm1::spbEcsIconBarGpsSignalClick);
    bar->addSeparator();
    spBtnVisibleRightPanel = makeButton("spBtnVisibleRightPanel");
    spBtnVisibleRightPanel->setCheckable(true);
    spBtnVisibleRightPanel->setChecked(true);
    connect(spBtnVisibleRightPanel, &QToolButton::clicked, this, &TForm1::spBtnVisibleRightPanelClick);
    bar->addSeparator();
    btnLogo_ = makeButton("btnLogo");
    btnLogo_->setText(QStringLiteral("CORVANE"));
    connect(btnLogo_, &QToolButton::clicked, mnuAbout, &QAction::trigger);
    // The expanding spacer pushes the Tx label and the warning label to the right end of the bar.
    auto* spacer = new QWidget(bar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addWidget(spacer);
    lblTx_ = new QLabel(bar);
    lblTx_->setObjectName(QStringLiteral("lblTx"));
    // A widget on a toolbar is shown and hidden through the QAction that addWidget returns.
    // missingMessageShown() reads the warning's action for that reason.
    actTx_ = bar->addWidget(lblTx_);
    actTx_->setVisible(false);
    lblMissingMessage_ = new QLabel(bar);
    lblMissingMessage_->setObjectName(QStringLiteral("lblMissingMessage"));
    lblMissingMessage_->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    lblMissingMessage_->setText(QStringLiteral("\u26A0"));
    actMissingMessage_ = bar->addWidget(lblMissingMessage_);
    actMissingMessage_->setVisible(false);
}

void TForm1::buildCentre() {
    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->setObjectName(QStringLiteral("splitterMain"));

    // The main view: pages switched by the program (their tab buttons are never shown).
    pgcMainView_ = new QStackedWidget(splitter_);
    pgcMainView_->setObjectName(QStringLiteral("pgcMainView"));
    chartPage_ = new ChartPage(programFolder_, pgcMainView_);
    chartPage_->setObjectName(QStringLiteral("pnlChart"));
    // The chart starts at the stored own position and scale.
    chartPage_->setStart(settings_.ownLon, settings_.ownLat, settings_.scaleId);
    connect(chartPage_, &ChartPage::symbolClicked, this, [this](int slot) { selectSlot(slot, true, true); });
    connect(chartPage_, &ChartPage::symbolContextMenuRequested, this, &TForm1::symbolContextMenu);
    // The chart has already dropped centring; only the menu's check mark is brought in line.
    connect(chartPage_, &ChartPage::centerViewSwitchedOff, this, [this] { mnuCenterView->setChecked(false); });
    // A pan or drag by the operator: the view stays where it was put.
    connect(chartPage_, &ChartPage::viewMovedByUser, this, [this] { setFollowOwnShip(false); });
    pgcMainView_->addWidget(chartPage_);

    // The table shows gridOrder_, a sorting layer over grid_. View rows are therefore not slots:
    // slotAt maps a view row to a slot, and rowOf maps back.
    grid_ = new ShipGridModel(this);
    gridOrder_ = new ShipGridOrder(this);
    gridOrder_->setSourceModel(grid_);
    strGridShipList_ = new QTableView(pgcMainView_);
    strGridShipList_->setObjectName(QStringLiteral("StringGridShipList"));
    strGridShipList_->setModel(gridOrder_);
    strGridShipList_->setSelectionBehavior(QAbstractItemView::SelectRows);
    strGridShipList_->setSelectionMode(QAbstractItemView::SingleSelection);
    strGridShipList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    strGridShipList_->verticalHeader()->setVisible(false);
    strGridShipList_->verticalHeader()->setDefaultSectionSize(20);
    strGridShipList_->setWordWrap(false);
    fitGridColumns();
    // The three filters serve the wheel block on the viewport, Home/End in the table, and a double
    // click on the header; all are handled in eventFilter.
    strGridShipList_->viewport()->installEventFilter(this);
    strGridShipList_->installEventFilter(this);
    strGridShipList_->horizontalHeader()->viewport()->installEventFilter(this);
    connect(strGridShipList_, &QTableView::clicked, this,
            [this](const QModelIndex& index) { selectSlot(gridOrder_->slotAt(index.row()), true, false); });
    // Arrow keys, Page Up/Down, Home and End select as a click does.
    connect(strGridShipList_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // syncingViews_ is set while the program moves the current row (flushViews,
                // syncSelectionViews, sorting). Those moves are not taken as a user selection,
                // which would switch target monitor on.
                if (!syncingViews_ && current.isValid()) {
                    selectSlot(gridOrder_->slotAt(current.row()), true, false);
                }
            });
    // A click on the range, CPA, TCPA, name or MMSI title sorts by it (again: the other way);
    // any other title returns to slot order. The selected ship stays selected.
    strGridShipList_->horizontalHeader()->setSectionsClickable(true);
    connect(strGridShipList_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        {
            // Re-sorting moves the current row and fires currentRowChanged, so it runs under the
            // guard. A negative result means slot order, and the sort indicator is hidden. Once
            // the guard ends, syncSelectionViews puts the selection on the selected slot's new
            // row.
            const QScopedValueRollback<bool> programmatic(syncingViews_, true);
            const int sorted = gridOrder_->headerClicked(column);
            QHeaderView* header = strGridShipList_->horizontalHeader();
            header->setSortIndicatorShown(sorted >= 0);
            if (sorted >= 0) {
                header->setSortIndicator(sorted, gridOrder_->sortOrder());
            }
        }
        syncSelectionViews();
    });
    pgcMainView_->addWidget(strGridShipList_);
    // Empty placeholder pages keep the stack indexes of the remaining pages.
    const char* placeNames[] = {"pgcMobAlert", "pgcSafetyMessages", "pgcAlarms", "pgcWizard"};
    for (const char* name : placeNames) {
        auto* place = new QWidget(pgcMainView_);
        place->setObjectName(QString::fromLatin1(name));
        pgcMainView_->addWidget(place);
    }

    // The ship data panel: own ship, ship list and vessel information.
    rightPanel_ = new QWidget(splitter_);
    rightPanel_->setObjectName(QStringLiteral("pnlRight"));
    auto* right = new QVBoxLayout(rightPanel_);
    right->setContentsMargins(2, 2, 2, 2);
    auto* own = new QGroupBox(rightPanel_);
    own->setObjectName(QStringLiteral("grpOwnShip"));
    auto* ownGrid = new QGridLayout(own);
    for (int i = 0; i < 4; ++i) {
        ownShipTitles_[static_cast<std::size_t>(i)] = new QLabel(own);
        ownShipFields_[static_cast<std::size_t>(i)] = new ElidedLabel(own);
        ownShipFields_[static_cast<std::size_t>(i)]->setObjectName(QStringLiteral("lblOwnShip%1").arg(i));
        // The minimum text keeps each own-ship field at least as wide as the widest longitude.
        ownShipFields_[static_cast<std::size_t>(i)]->setMinimumText(QStringLiteral("180\u00B059.9999'W"));
        ownGrid->addWidget(ownShipTitles_[static_cast<std::size_t>(i)], i, 0);
        ownGrid->addWidget(ownShipFields_[static_cast<std::size_t>(i)], i, 1);
    }
    ownGrid->setColumnStretch(1, 1);
    lblUtc_ = new ElidedLabel(own);
    lblUtc_->setObjectName(QStringLiteral("lblUtc"));
    // A sample of the widest time text sets the minimum width of the UTC field.
    lblUtc_->setMinimumText(QStringLiteral("2026/12/31 23:59:59"));
    ownGrid->addWidget(lblUtc_, 4, 0, 1, 2);
    lblTime_ = new ElidedLabel(own);
    lblTime_->setObjectName(QStringLiteral("lblTime"));
    ownGrid->addWidget(lblTime_, 5, 0, 1, 2);
    lblBearingMode_ = new ElidedLabel(own);
    lblBearingMode_->setObjectName(QStringLiteral("lblBearingMode"));
    ownGrid->addWidget(lblBearingMode_, 6, 0, 1, 2);
    lblTxCount_ = new ElidedLabel(own);
    lblTxCount_->setObjectName(QStringLiteral("lblTxCount"));
    ownGrid->addWidget(lblTxCount_, 7, 0, 1, 2);
    right->addWidget(own);

    // Placeholder caption; writeShipListCaption replaces it with the translated title and count.
    grpShipList_ = new QGroupBox(QStringLiteral("SHIP LIST : 0"), rightPanel_);
    grpShipList_->setObjectName(QStringLiteral("grpShipList"));
    auto* listLayout = new QVBoxLayout(grpShipList_);
    lstShipList_ = new QListWidget(grpShipList_);
    lstShipList_->setObjectName(QStringLiteral("lstShipList"));
    lstShipList_->setUniformItemSizes(true);
    // A fixed-pitch font, so every character of a list line takes the same width from one line to
    // the next.
    QFont mono(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    lstShipList_->setFont(mono);
    // List rows are slots directly, with no sorting layer: flushViews writes slot i's line into
    // row i.
    connect(lstShipList_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { selectSlot(lstShipList_->row(item), true, true); });
    connect(lstShipList_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!syncingViews_ && row >= 0) {
            selectSlot(row, true, true);
        }
    });
    listLayout->addWidget(lstShipList_);
    lblVesselCount_ = new QLabel(grpShipList_);
    lblVesselCount_->setObjectName(QStringLiteral("lblVesselCount"));
    listLayout->addWidget(lblVesselCount_);
    right->addWidget(grpShipList_, 1);

    info_ = new VesselInfoPanel(rightPanel_);
    right->addWidget(info_, 1);

    splitter_->addWidget(pgcMainView_);
    splitter_->addWidget(rightPanel_);
    splitter_->setStretchFactor(0, 3);
    splitter_->setStretchFactor(1, 1);
    setCentralWidget(splitter_);
}

void TForm1::buildStatusBar() {
    // Panel 3 takes the spare width. Panels 0 and 1 open the AIS and GPS port dialogs on a mouse
    // release through eventFilter. Panel 4 shows the pointer position and panel 5 the bearing
    // mode.
    for (int i = 0; i < kStatusPanels; ++i) {
        auto* label = new QLabel(statusBar());
        label->setObjectName(QStringLiteral("StatusBarPanel%1").arg(i));
        label->setFrameShape(QFrame::StyledPanel);
        statusPanels_[static_cast<std::size_t>(i)] = label;
        statusBar()->addPermanentWidget(label, i == 3 ? 1 : 0);
    }
    statusPanels_[0]->installEventFilter(this);
    statusPanels_[1]->installEventFilter(this);
    statusPanels_[2]->setVisible(false);  // the MOB port panel has no width
    statusPanels_[5]->setFixedWidth(100);
    // Panel 4 never becomes narrower than the word "Fixed" plus 12 pixels of margin.
    statusPanels_[4]->setMinimumWidth(statusPanels_[4]->fontMetrics().horizontalAdvance(QStringLiteral("Fixed")) + 12);
    statusPanels_[6]->clear();
    lblGpsFix_ = new QLabel(statusBar());
    lblGpsFix_->setObjectName(QStringLiteral("lblGpsFix"));
    // Index 4 among the permanent widgets puts the fix label just before panel 4. The hidden panel
    // 2 still counts in that index.
    statusBar()->insertPermanentWidget(4, lblGpsFix_);
    showPortPanels();
}

void TForm1::buildNav() {
#ifdef CORVANE_HAVE_NAV
    ChartWidget* chart = chartPage_->chart();
    // With no chart, nav_ stays null; every use of nav_ elsewhere checks for that.
    if (chart == nullptr) {
        return;
    }
    nav_ = new NavController(*chart, settings_, *prompter_, texts_, navDataFolder_, settingsPath(), this);
    // NavController reads the own MMSI and ownRef_ through this callback when it needs them, so it
    // sees their current values.
    nav_->currentOwnShip = [this] {
        return ManualPosition{settings_.ownMmsi, ownRef_.lon, ownRef_.lat, ownRef_.course};
    };
    connect(nav_, &NavController::manualPositionAccepted, this, &TForm1::applyManualPosition);
    // Pointer position in status-bar panel 4.
    connect(chart, &ChartWidget::pointerMoved, this, [this, chart](double lon, double lat) {
        // The pointer text depends on whether chart calibration is disabled and on the language.
        statusPanels_[4]->setText(pointerPositionText(lon, lat, chart->chart().seaChart().calibrationDisabled(),
                                                      settings_.language));
    });
    mnuView_->addSeparator();
    mnuView_->addActions({nav_->mnuShowMarkers(), nav_->mnuShowTracks(), nav_->mnuMarkManager(), nav_->mnuDestination(),
                          nav_->mnuOwnShip(), nav_->mnuTrackRecord()});
    mnuConfig_->addAction(nav_->mnuChartCalibration());
    if (auto* bar = findChild<QToolBar*>(QStringLiteral("ToolBar"))) {
        auto* b = new QToolButton(bar);
        b->setObjectName(QStringLiteral("spbEcsIconBarNavManager"));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // The button shares the mark-manager action with the View menu, so its text and enabled
        // state follow that action.
        b->setDefaultAction(nav_->mnuMarkManager());
        bar->addWidget(b);
    }
#endif
}

void TForm1::applyManualPosition(const ManualPosition& m, bool here) {
#ifdef CORVANE_HAVE_NAV
    settings_.ownMmsi = m.mmsi;
    // Placing the ship "here" switches centring off, so the chart does not jump away from the
    // position just placed.
    if (here) {
        mnuCenterView->setChecked(false);
        chartPage_->setCenterView(false);
    }
    // With a valid fix, ownRef_ keeps the fix, and the manual position only moves the chart's
    // own-ship symbol.
    if (!ownPositionValid()) {
        // Without a fix the manual position is what every target is measured from.
        ownRef_.lon = m.longitude;
        ownRef_.lat = m.latitude;
        ownRef_.course = m.cog;
    }
    chartPage_->setOwnShip(m.longitude, m.latitude, m.cog, false);
    updateAllGeometry();
    showOwnShipFields();
    // Written after showOwnShipFields, so the course field shows the manual COG. Example: 45 gives
    // " 45.0°", five characters wide with one decimal.
    ownShipFields_[3]->setText(QString::asprintf("%5.1f", m.cog) + QStringLiteral("\u00B0"));
    markAllRows();
    flushViews();
    nav_->PlaceDestination();
#else
    (void)m, (void)here;
#endif
}

QString TForm1::statusPanel(int i) const {
    // Any index outside 0 to kStatusPanels-1 gives an empty text.
    if (i < 0 || i >= kStatusPanels) {
        return {};
    }
    return statusPanels_[static_cast<std::size_t>(i)]->text();
}

QAction* TForm1::actionNamed(const QString& objectName) const { return findChild<QAction*>(objectName); }
MainPage TForm1::currentPage() const { return static_cast<MainPage>(pgcMainView_->currentIndex()); }
QString TForm1::ownShipField(int i) const {
    return (i >= 0 && i < 4) ? ownShipFields_[static_cast<std::size_t>(i)]->text() : QString();
}
QString TForm1::utcText() const { return lblUtc_->text(); }
QString TForm1::txCountText() const { return lblTxCount_->text(); }
bool TForm1::missingMessageShown() const { return actMissingMessage_->isVisible(); }
bool TForm1::silentMode() const { return mnuTxOff->isChecked(); }
bool TForm1::targetMonitor() const { return mnuTargetMonitor->isChecked(); }
void TForm1::setTargetMonitor(bool on) { mnuTargetMonitor->setChecked(on); }
int TForm1::selectedSlot() const { return selection_.slot(); }
bool TForm1::followingOwnShip() const { return chartPage_->centerView(); }

// ---- Language --------------------------------------------------------------------------------

void TForm1::ApplyLanguage(int index) {
    // An index with no language files changes nothing, including settings_.language.
    const LanguageFiles* files = languageFilesFor(index);
    if (files == nullptr) {
        return;
    }
    settings_.language = index;
    // The stored index also picks the menu item to check, so index and item order must agree.
    mnuLanguageItems_[static_cast<std::size_t>(index)]->setChecked(true);
    // Over the texts in use: a key the new file lacks keeps the text it has now.
    const QString languageFile = programFolder_ + QString::fromLatin1(files->languageFile);
    fileNotices_->noteRead(FileNotices::Kind::Language, texts_.load(std::filesystem::path(languageFile.toStdString())),
                           languageFile);
    retranslate();
    frmAbout_->retranslate(texts_, programFolder_ + QString::fromLatin1(files->statementFile));
    alarms_->setLanguage(index);
    // The chart's place names follow the language.
    ChartWidget* chart = chartPage_->chart();
    chart->chart().seaChart().SetLanguage(index);
    chart->setNoticeTexts(texts_.text("CHART_NOTICE", "Data_Missing"), texts_.text("CHART_NOTICE", "Data_Damaged"));
    chart->chart().Invalidate();
    chart->update();
    // Every row is marked for rewriting at the next refresh, and the refresh is scheduled rather
    // than run at once.
    markAllRows();
    scheduleRefresh();
}

void TForm1::retranslate() {
    auto menuText = [this](const char* key) { return texts_.text("MENU", key); };
#ifdef CORVANE_HAVE_NAV
    // The navigation menus are translated first, with the current language index.
    if (nav_ != nullptr) {
        nav_->retranslate(settings_.language);
    }
#endif
    mnuFile_->setTitle(menuText("File"));
    mnuAutoSaving->setText(menuText("File_AutoSaving_Status"));
    mnuExport->setText(menuText("File_Export_Current_AIS_Info"));
    mnuExit->setText(menuText("File_Exit"));
    mnuReplayPace_->setTitle(menuText("File_Replay_Pace"));
    const char* paceKeys[] = {"File_Replay_Pace_1", "File_Replay_Pace_10", "File_Replay_Pace_100",
                              "File_Replay_Pace_Max"};
    // Keeps one text key per pace, so the loop below never reads past paceKeys.
    static_assert(std::size(paceKeys) == std::size(kReplayPaces));
    for (std::size_t i = 0; i < std::size(kReplayPaces); ++i) {
        mnuReplayPaceItems_[i]->setText(menuText(paceKeys[i]));
        // A stored pace that matches no entry of kReplayPaces leaves every pace item unchecked.
        mnuReplayPaceItems_[i]->setChecked(settings_.playLog == kReplayPaces[i]);
    }
    mnuEdit_->setTitle(menuText("Edit"));
    mnuSearch->setText(menuText("Edit_Search"));
    mnuSearchAgain->setText(menuText("Edit_Search_Again"));
    mnuClearAllShips->setText(menuText("Edit_Clear_All_Ships"));
    mnuView_->setTitle(menuText("View"));
    mnuTargetMonitor->setText(menuText("View_Target_Monitor"));
    mnuLog->setText(menuText("View_Log"));
    mnuCenterView->setText(menuText("View_Center"));
    mnuRardarRangeRing->setText(menuText("View_Radar_Range_Scale"));
    mnuViewSelectShip->setText(menuText("View_Show_Monitored_Ships_Only"));
    mnuGpsSatelliteSignals->setText(texts_.text("GPS", "GPS_SIGNALS_MENU"));
    spbEcsIconBarGpsSignal->setToolTip(texts_.text("GPS", "GPS_STATUS"));
    frmGpsStatus_->retranslate();
    mnuAddMonitoredShip->setText(texts_.text("POPUP_MENU", "Add_Monitored_Ship"));
    mnuRemoveMonitoredShip->setText(texts_.text("POPUP_MENU", "Remove_Monitored_Ship"));
    mnuConnection_->setTitle(menuText("Connection"));
    mnuConnectAisPort->setText(menuText("Connection_AIS_Port"));
    mnuDeviceWizard->setText(texts_.text("QUICK_START", "Device_Wizard"));
    // The port dialogs are created late in the constructor; this check keeps retranslate usable
    // before they exist.
    if (SerialPortConfigDlg_ != nullptr) {
        SerialPortConfigDlg_->retranslate();
        frmWizardStartup_->retranslate(texts_.text("QUICK_START", "QuickStart"));
    }
    showPortPanels();
    mnuConfig_->setTitle(menuText("Config"));
    mnuBearing_->setTitle(menuText("Config_Bearing_Type"));
    mnuTrueBearing->setText(menuText("Config_True_Bearing"));
    mnuRelativeBearing->setText(menuText("Config_Relative_Bearing"));
    mnuLanguage_->setTitle(menuText("Config_Language"));
    mnuLanguageItems_[0]->setText(menuText("Config_Language_English"));
    mnuLanguageItems_[1]->setText(menuText("Config_Language_TraChinese"));
    mnuLanguageItems_[2]->setText(menuText("Config_Language_SimpChinese"));
    mnuTx_->setTitle(menuText("Tx"));
    mnuTxOff->setText(menuText("Tx_Off"));
    mnuHelp_->setTitle(menuText("Help"));
    mnuAbout->setText(menuText("Help_About"));
    mnuUserManual->setText(menuText("Help_UserManual"));
    // The play and pause texts depend on the replay state, so they are taken from setReplayMenu
    // rather than set here.
    setReplayMenu();

    spbEcsIconBarViewSwitch->setText(texts_.text("RADAR_VIEW", "Radar_View"));
    spbEcsIconBarViewSwitch->setToolTip(texts_.text("TOOLBUTTON", "Chart_View"));
    spbAlphaView->setText(texts_.text("ALPHA_VIEW", "Alpha_View"));
    spbAlphaView->setToolTip(texts_.text("TOOLBUTTON", "Alpha_View"));
    spBtnVisibleRightPanel->setText(QStringLiteral("\u25A4"));
    spBtnVisibleRightPanel->setToolTip(texts_.text("TOOLBUTTON", "Right_Panel"));
    spbEcsIconBarGotoShip->setText(QStringLiteral("\u25CE"));
    spbEcsIconBarGotoShip->setToolTip(texts_.text("TOOLBUTTON", "Goto_Own_Ship"));
    spbEcsIconBarZoomIn->setText(QStringLiteral("+"));
    spbEcsIconBarZoomIn->setToolTip(texts_.text("TOOLBUTTON", "Zoom_In"));
    spbEcsIconBarZoomOut->setText(QStringLiteral("\u2212"));
    spbEcsIconBarZoomOut->setToolTip(texts_.text("TOOLBUTTON", "Zoom_Out"));
    // The tooltip names the screen change that a click would make, based on the current
    // full-screen state.
    spbEcsIconBarScreen->setToolTip(texts_.text("TOOLBUTTON", fullScreenOn() ? "Normal_Screen" : "Full_Screen"));
    chartPage_->setScaleUnit(texts_.text("RADAR_VIEW", "Unit_nm"));

    // One title key per grid column, in column order; the array length is fixed to kGridColumns.
    static constexpr const char* kTitleKeys[kGridColumns] = {
        "NO",  "MMSI", "CLASS",   "RX_COUNT", "RX_MSG_ID", "NAME",   "CALLSIGN", "RANGE",
        "BEARING", "SOG", "COG", "HEADING", "CPA", "TCPA", "LAT", "LON", "ROT", "LENGTH", "BEAM",
        "DESTINATION", "ETA", "SHIPTYPE", "CARGO"};
    std::array<QString, kGridColumns> titles;
    for (int c = 0; c < kGridColumns; ++c) {
        titles[static_cast<std::size_t>(c)] = texts_.text("ALPHA_VIEW", kTitleKeys[c]);
    }
    grid_->setTitles(titles);
    // Column widths are fitted again because a title in the new language may be wider.
    fitGridColumns();

    const char* ownKeys[4] = {"Own_Lat", "Own_Lon", "Own_SOG", "Own_COG"};
    for (int i = 0; i < 4; ++i) {
        ownShipTitles_[static_cast<std::size_t>(i)]->setText(texts_.text("TOP_INFO", ownKeys[i]));
    }
    info_->retranslate(texts_);
    frmSearch_->retranslate(texts_);
    frmMessageLog_->retranslate();
    frmAutoSaving_->retranslate();
    const QString mode = texts_.text("MENU", trueBearing_ ? "Config_True_Bearing" : "Config_Relative_Bearing");
    statusPanels_[5]->setText(mode);
    lblBearingMode_->setText(mode);
    writeShipListCaption();
    showPortPanels();
}

// ---- Views -----------------------------------------------------------------------------------

void TForm1::fitGridColumns() {
    // The widths of the original layout, widened where this font needs more for a full cell.
    static constexpr const char* kWidest[kGridColumns] = {
        "Own", "000000000", "[EPIRB]", "99999", "124", "ABCDEFGHIJKLMNOPQRST", "ABCDEFG", "9999.99 nm",
        "359.9\u00B0", "1022.00 Kn", "359.9\u00B0", "359.9\u00B0", "9999.99 nm", "9999.9 min", " 90\u00B059.9999'N",
        "180\u00B059.9999'W", ">5\u00B0/30s(R)", "1022m", "126m", "ABCDEFGHIJKLMNOPQRST", "12/31 23:59",
        "(32)Vessel-Tow>200m,breadth>25m", "(71)DG,HS or MP(Pollutant A)"};
    // Each column gets the largest of three widths: its base width, the widest sample plus 12, and
    // the title plus 16. Example: a base of 40, a sample measuring 60 and a title measuring 30
    // give max(40, 72, 46) = 72.
    const QFontMetrics fm(strGridShipList_->font());
    const QFontMetrics header(strGridShipList_->horizontalHeader()->font());
    for (int c = 0; c < kGridColumns; ++c) {
        const auto i = static_cast<std::size_t>(c);
        const int content = fm.horizontalAdvance(QString::fromUtf8(kWidest[i])) + 12;
        const int title = header.horizontalAdvance(grid_->titles()[i]) + 16;
        strGridShipList_->setColumnWidth(c, std::max({kGridColumnWidths[i], content, title}));
    }
}

void TForm1::spbEcsIconBarViewSwitchClick() {
    spbEcsIconBarViewSwitch->setChecked(true);
    pgcMainView_->setCurrentIndex(static_cast<int>(MainPage::RadarView));
}

void TForm1::spbAlphaViewClick() {
    spbAlphaView->setChecked(true);
    // The stack switches to the grid page.
    pgcMainView_->setCurrentIndex(static_cast<int>(MainPage::AlphaView));
    // The grid is rewritten in full before it shows. With target monitor on, it scrolls to the
    // selected ship's row in the current sort.
    markAllRows();
    flushViews();
    if (targetMonitor()) {
        const int row = gridOrder_->rowOf(selectedSlot());
        if (row >= 0) {
            strGridShipList_->scrollTo(gridOrder_->index(row, 0));
        }
    }
}

void TForm1::mnuCenterViewChartClick() {
    // The menu check decides following; geometry is recomputed and the views refreshed on the next
    // tick.
    setFollowOwnShip(mnuCenterView->isChecked());
    updateAllGeometry();
    scheduleRefresh();
}

void TForm1::setFollowOwnShip(bool on) {
    mnuCenterView->setChecked(on);
    // The chart is told only when its state differs, so a repeated call does not reset it.
    if (chartPage_->centerView() != on) {
        chartPage_->setCenterView(on);
    }
}

void TForm1::spbEcsIconBarGotoShipClick() {
    const TargetRecord& own = core_->table.own();
    // Going back to the own ship takes up the following again (without an own position the view
    // stays where it is, and so does the following state).
    if (chartPage_->centreOn(own.longitude, own.latitude)) {
        setFollowOwnShip(true);
    }
}

void TForm1::spbEcsIconBarScreenClick() {
    // Full screen keeps the chart on top, without frame and menus; the tag remembers the state.
    fullScreenTag_ = fullScreenTag_ == 0 ? 1 : 0;
    const bool on = fullScreenTag_ != 0;
    for (QMenu* m : {mnuFile_, mnuEdit_, mnuView_, mnuConnection_, mnuConfig_, mnuHelp_}) {
        m->menuAction()->setVisible(!on);
    }
    // Changing window flags hides a visible window, so showMaximized below is what brings it back.
    // For full screen, the geometry is first set to the whole screen.
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    setWindowFlag(Qt::FramelessWindowHint, on);
    if (on) {
        if (const QScreen* s = screen()) {
            setGeometry(s->geometry());
        }
    }
    showMaximized();
    spbEcsIconBarScreen->setText(on ? QStringLiteral("\u229F") : QStringLiteral("\u229E"));
    spbEcsIconBarScreen->setToolTip(texts_.text("TOOLBUTTON", on ? "Normal_Screen" : "Full_Screen"));
}

void TForm1::spBtnVisibleRightPanelClick() {
    // The panel's new state is the opposite of its current one. On showing, own-ship fields and
    // every row are written at once.
    const bool show = rightPanel_->isHidden();
    rightPanel_->setVisible(show);
    spBtnVisibleRightPanel->setChecked(show);
    if (show) {
        showOwnShipFields();
        markAllRows();
        flushViews();
    }
}

void TForm1::writeShipListCaption() {
    // Slot 0 is the own ship, so it is left out of the count. Example: 5 targets give 4, and 0
    // targets give 0, not -1.
    const int n = std::max(0, targetCount() - 1);
    grpShipList_->setTitle(texts_.text("SHIP_LIST", "Ship_List") + QStringLiteral(" : ") + QString::number(n));
    lblVesselCount_->setText(QString::number(n));
}

void TForm1::markRow(int slot) {
    // A slot outside 0 to kSlots-1 is ignored. Otherwise its dirty bit is set and one refresh is
    // scheduled.
    if (slot >= 0 && slot < kSlots) {
        dirty_.set(static_cast<std::size_t>(slot));
        scheduleRefresh();
    }
}

void TForm1::markAllRows() {
    // A single flag instead of every dirty bit: flushViews then rewrites all rows and symbols.
    rebuildAll_ = true;
    scheduleRefresh();
}

void TForm1::scheduleRefresh() {
    if (!refreshTimer_->isActive()) {
        refreshTimer_->start();
    }
}

void TForm1::flushViews() {
    refreshTimer_->stop();
    // Rows come and go below the operator's selection here: nothing of it is a choice of theirs.
    const QScopedValueRollback<bool> programmatic(syncingViews_, true);
    if (geometryPending_) {
        updateAllGeometry();
    }
    // At least one row, the own ship, is always shown, and never more than kSlots. Example: 0
    // targets give 1 row; kSlots+3 give kSlots.
    const int count = std::clamp(targetCount(), 1, kSlots);
    grid_->setRows(count);
    while (lstShipList_->count() > count) {
        // takeItem hands the item over to the caller.
        const std::unique_ptr<QListWidgetItem> gone(lstShipList_->takeItem(lstShipList_->count() - 1));
    }
    // Rows added here are marked dirty, so they are written in this same pass.
    while (lstShipList_->count() < count) {
        lstShipList_->addItem(QString());
        dirty_.set(static_cast<std::size_t>(lstShipList_->count() - 1));
    }
    // The flag is read and cleared before any row is written, so a markAllRows during the writes
    // restarts the timer and is not lost.
    const bool all = rebuildAll_;
    rebuildAll_ = false;
    for (int slot = 0; slot < count; ++slot) {
        if (all || dirty_.test(static_cast<std::size_t>(slot))) {
            writeRow(slot);
            writeListLine(slot);
        }
    }
    // All symbols are redrawn when every row was rebuilt.
    updateSymbols(all);
    const int before = selection_.slot();
    // Tested before the dirty bits are reset: whether the selected slot's row was rewritten, which
    // decides below whether its vessel information is shown again.
    const bool shownDirty = all || (before >= 0 && before < kSlots && dirty_.test(static_cast<std::size_t>(before)));
    dirty_.reset();
    writeShipListCaption();

    // The selected station may have moved to another slot (ageing) or left the table (ageing, a
    // full table giving its slot to a new station, clearing): the views go with the station.
    const ShipSelection::Change change = selection_.follow(core_->table);
    // The chart's highlight is kept by station too (it may differ from the selection while the
    // lists follow the own ship's reports).
    switch (chartSelection_.follow(core_->table)) {
    case ShipSelection::Change::Moved: chartPage_->selectSymbol(chartSelection_.slot()); break;
    case ShipSelection::Change::Gone: chartPage_->selectSymbol(-1); break;
    default: break;
    }
    // followSlot_ is used at most once per flush and reset every time. It is ignored while target
    // monitor is on or when the slot is beyond the rows shown.
    int select = -1;
    if (followSlot_ >= 0 && followSlot_ < count && !targetMonitor()) {
        select = followSlot_;
    }
    followSlot_ = -1;
    // In order of priority: follow the reported slot, clear the views if the selected station
    // left, or else keep the selection and show its information again when its row changed or it
    // moved.
    if (select >= 0) {
        selectSlot(select, false, true);
    } else if (change == ShipSelection::Change::Gone) {
        showSelectionGone();
    } else if (selection_.has()) {
        syncSelectionViews();
        if (shownDirty || change == ShipSelection::Change::Moved) {
            showVesselInfo(selection_.slot());
        }
    }
    frmMessageLog_->flush();
    // The symbols move with the lists: only the symbol layer is painted again, over the cached chart.
    chartPage_->repaintIfRequested();
}

void TForm1::writeListLine(int slot) {
    QListWidgetItem* item = lstShipList_->item(slot);
    if (item == nullptr) {
        return;
    }
    const QString line = core_->listLine(slot);
    // The text is set only when it differs, so unchanged items are not repainted.
    if (item->text() != line) {
        item->setText(line);
    }
}

// Whether the own position is valid is passed along, so values measured from the own ship depend
// on having a fix.
void TForm1::writeRow(int slot) { grid_->setRow(slot, core_->gridRow(slot, ownPositionValid())); }

void TForm1::showVesselInfo(int slot) {
    // A slot outside the current targets leaves the panel as it is.
    if (slot < 0 || slot >= targetCount()) {
        return;
    }
    const bool aton = core_->isAton(slot);
    info_->setAtonMode(aton);
    info_->showDynamic(core_->dynamicTexts(slot, ownPositionValid(), ownRef_.lon, ownRef_.lat,
                                           settings_.language));
    info_->showStatic(core_->staticTexts(slot));
    // The AtoN part is filled in only for an aid to navigation; the mode set above decides what
    // the panel lays out.
    if (aton) {
        info_->showAton(core_->atonTexts(slot));
    }
}

void TForm1::selectSlot(int slot, bool fromUser, bool /*fromList*/) {
    if (slot < 0 || slot >= targetCount()) {
        return;
    }
    // A user choice switches target monitor on, which stops flushViews from moving the selection
    // to followSlot_.
    if (fromUser) {
        setTargetMonitor(true);
    }
    selection_.select(core_->table, slot);
    // The own ship chosen by the operator is highlighted on the chart too; the own ship the lists
    // follow after its own report leaves the chart's highlight where it is.
    chartShowsSelection_ = fromUser || slot != 0;
    if (chartShowsSelection_) {
        chartSelection_.select(core_->table, slot);
    }
    syncSelectionViews();
    showVesselInfo(slot);
}

void TForm1::syncSelectionViews() {
    // With no selection, nothing is changed.
    const int slot = selection_.slot();
    if (slot < 0) {
        return;
    }
    const QScopedValueRollback<bool> programmatic(syncingViews_, true);
    // The list uses the slot as its row, while the grid uses the row through its sort. Both are
    // moved only when they differ, under the guard so their change signals do not select again.
    if (lstShipList_->currentRow() != slot && slot < lstShipList_->count()) {
        lstShipList_->setCurrentRow(slot);
    }
    const int row = gridOrder_->rowOf(slot);
    if (row >= 0 && strGridShipList_->currentIndex().row() != row) {
        strGridShipList_->selectRow(row);
    }
    if (chartShowsSelection_) {
        chartPage_->selectSymbol(slot);
    }
}

void TForm1::showSelectionGone() {
    {
        const QScopedValueRollback<bool> programmatic(syncingViews_, true);
        lstShipList_->setCurrentRow(-1);
        strGridShipList_->clearSelection();
        strGridShipList_->selectionModel()->clearCurrentIndex();
        chartPage_->selectSymbol(-1);
    }
    chartShowsSelection_ = false;
    chartSelection_.clear();
    info_->setAtonMode(false);
    // The panel shows the "selection left" message in place of data.
    info_->showNothing(texts_.text("OTHER_MSG", "Selection_Left"));
}

// ---- Search ----------------------------------------------------------------------------------

void TForm1::mnuSearchClick() {
    frmSearch_->show();
    frmSearch_->raise();
    frmSearch_->activateWindow();
}

void TForm1::mnuSearchAgainClick() { findNext(false); }

void TForm1::findNext(bool fromButton) {
    // Target monitor is switched on first, so a later flush does not take the found ship's
    // selection away.
    setTargetMonitor(true);
    const QString text = frmSearch_->searchText();
    if (text.isEmpty()) {
        // An empty text gets a message only from the search window's button; F3 with an empty text
        // does nothing.
        if (fromButton) {
            prompter_->tell(frmSearch_, texts_.text("OTHER_MSG", "Error"), texts_.text("SEARCH", "Search_Not_Blank"),
                            Prompter::Icon::Error);
        }
        return;
    }
    // The search continues from the selected slot with the window's mode and case setting.
    const int hit = core_->findNext(selectedSlot(), text, frmSearch_->mode(), frmSearch_->caseSensitive());
    if (hit >= 0) {
        // The views are flushed first, so the found slot has its list and grid rows before it is
        // selected.
        flushViews();
        selectSlot(hit, false, true);
        return;
    }
    // The warning reads as the search label, then the quoted text, then the not-found text.
    const char* what = frmSearch_->mode() == SearchMode::Mmsi ? "Search_MMSI" : "Search_Name";
    prompter_->tell(frmSearch_, texts_.text("OTHER_MSG", "Warning"),
                    texts_.text("SEARCH", what) + QStringLiteral(" \"") + text + QStringLiteral("\" ") +
                        texts_.text("SEARCH", "Search_Not_Found"),
                    Prompter::Icon::Warning);
}

// ---- Replay ----------------------------------------------------------------------------------

void TForm1::setReplayMenu() {
    // playState_ is 0 when idle and 2 while replaying. pauseState_ is 0 with no replay, 1 while
    // playing and 2 while paused. The pause item shows only while pauseState_ is not 0.
    mnuPlayLog->setText(texts_.text("MENU", playState_ == 2 ? "File_Stop_Play" : "File_Play_Log"));
    mnuPauseLog->setVisible(pauseState_ != 0);
    mnuPauseLog->setText(texts_.text("MENU", pauseState_ == 2 ? "File_Continuous_Play" : "File_Pause_Play"));
}

void TForm1::mnuPlayLogClick() {
    // A click during replay stops it. Otherwise a remembered path is replayed, or a file is asked
    // for.
    if (playState_ == 2) {
        stopReplay();
        return;
    }
    if (replayPath_.isEmpty()) {
        // The menu text's '&' accelerator mark is removed before it becomes the dialog title.
        const QString path = prompter_->openFileName(this, texts_.text("MENU", "File_Play_Log").remove(QLatin1Char('&')),
                                                     dataFolder_, QStringLiteral("Log File (*.TXT *.txt);;All (*)"));
        if (path.isEmpty()) {
            return;
        }
        replayPath_ = path;
    }
    startReplay(replayPath_);
}

bool TForm1::startReplay(const QString& path) {
    replayPath_ = path;
    // A missing file fails without a message and clears the path. A file that exists but cannot be
    // opened gets an error message.
    if (!QFileInfo::exists(path)) {
        replayPath_.clear();
        return false;
    }
    if (!replay_.open(path)) {
        prompter_->tell(this, texts_.text("OTHER_MSG", "Error"),
                        QStringLiteral("Log File:") + path + QLatin1Char(' ') + texts_.text("OTHER_MSG", "Log_Open_Fail"),
                        Prompter::Icon::Error);
        replayPath_.clear();
        return false;
    }
    playState_ = 2;
    pauseState_ = 1;
    mnuPauseLog->setToolTip(QStringLiteral("Pause playing log file"));
    mnuPlayLog->setToolTip(QStringLiteral("Stop playing log file"));
    // Target monitor is switched off so the views can follow the replayed data.
    setTargetMonitor(false);
    setReplayMenu();
    return true;
}

void TForm1::stopReplay() {
    playState_ = 0;
    pauseState_ = 0;
    mnuPlayLog->setToolTip(QStringLiteral("Play log file"));
    // The path is cleared, so the next Play Log click asks for a file again.
    replayPath_.clear();
    replay_.close();
    setReplayMenu();
}

void TForm1::mnuPauseLogClick() {
    // Pause toggles between 1 and 2. Resuming switches target monitor off again, as starting does;
    // with no replay (0) only the menu is redrawn.
    if (pauseState_ == 1) {
        pauseState_ = 2;
        mnuPauseLog->setToolTip(QStringLiteral("Continue playing"));
    } else if (pauseState_ == 2) {
        pauseState_ = 1;
        mnuPauseLog->setToolTip(QStringLiteral("Pause play"));
        setTargetMonitor(false);
    }
    setReplayMenu();
}

void TForm1::setReplayPace(int linesPerTick) {
    // The pace goes into the settings, which FormClose writes, and the matching item is checked.
    settings_.playLog = linesPerTick;
    for (std::size_t i = 0; i < std::size(kReplayPaces); ++i) {
        mnuReplayPaceItems_[i]->setChecked(kReplayPaces[i] == linesPerTick);
    }
}

QString TForm1::userManualPath() const { return programFolder_ + QStringLiteral("manual/user-manual.html"); }

void TForm1::mnuUserManualClick() {
    const QString path = userManualPath();
    if (QFileInfo(path).isFile() && options_.openUrl(QUrl::fromLocalFile(path))) {
        return;
    }
    prompter_->tell(this, texts_.text("OTHER_MSG", "Error"),
                    texts_.text("OTHER_MSG", "Manual_Open_Fail") + QStringLiteral("\n") + QDir::toNativeSeparators(path),
                    Prompter::Icon::Error);
}

void TForm1::TimerPlayLogTimer() {
    // Outside replay, a file still open is closed on the next tick.
    if (playState_ != 2) {
        if (replay_.isOpen()) {
            replay_.close();
        }
        return;
    }
    if (pauseState_ == 2) {
        return;
    }
    // A stored pace below one line would never end the replay; a huge one would hold the window.
    const int lines = std::clamp(settings_.playLog, 1, kReplayPaces[std::size(kReplayPaces) - 1]);
    for (int i = 0; i < lines; ++i) {
        const std::optional<QByteArray> line = replay_.readLine();
        if (!line) {
            stopReplay();
            break;
        }
        if (frmMessageLog_->logEnabled()) {
            QByteArray shown = *line;
            // Line ends are removed only from the logged copy; processing gets the line through
            // withLineEnd.
            while (shown.endsWith('\n') || shown.endsWith('\r')) {
                shown.chop(1);
            }
            frmMessageLog_->appendLine(QString::fromLatin1(shown));
        }
        // Lines of two bytes or fewer, such as a bare line end, are logged but not processed.
        if (line->size() <= 2) {
            continue;
        }
        const QByteArray sentence = ReplayFile::withLineEnd(*line);
        processLine(std::string_view(sentence.constData(), static_cast<std::size_t>(sentence.size())), false);
    }
}

// ---- Recording and the message log ----------------------------------------------------------

void TForm1::mnuAutoSavingClick() {
    if (recorder_.isOpen()) {
        // The current file's start is shown only while a recording file is open.
        frmAutoSaving_->showFileStart(recorder_.fileStart());
    }
    const QRect r = geometry();
    frmAutoSaving_->adjustSize();
    // The dialog is centred over the main window.
    frmAutoSaving_->move(r.center() - frmAutoSaving_->rect().center());
    frmAutoSaving_->show();
    frmAutoSaving_->raise();
}

void TForm1::mnuLogClick() {
    const QRect r = geometry();
    // The log window is placed at the bottom-right corner of the main window.
    frmMessageLog_->move(r.right() - frmMessageLog_->width(), r.bottom() - frmMessageLog_->height());
    frmMessageLog_->show();
    frmMessageLog_->raise();
}

// ---- Export ----------------------------------------------------------------------------------

void TForm1::mnuExportClick() {
    // The views are brought up to date before the dialog, and again in exportShipList before
    // writing.
    markAllRows();
    flushViews();
    const QString path = prompter_->saveFileName(this, texts_.text("MENU", "File_Export_Current_AIS_Info"), dataFolder_,
                                                 QStringLiteral("CSV File (*.csv)"), QStringLiteral("csv"));
    if (path.isEmpty()) {
        return;
    }
    exportShipList(path);
}

namespace {
// A cell that holds a comma, a quote or a line end is quoted, so it stays one column.
QByteArray csvCell(const QString& cell) {
    // Example: the cell A,"B" is written as "A,""B""", with inner quotes doubled and the whole
    // cell quoted.
    QByteArray bytes = cell.toUtf8();
    if (bytes.contains(',') || bytes.contains('"') || bytes.contains('\n') || bytes.contains('\r')) {
        bytes.replace("\"", "\"\"");
        bytes.prepend('"');
        bytes.append('"');
    }
    return bytes;
}
}  // namespace

bool TForm1::exportShipList(const QString& path) {
    markAllRows();
    flushViews();
    QFile file(path);
    // An open failure returns false without a message.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    // UTF-8 with its byte-order mark: spreadsheet programs then read the degree sign as one.
    QByteArray out("\xEF\xBB\xBF");
    // Every title and every cell is followed by a comma, so each line ends with one; lines end
    // with CR LF.
    for (const QString& title : grid_->titles()) {
        out += csvCell(title);
        out += ',';
    }
    out += "\r\n";
    // One line per grid row in grid_'s own order, not in the table's sort order.
    for (int row = 0; row < grid_->rows(); ++row) {
        for (int c = 0; c < kGridColumns; ++c) {
            out += csvCell(grid_->cell(row, c));
            out += ',';
        }
        out += "\r\n";
    }
    // Succeeds only when the whole buffer was written.
    const bool ok = file.write(out) == out.size();
    file.close();
    return ok;
}

// ---- Alarms ------------------------------------------------------------------------------------

void TForm1::wireAlarms() {
    AlarmDeskSetup setup;
    setup.table = &core_->table;
    setup.texts = &texts_;
    setup.prompter = prompter_;
    setup.clock = options_.clock;
    setup.programFolder = programFolder_;
    setup.dataFolder = dataFolder_;
    setup.settingsFile = settingsPath();
    setup.window = this;
    // Read at call time, so the alarm desk always gets the current limits.
    setup.currentLimits = [this] { return std::pair<int, int>{settings_.cpaLimit, settings_.tcpaLimit}; };
    alarms_ = new AlarmDesk(std::move(setup), this);
    // The target table holds the alarm desk as its MOB device handler from here on.
    core_->table.mobDevices = alarms_;
    alarms_->addMenuItems(mnuView_, mnuConfig_);
    if (auto* bar = findChild<QToolBar*>(QStringLiteral("ToolBar"))) {
        // The MOB list item goes in front of the third action from the end. Without the nav
        // button, those last three are the spacer, the Tx label and the warning, so the item lands
        // left of the spacer. With the nav button, it lands after the spacer.
        bar->insertAction(bar->actions().value(bar->actions().size() - 3), alarms_->mobListItem());
    }
    for (QWidget* w : alarms_->statusWidgets()) {
        statusBar()->addPermanentWidget(w);
    }
    connect(alarms_, &AlarmDesk::limitsChanged, this, [this](int cpa, int tcpa) {
        // New limits: every target's danger flag is evaluated again (chart, grid and alarm).
        settings_.cpaLimit = cpa;
        settings_.tcpaLimit = tcpa;
        core_->setLimits(cpa, tcpa);
        updateAllGeometry();
        markAllRows();
        flushViews();
    });
    connect(alarms_, &AlarmDesk::friendsChanged, this, [this] {
        markAllRows();
        flushViews();
    });
    alarms_->setMonitoredHandler([this] {
        alarms_->showMonitoredShips(targetCount(), monitoredCount_);
        syncMonitoredCount();
        // Slot 0, the own ship, gets no monitored mark.
        for (int slot = 1; slot < targetCount(); ++slot) {
            chartPage_->updateMonitoredMark(core_->table, slot);
        }
    });
}

// ---- Show and close --------------------------------------------------------------------------

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Show events come again, for example after the window-flag change in full-screen toggling, so
    // FormShow runs only on the first.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TForm1::FormShow() {
    showOwnShipFields();
    // The settings file was read (and any fault of it noted) at construction.
    ReadCalibrationSettings(settingsPath().toStdString(), settings_);
    // Notices held since construction are shown now that the window exists to own them.
    fileNotices_->showHeld(this);
#ifdef CORVANE_HAVE_NAV
    if (nav_ != nullptr) {
        nav_->ApplyCalibration();
        nav_->ApplyDestination();
    }
#endif
    const SensorPortSettings& ais = settings_.ports[0];
    // The AIS port is chosen in order: a device from the command line, then the port connected
    // last time, then the wizard. The wizard appears only when no replay file is given and the
    // options allow it.
    if (!options_.aisPort.isEmpty()) {
        // A device named on the command line that cannot be opened is said, not left to the
        // "Port Disconnect" panel alone.
        if (!openAisPort(options_.aisPort, options_.aisBaud)) {
            prompter_->tell(this, texts_.text("OTHER_MSG", "Error"),
                            texts_.text("OTHER_MSG", "PortOpenError") + QStringLiteral("\n") + options_.aisPort,
                            Prompter::Icon::Error);
        }
    } else if (ais.connect && (ais.inputType != InputType::Serial || !ais.port.empty())) {
        // The port connected last time, the way it was connected (serial, TCP or UDP).
        SerialPortConfigDlg_->connectAtStart(kAisPort);
    } else if (options_.replayFile.isEmpty() && options_.showWizard) {
        // No port stored: the device wizard, without blocking the window.
        frmWizardStartup_->show();
    }
    // The GPS and MOB ports connected last time (no menu item connects the MOB port; its stored
    // settings do).
    for (const int port : {kGpsPort, kMobPort}) {
        if (settings_.ports[static_cast<std::size_t>(port)].connect) {
            SerialPortConfigDlg_->connectAtStart(port);
        }
    }
    showPortPanels();
    // Lists that could not be read whole are said; what could be read is in use.
    std::vector<QString> incomplete = alarms_->loadFiles();
#ifdef CORVANE_HAVE_NAV
    if (nav_ != nullptr && nav_->objects().markersDamaged()) incomplete.push_back(nav_->objects().markersPath());
    if (nav_ != nullptr && nav_->objects().tracksDamaged()) incomplete.push_back(nav_->objects().trackListPath());
#endif
    for (const QString& path : incomplete) {
        fileNotices_->noteRead(FileNotices::Kind::List, IniFile::State::Damaged, path);
    }
    flushViews();
    // The own ship is selected without counting as a user choice, so target monitor is left alone
    // and the chart highlight is not set.
    selectSlot(0, false, true);
    if (options_.startTimers) {
        Timer1->start();
        TimerPlayLog->start();
        alarms_->startTimers();
    }
    // The replay starts after the ports and lists are set up; its lines are read only by
    // TimerPlayLog.
    if (!options_.replayFile.isEmpty()) {
        startReplay(options_.replayFile);
    }
}

bool TForm1::FormClose() {
    // Declining the question keeps the window open and leaves everything running.
    if (!prompter_->ask(this, texts_.text("EXIT_QUERY", "Exit_Caption"), texts_.text("EXIT_QUERY", "QueryExit"),
                        Prompter::Icon::Warning, false)) {
        return false;
    }
    closeAisPort();
    for (const int port : {kGpsPort, kMobPort}) {
        core_->sensors->ClosePort(port);
    }
    core_->sensors->StopTcp();
    frmWizardStartup_->hide();
    SerialPortConfigDlg_->hide();
    recorder_.close();
    Timer1->stop();
    TimerPlayLog->stop();
    // The own position and chart scale are saved with the other settings.
    settings_.ownLon = ownRef_.lon;
    settings_.ownLat = ownRef_.lat;
    settings_.scaleId = chartPage_->scaleLevel(settings_.scaleId);
    // Told before the window goes, so changes are never lost without a word.
    fileNotices_->writeSettings(this, settingsPath(),
                                [this] { return WriteMainSettings(settingsPath().toStdString(), settings_); });
    frmSearch_->hide();
    frmMessageLog_->hide();
    frmAutoSaving_->hide();
    frmGpsStatus_->hide();
    return true;
}

void TForm1::closeEvent(QCloseEvent* event) {
    // Once confirmed, closing_ lets any later close event through without asking again.
    if (closing_ || FormClose()) {
        closing_ = true;
        event->accept();
    } else {
        event->ignore();
    }
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == strGridShipList_->viewport() && event->type() == QEvent::Wheel) {
        return true;  // the grid never scrolls by the mouse wheel
    }
    if (watched == strGridShipList_ && event->type() == QEvent::KeyPress) {
        // In a grid of whole rows Home and End go to the first and the last ship (as in the
        // list), not to the first and last column.
        const auto* key = static_cast<QKeyEvent*>(event);
        // Home and End with no modifier are sent to the table again as Ctrl+Home and Ctrl+End,
        // which QTableView treats as the first and last row.
        if ((key->key() == Qt::Key_Home || key->key() == Qt::Key_End) && key->modifiers() == Qt::NoModifier) {
            QKeyEvent rows(QEvent::KeyPress, key->key(), Qt::ControlModifier);
            QCoreApplication::sendEvent(strGridShipList_, &rows);
            return true;
        }
    }
    if (watched == strGridShipList_->horizontalHeader()->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A double click on the NO column title clears all ships.
        if (strGridShipList_->horizontalHeader()->logicalIndexAt(mouse->position().toPoint()) == colNo) {
            clearAllShips();
            return true;
        }
    }
    // Releasing the mouse on panel 0 or 1 opens the AIS or GPS port dialog.
    if (watched == statusPanels_[0] && event->type() == QEvent::MouseButtonRelease) {
        mnuConnectAisPortClick();
        return true;
    }
    if (watched == statusPanels_[1] && event->type() == QEvent::MouseButtonRelease) {
        mnuConnectGpsPortClick();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- Bearing mode and the AIS port ------------------------------------------------------------

void TForm1::setBearingMode(bool trueBearing) {
    trueBearing_ = trueBearing;
    (trueBearing ? mnuTrueBearing : mnuRelativeBearing)->setChecked(true);
    // The core switches bearing type, and geometry is recomputed for every target.
    core_->setTrueBearing(trueBearing);
    updateAllGeometry();
    const QString mode = texts_.text("MENU", trueBearing ? "Config_True_Bearing" : "Config_Relative_Bearing");
    statusPanels_[5]->setText(mode);
    lblBearingMode_->setText(mode);
}

void TForm1::mnuConnectAisPortClick() { showPortDialog(kAisPort); }
void TForm1::mnuConnectGpsPortClick() { showPortDialog(kGpsPort); }

void TForm1::showPortDialog(int port) {
    if (frmWizardStartup_->isVisible()) {
        // While the wizard searches on the AIS port, the port dialog is not shown. Otherwise the
        // wizard is closed before the dialog opens on the requested port.
        if (sensors().state(kAisPort).phase == DetectPhase::Searching) {
            // The wizard is searching on the AIS port: it stays in front until the user ends it.
            frmWizardStartup_->raise();
            frmWizardStartup_->activateWindow();
            return;
        }
        frmWizardStartup_->btnCloseClick();
    }
    SerialPortConfigDlg_->setPort(port);
    SerialPortConfigDlg_->show();
    SerialPortConfigDlg_->raise();
}

void TForm1::mnuDeviceWizardClick() {
    // A wizard already open is left as it is. Otherwise the config dialog closes and the wizard
    // opens application-modal under its Device Wizard title.
    if (frmWizardStartup_->isVisible()) {
        return;
    }
    SerialPortConfigDlg_->close();
    frmWizardStartup_->retranslate(texts_.text("QUICK_START", "Device_Wizard"));
    frmWizardStartup_->setWindowModality(Qt::ApplicationModal);
    frmWizardStartup_->open();
}

void TForm1::mnuGpsSatelliteSignalsClick() {
    // The satellite list is refilled before the window is shown.
    frmGpsStatus_->refill();
    spbEcsIconBarGpsSignalClick();
}

void TForm1::spbEcsIconBarGpsSignalClick() {
    frmGpsStatus_->show();
    frmGpsStatus_->raise();
}

}  // namespace corvane
