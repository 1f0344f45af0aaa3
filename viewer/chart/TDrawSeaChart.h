// The sea chart layer: land and coastline from the world sea chart files and the GEO item names,
// drawn into an off-screen image for the layer's geometry.
#pragma once

#include "CAxisData.h"
#include "DisplayPalette.h"

#include <QImage>
#include <QString>

#include <vector>

namespace corvane {

class ByteSource;
class SeaChartReader;

class TDrawSeaChart {
public:
    // Built-in coastline shift of the chart data, degrees.
    static constexpr double kBuiltInLatOffset = -0.003;
    static constexpr double kBuiltInLonOffset = 0.0056374;

    static QString coastlineFileFor(int level);   // relative to the program folder

    // A chart data file that could not be used: the chart shows less than the world holds.
    enum class DataFault { None, Missing, Damaged };

    struct RedrawStats {
        QString coastlineFile;   // empty when no coastline file could be used
        DataFault fault = DataFault::None;
        QString faultFile;       // relative to the program folder: the first file with a fault
        int cells = 0;
        int polygons = 0;
        long long points = 0;
        bool damaged = false;    // drawing stopped at a bad offset or an oversized polygon
        int geoItems = 0;        // items collected
        int geoShown = 0;        // items drawn after de-cluttering
    };

    // The notice the chart shows for the last redraw's fault (what is wrong and the command that
    // builds the chart data); empty when the data were fine.
    static QString dataNotice(const RedrawStats& stats, const QString& missingText, const QString& damagedText);

    TDrawSeaChart(const DisplayPalette& palette, QString programFolder);

    void Resize(int width, int height);
    void Redraw();
    void SetCalibrationDisabled(bool disabled) { calibrationDisabled_ = disabled; }
    bool calibrationDisabled() const { return calibrationDisabled_; }
    // The user's calibration (applied when enabled), degrees.
    void SetUserCalibration(bool enabled, double latShift, double lonShift);
    // Language of the place names (0 English, 1 Traditional Chinese, 2 Simplified Chinese); takes
    // effect at the next Redraw.
    void SetLanguage(int language) { language_ = language; }
    int language() const { return language_; }
    void SetProgramFolder(const QString& folder) { programFolder_ = folder; }

    CAxisData& axis() { return axis_; }
    const CAxisData& axis() const { return axis_; }
    const QImage& image() const { return image_; }
    const RedrawStats& lastRedraw() const { return stats_; }

    struct PlaceName {
        QString text;
        int x = 0;   // the item's point on the image
        int y = 0;
    };
    // The place names drawn by the last Redraw, in drawing order.
    const std::vector<PlaceName>& placeNames() const { return placeNames_; }

private:
    struct Offsets {
        double lat = 0;
        double lon = 0;
    };
    Offsets offsets() const;
    bool drawCells(QPainter& p, SeaChartReader& reader, double west, double east, double south, double north,
                   Offsets off);
    void drawGeoItems(QPainter& p);
    void noteFault(DataFault fault, const QString& file);

    const DisplayPalette& palette_;
    QString programFolder_;
    CAxisData axis_;
    QImage image_;
    bool calibrationDisabled_ = false;
    bool userCalibration_ = false;
    double userLat_ = 0;
    double userLon_ = 0;
    int language_ = 0;
    RedrawStats stats_;
    std::vector<PlaceName> placeNames_;
};

}  // namespace corvane
