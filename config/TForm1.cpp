// The configuration program's main window: builds the controls and wires them to the context.
#include "TForm1.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QShowEvent>
#include <QDateTime>
#include <QDesktopServices>
#include <QUrl>
#include <QFile>
#include <QSaveFile>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include "AboutBox.h"
#include "ConfigBackup.h"
#include "PageWidgets.h"
#include "ConfigCommandLine.h"
#include "ConfigCore.h"
#include "ConfigFile.h"
#include "ConfigReport.h"
#include "ConfigSettings.h"
#include "ConfigTexts.h"
#include "Prompter.h"
#include "TDiagnosisTab.h"
#include "TargetTable.h"
#include "WaitWindow.h"
#include "WriteChecks.h"

namespace corvane::config {

namespace {

// Gathers every caption the Diagnosis tab shows from the texts loaded now, each by its section and
// key. ApplyLanguage calls it again after each language load, so the tab follows the chosen
// language.
DiagnosisTexts diagnosisTexts(const ConfigTexts& t) {
    DiagnosisTexts d;
    d.systemCheck = t.text("TAB_SYS_CHECK", "SYSCHK");
    d.firmware = t.text("TAB_SYS_CHECK", "FirmVer");
    d.mmsi = t.text("TAB_STATIC", "MMSI");
    d.serialNumber = t.text("TAB_SYS_CHECK", "ProductSN");
    d.gps = t.text("TAB_SYS_CHECK", "GPS");
    d.txReports = t.text("TAB_SYS_CHECK", "TxReports");
    d.transmitterOff = t.text("FIELD_CHECK", "TxOff");
    d.rxReports = t.text("TAB_SYS_CHECK", "RxReports");
    d.channelA = t.text("TAB_SYS_CHECK", "ChA");
    d.channelB = t.text("TAB_SYS_CHECK", "ChB");
    d.resetChecks = t.text("TAB_SYS_CHECK", "ResetCheck");
    d.gpsStatus = t.text("TAB_GPS_STATUS", "GPSSTATUS");
    d.utcDate = t.text("TAB_GPS_STATUS", "UTCDate");
    d.utcTime = t.text("TAB_GPS_STATUS", "UTCTime");
    d.fixMode = t.text("TAB_GPS_STATUS", "FixMode");
    d.hdop = t.text("TAB_GPS_STATUS", "HDOP");
    d.latitude = t.text("TAB_GPS_STATUS", "Lat");
    d.longitude = t.text("TAB_GPS_STATUS", "Lon");
    d.sog = t.text("TAB_GPS_STATUS", "SOG");
    d.cog = t.text("TAB_GPS_STATUS", "COG");
    d.inView = t.text("TAB_GPS_STATUS", "SatView");
    d.inUse = t.text("TAB_GPS_STATUS", "SatUse");
    d.satelliteId = t.text("TAB_GPS_STATUS", "SatID");
    d.snr = t.text("TAB_GPS_STATUS", "SNR");
    d.dataLog = t.text("TAB_DATA_LOG", "DATALOG");
    d.commandHint = t.text("TAB_DATA_LOG", "HINTTEXT");
    d.save = t.text("TAB_DATA_LOG", "Save");
    d.clear = t.text("TAB_DATA_LOG", "Clear");
    d.sendCommand = t.text("TAB_DATA_LOG", "SendCMD");
    d.enableLog = t.text("TAB_DATA_LOG", "EnLog");
    d.addTimeStamp = t.text("TAB_DATA_LOG", "AddTimeStamp");
    d.warning = t.text("OTHER_MSG", "Warning");
    d.error = t.text("OTHER_MSG", "Error");
    // Has no key of its own: it is the warning caption in upper case, so a loaded "Warning" gives
    // "WARNING" in any language.
    d.logExistsCaption = d.warning.toUpper();
    d.fileExists = t.text("OTHER_MSG", "FileExists");
    d.clearLogQuery = t.text("OTHER_MSG", "ClearLogQuery");
    d.saveReportQuery = t.text("OTHER_MSG", "SaveReportQuery");
    d.cannotWrite = t.text("OTHER_MSG", "CannotWrite");
    d.badCommand = t.text("OTHER_MSG", "BadCommand");
    // Taken from a text slot rather than a section and key, as the connect button captions are.
    d.portOpenError = t.slot(TextSlot::PortOpenError);
    d.logFileType = t.text("CONFIG_MSG", "LogFileType");
    d.reportFileType = t.text("CONFIG_MSG", "ReportFileType");
    d.pdfFileType = t.text("CONFIG_MSG", "PdfFileType");
    return d;
}

}  // namespace

// Builds every widget, menu and signal link of the window. Most captions start empty and are
// filled by the ApplyLanguage call near the end, so any new widget with a caption needs a line
// there too. The order matters in a few places: fileNotices must exist before the settings read is
// noted, wireDiagnosis must run before its tab is added, and pages must exist before any core
// signal that touches it is connected.
TForm1::TForm1(ConfigCore& c, ConfigTexts& t, Prompter& p, WindowOptions o, QWidget* parent)
    : QMainWindow(parent), core(c), texts(t), prompter(p), options(std::move(o)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Corvane AIS Class A Configuration"));
    // The lambda looks the text up when a notice is built, not now, so notices come out in
    // whatever language is loaded at that moment.
    fileNotices = std::make_unique<FileNotices>(
        prompter, [this](const char* section, const char* key) { return texts.text(section, key); });
    // The settings file was read before this window existed; its outcome is noted here and the
    // held notices are shown from showEvent, once the window is on screen.
    fileNotices->noteRead(FileNotices::Kind::Settings, options.settingsState, options.settingsFile);
    core.dialogParent = this;
    auto* central = new QWidget(this);
    setCentralWidget(central);

    // connection panel
    auto* group = new QGroupBox(central);
    group->setObjectName(QStringLiteral("GroupBoxConnectionMode"));
    RadioButtonConnectionModeAuto = new QRadioButton(group);
    RadioButtonConnectionModeAuto->setObjectName(QStringLiteral("RadioButtonConnectionModeAuto"));
    RadioButtonConnectionModeManual = new QRadioButton(group);
    RadioButtonConnectionModeManual->setObjectName(QStringLiteral("RadioButtonConnectionModeManual"));
    // Manual is the starting mode, matching page 1 of modePages set below; the two must change
    // together.
    RadioButtonConnectionModeManual->setChecked(true);
    // Page 0 is the auto-detect view and page 1 the manual view, by the order of addWidget below;
    // ConnectionModeClick relies on these indices.
    modePages = new QStackedWidget(group);
    auto* autoPage = new QWidget;
    EditAutoDetectComPort = new QLineEdit(autoPage);
    EditAutoDetectComPort->setObjectName(QStringLiteral("EditAutoDetectComPort"));
    // Read-only because refreshConnection fills both fields from what the core detected.
    EditAutoDetectComPort->setReadOnly(true);
    EditAutoDetectBaudRate = new QLineEdit(autoPage);
    EditAutoDetectBaudRate->setObjectName(QStringLiteral("EditAutoDetectBaudRate"));
    EditAutoDetectBaudRate->setReadOnly(true);
    auto* al = new QHBoxLayout(autoPage);
    al->addWidget(EditAutoDetectComPort);
    al->addWidget(EditAutoDetectBaudRate);
    auto* manualPage = new QWidget;
    cbxComPort = new QComboBox(manualPage);
    cbxComPort->setObjectName(QStringLiteral("cbxComPort"));
    cbxComPort->setEditable(true);  // a device path can be typed (pseudo-terminals are not listed)
    cbxBaudRate = new QComboBox(manualPage);
    cbxBaudRate->setObjectName(QStringLiteral("cbxBaudRate"));
    // One entry per kBaudTable value in table order, so a combo index is also an index into
    // kBaudTable and can be copied to core.manualBaudIndex as it stands.
    for (int rate : kBaudTable) cbxBaudRate->addItem(QString::number(rate));
    // Starts at table index 5; refreshConnection later moves it to core.manualBaudIndex whenever
    // the connection is stopped.
    cbxBaudRate->setCurrentIndex(5);
    auto* ml = new QHBoxLayout(manualPage);
    auto* portLabel = new QLabel(manualPage);
    portLabel->setObjectName(QStringLiteral("LabelSerialPort"));
    auto* baudLabel = new QLabel(manualPage);
    baudLabel->setObjectName(QStringLiteral("LabelBaudRate"));
    ml->addWidget(portLabel);
    ml->addWidget(cbxComPort, 1);
    ml->addWidget(baudLabel);
    ml->addWidget(cbxBaudRate);
    modePages->addWidget(autoPage);
    modePages->addWidget(manualPage);
    modePages->setCurrentIndex(1);
    auto* gl = new QHBoxLayout(group);
    gl->addWidget(RadioButtonConnectionModeAuto);
    gl->addWidget(RadioButtonConnectionModeManual);
    gl->addWidget(modePages, 1);

    OpenPort = new QPushButton(central);
    OpenPort->setObjectName(QStringLiteral("OpenPort"));
    // Checkable so it can show the connection as held down; refreshConnection sets the check from
    // core.buttonDown, so its look follows the core rather than the click.
    OpenPort->setCheckable(true);
    btnExit = new QPushButton(central);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    LabelConnectionStatus = new QLabel(central);
    LabelConnectionStatus->setObjectName(QStringLiteral("LabelConnectionStatus"));
    ImageStatus = new QLabel(central);
    ImageStatus->setObjectName(QStringLiteral("ImageConnection"));
    // This label shows text, not an image: a row of '>' while connecting, "<=>" when connected,
    // "-x-" otherwise; the minimum width leaves room for the growing row.
    ImageStatus->setMinimumWidth(40);
    SpeedButtonReload = new QPushButton(central);
    SpeedButtonReload->setObjectName(QStringLiteral("SpeedButtonReload"));
    SpeedButtonSetting = new QPushButton(central);
    SpeedButtonSetting->setObjectName(QStringLiteral("SpeedButtonSetting"));
    auto* top = new QHBoxLayout;
    top->addWidget(group, 1);
    top->addWidget(OpenPort);
    top->addWidget(ImageStatus);
    top->addWidget(LabelConnectionStatus);
    top->addWidget(btnExit);
    LabelReadStatus = new QLabel(central);
    LabelReadStatus->setObjectName(QStringLiteral("LabelReadStatus"));
    // Shows, in red, which pages timed out on the last read; refreshPageStates empties it when
    // none did.
    LabelReadStatus->setStyleSheet(QStringLiteral("color: #c00000"));
    LabelReadStatus->setWordWrap(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SpeedButtonReload);
    buttons->addWidget(SpeedButtonSetting);
    buttons->addWidget(LabelReadStatus, 1);

    PageControlMain = new QTabWidget(central);
    PageControlMain->setObjectName(QStringLiteral("PageControlMain"));
    // The configuration pages are themselves a tab widget whose tab order must match the Page
    // enumeration, since tab indices are cast to Page.
    pages = new PageWidgets(texts, PageControlMain);
    // Creates PageControlDiagnosis, so it has to come before the second addTab. Tab 0 is
    // configuration and tab 1 is diagnosis; PageControlMainChange and ApplyLanguage use those
    // indices.
    wireDiagnosis();
    PageControlMain->addTab(pages, QString());
    PageControlMain->addTab(PageControlDiagnosis, QString());

    auto* v = new QVBoxLayout(central);
    v->addLayout(top);
    v->addLayout(buttons);
    v->addWidget(PageControlMain, 1);

    // menus
    QMenu* file = menuBar()->addMenu(QString());
    mnuFile = file->menuAction();
    // Menu actions start without captions; ApplyLanguage sets them.
    mnuSaveConfig = file->addAction(QString(), this, &TForm1::SaveConfigurationClick);
    mnuSaveConfig->setObjectName(QStringLiteral("mnuSaveConfig"));
    mnuLoadConfig = file->addAction(QString(), this, &TForm1::LoadConfigurationClick);
    mnuLoadConfig->setObjectName(QStringLiteral("mnuLoadConfig"));
    mnuRestoreConfig = file->addAction(QString(), this, &TForm1::RestoreConfigurationClick);
    mnuRestoreConfig->setObjectName(QStringLiteral("mnuRestoreConfig"));
    file->addSeparator();
    mnuExit = file->addAction(QString(), this, &QWidget::close);
    QMenu* option = menuBar()->addMenu(QString());
    mnuOption = option->menuAction();
    mnuOption->setObjectName(QStringLiteral("mnuOption"));
    mnuLanguage = option->addMenu(QString())->menuAction();
    auto* languages = new QActionGroup(this);
    // One checkable action per language slot, made exclusive by the action group. Each lambda
    // captures its own index, so choosing the third item calls ApplyLanguage(2).
    for (int i = 0; i < static_cast<int>(mnuLanguageItems.size()); ++i) {
        QAction* item = mnuLanguage->menu()->addAction(QString(), this, [this, i] { ApplyLanguage(i); });
        item->setObjectName(QStringLiteral("mnuLanguage%1").arg(i));
        item->setCheckable(true);
        languages->addAction(item);
        mnuLanguageItems[static_cast<std::size_t>(i)] = item;
    }
    QMenu* help = menuBar()->addMenu(QString());
    mnuHelp = help->menuAction();
    about = new TfrmAbout(this);
    mnuAbout = help->addAction(QString(), this, [this] { about->show(); });

    // Shown and hidden only through refreshWait, which follows the core's wait state.
    wait = new WaitWindow(this);

    connect(OpenPort, &QPushButton::clicked, this, &TForm1::OpenPortClick);
    connect(btnExit, &QPushButton::clicked, this, &QWidget::close);
    connect(RadioButtonConnectionModeAuto, &QRadioButton::clicked, this, &TForm1::ConnectionModeClick);
    connect(RadioButtonConnectionModeManual, &QRadioButton::clicked, this, &TForm1::ConnectionModeClick);
    connect(SpeedButtonReload, &QPushButton::clicked, this, &TForm1::SpeedButtonReloadClick);
    connect(SpeedButtonSetting, &QPushButton::clicked, this, &TForm1::SpeedButtonSettingClick);
    connect(PageControlMain, &QTabWidget::currentChanged, this, &TForm1::PageControlMainChange);
    // The inner tab index is passed on as a Page; -1, which a tab widget reports when it has no
    // current tab, is skipped.
    connect(pages, &QTabWidget::currentChanged, this, [this](int index) {
        if (index >= 0) core.PageShown(static_cast<Page>(index));
    });
    // A page's own Config button writes only that page (configDevice false); the Config Device
    // button goes through SpeedButtonSettingClick instead.
    connect(pages, &PageWidgets::configClicked, this, [this](Page page) { writePage(page, false); });
    connect(pages, &PageWidgets::edited, this, &TForm1::refreshPageState);
    connect(&core, &ConfigCore::readStateChanged, this, &TForm1::refreshPageStates);
    connect(&core, &ConfigCore::writeChecked, this, &TForm1::onWriteChecked);
    connect(&core, &ConfigCore::connectionChanged, this, &TForm1::refreshConnection);
    connect(&core, &ConfigCore::portsChanged, this, &TForm1::refreshPorts);
    connect(&core, &ConfigCore::waitChanged, this, &TForm1::refreshWait);
    // A page index reloads and refreshes that page alone, while a negative index reloads every
    // page and refreshes all states.
    connect(&core, &ConfigCore::pageUpdated, this, [this](int page) {
        pages->load(core.pages, page);
        if (page >= 0) refreshPageState(static_cast<Page>(page));
        else refreshPageStates();
    });
    // items is a bit mask, and each bit is checked on its own, so one signal can update both the
    // firmware line and the inland view.
    connect(&core, &ConfigCore::deviceDataChanged, this, [this](unsigned items) {
        if ((items & kItemFirmware) != 0) showFirmware();
        if ((items & kItemInlandMode) != 0) pages->showInland(core.pages.inlandMode);
    });
    connect(&core, &ConfigCore::readFinished, this, &TForm1::onReadFinished);
    connect(&core, &ConfigCore::reportDue, this, &TForm1::SaveReport);
    connect(&core, &ConfigCore::cursorRequested, this, [this](int page, int row) { pages->selectGridRow(static_cast<Page>(page), row); });

    core.EnumeratePorts();
    pages->load(core.pages);
    // Sets every caption created empty above, and the language menu check, from options.language.
    ApplyLanguage(options.language);
    refreshConnection();
    resize(900, 640);
}

TForm1::~TForm1() = default;

// Builds the firmware line as caption, ": ", then the firmware bytes read as Latin-1 with their
// explicit length, so no terminating zero is needed. A caption "Firmware" and firmware "1.2" give
// "Firmware: 1.2".
void TForm1::showFirmware() {
    const std::string_view firmware = textOf(core.device.firmware);
    pages->showFirmware(texts.text("TAB_SYS_CHECK", "FirmVer") + QStringLiteral(": ") +
                        QString::fromLatin1(firmware.data(), static_cast<qsizetype>(firmware.size())));
}

void TForm1::ApplyLanguage(int index) {
    // Any index outside 1..3 becomes 0: 7 or -1 gives 0, 2 stays 2. The result indexes
    // mnuLanguageItems on the next line, so it must stay in range.
    options.language = index >= 1 && index <= 3 ? index : 0;
    mnuLanguageItems[static_cast<std::size_t>(options.language)]->setChecked(true);
    // Over the texts in use: a key the new file lacks keeps the text it has now.
    const QString languageFile = options.programFolder + QLatin1String(languageFilesFor(options.language).languageFile);
    // Loads the language file from the program folder and hands the load's outcome with the path
    // to the notices, so a file that cannot be read is reported.
    fileNotices->noteRead(FileNotices::Kind::Language, texts.load(std::filesystem::path(languageFile.toStdString())),
                          languageFile);
    mnuFile->setText(texts.text("MENU", "File"));
    mnuSaveConfig->setText(texts.text("CONFIG_FILE", "Save_Menu"));
    mnuLoadConfig->setText(texts.text("CONFIG_FILE", "Load_Menu"));
    mnuRestoreConfig->setText(texts.text("PAGE_STATE", "Restore_Menu"));
    mnuExit->setText(texts.text("MENU", "File_Exit"));
    mnuOption->setText(texts.text("MENU", "Option"));
    mnuLanguage->setText(texts.text("MENU", "Option_Language"));
    mnuLanguageItems[0]->setText(texts.text("MENU", "Option_Language_English"));
    mnuLanguageItems[1]->setText(texts.text("MENU", "Option_Language_TraChinese"));
    mnuLanguageItems[2]->setText(texts.text("MENU", "Option_Language_SimpChinese"));
    mnuLanguageItems[3]->setText(texts.text("MENU", "Option_Language_Russian"));
    mnuHelp->setText(texts.text("MENU", "Help"));
    mnuAbout->setText(texts.text("MENU", "Help_About"));
    btnExit->setText(texts.text("SYS_BUTTON", "EXIT"));
    SpeedButtonReload->setText(texts.text("SYS_BUTTON", "Read_Device"));
    SpeedButtonSetting->setText(texts.text("SYS_BUTTON", "Config_Device"));
    PageControlMain->setTabText(0, texts.text("TAB_SYSTEM", "Configuration"));
    PageControlMain->setTabText(1, texts.text("TAB_SYSTEM", "Diagnosis"));
    RadioButtonConnectionModeAuto->setText(texts.text("CONFIG_SERIAL_PORT", "Auto"));
    RadioButtonConnectionModeManual->setText(texts.text("CONFIG_SERIAL_PORT", "Manual"));
    // The group box and the two labels are not kept as fields, so they are found by the object
    // names the constructor gave them; renaming one there gives a null pointer here.
    findChild<QGroupBox*>(QStringLiteral("GroupBoxConnectionMode"))->setTitle(texts.text("CONFIG_SERIAL_PORT", "Setting"));
    findChild<QLabel*>(QStringLiteral("LabelSerialPort"))->setText(texts.text("CONFIG_SERIAL_PORT", "Serial_Port"));
    findChild<QLabel*>(QStringLiteral("LabelBaudRate"))->setText(texts.text("CONFIG_SERIAL_PORT", "Baud_Rate"));
    pages->applyTexts();
    // Rebuilt only once firmware has arrived, so no bare caption is shown before.
    if (core.device.firmwareReceived) showFirmware();  // its caption in the new language
    PageControlDiagnosis->applyTexts(diagnosisTexts(texts), options.language);
    about->setTexts(texts.text("ABOUT", "Product"), texts.text("ABOUT", "OK"));
    // The read-me file also depends on the language, so it is reloaded with the texts.
    about->loadReadMe(options.programFolder + QLatin1String(languageFilesFor(options.language).readMeFile));
    refreshConnection();
    refreshPageStates();
    // Only ever widens the window, to fit captions that got longer; it never shrinks it.
    if (width() < minimumSizeHint().width()) resize(minimumSizeHint().width(), height());  // longer captions
}

// Copies the manual port and baud choice into the core. A typed path that starts with '/', exists,
// and is not yet among core.extraPorts is added once and the ports enumerated again, so Auto also
// tries it. For "/dev/pts/3" that exists this happens on the first call only; "COM3" is never
// added.
void TForm1::takeManualChoice() {
    core.manualPort = cbxComPort->currentText().trimmed();
    core.manualBaudIndex = cbxBaudRate->currentIndex();
    // a typed device path (a pseudo-terminal, a port the system does not list) is tried by Auto too
    if (core.manualPort.startsWith(QLatin1Char('/')) && QFile::exists(core.manualPort) && !core.extraPorts.contains(core.manualPort)) {
        core.extraPorts.append(core.manualPort);
        core.EnumeratePorts();
        // Read again from the combo, because enumerating the ports may refill it.
        core.manualPort = cbxComPort->currentText().trimmed();
    }
}

void TForm1::OpenPortClick() {
    // Must come first so the core connects with what the combo shows now, including a typed path.
    takeManualChoice();
    core.OpenPortClick();
    refreshConnection();
}

void TForm1::ConnectionModeClick() {
    // Taken before the mode changes so the manual choice is kept when Auto is picked.
    takeManualChoice();
    core.mode = RadioButtonConnectionModeAuto->isChecked() ? ConnectionMode::Automatic : ConnectionMode::Manual;
    modePages->setCurrentIndex(core.mode == ConnectionMode::Automatic ? 0 : 1);
    core.EnumeratePorts();
}

void TForm1::SpeedButtonReloadClick() {
    // Records whether a read could actually start, so onReadFinished warns about timeouts only
    // after a read begun here while connected.
    readDeviceAsked = core.isConnected();
    core.SpeedButtonReloadClick();
}

// Clears the flag before anything else, so a later finished read not started by the button raises
// no warning. The status label is still updated either way.
void TForm1::onReadFinished() {
    const std::vector<Page> missing = core.pagesTimedOut();
    const bool told = readDeviceAsked;
    readDeviceAsked = false;
    refreshPageStates();
    if (told && !missing.empty())
        prompter.tell(this, texts.text("OTHER_MSG", "Warning"), texts.text("CONFIG_MSG", "ReadTimedOut").arg(pageNames(missing)),
                      Prompter::Icon::Warning);
}

// The Config Device button writes the configuration page shown now, through the core's full
// setting path.
void TForm1::SpeedButtonSettingClick() { writePage(pages->currentConfPage(), true); }

// A page's Config (or Config Device on the page shown): the backup first, then the write and its
// read-back, whose result the page's state line and onWriteChecked show.
void TForm1::writePage(Page page, bool configDevice) {
    // The screen is stored into core.pages first, so the check and the write see the edits.
    pages->store(core.pages, page);
    core.currentPage = page;
    if (!MayWritePage(page, {core.pages, core.report, core.pageIsRead(page)}, core.isConnected(), texts, prompter, this)) return;
    if (core.isConnected()) {
        // backupBeforeWrite may read every page, which would overwrite core.pages with what the
        // device replied; the copy puts the edits back and the page is reloaded to show them.
        const ConfigPages typed = core.pages;  // a read for the backup must not undo the edits
        const bool saved = backupBeforeWrite();
        core.pages = typed;
        pages->load(core.pages, static_cast<int>(page));
        // A failed or refused backup stops the write; when not connected no backup is tried and
        // the write goes on to the core.
        if (!saved) return;
    }
    if (configDevice) core.SpeedButtonSettingClick();
    else core.WriteAndVerify(page);
}

// Joins the tab captions of the given pages with ", " in list order: two pages with captions "A"
// and "B" give "A, B", and an empty list gives an empty string.
QString TForm1::pageNames(const std::vector<Page>& list) const {
    QStringList names;
    for (const Page p : list) names << pages->tabText(static_cast<int>(p));
    return names.join(QStringLiteral(", "));
}

void TForm1::refreshPageStates() {
    // Every page is refreshed before the timed-out list is shown, so the label and the page lines
    // agree.
    for (int p = 0; p < kPageCount; ++p) refreshPageState(static_cast<Page>(p));
    const std::vector<Page> missing = core.pagesTimedOut();
    LabelReadStatus->setText(missing.empty() ? QString() : texts.text("CONFIG_MSG", "ReadTimedOut").arg(pageNames(missing)));
}

// Chooses each page's state line in a fixed order: not connected (LinkEnded or NotConnected), then
// waiting, then not read (timed out or plain), then unsent edits, and only then the write check
// result. Moving a check changes which state wins.
void TForm1::refreshPageState(Page page) {
    using State = ConfigCore::WriteCheck::State;
    const auto t = [this](const char* key) { return texts.text("PAGE_STATE", key); };
    const ConfigCore::WriteCheck& check = core.writeCheck(page);
    const bool read = core.pageIsRead(page);
    if (!core.isConnected()) {
        pages->setPageState(page, check.state == State::LinkEnded ? t("LinkEnded") : t("NotConnected"), PageLook::NotRead, false);
        return;
    }
    if (check.state == State::Waiting) {
        pages->setPageState(page, t("Waiting"), PageLook::NotRead, false);
        return;
    }
    if (!read) {
        pages->setPageState(page, core.pageTimedOut(page) ? texts.text("CONFIG_MSG", "PageTimedOut") : t("NotRead"), PageLook::NotRead, false);
        return;
    }
    // The screen is stored over a copy of the report and compared with the report, so only fields
    // that differ from what the device last replied count as edits, listed by key.
    ConfigPages shown = core.report;
    pages->store(shown, page);
    const std::vector<FieldChange> edits = DiffPage(core.report, shown, page);
    if (!edits.empty()) {
        QStringList keys;
        for (const FieldChange& c : edits) keys << QString::fromStdString(c.key);
        pages->setPageState(page, t("Edited").arg(keys.join(QStringLiteral(", "))), PageLook::Edited, true);
        return;
    }
    // Reached only for a read page with no edits; Verified, Differs and NoReply get their own
    // look, and every other state shows as plain Read.
    switch (check.state) {
        case State::Verified: pages->setPageState(page, t("Verified"), PageLook::Verified, true); return;
        case State::Differs: {
            QStringList keys;
            for (const FieldChange& c : check.differing) keys << QString::fromStdString(c.key);
            pages->setPageState(page, t("Differs").arg(keys.join(QStringLiteral(", "))), PageLook::Fault, true);
            return;
        }
        case State::NoReply: pages->setPageState(page, t("NoReply"), PageLook::Fault, true); return;
        default: pages->setPageState(page, t("Read"), PageLook::Read, true); return;
    }
}

// The page line is updated first, then a message box is shown for the states that need one;
// Verified and any state not listed get none.
void TForm1::onWriteChecked(int page) {
    using State = ConfigCore::WriteCheck::State;
    const auto p = static_cast<Page>(page);
    refreshPageState(p);
    const ConfigCore::WriteCheck& check = core.writeCheck(p);
    const QString error = texts.text("OTHER_MSG", "Error");
    switch (check.state) {
        case State::NotConnected:
            prompter.tell(this, error, texts.text("PAGE_STATE", "WriteNotConnected"), Prompter::Icon::Error);
            break;
        case State::Failed:
            prompter.tell(this, error, texts.text("PAGE_STATE", "WriteFailed"), Prompter::Icon::Error);
            break;
        // Each differing field becomes "key: old -> new" on its own line, with a newline before
        // the first; a field "k" read back as "b" instead of "a" gives "k: a -> b".
        case State::Differs: {
            QStringList list;
            for (const FieldChange& c : check.differing)
                list << QStringLiteral("%1: %2 -> %3").arg(QString::fromStdString(c.key), QString::fromStdString(c.oldValue),
                                                          QString::fromStdString(c.newValue));
            prompter.tell(this, texts.text("OTHER_MSG", "Warning"),
                          texts.text("PAGE_STATE", "Verify_Failed").arg(QLatin1Char('\n') + list.join(QLatin1Char('\n'))),
                          Prompter::Icon::Warning);
            break;
        }
        case State::NoReply:
            prompter.tell(this, texts.text("OTHER_MSG", "Warning"), texts.text("PAGE_STATE", "NoReply"), Prompter::Icon::Warning);
            break;
        default: break;
    }
}

// Backups live in a folder derived from the settings file path.
QString TForm1::backupFolder() const { return backupFolderFor(options.settingsFile); }

// Returns true when the write may go on. Not connected gives true with nothing saved. Only one
// backup is made per MMSI per run: a match with backedUpMmsi skips it. Missing pages are read
// first; a link lost during that read gives false.
bool TForm1::backupBeforeWrite() {
    if (!core.isConnected()) return true;
    if (!backedUpMmsi.isEmpty() && backedUpMmsi == QString::fromStdString(core.report.ship.mmsi)) return true;
    if (!core.allPagesRead()) {
        QString ignored;
        // The read's own result is not checked; pages that do not reply go into the backup with
        // empty values, and saveBackup gets the read flags with the report.
        readAllPages(core, ignored);  // what does not reply is kept out of the backup (empty values)
        if (!core.isConnected()) return false;
    }
    QString path;
    // path is filled even on failure, so the message can name the file that could not be written.
    if (!saveBackup(backupFolder(), core.report, core.readPages(), QDateTime::currentDateTime(), path)) {
        prompter.tell(this, texts.text("OTHER_MSG", "Error"), texts.text("PAGE_STATE", "BackupFailed").arg(path), Prompter::Icon::Error);
        return false;
    }
    // An empty MMSI is stored as "unknown", which never equals the empty MMSI on the check above,
    // so such a device is backed up again on every write.
    backedUpMmsi = QString::fromStdString(core.report.ship.mmsi.empty() ? std::string("unknown") : core.report.ship.mmsi);
    lastBackupPath = path;
    return true;
}

// Needs a link because the backup is compared with what the device holds. It takes the file
// matching "<mmsi>-*.cfg" that comes last in name order: with "123-a.cfg" and "123-b.cfg" it picks
// "123-b.cfg". An empty MMSI always ends with the NoBackup warning.
void TForm1::RestoreConfigurationClick() {
    if (!core.isConnected()) {
        prompter.tell(this, texts.text("OTHER_MSG", "Warning"), texts.text("CONFIG_FILE", "Read_First"), Prompter::Icon::Warning);
        return;
    }
    const QString mmsi = QString::fromStdString(core.report.ship.mmsi);
    QStringList found = QDir(backupFolder()).entryList({mmsi + QStringLiteral("-*.cfg")}, QDir::Files, QDir::Name);
    if (mmsi.isEmpty() || found.isEmpty()) {
        prompter.tell(this, texts.text("OTHER_MSG", "Warning"), texts.text("PAGE_STATE", "NoBackup").arg(mmsi, backupFolder()),
                      Prompter::Icon::Warning);
        return;
    }
    // Goes through the same path as Load, so the changes are listed and confirmed before anything
    // is written.
    applyConfigurationFile(backupFolder() + QLatin1Char('/') + found.last());
}

// The Read Device and Config Device buttons are shown only on tab 0, and the core is told which
// tab is up.
void TForm1::PageControlMainChange() {
    const bool conf = PageControlMain->currentIndex() == 0;
    core.configurationTabShown = conf;
    SpeedButtonReload->setVisible(conf);
    SpeedButtonSetting->setVisible(conf);
}

// Redraws the connection area from the core. The label is blue when connected, grey when idle, and
// red or black by statusBlinkRed while connecting. The arrow has one '>' per statusFrame, so 3
// gives ">>>".
void TForm1::refreshConnection() {
    OpenPort->setChecked(core.buttonDown());
    OpenPort->setText(core.buttonDown() ? texts.slot(TextSlot::Disconnect) : texts.slot(TextSlot::Connect));
    LabelConnectionStatus->setText(core.statusText());
    QString colour = QStringLiteral("grey");
    if (core.status() == LinkStatus::Connected) colour = QStringLiteral("blue");
    else if (core.status() == LinkStatus::Connecting) colour = core.statusBlinkRed() ? QStringLiteral("red") : QStringLiteral("black");
    LabelConnectionStatus->setStyleSheet(QStringLiteral("color: %1").arg(colour));
    ImageStatus->setText(core.status() == LinkStatus::Connecting ? QString(core.statusFrame(), QLatin1Char('>'))
                                                                  : core.status() == LinkStatus::Connected ? QStringLiteral("<=>")
                                                                                                            : QStringLiteral("-x-"));
    const bool stopped = !core.buttonDown();
    // Port and mode cannot be changed while the connection is held down.
    findChild<QGroupBox*>(QStringLiteral("GroupBoxConnectionMode"))->setEnabled(stopped);
    EditAutoDetectComPort->setText(core.autoPortText);
    EditAutoDetectBaudRate->setText(core.autoBaudText);
    // When stopped, the baud combo is set back to the core's choice, and only when it differs, so
    // no change signal is raised for nothing.
    if (stopped && cbxBaudRate->currentIndex() != core.manualBaudIndex) cbxBaudRate->setCurrentIndex(core.manualBaudIndex);
}

// Keeps the text shown before refilling the list. With no ports the typed text stays, or "N/A" if
// there was none. Otherwise the core's manual port is selected; on an editable combo this sets the
// text even for a path the list lacks.
void TForm1::refreshPorts() {
    const QString typed = cbxComPort->currentText();
    cbxComPort->clear();
    cbxComPort->addItems(core.presentPorts());
    if (core.presentPorts().isEmpty()) {
        cbxComPort->setEditText(typed.isEmpty() ? QStringLiteral("N/A") : typed);
    } else if (!core.manualPort.isEmpty()) {
        cbxComPort->setCurrentText(core.manualPort);
    }
}

// The wait window only mirrors the core: text, maximum and position when active, hidden otherwise.
void TForm1::refreshWait() {
    if (core.waitActive()) {
        wait->showProgress(core.waitText(), core.waitMaximum(), core.waitPosition());
    } else {
        wait->hide();
    }
}

// True when no file is at the path, otherwise the user's answer to the overwrite question.
bool TForm1::mayWrite(const QString& path) {
    return !QFile::exists(path) ||
           prompter.ask(this, texts.text("OTHER_MSG", "Warning"), texts.text("OTHER_MSG", "FileExists"), Prompter::Icon::Warning, true);
}

// The Diagnosis tab over the context: the received lines, the sentences it counts and shows, the
// port and the device data the main flow keeps.
void TForm1::wireDiagnosis() {
    DiagnosisHooks h;
    h.sendLine = [this](const QByteArray& bytes) { return core.SendLine(bytes); };
    h.RequestSet = [this](int flags) { core.RequestSet(flags); };
    h.deviceData = [this] {
        DiagnosisDevice d = diagnosisDeviceFrom(core.device);
        // The transmitter counts as off only when the transceiver page has been read and its aisTx
        // is 1; an unread page always shows as on.
        d.transmitterOff = core.pageIsRead(Page::Transceiver) && core.report.transceiver.aisTx == 1;
        return d;
    };
    h.clearReceivedFlags = [this] { core.device.firmwareReceived = core.device.serialReceived = core.device.mmsiReceived = false; };
    h.ownVessel = [this] { return ownVesselFrom(core.table.own()); };
    h.clearTargets = [this] { clearTargetPositions(core.table); };
    h.connectionRunning = [this] { return core.buttonDown(); };
    h.stopConnection = [this] { core.StopConnection(); };
    h.clock = [] { return QDateTime::currentDateTime(); };
    h.openFile = [this](const QString& path) {
        // Opens the file with the desktop's default handler, and only when openReports is set.
        if (openReports) QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
    PageControlDiagnosis = new TDiagnosisTab(prompter, std::move(h), PageControlMain);
    connect(&core, &ConfigCore::lineReceived, PageControlDiagnosis, &TDiagnosisTab::onLine);
    connect(&core, &ConfigCore::encapsulatedAccepted, PageControlDiagnosis, &TDiagnosisTab::onEncapsulated);
    connect(&core, &ConfigCore::gnssSentence, PageControlDiagnosis,
            [this](const QByteArray& talker) { PageControlDiagnosis->onGnss(core.layer.selectedGnss(), talker); });
    connect(&core, &ConfigCore::connectionMade, PageControlDiagnosis, &TDiagnosisTab::startSystemCheck);
}

// Needs at least one page read; the report record is built from the report and the read flags, so
// unread pages can be told apart.
void TForm1::SaveReport() {
    if (std::none_of(core.readPages().begin(), core.readPages().end(), [](bool b) { return b; })) {
        prompter.tell(this, texts.text("OTHER_MSG", "Warning"), texts.text("PAGE_STATE", "NothingRead"), Prompter::Icon::Warning);
        return;
    }
    PageControlDiagnosis->ReportAfterReadDevice(reportRecordFrom(core.report, core.readPages()));
}

void TForm1::SaveConfigurationClick() {
    // Only what the connected device replied is saved, never defaults or unsent edits.
    if (!core.isConnected() || !core.allPagesRead()) {
        prompter.tell(this, texts.text("OTHER_MSG", "Warning"), texts.text("PAGE_STATE", "SaveNotRead").arg(pageNames(core.pagesNotRead())),
                      Prompter::Icon::Warning);
        return;
    }
    // The default name is the MMSI, or "transponder" when none was read, plus ".cfg".
    const QString name = QString::fromStdString(core.report.ship.mmsi.empty() ? std::string("transponder") : core.report.ship.mmsi);
    const QString path = prompter.saveFileName(this, texts.text("CONFIG_FILE", "Save_Title"), name + QStringLiteral(".cfg"),
                                               texts.text("CONFIG_FILE", "File_Type"), QStringLiteral("cfg"));
    if (path.isEmpty() || !mayWrite(path)) return;
    const std::string text = FormatConfigFile(core.report);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // open, write or commit leaves any existing file as it was.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(text.data(), static_cast<qint64>(text.size())) < 0 || !out.commit()) {
        prompter.tell(this, texts.text("OTHER_MSG", "Error"), texts.text("OTHER_MSG", "CannotWrite").arg(path), Prompter::Icon::Error);
    }
}

void TForm1::LoadConfigurationClick() {
    // Offers two filters, the config file type and all files, joined with ";;" as the Qt dialogs
    // expect.
    const QString path = prompter.openFileName(this, texts.text("CONFIG_FILE", "Load_Title"), QString(),
                                               texts.text("CONFIG_FILE", "File_Type") + QStringLiteral(";;") +
                                                   texts.text("CONFIG_FILE", "All_Files"));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty()) return;
    applyConfigurationFile(path);
}

// Parses the file before checking the link, so a bad file is refused even when offline. Then every
// page is read fresh, the file is compared with that, the changes are listed for confirmation, a
// backup is made, and only the changed pages are written.
void TForm1::applyConfigurationFile(const QString& path) {
    QFile f(path);
    const QString error = texts.text("OTHER_MSG", "Error");
    if (!f.open(QIODevice::ReadOnly)) {
        prompter.tell(this, error, texts.text("CONFIG_FILE", "Read_Error").arg(path), Prompter::Icon::Error);
        return;
    }
    // At most 1 MiB (1048576 bytes) is read; anything beyond that is not parsed.
    const QByteArray bytes = f.read(1024 * 1024);
    const ConfigFileRead read = ParseConfigFile(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!read.pages) {
        prompter.tell(this, error,
                      texts.text("CONFIG_FILE", "Refused").arg(path) + QLatin1Char('\n') + QString::fromStdString(read.error),
                      Prompter::Icon::Error);
        return;
    }
    if (!core.isConnected()) {
        prompter.tell(this, texts.text("OTHER_MSG", "Warning"),
                      texts.text("CONFIG_FILE", "Read_First"),
                      Prompter::Icon::Warning);
        return;
    }
    // the file is compared with what the device holds now, not with the screen
    QString ignored;
    if (!readAllPages(core, ignored)) {
        prompter.tell(this, error, texts.text("PAGE_STATE", "LoadNotRead").arg(pageNames(core.pagesNotRead())), Prompter::Icon::Error);
        return;
    }
    ConfigPages next = *read.pages;
    // KeepUnchanged gets the file's unchanged set, the current report and the parsed pages before
    // the comparison, so the comparison is made on next after it has run.
    KeepUnchanged(read.unchanged, core.report, next);
    const std::vector<FieldChange> changes = DiffConfig(core.report, next);
    // No differences means nothing is written and no backup is made.
    if (changes.empty()) {
        prompter.tell(this, texts.text("CONFIG_FILE", "Caption"), texts.text("CONFIG_FILE", "Same"),
                      Prompter::Icon::Information);
        return;
    }
    QStringList list;
    for (const FieldChange& c : changes)
        list << QStringLiteral("%1: %2 -> %3").arg(QString::fromStdString(c.key), QString::fromStdString(c.oldValue),
                                                   QString::fromStdString(c.newValue));
    if (!prompter.ask(this, texts.text("CONFIG_FILE", "Caption"),
                      texts.text("CONFIG_FILE", "Changes") + QLatin1Char('\n') + list.join(QLatin1Char('\n')) +
                          QStringLiteral("\n\n") + texts.text("CONFIG_FILE", "Write_Query"),
                      Prompter::Icon::Warning, false))
        return;
    if (!backupBeforeWrite()) return;
    QString failure;
    // A failed write is reported, but the view is still reloaded and refreshed, so the screen
    // shows what the core holds after a partial write.
    if (!writeChangedPages(core, next, failure)) prompter.tell(this, error, failure, Prompter::Icon::Error);
    pages->load(core.pages);
    refreshPageStates();
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Held notices, such as a settings or language file that could not be read, appear once the
    // window is visible.
    fileNotices->showHeld(this);
}

void TForm1::closeEvent(QCloseEvent* event) {
    // exitConfirmed keeps a second close, from the menu, the Exit button or the window frame, from
    // asking again. Refusing ignores the event and the window stays open.
    if (!exitConfirmed && !prompter.ask(this, texts.slot(TextSlot::ExitCaption), texts.slot(TextSlot::QueryExit),
                                        Prompter::Icon::Information, false)) {
        event->ignore();
        return;
    }
    exitConfirmed = true;
    if (core.buttonDown()) core.StopConnection();
    // Settings are saved only when a settings path is known; the language is written with a Read
    // state. The lambda runs inside writeSettings of the notices, so a failure is reported while
    // the window is still up.
    if (!options.settingsFile.isEmpty()) {
        // Told before the window goes, so a lost choice is never silent.
        fileNotices->writeSettings(this, options.settingsFile, [this] {
            return writeSettings(options.settingsFile, ConfigSettings{options.language, IniFile::State::Read});
        });
    }
    wait->hide();
    about->hide();
    // The wait and about windows are hidden before accepting, so neither stays behind the closed
    // main window.
    event->accept();
}

}  // namespace corvane::config
