// Help > User Manual: the manual made at build time beside the program (manual/user-manual.html).
#pragma once
#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace corvane {

class LangTexts;
class Prompter;

class UserManual {
public:
    UserManual(QString programFolder, const LangTexts& texts, Prompter& prompter,
               std::function<bool(const QUrl&)> openUrl);

    QString path() const;
    // Opens the manual; a message says so when the file is missing or cannot be opened.
    void open(QWidget* parent) const;

private:
    QString programFolder_;
    const LangTexts& texts_;
    Prompter& prompter_;
    std::function<bool(const QUrl&)> openUrl_;
};

}  // namespace corvane
