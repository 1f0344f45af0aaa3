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

// Reads at most `limit` bytes of a regular file. A pipe, device or folder in the file's place is
// Unreadable and never waited on.
FileBytes readFileBytes(const std::filesystem::path& path, std::size_t limit);

// Why a write failed, as the user is told it.
enum class WriteCause {
    None,      // written
    DiskFull,  // no space left (or the file size limit reached)
    ReadOnly,  // a read-only file system, or no permission to write there
    NotAFile,  // something other than a regular file has the name
    Other,     // any other input/output error
};
WriteCause writeCauseOf(int error);

// Copies `path` to the first free name of "<path>.damaged", "<path>.damaged.1" .. ".99". True when
// the copy was made or there is no file to keep.
bool keepDamagedCopy(const std::filesystem::path& path);

// Writes `text` to a temporary file beside `path`, flushes it to the disk and renames it over
// `path`, so a failed write or a power loss never leaves a half-written or empty file. False when
// the file could not be written; `cause` (when given) says why.
bool replaceFileContents(const std::filesystem::path& path, std::string_view text, WriteCause* cause = nullptr);

// Appends `text` to the regular file `path` (created when missing) and flushes it to the disk. A
// write that fails part-way is taken back, so the file never ends in half a record. False when it
// could not be written; `cause` (when given) says why.
bool appendFileContents(const std::filesystem::path& path, std::string_view text, WriteCause* cause = nullptr);

}  // namespace corvane
