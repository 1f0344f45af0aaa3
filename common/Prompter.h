// The message boxes and file dialogs of the viewer behind one interface, so tests answer them.
#pragma once
#include <QString>

class QWidget;

namespace corvane {

class Prompter {
public:
    enum class Icon { Information, Warning, Error };
    virtual ~Prompter() = default;
    // OK/Cancel (or Yes/No when yesNo) question; true for OK/Yes.
    virtual bool ask(QWidget* parent, const QString& caption, const QString& text, Icon icon, bool yesNo) = 0;
    virtual void tell(QWidget* parent, const QString& caption, const QString& text, Icon icon) = 0;
    // Empty when cancelled. `filter` uses the "Name (*.ext)" form of Qt file dialogs.
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                                 const QString& defaultSuffix) = 0;

protected:
    Prompter() = default;
    Prompter(const Prompter&) = default;
    Prompter& operator=(const Prompter&) = default;
};

// Real message boxes and file dialogs.
class WidgetPrompter final : public Prompter {
public:
    bool ask(QWidget* parent, const QString& caption, const QString& text, Icon icon, bool yesNo) override;
    void tell(QWidget* parent, const QString& caption, const QString& text, Icon icon) override;
    QString openFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                         const QString& defaultSuffix) override;
};

}  // namespace corvane
