// The "NMEA Output" dialog.
#include "TfrmNmeaOutput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkInterface>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "texts/LangTexts.h"

namespace corvane {

// Builds the two group boxes, the problem line and the buttons, and leaves the texts to
// retranslate at the end.
TfrmNmeaOutput::TfrmNmeaOutput(const LangTexts& texts, Apply apply, QWidget* parent)
    : QDialog(parent), texts_(texts), apply_(std::move(apply)) {
    setObjectName(QStringLiteral("frmNmeaOutput"));
    auto* layout = new QVBoxLayout(this);

    auto* tcp = new QGroupBox(this);
    auto* tcpForm = new QFormLayout(tcp);
    cbxTcpEnabled_ = new QCheckBox(tcp);
    tcpForm->addRow(cbxTcpEnabled_);
    cbxTcpAddress_ = new QComboBox(tcp);
    cbxTcpAddress_->setEditable(true);
    // This computer only, every network, then each address of this computer.
    cbxTcpAddress_->addItem(QStringLiteral("127.0.0.1"));
    cbxTcpAddress_->addItem(QStringLiteral("0.0.0.0"));
    // Only IPv4 addresses other than loopback are added, and the list is taken once, at
    // construction.
    for (const QHostAddress& a : QNetworkInterface::allAddresses()) {
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) cbxTcpAddress_->addItem(a.toString());
    }
    lblTcpAddress_ = new QLabel(tcp);
    tcpForm->addRow(lblTcpAddress_, cbxTcpAddress_);
    spnTcpPort_ = new QSpinBox(tcp);
    // Ports run from 1 to 65535, so port 0 cannot be chosen.
    spnTcpPort_->setRange(1, 65535);
    lblTcpPort_ = new QLabel(tcp);
    tcpForm->addRow(lblTcpPort_, spnTcpPort_);
    lblTcpHint_ = new QLabel(tcp);
    lblTcpHint_->setWordWrap(true);
    tcpForm->addRow(lblTcpHint_);
    lblClients_ = new QLabel(tcp);
    lblClients_->setObjectName(QStringLiteral("lblClients"));
    tcpForm->addRow(lblClients_);
    layout->addWidget(tcp);

    auto* udp = new QGroupBox(this);
    auto* udpForm = new QFormLayout(udp);
    cbxUdpEnabled_ = new QCheckBox(udp);
    udpForm->addRow(cbxUdpEnabled_);
    edtUdpAddress_ = new QLineEdit(udp);
    edtUdpAddress_->setMaxLength(64);
    lblUdpAddress_ = new QLabel(udp);
    udpForm->addRow(lblUdpAddress_, edtUdpAddress_);
    spnUdpPort_ = new QSpinBox(udp);
    spnUdpPort_->setRange(1, 65535);
    lblUdpPort_ = new QLabel(udp);
    udpForm->addRow(lblUdpPort_, spnUdpPort_);
    layout->addWidget(udp);

    // The problem line stays hidden until an OK is refused.
    lblProblem_ = new QLabel(this);
    lblProblem_->setObjectName(QStringLiteral("lblProblem"));
    lblProblem_->setWordWrap(true);
    lblProblem_->setStyleSheet(QStringLiteral("color: #B00000;"));
    lblProblem_->hide();
    layout->addWidget(lblProblem_);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    btnOk_ = new QPushButton(this);
    // The default button, so Enter presses OK.
    btnOk_->setDefault(true);
    btnCancel_ = new QPushButton(this);
    buttons->addWidget(btnOk_);
    buttons->addWidget(btnCancel_);
    layout->addLayout(buttons);

    connect(btnOk_, &QPushButton::clicked, this, &TfrmNmeaOutput::btnOkClick);
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(cbxTcpEnabled_, &QCheckBox::toggled, this, &TfrmNmeaOutput::enableFields);
    connect(cbxUdpEnabled_, &QCheckBox::toggled, this, &TfrmNmeaOutput::enableFields);
    // The group boxes have no members and retranslate finds them by these names, so the names must
    // be set before the retranslate call below.
    tcp->setObjectName(QStringLiteral("grpTcp"));
    udp->setObjectName(QStringLiteral("grpUdp"));
    retranslate();
}

void TfrmNmeaOutput::retranslate() {
    auto t = [this](const char* key) { return texts_.text("NMEA_OUTPUT", key); };
    setWindowTitle(t("Title"));
    if (auto* box = findChild<QGroupBox*>(QStringLiteral("grpTcp"))) box->setTitle(t("Tcp_Group"));
    if (auto* box = findChild<QGroupBox*>(QStringLiteral("grpUdp"))) box->setTitle(t("Udp_Group"));
    cbxTcpEnabled_->setText(t("Tcp_Enabled"));
    lblTcpAddress_->setText(t("Tcp_Address"));
    lblTcpPort_->setText(t("Port"));
    lblTcpHint_->setText(t("Tcp_Hint"));
    cbxUdpEnabled_->setText(t("Udp_Enabled"));
    lblUdpAddress_->setText(t("Udp_Address"));
    lblUdpPort_->setText(t("Port"));
    btnOk_->setText(t("OK"));
    btnCancel_->setText(t("Cancel"));
    // Redraws the client line in the new language from the last count shown.
    showClients(clients_, listening_);
}

// A previously shown problem is hidden when loading.
void TfrmNmeaOutput::load(const NmeaOutputSettings& s) {
    cbxTcpEnabled_->setChecked(s.tcpEnabled);
    cbxTcpAddress_->setCurrentText(QString::fromStdString(s.tcpAddress));
    spnTcpPort_->setValue(s.tcpPort);
    cbxUdpEnabled_->setChecked(s.udpEnabled);
    edtUdpAddress_->setText(QString::fromStdString(s.udpAddress));
    spnUdpPort_->setValue(s.udpPort);
    lblProblem_->hide();
    // Called directly because setChecked with an unchanged value emits no toggled.
    enableFields();
}

// Leading and trailing spaces are trimmed from both addresses; the TCP address is the combo's
// current text, typed or picked.
NmeaOutputSettings TfrmNmeaOutput::chosen() const {
    NmeaOutputSettings s;
    s.tcpEnabled = cbxTcpEnabled_->isChecked();
    s.tcpAddress = cbxTcpAddress_->currentText().trimmed().toStdString();
    s.tcpPort = spnTcpPort_->value();
    s.udpEnabled = cbxUdpEnabled_->isChecked();
    s.udpAddress = edtUdpAddress_->text().trimmed().toStdString();
    s.udpPort = spnUdpPort_->value();
    return s;
}

void TfrmNmeaOutput::showClients(int count, bool listening) {
    // Remembered so retranslate can redraw the line.
    clients_ = count;
    listening_ = listening;
    lblClients_->setText(listening ? texts_.text("NMEA_OUTPUT", "Clients").arg(count)
                                   : texts_.text("NMEA_OUTPUT", "Not_Listening"));
}

QString TfrmNmeaOutput::problemText() const { return lblProblem_->isHidden() ? QString() : lblProblem_->text(); }

void TfrmNmeaOutput::enableFields() {
    cbxTcpAddress_->setEnabled(cbxTcpEnabled_->isChecked());
    spnTcpPort_->setEnabled(cbxTcpEnabled_->isChecked());
    edtUdpAddress_->setEnabled(cbxUdpEnabled_->isChecked());
    spnUdpPort_->setEnabled(cbxUdpEnabled_->isChecked());
}

// With no apply function, OK closes without a check; a refusal keeps the dialog open and shows the
// reason.
void TfrmNmeaOutput::btnOkClick() {
    QString why;
    if (apply_ && !apply_(chosen(), &why)) {
        lblProblem_->setText(why);
        lblProblem_->show();
        return;
    }
    lblProblem_->hide();
    accept();
}

}  // namespace corvane
