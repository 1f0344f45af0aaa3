// Main window: how its menus, tool bar, centre and status bar are built and named in the language in use.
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
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "about/AboutWindow.h"
#include "chart/ChartTools.h"
#include "chart/TargetMarks.h"
#include "query/TargetQueryDesk.h"
#include "share/NmeaShare.h"
#include "alarms/AlarmDesk.h"
#include "recording/AutoSavingWindow.h"
#include "chart/ChartPage.h"
#include "DataFolder.h"
#include "chart/DisplayPalette.h"
#include "widgets/ElidedLabel.h"
#include "IniFile.h"
#include "messagelog/MessageLogWindow.h"
#include "records/RecordNotices.h"
#include "widgets/TextFence.h"
#ifdef CORVANE_HAVE_NAV
#include "chart/ChartWidget.h"
#include "nav/NavController.h"
#endif
#include "Prompter.h"
#include "list/SearchWindow.h"
#include "gps/TfrmGpsStatus.h"
#include "ports/TSerialPortConfigDlg.h"
#include "TSysSensorControl.h"
#include "wizard/TfrmWizardStartup.h"
#include "list/VesselInfoPanel.h"
#include "ViewerCore.h"
#include "list/ShipGridKeys.h"
#include "selection/ShipGridOrder.h"

namespace corvane {

// ---- Construction -----------------------------------------------------------------------------

void TForm1::buildMenus() {
    // Each action starts with empty text and only an object name; retranslate fills in every
    // visible text later, so building the menus never depends on the language loaded.
    auto makeAction = [this](QMenu* menu, const char* name) {
        auto* a = menu->addAction(QString());
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    // The menu bar order comes from the order of these addMenu calls: File, Edit, View,
    // Connection, Config, Help. Titles stay empty until retranslate sets them.
    mnuFile_ = menuBar()->addMenu(QString());
    mnuPlayLog = makeAction(mnuFile_, "mnuPlayLog");
    connect(mnuPlayLog, &QAction::triggered, this, &TForm1::mnuPlayLogClick);
    // Pause sits next to Play and starts hidden, so a fresh window offers only Play.
    mnuPauseLog = makeAction(mnuFile_, "mnuPauseLog");
    mnuPauseLog->setVisible(false);
    connect(mnuPauseLog, &QAction::triggered, this, &TForm1::mnuPauseLogClick);
    mnuReplayPace_ = mnuFile_->addMenu(QString());
    mnuReplayPace_->menuAction()->setObjectName(QStringLiteral("mnuReplayPace"));
    // A QActionGroup is exclusive by default, so at most one replay pace is checked at a time.
    // retranslate sets the check to the entry equal to settings_.playLog.
    auto* paceGroup = new QActionGroup(this);
    for (std::size_t i = 0; i < std::size(kReplayPaces); ++i) {
        QAction* a = mnuReplayPace_->addAction(QString());
        // Items are named by index, mnuReplayPace0 upwards, in the order of kReplayPaces.
        a->setObjectName(QStringLiteral("mnuReplayPace%1").arg(i));
        a->setCheckable(true);
        paceGroup->addAction(a);
        const int pace = kReplayPaces[i];
        // The pace is captured by value, so each item calls setReplayPace with its own table
        // entry, not with the loop's last one.
        connect(a, &QAction::triggered, this, [this, pace] { setReplayPace(pace); });
        // mnuReplayPaceItems_ shares its index with kReplayPaces. retranslate relies on this when
        // it pairs each item with its text key and checked state.
        mnuReplayPaceItems_[i] = a;
    }
    mnuFile_->addSeparator();
    mnuAutoSaving = makeAction(mnuFile_, "mnuAutoSaving");
    connect(mnuAutoSaving, &QAction::triggered, this, &TForm1::mnuAutoSavingClick);
    mnuExport = makeAction(mnuFile_, "mnuExport");
    connect(mnuExport, &QAction::triggered, this, &TForm1::mnuExportClick);
    mnuFile_->addSeparator();
    mnuExit = makeAction(mnuFile_, "mnuExit");
    // Exit goes through QWidget::close, so the window's close event runs just as it does for the
    // title-bar close button.
    connect(mnuExit, &QAction::triggered, this, &QWidget::close);

    mnuEdit_ = menuBar()->addMenu(QString());
    mnuSearch = makeAction(mnuEdit_, "mnuSearch");
    // The platform's standard Find key sequence opens the search.
    mnuSearch->setShortcut(QKeySequence::Find);
    connect(mnuSearch, &QAction::triggered, this, &TForm1::mnuSearchClick);
    mnuSearchAgain = makeAction(mnuEdit_, "mnuSearchAgain");
    mnuSearchAgain->setShortcut(QKeySequence(Qt::Key_F3));
    // With an application-wide context, F3 repeats the search even while focus is in another
    // window of the program, such as the search window.
    mnuSearchAgain->setShortcutContext(Qt::ApplicationShortcut);
    connect(mnuSearchAgain, &QAction::triggered, this, &TForm1::mnuSearchAgainClick);
    mnuClearAllShips = makeAction(mnuEdit_, "mnuClearAllShips");
    connect(mnuClearAllShips, &QAction::triggered, this, &TForm1::clearAllShips);

    mnuView_ = menuBar()->addMenu(QString());
    // This item has no handler here. Its check state and trigger are shared with the
    // spbTargetMonitor_ tool button through setDefaultAction.
    mnuTargetMonitor = makeAction(mnuView_, "mnuTargetMonitor");
    mnuTargetMonitor->setCheckable(true);
    mnuLog = makeAction(mnuView_, "mnuLog");
    connect(mnuLog, &QAction::triggered, this, &TForm1::mnuLogClick);
    mnuCenterView = makeAction(mnuView_, "mnuCenterView");
    mnuCenterView->setCheckable(true);
    connect(mnuCenterView, &QAction::triggered, this, &TForm1::mnuCenterViewChartClick);
    mnuRardarRangeRing = makeAction(mnuView_, "mnuRardarRangeRing");
    mnuRardarRangeRing->setCheckable(true);
    // Range rings start shown. The toggled state is passed straight to the chart page on each
    // click.
    mnuRardarRangeRing->setChecked(true);
    connect(mnuRardarRangeRing, &QAction::triggered, this, [this](bool on) { chartPage_->showRangeRings(on); });
    mnuViewSelectShip = makeAction(mnuView_, "mnuViewSelectShip");
    mnuViewSelectShip->setCheckable(true);
    connect(mnuViewSelectShip, &QAction::triggered, this, &TForm1::mnuViewSelectShipClick);
    mnuGpsSatelliteSignals = makeAction(mnuView_, "mnuGpsSatelliteSignals");
    connect(mnuGpsSatelliteSignals, &QAction::triggered, this, &TForm1::mnuGpsSatelliteSignalsClick);

    // The target symbols' pop-up menu.
    PopupMenu2 = new QMenu(this);
    // This pop-up is never added to the menu bar. It holds only the add and remove monitored-ship
    // items.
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
    // Both bearing items join one exclusive group, so exactly one mode is checked. True bearing is
    // the default at start.
    for (QAction* a : {mnuTrueBearing, mnuRelativeBearing}) {
        a->setCheckable(true);
        bearingGroup->addAction(a);
    }
    mnuTrueBearing->setChecked(true);
    connect(mnuTrueBearing, &QAction::triggered, this, [this] { setBearingMode(true); });
    connect(mnuRelativeBearing, &QAction::triggered, this, [this] { setBearingMode(false); });
    mnuLanguage_ = mnuConfig_->addMenu(QString());
    auto* languageGroup = new QActionGroup(this);
    // The index i is the language number. It is stored as the action's data and passed to
    // ApplyLanguage. retranslate labels mnuLanguageItems_ 0 to 2 in this same order: English,
    // Traditional, Simplified.
    const char* languageNames[3] = {"mnuEnglish", "mnuTraChinese", "mnuSimpChinese"};
    for (int i = 0; i < 3; ++i) {
        QAction* a = makeAction(mnuLanguage_, languageNames[i]);
        a->setCheckable(true);
        a->setData(i);
        languageGroup->addAction(a);
        connect(a, &QAction::triggered, this, [this, i] { ApplyLanguage(i); });
        mnuLanguageItems_[static_cast<std::size_t>(i)] = a;
    }

    // The Tx menu stays hidden; its item carries the silent-mode check mark.
    mnuTx_ = new QMenu(this);
    // This menu is parented to the window but never placed in any bar. Its title and item text are
    // still set in retranslate.
    mnuTxOff = makeAction(mnuTx_, "mnuTxOff");
    mnuTxOff->setCheckable(true);

    mnuHelp_ = menuBar()->addMenu(QString());
    mnuAbout = makeAction(mnuHelp_, "mnuAbout");
    // The single frmAbout_ window is reused. setSplash(false) shows it as a plain dialog, and
    // raise brings it forward if it is already open. The logo button triggers this same action.
    connect(mnuAbout, &QAction::triggered, this, [this] {
        frmAbout_->setSplash(false);
        frmAbout_->show();
        frmAbout_->raise();
    });
    mnuUserManual = makeAction(mnuHelp_, "mnuUserManual");
    connect(mnuUserManual, &QAction::triggered, this, &TForm1::mnuUserManualClick);
}

// The object name "ToolBar" is looked up with findChild by wireAlarms and buildNav. Renaming it
// silently drops their tool-bar additions.
void TForm1::buildToolBar() {
    auto* bar = addToolBar(QStringLiteral("Tools"));
    bar->setObjectName(QStringLiteral("ToolBar"));
    bar->setMovable(false);
    auto* viewGroup = new QActionGroup(this);
    viewGroup->setExclusive(true);
    // Buttons show text only. Most labels and tooltips are filled in by retranslate; only a few
    // fixed symbols are set here.
    auto makeButton = [bar](const char* name) {
        auto* b = new QToolButton(bar);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        bar->addWidget(b);
        return b;
    };
    spbEcsIconBarViewSwitch = makeButton("spbEcsIconBarViewSwitch");
    // Checkable auto-exclusive buttons that share the bar as parent act as one radio pair. The
    // chart view starts pressed and the alpha view unpressed.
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
    // The full-screen button's symbol is fixed. Only its tooltip changes, chosen in retranslate
    // from fullScreenOn().
    spbEcsIconBarScreen->setText(QStringLiteral("\u229E"));
    connect(spbEcsIconBarScreen, &QToolButton::clicked, this, &TForm1::spbEcsIconBarScreenClick);
    spbEcsIconBarGpsSignal = makeButton("spbEcsIconBarGpsSignal");
    spbEcsIconBarGpsSignal->setText(QStringLiteral("GPS"));
    connect(spbEcsIconBarGpsSignal, &QToolButton::clicked, this, &TForm1::spbEcsIconBarGpsSignalClick);
    // View > Target Monitor at a glance: pressed while the selection stays where the user put it;
    // a press switches it as the menu item does.
    spbTargetMonitor_ = makeButton("spbTargetMonitor");
    // As the default action's button, it shows mnuTargetMonitor's icon text and tooltip and
    // follows its check state. For this, mnuTargetMonitor must already exist, so buildMenus has to
    // run before buildToolBar.
    spbTargetMonitor_->setDefaultAction(mnuTargetMonitor);
    bar->addSeparator();
    spBtnVisibleRightPanel = makeButton("spBtnVisibleRightPanel");
    spBtnVisibleRightPanel->setCheckable(true);
    // Starts pressed to match the right panel, which is visible at start.
    spBtnVisibleRightPanel->setChecked(true);
    connect(spBtnVisibleRightPanel, &QToolButton::clicked, this, &TForm1::spBtnVisibleRightPanelClick);
    bar->addSeparator();
    btnLogo_ = makeButton("btnLogo");
    btnLogo_->setText(QStringLiteral("CORVANE"));
    // The logo shares Help > About's path. The connect needs mnuAbout to have been built already.
    connect(btnLogo_, &QToolButton::clicked, mnuAbout, &QAction::trigger);
    // This expanding spacer pushes the Tx label and the warning sign to the far end of the bar.
    auto* spacer = new QWidget(bar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addWidget(spacer);
    lblTx_ = new QLabel(bar);
    lblTx_->setObjectName(QStringLiteral("lblTx"));
    // A widget inside a QToolBar is hidden through the QAction that addWidget returns. So actTx_,
    // not lblTx_, controls visibility, and it starts hidden.
    actTx_ = bar->addWidget(lblTx_);
    actTx_->setVisible(false);
    lblMissingMessage_ = new QLabel(bar);
    lblMissingMessage_->setObjectName(QStringLiteral("lblMissingMessage"));
    // A red, bold warning sign that stays hidden until actMissingMessage_ is made visible.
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
    // setStart reads settings_.ownLon, ownLat and scaleId, so the settings must be loaded before
    // buildCentre runs.
    chartPage_ = new ChartPage(programFolder_, pgcMainView_);
    chartPage_->setObjectName(QStringLiteral("pnlChart"));
    chartPage_->setStart(settings_.ownLon, settings_.ownLat, settings_.scaleId);
    // Chart and ship-list clicks pass (true, true) to selectSlot, while grid clicks pass (true,
    // false).
    connect(chartPage_, &ChartPage::symbolClicked, this, [this](int slot) { selectSlot(slot, true, true); });
    connect(chartPage_, &ChartPage::symbolContextMenuRequested, this, &TForm1::symbolContextMenu);
    // Keeps the View > Center check mark in step when the chart turns centring off by itself.
    connect(chartPage_, &ChartPage::centerViewSwitchedOff, this, [this] { mnuCenterView->setChecked(false); });
    // A pan or drag by the operator: the view stays where it was put.
    connect(chartPage_, &ChartPage::viewMovedByUser, this, [this] { setFollowOwnShip(false); });
    pgcMainView_->addWidget(chartPage_);

    grid_ = new ShipGridModel(this);
    // Rows are built on demand from the core for a slot. Whether CPA columns are measured depends
    // on ownRef_.measuresCpa(ownPositionValid()) at the moment the row is read.
    grid_->setRowSource([this](int slot) { return core_->gridRow(slot, ownRef_.measuresCpa(ownPositionValid())); });
    // The view shows gridOrder_, which sorts over grid_. View rows are therefore not slot numbers
    // and must go through slotAt.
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
    // The first fit runs before retranslate has set any titles, so widths come from content and
    // defaults. retranslate fits the columns again once the titles are known.
    fitGridColumns();
    // No wheel scrolling, Home/End by rows, a double-click on the NO title clears all ships.
    new ShipGridKeys(*strGridShipList_, colNo, [this] { clearAllShips(); }, this);
    // The visible row is mapped to its slot through the sort order. For example, row 0 under a
    // range sort is the nearest ship, not slot 0.
    connect(strGridShipList_, &QTableView::clicked, this,
            [this](const QModelIndex& index) { selectSlot(gridOrder_->slotAt(index.row()), true, false); });
    // Arrow keys, Page Up/Down, Home and End select as a click does.
    connect(strGridShipList_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // syncingViews_ is true while the program itself moves the current row. The guard
                // stops that move from being taken as a new user selection and looping back.
                if (!syncingViews_ && current.isValid()) {
                    selectSlot(gridOrder_->slotAt(current.row()), true, false);
                }
            });
    // A click on the range, CPA, TCPA, name or MMSI title sorts by it (again: the other way);
    // any other title returns to slot order. The selected ship stays selected.
    strGridShipList_->horizontalHeader()->setSectionsClickable(true);
    // headerClicked returns the sorted column, or a negative value when the list returns to slot
    // order. The sort indicator is shown only in the first case.
    connect(strGridShipList_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        {
            // Re-sorting reshuffles the rows and fires currentRowChanged. With the flag held true
            // for this block, those signals are ignored. The flag is restored before
            // syncSelectionViews puts the selection back on the same ship.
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
    // The stack's indices follow the order of addWidget: chart 0, ship grid 1, then these four
    // empty pages at 2 to 5.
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
    // Cells are placed by i % 2 as the row and (i / 2) * 2 as the title column. So LAT (0) goes to
    // row 0, column 0; LON (1) to row 1, column 0; SOG (2) to row 0, column 2; and COG (3) to row
    // 1, column 2. Each value sits one column to the right of its title.
    for (int i = 0; i < 4; ++i) {
        ownShipTitles_[static_cast<std::size_t>(i)] = new QLabel(own);
        ownShipFields_[static_cast<std::size_t>(i)] = new ElidedLabel(own);
        ownShipFields_[static_cast<std::size_t>(i)]->setObjectName(QStringLiteral("lblOwnShip%1").arg(i));
        // The minimum text reserves room for the widest coordinate. SOG and COG then get narrower
        // reserves below.
        ownShipFields_[static_cast<std::size_t>(i)]->setMinimumText(QStringLiteral("180\u00B059.9999'W"));
        // two columns (LAT and LON, SOG and COG), so the ship list keeps its height
        ownGrid->addWidget(ownShipTitles_[static_cast<std::size_t>(i)], i % 2, (i / 2) * 2);
        ownGrid->addWidget(ownShipFields_[static_cast<std::size_t>(i)], i % 2, (i / 2) * 2 + 1);
    }
    ownShipFields_[2]->setMinimumText(QStringLiteral("102.20 Kn"));
    ownShipFields_[3]->setMinimumText(QStringLiteral("359.9\u00B0"));
    // Only the value columns 1 and 3 take extra width, so the titles keep their natural size.
    ownGrid->setColumnStretch(1, 1);
    ownGrid->setColumnStretch(3, 1);
    ownGrid->setVerticalSpacing(2);
    lblUtc_ = new ElidedLabel(own);
    lblUtc_->setObjectName(QStringLiteral("lblUtc"));
    // Reserves the width of a full date-and-time reading so the clock never elides.
    lblUtc_->setMinimumText(QStringLiteral("2026/12/31 23:59:59"));
    // The UTC label spans the LAT/LON pair of columns on row 2, and the local time spans the
    // SOG/COG pair.
    ownGrid->addWidget(lblUtc_, 2, 0, 1, 2);
    lblTime_ = new ElidedLabel(own);
    lblTime_->setObjectName(QStringLiteral("lblTime"));
    ownGrid->addWidget(lblTime_, 2, 2, 1, 2);
    lblBearingMode_ = new ElidedLabel(own);
    lblBearingMode_->setObjectName(QStringLiteral("lblBearingMode"));
    ownGrid->addWidget(lblBearingMode_, 3, 0, 1, 2);
    lblTxCount_ = new ElidedLabel(own);
    lblTxCount_->setObjectName(QStringLiteral("lblTxCount"));
    ownGrid->addWidget(lblTxCount_, 3, 2, 1, 2);
    right->addWidget(own);

    grpShipList_ = new QGroupBox(QStringLiteral("SHIP LIST : 0"), rightPanel_);
    grpShipList_->setObjectName(QStringLiteral("grpShipList"));
    auto* listLayout = new QVBoxLayout(grpShipList_);
    lstShipList_ = new QListWidget(grpShipList_);
    lstShipList_->setObjectName(QStringLiteral("lstShipList"));
    lstShipList_->setUniformItemSizes(true);
    // The TypeWriter hint keeps a fixed-pitch fallback when no font named Monospace exists, so the
    // columns in the list text line up.
    QFont mono(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    lstShipList_->setFont(mono);
    // Unlike the grid, the list row is used directly as the slot number, so the list's rows must
    // stay in slot order.
    connect(lstShipList_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { selectSlot(lstShipList_->row(item), true, true); });
    connect(lstShipList_, &QListWidget::currentRowChanged, this, [this](int row) {
        // A row of -1 is what the signal gives when the list is emptied or loses its current item.
        // It is skipped.
        if (!syncingViews_ && row >= 0) {
            selectSlot(row, true, true);
        }
    });
    // at least ten lines (and the scroll bar below them) at any window height
    lstShipList_->setMinimumHeight(10 * (QFontMetrics(mono).height() + 2) + 2 * lstShipList_->frameWidth() +
                                   lstShipList_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4);
    listLayout->addWidget(lstShipList_);
    lblVesselCount_ = new QLabel(grpShipList_);
    lblVesselCount_->setObjectName(QStringLiteral("lblVesselCount"));
    listLayout->addWidget(lblVesselCount_);
    // The ship list and the vessel panel share the spare height equally. The own-ship box gets
    // none.
    right->addWidget(grpShipList_, 1);

    info_ = new VesselInfoPanel(rightPanel_);
    right->addWidget(info_, 1);

    splitter_->addWidget(pgcMainView_);
    splitter_->addWidget(rightPanel_);
    // Stretch factors of 3:1 give the main view three quarters of any extra width.
    splitter_->setStretchFactor(0, 3);
    splitter_->setStretchFactor(1, 1);
    setCentralWidget(splitter_);
}

void TForm1::buildStatusBar() {
    // Every panel is a permanent widget. Only panel 3 has a stretch of 1, so it takes the leftover
    // width.
    for (int i = 0; i < kStatusPanels; ++i) {
        auto* label = new QLabel(statusBar());
        label->setObjectName(QStringLiteral("StatusBarPanel%1").arg(i));
        label->setFrameShape(QFrame::StyledPanel);
        statusPanels_[static_cast<std::size_t>(i)] = label;
        statusBar()->addPermanentWidget(label, i == 3 ? 1 : 0);
    }
    // Events on panels 0 and 1 are passed to this window's eventFilter.
    statusPanels_[0]->installEventFilter(this);
    statusPanels_[1]->installEventFilter(this);
    statusPanels_[2]->setVisible(false);  // the MOB port panel has no width
    statusPanels_[5]->setFixedWidth(100);
    // Panel 4 is sized to fit "Fixed" plus padding. With navigation built, it also shows the
    // pointer position.
    statusPanels_[4]->setMinimumWidth(statusPanels_[4]->fontMetrics().horizontalAdvance(QStringLiteral("Fixed")) + 12);
    statusPanels_[6]->clear();
    // The computer's clock gives way when a warning needs the room (the capacity and test texts).
    statusPanels_[3]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statusPanels_[3]->setMinimumWidth(statusPanels_[3]->fontMetrics().horizontalAdvance(QStringLiteral("23:59:59")) + 12);
    lblGpsFix_ = new QLabel(statusBar());
    lblGpsFix_->setObjectName(QStringLiteral("lblGpsFix"));
    // The GPS fix label is inserted at position 4, ahead of the panel that was there.
    statusBar()->insertPermanentWidget(4, lblGpsFix_);
    // Records that could not be written are said in the status bar and the message log.
    recordNotices_ = new RecordNotices(texts_, this);
    recordNotices_->placeIn(statusBar());
    connect(recordNotices_, &RecordNotices::said, frmMessageLog_, &TfrmMessageLog::appendLine);
    showPortPanels();
}

void TForm1::buildNav() {
#ifdef CORVANE_HAVE_NAV
    ChartWidget* chart = chartPage_->chart();
    // Without a chart, no NavController is made. retranslate and the alarm desk's destination
    // handler both check nav_ for null.
    if (chart == nullptr) {
        return;
    }
    nav_ = new NavController(*chart, settings_, *prompter_, texts_, navDataFolder_, settingsPath(), this);
    nav_->setRecordNotices(recordNotices_);
    // The callback reads the own ship's position and course fresh on every call, not a copy taken
    // at build time.
    nav_->currentOwnShip = [this] {
        return ManualPosition{settings_.ownMmsi, ownRef_.lon, ownRef_.lat, ownRef_.course};
    };
    connect(nav_, &NavController::manualPositionAccepted, this, &TForm1::applyManualPosition);
    // Pointer position in status-bar panel 4.
    connect(chart, &ChartWidget::pointerMoved, this, [this, chart](double lon, double lat) {
        // The pointer text depends on whether chart calibration is disabled and on the current
        // language.
        statusPanels_[4]->setText(pointerPositionText(lon, lat, chart->chart().seaChart().calibrationDisabled(),
                                                      settings_.language));
    });
    mnuView_->addSeparator();
    // The navigation items are appended to View after a separator, in this order.
    mnuView_->addActions({nav_->mnuShowMarkers(), nav_->mnuShowTracks(), nav_->mnuMarkManager(), nav_->mnuDestination(),
                          nav_->mnuOwnShip(), nav_->mnuTrackRecord()});
    mnuConfig_->addAction(nav_->mnuChartCalibration());
    // The NavManager button is added only if buildToolBar has already made the bar named
    // "ToolBar".
    if (auto* bar = findChild<QToolBar*>(QStringLiteral("ToolBar"))) {
        auto* b = new QToolButton(bar);
        b->setObjectName(QStringLiteral("spbEcsIconBarNavManager"));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setDefaultAction(nav_->mnuMarkManager());
        bar->addWidget(b);
    }
#endif
}

// The share is placed in the Connection menu and the status bar before start(). Each log line is
// flushed at once, so the log is current even if the program stops.
void TForm1::buildSharing() {
    share_ = new NmeaShare(settings_, texts_, this);
    share_->placeIn(mnuConnection_, statusBar());
    connect(share_, &NmeaShare::logLine, this, [this](const QString& line) {
        frmMessageLog_->appendLine(line);
        frmMessageLog_->flush();
    });
    share_->start();
    // Chart tools and target marks exist only when there is a chart. retranslate checks both
    // pointers for null.
    if (ChartWidget* chart = chartPage_->chart()) {
        chartTools_ = new ChartTools(*chart, core_->table, settings_, texts_, [this] { return nowSeconds(); }, this);
        chartTools_->placeIn(mnuView_);
        chartPage_->setTools(chartTools_);
#ifdef CORVANE_HAVE_NAV
        // nav_ is used without a check here. It is only valid because buildNav already ran and
        // made a controller for this same chart, so buildNav must come before buildSharing.
        const TrackRecordingRule& own = nav_->objects().rule;   // trails follow the own track's rule
        // The interval is clamped to at least 1 second, so a rule with 0 or a negative interval
        // becomes 1.
        chartTools_->setTrailRule({own.minDistanceNm, static_cast<std::uint32_t>(std::max(own.maxIntervalSeconds, 1))});
#endif
        targetMarks_ = new TargetMarks(*chart, core_->table, settings_, texts_, this);
        targetMarks_->placeIn(mnuView_);
    }
    // The setup is aggregate-initialised by position: table, texts, words, window, chart, grid,
    // row-to-slot map, list, selection, own-fix test and clock. Reordering its fields shifts every
    // argument.
    TargetQuerySetup query{&core_->table, &texts_, &core_->words, this, chartPage_->chart(), strGridShipList_,
                           [this](int row) { return gridOrder_->slotAt(row); }, lstShipList_,
                           [this] { return selectedSlot(); }, [this] { return ownPositionValid(); },
                           [this] { return nowSeconds(); }};
    query_ = new TargetQueryDesk(std::move(query), this);
    query_->placeIn(mnuView_);
}

// ---- Language ------------------------------------------------------------------------------

void TForm1::retranslate() {
    auto menuText = [this](const char* key) { return texts_.text("MENU", key); };
#ifdef CORVANE_HAVE_NAV
    // Navigation is retranslated first, before the window's own texts.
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
    // Adding a replay pace without a text key, or the reverse, fails to compile instead of reading
    // past the array.
    static_assert(std::size(paceKeys) == std::size(kReplayPaces));
    for (std::size_t i = 0; i < std::size(kReplayPaces); ++i) {
        mnuReplayPaceItems_[i]->setText(menuText(paceKeys[i]));
        // The check mark is restored from settings_.playLog each time the language changes.
        mnuReplayPaceItems_[i]->setChecked(settings_.playLog == kReplayPaces[i]);
    }
    mnuEdit_->setTitle(menuText("Edit"));
    mnuSearch->setText(menuText("Edit_Search"));
    mnuSearchAgain->setText(menuText("Edit_Search_Again"));
    mnuClearAllShips->setText(menuText("Edit_Clear_All_Ships"));
    mnuView_->setTitle(menuText("View"));
    mnuTargetMonitor->setText(menuText("View_Target_Monitor"));
    // The icon text and tooltip set here are what spbTargetMonitor_ shows, through its default
    // action.
    mnuTargetMonitor->setIconText(texts_.text("TARGET_MONITOR", "Button"));
    mnuTargetMonitor->setToolTip(texts_.text("TARGET_MONITOR", "Tooltip"));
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
    // The port dialog and the start-up wizard are retranslated only once the dialog exists, and
    // the wizard is taken to exist along with it.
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
    // The tooltip names the action a press would do, chosen from the current full-screen state.
    spbEcsIconBarScreen->setToolTip(texts_.text("TOOLBUTTON", fullScreenOn() ? "Normal_Screen" : "Full_Screen"));
    chartPage_->setScaleUnit(texts_.text("RADAR_VIEW", "Unit_nm"));

    // The keys follow the grid's column order. NO at 0 and MMSI at 1, for example, must line up
    // with kGridColumnWidths and kWidest.
    static constexpr const char* kTitleKeys[kGridColumns] = {
        "NO",  "MMSI", "CLASS",   "RX_COUNT", "RX_MSG_ID", "NAME",   "CALLSIGN", "RANGE",
        "BEARING", "SOG", "COG", "HEADING", "CPA", "TCPA", "LAT", "LON", "ROT", "LENGTH", "BEAM",
        "DESTINATION", "ETA", "SHIPTYPE", "CARGO"};
    std::array<QString, kGridColumns> titles;
    for (int c = 0; c < kGridColumns; ++c) {
        titles[static_cast<std::size_t>(c)] = texts_.text("ALPHA_VIEW", kTitleKeys[c]);
    }
    grid_->setTitles(titles);
    // The columns are refit because a longer title in the new language can widen them.
    fitGridColumns();

    const char* ownKeys[4] = {"Own_Lat", "Own_Lon", "Own_SOG", "Own_COG"};
    for (int i = 0; i < 4; ++i) {
        ownShipTitles_[static_cast<std::size_t>(i)]->setText(texts_.text("TOP_INFO", ownKeys[i]));
    }
    info_->retranslate(texts_);
    frmSearch_->retranslate(texts_);
    frmMessageLog_->retranslate();
    frmAutoSaving_->retranslate();
    share_->retranslate();
    if (chartTools_ != nullptr) chartTools_->retranslate();
    if (targetMarks_ != nullptr) targetMarks_->retranslate();
    if (query_ != nullptr) query_->retranslate();
    manual_->retranslate();
    // The core's word table is reloaded from the new language's texts.
    core_->words.load(texts_);
    // The bearing-mode name goes to both status panel 5 and the own-ship box.
    const QString mode = texts_.text("MENU", trueBearing_ ? "Config_True_Bearing" : "Config_Relative_Bearing");
    statusPanels_[5]->setText(mode);
    lblBearingMode_->setText(mode);
    writeShipListCaption();
    showPortPanels();
    // A language file's long texts are cut where they sit, never widening the window.
    fenceTexts(this);
}

// ---- Views -----------------------------------------------------------------------------------

void TForm1::fitGridColumns() {
    // The widths of the original layout, widened where this font needs more for a full cell.
    static constexpr const char* kWidest[kGridColumns] = {
        "Own", "000000000", "[EPIRB]", "99999", "124", "ABCDEFGHIJKLMNOPQRST", "ABCDEFG", "9999.99 nm",
        "359.9\u00B0", "1022.00 Kn", "359.9\u00B0", "359.9\u00B0", "9999.99 nm", "9999.9 min", " 90\u00B059.9999'N",
        "180\u00B059.9999'W", ">5\u00B0/30s(R)", "1022m", "126m", "ABCDEFGHIJKLMNOPQRST", "12/31 23:59",
        "(32)Vessel-Tow>200m,breadth>25m", "(71)DG,HS or MP(Pollutant A)"};
    // Cells and header titles can use different fonts, so each is measured with its own metrics.
    const QFontMetrics fm(strGridShipList_->font());
    const QFontMetrics header(strGridShipList_->horizontalHeader()->font());
    for (int c = 0; c < kGridColumns; ++c) {
        const auto i = static_cast<std::size_t>(c);
        // The widest sample text for the column plus 12 pixels of cell padding. Titles get 16
        // pixels.
        const int content = fm.horizontalAdvance(QString::fromUtf8(kWidest[i])) + 12;
        const int title = header.horizontalAdvance(grid_->titles()[i]) + 16;
        // The largest of the default, content and title widths wins. For example, a default of 60,
        // content of 80 and title of 50 give 80.
        strGridShipList_->setColumnWidth(c, std::max({kGridColumnWidths[i], content, title}));
    }
}

}  // namespace corvane
