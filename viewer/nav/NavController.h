// The chart's navigation objects for the main window: the navigation layer, the chart's pop-up
// menu PopupMenu1, markers, tracks and their recording, the navigation manager, the destination,
// manual positioning and chart calibration. The main window creates one and wires a few signals.
#pragma once

#include "chart/CAxisData.h"
#include "NavObjects.h"
#include "TfrmDestinationDlg.h"
#include "TfrmOwnShipSetting.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace corvane {

class ChartWidget;
class LangTexts;
class Prompter;
class RecordNotices;
class TDstPoint;
class TfrmChartCalibration;
class TfrmMarkProperties;
class TfrmNavManager;
struct ViewerSettings;

// The pointer position for status-bar panel 4: "lat,lon" in degrees and decimal minutes with the
// hemisphere letters, or "%9.6f,%9.6f" (longitude first) while the built-in calibration is off.
QString pointerPositionText(double lon, double lat, bool calibrationDisabled, int language);

// Where Locate puts an object on a chart of `chart` pixels while a window covers `covered` (chart
// pixels): the middle of the largest part of the chart beside the covered part; the chart's middle
// when nothing is covered or nothing is left free.
QPoint locatePoint(QSize chart, QRect covered);

class NavController final : public QObject {
    Q_OBJECT
public:
    NavController(ChartWidget& chart, ViewerSettings& settings, Prompter& prompter, const LangTexts& texts,
                  const QString& navFolder, const QString& settingsPath, QWidget* window);
    ~NavController() override;

    NavObjects& objects() { return nav_; }
    QMenu* PopupMenu1() const { return popup_; }
    QAction* mnuAddMark() const { return mnuAddMark_; }
    QAction* mnuAddDestination() const { return mnuAddDestination_; }
    QAction* mnuSetOwnShipLocation() const { return mnuSetOwnShipLocation_; }
    QAction* mnuMarkManager() const { return mnuMarkManager_; }
    QAction* mnuDestination() const { return mnuDestination_; }
    QAction* mnuOwnShip() const { return mnuOwnShip_; }
    QAction* mnuChartCalibration() const { return mnuChartCalibration_; }
    QAction* mnuTrackRecord() const { return mnuTrackRecord_; }
    QAction* mnuShowMarkers() const { return mnuShowMarkers_; }
    QAction* mnuShowTracks() const { return mnuShowTracks_; }
    TfrmMarkProperties* markProperties() const { return markProperties_; }
    TfrmNavManager* navManager() const { return navManager_; }
    TfrmDestinationDlg* destinationDialog() const { return destinationDlg_; }
    TfrmOwnShipSetting* ownShipDialog() const { return ownShipDlg_; }
    TfrmChartCalibration* calibrationDialog() const { return calibrationDlg_; }
    TDstPoint* destinationMarker() const { return dstPoint_; }

    // The own ship the manual positioning dialog starts from.
    std::function<ManualPosition()> currentOwnShip;

    // The point of the last chart pop-up (the mouse-down point of the menu).
    void setMenuPoint(double lon, double lat);
    GeoPosition menuPoint() const { return GeoPosition{menuLon_, menuLat_}; }
    void popupAt(QPoint globalPos, double lon, double lat);

    // Commands.
    void mnuAddMarkClick();
    void mnuAddDestinationClick();
    void mnuSetOwnShipLocationClick();
    void mnuMarkManagerClick();
    void mnuDestinationClick();
    void mnuOwnShipClick();
    void mnuChartCalibrationClick();
    void mnuTrackRecordClick(bool on);

    // The destination from the settings onto the chart (when the main window is shown and after
    // every change); `acceptDestination` is the dialog's OK.
    void ApplyDestination();
    void acceptDestination(const DestinationInfo& d);
    void PlaceDestination();
    // The stored calibration applied to the sea chart (at start and after every change).
    void ApplyCalibration();
    // An own-ship fix: the recorded track takes a point when due.
    void ownShipFix(double lon, double lat, double cog, double sog, double heading, const QDateTime& now);
    // Says what could not be written (markers, tracks, track points) and retries it every few seconds.
    void setRecordNotices(RecordNotices* notices);
    // The navigation layer is drawn anew at the next paint.
    void redraw();
    void retranslate(int language);

Q_SIGNALS:
    // The manual positioning dialog's OK; `here` when it came from the chart's pop-up menu.
    void manualPositionAccepted(const ManualPosition& position, bool here);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openOwnShip(ManualPosition start, bool here);
    void openDestination();
    // Locate of the navigation manager: the object in view beside the manager, following stopped.
    void locate(double lon, double lat);

    ChartWidget& chart_;
    ViewerSettings& settings_;
    Prompter& prompter_;
    const LangTexts& texts_;
    QWidget* window_;
    QString settingsPath_;
    NavObjects nav_;
    int language_ = 0;
    double menuLon_ = 181;
    double menuLat_ = 91;
    QMenu* popup_;
    QAction* mnuSetOwnShipLocation_;
    QAction* mnuAddDestination_;
    QAction* mnuAddMark_;
    QAction* mnuMarkManager_;
    QAction* mnuDestination_;
    QAction* mnuOwnShip_;
    QAction* mnuChartCalibration_;
    QAction* mnuTrackRecord_;
    QAction* mnuShowMarkers_;
    QAction* mnuShowTracks_;
    TfrmMarkProperties* markProperties_;
    TfrmNavManager* navManager_;
    TfrmDestinationDlg* destinationDlg_;
    TfrmOwnShipSetting* ownShipDlg_;
    TfrmChartCalibration* calibrationDlg_;
    TDstPoint* dstPoint_;
    DestinationInfo destination_;   // the copy the marker shows
    struct PlacedView {
        double lon = 0, lat = 0;
        int level = -1, width = 0, height = 0;
    } placed_;
};

}  // namespace corvane
