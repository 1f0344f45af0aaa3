// A small file system of its own for tests of full and read-only disks: a tmpfs of a few hundred
// kilobytes mounted in a private mount namespace (a user namespace where the system allows one, so
// no root is needed). Made before any thread starts; tests skip when the system allows neither.
#pragma once
#include <string>

namespace corvane::test {

// Mounts the file system; call first in main(). Returns its folder, or "" when it cannot be made.
std::string mountSmallFileSystem(unsigned kilobytes);
// The folder made by mountSmallFileSystem, or "".
const std::string& smallFileSystem();
// Fills it until no byte fits; returns the filler's path (remove it to make room again).
std::string fillSmallFileSystem();
// Makes it read-only (true) or writable again (false); false when that failed.
bool setSmallFileSystemReadOnly(bool readOnly);
void unmountSmallFileSystem();

}  // namespace corvane::test
