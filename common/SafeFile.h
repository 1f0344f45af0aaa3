// Reading and writing the programs' small text files (settings, language and list files) so that
// nothing a file holds, and no state of the disk, can throw or overrun: every failure is a value.
#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace corvane {

struct FileBytes {
    enum class State {
        Missing,     // no file by that name: the first start
        Read,        // read whole
        Unreadable,  // there, but not a readable file (a folder in its place, no permission, I/O error)
        TooLarge,    // larger than the limit: `bytes` holds the first `limit` bytes
    };
    State state = State::Missing;
    std::string bytes;
};

// Reads at most `limit` bytes of a regular file.
FileBytes readFileBytes(const std::filesystem::path& path, std::size_t limit);

// Copies `path` to the first free name of "<path>.damaged", "<path>.damaged.1" .. ".99". True when
// the copy was made or there is no file to keep.
bool keepDamagedCopy(const std::filesystem::path& path);

// Writes `text` to a temporary file beside `path` and renames it over `path`, so a failed write
// never leaves a half-written file. False when the file could not be written.
bool replaceFileContents(const std::filesystem::path& path, std::string_view text);

}  // namespace corvane
