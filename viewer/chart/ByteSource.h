// Random access to the bytes of a chart data file: every read is checked against the real size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>

namespace corvane {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t size() const = 0;
    // Reads exactly out.size() bytes at offset; false (and nothing trusted) when they are not all there.
    virtual bool read(std::uint64_t offset, std::span<std::byte> out) = 0;

    bool readU32(std::uint64_t offset, std::uint32_t& v);
    bool readI32(std::uint64_t offset, std::int32_t& v);
    bool readU16(std::uint64_t offset, std::uint16_t& v);
    bool readU8(std::uint64_t offset, std::uint8_t& v);
};

// A file opened for one redraw; closed when the object goes.
class FileByteSource final : public ByteSource {
public:
    explicit FileByteSource(const std::string& path);
    bool isOpen() const { return file_ != nullptr; }
    std::uint64_t size() const override { return size_; }
    bool read(std::uint64_t offset, std::span<std::byte> out) override;

private:
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
    std::uint64_t size_ = 0;
    std::uint64_t position_ = UINT64_MAX;
};

// Bytes already in memory (tests and fuzz targets).
class MemoryByteSource final : public ByteSource {
public:
    explicit MemoryByteSource(std::span<const std::byte> bytes) : bytes_(bytes) {}
    std::uint64_t size() const override { return bytes_.size(); }
    bool read(std::uint64_t offset, std::span<std::byte> out) override;

private:
    std::span<const std::byte> bytes_;
};

}  // namespace corvane
