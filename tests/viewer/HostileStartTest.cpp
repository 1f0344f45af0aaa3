// The real main window with hostile files: a settings file it cannot read, a settings file it
// cannot write at exit, a damaged language file and missing or damaged chart data.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QAction>
#include <QImage>
#include <QMenuBar>
#include <QPixmap>
#include <QTemporaryDir>

#include "chart/ChartPage.h"
#include "chart/ChartWidget.h"
#include "ViewerFixture.h"

namespace corvane::test {
namespace {

bool anyTextContains(const std::vector<ScriptedPrompter::Shown>& shown, const QString& part) {
    return std::any_of(shown.begin(), shown.end(), [&](const auto& s) { return s.text.contains(part); });
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

TEST(HostileStart, UnreadableSettingsFileStartsWithDefaultsAndTheFailedSaveIsOfferedAgain) {
    for (const bool retry : {true, false}) {
        SCOPED_TRACE(retry ? "Retry" : "Cancel");
        QTemporaryDir data;
        const QString settings = data.path() + QStringLiteral("/CorvaneAisViewer.ini");
        ASSERT_TRUE(QDir().mkpath(settings));  // a folder in the file's place
        ViewerWindow v(data.path());
        EXPECT_TRUE(anyTextContains(v.prompter().told, QStringLiteral("settings file cannot be read")));
        EXPECT_TRUE(anyTextContains(v.prompter().told, settings));
        EXPECT_EQ(v.w().settings().cpaLimit, 5);
        EXPECT_EQ(v.w().settings().scaleId, 4);

        // At exit the save fails: the user is asked while the window is still there.
        v.w().settings().cpaLimit = 3;
        bool windowShownWhenAsked = false;
        v.prompter().retryAnswers = {retry};
        v.prompter().beforeRetry = [&] {
            windowShownWhenAsked = v.w().isVisible();
            QDir(settings).removeRecursively();
        };
        v.close();
        ASSERT_EQ(v.prompter().retries.size(), 1U);
        EXPECT_TRUE(v.prompter().retries[0].text.contains(settings));
        EXPECT_FALSE(v.w().isVisible());
        if (retry) {
            EXPECT_TRUE(windowShownWhenAsked);
            ViewerSettings back;
            EXPECT_EQ(ReadMainSettings(settings.toStdString(), back), IniFile::State::Read);
            EXPECT_EQ(back.cpaLimit, 3);
        } else {
            EXPECT_TRUE(QFileInfo(settings).isDir());
        }
    }
}

// The colour of the notice box at its top-left inside corner.
QColor noticeCorner(ChartWidget& chart) { return chart.grab().toImage().pixelColor(12, 12); }

TEST(HostileStart, ChartSaysWhenItsDataAreMissingOrDamaged) {
    const QColor noticeFill(0xFF, 0xF0, 0xC0);
    {
        // An empty program folder: no chart data, no language files.
        QTemporaryDir program;
        ViewerWindow v(QString(), program.path());
        ChartWidget& chart = *v.w().chartPage()->chart();
        EXPECT_EQ(noticeCorner(chart), noticeFill);
        EXPECT_TRUE(chart.dataNotice().contains(QStringLiteral("MISSING")));
        EXPECT_TRUE(chart.dataNotice().contains(QStringLiteral("scripts/build-chart-data.sh")));
        EXPECT_TRUE(v.prompter().told.empty());  // missing language files are no fault
        // The notice speaks the language chosen.
        ASSERT_TRUE(QDir().mkpath(program.path() + QStringLiteral("/Lang")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(CORVANE_BINARY_DIR "/viewer/Lang/Lang-TW.ini"),
                                program.path() + QStringLiteral("/Lang/Lang-TW.ini")));
        v.w().ApplyLanguage(1);
        EXPECT_TRUE(chart.dataNotice().startsWith(QStringLiteral("海圖資料缺失"))) << chart.dataNotice().toStdString();
        EXPECT_TRUE(chart.dataNotice().contains(QStringLiteral("VWSC_Bin/Vexa_WorldSeaChart")));
    }
    {
        // Chart files and the language file overwritten with junk.
        QTemporaryDir program;
        const QByteArray junk("\x00\x01\x02\x03junk\xFF\xFE", 10);
        for (const char* f : {"VWSC_Bin/Vexa_WorldSeaChart.bin", "VWSC_Bin/Vexa_WorldSeaChart_L.bin",
                              "VWSC_Bin/Vexa_WorldSeaChart_LL.bin", "GEO_Bin/GEO_Item.bin", "Lang/Lang-EN.ini"}) {
            writeFile(program.path() + QLatin1Char('/') + QLatin1String(f), junk);
        }
        ViewerWindow v(QString(), program.path());
        ChartWidget& chart = *v.w().chartPage()->chart();
        EXPECT_EQ(noticeCorner(chart), noticeFill);
        EXPECT_TRUE(chart.dataNotice().contains(QStringLiteral("DAMAGED")));
        EXPECT_TRUE(chart.dataNotice().contains(QStringLiteral("VWSC_Bin/Vexa_WorldSeaChart")));
        EXPECT_TRUE(chart.dataNotice().contains(QStringLiteral("scripts/build-chart-data.sh")));
        EXPECT_TRUE(anyTextContains(v.prompter().told, QStringLiteral("language file is damaged")));
        EXPECT_EQ(v.w().menuBar()->actions().first()->text(), QStringLiteral("File(&F)"));
    }
    if (QFileInfo::exists(QStringLiteral(CORVANE_BINARY_DIR "/viewer/VWSC_Bin/Vexa_WorldSeaChart_LL.bin"))) {
        // The built chart data: no notice.
        ViewerWindow v;
        ChartWidget& chart = *v.w().chartPage()->chart();
        EXPECT_NE(noticeCorner(chart), noticeFill);
        EXPECT_TRUE(chart.dataNotice().isEmpty());
    }
}

}  // namespace
}  // namespace corvane::test
