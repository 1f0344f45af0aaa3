// Notices of records that could not be written.
#include "RecordNotices.h"

#include <QStatusBar>

#include "Prompter.h"
#include "texts/LangTexts.h"
#include "widgets/ElidedLabel.h"

namespace corvane {
namespace {
const char* const kSection = "RECORD_WRITES";
}  // namespace

RecordNotices::RecordNotices(const LangTexts& texts, QObject* parent) : QObject(parent), texts_(texts) {}

void RecordNotices::placeIn(QStatusBar* statusBar) {
    field_ = new ElidedLabel(statusBar);
    field_->setObjectName(QStringLiteral("lblRecordWrites"));
    field_->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    // The minimum text sets how narrow the label may be elided; the label stays hidden until show
    // first runs.
    field_->setMinimumText(QStringLiteral("AlarmList.txt could not be written"));
    field_->setMaximumWidth(320);
    field_->setVisible(false);
    statusBar->addPermanentWidget(field_);
}

QString recordFailureText(const LangTexts& texts, const QString& file, WriteCause cause) {
    const char* key = "Write_Error";
    // Causes without their own key, None included, fall back to the Write_Error text; arg places
    // the file name in its placeholder.
    switch (cause) {
    case WriteCause::DiskFull: key = "Disk_Full"; break;
    case WriteCause::ReadOnly: key = "Read_Only"; break;
    case WriteCause::NotAFile: key = "Not_A_File"; break;
    default: break;
    }
    return texts.text(kSection, key).arg(file);
}

bool askRetryWrite(Prompter& prompter, const LangTexts& texts, QWidget* parent, const QString& file,
                   const std::function<WriteCause()>& cause, const std::function<void()>& retry) {
    // Loops until cause() reports None, calling retry after each accepted prompt. It returns true
    // at once when nothing failed and false when the user declines. cause() is read again to build
    // the text.
    while (cause() != WriteCause::None) {
        const QString text = recordFailureText(texts, file, cause()) + QLatin1Char('\n') + texts.text(kSection, "Kept");
        if (!prompter.askRetry(parent, texts.text(kSection, "Retry_Caption"), text)) {
            return false;
        }
        retry();
    }
    return true;
}

void RecordNotices::note(const QString& file, WriteCause cause) {
    // watch_ reports only a change between failing and writing again, so a repeated failure of the
    // same file shows no new notice.
    switch (watch_.note(file.toStdString(), cause)) {
    case WriteWatch::Change::Failed:
        show(recordFailureText(texts_, file, cause) + QLatin1Char(' ') + texts_.text(kSection, "Kept"));
        break;
    case WriteWatch::Change::Recovered:
        show(texts_.text(kSection, "Written_Again").arg(file));
        break;
    case WriteWatch::Change::None: break;
    }
}

void RecordNotices::noteDropped(const QString& file, std::size_t records) {
    // Zero dropped records shows nothing.
    if (records > 0) {
        show(texts_.text(kSection, "Dropped").arg(file).arg(records));
    }
}

QString RecordNotices::statusText() const { return field_ != nullptr ? field_->text() : QString(); }

void RecordNotices::show(const QString& text) {
    // Without placeIn there is no label, but the text is still emitted through said.
    if (field_ != nullptr) {
        field_->setText(text);
        field_->setVisible(true);
    }
    Q_EMIT said(text);
}

}  // namespace corvane
