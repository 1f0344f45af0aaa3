// Chart Calibration dialog and the shift it stores.
#include "TfrmChartCalibration.h"

#include "texts/LangTexts.h"
#include "Prompter.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace corvane {

// Allows digits, one '.' and one '-' in any position. Any other character, or a second point or
// minus, returns lastAccepted whole. So "1.2.3" is refused, while "1-2" passes here and is
// rejected later by calibrationValue.
QString filterCalibrationText(const QString& text, const QString& lastAccepted) {
    bool point = false;
    bool minus = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('.') && !point) point = true;
        else if (c == QLatin1Char('-') && !minus) minus = true;
        else if (c < QLatin1Char('0') || c > QLatin1Char('9')) return lastAccepted;
    }
    return text;
}

bool calibrationValue(const QString& text, double& value) {
    // Blank or whitespace-only text counts as 0, so an empty edit is a valid zero shift.
    const QString t = text.trimmed().isEmpty() ? QStringLiteral("0") : text.trimmed();
    bool ok = false;
    const double v = t.toDouble(&ok);   // C locale: the point is the decimal sign
    // Values that are not numbers, infinite, or outside ±kCalibrationLimit fail, and `value` is
    // then left unchanged.
    if (!ok || !std::isfinite(v) || v > kCalibrationLimit || v < -kCalibrationLimit) return false;
    value = v;
    return true;
}

CalibrationShift effectiveCalibration(bool active, const QString& latText, const QString& lonText) {
    CalibrationShift s;
    s.enabled = active;
    if (!active) return s;
    // Each axis falls back to 0 on its own, so a bad latitude text does not cancel a valid
    // longitude shift.
    if (!calibrationValue(latText, s.lat)) s.lat = 0;
    if (!calibrationValue(lonText, s.lon)) s.lon = 0;
    return s;
}

TfrmChartCalibration::TfrmChartCalibration(Prompter& prompter, const LangTexts& texts, QWidget* parent)
    : QDialog(parent), prompter_(prompter), texts_(texts), enable_(new QCheckBox(this)), lat_(new QLineEdit(this)),
      lon_(new QLineEdit(this)), latLabel_(new QLabel(this)), lonLabel_(new QLabel(this)), note_(new QLabel(this)) {
    setObjectName(QStringLiteral("frmChartCalibration"));
    enable_->setObjectName(QStringLiteral("cbxEnable"));
    lat_->setObjectName(QStringLiteral("edtLat"));
    lon_->setObjectName(QStringLiteral("edtLon"));
    auto* ok = new QPushButton(this);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    auto* grid = new QGridLayout();
    grid->addWidget(latLabel_, 0, 0);
    grid->addWidget(lat_, 0, 1);
    grid->addWidget(lonLabel_, 1, 0);
    grid->addWidget(lon_, 1, 1);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(enable_);
    layout->addLayout(grid);
    layout->addWidget(note_);
    layout->addLayout(buttons);
    connect(enable_, &QCheckBox::toggled, this, [this](bool on) {
        lat_->setEnabled(on);
        lon_->setEnabled(on);
    });
    // textEdited fires only on typing, not on setText, so the setText inside filter does not start
    // the filter again.
    connect(lat_, &QLineEdit::textEdited, this, [this] { filter(lat_, lastLat_); });
    connect(lon_, &QLineEdit::textEdited, this, [this] { filter(lon_, lastLon_); });
    connect(ok, &QPushButton::clicked, this, &TfrmChartCalibration::btnOkClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    retranslate();
    // This loads the default state_ into the controls, which sets the edit texts, the last
    // accepted copies and the enabled state together.
    setState(state_);
}

void TfrmChartCalibration::retranslate() {
    setWindowTitle(texts_.text("CHART_CALIBRATION", "Chart_Calibration"));
    enable_->setText(texts_.text("CHART_CALIBRATION", "Enable"));
    latLabel_->setText(texts_.text("CHART_CALIBRATION", "Latitude"));
    lonLabel_->setText(texts_.text("CHART_CALIBRATION", "Longitude"));
    note_->setText(texts_.text("CHART_CALIBRATION", "Note"));
    // Finds the buttons by the object names set in the constructor, so renaming them there breaks
    // this lookup.
    findChild<QPushButton*>(QStringLiteral("btnOk"))->setText(texts_.text("CHART_CALIBRATION", "OK"));
    findChild<QPushButton*>(QStringLiteral("btnCancel"))->setText(texts_.text("CHART_CALIBRATION", "Cancel"));
}

void TfrmChartCalibration::filter(QLineEdit* edit, QString& last) {
    const QString text = filterCalibrationText(edit->text(), last);
    if (text != edit->text()) edit->setText(text);
    last = text;
    // The cursor goes to the end because a refused keystroke puts back the last accepted text,
    // which may be shorter than what was typed.
    edit->setCursorPosition(static_cast<int>(text.size()));
}

void TfrmChartCalibration::setState(const CalibrationState& s) {
    state_ = s;
    enable_->setChecked(s.enabled);
    lat_->setText(s.latitude);
    lon_->setText(s.longitude);
    // The last accepted copies are reset with the texts, so the filter returns to the loaded value
    // and not to an older edit.
    lastLat_ = s.latitude;
    lastLon_ = s.longitude;
    lat_->setEnabled(s.enabled);
    lon_->setEnabled(s.enabled);
}

void TfrmChartCalibration::btnOkClick() {
    // Empty edits are written as "0" before checking, so the stored state holds "0" and not an
    // empty string.
    if (lat_->text().isEmpty()) lat_->setText(QStringLiteral("0"));
    if (lon_->text().isEmpty()) lon_->setText(QStringLiteral("0"));
    double lat = 0, lon = 0;
    // If either axis is out of range, a warning is shown and the dialog stays open with state_
    // unchanged.
    if (!calibrationValue(lat_->text(), lat) || !calibrationValue(lon_->text(), lon)) {
        prompter_.tell(this, texts_.text("CHART_CALIBRATION", "Chart_Calibration"),
                       texts_.text("CHART_CALIBRATION", "ExceedingRangeMsg"), Prompter::Icon::Warning);
        return;
    }
    // The state keeps the texts as typed, not the parsed numbers; effectiveCalibration parses them
    // again when the shift is needed.
    state_ = CalibrationState{enable_->isChecked(), lat_->text(), lon_->text()};
    accept();
}

}  // namespace corvane
