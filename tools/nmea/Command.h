// The subcommands of corvane-nmea. Each lives in a file of its own and is listed in main.cpp.
#pragma once
#include <cstdio>
#include <span>
#include <string_view>

namespace corvane::tool {

// Exit statuses shared by every subcommand.
inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 2;  // usage error or unreadable input

struct CommandIo {
    std::FILE* in;
    std::FILE* out;
    std::FILE* err;
};

// `args` are the arguments after the subcommand name.
using CommandFn = int (*)(std::span<const std::string_view> args, const CommandIo& io);

struct Command {
    std::string_view name;
    std::string_view usage;  // one line: arguments after the name
    std::string_view summary;
    CommandFn run;
};

int runCheck(std::span<const std::string_view> args, const CommandIo& io);

}  // namespace corvane::tool
