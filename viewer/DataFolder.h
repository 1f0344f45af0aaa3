// The program folder and the data folder of the viewer.
#pragma once
#include <QString>

namespace corvane {

// `override` when given, else the documents folder followed by CORVANE/Viewer/. The folder is
// created when missing; if it cannot be, the documents folder itself. Always ends in '/'.
QString findDataFolder(const QString& override);
// `override` when given, else the folder of the executable. Always ends in '/'.
QString findProgramFolder(const QString& override);

}  // namespace corvane
