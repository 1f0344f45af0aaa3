// The file a replay reads: lines of at most 199 characters, each handed on with CR LF.
#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>

namespace corvane {

class ReplayFile {
public:
    static constexpr qint64 kMaxLine = 199;

    bool open(const QString& path);
    bool isOpen() const { return file_.isOpen(); }
    void close() { file_.close(); }
    QString path() const { return file_.fileName(); }

    // The next line as read (at most 199 characters, its line end included when it had one);
    // nothing at the end of the file or when no line can be read.
    std::optional<QByteArray> readLine();

    // The form handed to processLine: a line ending in CR LF stays; a line ending in LF alone
    // gets CR LF in its place; a line without any line end (the last line of a file, or a piece
    // of an over-long line) gets CR LF appended, so its last character is kept.
    static QByteArray withLineEnd(QByteArray line);

private:
    QFile file_;
};

}  // namespace corvane
