// The viewer's "GPS Satellite View" window: fix data, the sky plot and the signal bars of the GPS
// receiver's satellites. It keeps the satellite table of the GSV and GSA sentences while closed,
// so opening it shows the last sets at once.
#pragma once
#include <QDialog>

#include <span>
#include <string_view>

#include "SatelliteColours.h"
#include "SatelliteData.h"

class QLabel;

namespace corvane {

class DisplayPalette;
struct GnssState;

// The viewer's colours of the satellite views: from the display palette, the face of buttons as
// background, white circles, grey letter boxes outlined in the line colour, lime used and accent
// unused satellites.
SatelliteColours viewerSatelliteColours(const DisplayPalette& palette, const QColor& buttonFace);
class LangTexts;
class TPaintSatelliteChart;
class TSatelliteSignalChart;

class TfrmGpsStatus final : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGpsStatus(const LangTexts& texts, QWidget* parent = nullptr);

    void setColours(const SatelliteColours& colours);
    // The window, its panels and the chart take the dialog colour of the palette.
    void setDialogColour(const QColor& colour);
    void retranslate();

    // The date and time text as the main window built it.
    void setUtcText(const QString& text);
    // After a GGA: fix mode ("%dD" for GSA modes 2 and 3, else "Fixed" with a valid own position,
    // else "Lost"), satellites used / in view, and the GGA's antenna altitude ("%8.2f m", "N/A" when
    // negative or absent). The state record's height holds the geoidal separation, not the altitude.
    void setFixInfo(const GnssState& gnss, bool ownPositionValid, float altitude);
    // The own position, degrees and decimal minutes with hemisphere.
    void setPosition(double latitude, double longitude, int language);
    // Every GNSS sentence: GSV and GSA go into the satellite table; the views follow it while the
    // window is open. `talker` is the talker of that sentence.
    void takeSentence(const GnssState& gnss, std::string_view talker);
    // Refills the bars and the plot from the satellite table (done when the window opens).
    void refill();

    const SatelliteSky& sky() const { return sky_; }
    TPaintSatelliteChart* satelliteMap() const { return PaintSatelliteChart; }
    TSatelliteSignalChart* signalChart() const { return Chart1; }
    QString fieldText(const char* objectName) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    const LangTexts& texts_;
    SatelliteSky sky_{true};
    int inView_ = 0;
    QLabel* lblEdtGpsUTC = nullptr;
    QLabel* lblEdtGpsLat = nullptr;
    QLabel* lblEdtGpsLon = nullptr;
    QLabel* lblEdtGpsFixMode = nullptr;
    QLabel* lblEdtGpsNoSV = nullptr;
    QLabel* lblEdtGpsAltitude = nullptr;
    QLabel* lblUtcTitle_ = nullptr;
    QLabel* lblLatTitle_ = nullptr;
    QLabel* lblLonTitle_ = nullptr;
    QLabel* lblFixTitle_ = nullptr;
    QLabel* lblNoSvTitle_ = nullptr;
    QLabel* lblAltTitle_ = nullptr;
    QWidget* PanelSatelliteMap = nullptr;
    TPaintSatelliteChart* PaintSatelliteChart = nullptr;
    TSatelliteSignalChart* Chart1 = nullptr;
};

}  // namespace corvane
