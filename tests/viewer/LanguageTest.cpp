// Texts of the window from the language files beside the program, with built-in English defaults.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QTemporaryDir>

#include "AboutWindow.h"
#include "ShipGridModel.h"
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

}  // namespace
}  // namespace corvane::test
