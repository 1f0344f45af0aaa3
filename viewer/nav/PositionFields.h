// A latitude or longitude as the navigation dialogs take it: degrees, minutes, ten-thousandths of
// a minute and the hemisphere.
#pragma once

#include <QSpinBox>
#include <QWidget>

class QComboBox;

namespace corvane {

// The ten-thousandths of a minute, read as the decimal places they are: 189 shows as "0189", and
// typing "5" means .5' (5000). More than four places are rounded to four.
class MinuteFractionBox final : public QSpinBox {
    Q_OBJECT
public:
    explicit MinuteFractionBox(QWidget* parent = nullptr);
    // The value of typed decimal places, or -1 when the text is no decimal places.
    static int parseFraction(const QString& text);

protected:
    QString textFromValue(int value) const override;
    int valueFromText(const QString& text) const override;
    QValidator::State validate(QString& input, int& pos) const override;
};

class PositionFields final : public QWidget {
    Q_OBJECT
public:
    // `latitude` selects 0..90 degrees with N/S, else 0..180 with E/W. `prefix` names the controls
    // (e.g. "Lat" gives spnLatDeg, spnLatMin, spnLatFrac and cbxLatNS).
    PositionFields(bool latitude, const QString& prefix, QWidget* parent = nullptr);

    void setValue(double degrees);
    double value() const;

    QSpinBox* degrees() const { return deg_; }
    QSpinBox* minutes() const { return min_; }
    QSpinBox* fraction() const { return frac_; }
    QComboBox* hemisphere() const { return hemi_; }

private:
    bool latitude_;
    QSpinBox* deg_;
    QSpinBox* min_;
    QSpinBox* frac_;
    QComboBox* hemi_;
};

}  // namespace corvane
