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

protected:
    Prompter() = default;
    Prompter(const Prompter&) = default;
    Prompter& operator=(const Prompter&) = default;
};

// Runs `write` until it succeeds or the user answers the Retry/Cancel question with Cancel; true
// when it was written. A file that could not be written is never given up without a word.
bool writeWithRetry(Prompter& prompter, QWidget* parent, const QString& caption, const QString& text,
                    const std::function<bool()>& write);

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
};

}  // namespace corvane
