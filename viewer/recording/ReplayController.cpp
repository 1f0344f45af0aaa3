/*
 * Replays a recorded log. start opens a ReplayFile and sets playing, and the 100 ms QTimer calls
 * tick. Each tick reads up to one pace of lines and hands each to the sink twice: once stripped of
 * its line end and once in CR LF form. Reading nothing more calls stop, which closes the file;
 * start, stop and togglePause each emit stateChanged.
 */
#include "ReplayController.h"

#include <QFileInfo>
#include <QTimer>

#include <algorithm>

namespace corvane {

ReplayController::ReplayController(QObject* parent) : QObject(parent), timer_(new QTimer(this)) {
    timer_->setInterval(100);
    connect(timer_, &QTimer::timeout, this, &ReplayController::tick);
}

ReplayController::~ReplayController() { file_.close(); }

ReplayController::OpenResult ReplayController::start(const QString& path) {
    path_ = path;
    // path_ is set before the checks and cleared on either failure, so path() is empty after a
    // missing or unopenable file.
    if (!QFileInfo::exists(path)) {
        path_.clear();
        return OpenResult::Missing;
    }
    if (!file_.open(path)) {
        path_.clear();
        return OpenResult::Failed;
    }
    playState_ = 2;
    pauseState_ = 1;
    Q_EMIT stateChanged();
    return OpenResult::Opened;
}

void ReplayController::stop() {
    playState_ = 0;
    pauseState_ = 0;
    path_.clear();
    file_.close();
    Q_EMIT stateChanged();
}

void ReplayController::togglePause() {
    if (pauseState_ == 1) {
        pauseState_ = 2;
    } else if (pauseState_ == 2) {
        pauseState_ = 1;
    } else {
        return;
    }
    Q_EMIT stateChanged();
}

void ReplayController::startTimer() { timer_->start(); }
void ReplayController::stopTimer() { timer_->stop(); }

void ReplayController::tick() {
    if (playState_ != 2) {
        if (file_.isOpen()) {
            file_.close();
        }
        return;
    }
    if (pauseState_ == 2) {
        return;
    }
    const int lines = std::clamp(pace_ ? pace_() : 1, 1, kMaxPace);
    for (int i = 0; i < lines; ++i) {
        const std::optional<QByteArray> line = file_.readLine();
        if (!line) {
            stop();
            break;
        }
        QByteArray shown = *line;
        while (shown.endsWith('\n') || shown.endsWith('\r')) {
            shown.chop(1);
        }
        if (sink_) {
            // A line of two bytes or fewer, such as a bare CR LF, gives an empty sentence while
            // its shown text still goes to the log.
            sink_(shown, line->size() <= 2 ? QByteArray() : ReplayFile::withLineEnd(*line));
        }
    }
}

}  // namespace corvane
