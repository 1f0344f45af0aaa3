// The configuration program's visible texts: built-in English, replaced from the language file.
#pragma once
#include <QString>

#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "IniFile.h"

namespace corvane {
}

namespace corvane::config {

// Language index (VIEW/Language): 0 English, 1 Traditional Chinese, 2 Simplified Chinese, 3 Russian.
struct LanguageFiles {
    const char* languageFile;  // relative to the program folder
    const char* readMeFile;
};
// The files of an index; anything other than 1, 2, 3 is English.
const LanguageFiles& languageFilesFor(int index);

// The program's message slots.
enum class TextSlot {
    Connect = 0, Disconnect, ExitCaption, QueryExit, NoPort, AutoDetectFailed, ManualTimeout, Connecting,
    Connected, Disconnected, PortOpenError, ForceConnect, On, Off, Volt33, Volt5, Automatic, Manual,
    HeaderMmsi, HeaderName, HeaderDestination, BaudRatesChanged,
};

class ConfigTexts {
public:
    ConfigTexts();  // built-in English

    // The text of (section, key); the key itself when unknown.
    QString text(const char* section, const char* key) const;
    // The text of a message slot.
    QString slot(TextSlot s) const;
    // Every known key read from the file with its current text as the default.
    void load(const IniFile& file);
    // How the file was found: an unreadable or damaged file changes no text.
    IniFile::State load(const std::filesystem::path& file);
    void reset();
    // Every (section, key) the program knows, in file order.
    static const std::map<std::pair<std::string, std::string>, QString>& defaults();

private:
    std::map<std::pair<std::string, std::string>, QString> texts_;
};

}  // namespace corvane::config
