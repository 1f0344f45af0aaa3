// The viewer's real window in a benchmark, with nobody at it: every question is answered with
// yes and every file dialog with nothing; the data folder is a temporary one.
#pragma once
#include <QString>

#include "Prompter.h"
#include "mainwindow/ViewerOptions.h"

namespace corvane::bench {

class SilentPrompter final : public Prompter {
public:
    bool ask(QWidget*, const QString&, const QString&, Icon, bool) override { return true; }
    void tell(QWidget*, const QString&, const QString&, Icon) override {}
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&, const QString&) override {
        return {};
    }
};

// Options of a window using `dataDir` and the language files of this build.
inline ViewerOptions benchOptions(const QString& dataDir, Prompter& prompter, bool startTimers) {
    ViewerOptions options;
    options.dataDir = dataDir;
    options.programDir = QStringLiteral(CORVANE_BINARY_DIR "/viewer");
    options.prompter = &prompter;
    options.startTimers = startTimers;
    options.showWizard = false;
    return options;
}

}  // namespace corvane::bench
