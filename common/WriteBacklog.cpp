// Records kept until their files take them.
#include "WriteBacklog.h"

namespace corvane {

// The record is counted and queued before trimming, and the newest record is never dropped. A
// single record larger than the limit therefore still waits. With a limit of 10, 6 bytes waiting
// and 8 appended, the total is 14, so the 6-byte record goes and 8 bytes remain.
WriteCause WriteBacklog::append(const std::filesystem::path& path, std::string text) {
    bytes_ += text.size();
    waiting_.push_back(Entry{path, std::move(text)});
    while (bytes_ > maxBytes_ && waiting_.size() > 1) {
        bytes_ -= waiting_.front().text.size();
        waiting_.pop_front();
        ++dropped_;
    }
    return retry();
}

// It stops at the first failure with that record still at the front, so later records never reach
// a file ahead of an earlier one.
WriteCause WriteBacklog::retry() {
    while (!waiting_.empty()) {
        WriteCause cause = WriteCause::None;
        if (!appendFileContents(waiting_.front().path, waiting_.front().text, &cause)) {
            return cause;
        }
        bytes_ -= waiting_.front().text.size();
        waiting_.pop_front();
    }
    return WriteCause::None;
}

void WriteBacklog::forget(const std::filesystem::path& path) {
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        if (it->path == path) {
            bytes_ -= it->text.size();
            it = waiting_.erase(it);
        } else {
            ++it;
        }
    }
}

// A repeated cause gives None and a new cause gives Failed again. Only the first success after a
// failure gives Recovered.
WriteWatch::Change WriteWatch::note(const std::string& file, WriteCause cause) {
    const auto it = failing_.find(file);
    if (cause == WriteCause::None) {
        if (it == failing_.end()) {
            return Change::None;
        }
        failing_.erase(it);
        return Change::Recovered;
    }
    if (it != failing_.end() && it->second == cause) {
        return Change::None;
    }
    failing_[file] = cause;
    return Change::Failed;
}

}  // namespace corvane
