// Alarm sounds through QSoundEffect; with no audio device everything stays silent and works on.
#pragma once
#include <QObject>
#include <QString>

#include "AlertSound.h"

class QSoundEffect;

namespace corvane {

class QtSoundOutput final : public QObject, public SoundOutput {
    Q_OBJECT
public:
    // `beepFile`: the short 1000 Hz tone played by beep().
    QtSoundOutput(const QString& beepFile, QObject* parent = nullptr);
    ~QtSoundOutput() override;

    bool playLoop(const std::string& path) override;
    void stop() override;
    void beep() override;

    bool looping() const { return looping_; }
    int beeps() const { return beeps_; }

private:
    QSoundEffect* loop_ = nullptr;
    QSoundEffect* beep_ = nullptr;
    QString beepFile_;
    bool looping_ = false;
    int beeps_ = 0;
};

}  // namespace corvane
