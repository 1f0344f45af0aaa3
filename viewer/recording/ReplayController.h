// Replay of a recorded log: the open file, its play and pause states and the feed of one pace of
// lines per 100 ms tick. The lines go to a sink (the main window's processing loop, through the same
// path as live data); the window keeps only its menu items.
#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <iterator>

#include "ReplayFile.h"

class QTimer;

namespace corvane {

class ReplayController final : public QObject {
    Q_OBJECT
public:
    // File > Replay Pace: lines fed per tick (1, 10, 100, or as fast as possible).
    static constexpr int kPaces[] = {1, 10, 100, 5000};
    static constexpr int kMaxPace = kPaces[std::size(kPaces) - 1];
    enum class OpenResult { Opened, Missing, Failed };

    explicit ReplayController(QObject* parent = nullptr);
    ~ReplayController() override;
    ReplayController(const ReplayController&) = delete;
    ReplayController& operator=(const ReplayController&) = delete;

    // Each line read, as it stands in the file (line end included): `shown` for the message log,
    // `sentence` for the processing loop (empty for a line too short to be a sentence).
    using LineSink = std::function<void(const QByteArray& shown, const QByteArray& sentence)>;
    void setLineSink(LineSink sink) { sink_ = std::move(sink); }
    // Lines per tick, read at every tick (the stored setting). A pace below one line would never end
    // the replay, a huge one would hold the window: it is kept within 1 .. kMaxPace.
    void setPaceSource(std::function<int()> pace) { pace_ = std::move(pace); }

    // The path of the log to play next (also the message log's last saved file); empty when none.
    QString path() const { return path_; }
    void setPath(const QString& path) { path_ = path; }

    OpenResult start(const QString& path);
    void stop();
    // Pause while playing, continue while paused; nothing otherwise.
    void togglePause();
    // One tick of the feed (the 100 ms timer, or a test).
    void tick();
    // The 100 ms timer runs while the window is shown.
    void startTimer();
    void stopTimer();

    int playState() const { return playState_; }    // 0 idle, 2 playing
    int pauseState() const { return pauseState_; }  // 0 hidden, 1 playing, 2 paused
    bool playing() const { return playState_ == 2; }
    bool paused() const { return pauseState_ == 2; }

Q_SIGNALS:
    // Play or pause state changed (the menu follows).
    void stateChanged();

private:
    ReplayFile file_;
    QString path_;
    QTimer* timer_ = nullptr;
    LineSink sink_;
    std::function<int()> pace_;
    int playState_ = 0;
    int pauseState_ = 0;
};

}  // namespace corvane
