// What a program tells the user about its own files: a settings or language file that could not be
// read (the defaults are used), and a settings file that could not be written (Retry/Cancel). The
// texts are the program's own (section OTHER_MSG, keys Warning, Error, Settings_Read_Error,
// Settings_Damaged, Language_Read_Error, Language_Damaged, List_Read_Error, Settings_Write_Error).
#pragma once
#include <QString>

#include <functional>
#include <utility>
#include <vector>

#include "IniFile.h"

class QWidget;

namespace corvane {

class Prompter;

// The program's text of (section, key) in the language in use.
using TextLookup = std::function<QString(const char* section, const char* key)>;

// Writes the settings file through `write`, asking Retry/Cancel while it fails; true when it was
// written. Every writer of the settings file goes through here.
bool writeSettingsFile(Prompter& prompter, const TextLookup& texts, QWidget* parent, const QString& path,
                       const std::function<bool()>& write);

class FileNotices {
public:
    enum class Kind { Settings, Language, List };

    FileNotices(Prompter& prompter, TextLookup texts) : prompter_(prompter), texts_(std::move(texts)) {}

    // Notes how a file was found. An unreadable or damaged one is told: at once once the window is
    // shown, else held for showHeld().
    void noteRead(Kind kind, IniFile::State state, const QString& path);
    // Tells the held notices; from now on notices are told at once.
    void showHeld(QWidget* parent);
    // writeSettingsFile with this window's prompter and texts.
    bool writeSettings(QWidget* parent, const QString& path, const std::function<bool()>& write);

    // The text told for a file found in `state` (empty when there is nothing to tell).
    QString readText(Kind kind, IniFile::State state, const QString& path) const;

private:
    struct Held {
        Kind kind;
        IniFile::State state;
        QString path;
    };
    Prompter& prompter_;
    TextLookup texts_;
    QWidget* parent_ = nullptr;
    bool shown_ = false;
    std::vector<Held> held_;
};

}  // namespace corvane
