// The "Message Log" window: received and replayed lines while "Enable Log" is ticked.
#pragma once
#include <QDialog>
#include <QStringList>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace corvane {

class LangTexts;
class Prompter;

class TfrmMessageLog final : public QDialog {
    Q_OBJECT
public:
    // The memo keeps the newest lines only, so a long session or a flood of long lines cannot
    // exhaust memory: at most this many lines and characters. Beyond either, the oldest lines are
    // dropped (down to three quarters, so dropping is rare) and the first line says how many.
    static constexpr int kMaxLines = 20000;
    static constexpr qsizetype kMaxChars = qsizetype{2} * 1024 * 1024;

    TfrmMessageLog(Prompter& prompter, const LangTexts& texts, QWidget* parent = nullptr);

    bool logEnabled() const;
    void setLogEnabled(bool on);
    // Queues a line; queued lines reach the memo at the next flush() (the main window flushes
    // with its view refresh, so a fast stream appends in batches).
    void appendLine(const QString& line);
    void flush();
    long long droppedLines() const { return dropped_; }
    QString memoText() const;
    int lineCount() const;

    void btnClearClick();
    // Returns the path written, or an empty string.
    QString btnSaveClick();
    void retranslate();

Q_SIGNALS:
    // The saved file becomes the replay path.
    void saved(const QString& path);

private:
    Prompter& prompter_;
    const LangTexts& texts_;
    QPlainTextEdit* memo_ = nullptr;
    QCheckBox* cbxEnableLog_ = nullptr;
    QPushButton* btnSave_ = nullptr;
    QPushButton* btnClear_ = nullptr;
    void keepWithinBounds();

    QStringList pending_;
    qsizetype pendingChars_ = 0;
    long long dropped_ = 0;      // lines dropped since the log was cleared
    long long noteCount_ = 0;    // the count the drop note shows
    bool dropNoteShown_ = false; // the memo's first line is the drop note
};

}  // namespace corvane
