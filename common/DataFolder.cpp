// The program folder and the per-program data folder under the documents folder.
#include "DataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace corvane {
namespace {
// Adds a '/' only when the path does not already end in one, so callers can join names straight
// on: "/data/x" becomes "/data/x/", while "/data/x/" stays as it is.
QString withSlash(QString path) {
    if (!path.endsWith(QLatin1Char('/'))) {
        path += QLatin1Char('/');
    }
    return path;
}
}  // namespace

QString findDataFolder(const QString& override, const QString& programSubfolder) {
    if (!override.isEmpty()) {
        // The override is made absolute and returned whether or not mkpath could create it; only
        // the default location has a fallback.
        QDir().mkpath(override);
        return withSlash(QDir(override).absolutePath());
    }
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // With no documents location, the home folder takes its place.
    if (docs.isEmpty()) {
        docs = QDir::homePath();
    }
    // For example, documents "/home/u/Documents" and subfolder "Viewer" give
    // "/home/u/Documents/CORVANE/Viewer/".
    const QString folder = withSlash(docs) + QStringLiteral("CORVANE/") + withSlash(programSubfolder);
    // mkpath also returns true for a folder that already exists. It fails only when the folder
    // cannot be made, and then the documents folder itself is used.
    if (QDir().mkpath(folder)) {
        return folder;
    }
    return withSlash(docs);
}

QString findProgramFolder(const QString& override) {
    if (!override.isEmpty()) {
        return withSlash(QDir(override).absolutePath());
    }
    return withSlash(QCoreApplication::applicationDirPath());
}

}  // namespace corvane
