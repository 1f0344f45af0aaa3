// "Target Information": a non-modal window with the rows of one target (TargetQuery). It follows
// the target by its MMSI at every refresh, says when the target is lost or has gone from the table,
// and never takes the keyboard from the window the operator works in.
#pragma once
#include <QDialog>

#include <cstdint>

class QLabel;
class QPushButton;
class QTableWidget;

namespace corvane {

class LangTexts;
class TargetQuery;
struct TargetTable;

class TfrmTargetInfo final : public QDialog {
    Q_OBJECT
public:
    struct Context {
        bool ownPositionValid = false;
        std::uint32_t now = 0;
    };
    TfrmTargetInfo(const TargetTable& table, const TargetQuery& query, const LangTexts& texts, QWidget* parent = nullptr);

    // Shows the window for a station and fills it.
    void showTarget(std::uint32_t mmsi, const Context& context);
    // Fills the rows again from the table (the main window's refresh and tick).
    void refresh(const Context& context);
    void retranslate();

    std::uint32_t mmsi() const { return mmsi_; }
    bool gone() const { return gone_; }
    QTableWidget* grid() const { return grid_; }
    QLabel* stateLabel() const { return lblState_; }
    // The value of the row with this key (TargetQuery::kRowKeys), empty for an unknown key.
    QString value(const char* key) const;

private:
    void fitGrid();
    const TargetTable& table_;
    const TargetQuery& query_;
    const LangTexts& texts_;
    std::uint32_t mmsi_ = 0;
    int lastSlot_ = -1;
    bool gone_ = false;
    Context last_;
    QLabel* lblState_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QPushButton* btnClose_ = nullptr;
};

}  // namespace corvane
