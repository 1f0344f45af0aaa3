// The target query of the main window: the chart's hover text over a target, and the Target
// Information window opened by a double-click on a target (chart, grid or ship list) or by
// View > Target Information for the selected ship. The main window creates it and refreshes it.
#pragma once
#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class QListWidget;
class QMenu;
class QTableView;
class QWidget;

namespace corvane {

class ChartWidget;
class LangTexts;
class TargetQuery;
class TfrmTargetInfo;
class ValueWords;
struct TargetTable;

struct TargetQuerySetup {
    const TargetTable* table = nullptr;
    const LangTexts* texts = nullptr;
    const ValueWords* words = nullptr;
    QWidget* window = nullptr;              // the main window: parent of the Target Information window
    ChartWidget* chart = nullptr;           // null without a chart
    QTableView* grid = nullptr;             // the ship grid; `gridSlot` gives the slot of a view row
    std::function<int(int row)> gridSlot;
    QListWidget* list = nullptr;            // the ship list: line i is slot i
    std::function<int()> selectedSlot;      // -1: none
    std::function<bool()> ownPositionValid;
    std::function<std::uint32_t()> now;     // the program's clock, seconds
};

class TargetQueryDesk final : public QObject {
    Q_OBJECT
public:
    explicit TargetQueryDesk(TargetQuerySetup setup, QObject* parent = nullptr);
    ~TargetQueryDesk() override;

    void placeIn(QMenu* viewMenu);
    void retranslate();
    // Opens (or moves) the window to the target of a slot (1 .. count - 1; others are ignored).
    void openSlot(int slot);
    // The rows again, when the window is shown (after every view refresh and each main tick).
    void refresh();
    // The chart's hover text over a slot: the symbol's lines and the query lines; empty for none.
    QString hoverText(int slot) const;

    TfrmTargetInfo* window() const { return window_; }
    QAction* menuItem() const { return mnuTargetInfo_; }

private:
    TargetQuerySetup setup_;
    std::unique_ptr<TargetQuery> query_;
    TfrmTargetInfo* window_ = nullptr;
    QAction* mnuTargetInfo_ = nullptr;
};

}  // namespace corvane
