// The device's configuration as read, kept before the first write to it: Backups/MMSI-time.cfg in
// the data folder (beside CorvaneConfig.ini). The window and --write both keep it.
#pragma once
#include <QDateTime>
#include <QString>

#include <array>

#include "ConfigFile.h"

namespace corvane::config {

// <folder of the settings file>/Backups; the current folder's Backups without a settings file.
QString backupFolderFor(const QString& settingsFile);

// The name a backup of `mmsi` made at `when` gets: MMSI-yyyyMMdd-HHmmss.cfg ("unknown" without one).
QString backupFileName(const std::string& mmsi, const QDateTime& when);

// Writes `report` (keys of pages not in `read` empty, so a restore leaves them alone) whole or not
// at all. The path used is set either way; false when the folder or the file could not be made.
bool saveBackup(const QString& folder, const ConfigPages& report, const std::array<bool, kPageCount>& read,
                const QDateTime& when, QString& path);

}  // namespace corvane::config
