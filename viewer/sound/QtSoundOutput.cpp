// QSoundEffect plays wave files asynchronously and loads them without an audio device.
#include "QtSoundOutput.h"

#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace corvane {

QtSoundOutput::QtSoundOutput(const QString& beepFile, QObject* parent) : QObject(parent), beepFile_(beepFile) {}

QtSoundOutput::~QtSoundOutput() = default;

bool QtSoundOutput::playLoop(const std::string& path) {
    const QString file = QString::fromStdString(path);
    looping_ = false;
    if (!QFileInfo(file).isFile()) {
        return false;  // a missing file fails silently; the caller remembers it
    }
    if (loop_ == nullptr) {
        loop_ = new QSoundEffect(this);
    }
    if (loop_->source() != QUrl::fromLocalFile(file)) {
        loop_->setSource(QUrl::fromLocalFile(file));
    }
    loop_->setLoopCount(QSoundEffect::Infinite);
    loop_->play();
    looping_ = true;
    return true;
}

void QtSoundOutput::stop() {
    if (loop_ != nullptr) {
        loop_->stop();
    }
    looping_ = false;
}

void QtSoundOutput::beep() {
    ++beeps_;
    if (!QFileInfo(beepFile_).isFile()) {
        return;
    }
    if (beep_ == nullptr) {
        beep_ = new QSoundEffect(this);
        beep_->setSource(QUrl::fromLocalFile(beepFile_));
    }
    beep_->play();
}

}  // namespace corvane
