// The quick-start wizard: finds the AIS device on a serial port (automatic search through every
// free port at every speed, or a typed port), or connects it over TCP or UDP.
#pragma once
#include <QDialog>

#include <array>
#include <optional>
#include <string_view>

#include "ports/PortFieldPages.h"
#include "SensorPortSettings.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTimer;

namespace corvane {

class LangTexts;
class Prompter;
class SerialPortWatcher;
class TSysSensorControl;

class TfrmWizardStartup final : public QDialog {
    Q_OBJECT
public:
    // Entries of the input list (the input type of the AIS port).
    enum Input : int { InputSerial = 0, InputWiFi = 1, InputUdp = 2 };

    TfrmWizardStartup(TSysSensorControl& sensors, const LangTexts& texts, Prompter& prompter, QWidget* parent = nullptr);
    ~TfrmWizardStartup() override;

    void retranslate(const QString& heading);

    // What the window does as it is shown (also callable directly).
    void FormShow();
    // The Connect button; `fromUser` false when performed by the search or a removed device.
    void SpeedButtonConnectClick(bool fromUser = true);
    void RadioButtonClick(bool autoMode);
    void btnCloseClick();
    // The search tick (Timer1) and the status animation (TimerConnection).
    void Timer1Timer();
    void TimerConnectionTimer();
    // Every complete line of any sensor port (0 AIS, 1 GPS, 2 MOB), and the wizard itself without
    // a line. Only the AIS port's lines count in the search.
    void lineHook(std::optional<std::string_view> line, int port = kAisPort);
    // A device-information block of the AIS device, for the memo.
    void showProductInfo(const QStringList& lines);
    void lblInputSensorDblClick();
    // The lock button beside the address fields: locks or unlocks them, as the gesture does.
    void btnTcpLockClick();
    // Serial ports that appeared or disappeared.
    void portArrived();
    void portRemoved();

    [[nodiscard]] int tickCount() const { return tickCount_; }
    [[nodiscard]] int searchLimit() const { return searchLimit_; }
    [[nodiscard]] QString memoText() const;
    [[nodiscard]] QString statusText() const;
    [[nodiscard]] QString autoPortText() const;
    [[nodiscard]] QString autoBaudText() const;
    [[nodiscard]] QString note(int i) const;  // 1..4
    [[nodiscard]] QComboBox* inputSensor() const { return cbxInputSensor; }
    [[nodiscard]] QComboBox* comPort() const { return fields_.cbxComPort; }
    [[nodiscard]] QComboBox* baudRate() const { return fields_.cbxBaudRate; }
    [[nodiscard]] QPushButton* connectButton() const { return SpeedButtonConnect; }
    [[nodiscard]] QRadioButton* autoButton() const { return RadioButtonConnectionModeAuto; }
    [[nodiscard]] QRadioButton* manualButton() const { return RadioButtonConnectionModeManual; }
    [[nodiscard]] QToolButton* tcpLockButton() const { return fields_.btnTcpLock; }
    [[nodiscard]] QLineEdit* tcpIp(int i) const { return fields_.edtTcpIp.at(static_cast<std::size_t>(i)); }
    [[nodiscard]] QLineEdit* tcpHost() const { return fields_.edtTcpHost; }
    [[nodiscard]] QLineEdit* tcpPort() const { return fields_.edtTcpPort; }
    [[nodiscard]] QLineEdit* udpPort() const { return fields_.edtUdpPort; }
    [[nodiscard]] bool searchTimerActive() const;
    // The search steps at this interval (1000 ms; shorter in demonstrations and tests).
    void setTickInterval(int ms);

Q_SIGNALS:
    // The AIS port's connection or the port lists changed (status bar, the port dialog).
    void portsChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void serialPageSetup();
    void tcpPageSetup();
    void setNotes();
    void inputChanged();
    void reset();
    void setStatus(int which);  // 0 Disconnect, 1 Connecting..., 2 Connected
    void setButton(bool down);
    void setInputsEnabled(bool on);
    void fillPortList();
    void fillFromSettings();
    void searchStep(int t);
    void sendProbes();
    // The device was found at the port and rate being tried: stored, said, and the search ends.
    void completeSearch();
    void memo(const QString& line);
    void updateClose();
    void connectNetwork();
    [[nodiscard]] int input() const;

    TSysSensorControl& sensors_;
    const LangTexts& texts_;
    Prompter& prompter_;
    SerialPortWatcher* watcher_ = nullptr;  // child

    int tickCount_ = 0;
    int searchLimit_ = 0;
    int portPosition_ = 0;
    int rateIndex_ = 5;
    int unlockCount_ = 0;
    bool unlocked_ = false;
    bool gpsSeen_ = false;  // GPS sentences came on the AIS port at the rate being tried
    int animStep_ = 2;
    bool animUp_ = true;
    int blinkStep_ = 0;

    QLabel* lblQuickStart = nullptr;
    QLabel* StaticTextProduct = nullptr;
    std::array<QLabel*, 4> lblNote{};
    QLabel* lblInputSensor = nullptr;
    QComboBox* cbxInputSensor = nullptr;
    QRadioButton* RadioButtonConnectionModeManual = nullptr;
    QRadioButton* RadioButtonConnectionModeAuto = nullptr;
    QStackedWidget* pages_ = nullptr;  // 0 auto, 1 manual, 2 TCP, 3 UDP
    QLineEdit* EditAutoDetectComPort = nullptr;
    QLineEdit* EditAutoDetectBaudRate = nullptr;
    QLabel* LabelAutoComPort = nullptr;
    QLabel* LabelAutoBaudRate = nullptr;
    PortFieldPages fields_;  // manual serial page, TCP and UDP
    QPushButton* SpeedButtonConnect = nullptr;
    QLabel* LabelConnectionStatus = nullptr;
    QLabel* ImageConnectTwoWay = nullptr;
    QLabel* LabelConnectDeviceType = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* btnClose = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* TimerConnection = nullptr;
};

}  // namespace corvane
