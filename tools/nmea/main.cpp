// corvane-nmea: checks, and later decodes, recorded or live NMEA feeds with the programs' own layer.
#include <array>
#include <cstdio>
#include <string_view>
#include <vector>

#include "AisCommands.h"
#include "Command.h"

namespace {

using corvane::tool::Command;

// One row per subcommand.
constexpr std::array kCommands{
    Command{"check", "[--variant viewer|config] [--quiet] [FILE...]",
            "read each line from its first '$' or '!' and run it through the programs' intake;\n"
            "      print 'ok <family> <talker> <formatter> [<direction>]' or 'reject <reason>' per line,\n"
            "      then counts per family, formatter and reason (standard input when no FILE is given)",
            corvane::tool::runCheck},
    Command{"decode", "[--count | --nmea] [--variant viewer|config] [FILE... | --tcp HOST:PORT]",
            "decode every AIS message as gpsd-style JSON, one per line; --count prints counts per type;\n"
            "      --tcp reads a live feed (such as the viewer's NMEA output) until it closes",
            corvane::tool::runDecode},
    Command{"targets", "[--own LAT,LON,SOG,COG] [--variant viewer|config] [FILE... | --tcp HOST:PORT]",
            "replay the feed (one line a second) into the target table and print it as CSV", corvane::tool::runTargets},
};

// Each summary carries its own indentation after its embedded newlines, so the line printed here
// only indents its first line.
void printUsage(std::FILE* to) {
    std::fprintf(to, "usage: corvane-nmea <command> [arguments]\n\ncommands:\n");
    for (const auto& c : kCommands) {
        // The %.*s forms print string_views, which need not end in a null character.
        std::fprintf(to, "  %.*s %.*s\n      %.*s\n", static_cast<int>(c.name.size()), c.name.data(),
                     static_cast<int>(c.usage.size()), c.usage.data(), static_cast<int>(c.summary.size()),
                     c.summary.data());
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Drops the program name, so args[0] is the command.
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    // No arguments prints the usage to stderr with the usage exit code; an explicit help request
    // at 284 prints it to stdout and succeeds.
    if (args.empty()) {
        printUsage(stderr);
        return corvane::tool::kExitUsage;
    }
    if (args[0] == "-h" || args[0] == "--help" || args[0] == "help") {
        printUsage(stdout);
        return corvane::tool::kExitOk;
    }
    for (const auto& c : kCommands) {
        if (c.name == args[0]) {
            const corvane::tool::CommandIo io{stdin, stdout, stderr};
            // The first row whose name matches runs, and it is passed only the arguments after the
            // command name.
            return c.run(std::span(args).subspan(1), io);
        }
    }
    // An unknown command gets the error plus the full usage, both on stderr.
    std::fprintf(stderr, "corvane-nmea: unknown command '%.*s'\n\n", static_cast<int>(args[0].size()), args[0].data());
    printUsage(stderr);
    return corvane::tool::kExitUsage;
}
