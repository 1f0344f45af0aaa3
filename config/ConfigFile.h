// A transponder's whole configuration as a readable text file ("key = value" lines), to program
// a replacement unit: writing, strict reading that names the first bad line, and the changes.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "PageRules.h"

namespace corvane::config {

inline constexpr std::string_view kConfigFileHeader = "format = corvane-class-a-configuration 1";

std::string FormatConfigFile(const ConfigPages& pages);

struct ConfigFileRead {
    std::optional<ConfigPages> pages;
    int line = 0;        // the line of the first fault (0: the file as a whole)
    std::string error;   // "line 12: unknown key \"foo\""
};
// Every key must be known, every value valid, no key twice; the header line comes first.
ConfigFileRead ParseConfigFile(std::string_view text);

struct FieldChange {
    std::string key;
    std::string oldValue;
    std::string newValue;
};
std::vector<FieldChange> DiffConfig(const ConfigPages& current, const ConfigPages& next);
// The pages whose values differ (each needs its Config); the baud-rate page last, as it ends the link.
std::vector<Page> ChangedPages(const ConfigPages& current, const ConfigPages& next);

}  // namespace corvane::config
