// Main window: construction, views and selection, timers, show and close. Its menus and bars are built in
// TForm1Build.cpp, the sentences handled in TForm1Sentences.cpp; replay, search, export and the manual
// live in the folders of their features.
#include "TForm1.h"
#include "share/NmeaShare.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include "DataFolder.h"
#include "IniFile.h"
#include "Prompter.h"
#include "TSysSensorControl.h"
#include "PositionText.h"
#include "ViewerCore.h"
#include "about/AboutWindow.h"
#include "alarms/AlarmDesk.h"
#include "chart/ChartPage.h"
#include "chart/DisplayPalette.h"
#ifdef CORVANE_HAVE_NAV
#include "chart/ChartWidget.h"
#include "nav/NavController.h"
#include "query/TargetQueryDesk.h"
#endif
#include "gps/TfrmGpsStatus.h"
#include "list/SearchWindow.h"
#include "list/VesselInfoPanel.h"
#include "messagelog/MessageLogWindow.h"
#include "ports/TSerialPortConfigDlg.h"
#include "recording/AutoSavingWindow.h"
#include "recording/ShipListExport.h"
#include "selection/ShipGridOrder.h"
#include "widgets/ElidedLabel.h"
#include "widgets/TextFence.h"
#include "wizard/PortWindows.h"
#include "wizard/TfrmWizardStartup.h"

namespace corvane {

TForm1::TForm1(ViewerOptions options, QWidget* parent)
    : QMainWindow(parent), options_(std::move(options)), core_(std::make_unique<ViewerCore>()) {
    setObjectName(QStringLiteral("Form1"));
    // An injected prompter is used as given and not owned; otherwise the window owns a widget
    // prompter. prompter_ points at whichever is in use.
    if (options_.prompter != nullptr) {
        prompter_ = options_.prompter;
    } else {
        ownPrompter_ = std::make_unique<WidgetPrompter>();
        prompter_ = ownPrompter_.get();
    }
    // fileNotices_ needs the prompter, so it is made after prompter_ is set.
    fileNotices_ = std::make_unique<FileNotices>(*prompter_, texts_.lookup());
    // A missing clock or URL opener is filled in here; every later time read, through now() and
    // nowSeconds(), goes through options_.clock.
    if (!options_.clock) {
        options_.clock = computerClock();
    }
    if (!options_.openUrl) {
        options_.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    }

    // Timers exist from the start and run only once the window is shown.
    Timer1 = new QTimer(this);
    // Timer1 ticks once a second into Timer1Timer; FormShow starts it only when
    // options_.startTimers is set.
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    replay_ = new ReplayController(this);
    // The pace is given as a function that reads settings_.playLog, so a later setReplayPace is
    // seen through it.
    replay_->setPaceSource([this] { return settings_.playLog; });
    // Each replayed line goes to the message log as shown while logging is on. Its sentence, when
    // it has one, goes through processLine like input from a port.
    replay_->setLineSink([this](const QByteArray& shown, const QByteArray& sentence) {
        if (frmMessageLog_->logEnabled()) {
            frmMessageLog_->appendLine(QString::fromLatin1(shown));
        }
        if (!sentence.isEmpty()) {
            processLine(std::string_view(sentence.constData(), static_cast<std::size_t>(sentence.size())), false);
        }
    });
    connect(replay_, &ReplayController::stateChanged, this, &TForm1::setReplayMenu);
    // refreshTimer_ gathers view updates: marks only start it, and 100 ms later flushViews writes
    // every marked row in one pass.
    refreshTimer_ = new QTimer(this);
    refreshTimer_->setSingleShot(true);
    refreshTimer_->setInterval(100);
    connect(refreshTimer_, &QTimer::timeout, this, &TForm1::flushViews);

    // Target table, folders, settings and language.
    core_->reset(now());
    programFolder_ = findProgramFolder(options_.programDir);
    manual_ = std::make_unique<UserManual>(programFolder_, texts_, *prompter_, options_.openUrl);
    dataFolder_ = findDataFolder(options_.dataDir, QStringLiteral("Viewer"));
    navDataFolder_ = dataFolder_ + QStringLiteral("NAV_Data/");
    // When the NAV_Data folder cannot be made, navDataFolder_ is left empty.
    if (!QDir().mkpath(navDataFolder_)) {
        navDataFolder_.clear();
    }
    alarmListPath_ = dataFolder_ + QStringLiteral("AlarmList.txt");
    // Any fault in reading the settings is held by fileNotices_ and shown once the window is up
    // (showHeld in FormShow).
    fileNotices_->noteRead(FileNotices::Kind::Settings, ReadMainSettings(settingsPath().toStdString(), settings_),
                           settingsPath());
    // The own reference and the CPA/TCPA limits come from the settings just read, so these lines
    // must follow ReadMainSettings.
    ownRef_.start(settings_.ownLon, settings_.ownLat);
    core_->setLimits(settings_.cpaLimit, settings_.tcpaLimit);

    frmSearch_ = new TfrmSearch(this);
    // The hooks tie the search to this window. A search turns Target Monitor on, starts from the
    // selected slot and asks the core for the next match. A hit is selected after pending rows are
    // flushed, so the views are current when the selection moves.
    search_ = std::make_unique<ShipSearch>(*frmSearch_, texts_, *prompter_, ShipSearchHooks{
        [this] { setTargetMonitor(true); },
        [this] { return selectedSlot(); },
        [this](int from, const QString& text, SearchMode mode, bool caseSensitive) {
            return core_->findNext(from, text, mode, caseSensitive);
        },
        [this](int hit) {
            flushViews();
            selectSlot(hit, false, true);
        }});
    connect(frmSearch_, &TfrmSearch::findNextRequested, this, &TForm1::findNext);
    frmMessageLog_ = new TfrmMessageLog(*prompter_, texts_, this);
    // A saved message log becomes the file that replay plays.
    connect(frmMessageLog_, &TfrmMessageLog::saved, replay_, &ReplayController::setPath);
    frmAbout_ = new TfrmAbout(this);
    frmAutoSaving_ = new TfrmAutoSaving(*prompter_, texts_, options_.clock, this);
    frmAutoSaving_->setDefaultPath(dataFolder_ + QStringLiteral("FileName"));
    frmGpsStatus_ = new TfrmGpsStatus(texts_, this);
    {
        // A palette built from the application's colours gives the GPS window its satellite and
        // dialog colours.
        DisplayPalette palette;
        palette.ApplyPalette(QApplication::palette());
        frmGpsStatus_->setColours(viewerSatelliteColours(palette, QApplication::palette().color(QPalette::Button)));
        frmGpsStatus_->setDialogColour(palette[PaletteRole::Dialog]);
    }
    // An accepted schedule enables the recorder only when the dialog's enable box is ticked; the
    // schedule is set either way.
    connect(frmAutoSaving_, &TfrmAutoSaving::scheduleAccepted, this, [this](const RecordingSchedule& s) {
        if (frmAutoSaving_->enabledTicked()) {
            recorder_.enable();
        }
        recorder_.setSchedule(s);
    });

    buildMenus();
    buildToolBar();
    buildCentre();
    buildStatusBar();
    buildNav();
    buildSharing();
    wireAlarms();
    setWindowTitle(QStringLiteral("Corvane AIS Viewer"));
    // With a stored view the window opens at 1200 by 760; a first start fills the screen's
    // available area and is maximised.
    if (settings_.viewStored) {
        resize(1200, 760);
    } else if (const QScreen* s = screen()) {
        setGeometry(s->availableGeometry());   // a first start gives the chart the whole screen
        setWindowState(windowState() | Qt::WindowMaximized);
    }
    // startView_ holds whether this is a first start, and the chart's scale level for the stored
    // scale id.
    startView_.emplace(!settings_.viewStored, chartPage_->scaleLevel(settings_.scaleId));

    // The ports are bound to this window before their windows and connections are made.
    core_->bindPorts(*this);
    TSysSensorControl& ports = *core_->sensors;
    ports.setExtraPorts(options_.extraPorts);
    ports.setClock(options_.clock);
    portWindows_ = new PortWindows(ports, texts_, *prompter_, this);
    SerialPortConfigDlg_ = portWindows_->dialog();
    frmWizardStartup_ = portWindows_->wizard();
    connect(portWindows_, &PortWindows::portsChanged, this, [this] { showPortPanels(); });
    connect(&ports, &TSysSensorControl::linkChanged, this, [this] { showPortPanels(); });
    connect(&ports, &TSysSensorControl::linkChanged, share_, &NmeaShare::inputsChanged);
    // TCP disconnects and UDP drops are written and flushed at once, whatever the log state; sent
    // commands are written only while logging is on.
    connect(&ports, &TSysSensorControl::tcpDisconnected, this, [this] {
        // Said in the message log whether or not logging is on.
        frmMessageLog_->appendLine(QStringLiteral("###TCP/IP disconnect###"));
        frmMessageLog_->flush();
    });
    connect(&ports, &TSysSensorControl::udpDropped, this, [this](int, int udpPort, quint64 count) {
        frmMessageLog_->appendLine(texts_.text("SENSOR_LINKS", "UdpDrops").arg(udpPort).arg(count));
        frmMessageLog_->flush();
    });
    connect(&ports, &TSysSensorControl::commandSent, this, [this](const QString& line) {
        if (frmMessageLog_->logEnabled()) frmMessageLog_->appendLine(line);
    });
    setFollowOwnShip(true);   // the view follows the own ship until the operator moves it
    retranslate();  // the built-in texts, kept when the stored language is none of the three
    ApplyLanguage(settings_.language);
    writeShipListCaption();
    // Every row is marked and flushed at once, so the views are filled before the window shows.
    markAllRows();
    flushViews();
}

TForm1::~TForm1() {
    // Closes the recorder when the window is destroyed.
    recorder_.close();
}

QDateTime TForm1::now() const { return options_.clock(); }
std::uint32_t TForm1::nowSeconds() const {
    const qint64 s = options_.clock().toSecsSinceEpoch();
    // Times before the epoch read as 0; later times are converted to unsigned 32 bits.
    return s < 0 ? 0U : static_cast<std::uint32_t>(s);
}

void TForm1::applyManualPosition(const ManualPosition& m, bool here) {
#ifdef CORVANE_HAVE_NAV
    // The manual position's MMSI becomes the own MMSI; with here set, the view stops following the
    // own ship.
    settings_.ownMmsi = m.mmsi;
    if (here) setFollowOwnShip(false);
    // Without a fix the manual position is what every target is measured from, at once.
    ownRef_.takeManual(m.longitude, m.latitude, m.cog, ownPositionValid());
    chartPage_->setOwnShip(m.longitude, m.latitude, m.cog, followingOwnShip());
    updateAllGeometry();
    showOwnShipFields();
    // Own-ship field 3 shows the manual COG with a degree sign.
    ownShipFields_[3]->setText(QString::fromStdString(formatDirectionTenths(m.cog)) + QStringLiteral("\u00B0"));
    // Every row is marked, because each target's range, bearing and CPA are measured from the own
    // position.
    markAllRows();
    flushViews();
    nav_->PlaceDestination();
#else
    (void)m, (void)here;
#endif
}

QString TForm1::statusPanel(int i) const {
    // A panel index outside 0 to kStatusPanels-1 gives an empty text.
    if (i < 0 || i >= kStatusPanels) {
        return {};
    }
    return statusPanels_[static_cast<std::size_t>(i)]->text();
}

QAction* TForm1::actionNamed(const QString& objectName) const { return findChild<QAction*>(objectName); }
MainPage TForm1::currentPage() const { return static_cast<MainPage>(pgcMainView_->currentIndex()); }
QString TForm1::ownShipField(int i) const {
    // Only own-ship fields 0 to 3 exist; any other index gives an empty text.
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
    const LanguageFiles* files = languageFilesFor(index);
    // An index with no language files changes nothing, not even settings_.language.
    if (files == nullptr) {
        return;
    }
    settings_.language = index;
    mnuLanguageItems_[static_cast<std::size_t>(index)]->setChecked(true);
    // Over the texts in use: a key the new file lacks keeps the text it has now.
    const QString languageFile = programFolder_ + QString::fromLatin1(files->languageFile);
    fileNotices_->noteRead(FileNotices::Kind::Language, texts_.load(std::filesystem::path(languageFile.toStdString())),
                           languageFile);
    // The window's texts, the About window, the alarms and the chart all take the newly loaded
    // texts.
    retranslate();
    frmAbout_->retranslate(texts_, programFolder_ + QString::fromLatin1(files->statementFile));
    alarms_->setLanguage(index);
    // The chart's place names follow the language.
    ChartWidget* chart = chartPage_->chart();
    chart->chart().seaChart().SetLanguage(index);
    chart->setNoticeTexts(texts_.text("CHART_NOTICE", "Data_Missing"), texts_.text("CHART_NOTICE", "Data_Damaged"));
    // Invalidate drops the cached chart so it is drawn again with the new names, and update
    // schedules the paint.
    chart->chart().Invalidate();
    chart->update();
    // Rows are made again, since their cells carry language texts.
    markAllRows();
    scheduleRefresh();
}

void TForm1::spbEcsIconBarViewSwitchClick() {
    spbEcsIconBarViewSwitch->setChecked(true);
    pgcMainView_->setCurrentIndex(static_cast<int>(MainPage::RadarView));
}

void TForm1::spbAlphaViewClick() {
    spbAlphaView->setChecked(true);
    pgcMainView_->setCurrentIndex(static_cast<int>(MainPage::AlphaView));
    // Switching to the grid makes every row again at once. With Target Monitor on, the selected
    // ship's row is then scrolled into view; rowOf gives -1 when the slot has no row.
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
    // The menu item's checked state is the new following state.
    setFollowOwnShip(mnuCenterView->isChecked());
    updateAllGeometry();
    scheduleRefresh();
}

void TForm1::setFollowOwnShip(bool on) {
    mnuCenterView->setChecked(on);
    // The chart is told only when its following state changes.
    if (chartPage_->centerView() != on) {
        chartPage_->setCenterView(on);
    }
}

void TForm1::spbEcsIconBarGotoShipClick() {
    // To the reference (the fix, or the manual position without one), and following again; without
    // any, the view and the following state stay as they are.
    if (ownRef_.known() && chartPage_->centreOn(ownRef_.lon, ownRef_.lat)) setFollowOwnShip(true);
}

void TForm1::spbEcsIconBarScreenClick() {
    // Full screen keeps the chart on top, without frame and menus; the tag remembers the state.
    fullScreenTag_ = fullScreenTag_ == 0 ? 1 : 0;
    const bool on = fullScreenTag_ != 0;
    // Hiding each menu's action hides that top-level menu from the menu bar.
    for (QMenu* m : {mnuFile_, mnuEdit_, mnuView_, mnuConnection_, mnuConfig_, mnuHelp_}) {
        m->menuAction()->setVisible(!on);
    }
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    setWindowFlag(Qt::FramelessWindowHint, on);
    if (on) {
        if (const QScreen* s = screen()) {
            // Full screen takes the screen's whole geometry, not just its available area.
            setGeometry(s->geometry());
        }
    }
    // Changing window flags hides a visible widget in Qt, so showMaximized shows the window again
    // in either state.
    showMaximized();
    spbEcsIconBarScreen->setText(on ? QStringLiteral("\u229F") : QStringLiteral("\u229E"));
    spbEcsIconBarScreen->setToolTip(texts_.text("TOOLBUTTON", on ? "Normal_Screen" : "Full_Screen"));
}

void TForm1::spBtnVisibleRightPanelClick() {
    // The right panel is shown when it is hidden and hidden when it is shown; on showing, the
    // own-ship fields and all rows are written again.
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
    // targetCount includes slot 0, the own ship, so the caption counts one fewer and never goes
    // below 0. Example: a count of 5 shows 4.
    const int n = std::max(0, targetCount() - 1);
    grpShipList_->setTitle(fencedText(texts_.text("SHIP_LIST", "Ship_List"), fontMetrics(), 200) + QStringLiteral(" : ") + QString::number(n));
    lblVesselCount_->setText(QString::number(n));
}

void TForm1::markRow(int slot) {
    // Slots outside 0 to kSlots-1 are ignored.
    if (slot >= 0 && slot < kSlots) {
        dirty_.set(static_cast<std::size_t>(slot));
        scheduleRefresh();
    }
}

void TForm1::markAllRows() {
    // rebuildAll_ makes the next flush write every row, whatever dirty_ holds.
    rebuildAll_ = true;
    scheduleRefresh();
}

void TForm1::scheduleRefresh() {
    // The timer is started only when idle, so the first request keeps its 100 ms deadline. A busy
    // feed still flushes every 100 ms instead of pushing the flush back with each mark.
    if (!refreshTimer_->isActive()) {
        refreshTimer_->start();
    }
}

void TForm1::flushViews() {
    // Stopped first, since flushViews is also called directly; the next mark starts the timer
    // anew.
    refreshTimer_->stop();
    // Rows come and go below the operator's selection here: nothing of it is a choice of theirs.
    const QScopedValueRollback<bool> programmatic(syncingViews_, true);
    if (geometryPending_) {
        updateAllGeometry();
    }
    // At least one row (the own ship's) and at most kSlots.
    const int count = std::clamp(targetCount(), 1, kSlots);
    grid_->setRows(count);
    while (lstShipList_->count() > count) {
        // takeItem hands the item over to the caller.
        const std::unique_ptr<QListWidgetItem> gone(lstShipList_->takeItem(lstShipList_->count() - 1));
    }
    // New list items start empty and are marked, so the loop below writes them.
    while (lstShipList_->count() < count) {
        lstShipList_->addItem(QString());
        dirty_.set(static_cast<std::size_t>(lstShipList_->count() - 1));
    }
    const bool all = rebuildAll_;
    // rebuildAll_ is read and cleared before the writes.
    rebuildAll_ = false;
    for (int slot = 0; slot < count; ++slot) {
        // Only marked rows are written: the grid merely marks the row for its row source, and the
        // list line is set only when its text differs.
        if (all || dirty_.test(static_cast<std::size_t>(slot))) {
            writeRow(slot);
            writeListLine(slot);
        }
    }
    updateSymbols(all);
    const int before = selection_.slot();
    // Tells whether the selected station's slot was rewritten. It is read before dirty_ is cleared
    // and decides below whether the vessel info is shown again.
    const bool shownDirty = all || (before >= 0 && before < kSlots && dirty_.test(static_cast<std::size_t>(before)));
    // Marks made after this point wait for the next flush.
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
    int select = -1;
    // followSlot_ is a one-time request: it is taken only while Target Monitor is off and the slot
    // is within the rows, and it is cleared on every flush either way.
    if (followSlot_ >= 0 && followSlot_ < count && !targetMonitor()) {
        select = followSlot_;
    }
    followSlot_ = -1;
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
    // The query desk, when there is one, refreshes with the views.
    if (query_ != nullptr) query_->refresh();
    // The symbols move with the lists: only the symbol layer is painted again, over the cached chart.
    chartPage_->repaintIfRequested();
}

void TForm1::writeListLine(int slot) {
    QListWidgetItem* item = lstShipList_->item(slot);
    // The list may have fewer items than the slot needs; such a slot is skipped.
    if (item == nullptr) {
        return;
    }
    const QString line = core_->listLine(slot);
    // The item is set only on a change, so an unchanged line causes no item update.
    if (item->text() != line) {
        item->setText(line);
    }
}

void TForm1::writeRow(int slot) {
    grid_->markRow(slot);  // formatted when shown (the grid's row source)
    // Slot 0 and slots beyond the table are never marked dangerous.
    grid_->setRowDanger(slot, slot > 0 && slot < targetCount() && core_->dangerous(slot));
}

void TForm1::showVesselInfo(int slot) {
    // A slot outside the table leaves the panel as it is.
    if (slot < 0 || slot >= targetCount()) {
        return;
    }
    const bool aton = core_->isAton(slot);
    info_->setAtonMode(aton);
    // CPA is measured only when the own reference allows it, given whether the fix is valid; the
    // language index goes to the dynamic texts too.
    info_->showDynamic(core_->dynamicTexts(slot, ownRef_.measuresCpa(ownPositionValid()), ownRef_.lon, ownRef_.lat,
                                           settings_.language));
    info_->showStatic(core_->staticTexts(slot));
    // AtoN texts are written only for an AtoN; for any other station the AtoN page keeps its last
    // values, with its tab hidden by setAtonMode(false).
    if (aton) {
        info_->showAton(core_->atonTexts(slot));
    }
}

void TForm1::selectSlot(int slot, bool fromUser, bool /*fromList*/) {
    // A slot outside the table is ignored, and the selection stays unchanged.
    if (slot < 0 || slot >= targetCount()) {
        return;
    }
    if (fromUser) {
        // Only the operator's choice turns Target Monitor on.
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
    const int slot = selection_.slot();
    // With no selection nothing is synced.
    if (slot < 0) {
        return;
    }
    // syncingViews_ is true during these calls and restored on return, so the views' own change
    // handlers can tell these moves from the operator's.
    const QScopedValueRollback<bool> programmatic(syncingViews_, true);
    // Each view is moved only when it differs, and the list only when it has that row.
    if (lstShipList_->currentRow() != slot && slot < lstShipList_->count()) {
        lstShipList_->setCurrentRow(slot);
    }
    // The grid's rows may be sorted: gridOrder_ maps the slot to its shown row, and gives -1 when
    // the slot has none.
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
        // The clearing runs in its own block, so the flag is restored before the panel changes.
        const QScopedValueRollback<bool> programmatic(syncingViews_, true);
        lstShipList_->setCurrentRow(-1);
        strGridShipList_->clearSelection();
        strGridShipList_->selectionModel()->clearCurrentIndex();
        chartPage_->selectSymbol(-1);
    }
    chartShowsSelection_ = false;
    // The chart's own selection is dropped as well.
    chartSelection_.clear();
    info_->setAtonMode(false);
    info_->showNothing(texts_.text("OTHER_MSG", "Selection_Left"));
}

// ---- Search ----------------------------------------------------------------------------------

void TForm1::mnuSearchClick() { search_->show(); }
// F3 repeats the search without the empty-text message.
void TForm1::mnuSearchAgainClick() { search_->findNext(false); }
void TForm1::findNext(bool fromButton) { search_->findNext(fromButton); }

// ---- Replay ----------------------------------------------------------------------------------

void TForm1::setReplayMenu() {
    const bool playing = replay_->playing();
    mnuPlayLog->setText(texts_.text("MENU", playing ? "File_Stop_Play" : "File_Play_Log"));
    mnuPlayLog->setToolTip(playing ? QStringLiteral("Stop playing log file") : QStringLiteral("Play log file"));
    // The pause item is shown only while pauseState is nonzero, and its text tells pause from
    // continue.
    mnuPauseLog->setVisible(replay_->pauseState() != 0);
    mnuPauseLog->setText(texts_.text("MENU", replay_->paused() ? "File_Continuous_Play" : "File_Pause_Play"));
    mnuPauseLog->setToolTip(replay_->paused() ? QStringLiteral("Continue playing") : QStringLiteral("Pause play"));
}

void TForm1::mnuPlayLogClick() {
    // The same item stops a replay that is running.
    if (replay_->playing()) {
        replay_->stop();
        return;
    }
    // Without a stored path the operator picks a file. The menu text, less its '&' marks, is the
    // dialog's title, and a cancelled dialog ends here.
    if (replay_->path().isEmpty()) {
        const QString path = prompter_->openFileName(this, texts_.text("MENU", "File_Play_Log").remove(QLatin1Char('&')),
                                                     dataFolder_, QStringLiteral("Log File (*.TXT *.txt);;All (*)"));
        if (path.isEmpty()) {
            return;
        }
        replay_->setPath(path);
    }
    // A stored path, from a saved message log or an earlier pick, is replayed without asking.
    startReplay(replay_->path());
}

bool TForm1::startReplay(const QString& path) {
    switch (replay_->start(path)) {
    // A missing file returns false without a message here.
    case ReplayController::OpenResult::Missing: return false;
    case ReplayController::OpenResult::Failed:
        prompter_->tell(this, texts_.text("OTHER_MSG", "Error"),
                        QStringLiteral("Log File:") + path + QLatin1Char(' ') + texts_.text("OTHER_MSG", "Log_Open_Fail"),
                        Prompter::Icon::Error);
        return false;
    case ReplayController::OpenResult::Opened: break;
    }
    // Only an opened log turns Target Monitor off.
    setTargetMonitor(false);
    return true;
}

void TForm1::mnuPauseLogClick() {
    replay_->togglePause();
    // Target Monitor goes off only when the toggle leaves pause state 1.
    if (replay_->pauseState() == 1) {
        setTargetMonitor(false);
    }
}

void TForm1::setReplayPace(int linesPerTick) {
    settings_.playLog = linesPerTick;
    // The menu item whose pace equals linesPerTick is checked and the others unchecked; a pace
    // outside kReplayPaces leaves none checked.
    for (std::size_t i = 0; i < std::size(kReplayPaces); ++i) {
        mnuReplayPaceItems_[i]->setChecked(kReplayPaces[i] == linesPerTick);
    }
}

void TForm1::mnuUserManualClick() { manual_->open(this); }

void TForm1::TimerPlayLogTimer() { replay_->tick(); }

// ---- Recording and the message log ----------------------------------------------------------

void TForm1::mnuAutoSavingClick() {
    if (recorder_.isOpen()) {
        // An open recording shows its file's start in the window.
        frmAutoSaving_->showFileStart(recorder_.fileStart());
    }
    const QRect r = geometry();
    // adjustSize runs first, so the window's rect is final before it is centred on the main
    // window.
    frmAutoSaving_->adjustSize();
    frmAutoSaving_->move(r.center() - frmAutoSaving_->rect().center());
    frmAutoSaving_->show();
    frmAutoSaving_->raise();
}

void TForm1::mnuLogClick() {
    const QRect r = geometry();
    // The log window is placed at the main window's bottom-right corner.
    frmMessageLog_->move(r.right() - frmMessageLog_->width(), r.bottom() - frmMessageLog_->height());
    frmMessageLog_->show();
    frmMessageLog_->raise();
}

// ---- Export ----------------------------------------------------------------------------------

void TForm1::mnuExportClick() {
    // exportShipList flushes again after the dialog, so rows that changed while the dialog was
    // open are exported too.
    markAllRows();
    flushViews();
    const QString path = prompter_->saveFileName(this, texts_.text("MENU", "File_Export_Current_AIS_Info"), dataFolder_,
                                                 QStringLiteral("CSV File (*.csv)"), QStringLiteral("csv"));
    if (path.isEmpty()) {
        return;
    }
    exportShipList(path);
}

bool TForm1::exportShipList(const QString& path) {
    markAllRows();
    flushViews();
    // The CSV is written from the grid's cells, with the language's N/A text passed along.
    return writeShipListCsv(*grid_, path, texts_.text("VALUES", "NA"));
}

// ---- Show and close --------------------------------------------------------------------------

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // FormShow runs once, on the first show only.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TForm1::FormShow() {
    showOwnShipFields();
    // The settings file was read (and any fault of it noted) at construction.
    ReadCalibrationSettings(settingsPath().toStdString(), settings_);
    // Held file notices are shown now, over the visible window.
    fileNotices_->showHeld(this);
#ifdef CORVANE_HAVE_NAV
    if (nav_ != nullptr) {
        nav_->ApplyCalibration();
        nav_->ApplyDestination();
    }
#endif
    const SensorPortSettings& ais = settings_.ports[0];
    // Start connection order: a device named on the command line first, then the stored AIS port
    // (a serial one only with a port name), else the wizard when no replay is asked for and the
    // wizard is allowed.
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
    // Alarm lists, and with navigation the marker and track lists, that were damaged are each
    // noted as a damaged List file.
    for (const QString& path : incomplete) {
        fileNotices_->noteRead(FileNotices::Kind::List, IniFile::State::Damaged, path);
    }
    // The views are flushed and slot 0 is selected before the timers start.
    flushViews();
    selectSlot(0, false, true);
    // The timers start only when options_.startTimers is set.
    if (options_.startTimers) {
        Timer1->start();
        replay_->startTimer();
        alarms_->startTimers();
    }
    // A command-line replay starts last, after the ports and timers.
    if (!options_.replayFile.isEmpty()) {
        startReplay(options_.replayFile);
    }
}

bool TForm1::FormClose() {
    // The close is refused when the operator declines the exit question; otherwise closeDown(true)
    // runs and the close goes ahead.
    if (!prompter_->ask(this, texts_.text("EXIT_QUERY", "Exit_Caption"), texts_.text("EXIT_QUERY", "QueryExit"),
                        Prompter::Icon::Warning, false)) {
        return false;
    }
    closeDown(true);
    return true;
}

void TForm1::closeEvent(QCloseEvent* event) {
    // Once closing_ is set, later close events are accepted without asking again.
    if (closing_ || FormClose()) {
        closing_ = true;
        event->accept();
    } else {
        event->ignore();
    }
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // Releasing the mouse on status panel 0 opens the AIS port dialog, and on panel 1 the GPS port
    // dialog; the event is consumed either way.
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
    // The core's bearing mode changes every target's bearing, so the geometry is updated. The
    // mode's text goes to status panel 5 and to the bearing label.
    core_->setTrueBearing(trueBearing);
    updateAllGeometry();
    const QString mode = texts_.text("MENU", trueBearing ? "Config_True_Bearing" : "Config_Relative_Bearing");
    statusPanels_[5]->setText(mode);
    lblBearingMode_->setText(mode);
}

void TForm1::mnuConnectAisPortClick() { showPortDialog(kAisPort); }
void TForm1::mnuConnectGpsPortClick() { showPortDialog(kGpsPort); }

void TForm1::showPortDialog(int port) { portWindows_->showPortDialog(port); }

void TForm1::mnuDeviceWizardClick() { portWindows_->showDeviceWizard(texts_.text("QUICK_START", "Device_Wizard")); }

void TForm1::mnuGpsSatelliteSignalsClick() {
    // The menu refills the GPS window before showing it; the toolbar button only shows it.
    frmGpsStatus_->refill();
    spbEcsIconBarGpsSignalClick();
}

void TForm1::spbEcsIconBarGpsSignalClick() {
    frmGpsStatus_->show();
    frmGpsStatus_->raise();
}

}  // namespace corvane
