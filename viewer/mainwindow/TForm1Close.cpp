// Closing the main window: by the operator (File > Exit, the window's close button) or by the
// system (SIGTERM at shutdown), ports closed and the settings saved either way.
#include "TForm1.h"

#include <QStatusBar>
#include <QTimer>

#include "FileNotices.h"
#include "TSysSensorControl.h"
#include "ViewerCore.h"
#include "alarms/AlarmDesk.h"
#include "chart/ChartPage.h"
#include "gps/TfrmGpsStatus.h"
#include "mob/MobListWindow.h"
#include "list/SearchWindow.h"
#include "messagelog/MessageLogWindow.h"
#include "ports/TSerialPortConfigDlg.h"
#include "recording/AutoSavingWindow.h"
#include "recording/ReplayController.h"
#include "settings/ViewerSettings.h"
#include "wizard/TfrmWizardStartup.h"
#ifdef CORVANE_HAVE_NAV
#include "nav/NavController.h"
#endif

namespace corvane {

void TForm1::shutDown() {
    // The system ends the viewer: nobody is there to answer, so nothing is asked.
    if (!closing_) {
        closeDown(false);
        closing_ = true;
        close();
    }
}

void TForm1::closeDown(bool operatorThere) {
    closeAisPort();
    for (const int port : {kGpsPort, kMobPort}) {
        core_->sensors->ClosePort(port);
    }
    core_->sensors->StopTcp();
    frmWizardStartup_->hide();
    SerialPortConfigDlg_->hide();
    recorder_.close();
    Timer1->stop();
    replay_->stopTimer();
    settings_.ownLon = ownRef_.lon;
    settings_.ownLat = ownRef_.lat;
    settings_.scaleId = chartPage_->scaleLevel(settings_.scaleId);
    if (const std::optional<QPoint> place = alarms_->mobList()->userPlace()) {
        settings_.mobWindowPlaced = true;
        settings_.mobWindowLeft = place->x();
        settings_.mobWindowTop = place->y();
    }
    // Told before the window goes, so changes are never lost without a word.
    const auto write = [this] { return WriteMainSettings(settingsPath().toStdString(), settings_); };
    if (operatorThere ? !fileNotices_->writeSettings(this, settingsPath(), write) : !write()) {
        qWarning("CorvaneAisViewer: %s could not be written", qPrintable(settingsPath()));
    }
    // Records kept in memory get one more chance to reach their files.
    alarms_->retryEventFile();
#ifdef CORVANE_HAVE_NAV
    if (nav_ != nullptr) nav_->objects().retryWrites();
#endif
    frmSearch_->hide();
    frmMessageLog_->hide();
    frmAutoSaving_->hide();
    frmGpsStatus_->hide();
}

}  // namespace corvane
