// "Destination Setting": the destination's name and position, switched on or off.
#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QGroupBox;
class QLineEdit;

namespace corvane {

class LangTexts;
class PositionFields;

// The values the dialog shows and hands back. destination() builds it positionally, so longitude
// must stay ahead of latitude here.
struct DestinationInfo {
    bool valid = false;
    QString name;
    double longitude = 0;
    double latitude = 0;
};

class TfrmDestinationDlg final : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDestinationDlg(const LangTexts& texts, QWidget* parent = nullptr);
    void setDestination(const DestinationInfo& d);
    DestinationInfo destination() const;
    void retranslate();

    // The widgets are handed out for direct access; DestinationInfo goes in and out through
    // setDestination and destination.
    QCheckBox* cbxDestinationValid() const { return valid_; }
    QLineEdit* edtDestination() const { return name_; }
    PositionFields* longitude() const { return lon_; }
    PositionFields* latitude() const { return lat_; }

private:
    const LangTexts& texts_;
    QCheckBox* valid_;
    QGroupBox* group_;
    QLineEdit* name_;
    PositionFields* lon_;
    PositionFields* lat_;
};

}  // namespace corvane
