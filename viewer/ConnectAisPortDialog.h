// A small dialog to connect the AIS port: a serial device (listed or typed) and its speed.
#pragma once
#include <QDialog>

class QComboBox;

namespace corvane {

class LangTexts;

// Speeds offered, in bit/s.
inline constexpr int kBaudChoices[6] = {4800, 9600, 19200, 38400, 57600, 115200};
// Member of TBaudRate for a speed in bit/s, or -1.
int baudMemberOf(int bitsPerSecond);
// Speed in bit/s of a TBaudRate member, or 0.
int baudOfMember(int member);

class ConnectAisPortDialog final : public QDialog {
    Q_OBJECT
public:
    explicit ConnectAisPortDialog(const LangTexts& texts, QWidget* parent = nullptr);
    // Preselects a stored port and speed member.
    void setPort(const QString& port, int baudMember);
    QString port() const;
    int baud() const;  // bit/s

private:
    QComboBox* cbxComPort_ = nullptr;
    QComboBox* cbxBaudRate_ = nullptr;
};

}  // namespace corvane
