/*
 * Owns the port dialog and the startup wizard as children of one window, and passes their change
 * signals on as a single portsChanged. Showing either window closes the other, except that a
 * wizard still searching on the AIS port refuses to give way and is raised instead. When the
 * wizard changes ports while the dialog is visible, the dialog is refreshed so both windows show
 * the same ports.
 */
#include "PortWindows.h"

#include "TSysSensorControl.h"
#include "TfrmWizardStartup.h"
#include "ports/TSerialPortConfigDlg.h"

namespace corvane {

PortWindows::PortWindows(TSysSensorControl& ports, const LangTexts& texts, Prompter& prompter, QWidget* window)
    : QObject(window), ports_(ports), dialog_(new TSerialPortConfigDlg(ports, texts, prompter, window)),
      wizard_(new TfrmWizardStartup(ports, texts, prompter, window)) {
    connect(dialog_, &TSerialPortConfigDlg::portChanged, this, &PortWindows::portsChanged);
    connect(wizard_, &TfrmWizardStartup::portsChanged, this, [this] {
        Q_EMIT portsChanged();
        if (dialog_->isVisible()) dialog_->refresh();
    });
}

void PortWindows::showPortDialog(int port) {
    if (wizard_->isVisible()) {
        if (ports_.state(kAisPort).phase == DetectPhase::Searching) {
            // The wizard is searching on the AIS port: it stays in front until the user ends it.
            wizard_->raise();
            wizard_->activateWindow();
            return;
        }
        // Closing through the wizard's own close path stops its timers and ends its state before
        // the dialog takes over.
        wizard_->btnCloseClick();
    }
    dialog_->setPort(port);
    dialog_->show();
    dialog_->raise();
}

void PortWindows::showDeviceWizard(const QString& title) {
    if (wizard_->isVisible()) {
        return;
    }
    dialog_->close();
    wizard_->retranslate(title);
    // Application modality together with open() blocks input to other windows but returns at once.
    wizard_->setWindowModality(Qt::ApplicationModal);
    wizard_->open();
}

void PortWindows::hide() {
    wizard_->hide();
    dialog_->hide();
}

}  // namespace corvane
