// Bounded reading and safe replacing of small files.
#include "SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <system_error>
#include <utility>

namespace corvane {
namespace {

// An open file descriptor, closed once.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { close(); }
    int close() {
        const int fd = std::exchange(fd_, -1);
        return fd < 0 ? 0 : ::close(fd);
    }

private:
    int fd_;
};

// Sets the caller's cause (None to begin with) and returns false for a failed write.
class Failure {
public:
    explicit Failure(WriteCause* cause) : cause_(cause) {
        if (cause_ != nullptr) {
            *cause_ = WriteCause::None;
        }
    }
    bool operator()(int error) const {
        if (cause_ != nullptr) {
            *cause_ = writeCauseOf(error == 0 ? EIO : error);
        }
        return false;
    }

private:
    WriteCause* cause_;
};

// Writes all of `text`; the error number, or 0.
int writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return errno == EAGAIN ? EIO : errno;
        }
        if (n == 0) {
            return ENOSPC;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

// A renamed or new name is on the disk only once its folder is; a folder that cannot be flushed
// (some file systems refuse) leaves the file written all the same.
void syncFolderOf(const std::filesystem::path& path) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

FileBytes readFileBytes(const std::filesystem::path& path, std::size_t limit) {
    FileBytes out;
    // Opened without waiting: a pipe in the file's place would otherwise block until a writer came.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno != ENOENT) {
            out.state = FileBytes::State::Unreadable;
        }
        return out;
    }
    const Descriptor file(fd);
    out.state = FileBytes::State::Unreadable;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        return out;  // a folder, a device or a pipe in the file's place
    }
    // In pieces, so a small file costs a small buffer; one byte past the limit tells a larger file.
    std::array<char, 64 * 1024> piece{};
    std::size_t got = 0;
    while (got <= limit) {
        const std::size_t want = std::min(piece.size(), limit + 1 - got);
        const ssize_t n = ::read(fd, piece.data(), want);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            out.bytes.clear();
            return out;
        }
        if (n == 0) {
            break;
        }
        out.bytes.append(piece.data(), static_cast<std::size_t>(n));
        got += static_cast<std::size_t>(n);
    }
    out.state = got > limit ? FileBytes::State::TooLarge : FileBytes::State::Read;
    out.bytes.resize(got > limit ? limit : got);
    return out;
}

WriteCause writeCauseOf(int error) {
    switch (error) {
    case 0: return WriteCause::None;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return WriteCause::DiskFull;
    case EROFS:
    case EACCES:
    case EPERM: return WriteCause::ReadOnly;
    case EISDIR:
    case ENXIO:
    case ENOTDIR: return WriteCause::NotAFile;
    default: return WriteCause::Other;
    }
}

bool keepDamagedCopy(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        return true;
    }
    for (int i = 0; i < 100; ++i) {
        std::filesystem::path copy = path;
        copy += i == 0 ? std::string(".damaged") : ".damaged." + std::to_string(i);
        if (std::filesystem::exists(copy, ec)) {
            continue;
        }
        return std::filesystem::copy_file(path, copy, ec) && !ec;
    }
    return false;
}

bool replaceFileContents(const std::filesystem::path& path, std::string_view text, WriteCause* cause) {
    const Failure fail{cause};
    if (path.empty()) {
        return fail(ENOENT);
    }
    std::filesystem::path tmp = path;
    tmp += ".tmp";
    {
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
        if (fd < 0) {
            return fail(errno);
        }
        Descriptor file(fd);
        struct stat info {};
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            return fail(ENXIO);  // never a pipe or device beside the file
        }
        // The data reaches the disk before the name moves to it: after a power loss the file holds
        // either its old or its new contents, never nothing.
        if (const int error = writeAll(fd, text); error != 0 || ::fsync(fd) != 0) {
            const int e = error != 0 ? error : errno;
            file.close();
            ::unlink(tmp.c_str());
            return fail(e);
        }
        if (file.close() != 0) {
            const int e = errno;
            ::unlink(tmp.c_str());
            return fail(e);
        }
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        const int e = errno;
        ::unlink(tmp.c_str());
        return fail(e);
    }
    syncFolderOf(path);
    return true;
}

bool appendFileContents(const std::filesystem::path& path, std::string_view text, WriteCause* cause) {
    const Failure fail{cause};
    const bool existed = ::access(path.c_str(), F_OK) == 0;
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
    if (fd < 0) {
        return fail(errno);
    }
    Descriptor file(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        return fail(ENXIO);
    }
    if (const int error = writeAll(fd, text); error != 0 || ::fsync(fd) != 0) {
        const int e = error != 0 ? error : errno;
        // Half a record would join the next one into a damaged line: the file goes back to its length.
        if (::ftruncate(fd, info.st_size) != 0) {
            // Nothing more can be done; the reader refuses a damaged line.
        }
        return fail(e);
    }
    if (file.close() != 0) {
        return fail(errno);
    }
    if (!existed) {
        syncFolderOf(path);
    }
    return true;
}

}  // namespace corvane
