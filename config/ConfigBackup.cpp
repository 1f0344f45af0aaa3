// The backup kept before the first write to a device.
#include "ConfigBackup.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace corvane::config {

// The backups sit in a "Backups" folder beside the settings file: "/data/ais.ini" gives
// "/data/Backups". With no settings file, the folder is under the current working folder.
QString backupFolderFor(const QString& settingsFile) {
    const QString base = settingsFile.isEmpty() ? QDir::currentPath() : QFileInfo(settingsFile).absolutePath();
    return base + QStringLiteral("/Backups");
}

QString backupFileName(const std::string& mmsi, const QDateTime& when) {
    // The name has the form "<mmsi>-yyyyMMdd-HHmmss.cfg"; an empty `mmsi` gives "unknown" in its
    // place.
    const QString who = QString::fromStdString(mmsi.empty() ? std::string("unknown") : mmsi);
    return who + QLatin1Char('-') + when.toString(QStringLiteral("yyyyMMdd-HHmmss")) + QStringLiteral(".cfg");
}

bool saveBackup(const QString& folder, const ConfigPages& report, const std::array<bool, kPageCount>& read,
                const QDateTime& when, QString& path) {
    // `path` is set before anything can fail, so the caller can name the file in a message.
    // QSaveFile replaces the file only on `commit`; a short write skips the commit, and no partial
    // backup is left.
    path = folder + QLatin1Char('/') + backupFileName(report.ship.mmsi, when);
    const std::string text = FormatConfigFile(report, &read);
    if (!QDir().mkpath(folder)) return false;
    QSaveFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size()) &&
           out.commit();
}

}  // namespace corvane::config
