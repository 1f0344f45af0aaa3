// The settings file CorvaneConfig.ini: section VIEW, key Language.
#pragma once
#include <QString>

#include "IniFile.h"

namespace corvane::config {

struct ConfigSettings {
    int language = 0;  // 0 English, 1 Traditional Chinese, 2 Simplified Chinese, 3 Russian
    IniFile::State fileState = IniFile::State::Missing;  // how the file was found when read
};

// <data folder>/CorvaneConfig.ini, the data folder being the override or the documents folder's
// CORVANE/AisClassAConfig (created when missing).
QString settingsFilePath(const QString& dataFolderOverride);
// An unreadable or damaged file, or a language number out of range, gives the default.
ConfigSettings readSettings(const QString& path);
bool writeSettings(const QString& path, const ConfigSettings& settings);

}  // namespace corvane::config
