// What the viewer says when a record (a safety event, a marker, a track point, a list) cannot be
// written: once per file and cause, in the status bar and the message log, and once more when the
// file takes what was kept for it. What could not be written stays in memory with its owner.
#pragma once
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstddef>
#include <functional>

#include "WriteBacklog.h"

class QStatusBar;
class QWidget;

namespace corvane {

class ElidedLabel;
class LangTexts;

// "<file> could not be written: <cause>." in the language in use.
QString recordFailureText(const LangTexts& texts, const QString& file, WriteCause cause);

// Asks Retry/Cancel while `stillFailing` says the write of `file` failed, calling `retry` after each
// Retry; true when it was written in the end. A Cancel leaves it kept in memory.
class Prompter;
bool askRetryWrite(Prompter& prompter, const LangTexts& texts, QWidget* parent, const QString& file,
                   const std::function<WriteCause()>& cause, const std::function<void()>& retry);

class RecordNotices final : public QObject {
    Q_OBJECT
public:
    explicit RecordNotices(const LangTexts& texts, QObject* parent = nullptr);

    // Its status-bar field (empty while every file is written).
    void placeIn(QStatusBar* statusBar);
    // The outcome of writing `file` (its name as shown): a new cause of failure, or the first
    // success after one, is said.
    void note(const QString& file, WriteCause cause);
    // Records of `file` dropped unwritten because the memory kept for them was full.
    void noteDropped(const QString& file, std::size_t records);
    bool failing(const QString& file) const { return watch_.failing(file.toStdString()); }
    QString statusText() const;

Q_SIGNALS:
    // Each notice, for the message log.
    void said(const QString& text);

private:
    void show(const QString& text);

    const LangTexts& texts_;
    WriteWatch watch_;
    QPointer<ElidedLabel> field_;
};

}  // namespace corvane
