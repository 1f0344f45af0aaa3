// The message boxes and file dialogs of the viewer behind one interface, so tests answer them.
#pragma once
#include <QString>

#include <functional>

class QWidget;

namespace corvane {

class Prompter {
public:
    enum class Icon { Information, Warning, Error };
    virtual ~Prompter() = default;
    // OK/Cancel (or Yes/No when yesNo) question; true for OK/Yes.
    virtual bool ask(QWidget* parent, const QString& caption, const QString& text, Icon icon, bool yesNo) = 0;
    virtual void tell(QWidget* parent, const QString& caption, const QString& text, Icon icon) = 0;
    // Retry/Cancel question after a failed write; true for Retry. Without its own box it is an
    // OK/Cancel question.
    virtual bool askRetry(QWidget* parent, const QString& caption, const QString& text) {
        return ask(parent, caption, text, Icon::Error, false);
    }
    // Empty when cancelled. `filter` uses the "Name (*.ext)" form of Qt file dialogs.
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                                 const QString& defaultSuffix) = 0;
    // A save dialog that also says which entry of `filter` (entries parted by ";;") was chosen.
    // Without a dialog of its own: saveFileName, and the entry whose pattern the name ends in
    // (else the first).
    struct SaveChoice {
        QString path;    // empty when cancelled
        QString filter;  // the chosen entry, "PDF File (*.PDF)"
    };
    virtual SaveChoice saveFileChoice(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                                      const QString& defaultSuffix);

protected:
    Prompter() = default;
    Prompter(const Prompter&) = default;
    Prompter& operator=(const Prompter&) = default;
};

// Runs `write` until it succeeds or the user answers the Retry/Cancel question with Cancel; true
// when it was written. A file that could not be written is never given up without a word.
bool writeWithRetry(Prompter& prompter, QWidget* parent, const QString& caption, const QString& text,
                    const std::function<bool()>& write);

// The extension of a filter entry's first pattern: "PDF" for "PDF File (*.PDF)"; empty when none.
QString filterSuffix(const QString& filterEntry);
// `path` with the extension of the chosen filter entry when its file name has none ("report"
// with "PDF File (*.PDF)" gives "report.PDF"); otherwise `path` as it is.
QString withFilterSuffix(const QString& path, const QString& filterEntry);

// Real message boxes and file dialogs.
class WidgetPrompter final : public Prompter {
public:
    // The button captions ("OK", "Cancel", "Yes", "No", "Retry") in the program's language; an
    // empty answer (or none given) keeps Qt's own.
    std::function<QString(const char* key)> buttonText;
    bool ask(QWidget* parent, const QString& caption, const QString& text, Icon icon, bool yesNo) override;
    void tell(QWidget* parent, const QString& caption, const QString& text, Icon icon) override;
    bool askRetry(QWidget* parent, const QString& caption, const QString& text) override;
    QString openFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                         const QString& defaultSuffix) override;
    // The dialog's default extension follows the chosen filter.
    SaveChoice saveFileChoice(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                              const QString& defaultSuffix) override;
};

}  // namespace corvane
