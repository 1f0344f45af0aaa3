// printf-style formatting into a std::string for the simulator's sentences and texts.
#pragma once
#include <algorithm>
#include <cstdio>
#include <string>

namespace corvane::sim {

// Formats at most 159 characters (every sentence is far shorter).
template <class... Args>
std::string format(const char* fmt, Args... args) {
    char buf[160];
    const int n = std::snprintf(buf, sizeof buf, fmt, args...);
    return n < 0 ? std::string() : std::string(buf, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buf - 1));
}

}  // namespace corvane::sim
