// One satellite of the sky plot: a 20 x 20 disc with its number, filled by its use in the fix.
#pragma once
#include <QWidget>

#include "SatelliteColours.h"
#include "SatelliteData.h"

namespace corvane {

class TPaintSatellite final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 20;
    explicit TPaintSatellite(int index, QWidget* parent = nullptr);

    void setSatellite(const Satellite& s);
    const Satellite& satellite() const { return sat_; }
    int index() const { return index_; }
    void setColours(const SatelliteColours& c);

    // Draws a disc of `size` pixels at (0, 0) of the painter (the widget's paint, tests, printing).
    static void paintDisc(QPainter& p, const Satellite& s, const SatelliteColours& c, int size = kSize);
    // The outline colour: the line colour for GPS; other constellations are marked by their own.
    // The colour of the number on a disc of this fill: black or white, whichever contrasts.
    static QColor numberColour(const QColor& fill);
    static QColor outlineFor(Constellation system, const SatelliteColours& c);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int index_;
    Satellite sat_;
    SatelliteColours colours_ = SatelliteColours::config();
};

}  // namespace corvane
