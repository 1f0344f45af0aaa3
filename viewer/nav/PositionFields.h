// A latitude or longitude as the navigation dialogs take it: degrees, minutes, ten-thousandths of
// a minute and the hemisphere.
#pragma once

#include <QWidget>

class QComboBox;
class QSpinBox;

namespace corvane {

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
