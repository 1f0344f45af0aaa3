// Named alarm sounds: the first active entry in list order is the one that plays, looping.
#include "AlertSound.h"

#include "Text.h"

namespace corvane {

// A linear search of the first count_ entries for an exact match on the stored name; -1 when no
// entry matches.
int ClassAlertSound::find(std::string_view name) const {
    for (int i = 0; i < count_; ++i) {
        if (textOf(entries_[static_cast<std::size_t>(i)].name) == name) {
            return i;
        }
    }
    return -1;
}

// Names are cut to kNameChars, so two names alike in their first kNameChars are one entry; an
// empty path leaves a known entry unchanged and returns 0 rather than its index, an over-long path
// returns -2, and a full table returns -1.
int ClassAlertSound::AddSound(std::string_view name, std::string_view path) {
    const std::string_view key = name.substr(0, kNameChars);
    if (const int i = find(key); i >= 0) {
        if (path.empty()) {
            return 0;
        }
        if (path.size() > kPathChars) {
            return -2;
        }
        assignText(entries_[static_cast<std::size_t>(i)].path, path);
        return i;
    }
    if (count_ >= kMaxEntries) {
        return -1;
    }
    if (path.size() > kPathChars) {
        return -2;
    }
    Entry& e = entries_[static_cast<std::size_t>(count_)];
    assignText(e.name, key);
    assignText(e.path, path);
    // A new entry starts silent and is returned by its index.
    e.active = false;
    return count_++;
}

// A name that is not in the list is ignored.
void ClassAlertSound::StartAlert(std::string_view name) {
    if (const int i = find(name.substr(0, kNameChars)); i >= 0) {
        entries_[static_cast<std::size_t>(i)].active = true;
        updatePlayback();
    }
}

void ClassAlertSound::StopAlert(std::string_view name) {
    if (const int i = find(name.substr(0, kNameChars)); i >= 0) {
        entries_[static_cast<std::size_t>(i)].active = false;
        updatePlayback();
    }
}

bool ClassAlertSound::AnyAlertActive() const {
    for (int i = 0; i < count_; ++i) {
        if (entries_[static_cast<std::size_t>(i)].active) {
            return true;
        }
    }
    return false;
}

bool ClassAlertSound::isActive(std::string_view name) const {
    const int i = find(name.substr(0, kNameChars));
    return i >= 0 && entries_[static_cast<std::size_t>(i)].active;
}

std::string ClassAlertSound::pathOf(std::string_view name) const {
    const int i = find(name.substr(0, kNameChars));
    return i >= 0 ? std::string(textOf(entries_[static_cast<std::size_t>(i)].path)) : std::string();
}

// The lowest-numbered active entry wins, and the sound restarts only when the winner changes; for
// example, with entries 0 and 2 active and 0 playing, stopping 0 plays 2, while starting 3 changes
// nothing.
void ClassAlertSound::updatePlayback() {
    for (int i = 0; i < count_; ++i) {
        if (!entries_[static_cast<std::size_t>(i)].active) {
            continue;
        }
        if (i != playing_) {
            output_.stop();
            lastPlayOk_ = output_.playLoop(std::string(textOf(entries_[static_cast<std::size_t>(i)].path)));
            playing_ = i;
        }
        return;
    }
    // Stops only if something was playing, then marks that nothing plays.
    if (playing_ != kNonePlaying) {
        output_.stop();
    }
    playing_ = kNonePlaying;
}

}  // namespace corvane
