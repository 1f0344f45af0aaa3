// The configuration program's main window: builds the controls and wires them to the context.
#include "TForm1.h"

#include <QCloseEvent>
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
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include "AboutBox.h"
#include "ConfPages.h"
#include "ConfigCommandLine.h"
#include "ConfigCore.h"
#include "ConfigFile.h"
#include "ConfigReport.h"
#include "ConfigSettings.h"
#include "ConfigTexts.h"
#include "Prompter.h"
#include "WaitWindow.h"

namespace corvane::config {

TForm1::TForm1(ConfigCore& c, ConfigTexts& t, Prompter& p, WindowOptions o, QWidget* parent)
    : QMainWindow(parent), core(c), texts(t), prompter(p), options(std::move(o)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Corvane AIS Class A Configuration"));
    fileNotices = std::make_unique<FileNotices>(
        prompter, [this](const char* section, const char* key) { return texts.text(section, key); });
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
    RadioButtonConnectionModeManual->setChecked(true);
    modePages = new QStackedWidget(group);
    auto* autoPage = new QWidget;
    EditAutoDetectComPort = new QLineEdit(autoPage);
    EditAutoDetectComPort->setObjectName(QStringLiteral("EditAutoDetectComPort"));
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
    for (int rate : kBaudTable) cbxBaudRate->addItem(QString::number(rate));
    cbxBaudRate->setCurrentIndex(5);
    auto* ml = new QHBoxLayout(manualPage);
    ml->addWidget(cbxComPort, 1);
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
    OpenPort->setCheckable(true);
    btnExit = new QPushButton(central);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    LabelConnectionStatus = new QLabel(central);
    LabelConnectionStatus->setObjectName(QStringLiteral("LabelConnectionStatus"));
    ImageStatus = new QLabel(central);
    ImageStatus->setObjectName(QStringLiteral("ImageConnection"));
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
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SpeedButtonReload);
    buttons->addWidget(SpeedButtonSetting);
    buttons->addStretch();

    PageControlMain = new QTabWidget(central);
    PageControlMain->setObjectName(QStringLiteral("PageControlMain"));
    pages = new ConfPages(texts, PageControlMain);
    PageControlDiagnosis = new QTabWidget(PageControlMain);
    PageControlDiagnosis->setObjectName(QStringLiteral("PageControlDiagnosis"));
    PageControlMain->addTab(pages, QString());
    PageControlMain->addTab(PageControlDiagnosis, QString());

    auto* v = new QVBoxLayout(central);
    v->addLayout(top);
    v->addLayout(buttons);
    v->addWidget(PageControlMain, 1);

    // menus
    QMenu* file = menuBar()->addMenu(QString());
    mnuFile = file->menuAction();
    mnuSaveConfig = file->addAction(QStringLiteral("Save Configuration..."), this, &TForm1::SaveConfigurationClick);
    mnuSaveConfig->setObjectName(QStringLiteral("mnuSaveConfig"));
    mnuLoadConfig = file->addAction(QStringLiteral("Load Configuration..."), this, &TForm1::LoadConfigurationClick);
    mnuLoadConfig->setObjectName(QStringLiteral("mnuLoadConfig"));
    file->addSeparator();
    mnuExit = file->addAction(QString(), this, &QWidget::close);
    QMenu* option = menuBar()->addMenu(QString());
    mnuOption = option->menuAction();
    mnuOption->setVisible(false);
    QMenu* help = menuBar()->addMenu(QString());
    mnuHelp = help->menuAction();
    about = new TfrmAbout(this);
    mnuAbout = help->addAction(QString(), this, [this] { about->show(); });

    wait = new WaitWindow(this);

    connect(OpenPort, &QPushButton::clicked, this, &TForm1::OpenPortClick);
    connect(btnExit, &QPushButton::clicked, this, &QWidget::close);
    connect(RadioButtonConnectionModeAuto, &QRadioButton::clicked, this, &TForm1::ConnectionModeClick);
    connect(RadioButtonConnectionModeManual, &QRadioButton::clicked, this, &TForm1::ConnectionModeClick);
    connect(SpeedButtonReload, &QPushButton::clicked, this, &TForm1::SpeedButtonReloadClick);
    connect(SpeedButtonSetting, &QPushButton::clicked, this, &TForm1::SpeedButtonSettingClick);
    connect(PageControlMain, &QTabWidget::currentChanged, this, &TForm1::PageControlMainChange);
    connect(pages, &QTabWidget::currentChanged, this, [this](int index) {
        if (index >= 0) core.PageShown(static_cast<Page>(index));
    });
    connect(pages, &ConfPages::configClicked, this, [this](Page page) {
        pages->store(core.pages, page);
        core.RunConfig(page);
    });
    connect(&core, &ConfigCore::connectionChanged, this, &TForm1::refreshConnection);
    connect(&core, &ConfigCore::portsChanged, this, &TForm1::refreshPorts);
    connect(&core, &ConfigCore::waitChanged, this, &TForm1::refreshWait);
    connect(&core, &ConfigCore::pageUpdated, this, [this](int page) { pages->load(core.pages, page); });
    connect(&core, &ConfigCore::deviceDataChanged, this, [this](unsigned items) {
        if ((items & kItemFirmware) != 0)
            pages->showFirmware(QStringLiteral("Firmware Version: ") + QString::fromLatin1(textOf(core.device.firmware).data(),
                                                                                        static_cast<qsizetype>(textOf(core.device.firmware).size())));
        if ((items & kItemInlandMode) != 0) pages->showInland(core.pages.inlandMode);
    });
    connect(&core, &ConfigCore::reportDue, this, &TForm1::SaveReport);
    connect(&core, &ConfigCore::cursorRequested, this, [this](int page, int row) { pages->selectGridRow(static_cast<Page>(page), row); });

    core.EnumeratePorts();
    pages->load(core.pages);
    ApplyLanguage(options.language);
    refreshConnection();
    resize(900, 640);
}

TForm1::~TForm1() = default;

void TForm1::ApplyLanguage(int index) {
    options.language = index >= 1 && index <= 3 ? index : 0;
    texts.reset();
    const QString languageFile = options.programFolder + QLatin1String(languageFilesFor(options.language).languageFile);
    fileNotices->noteRead(FileNotices::Kind::Language, texts.load(std::filesystem::path(languageFile.toStdString())),
                          languageFile);
    mnuFile->setText(texts.text("MENU", "File"));
    mnuExit->setText(texts.text("MENU", "File_Exit"));
    mnuOption->setText(texts.text("MENU", "Option"));
    mnuHelp->setText(texts.text("MENU", "Help"));
    mnuAbout->setText(texts.text("MENU", "Help_About"));
    btnExit->setText(texts.text("SYS_BUTTON", "EXIT"));
    SpeedButtonReload->setText(texts.text("SYS_BUTTON", "Read_Device"));
    SpeedButtonSetting->setText(texts.text("SYS_BUTTON", "Config_Device"));
    PageControlMain->setTabText(0, texts.text("TAB_SYSTEM", "Configuration"));
    PageControlMain->setTabText(1, texts.text("TAB_SYSTEM", "Diagnosis"));
    RadioButtonConnectionModeAuto->setText(texts.text("CONFIG_SERIAL_PORT", "Auto"));
    RadioButtonConnectionModeManual->setText(texts.text("CONFIG_SERIAL_PORT", "Manual"));
    findChild<QGroupBox*>(QStringLiteral("GroupBoxConnectionMode"))->setTitle(texts.text("CONFIG_SERIAL_PORT", "Setting"));
    pages->applyTexts();
    about->setTexts(texts.text("ABOUT", "Product"), texts.text("ABOUT", "OK"));
    about->loadReadMe(options.programFolder + QLatin1String(languageFilesFor(options.language).readMeFile));
    refreshConnection();
}

void TForm1::takeManualChoice() {
    core.manualPort = cbxComPort->currentText().trimmed();
    core.manualBaudIndex = cbxBaudRate->currentIndex();
    // a typed device path (a pseudo-terminal, a port the system does not list) is tried by Auto too
    if (core.manualPort.startsWith(QLatin1Char('/')) && QFile::exists(core.manualPort) && !core.extraPorts.contains(core.manualPort)) {
        core.extraPorts.append(core.manualPort);
        core.EnumeratePorts();
        core.manualPort = cbxComPort->currentText().trimmed();
    }
}

void TForm1::OpenPortClick() {
    takeManualChoice();
    core.OpenPortClick();
    refreshConnection();
}

void TForm1::ConnectionModeClick() {
    takeManualChoice();
    core.mode = RadioButtonConnectionModeAuto->isChecked() ? ConnectionMode::Automatic : ConnectionMode::Manual;
    modePages->setCurrentIndex(core.mode == ConnectionMode::Automatic ? 0 : 1);
    core.EnumeratePorts();
}

void TForm1::SpeedButtonReloadClick() { core.SpeedButtonReloadClick(); }

void TForm1::SpeedButtonSettingClick() {
    pages->store(core.pages, pages->currentConfPage());
    core.currentPage = pages->currentConfPage();
    core.SpeedButtonSettingClick();
}

void TForm1::PageControlMainChange() {
    const bool conf = PageControlMain->currentIndex() == 0;
    core.configurationTabShown = conf;
    SpeedButtonReload->setVisible(conf);
    SpeedButtonSetting->setVisible(conf);
}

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
    findChild<QGroupBox*>(QStringLiteral("GroupBoxConnectionMode"))->setEnabled(stopped);
    EditAutoDetectComPort->setText(core.autoPortText);
    EditAutoDetectBaudRate->setText(core.autoBaudText);
    if (stopped && cbxBaudRate->currentIndex() != core.manualBaudIndex) cbxBaudRate->setCurrentIndex(core.manualBaudIndex);
}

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

void TForm1::refreshWait() {
    if (core.waitActive()) {
        wait->showProgress(core.waitText(), core.waitMaximum(), core.waitPosition());
    } else {
        wait->hide();
    }
}

bool TForm1::mayWrite(const QString& path) {
    return !QFile::exists(path) || prompter.ask(this, texts.text("OTHER_MSG", "Warning"),
                                                QStringLiteral("File already exists. Do you want to overwrite?"),
                                                Prompter::Icon::Warning, true);
}

void TForm1::SaveReport() {
    if (!prompter.ask(this, QStringLiteral("Save"), QStringLiteral("Do you want to save report?"), Prompter::Icon::Information, false))
        return;
    const QDateTime now = QDateTime::currentDateTime();
    const ReportClock clock{now.date().year(), now.date().month(), now.date().day(), now.time().hour(), now.time().minute(),
                            now.time().second()};
    QStringList lines;
    for (const std::string& l : ConfigReportLines(core.report, core.device, clock)) lines << QString::fromStdString(l);
    reportText = lines.join(QLatin1Char('\n'));
    std::uint32_t mmsi = 0;
    ParseDecimal(core.report.ship.mmsi, mmsi, 9);
    const QString path = prompter.saveFileName(this, QStringLiteral("Save"), QStringLiteral("%1.TXT").arg(mmsi, 9, 10, QLatin1Char('0')),
                                               QStringLiteral("Report File (*.TXT)"), QStringLiteral("TXT"));
    if (path.isEmpty() || !mayWrite(path)) return;
    QSaveFile out(path);
    const QByteArray bytes = (reportText + QLatin1Char('\n')).toUtf8();
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) < 0 || !out.commit()) {
        prompter.tell(this, texts.text("OTHER_MSG", "Error"), QStringLiteral("Cannot write %1").arg(path), Prompter::Icon::Error);
        return;
    }
    if (openReports) QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void TForm1::SaveConfigurationClick() {
    pages->storeAll(core.pages);
    const QString name = QString::fromStdString(core.pages.ship.mmsi.empty() ? std::string("transponder") : core.pages.ship.mmsi);
    const QString path = prompter.saveFileName(this, QStringLiteral("Save Configuration"), name + QStringLiteral(".cfg"),
                                               QStringLiteral("Configuration File (*.cfg)"), QStringLiteral("cfg"));
    if (path.isEmpty() || !mayWrite(path)) return;
    const std::string text = FormatConfigFile(core.pages);
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(text.data(), static_cast<qint64>(text.size())) < 0 || !out.commit()) {
        prompter.tell(this, texts.text("OTHER_MSG", "Error"), QStringLiteral("Cannot write %1").arg(path), Prompter::Icon::Error);
    }
}

void TForm1::LoadConfigurationClick() {
    const QString path = prompter.openFileName(this, QStringLiteral("Load Configuration"), QString(),
                                               QStringLiteral("Configuration File (*.cfg);;All Files (*)"));
    if (path.isEmpty()) return;
    QFile f(path);
    const QString error = texts.text("OTHER_MSG", "Error");
    if (!f.open(QIODevice::ReadOnly)) {
        prompter.tell(this, error, QStringLiteral("Cannot read %1").arg(path), Prompter::Icon::Error);
        return;
    }
    const QByteArray bytes = f.read(1024 * 1024);
    const ConfigFileRead read = ParseConfigFile(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!read.pages) {
        prompter.tell(this, error,
                      QStringLiteral("%1 is refused and nothing was sent:\n%2").arg(path, QString::fromStdString(read.error)),
                      Prompter::Icon::Error);
        return;
    }
    if (!core.isConnected()) {
        prompter.tell(this, texts.text("OTHER_MSG", "Warning"),
                      QStringLiteral("Connect to the transponder and read it first; the file is written to it then."),
                      Prompter::Icon::Warning);
        return;
    }
    pages->storeAll(core.pages);
    const std::vector<FieldChange> changes = DiffConfig(core.pages, *read.pages);
    if (changes.empty()) {
        prompter.tell(this, QStringLiteral("Configuration"), QStringLiteral("The transponder already holds this configuration."),
                      Prompter::Icon::Information);
        return;
    }
    QStringList list;
    for (const FieldChange& c : changes)
        list << QStringLiteral("%1: %2 -> %3").arg(QString::fromStdString(c.key), QString::fromStdString(c.oldValue),
                                                   QString::fromStdString(c.newValue));
    if (!prompter.ask(this, QStringLiteral("Configuration"),
                      QStringLiteral("These settings will change:\n%1\n\nWrite them to the transponder?").arg(list.join(QLatin1Char('\n'))),
                      Prompter::Icon::Warning, false))
        return;
    QString failure;
    if (!writeChangedPages(core, *read.pages, failure)) prompter.tell(this, error, failure, Prompter::Icon::Error);
    pages->load(core.pages);
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    fileNotices->showHeld(this);
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (!exitConfirmed && !prompter.ask(this, texts.slot(TextSlot::ExitCaption), texts.slot(TextSlot::QueryExit),
                                        Prompter::Icon::Information, false)) {
        event->ignore();
        return;
    }
    exitConfirmed = true;
    if (core.buttonDown()) core.StopConnection();
    if (!options.settingsFile.isEmpty()) {
        // Told before the window goes, so a lost choice is never silent.
        fileNotices->writeSettings(this, options.settingsFile, [this] {
            return writeSettings(options.settingsFile, ConfigSettings{options.language, IniFile::State::Read});
        });
    }
    wait->hide();
    about->hide();
    event->accept();
}

}  // namespace corvane::config
