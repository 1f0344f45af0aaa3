// A private tmpfs for the tests of full and read-only disks.
#include "SmallFileSystem.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

namespace corvane::test {
namespace {

// Path of the mounted tmpfs, empty when none is mounted; shared by every function below.
std::string& folder() {
    static std::string path;
    return path;
}

bool writeProcFile(const char* path, const std::string& text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return ok;
}

// Tries a user plus mount namespace first, which needs no privilege; setgroups must be denied
// before an unprivileged process may write gid_map. Falls back to a mount namespace alone.
bool enterPrivateMounts() {
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0) {
        // The same ids inside, so files keep their owner; the capabilities of the new namespace
        // allow the mount.
        writeProcFile("/proc/self/setgroups", "deny");
        if (!writeProcFile("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1\n") ||
            !writeProcFile("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1\n")) {
            return false;
        }
        return true;
    }
    return ::unshare(CLONE_NEWNS) == 0;   // root without user namespaces
}

}  // namespace

std::string mountSmallFileSystem(unsigned kilobytes) {
    std::string pattern = "/tmp/corvane-small-fs-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) == nullptr) return {};
    const std::string dir(name.data());
    // Making every mount private keeps the tmpfs out of the parent namespace. On failure the
    // temporary folder is removed and an empty string returned. For 64 kilobytes the options read
    // "size=64k,mode=0755".
    if (!enterPrivateMounts() || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", dir.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                ("size=" + std::to_string(kilobytes) + "k,mode=0755").c_str()) != 0) {
        ::rmdir(dir.c_str());
        return {};
    }
    folder() = dir;
    return dir;
}

const std::string& smallFileSystem() { return folder(); }

std::string fillSmallFileSystem() {
    const std::string filler = folder() + "/filler";
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    // Returns the path even when the file cannot be created.
    if (fd < 0) return filler;
    const std::string block(4096, 'x');
    // Writes 4096-byte blocks until one falls short, then halves the size down to 1 so the last
    // free bytes fill too.
    for (std::size_t size = block.size(); size > 0; size /= 2) {
        while (::write(fd, block.data(), size) == static_cast<ssize_t>(size)) {
        }
    }
    ::close(fd);
    return filler;
}

bool setSmallFileSystemReadOnly(bool readOnly) {
    // A remount replaces the flags, so nosuid and nodev are repeated to keep them.
    const unsigned long flags = MS_REMOUNT | MS_NOSUID | MS_NODEV | (readOnly ? static_cast<unsigned long>(MS_RDONLY) : 0UL);
    return ::mount("tmpfs", folder().c_str(), "tmpfs", flags, nullptr) == 0;
}

// Detaching unmounts even with files still open; with nothing mounted this does nothing.
void unmountSmallFileSystem() {
    if (folder().empty()) return;
    ::umount2(folder().c_str(), MNT_DETACH);
    ::rmdir(folder().c_str());
    folder().clear();
}

}  // namespace corvane::test
