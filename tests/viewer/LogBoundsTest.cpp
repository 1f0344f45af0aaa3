// The message log in memory is bounded in lines and in characters: a long session or a flood of
// long lines keeps the newest lines, and the log's first line says how many older ones were dropped.
#include <gtest/gtest.h>

#include <QString>

#include "Prompter.h"
#include "messagelog/MessageLogWindow.h"
#include "texts/LangTexts.h"

namespace corvane {
namespace {

class SilentPrompter final : public Prompter {
public:
    bool ask(QWidget*, const QString&, const QString&, Icon, bool) override { return true; }
    void tell(QWidget*, const QString&, const QString&, Icon) override {}
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&, const QString&) override { return {}; }
};

TEST(MessageLogBounds, LongLinesKeepTheNewestWithinTheBoundAndSayTheDrop) {
    struct Case {
        const char* what;
        int lines;
        int length;
        int flushEvery;
    };
    const Case cases[] = {
        {"long lines shown as they come", 3000, 1500, 50},
        {"short lines in one flood between refreshes", 60000, 20, 60000},
        {"within the bounds nothing is dropped", 500, 100, 10},
    };
    for (const Case& c : cases) {
        SilentPrompter prompter;
        const LangTexts texts;
        TfrmMessageLog log(prompter, texts);
        for (int i = 0; i < c.lines; ++i) {
            log.appendLine(QStringLiteral("%1 ").arg(i, 6, 10, QLatin1Char('0')) + QString(c.length, QLatin1Char('x')));
            if ((i + 1) % c.flushEvery == 0) log.flush();
        }
        log.flush();
        const QString text = log.memoText();
        EXPECT_LE(text.size(), TfrmMessageLog::kMaxChars) << c.what;
        EXPECT_LE(log.lineCount(), TfrmMessageLog::kMaxLines + 1) << c.what;
        const QStringList lines = text.split(QLatin1Char('\n'));
        EXPECT_TRUE(lines.back().startsWith(QStringLiteral("%1 ").arg(c.lines - 1, 6, 10, QLatin1Char('0')))) << c.what;
        if (log.droppedLines() == 0) {
            EXPECT_EQ(lines.size(), c.lines) << c.what;
            continue;
        }
        // The note first, then every line from the oldest kept, none missing.
        EXPECT_EQ(lines.front(), QStringLiteral("--- %1 older lines were dropped: the log keeps only the newest lines ---")
                                     .arg(log.droppedLines()))
            << c.what;
        EXPECT_EQ(log.droppedLines() + lines.size() - 1, c.lines) << c.what;
        EXPECT_TRUE(lines[1].startsWith(QStringLiteral("%1 ").arg(log.droppedLines(), 6, 10, QLatin1Char('0')))) << c.what;
    }
}

}  // namespace
}  // namespace corvane
