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
    alarms_ = new AlarmDesk(std::move(setup), this);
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
