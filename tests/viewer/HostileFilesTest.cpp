// Settings and language files that cannot be read or are damaged: the readers never throw, every
// setting takes its default, and a damaged file is kept aside before the program writes over it.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "IniFile.h"
#include "texts/LangTexts.h"
#include "settings/ViewerSettings.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const std::string kGoodSettings = "[CPA]\nCPA=2\nTCPA=6\n[VIEW]\nScaleID=7\nLanguage=1\n";

// Each case puts something in the file's place; a good section follows where a file is written,
// so a reader that used part of a damaged file would show it.
struct HostileFile {
    const char* name;
    std::function<void(const fs::path&)> make;
    IniFile::State state;
};

const HostileFile kHostileFiles[] = {
    {"folder in its place", [](const fs::path& p) { fs::create_directory(p); }, IniFile::State::Unreadable},
    {"pipe in its place", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, IniFile::State::Unreadable},
    {"binary junk",
     [](const fs::path& p) { writeBytes(p, kGoodSettings + std::string("\x00\x01\xFF\xFE\x7F junk", 11)); },
     IniFile::State::Damaged},
    {"10 MB line",
     [](const fs::path& p) { writeBytes(p, kGoodSettings + "Name=" + std::string(10U << 20, 'x') + "\n"); },
     IniFile::State::Damaged},
    {"line beyond the line limit",
     [](const fs::path& p) { writeBytes(p, kGoodSettings + "Name=" + std::string(IniFile::kMaxLineBytes, 'x') + "\n"); },
     IniFile::State::Damaged},
};

TEST(HostileSettingsFile, EveryUnreadableOrDamagedFileGivesTheDefaults) {
    for (const HostileFile& c : kHostileFiles) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const fs::path file = (dir.path() + "/CorvaneAisViewer.ini").toStdString();
        c.make(file);
        ViewerSettings s;
        EXPECT_EQ(ReadMainSettings(file, s), c.state);
        EXPECT_EQ(ReadCalibrationSettings(file, s), c.state);
        EXPECT_EQ(s.cpaLimit, 5);
        EXPECT_EQ(s.tcpaLimit, 10);
        EXPECT_EQ(s.scaleId, 4);
        EXPECT_EQ(s.language, 0);

        LangTexts texts;
        EXPECT_EQ(texts.load(file), c.state);
        EXPECT_EQ(texts.text("MENU", "File"), QStringLiteral("File(&F)"));
    }
}

TEST(HostileSettingsFile, DamagedFileIsKeptAsideAndUnreadableOneIsNeverReplaced) {
    QTemporaryDir dir;
    const fs::path damaged = (dir.path() + "/CorvaneAisViewer.ini").toStdString();
    const std::string junk = kGoodSettings + std::string("\x00\x02 junk", 7);
    writeBytes(damaged, junk);
    ViewerSettings s;
    ASSERT_EQ(ReadMainSettings(damaged, s), IniFile::State::Damaged);
    s.cpaLimit = 3;
    ASSERT_TRUE(WriteMainSettings(damaged, s));
    EXPECT_EQ(readBytes(damaged.string() + ".damaged"), junk);
    ViewerSettings back;
    EXPECT_EQ(ReadMainSettings(damaged, back), IniFile::State::Read);
    EXPECT_EQ(back.cpaLimit, 3);

    // A folder in the file's place: the write fails and the folder is left as it was.
    const fs::path folder = (dir.path() + "/other.ini").toStdString();
    fs::create_directory(folder);
    writeBytes(folder / "inside", "kept");
    EXPECT_FALSE(WriteMainSettings(folder, s));
    EXPECT_EQ(readBytes(folder / "inside"), "kept");
}

TEST(HostileSettingsFile, NumbersOutOfRangeGiveTheKeysDefault) {
    struct Row {
        const char* line;
        std::function<bool(const ViewerSettings&)> isDefault;
    };
    const Row rows[] = {
        {"[CPA]\nCPA=-1", [](const ViewerSettings& s) { return s.cpaLimit == 5; }},
        {"[CPA]\nCPA=2147483647", [](const ViewerSettings& s) { return s.cpaLimit == 5; }},
        {"[CPA]\nTCPA=101", [](const ViewerSettings& s) { return s.tcpaLimit == 10; }},
        {"[VIEW]\nScaleID=15", [](const ViewerSettings& s) { return s.scaleId == 4; }},
        {"[VIEW]\nScaleID=-1", [](const ViewerSettings& s) { return s.scaleId == 4; }},
        {"[VIEW]\nPlayLog=0", [](const ViewerSettings& s) { return s.playLog == 1; }},
        {"[VIEW]\nPlayLog=5001", [](const ViewerSettings& s) { return s.playLog == 1; }},
        {"[VIEW]\nLanguage=3", [](const ViewerSettings& s) { return s.language == 0; }},
        {"[VIEW]\nLanguage=0x100000000", [](const ViewerSettings& s) { return s.language == 0; }},
        {"[OWN_SHIP]\nMMSI=4294967297", [](const ViewerSettings& s) { return s.ownMmsi == 0; }},
        {"[OWN_SHIP]\nLat=-999999999999.0", [](const ViewerSettings& s) { return s.ownLat == 0; }},
        {"[OWN_SHIP]\nLat=90,5", [](const ViewerSettings& s) { return s.ownLat == 0; }},
        {"[OWN_SHIP]\nLon=-180.01", [](const ViewerSettings& s) { return s.ownLon == 0; }},
        {"[OWN_SHIP]\nLon=1e400", [](const ViewerSettings& s) { return s.ownLon == 0; }},
        {"[DESTINATION]\nLat=1e10", [](const ViewerSettings& s) { return s.destLat == 0; }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        QTemporaryDir dir;
        const fs::path file = (dir.path() + "/CorvaneAisViewer.ini").toStdString();
        writeBytes(file, r.line);
        ViewerSettings s;
        ASSERT_EQ(ReadMainSettings(file, s), IniFile::State::Read);
        EXPECT_TRUE(r.isDefault(s));
    }
    // The limits themselves are values the program sets.
    QTemporaryDir dir;
    const fs::path file = (dir.path() + "/CorvaneAisViewer.ini").toStdString();
    writeBytes(file, "[CPA]\nCPA=100\nTCPA=0\n[VIEW]\nScaleID=14\nPlayLog=5000\nLanguage=2\n[OWN_SHIP]\nLon=-180\nLat=90\n");
    ViewerSettings s;
    ReadMainSettings(file, s);
    EXPECT_EQ(s.cpaLimit, 100);
    EXPECT_EQ(s.tcpaLimit, 0);
    EXPECT_EQ(s.scaleId, 14);
    EXPECT_EQ(s.playLog, 5000);
    EXPECT_EQ(s.language, 2);
    EXPECT_EQ(s.ownLon, -180);
    EXPECT_EQ(s.ownLat, 90);
}

TEST(HostileSettingsFile, ValuesWrittenNeverMakeTheFileUnreadable) {
    // A destination name with a control byte or far longer than a line: the file written is one
    // the reader takes, and the name is kept as far as it fits.
    QTemporaryDir dir;
    const fs::path file = (dir.path() + "/CorvaneAisViewer.ini").toStdString();
    ViewerSettings s;
    s.destName = std::string("Ham\x01" "burg\x1B", 9) + std::string(10000, 'x');
    ASSERT_TRUE(WriteMainSettings(file, s));
    ViewerSettings back;
    ASSERT_EQ(ReadMainSettings(file, back), IniFile::State::Read);
    EXPECT_EQ(back.destName.substr(0, 9), "Ham burg ");
    EXPECT_LE(back.destName.size(), IniFile::kMaxLineBytes);
}

}  // namespace
}  // namespace corvane
