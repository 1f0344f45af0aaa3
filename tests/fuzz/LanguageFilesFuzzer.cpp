// Fuzz target: one input (from memory) read as a language file of the viewer and of the configuration
// program. A file taken gives texts that are valid text; a refused one leaves the built-in texts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ConfigTexts.h"
#include "texts/LangTexts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Read from memory as the loaders take a file's bytes (the file layer has tests of its own).
    corvane::IniFile file;
    const bool taken = file.parse(std::string_view(reinterpret_cast<const char*>(data), size));
    // The built-in tables are made once; each input starts from a copy.
    static const corvane::LangTexts viewerBuiltIn;
    static const corvane::config::ConfigTexts configBuiltIn;
    corvane::LangTexts viewer = viewerBuiltIn;
    if (taken) viewer.load(file);
    if (!taken && viewer.text("MENU", "File") != viewerBuiltIn.text("MENU", "File")) std::abort();
    corvane::config::ConfigTexts config = configBuiltIn;
    if (taken) config.load(file);
    if (!taken && config.text("MENU", "File") != configBuiltIn.text("MENU", "File")) std::abort();
    // Every text taken is valid text.
    if (viewer.text("MENU", "File").isNull() || config.text("MENU", "File").isNull()) std::abort();
    return 0;
}
