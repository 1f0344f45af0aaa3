// The configuration program's "Diagnosis" tab: SYSTEM CHECK, GPS STATUS and DATA LOG, and the
// configuration report after "Read Device". The program feeds it received lines, encapsulated
// sentences and GNSS sentences, and gives it hooks to the port and the device data.
#pragma once
#include <QDateTime>
#include <QTabWidget>

#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "DiagnosisLogic.h"
#include "SatelliteData.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QToolButton;

namespace corvane {

class Prompter;
class TPaintSatelliteChart;
class TSatelliteSignalChart;

struct DiagnosisHooks {
    // Writes raw bytes to the transponder's port; false when the write failed.
    std::function<bool(const QByteArray&)> sendLine;
    // Sends the query sets (bit 0: product information).
    std::function<void(int)> RequestSet;
    // The device data as received, and clearing its three received flags.
    std::function<DiagnosisDevice()> deviceData;
    std::function<void()> clearReceivedFlags;
    // The own vessel's target-table entry, and clearing every entry's position.
    std::function<DiagnosisOwnVessel()> ownVessel;
    std::function<void()> clearTargets;
    // Whether the connection runs, and stopping it (after a failed write).
    std::function<bool()> connectionRunning;
    std::function<void()> stopConnection;
    // The clock of the report's time stamp; the report file's opening in the system's viewer.
    std::function<QDateTime()> clock;
    std::function<void(const QString&)> openFile;
};

// The tab's visible texts; the program fills them from its language file. English by default.
struct DiagnosisTexts {
    QString systemCheck = QStringLiteral("SYSTEM CHECK");
    QString gpsStatus = QStringLiteral("GPS STATUS");
    QString dataLog = QStringLiteral("DATA LOG");
    QString firmware = QStringLiteral("Firmware Version");
    QString mmsi = QStringLiteral("MMSI");
    QString serialNumber = QStringLiteral("Product S/N");
    QString gps = QStringLiteral("GPS");
    QString txReports = QStringLiteral("Tx Reports");
    QString transmitterOff = QStringLiteral("AIS transmitter OFF: the ship sends no reports");
    QString rxReports = QStringLiteral("Rx Reports");
    QString channelA = QStringLiteral("Ch A");
    QString channelB = QStringLiteral("Ch B");
    QString resetChecks = QStringLiteral("Reset checks");
    QString utcDate = QStringLiteral("UTC Date");
    QString utcTime = QStringLiteral("UTC Time");
    QString fixMode = QStringLiteral("Fix Mode");
    QString hdop = QStringLiteral("HDOP");
    QString latitude = QStringLiteral("Latitude");
    QString longitude = QStringLiteral("Longitude");
    QString sog = QStringLiteral("SOG");
    QString cog = QStringLiteral("COG");
    QString inView = QStringLiteral("Satellites in View");
    QString inUse = QStringLiteral("Satellites in Use");
    QString satelliteId = QStringLiteral("Satellite ID");
    QString snr = QStringLiteral("SNR (dB-Hz)");
    QString commandHint = QStringLiteral("Enter command below");
    QString save = QStringLiteral("Save");
    QString clear = QStringLiteral("Clear");
    QString sendCommand = QStringLiteral("Send Command");
    QString enableLog = QStringLiteral("Enable Log");
    QString addTimeStamp = QStringLiteral("Add Time Stamp");
    // message boxes
    QString warning = QStringLiteral("Warning");
    QString error = QStringLiteral("Error");
    QString logExistsCaption = QStringLiteral("WARNING");
    QString fileExists = QStringLiteral("File already exists. Do you want to overwrite?");
    QString clearLogQuery = QStringLiteral("Are you sure to clear log?");
    QString saveReportQuery = QStringLiteral("Do you want to save report?");
    QString cannotWrite = QStringLiteral("Cannot write the file %1");
    QString badCommand = QStringLiteral("The command holds characters that cannot be sent.");
    QString portOpenError = QStringLiteral("Serial port open error! Please check!");
    // Save dialog filters: a name and its pattern, which a bare file name's extension comes from.
    QString logFileType = QStringLiteral("Data Log File (*.TXT)");
    QString reportFileType = QStringLiteral("Report File (*.TXT)");
    QString pdfFileType = QStringLiteral("PDF File (*.PDF)");
};

class TDiagnosisTab final : public QTabWidget {
    Q_OBJECT
public:
    TDiagnosisTab(Prompter& prompter, DiagnosisHooks hooks, QWidget* parent = nullptr);

    // The captions and messages, and the language of the position texts (0 English ... 3 Russian).
    void applyTexts(const DiagnosisTexts& texts, int language);
    const DiagnosisTexts& texts() const { return texts_; }

    // TimerUpdateSysChk: started when a connection is made, never stopped afterwards.
    void startSystemCheck();
    void TimerUpdateSysChkTimer();
    // "Reset checks". The product-information request follows one second later.
    void SpeedButtonClearCheckClick();
    // "Save", "Clear", "Send Command" of the data log.
    void btnSaveLogClick();
    void btnClearLogClick();
    void ButtonCustomSendCommandClick();
    // The report after "Read Device": asks, fills MemoRecord and saves it as text or PDF.
    // False when the user cancelled or the file could not be written.
    bool ReportAfterReadDevice(const ConfigReportRecord& record);

    const ReportCounters& counters() const { return counters_; }
    const GpsStatusTexts& gpsTexts() const { return gpsTexts_; }
    const SatelliteSky& sky() const { return sky_; }
    const DataLog& dataLog() const { return log_; }
    // Image index of a status image (1 passed, 0 not), by its name ("ImageChkFwVer", ...).
    int checkImage(const char* name) const;
    QString labelText(const char* name) const;
    TSatelliteSignalChart* signalChart() const { return Chart1; }
    TPaintSatelliteChart* satelliteMap() const { return ImageGpsMap; }
    QPlainTextEdit* memoRecord() const { return MemoRecord; }
    QPlainTextEdit* memoDataLog() const { return MemoDataLog; }
    QCheckBox* enableLog() const { return cbxEnableLog; }
    QLineEdit* commandEdit() const { return EditSendCommand; }
    QPushButton* sendButton() const { return ButtonCustomSendCommand; }
    QToolButton* resetButton() const { return SpeedButtonClearCheck; }

public Q_SLOTS:
    // Every received line (the data log shows it while "Enable Log" is ticked).
    void onLine(const QByteArray& line);
    // Every accepted encapsulated sentence of family 4: its formatter and channel letter.
    void onEncapsulated(const QByteArray& formatter, char channel);
    // Every family-1 sentence: the GNSS state (its GGA-received flag is cleared here) and the
    // talker of the sentence.
    void onGnss(corvane::GnssState& gnss, const QByteArray& talker);

private:
    QWidget* buildSystemCheck();
    QWidget* buildGpsStatus();
    QWidget* buildDataLog();
    void showSystemCheck();
    void showGpsTexts();
    void drawSatellites();
    void setImage(QLabel* image, bool passed);
    bool confirmOverwrite(const QString& path, const QString& caption);

    QLabel* caption(QString DiagnosisTexts::*text, QWidget* parent);

    Prompter& prompter_;
    DiagnosisHooks hooks_;
    DiagnosisTexts texts_;
    int language_ = 0;
    // Captions that follow the language, with the text each shows.
    std::vector<std::pair<QLabel*, QString DiagnosisTexts::*>> captions_;
    ReportCounters counters_;
    bool identityCleared_ = false;
    QLabel* lblTxOff = nullptr;  // names a silenced transmitter  // Reset checks: no MMSI shown until the next product information
    GpsStatusTexts gpsTexts_;
    SatelliteSky sky_{false};
    DataLog log_;
    int plotted_ = 0;

    QTimer* TimerUpdateSysChk = nullptr;
    QLabel* lblValFwVer = nullptr;
    QLabel* lblValMMSI = nullptr;
    QLabel* lblValProdSN = nullptr;
    QLabel* lblValGps = nullptr;
    QLabel* lblValTxCntA = nullptr;
    QLabel* lblValTxCntB = nullptr;
    QLabel* lblValRxCntA = nullptr;
    QLabel* lblValRxCntB = nullptr;
    QLabel* ImageChkFwVer = nullptr;
    QLabel* ImageChkMMSI = nullptr;
    QLabel* ImageChkProdSN = nullptr;
    QLabel* ImageChkGps = nullptr;
    QLabel* ImageChkTx = nullptr;
    QLabel* ImageChkRx = nullptr;
    QToolButton* SpeedButtonClearCheck = nullptr;

    QLabel* lblEdtGpsUtcDate = nullptr;
    QLabel* lblEdtGpsUtcTime = nullptr;
    QLabel* lblEdtGpsFixMode = nullptr;
    QLabel* lblEdtHdop = nullptr;
    QLabel* lblEdtGpsNoSV_InUse = nullptr;
    QLabel* lblEdtGpsNoSV_InView = nullptr;
    QLabel* lblEdtGpsLat = nullptr;
    QLabel* lblEdtGpsLon = nullptr;
    QLabel* lblEdtGpsSOG = nullptr;
    QLabel* lblEdtGpsCOG = nullptr;
    TSatelliteSignalChart* Chart1 = nullptr;
    TPaintSatelliteChart* ImageGpsMap = nullptr;

    QPlainTextEdit* MemoDataLog = nullptr;
    QCheckBox* cbxEnableLog = nullptr;
    QCheckBox* cbxAddTimeStamp = nullptr;
    QPushButton* btnSaveLog = nullptr;
    QPushButton* btnClearLog = nullptr;
    QLineEdit* EditSendCommand = nullptr;
    QPushButton* ButtonCustomSendCommand = nullptr;

    QPlainTextEdit* MemoRecord = nullptr;
};

}  // namespace corvane
