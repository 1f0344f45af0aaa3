// The two windows that choose the sensor ports: "Config Serial Port" (Connection > Connect AIS/GPS
// Port, a click on a port panel) and the device wizard. Only one of them is in front at a time: a
// searching wizard stays until the user ends it.
#pragma once
#include <QObject>
#include <QString>

namespace corvane {

class LangTexts;
class Prompter;
class TSerialPortConfigDlg;
class TSysSensorControl;
class TfrmWizardStartup;

class PortWindows final : public QObject {
    Q_OBJECT
public:
    PortWindows(TSysSensorControl& ports, const LangTexts& texts, Prompter& prompter, QWidget* window);

    TSerialPortConfigDlg* dialog() const { return dialog_; }
    TfrmWizardStartup* wizard() const { return wizard_; }

    // "Config Serial Port" of a sensor port (0 AIS, 1 GPS), shown without blocking.
    void showPortDialog(int port);
    // "Device Wizard(&W)": modal over the window (the call does not block); titled `title`.
    void showDeviceWizard(const QString& title);
    void hide();

Q_SIGNALS:
    // A port was connected, changed or closed through either window.
    void portsChanged();

private:
    TSysSensorControl& ports_;
    TSerialPortConfigDlg* dialog_ = nullptr;
    TfrmWizardStartup* wizard_ = nullptr;
};

}  // namespace corvane
