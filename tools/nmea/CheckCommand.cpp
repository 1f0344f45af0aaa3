// corvane-nmea check: runs every line of a feed through the sentence intake and reports the
// outcome per line and in a summary, as an installer checks a data feed.
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Command.h"
#include "FeedReader.h"
#include "SentenceLayer.h"

namespace corvane::tool {

namespace {

// Options read by runCheck; `files` holds views into the argument list, so it must not outlive
// `args`.
struct CheckOptions {
    Variant variant = Variant::Viewer;
    bool quiet = false;
    std::vector<std::string_view> files;
};

// Counters shared by every input of one run; each line adds to `lines` and then either to `ok` or
// to one entry of `reasons`, so `lines - ok` is the reject count.
struct Tally {
    std::size_t lines = 0;
    std::size_t ok = 0;
    std::map<int, std::size_t> families;
    std::map<std::string, std::size_t> formatters;
    std::array<std::size_t, kRejectReasonCount> reasons{};
};

void usage(const CommandIo& io, const char* problem) {
    std::fprintf(io.err, "corvane-nmea check: %s\nusage: corvane-nmea check [--variant viewer|config] [--quiet] [FILE...]\n",
                 problem);
}

// Each line counts once, whether or not it holds a sentence; only lines that pass update the
// family and formatter tallies.
void checkLine(SentenceLayer& layer, std::string& line, Tally& tally, const CheckOptions& options, std::FILE* out) {
    ++tally.lines;
    const std::string_view sentence = prepareSentence(line);
    if (sentence.empty()) {
        // A line with no sentence never reaches ProcessSentence, so its outcome is set here and
        // the branch below counts it as a Framing reject.
        layer.lastReject = RejectReason::Framing;
    } else {
        ProcessSentence(layer, sentence, nullptr);
    }
    if (layer.lastReject != RejectReason::None) {
        // `reasons` is indexed by the enum value, so every RejectReason must stay below
        // kRejectReasonCount.
        ++tally.reasons[static_cast<std::size_t>(layer.lastReject)];
        if (!options.quiet) {
            const auto reason = RejectReasonName(layer.lastReject);
            std::fprintf(out, "reject %.*s\n", static_cast<int>(reason.size()), reason.data());
        }
        return;
    }
    const auto& s = layer.sentence;
    ++tally.ok;
    ++tally.families[static_cast<int>(s.family)];
    // The map key is an owned string copied from the formatter text, so the tally keeps it after
    // the layer moves on to later lines.
    ++tally.formatters[std::string(s.formatterText())];
    if (!options.quiet) {
        const auto talker = s.talkerText();
        const auto formatter = s.formatterText();
        // Prints "ok", the family number, the talker and the formatter, e.g. "ok 1 GP RMC", with
        // the direction appended below when there is one.
        std::fprintf(out, "ok %d %.*s %.*s", static_cast<int>(s.family), static_cast<int>(talker.size()), talker.data(),
                     static_cast<int>(formatter.size()), formatter.data());
        // The direction is printed only when it is a visible character, so a blank or NUL
        // direction adds nothing to the line.
        if (std::isgraph(static_cast<unsigned char>(s.direction)) != 0) {
            std::fprintf(out, " %c", s.direction);
        }
        std::fputc('\n', out);
    }
}

void checkStream(SentenceLayer& layer, std::FILE* in, Tally& tally, const CheckOptions& options, std::FILE* out) {
    forEachLine(in, [&](std::string& line) { checkLine(layer, line, tally, options, out); });
}

void printSummary(const Tally& tally, std::FILE* out) {
    // The reject total is derived rather than counted: 10 lines with 7 ok print "reject 3".
    std::fprintf(out, "summary lines %zu ok %zu reject %zu\n", tally.lines, tally.ok, tally.lines - tally.ok);
    for (const auto& [family, count] : tally.families) {
        std::fprintf(out, "summary family %d %zu\n", family, count);
    }
    for (const auto& [formatter, count] : tally.formatters) {
        std::fprintf(out, "summary formatter %s %zu\n", formatter.c_str(), count);
    }
    // The loop starts at 1, so index 0 of `reasons` is never printed, and only reasons that
    // occurred get a line.
    for (std::size_t i = 1; i < tally.reasons.size(); ++i) {
        if (tally.reasons[i] != 0) {
            const auto reason = RejectReasonName(static_cast<RejectReason>(i));
            std::fprintf(out, "summary reject %.*s %zu\n", static_cast<int>(reason.size()), reason.data(), tally.reasons[i]);
        }
    }
}

}  // namespace

// Parses the options, opens every input before reading any, then checks them in order with one
// SentenceLayer and one Tally; any usage or read problem returns kExitUsage without a summary.
int runCheck(std::span<const std::string_view> args, const CommandIo& io) {
    CheckOptions options;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const auto a = args[i];
        // Once "--" is seen, every later argument is a file, even when it starts with '-'.
        if (optionsEnded || a == "-" || !a.starts_with("-")) {
            options.files.push_back(a);
        } else if (a == "--") {
            optionsEnded = true;
        } else if (a == "--quiet" || a == "-q") {
            options.quiet = true;
        } else if (a == "--variant" || a.starts_with("--variant=")) {
            std::string_view value;
            if (a == "--variant") {
                if (i + 1 >= args.size()) {
                    usage(io, "--variant needs viewer or config");
                    return kExitUsage;
                }
                value = args[++i];
            } else {
                // substr(10) drops the ten characters of "--variant=", leaving only the value.
                value = a.substr(10);
            }
            if (!parseVariant(value, options.variant)) {
                usage(io, "--variant needs viewer or config");
                return kExitUsage;
            }
        } else {
            const std::string problem = "unknown option " + std::string(a);
            usage(io, problem.c_str());
            return kExitUsage;
        }
    }

    // Every input must be readable before any line is checked.
    std::vector<Input> inputs;
    // With no file named, the command reads standard input alone.
    if (options.files.empty()) {
        inputs.emplace_back(io.in);
    }
    for (const auto name : options.files) {
        if (name == "-") {
            inputs.emplace_back(io.in);
            continue;
        }
        const std::string path(name);
        std::error_code ec;
        // A folder is refused up front with its own message, before any attempt to open it.
        if (std::filesystem::is_directory(path, ec)) {
            std::fprintf(io.err, "corvane-nmea check: cannot read %s: it is a folder\n", path.c_str());
            return kExitUsage;
        }
        Input f(std::fopen(path.c_str(), "rb"));
        if (!f) {
            std::fprintf(io.err, "corvane-nmea check: cannot read %s: %s\n", path.c_str(), std::strerror(errno));
            return kExitUsage;
        }
        inputs.push_back(std::move(f));
    }

    // The layer is allocated on the heap to keep it off the stack, and the same layer is reused
    // across all inputs.
    auto layer = std::make_unique<SentenceLayer>(options.variant);
    Tally tally;
    for (const auto& in : inputs) {
        checkStream(*layer, in.get(), tally, options, io.out);
        // A read error stops the run after that input's lines were already printed, so no summary
        // appears.
        if (std::ferror(in.get()) != 0) {
            std::fprintf(io.err, "corvane-nmea check: cannot read the input to its end\n");
            return kExitUsage;
        }
    }
    printSummary(tally, io.out);
    return kExitOk;
}

}  // namespace corvane::tool
