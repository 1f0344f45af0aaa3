// Fuzz targets of file readers read their input from a real file: this writes it to a file of its
// own per process (so parallel fuzzing jobs never share one) and returns its path.
#pragma once
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace corvane::test {

inline std::filesystem::path writeFuzzInput(const char* folder, const char* fileName, const std::uint8_t* data,
                                            std::size_t size) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / (std::string(folder) + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / fileName;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return file;
}

}  // namespace corvane::test
