// The list of named looping alarm sounds (ClassAlertSound) over a sound output that can be silent.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace corvane {

// Where the sounds go: the platform's sound service, or nothing (tests, no audio device).
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // Starts `path` as a looping sound; false when it cannot be played.
    virtual bool playLoop(const std::string& path) = 0;
    virtual void stop() = 0;
    // One short tone (the main tick's beep while an alarm is active).
    virtual void beep() = 0;

protected:
    SoundOutput() = default;
    SoundOutput(const SoundOutput&) = default;
    SoundOutput& operator=(const SoundOutput&) = default;
};

class ClassAlertSound {
public:
    static constexpr int kMaxEntries = 30;
    static constexpr std::size_t kNameChars = 29;
    static constexpr std::size_t kPathChars = 299;
    static constexpr int kNonePlaying = 999;

    explicit ClassAlertSound(SoundOutput& output) : output_(output) {}

    // Index of the entry; -1 when the list is full, -2 when the path does not fit.
    int AddSound(std::string_view name, std::string_view path);
    void StartAlert(std::string_view name);
    void StopAlert(std::string_view name);
    bool AnyAlertActive() const;
    bool isActive(std::string_view name) const;

    int playingIndex() const { return playing_; }
    bool lastPlayOk() const { return lastPlayOk_; }
    int count() const { return count_; }
    std::string pathOf(std::string_view name) const;

private:
    struct Entry {
        std::array<char, kNameChars + 1> name{};
        std::array<char, kPathChars + 1> path{};
        bool active = false;
    };
    int find(std::string_view name) const;
    void updatePlayback();

    SoundOutput& output_;
    std::array<Entry, kMaxEntries> entries_{};
    int count_ = 0;
    int playing_ = kNonePlaying;
    bool lastPlayOk_ = false;
};

}  // namespace corvane
