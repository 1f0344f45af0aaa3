// Recording files and their schedule.
#include "Recorder.h"

namespace corvane {
namespace {
int dayNumber(const QDate& d) { return d.year() * 10000 + d.month() * 100 + d.day(); }
int secondOfDay(const QTime& t) { return t.hour() * 3600 + t.minute() * 60 + t.second(); }
}  // namespace

QDateTime recordingForever() { return QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)); }

int validateRecordingSchedule(bool untilForever, bool startNow, const QDateTime& now, const QDateTime& start,
                              const QDateTime& end, const QString& path) {
    if (!untilForever) {
        const QDateTime s = startNow ? now : start;
        const int sDay = dayNumber(s.date());
        const int eDay = dayNumber(end.date());
        const int sSec = secondOfDay(s.time());
        const int eSec = secondOfDay(end.time());
        if (sDay == eDay && sSec == eSec) {
            return 3;
        }
        if (eDay < sDay) {
            return 1;
        }
        if (eDay == sDay && eSec < sSec) {
            return 2;
        }
    }
    if (path == QLatin1String(".\\FileName") || path == QLatin1String("./FileName")) {
        return 4;
    }
    if (path.isEmpty()) {
        return 5;
    }
    return 0;
}

Recorder::~Recorder() { close(); }

QString Recorder::fileNameFor(const QString& prefix, const QDateTime& at) {
    const QDate d = at.date();
    const QTime t = at.time();
    return QString::asprintf("%04d%02d%02d_%02d%02d%02d.txt", d.year(), d.month(), d.day(), t.hour(), t.minute(),
                             t.second())
        .prepend(prefix);
}

bool Recorder::insideWindow(const QDateTime& now) const {
    // The window runs from the start date and time to the end date and time: the start time
    // applies to the first day and the end time to the last, whatever the number of days between.
    const auto key = [](const QDate& d, const QTime& t) {
        return static_cast<long long>(dayNumber(d)) * 100000 + secondOfDay(t);
    };
    const long long n = key(now.date(), now.time());
    return key(schedule_.startDate, schedule_.startTime) <= n && n <= key(schedule_.endDate, schedule_.endTime);
}

void Recorder::RecordTick(const QDateTime& now) {
    if (!insideWindow(now)) {
        close();
        return;
    }
    const int period = schedule_.periodSeconds > 0 ? schedule_.periodSeconds : 600;
    if (file_ && fileStart_.secsTo(now) < period) {
        return;
    }
    close();
    auto file = std::make_unique<QFile>(fileNameFor(schedule_.prefix, now));
    // A file that cannot be created is not reported: the bytes are simply not recorded.
    if (file->open(QIODevice::Append)) {
        file_ = std::move(file);
    }
    fileStart_ = now;
}

void Recorder::write(QByteArrayView bytes) {
    if (file_ && !bytes.isEmpty()) {
        file_->write(bytes.data(), bytes.size());
        file_->flush();
    }
}

void Recorder::close() {
    if (file_) {
        file_->close();
        file_.reset();
    }
}

}  // namespace corvane
