// Fixed-size text fields of the sentence records: assignment truncates and always terminates.
#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace corvane {

// Copies at most dst.size() - 1 characters and a NUL.
inline void assignText(std::span<char> dst, std::string_view src) {
    if (dst.empty()) {
        return;
    }
    const auto n = std::min(src.size(), dst.size() - 1);
    std::copy_n(src.data(), n, dst.data());
    std::fill(dst.begin() + static_cast<std::ptrdiff_t>(n), dst.end(), '\0');
}

// The text of a fixed field up to its NUL (or the whole field when it has none).
template <std::size_t N>
constexpr std::string_view textOf(const std::array<char, N>& field) {
    std::size_t n = 0;
    while (n < N && field[n] != '\0') {
        ++n;
    }
    return {field.data(), n};
}

}  // namespace corvane
