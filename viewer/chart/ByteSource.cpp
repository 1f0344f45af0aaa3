// Little-endian reads over a file or a memory block, never past the end.
#include "ByteSource.h"

#include <array>
#include <cstring>

namespace corvane {

bool ByteSource::readU32(std::uint64_t offset, std::uint32_t& v) {
    std::array<std::byte, 4> b{};
    if (!read(offset, b)) return false;
    // Little-endian order: bytes 01 02 03 04 give 0x04030201.
    v = std::to_integer<std::uint32_t>(b[0]) | (std::to_integer<std::uint32_t>(b[1]) << 8) |
        (std::to_integer<std::uint32_t>(b[2]) << 16) | (std::to_integer<std::uint32_t>(b[3]) << 24);
    return true;
}

bool ByteSource::readI32(std::uint64_t offset, std::int32_t& v) {
    std::uint32_t u = 0;
    if (!readU32(offset, u)) return false;
    // The same bits read as signed, so 0xFFFFFFFF gives -1.
    v = static_cast<std::int32_t>(u);
    return true;
}

bool ByteSource::readU16(std::uint64_t offset, std::uint16_t& v) {
    std::array<std::byte, 2> b{};
    if (!read(offset, b)) return false;
    v = static_cast<std::uint16_t>(std::to_integer<unsigned>(b[0]) | (std::to_integer<unsigned>(b[1]) << 8));
    return true;
}

bool ByteSource::readU8(std::uint64_t offset, std::uint8_t& v) {
    std::array<std::byte, 1> b{};
    if (!read(offset, b)) return false;
    v = std::to_integer<std::uint8_t>(b[0]);
    return true;
}

FileByteSource::FileByteSource(const std::string& path) : file_(std::fopen(path.c_str(), "rb")) {
    if (!file_) return;
    // The size comes from seeking to the end; on any failure the file is closed, so isOpen reports
    // false and every read fails.
    if (std::fseek(file_.get(), 0, SEEK_END) != 0) {
        file_.reset();
        return;
    }
    const long end = std::ftell(file_.get());
    if (end < 0) {
        file_.reset();
        return;
    }
    size_ = static_cast<std::uint64_t>(end);
}

bool FileByteSource::read(std::uint64_t offset, std::span<std::byte> out) {
    // The check is written as out.size() > size_ - offset so that offset plus length cannot
    // overflow.
    if (!file_ || offset > size_ || out.size() > size_ - offset) return false;
    if (out.empty()) return true;
    // position_ tracks where the stream stands, so sequential reads skip the seek.
    if (position_ != offset) {
        if (std::fseek(file_.get(), static_cast<long>(offset), SEEK_SET) != 0) {
            position_ = UINT64_MAX;
            return false;
        }
    }
    const std::size_t got = std::fread(out.data(), 1, out.size(), file_.get());
    // After a short read the position is unknown, and UINT64_MAX forces a seek on the next read.
    position_ = got == out.size() ? offset + got : UINT64_MAX;
    return got == out.size();
}

bool MemoryByteSource::read(std::uint64_t offset, std::span<std::byte> out) {
    // Uses the same bounds check that cannot overflow; an empty read at the very end succeeds.
    if (offset > bytes_.size() || out.size() > bytes_.size() - offset) return false;
    if (!out.empty()) std::memcpy(out.data(), bytes_.data() + offset, out.size());
    return true;
}

}  // namespace corvane
