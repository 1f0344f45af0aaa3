// A transponder's whole configuration as a readable text file ("key = value" lines), to program
// a replacement unit: writing, strict reading that names the first bad line, and the changes.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "PageRules.h"

namespace corvane::config {

inline constexpr std::string_view kConfigFileHeader = "format = corvane-class-a-configuration 1";

// With `read`, the keys of a page not read get an empty value (the device keeps its own).
std::string FormatConfigFile(const ConfigPages& pages, const std::array<bool, kPageCount>* read = nullptr);

struct ConfigFileRead {
    std::optional<ConfigPages> pages;
    int line = 0;        // the line of the first fault (0: the file as a whole)
    std::string error;   // "line 12: unknown key \"foo\""
    std::vector<std::string> unchanged;  // keys given with an empty value: the device keeps its own
};
// Every key must be known, every value valid, no key twice; the header line comes first.
ConfigFileRead ParseConfigFile(std::string_view text);

// Gives `next` the device's value of every key the file left empty.
void KeepUnchanged(const std::vector<std::string>& keys, const ConfigPages& device, ConfigPages& next);

struct FieldChange {
    std::string key;
    std::string oldValue;
    std::string newValue;
};
std::vector<FieldChange> DiffConfig(const ConfigPages& current, const ConfigPages& next);
// The differences of one page's keys.
std::vector<FieldChange> DiffPage(const ConfigPages& current, const ConfigPages& next, Page page);
// The pages whose values differ (each needs its Config); the baud-rate page last, as it ends the link.
std::vector<Page> ChangedPages(const ConfigPages& current, const ConfigPages& next);

}  // namespace corvane::config
