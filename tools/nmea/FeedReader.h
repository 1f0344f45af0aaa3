// Reads a recorded or live feed line by line and hands on each sentence as the programs take it.
#pragma once
#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Command.h"
#include "Variant.h"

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
        // One pass over the characters (find_first_of searches its set anew for every character).
        const auto start = std::find_if(line.begin(), line.end(), [](char c) { return c == '$' || c == '!'; });
        if (start != line.end()) {
            const auto at = static_cast<std::size_t>(start - line.begin());
            line.append("\r\n");
            onSentence(std::string_view(line).substr(at));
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

// Every sentence of the files in order ("-" is the command's standard input). False, after a
// message naming the command and the file, when a file cannot be read.
template <class OnSentence>
bool forEachSentenceOfFiles(std::span<const std::string_view> files, const CommandIo& io, std::string_view command,
                            OnSentence&& onSentence) {
    for (const auto file : files) {
        const Input in = file == "-" ? Input(io.in) : openInput(file);
        if (!in) {
            std::fprintf(io.err, "corvane-nmea %.*s: cannot read %.*s\n", static_cast<int>(command.size()), command.data(),
                         static_cast<int>(file.size()), file.data());
            return false;
        }
        forEachSentence(in.get(), onSentence);
    }
    return true;
}

// The value of --variant: "viewer" or "config".
inline bool parseVariant(std::string_view value, Variant& variant) {
    if (value == "viewer") variant = Variant::Viewer;
    else if (value == "config") variant = Variant::Config;
    else return false;
    return true;
}

// The arguments every feed command takes: files ("-" or none for standard input) and --variant.
struct FeedArguments {
    Variant variant = Variant::Viewer;
    std::vector<std::string_view> files;
};

// Reads the shared arguments and hands every other option to `other(option, next, used)`, which
// returns null when it took the option (setting `used` to 1 when it also took `next`) or the
// problem to report. Returns null when all arguments are good, else the problem.
template <class OtherOption>
const char* parseFeedArguments(std::span<const std::string_view> args, FeedArguments& feed, OtherOption&& other) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const auto a = args[i];
        const std::string_view next = i + 1 < args.size() ? args[i + 1] : std::string_view();
        if (a == "-" || !a.starts_with("-")) {
            feed.files.push_back(a);
        } else if (a == "--variant") {
            if (!parseVariant(next, feed.variant)) return "--variant needs viewer or config";
            ++i;
        } else {
            std::size_t used = 0;
            if (const char* problem = other(a, next, used)) return problem;
            i += used;
        }
    }
    if (feed.files.empty()) feed.files.push_back("-");
    return nullptr;
}

}  // namespace corvane::tool
