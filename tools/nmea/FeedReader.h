// Reads a recorded or live feed line by line and hands on each sentence as the programs take it.
#pragma once
#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace corvane::tool {

struct InputCloser {
    void operator()(std::FILE* f) const {
        if (f != nullptr && f != stdin) std::fclose(f);
    }
};
using Input = std::unique_ptr<std::FILE, InputCloser>;

// "-" is standard input; null when the file cannot be opened.
inline Input openInput(std::string_view path) {
    if (path == "-") return Input(stdin);
    return Input(std::fopen(std::string(path).c_str(), "rb"));
}

// Calls `onSentence(std::string_view)` for every line of `in` that holds a sentence: the text from
// its first '$' or '!' with CR LF at the end, as the line assembly of the programs delivers it.
// Reads in large blocks and reuses one line buffer, so a long feed costs no allocation per line.
template <class OnSentence>
void forEachSentence(std::FILE* in, OnSentence&& onSentence) {
    std::array<char, 1 << 16> block{};
    std::string line;
    line.reserve(256);
    auto finish = [&] {
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        const auto start = line.find_first_of("$!");
        if (start != std::string::npos) {
            line.append("\r\n");
            onSentence(std::string_view(line).substr(start));
        }
        line.clear();
    };
    std::size_t n = 0;
    while ((n = std::fread(block.data(), 1, block.size(), in)) > 0) {
        std::string_view rest(block.data(), n);
        for (auto eol = rest.find('\n'); eol != std::string_view::npos; eol = rest.find('\n')) {
            line.append(rest.substr(0, eol));
            finish();
            rest.remove_prefix(eol + 1);
        }
        line.append(rest);
    }
    if (!line.empty()) finish();
}

}  // namespace corvane::tool
