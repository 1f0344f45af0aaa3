// The viewer's visible texts: built-in English values, replaced from the language file in use.
#pragma once
#include <QString>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "IniFile.h"

namespace corvane {

// Language index (VIEW/Language): 0 English, 1 Traditional Chinese, 2 Simplified Chinese.
struct LanguageFiles {
    const char* languageFile;   // relative to the program folder
    const char* statementFile;  // About window's statement
};
// Files of a language index; nullptr for an index other than 0, 1, 2.
const LanguageFiles* languageFilesFor(int index);

// Every text lookup passes the text currently held as the default, so a missing file, section or
// key leaves the built-in (or previously loaded) text in place.
class LangTexts {
public:
    LangTexts();  // the built-in English texts

    // The current text of (section, key); the key itself when the catalogue has no such text.
    QString text(const char* section, const char* key) const;
    // Loads every known text from a language file (missing entries keep their current text).
    void load(const IniFile& languageFile);
    // How the file was found: an unreadable or damaged file changes no text.
    IniFile::State load(const std::filesystem::path& languageFile);
    // text() as a lookup function (it refers to this object).
    std::function<QString(const char*, const char*)> lookup() const {
        return [this](const char* section, const char* key) { return text(section, key); };
    }
    // Back to the built-in English texts.
    void reset();

private:
    using Key = std::pair<std::string, std::string>;
    std::map<Key, QString> texts_;
};

}  // namespace corvane
