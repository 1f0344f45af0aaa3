// Bounded reading and safe replacing of small files.
#include "SafeFile.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <system_error>

namespace corvane {
namespace {
struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
}  // namespace

FileBytes readFileBytes(const std::filesystem::path& path, std::size_t limit) {
    FileBytes out;
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found) {
        return out;
    }
    out.state = FileBytes::State::Unreadable;
    if (ec || status.type() != std::filesystem::file_type::regular) {
        return out;  // a folder, a device or a pipe in the file's place
    }
    // stdio reports read errors as values; a file stream's buffer may throw them instead.
    const std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        return out;
    }
    // In pieces, so a small file costs a small buffer; one byte past the limit tells a larger file.
    std::array<char, 64 * 1024> piece{};
    std::size_t got = 0;
    while (got <= limit) {
        const std::size_t want = std::min(piece.size(), limit + 1 - got);
        const std::size_t n = std::fread(piece.data(), 1, want, file.get());
        if (n == 0) {
            break;
        }
        out.bytes.append(piece.data(), n);
        got += n;
    }
    if (std::ferror(file.get()) != 0) {
        out.bytes.clear();
        return out;
    }
    out.state = got > limit ? FileBytes::State::TooLarge : FileBytes::State::Read;
    out.bytes.resize(got > limit ? limit : got);
    return out;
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

bool replaceFileContents(const std::filesystem::path& path, std::string_view text) {
    if (path.empty()) {
        return false;
    }
    std::filesystem::path tmp = path;
    tmp += ".tmp";
    std::error_code ec;
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            return false;
        }
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.close();
        if (!out) {
            std::filesystem::remove(tmp, ec);
            return false;
        }
    }
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace corvane
