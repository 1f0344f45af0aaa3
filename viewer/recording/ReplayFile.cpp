// Reading a recorded log for replay.
#include "ReplayFile.h"

namespace corvane {

bool ReplayFile::open(const QString& path) {
    file_.close();
    file_.setFileName(path);
    return file_.open(QIODevice::ReadOnly);
}

std::optional<QByteArray> ReplayFile::readLine() {
    if (!file_.isOpen() || file_.atEnd()) {
        return std::nullopt;
    }
    // The limit cuts an over-long line into pieces, and later calls return the rest.
    QByteArray line = file_.readLine(kMaxLine + 1);
    if (line.isEmpty()) {
        return std::nullopt;
    }
    return line;
}

QByteArray ReplayFile::withLineEnd(QByteArray line) {
    if (line.endsWith("\r\n")) {
        return line;
    }
    if (line.endsWith('\n')) {
        line.chop(1);
    }
    // For example "abc\n" becomes "abc\r\n", and "abc" with no line end also becomes "abc\r\n".
    line.append("\r\n");
    return line;
}

}  // namespace corvane
