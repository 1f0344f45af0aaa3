// The configuration program's main window: connection panel, Read/Config Device, the
// Configuration and Diagnosis tabs. It only shows the context and passes on what the user does.
#pragma once
#include <QMainWindow>

#include <array>

#include "PageRules.h"
#include "FileNotices.h"
#include "IniFile.h"

#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;

namespace corvane {
class Prompter;
class TDiagnosisTab;
}

namespace corvane::config {

class ConfigCore;
class ConfigTexts;
class PageWidgets;
class TfrmAbout;
class WaitWindow;

struct WindowOptions {
    QString programFolder;  // ends in '/'
    QString settingsFile;
    int language = 0;
    IniFile::State settingsState = IniFile::State::Missing;  // how the settings file was found
};

class TForm1 final : public QMainWindow {
    Q_OBJECT
public:
    TForm1(ConfigCore& core, ConfigTexts& texts, Prompter& prompter, WindowOptions options, QWidget* parent = nullptr);
    ~TForm1() override;

    void ApplyLanguage(int index);
    [[nodiscard]] int language() const { return options.language; }
    [[nodiscard]] PageWidgets* configurationPages() const { return pages; }
    [[nodiscard]] TDiagnosisTab* diagnosisPages() const { return PageControlDiagnosis; }
    [[nodiscard]] WaitWindow* waitWindow() const { return wait; }
    bool openReports = true;  // open a saved report with the system's viewer
    [[nodiscard]] QString lastBackup() const { return lastBackupPath; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void OpenPortClick();
    void SpeedButtonReloadClick();
    void SpeedButtonSettingClick();
    void ConnectionModeClick();
    void refreshConnection();
    void refreshPorts();
    void refreshWait();
    void PageControlMainChange();
    void takeManualChoice();
    void SaveConfigurationClick();
    void SaveReport();
    void wireDiagnosis();
    bool mayWrite(const QString& path);
    void LoadConfigurationClick();
    void RestoreConfigurationClick();
    // Reads the device afresh, lists what the file changes, writes after confirmation and reads back.
    void applyConfigurationFile(const QString& path);
    // Before the first write to a device in this run: its configuration as read, saved in the
    // data folder. False (and told) when it could not be saved; nothing is written then.
    bool backupBeforeWrite();
    [[nodiscard]] QString backupFolder() const;
    void writePage(Page page, bool configDevice);
    void refreshPageState(Page page);
    void refreshPageStates();
    void showFirmware();  // SHIP DATA's firmware line
    // A read of every page ended: names the pages that did not reply (told after Read Device).
    void onReadFinished();
    bool readDeviceAsked = false;
    void onWriteChecked(int page);
    QString pageNames(const std::vector<Page>& list) const;

    ConfigCore& core;
    ConfigTexts& texts;
    Prompter& prompter;
    WindowOptions options;
    QPushButton* OpenPort;
    QPushButton* btnExit;
    QRadioButton* RadioButtonConnectionModeAuto;
    QRadioButton* RadioButtonConnectionModeManual;
    QStackedWidget* modePages;
    QLineEdit* EditAutoDetectComPort;
    QLineEdit* EditAutoDetectBaudRate;
    QComboBox* cbxComPort;
    QComboBox* cbxBaudRate;
    QLabel* LabelConnectionStatus;
    QLabel* ImageStatus;
    QPushButton* SpeedButtonReload;
    QPushButton* SpeedButtonSetting;
    QLabel* LabelReadStatus;  // after Read Device: the pages that did not reply
    QTabWidget* PageControlMain;
    PageWidgets* pages;
    TDiagnosisTab* PageControlDiagnosis;
    WaitWindow* wait;
    TfrmAbout* about;
    QAction* mnuOption;
    QAction* mnuLanguage;                      // Option > Language (the Option menu is hidden)
    std::array<QAction*, 4> mnuLanguageItems;  // English, Traditional Chinese, Simplified Chinese, Russian
    QAction* mnuFile;
    QAction* mnuExit;
    QAction* mnuSaveConfig;
    QAction* mnuLoadConfig;
    QAction* mnuRestoreConfig;
    QString backedUpMmsi;  // the device whose configuration was saved before this run's first write
    QAction* mnuHelp;
    QAction* mnuAbout;
    bool exitConfirmed = false;
    QString lastBackupPath;
    std::unique_ptr<FileNotices> fileNotices;
};

}  // namespace corvane::config
