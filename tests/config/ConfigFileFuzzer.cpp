// Fuzz target: the saved configuration file reader; what it accepts must write back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ConfigFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvane::config;
    const ConfigFileRead read = ParseConfigFile(std::string_view(reinterpret_cast<const char*>(data), size));
    if (read.pages) {
        const ConfigFileRead again = ParseConfigFile(FormatConfigFile(*read.pages));
        if (!again.pages || !DiffConfig(*read.pages, *again.pages).empty()) std::abort();
    }
    return 0;
}
