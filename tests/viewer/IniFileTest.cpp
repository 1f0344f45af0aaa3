// The project's INI file: profile-string reading rules and read-modify-write passes on real files.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

#include "IniFile.h"

namespace corvane {
namespace {

std::string readAll(const std::filesystem::path& p) {
    QFile f(QString::fromStdString(p.string()));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

TEST(IniFile, ReadsWithDefaultsCaseAndCommentRules) {
    IniFile ini;
    ini.parse("; a comment\r\n"
              "# another\r\n"
              "key_before_section=ignored\r\n"
              "[View]\r\n"
              "  ScaleID = 7  \r\n"
              "Name=\"  quoted value  \"\r\n"
              "List=a,b,c\r\n"
              "Path=C:\\Logs\\x;y\r\n"
              "Bad=12abc\r\n"
              "Hex=0x1F\r\n"
              "Neg=-3\r\n"
              "Empty=\r\n"
              "Float=121.5\r\n"
              "[view]\r\n"
              "ScaleID=99\r\n");
    struct Row {
        const char* legend;
        std::string got;
        std::string want;
    };
    const Row rows[] = {
        {"section and key match without case, blanks dropped", std::to_string(ini.readInteger("VIEW", "scaleid", 0)), "7"},
        {"first of two same-named sections wins", std::to_string(ini.readInteger("view", "ScaleID", 0)), "7"},
        {"enclosing quotes dropped, inner blanks kept", ini.readString("VIEW", "Name", "x"), "  quoted value  "},
        {"commas kept verbatim (no list)", ini.readString("VIEW", "List", ""), "a,b,c"},
        {"backslashes and semicolons kept", ini.readString("VIEW", "Path", ""), "C:\\Logs\\x;y"},
        {"not a number gives the default", std::to_string(ini.readInteger("VIEW", "Bad", 42)), "42"},
        {"hexadecimal integer", std::to_string(ini.readInteger("VIEW", "Hex", 0)), "31"},
        {"negative integer", std::to_string(ini.readInteger("VIEW", "Neg", 0)), "-3"},
        {"empty value is an empty string", ini.readString("VIEW", "Empty", "def"), ""},
        {"empty value is not an integer", std::to_string(ini.readInteger("VIEW", "Empty", 5)), "5"},
        {"missing key gives default", ini.readString("VIEW", "Nope", "dflt"), "dflt"},
        {"missing section gives default", std::to_string(ini.readInteger("NOPE", "ScaleID", 4)), "4"},
        {"key before any section is not read", ini.readString("", "key_before_section", "d"), "d"},
        {"float with a point", std::to_string(ini.readFloat("VIEW", "Float", 0)), std::to_string(121.5)},
        {"bool from integer", ini.readBool("VIEW", "Neg", false) ? "1" : "0", "1"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.legend);
        EXPECT_EQ(r.got, r.want);
    }
}

TEST(IniFile, WritePassKeepsCommentsOrderAndForeignSections) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::filesystem::path path = (dir.path() + "/test.ini").toStdString();
    {
        std::ofstream out(path, std::ios::binary);
        out << "; settings\r\n[CPA]\r\nCPA=5\r\n; limit in minutes\r\nTCPA=10\r\n\r\n[OTHER]\r\nKeep=me\r\n";
    }
    IniFile ini(path);
    ASSERT_TRUE(ini.loaded());
    ini.writeInteger("cpa", "tcpa", 12);       // existing key, other case: rewritten in place
    ini.writeString("CPA", "New", "a=b,c");      // new key joins its section
    ini.writeString("FRESH", "Key", "v\r\nInjected=1");  // a line end cannot split the value
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(readAll(path),
              "; settings\r\n[CPA]\r\nCPA=5\r\n; limit in minutes\r\nTCPA=12\r\nNew=a=b,c\r\n\r\n[OTHER]\r\nKeep=me\r\n"
              "\r\n[FRESH]\r\nKey=v\r\n");
    const IniFile again(path);
    EXPECT_EQ(again.readString("CPA", "New", ""), "a=b,c");
    EXPECT_FALSE(again.hasKey("FRESH", "Injected"));
    EXPECT_EQ(again.readString("OTHER", "Keep", ""), "me");
}

TEST(IniFile, ReadsAfterWritesFindEveryKeyWhereItNowIs) {
    // Keys added to an early section move every later line; the same object reads each value
    // where it now is, as the written text read afresh does.
    IniFile ini;
    ASSERT_TRUE(ini.parse("[A]\nx=1\n\n[B]\ny=2\n[a]\nx=9\nlate=8\n[C]\nz=3\n"));
    ini.writeString("a", "new", "n");  // into the first [A]: the lines after it move down
    ini.writeString("B", "Y", "22");   // in place, whatever the case
    ini.writeString("b", "q", "5");    // into [B]: [a] and [C] move again
    ini.writeString("D", "w", "4");    // a new section at the end
    ini.writeString(" C", "z", "?");   // a name with blanks around it is another section
    IniFile fresh;
    ASSERT_TRUE(fresh.parse(ini.text()));
    struct Row {
        const char* section;
        const char* key;
        const char* want;
    };
    const Row rows[] = {{"A", "x", "1"},  {"A", "NEW", "n"}, {"B", "y", "22"}, {"B", "q", "5"},   {"C", "z", "3"},
                        {"D", "w", "4"},  {"a", "late", "-"}, {"A", "late", "-"}, {"E", "x", "-"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.section) + "/" + r.key);
        EXPECT_EQ(ini.readString(r.section, r.key, "-"), r.want);
        EXPECT_EQ(fresh.readString(r.section, r.key, "-"), r.want);
        EXPECT_EQ(ini.find(r.section, r.key) != nullptr, std::string(r.want) != "-");
    }
}

TEST(IniFile, StrayCarriageReturnsBeforeALineEndDoNotChangeTheLineEnds) {
    // CRs left before a line end (or at the end of a last line without one): the file written
    // back reads the same and keeps its line ends, however often it is read and written.
    for (const std::string input : {"[VIEW]\nScaleID=5\nKey=v\r\r", "[VIEW]\r\nScaleID=5\r\r\nKey=v\r\r\r\n"}) {
        SCOPED_TRACE(input);
        IniFile ini;
        ASSERT_TRUE(ini.parse(input));
        EXPECT_EQ(ini.readInteger("VIEW", "ScaleID", 0), 5);
        const std::string text = ini.text();
        IniFile again;
        ASSERT_TRUE(again.parse(text));
        EXPECT_EQ(again.text(), text);
        EXPECT_EQ(again.readString("VIEW", "Key", ""), "v");
    }
}

TEST(IniFile, MissingFileReadsDefaultsAndUnwritableFolderFailsQuietly) {
    const IniFile missing(std::filesystem::path("/nonexistent-folder/none.ini"));
    EXPECT_FALSE(missing.loaded());
    EXPECT_EQ(missing.readInteger("CPA", "CPA", 5), 5);
    IniFile ini(std::filesystem::path("/nonexistent-folder/none.ini"));
    ini.writeInteger("CPA", "CPA", 6);
    EXPECT_FALSE(ini.save());
}

}  // namespace
}  // namespace corvane
