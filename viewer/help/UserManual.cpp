#include "UserManual.h"

#include <QDir>
#include <QFileInfo>

#include "Prompter.h"
#include "texts/LangTexts.h"

namespace corvane {

UserManual::UserManual(QString programFolder, const LangTexts& texts, Prompter& prompter,
                       std::function<bool(const QUrl&)> openUrl)
    : programFolder_(std::move(programFolder)), texts_(texts), prompter_(prompter), openUrl_(std::move(openUrl)) {}

QString UserManual::path() const { return programFolder_ + QStringLiteral("manual/user-manual.html"); }

void UserManual::open(QWidget* parent) const {
    const QString file = path();
    if (QFileInfo(file).isFile() && openUrl_ && openUrl_(QUrl::fromLocalFile(file))) {
        return;
    }
    prompter_.tell(parent, texts_.text("OTHER_MSG", "Error"),
                   texts_.text("OTHER_MSG", "Manual_Open_Fail") + QStringLiteral("\n") + QDir::toNativeSeparators(file),
                   Prompter::Icon::Error);
}

}  // namespace corvane
