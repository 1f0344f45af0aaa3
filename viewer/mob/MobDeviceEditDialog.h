// The AIS MOB device dialog: MMSI and name, with the MMSI checked every 300 ms while it shows.
#pragma once
#include <QDialog>

#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace corvane {

class LangTexts;
class MobDeviceTable;

class TfrmAISMOBDeviceEdit final : public QDialog {
    Q_OBJECT
public:
    TfrmAISMOBDeviceEdit(const MobDeviceTable& table, const LangTexts& texts, QWidget* parent = nullptr);

    // Prepares the dialog: add mode enables the MMSI field.
    void setDevice(bool addMode, std::int32_t mmsi, const QString& name);
    std::int32_t mmsi() const;
    QString name() const;
    // The check of the MMSI field (run by the dialog's 300 ms timer); returns the condition bits.
    unsigned validate();
    QString warningText() const;
    bool okEnabled() const;
    void retranslate();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    const MobDeviceTable& table_;
    const LangTexts& texts_;
    bool addMode_ = true;
    unsigned lastBits_ = 0xFFFFFFFFU;  // kept across openings
    QLineEdit* LabeledEditMMSI = nullptr;
    QLineEdit* LabeledEditName = nullptr;
    QLabel* lblMmsi_ = nullptr;
    QLabel* lblName_ = nullptr;
    QLabel* LabelWarningText = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QTimer* timer_ = nullptr;
};

}  // namespace corvane
