// Texts of the window from the language files beside the program, with built-in English defaults.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <cmath>
#include <QTemporaryDir>


#include "about/AboutWindow.h"
#include "chart/ChartPage.h"
#include "chart/ChartWidget.h"
#include "list/SearchWindow.h"
#include "list/ShipGridModel.h"
#include "list/VesselInfoPanel.h"
#include "mainwindow/ViewerCore.h"
#include "ViewerFixture.h"

namespace corvane::test {
namespace {

// The first action of the menu bar is taken as the File menu, whose title each test reads to see
// which language file was applied.
QString fileMenuTitle(TForm1& w) { return w.menuBar()->actions().value(0)->text(); }

TEST(Language, WithoutLanguageFolderEveryTextIsBuiltInEnglish) {
    QTemporaryDir program;
    // The first argument stays empty, and the program folder given as the second is an empty
    // temporary folder, so no Lang folder exists beside the program.
    ViewerWindow v(QString(), program.path());
    EXPECT_EQ(fileMenuTitle(v.w()), "File(&F)");
    EXPECT_EQ(v.w().actionNamed("mnuPlayLog")->text(), "Replay Log > (&P)");
    EXPECT_EQ(v.w().grid().headerData(colRxCount, Qt::Horizontal, Qt::DisplayRole).toString(), "RX COUNT");
    v.w().ApplyLanguage(1);  // no Traditional Chinese file either
    // Exit keeps its English text after the switch because index 1 finds no file to load.
    EXPECT_EQ(v.w().actionNamed("mnuExit")->text(), "Exit(&X)");
}

TEST(Language, StoredIndexOutsideTheLanguagesKeepsEnglish) {
    QTemporaryDir data;
    QFile ini(data.path() + "/CorvaneAisViewer.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[VIEW]\nLanguage=5\n");
    ini.close();
    // Only the settings folder is replaced, so the build's language files are still used; the
    // stored index 5 lies outside the three languages and the window starts in English.
    ViewerWindow v(data.path());
    EXPECT_EQ(fileMenuTitle(v.w()), "File(&F)");
    EXPECT_EQ(v.w().actionNamed("mnuSearch")->text(), "Search(&S)");
}

TEST(Language, AFileWithOneKeyChangesThatOneText) {
    QTemporaryDir program;
    ASSERT_TRUE(QDir().mkpath(program.path() + "/Lang"));
    QFile f(program.path() + "/Lang/Lang-EN.ini");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[MENU]\nFile=Datei(&D)\n");
    f.close();
    ViewerWindow v(QString(), program.path());
    EXPECT_EQ(fileMenuTitle(v.w()), "Datei(&D)");
    // Exit is absent from the one-key file and keeps its built-in English text.
    EXPECT_EQ(v.w().actionNamed("mnuExit")->text(), "Exit(&X)");
}

TEST(Language, SwitchingToChineseAndBackRestoresEnglish) {
    ViewerWindow v;  // the language files of the build
    v.w().ApplyLanguage(1);
    EXPECT_EQ(fileMenuTitle(v.w()), "檔案(&F)");
    EXPECT_EQ(v.w().grid().headerData(colName, Qt::Horizontal, Qt::DisplayRole).toString(), "船名");
    EXPECT_TRUE(v.w().actionNamed("mnuTraChinese")->isChecked());
    EXPECT_EQ(v.w().actionNamed("mnuAddMonitoredShip")->text(), "加入監視船舶清單") << "the symbols' pop-up menu";
    EXPECT_TRUE(v.w().aboutWindow()->statement().contains("AIS")) << "the statement of the language";
    EXPECT_TRUE(v.w().aboutWindow()->statement().contains("本程式"));
    v.w().ApplyLanguage(0);
    EXPECT_EQ(fileMenuTitle(v.w()), "File(&F)");
    EXPECT_EQ(v.w().actionNamed("mnuAddMonitoredShip")->text(), "Add to Monitored Ship List");
    EXPECT_TRUE(v.w().aboutWindow()->statement().startsWith("Corvane AIS Viewer\n\nThis program"));
    EXPECT_EQ(v.w().grid().headerData(colName, Qt::Horizontal, Qt::DisplayRole).toString(), "NAME");
    // An index outside the three languages changes nothing.
    v.w().ApplyLanguage(7);
    // The rejected index leaves the stored choice at 0, the last language applied.
    EXPECT_EQ(v.w().settings().language, 0);
}

// Config > Language offers the three languages, and the values of the lists and pages (not only
// their titles) follow the one chosen.
TEST(Language, MenuOffersThreeLanguagesAndTheValuesFollow) {
    ViewerWindow v;  // the language files of the build
    QMenu* languages = nullptr;
    // The language submenu is found as whichever submenu of a top-level menu holds the English
    // item, so the test does not depend on where that submenu sits.
    for (QAction* a : v.w().menuBar()->actions())
        if (a->menu() != nullptr)
            for (QAction* b : a->menu()->actions())
                if (b->menu() != nullptr && b->menu()->actions().contains(v.w().actionNamed("mnuEnglish"))) languages = b->menu();
    ASSERT_NE(languages, nullptr);
    QStringList shown;
    // Hidden actions in that menu are not counted, so only the three visible languages are
    // compared.
    for (QAction* a : languages->actions())
        if (a->isVisible()) shown << a->text();
    EXPECT_EQ(shown, QStringList({"English(&E)", "Traditional Chinese(&T)", "Simplified Chinese(&S)"}));

    // a ship at anchor (status 1), position accuracy high, heard before any own position
    constexpr std::uint32_t kShip = 211000111;
    // The pairs are value and bit width of an AIS position report: type 1, repeat 0, the MMSI in
    // 30 bits, status 1 in 4 bits, then rate of turn, speed 0 and accuracy 1. Positions are
    // degrees times 600000 (8.7 gives 5220000). Course 900 is 90.0 degrees, heading 90 and second
    // 30, and the last zeros bring the total to 168 bits.
    v.feed(aisSentence({{1, 6}, {0, 2}, {kShip, 30}, {1, 4}, {0x80, 8}, {0, 10}, {1, 1},
                        {std::llround(8.7 * 600000.0), 28}, {std::llround(53.9 * 600000.0), 27},
                        {900, 12}, {90, 9}, {30, 6}, {0, 2 + 3 + 1 + 19}}));
    const int slot = slotOf(v.w().core().table, kShip);
    // Selecting the ship needs a slot above zero; without it the panel would show no vessel.
    ASSERT_GT(slot, 0);
    v.w().selectSlot(slot, true, true);
    // The items are indexed by language number, so each case triggers its own menu item.
    const char* items[3] = {"mnuEnglish", "mnuTraChinese", "mnuSimpChinese"};
    struct Case {
        int language;
        const char* status;
        const char* accuracy;
        const char* notAvailable;
    };
    // The cases go Simplified, Traditional, then English, so each trigger changes every text and
    // the window ends in English; CPA is not available because no own position was heard.
    for (const Case& c : {Case{2, "锚泊", "高", "无"}, Case{1, "錨泊", "高", "無"}, Case{0, "At anchor", "High", "N/A"}}) {
        SCOPED_TRACE(c.language);
        v.w().actionNamed(items[c.language])->trigger();
        // Views are flushed so the panel and grid show the new language before they are read.
        v.w().flushViews();
        EXPECT_TRUE(v.w().actionNamed(items[c.language])->isChecked());
        EXPECT_EQ(v.w().vesselInfo()->dynamicValue(DynamicField::NavStatus), QString::fromUtf8(c.status));
        EXPECT_EQ(v.w().vesselInfo()->dynamicValue(DynamicField::Accuracy), QString::fromUtf8(c.accuracy));
        EXPECT_EQ(v.w().vesselInfo()->dynamicValue(DynamicField::Cpa), QString::fromUtf8(c.notAvailable));
        EXPECT_EQ(v.cell(kShip, colCpa), QString::fromUtf8(c.notAvailable)) << "the grid too";
    }
}

// The place names the chart draws around a position at a scale level.
QStringList placeNamesAround(TForm1& w, double lon, double lat, int level) {
    ChartWidget* chart = w.chartPage()->chart();
    // The scale level is set before centring, so the centre is applied at that level.
    chart->TrackBarScaleChange(level);
    w.chartPage()->centreOn(lon, lat);
    chart->grab();  // paints, redrawing the sea chart layer
    QStringList names;
    // The names come from the sea chart layer's last paint, which is why the grab comes first.
    for (const auto& n : chart->chart().seaChart().placeNames()) names << n.text;
    return names;
}

TEST(Language, SwitchingAtRunTimeKeepsWhatTheNewFileLacksAndRenamesThePlaces) {
    const QString built = QStringLiteral(CORVANE_BINARY_DIR "/viewer");
    // Without the built place data no names can be drawn, so the test is skipped.
    if (!QFile::exists(built + "/GEO_Bin/GEO_Item.bin")) GTEST_SKIP() << "world chart data not built (scripts/chart-data.sh)";
    QTemporaryDir program;
    ASSERT_TRUE(QDir().mkpath(program.path() + "/Lang"));
    ASSERT_TRUE(QFile::copy(built + "/Lang/Lang-TW.ini", program.path() + "/Lang/Lang-TW.ini"));
    // The place data are linked rather than copied; only the language files differ from the build.
    ASSERT_TRUE(QFile::link(built + "/GEO_Bin", program.path() + "/GEO_Bin"));
    // The Simplified file holds only the File key, written as UTF-8 bytes that the switch to index
    // 2 expects as the File menu title.
    QFile cn(program.path() + "/Lang/Lang-CN.ini");  // one text only
    ASSERT_TRUE(cn.open(QIODevice::WriteOnly));
    cn.write("[MENU]\nFile=\xE6\x96\x87\xE4\xBB\xB6(&F)\n");
    cn.close();

    ViewerWindow v(QString(), program.path());
    // The window is sized, shown and given one event pass so the chart is laid out before it is
    // painted.
    v.w().resize(1200, 800);
    v.w().show();
    QCoreApplication::processEvents();
    auto header = [&v](int column) { return v.w().grid().headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(); };
    EXPECT_TRUE(placeNamesAround(v.w(), -0.12, 51.5, 3).contains("London"));

    v.w().searchWindow()->show();  // an open window follows too

    v.w().ApplyLanguage(1);
    EXPECT_EQ(v.w().actionNamed("mnuSearch")->text(), "搜尋(&S)");
    EXPECT_EQ(header(colName), "船名");
    EXPECT_EQ(v.w().searchWindow()->windowTitle(), "搜尋");
    EXPECT_EQ(v.w().statusPanel(0), "AIS: 埠未連接");
    EXPECT_TRUE(placeNamesAround(v.w(), -0.12, 51.5, 3).contains("倫敦"));

    v.w().ApplyLanguage(2);
    EXPECT_EQ(fileMenuTitle(v.w()), "文件(&F)") << "the one text of the file";
    // Keys missing from the new file keep the Traditional texts set by the previous switch, not
    // English.
    EXPECT_EQ(v.w().actionNamed("mnuSearch")->text(), "搜尋(&S)") << "a text the file lacks keeps the one it had";
    EXPECT_EQ(header(colName), "船名");
    EXPECT_EQ(v.w().searchWindow()->windowTitle(), "搜尋");
    const QStringList simplified = placeNamesAround(v.w(), -0.12, 51.5, 3);
    // Place names follow the chosen script from the chart data, even though the language file has
    // no names.
    EXPECT_TRUE(simplified.contains("伦敦")) << simplified.join(", ").toStdString();
    EXPECT_FALSE(simplified.contains("倫敦"));
}

// A language file whose every text is 300 characters long never widens the main window: the texts
// are cut with an ellipsis where they sit (the whole text in the tool tip).
TEST(Language, TextsOfThreeHundredCharactersDoNotWidenTheMainWindow) {
    QTemporaryDir program;
    ASSERT_TRUE(QDir().mkpath(program.path() + "/Lang"));
    QFile built(QStringLiteral(CORVANE_BINARY_DIR "/viewer/Lang/Lang-EN.ini"));
    ASSERT_TRUE(built.open(QIODevice::ReadOnly));
    QByteArray text;
    while (!built.atEnd()) {
        QByteArray line = built.readLine();
        const qsizetype eq = line.indexOf('=');
        // Every line with a key before an equals sign gets a 300-character value; section headers,
        // comments and lines without a key are copied as they are.
        if (!line.startsWith('[') && eq > 0) line = line.left(eq + 1) + QByteArray(300, 'W') + "\n";
        text += line;
    }
    QFile f(program.path() + "/Lang/Lang-EN.ini");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    ViewerWindow v(QString(), program.path());
    // This check shows the long file was loaded before widths are measured.
    ASSERT_EQ(v.w().actionNamed("mnuExit")->text(), QString(300, QLatin1Char('W')));
    QStringList wide;
    for (QWidget* child : v.w().findChildren<QWidget*>()) {
        // Visible widgets of the main window whose minimum width exceeds 900 are collected only to
        // name the culprits if the width check fails.
        if (child->isVisible() && child->window() == &v.w() && child->minimumSizeHint().width() > 900) {
            wide << child->metaObject()->className() + QStringLiteral(" ") + child->objectName();
        }
    }
    // The window's minimum width must fit a 1280-pixel screen and its width a 1920-pixel one.
    EXPECT_LE(v.w().minimumSizeHint().width(), 1280) << wide.join(QStringLiteral(", ")).toStdString();
    EXPECT_LE(v.w().width(), 1920);
}

}  // namespace
}  // namespace corvane::test
