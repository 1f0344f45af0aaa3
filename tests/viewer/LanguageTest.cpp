// Texts of the window from the language files beside the program, with built-in English defaults.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QTemporaryDir>


#include "about/AboutWindow.h"
#include "chart/ChartPage.h"
#include "chart/ChartWidget.h"
#include "list/SearchWindow.h"
#include "list/ShipGridModel.h"
#include "ViewerFixture.h"

namespace corvane::test {
namespace {

QString fileMenuTitle(TForm1& w) { return w.menuBar()->actions().value(0)->text(); }

TEST(Language, WithoutLanguageFolderEveryTextIsBuiltInEnglish) {
    QTemporaryDir program;
    ViewerWindow v(QString(), program.path());
    EXPECT_EQ(fileMenuTitle(v.w()), "File(&F)");
    EXPECT_EQ(v.w().actionNamed("mnuPlayLog")->text(), "Replay Log > (&P)");
    EXPECT_EQ(v.w().grid().headerData(colRxCount, Qt::Horizontal, Qt::DisplayRole).toString(), "RX COUNT");
    v.w().ApplyLanguage(1);  // no Traditional Chinese file either
    EXPECT_EQ(v.w().actionNamed("mnuExit")->text(), "Exit(&X)");
}

TEST(Language, StoredIndexOutsideTheLanguagesKeepsEnglish) {
    QTemporaryDir data;
    QFile ini(data.path() + "/CorvaneAisViewer.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[VIEW]\nLanguage=5\n");
    ini.close();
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
    EXPECT_EQ(v.w().settings().language, 0);
    EXPECT_FALSE(v.w().actionNamed("mnuSimpChinese")->isVisible());
}

// The place names the chart draws around a position at a scale level.
QStringList placeNamesAround(TForm1& w, double lon, double lat, int level) {
    ChartWidget* chart = w.chartPage()->chart();
    chart->TrackBarScaleChange(level);
    w.chartPage()->centreOn(lon, lat);
    chart->grab();  // paints, redrawing the sea chart layer
    QStringList names;
    for (const auto& n : chart->chart().seaChart().placeNames()) names << n.text;
    return names;
}

TEST(Language, SwitchingAtRunTimeKeepsWhatTheNewFileLacksAndRenamesThePlaces) {
    const QString built = QStringLiteral(CORVANE_BINARY_DIR "/viewer");
    if (!QFile::exists(built + "/GEO_Bin/GEO_Item.bin")) GTEST_SKIP() << "world chart data not built (scripts/chart-data.sh)";
    QTemporaryDir program;
    ASSERT_TRUE(QDir().mkpath(program.path() + "/Lang"));
    ASSERT_TRUE(QFile::copy(built + "/Lang/Lang-TW.ini", program.path() + "/Lang/Lang-TW.ini"));
    ASSERT_TRUE(QFile::link(built + "/GEO_Bin", program.path() + "/GEO_Bin"));
    QFile cn(program.path() + "/Lang/Lang-CN.ini");  // one text only
    ASSERT_TRUE(cn.open(QIODevice::WriteOnly));
    cn.write("[MENU]\nFile=\xE6\x96\x87\xE4\xBB\xB6(&F)\n");
    cn.close();

    ViewerWindow v(QString(), program.path());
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
    EXPECT_EQ(v.w().actionNamed("mnuSearch")->text(), "搜尋(&S)") << "a text the file lacks keeps the one it had";
    EXPECT_EQ(header(colName), "船名");
    EXPECT_EQ(v.w().searchWindow()->windowTitle(), "搜尋");
    const QStringList simplified = placeNamesAround(v.w(), -0.12, 51.5, 3);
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
        if (!line.startsWith('[') && eq > 0) line = line.left(eq + 1) + QByteArray(300, 'W') + "\n";
        text += line;
    }
    QFile f(program.path() + "/Lang/Lang-EN.ini");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    ViewerWindow v(QString(), program.path());
    ASSERT_EQ(v.w().actionNamed("mnuExit")->text(), QString(300, QLatin1Char('W')));
    QStringList wide;
    for (QWidget* child : v.w().findChildren<QWidget*>()) {
        if (child->isVisible() && child->window() == &v.w() && child->minimumSizeHint().width() > 900) {
            wide << child->metaObject()->className() + QStringLiteral(" ") + child->objectName();
        }
    }
    EXPECT_LE(v.w().minimumSizeHint().width(), 1280) << wide.join(QStringLiteral(", ")).toStdString();
    EXPECT_LE(v.w().width(), 1920);
}

}  // namespace
}  // namespace corvane::test
