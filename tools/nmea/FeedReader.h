// Reads a recorded or live feed line by line and hands on each sentence as the programs take it.
#pragma once
#include <array>
#include <cstdio>
#include <functional>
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

// Cuts received blocks into lines: LF ends a line (a last line without one counts too, through
// finish) and NUL bytes are dropped, as the programs' line assembly drops them, so every input
// reads a line with a NUL the same way. The line keeps its CR and is reused, so a long feed costs
// no allocation per line.
class LineCutter {
public:
    LineCutter() { line_.reserve(256); }
    template <class OnLine>
    void feed(std::string_view rest, OnLine&& onLine) {
        for (auto eol = rest.find('\n'); eol != std::string_view::npos; eol = rest.find('\n')) {
            append(rest.substr(0, eol));
            onLine(line_);
            line_.clear();
            rest.remove_prefix(eol + 1);
        }
        append(rest);
    }
    template <class OnLine>
    void finish(OnLine&& onLine) {
        if (!line_.empty()) onLine(line_);
        line_.clear();
    }

private:
    void append(std::string_view piece) {
        for (auto nul = piece.find('\0'); nul != std::string_view::npos; nul = piece.find('\0')) {
            line_.append(piece.substr(0, nul));
            piece.remove_prefix(nul + 1);
        }
        line_.append(piece);
    }
    std::string line_;
};

// Calls `onLine(std::string&)` for every line of `in` (see LineCutter), read in large blocks.
template <class OnLine>
void forEachLine(std::FILE* in, OnLine&& onLine) {
    std::array<char, 1 << 16> block{};
    LineCutter cutter;
    std::size_t n = 0;
    while ((n = std::fread(block.data(), 1, block.size(), in)) > 0) cutter.feed(std::string_view(block.data(), n), onLine);
    cutter.finish(onLine);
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

// A live feed over TCP (--tcp HOST:PORT): the connected socket, or -1 after a message on `err`.
// Reads until the peer closes the connection.
int connectFeed(std::string_view hostPort, std::FILE* err);
// Calls `onBlock(std::string_view)` for every block read from the socket until it closes; then
// closes it.
void readFeed(int socket, const std::function<void(std::string_view)>& onBlock);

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
    std::string_view tcp;   // --tcp HOST:PORT: a live feed instead of files
};

// Every sentence of the feed the arguments name: the TCP feed when --tcp was given, else the files
// in order. False, after a message, when an input cannot be read.
template <class OnSentence>
bool forEachSentenceOfFeed(const FeedArguments& feed, const CommandIo& io, std::string_view command,
                           OnSentence&& onSentence) {
    if (feed.tcp.empty()) return forEachSentenceOfFiles(feed.files, io, command, onSentence);
    const int socket = connectFeed(feed.tcp, io.err);
    if (socket < 0) return false;
    LineCutter cutter;
    const auto onLine = [&onSentence](std::string& line) {
        const std::string_view sentence = prepareSentence(line);
        if (!sentence.empty()) onSentence(sentence);
    };
    readFeed(socket, [&](std::string_view block) { cutter.feed(block, onLine); });
    cutter.finish(onLine);
    return true;
}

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
        } else if (a == "--tcp") {
            if (next.empty() || next.find(':') == std::string_view::npos) return "--tcp needs HOST:PORT";
            feed.tcp = next;
            ++i;
        } else {
            std::size_t used = 0;
            if (const char* problem = other(a, next, used)) return problem;
            i += used;
        }
    }
    if (!feed.tcp.empty() && !feed.files.empty()) return "--tcp reads the network feed, not files";
    if (feed.files.empty() && feed.tcp.empty()) feed.files.push_back("-");
    return nullptr;
}

}  // namespace corvane::tool
