// The sky plot: the background map and up to 32 satellite discs placed by azimuth and elevation.
#pragma once
#include <QWidget>

#include <array>
#include <span>

#include "SatelliteData.h"
#include "TDrawSatelliteMap.h"

namespace corvane {

class TPaintSatellite;

class TPaintSatelliteChart final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDiscs = 32;
    explicit TPaintSatelliteChart(QWidget* parent = nullptr);

    // Stores the satellite in disc `index` (0..31; others are ignored), places and repaints it. The
    // caller then shows the disc. A satellite without a place (no elevation or azimuth) stays hidden.
    void SetSatellite(int index, int prn, int elevation, int azimuth, bool used);
    void SetSatellite(int index, const Satellite& s);
    // Hides the first `count` discs.
    void HideSatellites(int count);
    // The number of discs that PlaceAll covers.
    void SetCount(int count);
    int count() const { return count_; }
    // Re-places discs 0 .. count - 1 (after a resize).
    void PlaceAll();
    void SetBackground(const QImage& image);
    void setColours(const SatelliteColours& c);

    // Shows a list of satellites: the first 32 that have a place, each in the next disc; the rest of
    // the discs hidden. Returns the number plotted. Satellites used in the fix come first when there
    // are more than 32 with a place.
    int showSatellites(std::span<const Satellite> satellites);

    TPaintSatellite* disc(int index) const;
    const TDrawSatelliteMap& map() const { return map_; }
    // The whole plot (background and visible discs) as an image.
    QImage render();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place(TPaintSatellite& d);

    TDrawSatelliteMap map_;
    std::array<TPaintSatellite*, kDiscs> discs_{};
    int count_ = 0;
};

}  // namespace corvane
