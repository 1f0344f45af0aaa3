// Test helper: a sentence body given its checksum and CR LF, as a transponder would send it.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "SentenceLayer.h"

namespace corvane::test {

inline std::string sentence(std::string_view body) {
    std::array<char, 256> buffer{};
    body.copy(buffer.data(), std::min(body.size(), buffer.size() - 8));
    if (!AppendChecksum(buffer)) {
        return {};
    }
    return std::string(buffer.data());
}

}  // namespace corvane::test
