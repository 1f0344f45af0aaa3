// The AIS MOB list window: the own crew's MOB devices, their alarm (red rows, blinking text,
// looping sound until Silence), ageing after 18 minutes, and add, edit, delete and header sorting.
#pragma once
#include <QDateTime>
#include <QWidget>

#include <filesystem>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTableWidget;
class QTimer;

namespace corvane {

class ClassAlertSound;
class LangTexts;
class MobDeviceTable;
class Prompter;
class TfrmAISMOBDeviceEdit;

inline constexpr const char* kMobAlarmSound = "AIS MOB ALARM";

class TfrmAISMOBList final : public QWidget {
    Q_OBJECT
public:
    TfrmAISMOBList(MobDeviceTable& table, ClassAlertSound& sounds, const LangTexts& texts, Prompter& prompter,
                   std::function<QDateTime()> clock, QWidget* parent = nullptr);

    void setFilePath(const std::filesystem::path& path) { path_ = path; }
    void setLanguage(int language) { language_ = language; }
    // Loads AIS_MOB_List.csv and fills the grid.
    // False when the file is there but could not be read completely.
    bool load();
    QString filePath() const { return QString::fromStdString(path_.string()); }
    bool save();
    // The list window's one-second step: ageing, re-sort, alarm and blinking.
    void TimerTick();
    // A report changed the table: a device became active (re-sort mark) or row `record` changed.
    void deviceChanged(bool becameActive, int record);

    void btnAddClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnConfirmClick();  // Silence
    // A mouse release on the header of `column`: sorts the rows when no device is active.
    void headerClicked(int column);
    void selectRow(int row);
    void retranslate();
    // Rewrites every grid row from the table.
    void rebuildGrid();

    QTableWidget* grid() const { return StringGrid_MOBList; }
    TfrmAISMOBDeviceEdit* deviceDialog() const { return frmAISMOBDeviceEdit_; }
    int activeRows() const { return activeRows_; }
    bool alertTextVisible() const;
    bool infoPanelVisible() const;
    QString cell(int row, int column) const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void writeRow(int row);
    void paintRow(int row);
    void applySelectionRule();
    int currentRow() const;
    void placeButtons();
    void fitColumns();
    void fitWidth();

    MobDeviceTable& table_;
    ClassAlertSound& sounds_;
    const LangTexts& texts_;
    Prompter& prompter_;
    std::function<QDateTime()> clock_;
    std::filesystem::path path_;
    int language_ = 0;
    int ticks_ = 0;
    int activeRows_ = 0;
    int lastActiveCount_ = 0;
    bool resort_ = false;
    bool placed_ = false;

    QWidget* pnlInfo_ = nullptr;
    QLabel* lblAlert_ = nullptr;
    QWidget* pnlButtons_ = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnEdit = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnConfirm = nullptr;
    QMenu* popup_ = nullptr;
    QAction* menuAdd = nullptr;
    QAction* menuEdit = nullptr;
    QAction* menuDelete = nullptr;
    QAction* menuConfirm = nullptr;
    QTableWidget* StringGrid_MOBList = nullptr;
    TfrmAISMOBDeviceEdit* frmAISMOBDeviceEdit_ = nullptr;
};

}  // namespace corvane
