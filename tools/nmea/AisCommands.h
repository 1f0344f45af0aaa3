// The AIS subcommands of corvane-nmea: decode and targets.
#pragma once
#include <span>
#include <string_view>

#include "Command.h"

namespace corvane::tool {

int runDecode(std::span<const std::string_view> args, const CommandIo& io);
int runTargets(std::span<const std::string_view> args, const CommandIo& io);

}  // namespace corvane::tool
