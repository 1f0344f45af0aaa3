// Message log window.
#include "MessageLogWindow.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include "texts/LangTexts.h"
#include "Prompter.h"

namespace corvane {

TfrmMessageLog::TfrmMessageLog(Prompter& prompter, const LangTexts& texts, QWidget* parent)
    : QDialog(parent), prompter_(prompter), texts_(texts) {
    setObjectName(QStringLiteral("frmMessageLog"));
    setModal(false);
    // The memo is read-only and unwrapped; stretch factor 1 gives it all the extra height above
    // the button row.
    resize(520, 320);
    auto* layout = new QVBoxLayout(this);
    memo_ = new QPlainTextEdit(this);
    memo_->setReadOnly(true);
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(memo_, 1);
    auto* row = new QHBoxLayout;
    cbxEnableLog_ = new QCheckBox(this);
    cbxEnableLog_->setObjectName(QStringLiteral("cbxEnableLog"));
    btnSave_ = new QPushButton(this);
    btnClear_ = new QPushButton(this);
    row->addWidget(cbxEnableLog_);
    row->addStretch(1);
    row->addWidget(btnSave_);
    row->addWidget(btnClear_);
    layout->addLayout(row);
    connect(btnClear_, &QPushButton::clicked, this, &TfrmMessageLog::btnClearClick);
    connect(btnSave_, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    retranslate();
}

bool TfrmMessageLog::logEnabled() const { return cbxEnableLog_->isChecked(); }
void TfrmMessageLog::setLogEnabled(bool on) { cbxEnableLog_->setChecked(on); }

void TfrmMessageLog::appendLine(const QString& line) {
    pending_.append(line);
    // The +1 counts the newline that `flush()` puts between lines. For example, a 10-character
    // line adds 11.
    pendingChars_ += line.size() + 1;
    // Drops the oldest queued lines, each counted in `dropped_`, while either bound is exceeded.
    // At least the newest line always stays, even if it alone is longer than kMaxChars.
    while (pending_.size() > 1 && (pending_.size() > kMaxLines || pendingChars_ > kMaxChars)) {
        pendingChars_ -= pending_.front().size() + 1;
        pending_.removeFirst();
        ++dropped_;
    }
}

void TfrmMessageLog::flush() {
    if (pending_.isEmpty()) {
        return;
    }
    // The whole queue goes in as one append, then the memo is trimmed.
    memo_->appendPlainText(pending_.join(QLatin1Char('\n')));
    pending_.clear();
    pendingChars_ = 0;
    keepWithinBounds();
}

void TfrmMessageLog::keepWithinBounds() {
    QTextDocument* doc = memo_->document();
    const bool over = doc->blockCount() > kMaxLines || doc->characterCount() > kMaxChars;
    // Nothing to do when the memo is inside both bounds and the note already shows the current
    // drop count. A drop made only in the queue still gets here and rewrites the note.
    if (!over && dropped_ == noteCount_) {
        return;
    }
    // The oldest lines go (the old note with them) until three quarters of each bound is left.
    const qsizetype keepChars = kMaxChars / 4 * 3;
    const int keepLines = kMaxLines / 4 * 3;
    int lines = doc->blockCount();
    qsizetype chars = doc->characterCount();
    QTextBlock block = doc->firstBlock();
    bool first = true;
    // The last block is never removed. The old note, when it is the first block, is removed
    // without being counted as dropped. Other blocks are removed only while the memo was over a
    // bound and is still above three quarters of either bound.
    while (block.isValid() && block.next().isValid() &&
           ((first && dropNoteShown_) || (over && (lines > keepLines || chars > keepChars)))) {
        if (!(first && dropNoteShown_)) {
            ++dropped_;
        }
        first = false;
        chars -= block.length();
        --lines;
        block = block.next();
    }
    // Removes everything before the first kept block (an empty selection when nothing was
    // dropped), then writes the new note as the first line.
    QTextCursor cursor(doc);
    cursor.setPosition(0);
    cursor.setPosition(block.position(), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.setPosition(0);
    cursor.insertText(texts_.text("LOG_LIMITS", "Lines_Dropped").arg(dropped_) + QLatin1Char('\n'));
    dropNoteShown_ = true;
    noteCount_ = dropped_;
}

QString TfrmMessageLog::memoText() const { return memo_->toPlainText(); }
// An empty document still has one block, so it is reported as 0 lines.
int TfrmMessageLog::lineCount() const { return memo_->document()->isEmpty() ? 0 : memo_->blockCount(); }

void TfrmMessageLog::btnClearClick() {
    if (prompter_.ask(this, texts_.text("OTHER_MSG", "Warning"), texts_.text("LOG_WINDOW", "Clear_Query"),
                      Prompter::Icon::Warning, false)) {
        // After confirmation, the queue, both counters and the note flag are reset along with the
        // memo, so a later note counts from zero.
        pending_.clear();
        pendingChars_ = 0;
        dropped_ = 0;
        noteCount_ = 0;
        dropNoteShown_ = false;
        memo_->clear();
    }
}

QString TfrmMessageLog::btnSaveClick() {
    // Flushes first so lines still queued are saved too.
    flush();
    const QString path = prompter_.saveFileName(
        this, texts_.text("LOG_WINDOW", "Save"), QString(),
        QStringLiteral("Debug Log File (*.TXT *.txt);;Test Log File (*.PTS *.pts);;GPS Log File (*.PTS *.pts)"),
        QStringLiteral("TXT"));
    // A cancelled dialog, a refused overwrite or a failed open all return an empty path and emit
    // no `saved` signal.
    if (path.isEmpty()) {
        return {};
    }
    if (QFileInfo::exists(path) &&
        !prompter_.ask(this, texts_.text("OTHER_MSG", "Warning"), texts_.text("LOG_WINDOW", "Overwrite_Query"),
                       Prompter::Icon::Warning, true)) {
        return {};
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return {};
    }
    QByteArray bytes = memo_->toPlainText().toUtf8();
    // Lines are written with CRLF endings, and a non-empty log also ends with CRLF. For example,
    // "a\nb" is written as "a\r\nb\r\n".
    bytes.replace("\n", "\r\n");
    if (!bytes.isEmpty()) {
        bytes.append("\r\n");
    }
    file.write(bytes);
    file.close();
    Q_EMIT saved(path);
    return path;
}

void TfrmMessageLog::retranslate() {
    setWindowTitle(texts_.text("LOG_WINDOW", "Message_Log"));
    cbxEnableLog_->setText(texts_.text("LOG_WINDOW", "Enable_Log"));
    btnSave_->setText(texts_.text("LOG_WINDOW", "Save"));
    btnClear_->setText(texts_.text("LOG_WINDOW", "Clear"));
}

}  // namespace corvane
