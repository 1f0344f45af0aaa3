// Wiring of the target query: hover text, double-clicks and the menu item.
#include "TargetQueryDesk.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QTableView>

#include "TargetInfoWindow.h"
#include "TargetQuery.h"
#include "TargetTable.h"
#include "chart/ChartWidget.h"
#include "chart/TargetSymbols.h"
#include "texts/LangTexts.h"

namespace corvane {

// The query and the window are built first; the chart, grid and list are optional, and a null one
// is simply not wired.
TargetQueryDesk::TargetQueryDesk(TargetQuerySetup setup, QObject* parent)
    : QObject(parent), setup_(std::move(setup)), query_(std::make_unique<TargetQuery>(*setup_.texts, *setup_.words)) {
    // The window is parented to setup_.window, so Qt deletes it along with that widget.
    window_ = new TfrmTargetInfo(*setup_.table, *query_, *setup_.texts, setup_.window);
    if (setup_.chart != nullptr) {
        // The chart asks for a tooltip by slot; slots outside the table get an empty text.
        setup_.chart->setToolTipProvider([this](int slot) { return hoverText(slot); });
        connect(setup_.chart, &ChartWidget::symbolDoubleClicked, this, &TargetQueryDesk::openSlot);
    }
    if (setup_.grid != nullptr) {
        connect(setup_.grid, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
            // A grid row is not a slot: gridSlot maps it, and without a gridSlot a double click
            // does nothing.
            if (index.isValid() && setup_.gridSlot) openSlot(setup_.gridSlot(index.row()));
        });
    }
    if (setup_.list != nullptr) {
        connect(setup_.list, &QListWidget::itemDoubleClicked, this,
                [this](QListWidgetItem* item) { openSlot(setup_.list->row(item)); });
    }
}

TargetQueryDesk::~TargetQueryDesk() = default;

void TargetQueryDesk::placeIn(QMenu* viewMenu) {
    mnuTargetInfo_ = viewMenu->addAction(QString());
    mnuTargetInfo_->setObjectName(QStringLiteral("mnuTargetInfo"));
    mnuTargetInfo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    connect(mnuTargetInfo_, &QAction::triggered, this, [this] {
        // Without a selectedSlot callback the menu item does nothing.
        if (setup_.selectedSlot) openSlot(setup_.selectedSlot());
    });
    retranslate();
}

void TargetQueryDesk::retranslate() {
    if (mnuTargetInfo_ != nullptr) mnuTargetInfo_->setText(setup_.texts->text("TARGET_QUERY", "Menu"));
    window_->retranslate();
}

void TargetQueryDesk::openSlot(int slot) {
    // The same slot range as the window: slot 0 and slots at or beyond count are ignored.
    if (slot < 1 || static_cast<std::size_t>(slot) >= setup_.table->count) return;
    const TargetRecord& t = setup_.table->slots[static_cast<std::size_t>(slot)];
    // Only the MMSI is passed, so the window keeps following the target when its slot changes.
    window_->showTarget(t.mmsi, {setup_.ownPositionValid(), setup_.now()});
}

void TargetQueryDesk::refresh() {
    // A hidden window is not refreshed; showTarget fills it when it is opened.
    if (window_->isVisible()) window_->refresh({setup_.ownPositionValid(), setup_.now()});
}

QString TargetQueryDesk::hoverText(int slot) const {
    if (slot < 1 || static_cast<std::size_t>(slot) >= setup_.table->count) return {};
    const TargetRecord& t = setup_.table->slots[static_cast<std::size_t>(slot)];
    // The chart's own symbol tooltip comes first, then the query lines.
    return SymbolToolTip(t) + QLatin1Char('\n') + query_->hoverLines(t, slot, setup_.ownPositionValid(), setup_.now());
}

}  // namespace corvane
