// Fuzz target: one input on disk read as a language file of the viewer and of the configuration
// program. A file taken gives texts that are valid text; a refused one leaves the built-in texts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ConfigTexts.h"
#include "FuzzInputFile.h"
#include "texts/LangTexts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = corvane::test::writeFuzzInput("corvane-language-fuzz", "Lang-XX.ini", data, size);
    corvane::LangTexts viewer;
    const QString builtIn = viewer.text("MENU", "File");
    const auto state = viewer.load(file);
    if (state != corvane::IniFile::State::Read && viewer.text("MENU", "File") != builtIn) std::abort();
    corvane::config::ConfigTexts config;
    const QString configBuiltIn = config.text("MENU", "File");
    if (config.load(file) != state) std::abort();
    if (state != corvane::IniFile::State::Read && config.text("MENU", "File") != configBuiltIn) std::abort();
    return 0;
}
