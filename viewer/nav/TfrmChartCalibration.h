// "Chart Calibration": the user's latitude and longitude shift of the sea chart, at most 0.01 degree.
#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace corvane {

class LangTexts;
class Prompter;

inline constexpr double kCalibrationLimit = 0.01;   // degrees, either way

// The edit filter: the first '.' and the first '-' anywhere, digits otherwise; at the first other
// character the last accepted text comes back.
QString filterCalibrationText(const QString& text, const QString& lastAccepted);
// A shift as typed: empty reads as 0. False for text that is no number or lies beyond the limit.
bool calibrationValue(const QString& text, double& value);

// The shift the sea chart applies from the stored state; a stored text that is no number or lies
// beyond the limit (an edited settings file) counts as 0.
struct CalibrationShift {
    bool enabled = false;
    double lat = 0;
    double lon = 0;
};
CalibrationShift effectiveCalibration(bool active, const QString& latText, const QString& lonText);

struct CalibrationState {
    bool enabled = false;
    QString latitude = QStringLiteral("0");
    QString longitude = QStringLiteral("0");
};

class TfrmChartCalibration final : public QDialog {
    Q_OBJECT
public:
    TfrmChartCalibration(Prompter& prompter, const LangTexts& texts, QWidget* parent = nullptr);
    void setState(const CalibrationState& s);
    CalibrationState state() const { return state_; }
    void retranslate();
    void btnOkClick();

    QCheckBox* cbxEnable() const { return enable_; }
    QLineEdit* edtLat() const { return lat_; }
    QLineEdit* edtLon() const { return lon_; }

private:
    void filter(QLineEdit* edit, QString& last);

    Prompter& prompter_;
    const LangTexts& texts_;
    CalibrationState state_;
    QCheckBox* enable_;
    QLineEdit* lat_;
    QLineEdit* lon_;
    QLabel* latLabel_;
    QLabel* lonLabel_;
    QLabel* note_;
    QString lastLat_ = QStringLiteral("0");
    QString lastLon_ = QStringLiteral("0");
};

}  // namespace corvane
