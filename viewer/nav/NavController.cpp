// Navigation objects on the chart: wiring of the layer, the pop-up menu, the dialogs and files.
#include "NavController.h"

#include "chart/ChartOverlays.h"
#include "chart/ChartWidget.h"
#include "texts/LangTexts.h"
#include "NavLayer.h"
#include "Prompter.h"
#include "TDstPoint.h"
#include "TfrmChartCalibration.h"
#include "TfrmMarkProperties.h"
#include "TfrmNavManager.h"
#include "records/RecordNotices.h"
#include "settings/ViewerSettings.h"

#include "FileNotices.h"
#include "IniFile.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QPushButton>
#include <QPointer>
#include <QTimer>

#include <cmath>

namespace corvane {

QString pointerPositionText(double lon, double lat, bool calibrationDisabled, int language) {
    // A single shift of 360 degrees brings a longitude from a wrapped chart back into range, so
    // 190 becomes -170. A value beyond ±540 stays outside the range.
    if (lon > 180) lon -= 360;
    else if (lon < -180) lon += 360;
    // With calibration off, the text is two plain decimal numbers with longitude first, the
    // reverse of the formatted order below.
    if (calibrationDisabled) return QString::asprintf("%9.6f,%9.6f", lon, lat);
    // Latitude comes first here. Zero counts as north and east because the tests are >= 0.
    const QString latText = FormatAngle(lat, 3, language) + QLatin1Char(lat >= 0 ? 'N' : 'S');
    const QString lonText = FormatAngle(lon, 3, language) + QLatin1Char(lon >= 0 ? 'E' : 'W');
    return latText + QLatin1Char(',') + lonText;
}

// The covered rect is first clipped to the chart, so a window lying partly or wholly off the chart
// only counts where it overlaps.
QPoint locatePoint(QSize chart, QRect covered) {
    const QRect area(QPoint(0, 0), chart);
    const QRect c = covered.intersected(area);
    if (c.isEmpty()) return area.center();
    // Each band runs the full height or width of the chart beside the covered part. A band whose
    // edge would cross the chart's edge comes out invalid, as does the left band when the covered
    // part starts at x 0.
    const QRect bands[4] = {
        QRect(QPoint(0, 0), QPoint(c.left() - 1, area.bottom())),             // left of it
        QRect(QPoint(c.right() + 1, 0), area.bottomRight()),                  // right of it
        QRect(QPoint(0, 0), QPoint(area.right(), c.top() - 1)),               // above it
        QRect(QPoint(0, c.bottom() + 1), area.bottomRight()),                 // below it
    };
    const QRect* best = nullptr;
    for (const QRect& b : bands) {
        // The areas are compared in 64 bits so that width times height cannot overflow. With the
        // strict > test, a tie keeps the earlier band in the order left, right, above, below. For
        // example, on a 1000x600 chart with x 0..299 covered, only the right band (300..999 by
        // 0..599) is valid, and its centre (649,299) is returned.
        if (b.isValid() && (best == nullptr || qint64(b.width()) * b.height() > qint64(best->width()) * best->height()))
            best = &b;
    }
    // No band is valid when the covered part fills the whole chart.
    return best != nullptr ? best->center() : area.center();
}

NavController::NavController(ChartWidget& chart, ViewerSettings& settings, Prompter& prompter, const LangTexts& texts,
                             const QString& navFolder, const QString& settingsPath, QWidget* window)
    : QObject(window), chart_(chart), settings_(settings), prompter_(prompter), texts_(texts), window_(window),
      settingsPath_(settingsPath), nav_(navFolder), popup_(new QMenu(window)) {
    setObjectName(QStringLiteral("NavController"));
    popup_->setObjectName(QStringLiteral("PopupMenu1"));
    // Pop-up commands are owned by the menu; the main menu commands are owned by the window.
    auto makeAction = [this](QObject* owner, const char* name) {
        auto* a = new QAction(owner);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    mnuSetOwnShipLocation_ = makeAction(popup_, "mnuSetOwnShipLocation");
    mnuAddDestination_ = makeAction(popup_, "mnuAddDestination");
    mnuAddMark_ = makeAction(popup_, "mnuAddMark");
    popup_->addActions({mnuSetOwnShipLocation_, mnuAddDestination_, mnuAddMark_});
    mnuMarkManager_ = makeAction(window, "mnuMarkManager");
    mnuDestination_ = makeAction(window, "mnuDestination");
    mnuOwnShip_ = makeAction(window, "mnuOwnShip");
    mnuChartCalibration_ = makeAction(window, "mnuChartCalibration");
    mnuTrackRecord_ = makeAction(window, "mnuTrackRecord");
    mnuTrackRecord_->setCheckable(true);
    mnuShowMarkers_ = makeAction(window, "mnuShowMarkers");
    mnuShowTracks_ = makeAction(window, "mnuShowTracks");
    // Both view toggles start checked. Each toggle writes its flag into nav_ and redraws the
    // layer.
    for (QAction* a : {mnuShowMarkers_, mnuShowTracks_}) {
        a->setCheckable(true);
        a->setChecked(true);
    }
    connect(mnuShowMarkers_, &QAction::triggered, this, [this](bool on) {
        nav_.markersShown = on;
        redraw();
    });
    connect(mnuShowTracks_, &QAction::triggered, this, [this](bool on) {
        nav_.tracksShown = on;
        redraw();
    });
    connect(mnuSetOwnShipLocation_, &QAction::triggered, this, &NavController::mnuSetOwnShipLocationClick);
    connect(mnuAddDestination_, &QAction::triggered, this, &NavController::mnuAddDestinationClick);
    connect(mnuAddMark_, &QAction::triggered, this, &NavController::mnuAddMarkClick);
    connect(mnuMarkManager_, &QAction::triggered, this, &NavController::mnuMarkManagerClick);
    connect(mnuDestination_, &QAction::triggered, this, &NavController::mnuDestinationClick);
    connect(mnuOwnShip_, &QAction::triggered, this, &NavController::mnuOwnShipClick);
    connect(mnuChartCalibration_, &QAction::triggered, this, &NavController::mnuChartCalibrationClick);
    connect(mnuTrackRecord_, &QAction::triggered, this, &NavController::mnuTrackRecordClick);

    // markProperties_ must exist before navManager_, which keeps a reference to it. All five
    // dialogs must exist before retranslate below, which calls each of them.
    markProperties_ = new TfrmMarkProperties(nav_, prompter_, texts_, window);
    navManager_ = new TfrmNavManager(nav_, *markProperties_, prompter_, texts_, window);
    destinationDlg_ = new TfrmDestinationDlg(texts_, window);
    ownShipDlg_ = new TfrmOwnShipSetting(texts_, window);
    calibrationDlg_ = new TfrmChartCalibration(prompter_, texts_, window);
    // The destination marker is a child of the chart widget, so its move() coordinates are chart
    // pixels. A double-click on it opens the destination dialog.
    dstPoint_ = new TDstPoint(chart_.chart().palette(), &chart_);
    connect(dstPoint_, &TDstPoint::doubleClicked, this, &NavController::mnuDestinationClick);
    connect(markProperties_, &TfrmMarkProperties::changed, this, &NavController::redraw);
    // The manager button stays disabled while the manager runs its page, so that the manager
    // cannot be asked for again from inside it.
    connect(markProperties_, &TfrmMarkProperties::managerRequested, this, [this] {
        markProperties_->spBtnMarkManager()->setEnabled(false);
        navManager_->execPage(TfrmNavManager::MarkerPage);
        markProperties_->spBtnMarkManager()->setEnabled(true);
        redraw();
    });
    connect(navManager_, &TfrmNavManager::changed, this, &NavController::redraw);
    connect(navManager_, &TfrmNavManager::locateRequested, this, &NavController::locate);
    connect(&chart_, &ChartWidget::chartContextMenuRequested, this, &NavController::popupAt);
    // The filter lets eventFilter see each chart paint and resize. It rebuilds the navigation
    // layer and re-places the destination marker there.
    chart_.installEventFilter(this);

    const DisplayPalette& palette = chart_.chart().palette();
    chart_.chart().SetNavLayerPainter(
        [this, &palette](QPainter& p, const CAxisData& axis) { DrawNavLayer(p, axis, palette, nav_); });

    // Markers and tracks are loaded before the first paint draws the layer.
    nav_.loadMarkers();
    nav_.loadTracks();
    // The marker's copy starts from the settings. The marker itself is placed only when
    // ApplyDestination runs.
    destination_ = DestinationInfo{settings_.destValid, QString::fromStdString(settings_.destName), settings_.destLon,
                                   settings_.destLat};
    // The texts are set once here; the main window can call retranslate again with its language.
    retranslate(0);
    // The stored calibration reaches the sea chart before anything is drawn.
    ApplyCalibration();
}

NavController::~NavController() { nav_.stopRecording(); }

void NavController::retranslate(int language) {
    // Only the navigation manager is given the language itself; the other dialogs are only asked
    // to retranslate.
    language_ = language;
    mnuSetOwnShipLocation_->setText(texts_.text("POPUP_MENU", "Set_Own_Ship_Location"));
    mnuAddDestination_->setText(texts_.text("POPUP_MENU", "Add_Destination"));
    mnuAddMark_->setText(texts_.text("POPUP_MENU", "Add_Marker"));
    mnuMarkManager_->setText(texts_.text("MENU", "Tools_Marker_Manager"));
    mnuDestination_->setText(texts_.text("MENU", "Tools_Destination"));
    mnuOwnShip_->setText(texts_.text("MENU", "Tools_Own_Ship"));
    mnuChartCalibration_->setText(texts_.text("MENU", "Chart_Calibration"));
    mnuTrackRecord_->setText(texts_.text("MENU", "Tools_Record_Track"));
    mnuShowMarkers_->setText(texts_.text("MENU", "View_Show_Markers"));
    mnuShowTracks_->setText(texts_.text("MENU", "View_Show_Tracks"));
    markProperties_->retranslate();
    navManager_->retranslate();
    navManager_->setLanguage(language);
    destinationDlg_->retranslate();
    ownShipDlg_->retranslate();
    calibrationDlg_->retranslate();
}

void NavController::redraw() {
    // There are three steps. The nav_ flag is also taken by eventFilter at the next paint, the
    // chart's layer flag forces the layer to be redrawn, and update() schedules that paint.
    nav_.setDirty();
    chart_.chart().SetNavLayerDirty();
    chart_.update();
}

void NavController::setMenuPoint(double lon, double lat) {
    // Until the first pop-up, the point is 181/91. The latitude checks of the destination and
    // own-ship commands refuse that point.
    menuLon_ = lon;
    menuLat_ = lat;
}

void NavController::popupAt(QPoint globalPos, double lon, double lat) {
    // The point is stored before the menu opens, because the commands read it only after an entry
    // is chosen.
    setMenuPoint(lon, lat);
    popup_->popup(globalPos);
}

// ---- Markers ------------------------------------------------------------------------------------

void NavController::mnuAddMarkClick() {
    // The marker check gets the unwrapped longitude; only the value given to the dialog is brought
    // into -180..180.
    if (!nav_.canAddMarkerAt(menuLon_, menuLat_)) return;
    double lon = menuLon_;
    if (lon > 180) lon -= 360;
    else if (lon < -180) lon += 360;
    // The pending marker is set and drawn before the dialog opens, so the new point is visible
    // while it is edited. The default name counts on from the current markers, so 3 markers give
    // "Marker4".
    nav_.editState = 1;
    nav_.pending = NavObjects::Pending{true, lon, menuLat_};
    redraw();
    markProperties_->openForAdd(QStringLiteral("Marker%1").arg(nav_.markers.count + 1), lon, menuLat_);
}

void NavController::mnuMarkManagerClick() {
    navManager_->execPage(TfrmNavManager::MarkerPage);
    redraw();
}

void NavController::locate(double lon, double lat) {
    // A window that is not visible leaves the rect empty, and locatePoint then returns the chart's
    // middle.
    QRect covered;
    if (navManager_->isVisible()) {
        const QRect frame = navManager_->frameGeometry();
        // The manager's frame is mapped from screen to chart coordinates with its size unchanged,
        // so the part lying off the chart is clipped later.
        covered = QRect(chart_.mapFromGlobal(frame.topLeft()), frame.size());
    }
    const QPoint spot = locatePoint(chart_.size(), covered);
    // The object first in the middle, then the view moved so that it stands at the free spot.
    if (!chart_.CentreOnUser(lon, lat)) return;
    const GeoPosition centre = chart_.chart().centre();
    const ScreenPoint middle = chart_.chart().GeoToScreen(centre.lon, centre.lat);
    // Mirroring the free spot through the middle gives the new centre, and the object, now in the
    // middle, moves to the spot. For example, with the middle at (500,300) and the spot at
    // (649,299), the geo point under (351,301) becomes the centre, and the object lands 149 px
    // right and 1 px up.
    const GeoPosition moved = chart_.chart().ScreenToGeo(2 * middle.x - spot.x(), 2 * middle.y - spot.y());
    chart_.CentreOnUser(moved.lon, moved.lat);
    // The operator chose this view: following the own ship stops, as after a drag, so the next fix
    // does not take it away again.
    Q_EMIT chart_.viewMovedByUser();
    redraw();
}

// ---- Tracks -------------------------------------------------------------------------------------

void NavController::mnuTrackRecordClick(bool on) {
    if (on) {
        // The action is already checked when triggered fires, so a failed start unchecks it again
        // before the warning.
        if (!nav_.startRecording(QDateTime::currentDateTime())) {
            mnuTrackRecord_->setChecked(false);
            prompter_.tell(window_, texts_.text("NAV_MANAGER", "Warning"), texts_.text("NAV_MANAGER_TRACK", "RecordFailed"),
                           Prompter::Icon::Warning);
        }
    } else {
        // The layer is redrawn in both cases, so the track's drawing follows the new recording
        // state.
        nav_.stopRecording();
    }
    redraw();
}

void NavController::setRecordNotices(RecordNotices* notices) {
    // The notices may go before the last write at close: they are asked only while they exist.
    nav_.writeOutcome = [notices = QPointer<RecordNotices>(notices)](const QString& file, WriteCause cause) {
        // The QPointer turns null once the notices object is deleted, so a write outcome arriving
        // afterwards is dropped instead of calling a deleted object.
        if (notices) notices->note(file, cause);
    };
    // The timer is a child of the controller and goes with it. Every 10 seconds it retries the
    // writes only when some are still outstanding.
    auto* retry = new QTimer(this);
    retry->setObjectName(QStringLiteral("navWriteRetry"));
    retry->setInterval(10000);
    connect(retry, &QTimer::timeout, this, [this] {
        if (!nav_.allWritten()) nav_.retryWrites();
    });
    retry->start();
}

void NavController::ownShipFix(double lon, double lat, double cog, double sog, double heading, const QDateTime& now) {
    // Only a fix that recordFix reports as taken triggers a redraw, so fixes between track points
    // cost no repaint.
    if (nav_.recordFix(lon, lat, cog, sog, heading, now)) redraw();
}

// ---- Destination --------------------------------------------------------------------------------

void NavController::openDestination() {
    // The dialog opens 50 px right of and 80 px below the window's top-left corner, and starts
    // from the stored settings, not from the marker's copy.
    destinationDlg_->move(window_->geometry().left() + 50, window_->geometry().top() + 80);
    destinationDlg_->setDestination(DestinationInfo{settings_.destValid, QString::fromStdString(settings_.destName),
                                                    settings_.destLon, settings_.destLat});
    // Cancel changes nothing; only OK reaches acceptDestination.
    if (destinationDlg_->exec() == QDialog::Accepted) acceptDestination(destinationDlg_->destination());
}

void NavController::mnuDestinationClick() { openDestination(); }

void NavController::mnuAddDestinationClick() {
    double lon = menuLon_;
    if (lon > 180) lon -= 360;
    else if (lon < -180) lon += 360;
    // The negated <= tests also refuse NaN, which fails every comparison.
    if (!(std::abs(menuLat_) <= 90) || !(std::abs(lon) <= 180)) return;
    // The dialog starts at the new point; the stored destination changes only with OK.
    destinationDlg_->move(window_->geometry().left() + 50, window_->geometry().top() + 80);
    // Only the position is new; the name is the stored one.
    destinationDlg_->setDestination(DestinationInfo{true, QString::fromStdString(settings_.destName), lon, menuLat_});
    if (destinationDlg_->exec() == QDialog::Accepted) acceptDestination(destinationDlg_->destination());
}

void NavController::acceptDestination(const DestinationInfo& d) {
    settings_.destValid = d.valid;
    settings_.destName = d.name.toStdString();
    settings_.destLon = d.longitude;
    settings_.destLat = d.latitude;
    // Kept at once, so a destination set survives a lost session.
    if (!settingsPath_.isEmpty()) {
        // The settings are already changed before the write. ApplyDestination below runs whatever
        // writeSettingsFile reports.
        writeSettingsFile(prompter_, texts_.lookup(), window_, settingsPath_, [this] {
            IniFile ini(settingsPath_.toStdString());
            ini.writeBool("DESTINATION", "Valid", settings_.destValid);
            ini.writeString("DESTINATION", "Name", settings_.destName);
            ini.writeString("DESTINATION", "Lon", formatStoredNumber(settings_.destLon));
            ini.writeString("DESTINATION", "Lat", formatStoredNumber(settings_.destLat));
            return ini.save();
        });
    }
    ApplyDestination();
}

void NavController::ApplyDestination() {
    // The marker copy is refreshed from the settings, so ApplyDestination also picks up changes
    // made to the settings elsewhere.
    destination_ = DestinationInfo{settings_.destValid, QString::fromStdString(settings_.destName), settings_.destLon,
                                   settings_.destLat};
    dstPoint_->setValid(destination_.valid);
    dstPoint_->setToolTip(destinationToolTip(destination_.name, destination_.longitude, destination_.latitude));
    PlaceDestination();
}

void NavController::PlaceDestination() {
    const CAxisData& axis = chart_.chart().axis();
    // The view is recorded before the validity test, so a hidden marker also stops eventFilter
    // from placing it again at every paint.
    placed_ = PlacedView{axis.centreLon, axis.centreLat, axis.scaleLevel, chart_.width(), chart_.height()};
    const DestinationInfo& d = destination_;
    // A destination that is invalid, out of range or NaN hides the marker.
    if (!d.valid || !(std::abs(d.longitude) <= 180) || !(std::abs(d.latitude) <= 90)) {
        dstPoint_->hide();
        return;
    }
    const ScreenPoint s = axis.GeoToScreen(axis.UnwrapLongitudeOutside(d.longitude), d.latitude);
    // The marker's bottom centre, moved 2 px right and down, sits on the point. A 20x30 marker for
    // screen point (100,200) goes to (92,172).
    dstPoint_->move(s.x - dstPoint_->width() / 2 + 2, s.y - dstPoint_->height() + 2);
    dstPoint_->show();
    dstPoint_->raise();
}

bool NavController::eventFilter(QObject* watched, QEvent* event) {
    // takeDirty consumes the flag, so the layer is rebuilt once per change. The filter runs before
    // the chart handles the paint, so the rebuilt layer shows in this same paint.
    if (watched == &chart_ && event->type() == QEvent::Paint && nav_.takeDirty()) {
        // A navigation object changed (a dialog, an import, a recorded point): the layer is drawn anew.
        chart_.chart().SetNavLayerDirty();
    }
    if (watched == &chart_ && (event->type() == QEvent::Paint || event->type() == QEvent::Resize)) {
        // Centre, scale or size changed since the marker was placed: place it again.
        const CAxisData& a = chart_.chart().axis();
        // placed_.level starts at -1, which differs from any real scale level, so the first paint
        // places the marker. PlaceDestination updates placed_, so each change re-places it only
        // once.
        if (a.centreLon != placed_.lon || a.centreLat != placed_.lat || a.scaleLevel != placed_.level ||
            chart_.width() != placed_.width || chart_.height() != placed_.height) {
            PlaceDestination();
        }
    }
    // The event is never swallowed; the chart still paints and resizes normally.
    return QObject::eventFilter(watched, event);
}

// ---- Manual positioning -------------------------------------------------------------------------

void NavController::openOwnShip(ManualPosition start, bool here) {
    ownShipDlg_->move(window_->geometry().left() + 50, window_->geometry().top() + 80);
    ownShipDlg_->setValues(start);
    // Nothing is applied here. The accepted position and the `here` flag only go out through the
    // signal.
    if (ownShipDlg_->exec() == QDialog::Accepted) Q_EMIT manualPositionAccepted(ownShipDlg_->values(), here);
}

void NavController::mnuOwnShipClick() {
    // Without a callback, the dialog starts at the stored own MMSI with zero values.
    ManualPosition start = currentOwnShip ? currentOwnShip() : ManualPosition{settings_.ownMmsi, 0, 0, 0};
    openOwnShip(start, false);
}

void NavController::mnuSetOwnShipLocationClick() {
    ManualPosition start = currentOwnShip ? currentOwnShip() : ManualPosition{settings_.ownMmsi, 0, 0, 0};
    double lon = menuLon_;
    if (lon > 180) lon -= 360;
    else if (lon < -180) lon += 360;
    // The pop-up point replaces the start position only when it is in range; otherwise the dialog
    // does not open.
    if (!(std::abs(menuLat_) <= 90) || !(std::abs(lon) <= 180)) return;
    start.longitude = lon;
    start.latitude = menuLat_;
    openOwnShip(start, true);
}

// ---- Chart calibration --------------------------------------------------------------------------

void NavController::ApplyCalibration() {
    const CalibrationShift s =
        effectiveCalibration(settings_.calibrationActive, QString::fromStdString(settings_.calibrationLat),
                             QString::fromStdString(settings_.calibrationLon));
    // The stored strings are turned into a shift by effectiveCalibration. The whole chart is
    // invalidated because the shift moves every chart feature.
    chart_.chart().seaChart().SetUserCalibration(s.enabled, s.lat, s.lon);
    chart_.chart().Invalidate();
    chart_.update();
}

void NavController::mnuChartCalibrationClick() {
    calibrationDlg_->setState(CalibrationState{settings_.calibrationActive, QString::fromStdString(settings_.calibrationLat),
                                               QString::fromStdString(settings_.calibrationLon)});
    if (calibrationDlg_->exec() == QDialog::Accepted) {
        const CalibrationState s = calibrationDlg_->state();
        settings_.calibrationActive = s.enabled;
        settings_.calibrationLat = s.latitude.toStdString();
        settings_.calibrationLon = s.longitude.toStdString();
        // The chart display sections reach the file at the moment they change.
        if (!settingsPath_.isEmpty()) {
            writeSettingsFile(prompter_, texts_.lookup(), window_, settingsPath_, [this] {
                IniFile ini(settingsPath_.toStdString());
                ini.writeInteger("CHART_CALIBRATION", "Active", settings_.calibrationActive ? 1 : 0);
                ini.writeString("CHART_CALIBRATION", "Latitude", settings_.calibrationLat);
                ini.writeString("CHART_CALIBRATION", "Longitude", settings_.calibrationLon);
                return ini.save();
            });
        }
    }
    // This also runs after Cancel, which reapplies the unchanged stored calibration.
    ApplyCalibration();
}

}  // namespace corvane
