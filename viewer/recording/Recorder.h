// Auto saving: records every byte the sensor ports receive into time-stamped files.
#pragma once
#include <QByteArrayView>
#include <QDateTime>
#include <QFile>
#include <QString>

#include <memory>

namespace corvane {

// The schedule chosen in the "Auto Saving Window".
struct RecordingSchedule {
    QString prefix;          // file path and name start; the file name adds the opening date and time
    int periodSeconds = 600; // seconds between file changes
    QDate startDate;
    QTime startTime;
    QDate endDate;
    QTime endTime;
};

// The "Forever" end of the schedule.
QDateTime recordingForever();

// Interval choices of the window in their order, and their lengths in seconds.
inline constexpr int kRecordingPeriods[7] = {600, 1800, 3600, 7200, 10800, 21600, 86400};

// Check of the window's fields: 0 valid; 1 end date before the start date; 2 same date, end time
// before the start time; 3 start equals end; 4 the file path is the bare default name; 5 the
// file path is empty.
int validateRecordingSchedule(bool untilForever, bool startNow, const QDateTime& now, const QDateTime& start,
                              const QDateTime& end, const QString& path);

class Recorder {
public:
    Recorder() = default;
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // "%s%04d%02d%02d_%02d%02d%02d.txt": prefix, then the date and time of opening.
    static QString fileNameFor(const QString& prefix, const QDateTime& at);

    void setSchedule(const RecordingSchedule& schedule) { schedule_ = schedule; }
    const RecordingSchedule& schedule() const { return schedule_; }
    // Auto saving is switched on by the window's OK with "Enabled" and stays on for the run.
    void enable() { enabled_ = true; }
    bool enabled() const { return enabled_; }

    // RecordTick: opens, changes or closes the recording file for the time `now`.
    void RecordTick(const QDateTime& now);
    // True when `now` lies inside the schedule's window.
    bool insideWindow(const QDateTime& now) const;

    // Appends received bytes, as read, to the open file (nothing when none is open).
    void write(QByteArrayView bytes);
    bool isOpen() const { return file_ != nullptr; }
    QString currentFile() const { return file_ ? file_->fileName() : QString(); }
    QDateTime fileStart() const { return fileStart_; }
    void close();

private:
    RecordingSchedule schedule_;
    bool enabled_ = false;
    std::unique_ptr<QFile> file_;
    QDateTime fileStart_;
};

}  // namespace corvane
