// The "Auto Saving Window": where recordings go, how often a new file starts, and when.
#pragma once
#include <QDateTime>
#include <QDialog>

#include <functional>

#include "Recorder.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimeEdit;

namespace corvane {

class LangTexts;
class Prompter;

class TfrmAutoSaving final : public QDialog {
    Q_OBJECT
public:
    TfrmAutoSaving(Prompter& prompter, const LangTexts& texts, std::function<QDateTime()> clock,
                   QWidget* parent = nullptr);

    // The default file prefix (data folder + "FileName").
    void setDefaultPath(const QString& path);
    // Validation code of the current fields (0 valid, 1..5 see validateRecordingSchedule).
    int validate();
    // OK: true when the schedule was accepted (the window then closes).
    bool btnOkClick();
    // After an accepted OK.
    bool enabledTicked() const;
    RecordingSchedule schedule() const;
    // The start fields show the start of the open recording file.
    void showFileStart(const QDateTime& start);

    QLineEdit* pathEdit() const { return edtPath_; }
    QComboBox* periodBox() const { return cbxPeriod_; }
    QCheckBox* nowBox() const { return cbxNow_; }
    QCheckBox* foreverBox() const { return cbxForever_; }
    QCheckBox* enabledBox() const { return cbxEnabled_; }
    QDateEdit* startDate() const { return dtpStartDate_; }
    QTimeEdit* startTime() const { return dtpStartTime_; }
    QDateEdit* endDate() const { return dtpEndDate_; }
    QTimeEdit* endTime() const { return dtpEndTime_; }
    QString summary() const;
    void retranslate();

Q_SIGNALS:
    void scheduleAccepted(const RecordingSchedule& schedule);

private:
    void browse();

    Prompter& prompter_;
    const LangTexts& texts_;
    std::function<QDateTime()> clock_;
    QLineEdit* edtPath_ = nullptr;
    QPushButton* btnBrowse_ = nullptr;
    QComboBox* cbxPeriod_ = nullptr;
    QDateEdit* dtpStartDate_ = nullptr;
    QTimeEdit* dtpStartTime_ = nullptr;
    QCheckBox* cbxNow_ = nullptr;
    QDateEdit* dtpEndDate_ = nullptr;
    QTimeEdit* dtpEndTime_ = nullptr;
    QCheckBox* cbxForever_ = nullptr;
    QCheckBox* cbxEnabled_ = nullptr;
    QPushButton* btnOk_ = nullptr;
    QPushButton* btnCancel_ = nullptr;
    QLabel* lblPath_ = nullptr;
    QLabel* lblRepeat_ = nullptr;
    QLabel* lblStart_ = nullptr;
    QLabel* lblTill_ = nullptr;
    QLabel* lblSummary_ = nullptr;
    int code_ = 0;
};

}  // namespace corvane
