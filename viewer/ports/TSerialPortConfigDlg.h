// The "Config Serial Port" dialog of one sensor port: serial port and speed, TCP address, or UDP port.
#pragma once
#include <QDialog>

#include "PortFieldPages.h"

class QCheckBox;
class QComboBox;
class QToolButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace corvane {

class LangTexts;
class Prompter;
class TSysSensorControl;

class TSerialPortConfigDlg final : public QDialog {
    Q_OBJECT
public:
    // Pages of the dialog, in the order of the input types.
    enum Page : int { SerialPage = 0, TcpPage = 1, UdpPage = 2 };

    TSerialPortConfigDlg(TSysSensorControl& sensors, const LangTexts& texts, Prompter& prompter,
                         QWidget* parent = nullptr);

    // Sets the dialog up for a port (0 AIS, 1 GPS, 2 MOB) from its settings and state.
    void setPort(int port);
    [[nodiscard]] int port() const { return port_; }
    // Sets the page up again from the port's state (a link changed, a port came or went).
    void refresh();
    void retranslate();

    // The Connect button (a toggle: down = connected).
    void SpeedButtonConnectClick();
    // At start: the stored port and rate of the port, connected without showing the dialog.
    bool connectAtStart(int port);
    // A double click on the input label: every sixth one locks or unlocks the TCP fields.
    void lblInputSensorDblClick();
    // The lock button beside the address fields: locks or unlocks them, as the gesture does.
    void btnTcpLockClick();
    [[nodiscard]] QToolButton* tcpLockButton() const { return fields_.btnTcpLock; }
    [[nodiscard]] QCheckBox* udpShare() const { return fields_.cbxUdpShare; }

    [[nodiscard]] QComboBox* inputSensor() const { return cbxInputSensor; }
    [[nodiscard]] QComboBox* comPort() const { return fields_.cbxComPort; }
    [[nodiscard]] QComboBox* baudRate() const { return fields_.cbxBaudRate; }
    [[nodiscard]] QPushButton* connectButton() const { return SpeedButtonConnect; }
    [[nodiscard]] QLineEdit* tcpIp(int i) const { return fields_.edtTcpIp.at(static_cast<std::size_t>(i)); }  // 0 = edtTcpIp1
    [[nodiscard]] QLineEdit* tcpHost() const { return fields_.edtTcpHost; }
    [[nodiscard]] QLineEdit* tcpPort() const { return fields_.edtTcpPort; }
    [[nodiscard]] QLineEdit* udpPort() const { return fields_.edtUdpPort; }
    [[nodiscard]] QString statusText() const;
    [[nodiscard]] bool tcpUnlocked() const { return unlocked_; }

Q_SIGNALS:
    // The port's connection changed through this dialog (for the status bar and menus).
    void portChanged(int port);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] int inputType() const;  // the entry chosen in the input list, as an InputType number
    void inputChanged();
    void fillPorts();
    void setButton(bool down);
    void setStatus(int linkState);
    void connectSerial(bool down);
    void connectTcp();
    void connectUdp(bool down);
    void setTcpEnabled();

    TSysSensorControl& sensors_;
    const LangTexts& texts_;
    Prompter& prompter_;
    int port_ = 0;
    int dblClicks_ = 0;     // runs on across openings of the dialog
    bool unlocked_ = false;
    bool updating_ = false;

    QLabel* lblInputSensor = nullptr;
    QComboBox* cbxInputSensor = nullptr;
    QStackedWidget* pages_ = nullptr;
    PortFieldPages fields_;
    QLabel* lblNote = nullptr;
    QLabel* LabelConnectionStatus = nullptr;
    QPushButton* SpeedButtonConnect = nullptr;
    QPushButton* btnClose = nullptr;
};

}  // namespace corvane
