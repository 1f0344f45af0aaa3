// The AIS MOB list window: the own crew's MOB devices, their alarm (red rows, blinking text,
// looping sound until Silence), ageing after 18 minutes, and add, edit, delete and header sorting.
#pragma once
#include <QDateTime>
#include <QWidget>

#include <QPoint>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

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
    // Locate and Set as Destination of the selected device: its last reported position goes to
    // the main window; a device that has reported none is said so.
    void btnLocateClick();
    void btnDestinationClick();
    // Where the operator put the window in an earlier run (frame position): used at the first
    // showing, kept fully on the screen. The place in this run, once shown.
    void setStoredPlace(QPoint framePosition) { storedPlace_ = framePosition; }
    std::optional<QPoint> userPlace() const;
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
    QPushButton* locateButton() const { return btnLocate; }
    QPushButton* destinationButton() const { return btnDestination; }

    // The main window's Locate and Set as Destination for a device: its MMSI, name and the last
    // position the list holds (181/91 when none); false when no position is known anywhere.
    using DeviceAction = std::function<bool(std::uint32_t mmsi, const QString& name, double lon, double lat)>;
    void setDeviceActions(DeviceAction locate, DeviceAction destination) {
        locate_ = std::move(locate);
        destination_ = std::move(destination);
    }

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
    QPushButton* btnLocate = nullptr;
    QPushButton* btnDestination = nullptr;
    QMenu* popup_ = nullptr;
    QAction* menuLocate = nullptr;
    QAction* menuDestination = nullptr;
    std::optional<QPoint> storedPlace_;
    DeviceAction locate_;
    DeviceAction destination_;
    void deviceAction(const DeviceAction& action);
    QAction* menuAdd = nullptr;
    QAction* menuEdit = nullptr;
    QAction* menuDelete = nullptr;
    QAction* menuConfirm = nullptr;
    QTableWidget* StringGrid_MOBList = nullptr;
    TfrmAISMOBDeviceEdit* frmAISMOBDeviceEdit_ = nullptr;
};

}  // namespace corvane
