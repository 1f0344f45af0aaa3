// The serial, TCP and UDP input fields that the "Config Serial Port" dialog and the quick-start
// wizard both show: one set of pages, built, labelled, filled and read in one place.
#pragma once
#include <QString>
#include <QStringList>

#include <array>

#include "PortActions.h"

class QCheckBox;
class QComboBox;
class QToolButton;
class QLabel;
class QLineEdit;
class QStackedWidget;

namespace corvane {

class LangTexts;
struct SensorPortSettings;

struct PortFieldPages {
    // Appends the serial, TCP and UDP pages to `pages`, in that order. The UDP page carries the
    // note on broadcasts when `withUdpNote` is set.
    static PortFieldPages addTo(QStackedWidget* pages, bool withUdpNote);

    void retranslate(const LangTexts& texts) const;
    // The port list: the present ports (or "N/A" when there are none), then `keep` chosen again
    // when it is a port name (a typed device path stays in the box).
    void fillPortList(const QStringList& present, const QString& keep) const;
    // The stored speed (the last choice when it is none of them) and the TCP and UDP fields.
    void showSettings(const SensorPortSettings& s) const;
    [[nodiscard]] TcpFields tcpFields() const;
    // The TCP fields can be typed into only when `editable`; their labels look enabled when `unlocked`.
    // The lock button shows the state (down = unlocked) and offers the other.
    void setTcpEnabled(bool editable, bool unlocked, const LangTexts& texts) const;

    QLabel* lblSerialPort = nullptr;
    QLabel* lblBaudRate = nullptr;
    QComboBox* cbxComPort = nullptr;
    QComboBox* cbxBaudRate = nullptr;
    QLabel* lblTcpIp = nullptr;
    QLabel* lblTcpPort = nullptr;
    QLabel* lblTcpHost = nullptr;
    std::array<QLineEdit*, 4> edtTcpIp{};  // edtTcpIp[3] (edtTcpIp4) is the first byte of the address
    QLineEdit* edtTcpHost = nullptr;
    QLineEdit* edtTcpPort = nullptr;
    QToolButton* btnTcpLock = nullptr;  // locks and unlocks the address fields (checked = unlocked)
    QLabel* lblUdpPort = nullptr;
    QLabel* lblUdpNote = nullptr;  // null without the note
    QLineEdit* edtUdpPort = nullptr;
    QCheckBox* cbxUdpShare = nullptr;
};

// Removes every character that is not a digit from a field, keeping the caret in place.
void keepDigitsOnly(QLineEdit* field);

}  // namespace corvane
