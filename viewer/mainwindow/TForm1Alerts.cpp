// The main window's wiring of the alert desk: its menus and panels, the limits, friends, monitored
// ships, and finding a station the alerts name.
#include <QToolBar>

#include "TForm1.h"

#include "alarms/AlarmDesk.h"
#include "chart/ChartPage.h"
#include "list/ShipGridModel.h"
#include "ViewerCore.h"
#include "selection/ShipGridOrder.h"
#include "Geodesy.h"
#include "mob/MobListWindow.h"
#ifdef CORVANE_HAVE_NAV
#include "nav/NavController.h"
#endif

#include <cmath>

namespace corvane {

// ---- Alarms ------------------------------------------------------------------------------------

void TForm1::wireAlarms() {
    AlarmDeskSetup setup;
    setup.table = &core_->table;
    setup.texts = &texts_;
    setup.prompter = prompter_;
    setup.clock = options_.clock;
    setup.programFolder = programFolder_;
    setup.dataFolder = dataFolder_;
    setup.settingsFile = settingsPath();
    setup.window = this;
    setup.notices = recordNotices_;
    setup.currentLimits = [this] { return std::pair<double, int>{settings_.cpaLimit, settings_.tcpaLimit}; };
    setup.locate = [this](std::uint32_t mmsi) { locateStation(mmsi); };
    // A device heard now is found in the table (selected too); one gone from it at its last position.
    setup.locateDevice = [this](std::uint32_t mmsi, const QString&, double lon, double lat) {
        const GeoPosition at = devicePosition(mmsi, lon, lat);
        if (!positionValid(static_cast<float>(at.lon), static_cast<float>(at.lat))) return false;
        if (findTarget(core_->table, mmsi) >= 1) locateStation(mmsi);
        else chartPage_->centreOn(at.lon, at.lat);
        return true;
    };
    setup.deviceDestination = [this](std::uint32_t mmsi, const QString& name, double lon, double lat) {
        const GeoPosition at = devicePosition(mmsi, lon, lat);
        if (!positionValid(static_cast<float>(at.lon), static_cast<float>(at.lat))) return false;
#ifdef CORVANE_HAVE_NAV
        if (nav_ == nullptr) return false;
        nav_->acceptDestination({true, texts_.text("TARGET_QUERY", "Mob_Destination_Name").arg(name), at.lon, at.lat});
        return true;
#else
        return false;
#endif
    };
    alarms_ = new AlarmDesk(std::move(setup), this);
    if (settings_.mobWindowPlaced) {
        alarms_->mobList()->setStoredPlace(QPoint(settings_.mobWindowLeft, settings_.mobWindowTop));
    }
    core_->table.mobDevices = alarms_;
    alarms_->placeIn(mnuView_, mnuConfig_, findChild<QToolBar*>(QStringLiteral("ToolBar")), statusBar());
    connect(alarms_, &AlarmDesk::limitsChanged, this, [this](double cpa, int tcpa) {
        // New limits: every target's danger flag is evaluated again (chart, grid and alarm).
        settings_.cpaLimit = cpa;
        settings_.tcpaLimit = tcpa;
        core_->setLimits(cpa, tcpa);
        updateAllGeometry();
        markAllRows();
        flushViews();
    });
    connect(alarms_, &AlarmDesk::dangerousFirstChanged, this, [this](bool on) {
        gridOrder_->setDangerousFirst(on);
        syncSelectionViews();
    });
    connect(alarms_, &AlarmDesk::friendsChanged, this, [this] {
        markAllRows();
        flushViews();
    });
    alarms_->setMonitoredHandler([this] {
        alarms_->showMonitoredShips(targetCount(), monitoredCount_);
        syncMonitoredCount();
        for (int slot = 1; slot < targetCount(); ++slot) {
            chartPage_->updateMonitoredMark(core_->table, slot);
        }
    });
}

GeoPosition TForm1::devicePosition(std::uint32_t mmsi, double lon, double lat) const {
    // The table holds the latest report; the lists keep a position after the station left it.
    const int slot = findTarget(core_->table, mmsi);
    if (slot >= 1 && slot < targetCount()) {
        const TargetRecord& t = core_->table.slots[static_cast<std::size_t>(slot)];
        if (positionValid(t.longitude, t.latitude) && std::abs(t.latitude) <= 90.0F && std::abs(t.longitude) <= 180.0F) {
            return {t.longitude, t.latitude};
        }
    }
    if (std::abs(lon) <= 180 && std::abs(lat) <= 90) return {lon, lat};
    return {181, 91};
}

void TForm1::locateStation(std::uint32_t mmsi) {
    const int slot = findTarget(core_->table, mmsi);
    if (slot < 1 || slot >= targetCount()) {
        return;  // gone from the table since it was listed
    }
    selectSlot(slot, true, true);
    const TargetRecord& t = core_->table.slots[static_cast<std::size_t>(slot)];
    if (positionValid(t.longitude, t.latitude)) {
        chartPage_->centreOn(t.longitude, t.latitude);
    }
}

}  // namespace corvane
