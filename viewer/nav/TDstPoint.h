// The destination marker on the chart: a 17 x 24 pin whose tip is the destination.
#pragma once

#include <QWidget>

namespace corvane {

class DisplayPalette;

class TDstPoint final : public QWidget {
    Q_OBJECT
public:
    TDstPoint(const DisplayPalette& palette, QWidget* parent);
    void setValid(bool valid) { valid_ = valid; update(); }
    bool valid() const { return valid_; }

Q_SIGNALS:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    const DisplayPalette& palette_;
    bool valid_ = false;
};

// The tooltip "%s\n%s,%s": the name, then longitude and latitude in degrees, minutes and seconds
// with the hemisphere, the degree sign shown as '.'.
QString destinationToolTip(const QString& name, double lon, double lat);

}  // namespace corvane
