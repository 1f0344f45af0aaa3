// Message boxes and file dialogs shown to the user.
#include "Prompter.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QAbstractButton>
#include <QMessageBox>

#include <utility>

namespace corvane {
namespace {
void captionButtons(QMessageBox& box, const std::function<QString(const char*)>& buttonText) {
    if (!buttonText) return;
    static constexpr std::pair<QMessageBox::StandardButton, const char*> kButtons[]{
        {QMessageBox::Ok, "OK"}, {QMessageBox::Cancel, "Cancel"}, {QMessageBox::Yes, "Yes"}, {QMessageBox::No, "No"},
        {QMessageBox::Retry, "Retry"}};
    for (const auto& [button, key] : kButtons) {
        QAbstractButton* b = box.button(button);
        const QString text = b != nullptr ? buttonText(key) : QString();
        if (!text.isEmpty()) b->setText(text);
    }
}

// Error maps to Qt's Critical icon; Information, like any value not listed, falls through to Qt's
// Information icon.
QMessageBox::Icon toIcon(Prompter::Icon icon) {
    switch (icon) {
    case Prompter::Icon::Warning: return QMessageBox::Warning;
    case Prompter::Icon::Error: return QMessageBox::Critical;
    case Prompter::Icon::Information: break;
    }
    return QMessageBox::Information;
}
}  // namespace

// `exec` returns the standard button that closed the box, so only Yes or OK count as agreement;
// No, Cancel or any other way of closing gives false.
bool WidgetPrompter::ask(QWidget* parent, const QString& caption, const QString& text, Icon icon, bool yesNo) {
    QMessageBox box(toIcon(icon), caption, text,
                    yesNo ? (QMessageBox::Yes | QMessageBox::No) : (QMessageBox::Ok | QMessageBox::Cancel), parent);
    captionButtons(box, buttonText);
    const int answer = box.exec();
    return answer == QMessageBox::Yes || answer == QMessageBox::Ok;
}

void WidgetPrompter::tell(QWidget* parent, const QString& caption, const QString& text, Icon icon) {
    QMessageBox box(toIcon(icon), caption, text, QMessageBox::Ok, parent);
    captionButtons(box, buttonText);
    box.exec();
}

bool WidgetPrompter::askRetry(QWidget* parent, const QString& caption, const QString& text) {
    // Retry is the default button, so pressing Enter tries the write again.
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Retry | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Retry);
    captionButtons(box, buttonText);
    return box.exec() == QMessageBox::Retry;
}

// `write` is called first with no question; only a failure asks. There is no limit on tries: each
// Retry calls `write` again, and the loop ends only on success (true) or Cancel (false).
bool writeWithRetry(Prompter& prompter, QWidget* parent, const QString& caption, const QString& text,
                    const std::function<bool()>& write) {
    while (!write()) {
        if (!prompter.askRetry(parent, caption, text)) {
            return false;
        }
    }
    return true;
}

QString WidgetPrompter::openFileName(QWidget* parent, const QString& caption, const QString& dir,
                                     const QString& filter) {
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString WidgetPrompter::saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                     const QString& filter, const QString& defaultSuffix) {
    return saveFileChoice(parent, caption, dir, filter, defaultSuffix).path;
}

// Cancelling, or accepting with nothing selected, returns an empty path and an empty filter. A
// typed "report" with the filter "PDF File (*.PDF)" chosen becomes "report.PDF". With "All (*)"
// chosen, which has no "*.ext" pattern, and `defaultSuffix` "txt", it becomes "report.txt".
Prompter::SaveChoice WidgetPrompter::saveFileChoice(QWidget* parent, const QString& caption, const QString& dir,
                                                    const QString& filter, const QString& defaultSuffix) {
    QFileDialog dialog(parent, caption, dir, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The program asks its own overwrite question where one is wanted.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    // A bare name gets the extension of the filter chosen (not always the first one's), or the
    // default one when the filter has none.
    const QString chosen = dialog.selectedNameFilter();
    QString path = withFilterSuffix(dialog.selectedFiles().constFirst(), chosen);
    // A name that already has an extension is kept as typed; the default suffix is added only when
    // both the chosen filter and the name have none.
    if (QFileInfo(path).suffix().isEmpty() && !defaultSuffix.isEmpty()) path += QLatin1Char('.') + defaultSuffix;
    return {path, chosen};
}

// The filter starts as the first entry, so a cancelled dialog still reports it. Any entry whose
// extension matches the name's, ignoring case, replaces it, and the last match wins. "CSV
// (*.csv);;PDF File (*.PDF)" with "a.pdf" gives "PDF File (*.PDF)".
Prompter::SaveChoice Prompter::saveFileChoice(QWidget* parent, const QString& caption, const QString& dir,
                                              const QString& filter, const QString& defaultSuffix) {
    SaveChoice choice;
    choice.path = saveFileName(parent, caption, dir, filter, defaultSuffix);
    const QStringList entries = filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    choice.filter = entries.isEmpty() ? QString() : entries.first();
    const QString suffix = QFileInfo(choice.path).suffix();
    for (const QString& e : entries) {
        if (!suffix.isEmpty() && filterSuffix(e).compare(suffix, Qt::CaseInsensitive) == 0) choice.filter = e;
    }
    return choice;
}

QString filterSuffix(const QString& filterEntry) {
    // The pattern is built once and shared across calls. Only the first "*.ext" counts, and the
    // extension must be letters and digits: "Images (*.png *.jpg)" gives "png", "All (*)" gives
    // empty.
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
    const QRegularExpressionMatch m = pattern.match(filterEntry);
    return m.hasMatch() ? m.captured(1) : QString();
}

QString withFilterSuffix(const QString& path, const QString& filterEntry) {
    const QString suffix = filterSuffix(filterEntry);
    // The path is returned unchanged when it is empty (a cancelled dialog), when the entry has no
    // extension, or when the file name already has one.
    if (path.isEmpty() || suffix.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
    return path + QLatin1Char('.') + suffix;
}

}  // namespace corvane
