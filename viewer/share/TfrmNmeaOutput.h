// The "NMEA Output" dialog: TCP service (address, port), UDP datagrams (address, port), client count.
#pragma once
#include <QDialog>

#include <functional>

#include "NmeaOutputServer.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace corvane {

class LangTexts;

class TfrmNmeaOutput final : public QDialog {
    Q_OBJECT
public:
    // `apply` checks and applies the settings: true closes the dialog, false shows `why`.
    using Apply = std::function<bool(const NmeaOutputSettings&, QString* why)>;
    // `apply` may be empty, and then OK accepts with no check.
    TfrmNmeaOutput(const LangTexts& texts, Apply apply, QWidget* parent = nullptr);

    // Fills the fields from stored settings.
    void load(const NmeaOutputSettings& s);
    // The fields as they stand now, with the addresses trimmed.
    NmeaOutputSettings chosen() const;
    // Shows the count when listening, otherwise the not-listening text; the values are kept for
    // retranslate.
    void showClients(int count, bool listening);
    void retranslate();

    // These give access to the dialog's widgets.
    QCheckBox* tcpEnabled() const { return cbxTcpEnabled_; }
    QComboBox* tcpAddress() const { return cbxTcpAddress_; }
    QSpinBox* tcpPort() const { return spnTcpPort_; }
    QCheckBox* udpEnabled() const { return cbxUdpEnabled_; }
    QLineEdit* udpAddress() const { return edtUdpAddress_; }
    QSpinBox* udpPort() const { return spnUdpPort_; }
    QPushButton* okButton() const { return btnOk_; }
    QPushButton* cancelButton() const { return btnCancel_; }
    // Empty while the problem line is hidden.
    QString problemText() const;

private:
    // Calls apply with chosen(); it closes on true and shows `why` otherwise.
    void btnOkClick();
    // Each address and port field is enabled only while its checkbox is ticked.
    void enableFields();

    const LangTexts& texts_;
    Apply apply_;
    QCheckBox* cbxTcpEnabled_ = nullptr;
    QLabel* lblTcpAddress_ = nullptr;
    QComboBox* cbxTcpAddress_ = nullptr;
    QLabel* lblTcpPort_ = nullptr;
    QSpinBox* spnTcpPort_ = nullptr;
    QLabel* lblTcpHint_ = nullptr;
    QCheckBox* cbxUdpEnabled_ = nullptr;
    QLabel* lblUdpAddress_ = nullptr;
    QLineEdit* edtUdpAddress_ = nullptr;
    QLabel* lblUdpPort_ = nullptr;
    QSpinBox* spnUdpPort_ = nullptr;
    QLabel* lblClients_ = nullptr;
    QLabel* lblProblem_ = nullptr;
    QPushButton* btnOk_ = nullptr;
    QPushButton* btnCancel_ = nullptr;
    // The last count and state shown, which retranslate uses to redraw the client line.
    int clients_ = 0;
    bool listening_ = false;
};

}  // namespace corvane
