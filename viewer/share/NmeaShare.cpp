// Connection > NMEA Output: settings checks, the status-bar count and the message log's lines.
#include "NmeaShare.h"

#include <QAction>
#include <QHostAddress>
#include <QLabel>
#include <QMenu>
#include <QNetworkInterface>
#include <QStatusBar>

#include "TfrmNmeaOutput.h"
#include "settings/ViewerSettings.h"
#include "texts/LangTexts.h"

namespace corvane {
namespace {

// True when datagrams or connections to `address` reach this computer itself.
bool reachesThisComputer(const QHostAddress& address) {
    if (address.isLoopback() || address == QHostAddress(QHostAddress::Broadcast) || address.isNull() ||
        address == QHostAddress(QHostAddress::AnyIPv4) || address == QHostAddress(QHostAddress::Any)) {
        return true;
    }
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        for (const QNetworkAddressEntry& e : i.addressEntries()) {
            if (e.ip() == address || (!e.broadcast().isNull() && e.broadcast() == address)) return true;
        }
    }
    return false;
}

}  // namespace

// A change in the client count only refreshes the status; server events go to tellEvent for a log
// line as well.
NmeaShare::NmeaShare(ViewerSettings& settings, const LangTexts& texts, QWidget* window)
    : QObject(window), settings_(settings), texts_(texts), window_(window) {
    connect(&server_, &NmeaOutputServer::clientCountChanged, this, [this] { showStatus(); });
    connect(&server_, &NmeaOutputServer::event, this, &NmeaShare::tellEvent);
}

// The window's texts and settings go before its children: the server's last events (its clients
// closed as it stops) must not reach them.
NmeaShare::~NmeaShare() { disconnect(&server_, nullptr, this, nullptr); }

// Until this runs, the label is null and showStatus updates only the dialog; the retranslate call
// fills in the menu text and the first status.
void NmeaShare::placeIn(QMenu* connectionMenu, QStatusBar* statusBar) {
    mnuNmeaOutput_ = connectionMenu->addAction(QString());
    mnuNmeaOutput_->setObjectName(QStringLiteral("mnuNmeaOutput"));
    connect(mnuNmeaOutput_, &QAction::triggered, this, &NmeaShare::showDialog);
    lblNmeaOutput_ = new QLabel(statusBar);
    lblNmeaOutput_->setObjectName(QStringLiteral("lblNmeaOutput"));
    statusBar->addPermanentWidget(lblNmeaOutput_);
    retranslate();
}

void NmeaShare::retranslate() {
    if (mnuNmeaOutput_ != nullptr) mnuNmeaOutput_->setText(texts_.text("NMEA_OUTPUT", "Menu"));
    if (dialog_ != nullptr) dialog_->retranslate();
    showStatus();
}

// Only checks and applies when one output is on; a problem is sent to the message log, and the
// stored settings stay as read with the server left unstarted.
void NmeaShare::start() {
    if (settings_.nmeaOutput.tcpEnabled || settings_.nmeaOutput.udpEnabled) {
        QString why;
        if (!applySettings(settings_.nmeaOutput, &why)) Q_EMIT logLine(why);
    }
}

QString NmeaShare::problem(const NmeaOutputSettings& s) const {
    auto t = [this](const char* key) { return texts_.text("NMEA_OUTPUT", key); };
    const QHostAddress tcpAddress(QString::fromStdString(s.tcpAddress));
    if (s.tcpEnabled && tcpAddress.isNull()) return t("Err_Address").arg(QString::fromStdString(s.tcpAddress));
    const QHostAddress udpAddress(QString::fromStdString(s.udpAddress));
    if (s.udpEnabled && udpAddress.isNull()) return t("Err_Address").arg(QString::fromStdString(s.udpAddress));
    // Output that comes back into one of the viewer's own inputs would be sent again and again.
    for (std::size_t i = 0; i < settings_.ports.size(); ++i) {
        const SensorPortSettings& in = settings_.ports[i];
        // The udpEnabled test comes first because a disabled UDP address may be null, and
        // reachesThisComputer counts null as this computer.
        if (s.udpEnabled && in.inputType == InputType::Udp && in.udpPort == s.udpPort && reachesThisComputer(udpAddress)) {
            return t("Err_Loop").arg(QStringLiteral("UDP %1").arg(in.udpPort));
        }
        if (s.tcpEnabled && in.inputType == InputType::Tcp && in.tcpPort == s.tcpPort) {
            // A TCP input connects out to a host, so the test is on the input's host; a host name
            // other than localhost parses to null and is not counted as a loop.
            const QString host = QString::fromStdString(in.tcpAddress());
            const QHostAddress to(host);
            if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0 || (!to.isNull() && reachesThisComputer(to))) {
                return t("Err_Loop").arg(QStringLiteral("TCP %1:%2").arg(host).arg(in.tcpPort));
            }
        }
    }
    return {};
}

bool NmeaShare::applySettings(const NmeaOutputSettings& s, QString* why) {
    const QString p = problem(s);
    if (!p.isEmpty()) {
        if (why != nullptr) *why = p;
        return false;
    }
    // The settings are stored before the server applies them, so a port that then fails to open
    // still stays in the settings.
    settings_.nmeaOutput = s;
    server_.apply(s);   // a port that cannot be opened is told by the server's event
    showStatus();
    return true;
}

// Runs the same check on the stored settings; a loop on either side switches both outputs off.
void NmeaShare::inputsChanged() {
    NmeaOutputSettings& s = settings_.nmeaOutput;
    if (!s.tcpEnabled && !s.udpEnabled) return;
    const QString p = problem(s);
    if (p.isEmpty()) return;
    // Every line would circle between output and input for ever: the output gives way.
    s.tcpEnabled = false;
    s.udpEnabled = false;
    server_.stop();
    Q_EMIT logLine(p);
    showStatus();
}

void NmeaShare::showDialog() {
    // The dialog is made once, owned by the window, and reused; its OK goes through applySettings,
    // so it gets the same checks as start.
    if (dialog_ == nullptr) {
        dialog_ = new TfrmNmeaOutput(texts_, [this](const NmeaOutputSettings& s, QString* why) {
            return applySettings(s, why);
        }, window_);
        dialog_->setWindowModality(Qt::NonModal);
    }
    // Reloaded at each show, so fields left unsaved by Cancel go back to the stored settings.
    dialog_->load(settings_.nmeaOutput);
    dialog_->showClients(server_.clientCount(), server_.listening());
    dialog_->show();
    dialog_->raise();
}

// Empty before placeIn.
QString NmeaShare::statusText() const { return lblNmeaOutput_ != nullptr ? lblNmeaOutput_->text() : QString(); }

void NmeaShare::showStatus() {
    // The dialog's count is refreshed even while no label has been placed.
    if (dialog_ != nullptr) dialog_->showClients(server_.clientCount(), server_.listening());
    if (lblNmeaOutput_ == nullptr) return;
    const NmeaOutputSettings& s = settings_.nmeaOutput;
    if (!s.tcpEnabled && !s.udpEnabled) {
        lblNmeaOutput_->clear();
        lblNmeaOutput_->hide();
        return;
    }
    QString text;
    // With TCP on, the TCP state is shown; the UDP text appears only when UDP alone is on.
    if (s.tcpEnabled) {
        text = server_.listening() ? texts_.text("NMEA_OUTPUT", "Status_Clients").arg(server_.clientCount())
                                   : texts_.text("NMEA_OUTPUT", "Status_Not_Listening");
    } else {
        text = texts_.text("NMEA_OUTPUT", "Status_Udp");
    }
    lblNmeaOutput_->setText(text);
    // Whole in every language: the status bar gives a label no more than it asks for.
    lblNmeaOutput_->setMinimumWidth(lblNmeaOutput_->fontMetrics().horizontalAdvance(text) + 12);
    // While listening, the tooltip shows the port the server really holds rather than the stored
    // one.
    lblNmeaOutput_->setToolTip(QStringLiteral("TCP %1:%2%3")
                                   .arg(QString::fromStdString(s.tcpAddress))
                                   .arg(server_.listening() ? server_.tcpPort() : s.tcpPort)
                                   .arg(s.udpEnabled ? QStringLiteral("  UDP %1:%2").arg(QString::fromStdString(s.udpAddress)).arg(s.udpPort)
                                                     : QString()));
    lblNmeaOutput_->show();
}

void NmeaShare::tellEvent(NmeaOutputServer::Event what, const QString& detail) {
    const char* key = nullptr;
    switch (what) {
    case NmeaOutputServer::Event::Listening: key = "Log_Listening"; break;
    case NmeaOutputServer::Event::ListenFailed: key = "Log_Listen_Failed"; break;
    case NmeaOutputServer::Event::ClientConnected: key = "Log_Client_Connected"; break;
    case NmeaOutputServer::Event::ClientClosed: key = "Log_Client_Closed"; break;
    case NmeaOutputServer::Event::ClientDropped: key = "Log_Client_Dropped"; break;
    case NmeaOutputServer::Event::ClientRefused: key = "Log_Client_Refused"; break;
    case NmeaOutputServer::Event::UdpFailed: key = "Log_Udp_Failed"; break;
    }
    // An event with no key gives no log line, but the status is refreshed all the same.
    if (key != nullptr) Q_EMIT logLine(texts_.text("NMEA_OUTPUT", key).arg(detail));
    showStatus();
}

}  // namespace corvane
