// Notices about a program's settings and language files.
#include "FileNotices.h"

#include "Prompter.h"

namespace corvane {

// Only the Unreadable and Damaged states have anything to tell; Missing and Read give an empty
// text. The key depends on both kind and state, except that a list uses one key for both states.
// The result is the looked-up text, a newline, then the path.
QString FileNotices::readText(Kind kind, IniFile::State state, const QString& path) const {
    if (state != IniFile::State::Unreadable && state != IniFile::State::Damaged) {
        return {};
    }
    const bool unreadable = state == IniFile::State::Unreadable;
    const char* key = "List_Read_Error";  // a list: what could be read is used either way
    if (kind == Kind::Settings) {
        key = unreadable ? "Settings_Read_Error" : "Settings_Damaged";
    } else if (kind == Kind::Language) {
        key = unreadable ? "Language_Read_Error" : "Language_Damaged";
    }
    return texts_("OTHER_MSG", key) + QStringLiteral("\n") + path;
}

// An empty readText means there is nothing to tell.
void FileNotices::noteRead(Kind kind, IniFile::State state, const QString& path) {
    if (readText(kind, state, path).isEmpty()) {
        return;
    }
    if (!shown_) {
        // Only kind, state and path are held, not the text, so showHeld builds the text later in
        // the language then in use.
        held_.push_back(Held{kind, state, path});
        return;
    }
    // After showHeld, notices go out at once, with the parent that showHeld stored.
    prompter_.tell(parent_, texts_("OTHER_MSG", "Warning"), readText(kind, state, path), Prompter::Icon::Warning);
}

void FileNotices::showHeld(QWidget* parent) {
    parent_ = parent;
    shown_ = true;
    // Told in the language the window shows by now.
    for (const Held& h : std::exchange(held_, {})) {
        prompter_.tell(parent, texts_("OTHER_MSG", "Warning"), readText(h.kind, h.state, h.path),
                       Prompter::Icon::Warning);
    }
}

bool writeSettingsFile(Prompter& prompter, const TextLookup& texts, QWidget* parent, const QString& path,
                       const std::function<bool()>& write) {
    // Uses the "Error" title and the Settings_Write_Error text followed by the path;
    // writeWithRetry decides the result.
    return writeWithRetry(prompter, parent, texts("OTHER_MSG", "Error"),
                          texts("OTHER_MSG", "Settings_Write_Error") + QStringLiteral("\n") + path, write);
}

bool FileNotices::writeSettings(QWidget* parent, const QString& path, const std::function<bool()>& write) {
    return writeSettingsFile(prompter_, texts_, parent, path, write);
}

}  // namespace corvane
