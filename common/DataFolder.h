// The program folder and the data folder of each program.
#pragma once
#include <QString>

namespace corvane {

// `override` when given, else the documents folder followed by CORVANE/<programSubfolder>/
// ("Viewer" for the viewer). The folder is created when missing; if it cannot be, the documents
// folder itself. Always ends in '/'.
QString findDataFolder(const QString& override, const QString& programSubfolder);
// `override` when given, else the folder of the executable. Always ends in '/'.
QString findProgramFolder(const QString& override);

}  // namespace corvane
