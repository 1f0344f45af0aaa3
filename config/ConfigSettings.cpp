// Reading and writing CorvaneConfig.ini.
#include "ConfigSettings.h"

#include "DataFolder.h"
#include "IniFile.h"

namespace corvane::config {

QString settingsFilePath(const QString& dataFolderOverride) {
    return findDataFolder(dataFolderOverride, QStringLiteral("AisClassAConfig")) + QStringLiteral("CorvaneConfig.ini");
}

ConfigSettings readSettings(const QString& path) {
    const IniFile ini(path.toStdString());
    ConfigSettings s;
    const int language = ini.readInteger("VIEW", "Language", 0);
    // Only 0 to 3 are kept. A stored 7 or -1 becomes 0, English. A missing key also reads as 0
    // through readInteger's default.
    s.language = language >= 0 && language <= 3 ? language : 0;
    // The file's state is handed back with the settings, so the caller can tell how the file was
    // found.
    s.fileState = ini.state();
    return s;
}

bool writeSettings(const QString& path, const ConfigSettings& settings) {
    IniFile ini(path.toStdString());
    ini.writeInteger("VIEW", "Language", settings.language);
    // Only VIEW/Language is set here. The result is whatever save returns.
    return ini.save();
}

}  // namespace corvane::config
