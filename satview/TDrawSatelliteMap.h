// The sky plot's background (range circles, cross, compass letters) and the placing of satellites
// by azimuth and elevation. Paints on any QPainter, so tests and the windows share it.
#pragma once
#include <QImage>
#include <QPoint>

#include "SatelliteColours.h"

class QPainter;

namespace corvane {

class TDrawSatelliteMap {
public:
    void setSize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    int cx() const { return width_ / 2; }
    int cy() const { return height_ / 2; }
    // Plot radius: min((width - 16) / 2, (height - 16) / 2), never below 0.
    int radius() const;
    void setBackground(const QImage& image) { background_ = image; }
    void setColours(const SatelliteColours& c) { colours_ = c; }
    const SatelliteColours& colours() const { return colours_; }

    // Where a satellite's centre lies: azimuth 0 up, 90 right; elevation 90 at the centre, 0 on the
    // outer circle. Values outside 0..90 and 0..359 are clamped into range by the caller.
    QPoint place(int elevation, int azimuth) const;
    // Draws the background at (0, 0) of the painter.
    void draw(QPainter& p) const;

private:
    int width_ = 0;
    int height_ = 0;
    QImage background_;
    SatelliteColours colours_ = SatelliteColours::config();
};

}  // namespace corvane
