// Reads a recorded or live feed line by line and hands on each sentence as the programs take it.
#pragma once
#include <array>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Command.h"
#include "SentenceLayer.h"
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

// Calls `onLine(std::string&)` for every line of `in`: LF ends a line (a last line without one
// counts too) and NUL bytes are dropped, as the programs' line assembly drops them, so every
// command reads a line with a NUL the same way. The line keeps its CR. Reads in large blocks and
// reuses one line buffer, so a long feed costs no allocation per line.
template <class OnLine>
void forEachLine(std::FILE* in, OnLine&& onLine) {
    std::array<char, 1 << 16> block{};
    std::string line;
    line.reserve(256);
    const auto append = [&line](std::string_view piece) {
        for (auto nul = piece.find('\0'); nul != std::string_view::npos; nul = piece.find('\0')) {
            line.append(piece.substr(0, nul));
            piece.remove_prefix(nul + 1);
        }
        line.append(piece);
    };
    std::size_t n = 0;
    while ((n = std::fread(block.data(), 1, block.size(), in)) > 0) {
        std::string_view rest(block.data(), n);
        for (auto eol = rest.find('\n'); eol != std::string_view::npos; eol = rest.find('\n')) {
            append(rest.substr(0, eol));
            onLine(line);
            line.clear();
            rest.remove_prefix(eol + 1);
        }
        append(rest);
    }
    if (!line.empty()) onLine(line);
}

// The received line as the programs take it: its sentence (SentenceText) with CR LF at the end,
// made in place in `line`. Empty when the line holds no sentence.
inline std::string_view prepareSentence(std::string& line) {
    const std::string_view text = SentenceText(line);
    if (text.empty()) return {};
    const auto start = static_cast<std::size_t>(text.data() - line.data());
    line.resize(start + text.size());
    line.append("\r\n");
    return std::string_view(line).substr(start);
}

// Calls `onSentence(std::string_view)` for every line of `in` that holds a sentence: the text from
// its first '$' or '!' with CR LF at the end, as the line assembly of the programs delivers it.
template <class OnSentence>
void forEachSentence(std::FILE* in, OnSentence&& onSentence) {
    forEachLine(in, [&onSentence](std::string& line) {
        const std::string_view sentence = prepareSentence(line);
        if (!sentence.empty()) onSentence(sentence);
    });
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
