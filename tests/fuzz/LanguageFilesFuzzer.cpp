// Fuzz target: one input (from memory) read as a language file of the viewer and of the configuration
// program. A file taken gives texts that are valid text; a refused one reads as no file at all.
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
    if (!taken && (file.find("MENU", "File") != nullptr || file.hasSection("MENU"))) std::abort();
    // The tables are made once and take each file over the last (copying a thousand texts per input
    // would cost more than the load). The load asks every key whatever the texts hold, so an input
    // runs the same way whatever came before it; a text not in this file keeps one taken earlier.
    static corvane::LangTexts viewer;
    static corvane::config::ConfigTexts config;
    if (!taken) return 0;
    viewer.load(file);
    config.load(file);
    // Every text taken is valid text.
    if (viewer.text("MENU", "File").isNull() || config.text("MENU", "File").isNull()) std::abort();
    if (const std::string* v = file.find("MENU", "File"); v != nullptr && viewer.text("MENU", "File").toStdString() != *v &&
                                                         QString::fromStdString(*v).toStdString() == *v) {
        std::abort();  // a key in the file is the text shown
    }
    return 0;
}
