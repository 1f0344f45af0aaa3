// Auto saving window: the recording schedule and its check.
#include "AutoSavingWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>

#include <algorithm>

#include "texts/LangTexts.h"
#include "Prompter.h"

namespace corvane {

// The dialog keeps references to the prompter and the texts, so both must outlive it. clock_ is
// its only source of the current time: for the first field values, for each validation and for
// schedule().
TfrmAutoSaving::TfrmAutoSaving(Prompter& prompter, const LangTexts& texts, std::function<QDateTime()> clock,
                               QWidget* parent)
    : QDialog(parent), prompter_(prompter), texts_(texts), clock_(std::move(clock)) {
    setObjectName(QStringLiteral("frmAutoSaving"));
    auto* grid = new QGridLayout(this);
    lblPath_ = new QLabel(this);
    edtPath_ = new QLineEdit(this);
    btnBrowse_ = new QPushButton(this);
    grid->addWidget(lblPath_, 0, 0);
    grid->addWidget(edtPath_, 0, 1, 1, 3);
    grid->addWidget(btnBrowse_, 0, 4);
    lblRepeat_ = new QLabel(this);
    cbxPeriod_ = new QComboBox(this);
    // Seven empty items match the seven entries of kRecordingPeriods; retranslate fills their
    // texts and must keep the same count.
    for (int i = 0; i < 7; ++i) {
        cbxPeriod_->addItem(QString());
    }
    // In schedule() this index maps to kRecordingPeriods[6], 86400 seconds.
    cbxPeriod_->setCurrentIndex(6);  // "1 day"
    grid->addWidget(lblRepeat_, 1, 0);
    grid->addWidget(cbxPeriod_, 1, 1);
    lblStart_ = new QLabel(this);
    dtpStartDate_ = new QDateEdit(this);
    dtpStartDate_->setCalendarPopup(true);
    dtpStartTime_ = new QTimeEdit(this);
    dtpStartTime_->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    cbxNow_ = new QCheckBox(this);
    grid->addWidget(lblStart_, 2, 0);
    grid->addWidget(dtpStartDate_, 2, 1);
    grid->addWidget(dtpStartTime_, 2, 2);
    grid->addWidget(cbxNow_, 2, 3);
    lblTill_ = new QLabel(this);
    dtpEndDate_ = new QDateEdit(this);
    dtpEndDate_->setCalendarPopup(true);
    dtpEndTime_ = new QTimeEdit(this);
    dtpEndTime_->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    cbxForever_ = new QCheckBox(this);
    grid->addWidget(lblTill_, 3, 0);
    grid->addWidget(dtpEndDate_, 3, 1);
    grid->addWidget(dtpEndTime_, 3, 2);
    grid->addWidget(cbxForever_, 3, 3);
    cbxEnabled_ = new QCheckBox(this);
    grid->addWidget(cbxEnabled_, 4, 0);
    lblSummary_ = new QLabel(this);
    lblSummary_->setObjectName(QStringLiteral("lblSummary"));
    grid->addWidget(lblSummary_, 5, 0, 1, 5);
    auto* buttons = new QHBoxLayout;
    btnOk_ = new QPushButton(this);
    btnCancel_ = new QPushButton(this);
    buttons->addStretch(1);
    buttons->addWidget(btnOk_);
    buttons->addWidget(btnCancel_);
    grid->addLayout(buttons, 6, 0, 1, 5);

    // Start today and now, end tomorrow at the same time.
    const QDateTime now = clock_();
    // These sets run before the connections below, so they trigger no validate; the first summary
    // comes from the retranslate call at the end.
    dtpStartDate_->setDate(now.date());
    dtpStartTime_->setTime(now.time());
    dtpEndDate_->setDate(now.date().addDays(1));
    dtpEndTime_->setTime(now.time());

    connect(btnBrowse_, &QPushButton::clicked, this, &TfrmAutoSaving::browse);
    connect(btnOk_, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
    // Every field that validateRecordingSchedule reads re-runs validate on change, so the summary
    // follows the fields; the period and Enabled boxes are not part of the check and are not
    // connected.
    connect(edtPath_, &QLineEdit::textChanged, this, [this] { validate(); });
    connect(dtpStartDate_, &QDateEdit::dateChanged, this, [this] { validate(); });
    connect(dtpEndDate_, &QDateEdit::dateChanged, this, [this] { validate(); });
    connect(dtpStartTime_, &QTimeEdit::timeChanged, this, [this] { validate(); });
    connect(dtpEndTime_, &QTimeEdit::timeChanged, this, [this] { validate(); });
    connect(cbxNow_, &QCheckBox::toggled, this, [this] { validate(); });
    connect(cbxForever_, &QCheckBox::toggled, this, [this] { validate(); });
    retranslate();
}

void TfrmAutoSaving::setDefaultPath(const QString& path) { edtPath_->setText(path); }

int TfrmAutoSaving::validate() {
    // The start and end join the separate date and time editors; with Now ticked, the check uses
    // the clock's time instead of the start.
    const QDateTime start(dtpStartDate_->date(), dtpStartTime_->time());
    const QDateTime end(dtpEndDate_->date(), dtpEndTime_->time());
    code_ = validateRecordingSchedule(cbxForever_->isChecked(), cbxNow_->isChecked(), clock_(), start, end,
                                      edtPath_->text());
    // Code 0 clears the red style; any other code picks its text by key, so code 2 looks up
    // "Status2".
    if (code_ == 0) {
        lblSummary_->setStyleSheet(QString());
        lblSummary_->setText(texts_.text("AUTOSAVING_WINDOW", "StatusSucess"));
    } else {
        lblSummary_->setStyleSheet(QStringLiteral("color: red;"));
        const QByteArray key = "Status" + QByteArray::number(code_);
        lblSummary_->setText(texts_.text("AUTOSAVING_WINDOW", key.constData()));
    }
    return code_;
}

QString TfrmAutoSaving::summary() const { return lblSummary_->text(); }

bool TfrmAutoSaving::btnOkClick() {
    // OK checks again against the clock at that moment rather than reusing the stored code_.
    if (validate() != 0) {
        prompter_.tell(this, texts_.text("AUTOSAVING_WINDOW", "Caption"),
                       texts_.text("AUTOSAVING_WINDOW", "ShowMessage2"), Prompter::Icon::Warning);
        return false;
    }
    // With Enabled unticked, the schedule is accepted only after the user confirms the warning;
    // declining leaves the dialog open.
    if (!cbxEnabled_->isChecked() &&
        !prompter_.ask(this, texts_.text("AUTOSAVING_WINDOW", "ShowTitle1"),
                       texts_.text("AUTOSAVING_WINDOW", "ShowMessage1"), Prompter::Icon::Warning, false)) {
        return false;
    }
    // A failed check or a declined warning returns earlier, so scheduleAccepted is only emitted
    // for a schedule that passed validation.
    Q_EMIT scheduleAccepted(schedule());
    accept();
    return true;
}

bool TfrmAutoSaving::enabledTicked() const { return cbxEnabled_->isChecked(); }

RecordingSchedule TfrmAutoSaving::schedule() const {
    RecordingSchedule s;
    s.prefix = edtPath_->text();
    // The clamp keeps an index of -1 or beyond 6 inside the table; index 2, for example, gives
    // 3600 seconds.
    s.periodSeconds = kRecordingPeriods[std::clamp(cbxPeriod_->currentIndex(), 0, 6)];
    const QDateTime now = clock_();
    // Now takes the clock when schedule() is called, not the time shown in the start editors.
    if (cbxNow_->isChecked()) {
        s.startDate = now.date();
        s.startTime = now.time();
    } else {
        s.startDate = dtpStartDate_->date();
        s.startTime = dtpStartTime_->time();
    }
    // Forever replaces the end with the fixed far end from recordingForever, whatever the end
    // editors show.
    if (cbxForever_->isChecked()) {
        const QDateTime end = recordingForever();
        s.endDate = end.date();
        s.endTime = end.time();
    } else {
        s.endDate = dtpEndDate_->date();
        s.endTime = dtpEndTime_->time();
    }
    return s;
}

void TfrmAutoSaving::showFileStart(const QDateTime& start) {
    // The blockers keep validate from running on these two sets, so the summary is not refreshed
    // by them, and no check sees the new date paired with the old time.
    const QSignalBlocker b1(dtpStartDate_);
    const QSignalBlocker b2(dtpStartTime_);
    dtpStartDate_->setDate(start.date());
    dtpStartTime_->setTime(start.time());
}

void TfrmAutoSaving::browse() {
    const QString path = prompter_.saveFileName(this, texts_.text("AUTOSAVING_WINDOW", "Caption"), edtPath_->text(),
                                                QStringLiteral("Text Log (*.TXT *.txt)"), QStringLiteral("TXT"));
    // An empty result leaves the path unchanged; a chosen path re-runs validate through
    // textChanged.
    if (!path.isEmpty()) {
        edtPath_->setText(path);
    }
}

void TfrmAutoSaving::retranslate() {
    setWindowTitle(texts_.text("AUTOSAVING_WINDOW", "Caption"));
    lblPath_->setText(texts_.text("AUTOSAVING_WINDOW", "File_Path"));
    btnBrowse_->setText(texts_.text("AUTOSAVING_WINDOW", "Browse"));
    lblRepeat_->setText(texts_.text("AUTOSAVING_WINDOW", "Repeat"));
    lblStart_->setText(texts_.text("AUTOSAVING_WINDOW", "Start"));
    cbxNow_->setText(texts_.text("AUTOSAVING_WINDOW", "Now"));
    lblTill_->setText(texts_.text("AUTOSAVING_WINDOW", "Till"));
    cbxForever_->setText(texts_.text("AUTOSAVING_WINDOW", "Forever"));
    cbxEnabled_->setText(texts_.text("AUTOSAVING_WINDOW", "Enabled"));
    btnOk_->setText(texts_.text("AUTOSAVING_WINDOW", "OK"));
    btnCancel_->setText(texts_.text("AUTOSAVING_WINDOW", "Cancel"));
    // Item i takes the text whose key ends in i + 1, so the keys run 1 to 7 for indices 0 to 6.
    for (int i = 0; i < 7; ++i) {
        const QByteArray key = "Perdioc" + QByteArray::number(i + 1);
        cbxPeriod_->setItemText(i, texts_.text("AUTOSAVING_WINDOW", key.constData()));
    }
    // validate re-fills the summary in the current language.
    validate();
}

}  // namespace corvane
