// The windows of the collision alarms, friend ships and monitored ships, and the alert boxes of the
// audible CPA alarm and of distress devices heard that are not the own crew's.
#pragma once
#include <QDialog>

#include <cstdint>
#include <vector>

class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QDoubleSpinBox;
class QSpinBox;
class QTableWidget;
class QTableWidgetItem;

namespace corvane {

class FriendList;
class LangTexts;
class Prompter;
struct FriendRow;
struct TargetTable;

// "CPA/TCPA Setting": CPA 0.0 to 100.0 nm with one decimal, TCPA 0 to 100 min, OK and Cancel.
class TfrmCpaTcpaSetting final : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCpaTcpaSetting(const LangTexts& texts, QWidget* parent = nullptr);
    void setLimits(double cpa, int tcpa);
    double cpa() const;
    int tcpa() const;
    QDoubleSpinBox* cpaEdit() const { return spnCpa_; }
    QSpinBox* tcpaEdit() const { return spnTcpa_; }

private:
    QDoubleSpinBox* spnCpa_ = nullptr;
    QSpinBox* spnTcpa_ = nullptr;
};

// "Friend Ship List": 256 rows of MMSI, two names and the FRIEND cell.
class TfrmFriendShipList final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kRows = 256;
    enum Column { colNo = 0, colMmsi, colEnglish, colLocal, colFriend };
    TfrmFriendShipList(const LangTexts& texts, QWidget* parent = nullptr);
    void fill(const FriendList& list);
    std::vector<FriendRow> rows() const;
    QTableWidget* grid() const { return grid_; }
    // Types into a cell as the user would (the cell rules then apply).
    void setCell(int row, int column, const QString& text);
    QString cell(int row, int column) const;

private:
    void cellEdited(QTableWidgetItem* item);
    QTableWidget* grid_ = nullptr;
    bool filling_ = false;
};

// "Monitored Ship List": the monitored targets, with Delete.
class TfrmMonitoredShipList final : public QDialog {
    Q_OBJECT
public:
    TfrmMonitoredShipList(TargetTable& table, const LangTexts& texts, Prompter& prompter, QWidget* parent = nullptr);
    // Lists the monitored slots 1 .. symbols-1.
    void rebuild(int symbols, int monitoredCount);
    void btnDeleteClick();
    QTableWidget* grid() const { return grid_; }
    int monitoredCount() const { return count_; }

private:
    TargetTable& table_;
    const LangTexts& texts_;
    Prompter& prompter_;
    int symbols_ = 0;
    int count_ = 0;
    QTableWidget* grid_ = nullptr;
    QPushButton* btnDelete_ = nullptr;
};

// An always-on-top alert listing what waits for the operator, with Acknowledge.
class TfrmAlarmAlert final : public QDialog {
    Q_OBJECT
public:
    TfrmAlarmAlert(const QString& objectName, QWidget* parent = nullptr);
    void setTexts(const QString& caption, const QString& title, const QString& button);
    void setLines(const QStringList& lines);
    QStringList lines() const;
    QPushButton* acknowledgeButton() const { return btnAcknowledge_; }
    // A button of the alert's own beside Acknowledge (Locate, Set as Destination).
    QPushButton* addButton(const QString& objectName);
    // The line chosen (the only one when there is one), -1 for none.
    int currentLine() const;
    void selectLine(int line);

Q_SIGNALS:
    void acknowledged();

private:
    QHBoxLayout* buttons_ = nullptr;
    QLabel* lblTitle_ = nullptr;
    QListWidget* lstItems_ = nullptr;
    QPushButton* btnAcknowledge_ = nullptr;
};

}  // namespace corvane
