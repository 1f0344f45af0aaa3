// Records that could not be written yet, kept in memory in their order until their files take
// them, and which files are failing and why, so each cause is said once.
#pragma once
#include <cstddef>
#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "SafeFile.h"

namespace corvane {

class WriteBacklog {
public:
    // At most `maxBytes` wait; beyond that the oldest records are dropped (and counted).
    explicit WriteBacklog(std::size_t maxBytes = 8U << 20) : maxBytes_(maxBytes) {}

    // Appends `text` to `path` after everything still waiting has been written; when that cannot be
    // done it waits too. None when this record and all before it were written.
    WriteCause append(const std::filesystem::path& path, std::string text);
    // Writes what waits, oldest first, until a write fails. None when nothing waits any more.
    WriteCause retry();

    // Drops what waits for `path` (a file deleted on purpose).
    void forget(const std::filesystem::path& path);

    bool empty() const { return waiting_.empty(); }
    std::size_t waitingBytes() const { return bytes_; }
    std::size_t waitingRecords() const { return waiting_.size(); }
    // Records dropped unwritten since the last call because the backlog was full.
    std::size_t takeDropped() { return std::exchange(dropped_, 0); }

private:
    struct Entry {
        std::filesystem::path path;
        std::string text;
    };
    std::deque<Entry> waiting_;
    std::size_t bytes_ = 0;
    std::size_t maxBytes_;
    std::size_t dropped_ = 0;
};

// Which files are failing and why.
class WriteWatch {
public:
    enum class Change {
        None,       // as before: nothing new to say
        Failed,     // the file failed, for a cause not yet said
        Recovered,  // the first success after a failure
    };
    Change note(const std::string& file, WriteCause cause);
    bool failing(const std::string& file) const { return failing_.count(file) != 0; }

private:
    std::map<std::string, WriteCause> failing_;
};

}  // namespace corvane
