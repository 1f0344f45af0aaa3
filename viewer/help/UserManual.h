// Help > User Manual: the manual made at build time beside the program (manual/user-manual.html,
// its pictures in manual/images/), shown in a help window of the program itself, so a bridge PC
// without a web browser reads it too.
#pragma once
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>

class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace corvane {

class LangTexts;
class Prompter;

// The help window: the contents (the manual's chapters and sections) beside the page.
class ManualWindow final : public QDialog {
    Q_OBJECT
public:
    // Web links of the page go to `openUrl` (the system's browser, when there is one).
    ManualWindow(const QString& file, const LangTexts& texts, std::function<bool(const QUrl&)> openUrl,
                 QWidget* parent = nullptr);

    // Whether the page was read (a file that cannot be read leaves the page empty).
    bool loaded() const { return loaded_; }
    QTextBrowser* browser() const { return browser_; }
    QTreeWidget* contents() const { return contents_; }
    // Shows the chapter or section with this title (as in the contents); false when there is none.
    bool showSection(const QString& title);
    void retranslate();

private:
    void fillContents();
    void showItem(QTreeWidgetItem* item);
    void followLink(const QUrl& url);

    const LangTexts& texts_;
    std::function<bool(const QUrl&)> openUrl_;
    QTextBrowser* browser_ = nullptr;
    QTreeWidget* contents_ = nullptr;
    bool loaded_ = false;
};

class UserManual {
public:
    UserManual(QString programFolder, const LangTexts& texts, Prompter& prompter,
               std::function<bool(const QUrl&)> openUrl);

    QString path() const;
    // Shows the manual in the help window (made at the first call); a message says so when the
    // file is missing or cannot be read.
    void open(QWidget* parent);
    // The help window once it has been opened, else null.
    ManualWindow* window() const { return window_; }
    void retranslate();

private:
    QString programFolder_;
    const LangTexts& texts_;
    Prompter& prompter_;
    std::function<bool(const QUrl&)> openUrl_;
    QPointer<ManualWindow> window_;
};

}  // namespace corvane
