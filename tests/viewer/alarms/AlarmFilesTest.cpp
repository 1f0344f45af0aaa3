// The list files of the safety functions on disk: AIS_MOB_List.csv, buddy.csv and AlarmList.txt,
// their edge cases, and damaged, binary and oversized files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "sound/AlertSound.h"
#include "alarms/CpaAlarm.h"
#include "TargetGeometry.h"
#include "alarms/FriendList.h"
#include "ListFile.h"
#include "mob/MobDeviceTable.h"
#include "safety/SafetyMessages.h"

namespace corvane::test {
namespace {

namespace fs = std::filesystem;

// Each instance gets its own folder, named from the process id and a counter, and deletes it with
// its contents on destruction.
class TempDir {
public:
    TempDir() {
        path_ = fs::temp_directory_path() / ("corvane-alarms-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        fs::create_directories(path_);
    }
    ~TempDir() {
        // The error_code overload keeps a failed cleanup from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    fs::path file(const std::string& name) const { return path_ / name; }

private:
    // A function-local static gives one counter shared by every TempDir in the process.
    static int& counter() {
        static int n = 0;
        return n;
    }
    fs::path path_;
};

void write(const fs::path& p, const std::string& bytes) {
    // Binary and truncating, so the bytes land exactly as given, CR LF and NUL included.
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}
std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    // Reads the whole file byte for byte; a missing file gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// ---- AIS_MOB_List.csv -------------------------------------------------------------------------

TEST(MobListFile, LinesLoadAsTheFileSays) {
    // Each row is a one-line file. An empty or blank MMSI loads as 999999999, only the leading
    // digits count ("97200AB05" gives 97200), an overflowing number is held at 2147483647, and
    // names are cut to 20 bytes.
    struct Row {
        const char* legend;
        std::string line;
        int mmsi;
        std::string name;
    } rows[] = {
        {.legend = "MMSI, name and CR LF", .line = "972000001,Smith\r\n", .mmsi = 972000001, .name = "Smith"},
        {.legend = "empty MMSI field", .line = ",Smith\n", .mmsi = 999999999, .name = "Smith"},
        {.legend = "MMSI and a comma", .line = "972000002,\n", .mmsi = 972000002, .name = ""},
        {.legend = "MMSI only", .line = "972000003\n", .mmsi = 972000003, .name = ""},
        {.legend = "space as MMSI", .line = " ,Jones\n", .mmsi = 999999999, .name = "Jones"},
        {.legend = "long name cut to 20", .line = "970000004,ABCDEFGHIJKLMNOPQRSTUVWXYZ\n", .mmsi = 970000004, .name = "ABCDEFGHIJKLMNOPQRST"},
        {.legend = "leading digits only", .line = "97200AB05,X\n", .mmsi = 97200, .name = "X"},
        {.legend = "huge number held", .line = "99999999999999999999,Big\n", .mmsi = 2147483647, .name = "Big"},
        // Stray UTF-8 continuation bytes: the cut at 20 bytes steps back to the space, which is
        // how an empty name is stored, so the name is empty and is written back as empty.
        {.legend = "name cut to one space", .line = "000004114, G" + std::string(20, '\xA6') + "\n", .mmsi = 4114, .name = ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.legend);
        // A fresh folder per row keeps a .damaged copy or file from one row out of the next.
        TempDir dir;
        write(dir.file("AIS_MOB_List.csv"), r.line);
        MobDeviceTable t;
        const auto result = t.load(dir.file("AIS_MOB_List.csv"));
        ASSERT_EQ(t.count(), 1);
        EXPECT_TRUE(result.complete);
        EXPECT_EQ(t.record(0).mmsi, r.mmsi);
        EXPECT_EQ(textOf(t.record(0).name), r.name);
        EXPECT_EQ(t.record(0).state, 0);
    }
}

// A missing file reports existed false and leaves the table empty; blank lines, with or without
// CR, are skipped, and a last line without a newline is still read.
TEST(MobListFile, SkippedLinesAndMissingFile) {
    TempDir dir;
    MobDeviceTable t;
    EXPECT_FALSE(t.load(dir.file("AIS_MOB_List.csv")).existed);
    EXPECT_EQ(t.count(), 0);
    write(dir.file("AIS_MOB_List.csv"), "\r\n\n972000001,A\n\r\n972000002,B");
    t.load(dir.file("AIS_MOB_List.csv"));
    ASSERT_EQ(t.count(), 2);
    EXPECT_EQ(textOf(t.record(1).name), "B");
}

// Saving writes each MMSI as nine digits with leading zeros (12 becomes "000000012") and keeps the
// comma after an empty name; fileText of the reloaded table must equal the saved one.
TEST(MobListFile, SavesInTableOrderAndReadsBack) {
    TempDir dir;
    MobDeviceTable t;
    t.append(972000001, "Smith");
    t.append(970000002, "");
    t.append(12, "Odd");
    ASSERT_TRUE(t.save(dir.file("AIS_MOB_List.csv")));
    EXPECT_EQ(read(dir.file("AIS_MOB_List.csv")), "972000001,Smith\n970000002,\n000000012,Odd\n");
    MobDeviceTable back;
    back.load(dir.file("AIS_MOB_List.csv"));
    EXPECT_EQ(back.fileText(), t.fileText());
}

// With 510 lines, only the first 500 load and complete is false. The first save keeps the full
// original as ".damaged"; a later save must not make ".damaged.1".
TEST(MobListFile, MoreThan500LinesKeepTheFirst500AndTheOriginal) {
    TempDir dir;
    std::string text;
    for (int i = 0; i < 510; ++i) text += std::to_string(972000000 + i) + ",Crew" + std::to_string(i) + "\n";
    write(dir.file("AIS_MOB_List.csv"), text);
    MobDeviceTable t;
    const auto r = t.load(dir.file("AIS_MOB_List.csv"));
    EXPECT_EQ(t.count(), 500);
    EXPECT_FALSE(r.complete);
    EXPECT_FALSE(t.append(972999999, "One too many")) << "no record beyond the 500th";
    ASSERT_TRUE(t.save(dir.file("AIS_MOB_List.csv")));
    EXPECT_EQ(read(dir.file("AIS_MOB_List.csv.damaged")), text) << "the unread devices are kept";
    t.remove(0);
    ASSERT_TRUE(t.save(dir.file("AIS_MOB_List.csv")));
    EXPECT_FALSE(fs::exists(dir.file("AIS_MOB_List.csv.damaged.1"))) << "kept once, not on every save";
}

TEST(MobListFile, DamagedBinaryAndOversizedFilesLoadWhatTheyCan) {
    // A fixed seed makes the random bytes the same on every run.
    std::mt19937 random(7);
    std::string binary;
    for (int i = 0; i < 5000; ++i) binary.push_back(static_cast<char>(random() & 0xFF));
    // Every row must load incomplete, hold between atLeast and 500 records with names of at most
    // 20 bytes, and have its exact bytes kept in ".damaged" by the first save. A NUL does not end
    // the reading: both lines around it load.
    struct Row {
        const char* legend;
        std::string bytes;
        int atLeast;
    } rows[] = {
        {.legend = "over-long line ends the reading", .bytes = "972000001,A\n" + std::string(150, 'x') + "\n972000002,B\n", .atLeast = 1},
        {.legend = "line widened beyond 98", .bytes = "972000001,A\n" + std::string(90, ',') + "\n972000002,B\n", .atLeast = 1},
        {.legend = "NUL inside a line", .bytes = std::string("972000001,A\0B\n972000002,C\n", 26), .atLeast = 2},
        {.legend = "random bytes", .bytes = binary, .atLeast = 0},
        {.legend = "two megabytes", .bytes = std::string(2U << 20, '9'), .atLeast = 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.legend);
        TempDir dir;
        write(dir.file("AIS_MOB_List.csv"), r.bytes);
        MobDeviceTable t;
        const auto result = t.load(dir.file("AIS_MOB_List.csv"));
        EXPECT_FALSE(result.complete);
        EXPECT_GE(t.count(), r.atLeast);
        EXPECT_LE(t.count(), 500);
        for (int i = 0; i < t.count(); ++i) EXPECT_LE(textOf(t.record(i).name).size(), 20U);
        ASSERT_TRUE(t.save(dir.file("AIS_MOB_List.csv")));
        EXPECT_EQ(read(dir.file("AIS_MOB_List.csv.damaged")), r.bytes) << "never silently destroyed";
    }
}

TEST(MobListFile, UnwritableFileFailsAndKeepsTheTable) {
    TempDir dir;
    // A folder in the file's place makes the write fail; the table in memory must stay as it was.
    fs::create_directories(dir.file("AIS_MOB_List.csv"));  // a folder where the file should be
    MobDeviceTable t;
    t.append(972000001, "A");
    EXPECT_FALSE(t.save(dir.file("AIS_MOB_List.csv")));
    EXPECT_EQ(t.count(), 1);
}

// ---- The device table's states ------------------------------------------------------------------

ClockReading at(std::uint32_t seconds) {
    // Builds a reading on a fixed date from seconds since midnight; 1000 s gives 00:16:40, which
    // is why the first time below has minute 16.
    ClockReading c;
    c.seconds = seconds;
    c.date = {2026, 3, 7};
    c.time = {static_cast<std::uint8_t>(seconds / 3600 % 24), static_cast<std::uint8_t>(seconds / 60 % 60),
              static_cast<std::uint8_t>(seconds % 60)};
    return c;
}

TEST(MobDevices, ActivationSortingSilenceAndAgeing) {
    MobDeviceTable t;
    t.append(972000001, "Adams");
    t.append(972000002, "Baker");
    t.append(972000003, "Clark");
    MobReport report{.mmsi = 972000003, .latitude = 25.5F, .longitude = 121.25F, .range = 0.8F, .bearing = 45.0F, .kind = 1};
    // The last two arguments are the own ship's latitude and longitude.
    const MobIntakeResult r = t.intake(report, at(1000), false, 25.0F, 121.0F);
    EXPECT_FALSE(r.unknown);
    EXPECT_EQ(textOf(r.name), "Clark");
    EXPECT_TRUE(r.becameActive);
    EXPECT_EQ(t.record(0).mmsi, 972000003) << "the active device moves to the top";
    EXPECT_EQ(t.record(1).mmsi, 972000001) << "the others keep their order";
    EXPECT_EQ(t.record(0).state, 1);
    EXPECT_FLOAT_EQ(t.record(0).latitude, 25.5F);
    EXPECT_EQ(unpackTime(t.record(0).firstTime).minute, 16);

    // A test report changes nothing unless test mode is on; an unknown MMSI is said.
    report.mmsi = 972000001;
    report.test = true;
    // Without test mode a test report activates nothing; with test mode the same report activates
    // the device.
    EXPECT_FALSE(t.intake(report, at(1001), false, 25.0F, 121.0F).becameActive);
    EXPECT_EQ(t.activeCount(), 1);
    EXPECT_TRUE(t.intake(report, at(1001), true, 25.0F, 121.0F).becameActive);
    EXPECT_TRUE(t.intake(MobReport{.mmsi = 972999999}, at(1001), false, 0, 0).unknown);

    // Silencing stops every alarm but leaves both devices active, and a later report from a
    // silenced device does not raise it again.
    EXPECT_TRUE(t.silence());
    EXPECT_EQ(t.alarmingCount(), 0);
    EXPECT_EQ(t.activeCount(), 2);
    report.test = false;
    report.mmsi = 972000003;
    t.intake(report, at(1500), false, 25.0F, 121.0F);
    EXPECT_EQ(t.alarmingCount(), 0) << "a silenced device is not raised again by a new report";

    // Ageing measures from the last report: 1001 + 1080 = 2081 s is exactly 18 minutes and keeps
    // the device, while 2082 s ages the one last heard at 1001 s; the one heard at 1500 s ages at
    // 2581 s.
    EXPECT_FALSE(t.age(1001 + 1080)) << "exactly 18 minutes is not yet old";
    EXPECT_TRUE(t.age(1001 + 1081));
    EXPECT_EQ(t.activeCount(), 1) << "the device heard at 1500 s stays";
    EXPECT_EQ(t.record(0).mmsi, 972000003);
    EXPECT_TRUE(t.age(1500 + 1081));
    EXPECT_EQ(t.activeCount(), 0);
}

// A kind 14 report carries no position, so the device takes the own ship's position and a range of
// 0.
TEST(MobDevices, TextFromADeviceWithoutPositionPlacesItAtTheOwnShip) {
    MobDeviceTable t;
    t.append(972000001, "Smith");
    t.intake(MobReport{.mmsi = 972000001, .kind = 14}, at(10), false, 24.5F, 120.5F);
    EXPECT_EQ(t.record(0).state, 1);
    EXPECT_FLOAT_EQ(t.record(0).latitude, 24.5F);
    EXPECT_FLOAT_EQ(t.record(0).longitude, 120.5F);
    EXPECT_FLOAT_EQ(t.record(0).range, 0.0F);
}

// checkMobMmsi returns a set of bits, so one entry can carry several faults, as "9720A" is both
// too short and has a letter. Ten digits also count as too short, and in edit mode a device's own
// MMSI is not reported as in use.
TEST(MobDevices, MmsiChecksOfTheDeviceDialog) {
    MobDeviceTable t;
    t.append(972000001, "Smith");
    struct Row {
        const char* typed;
        bool addMode;
        unsigned bits;
    } rows[] = {
        {"97200", true, kMmsiTooShort},
        {"97200000A", true, kMmsiBadCharacter},
        {"9720A", true, kMmsiTooShort | kMmsiBadCharacter},
        {"000000000", true, kMmsiZero},
        {"123456789", true, kMmsiNotMob},
        {"972000001", true, kMmsiInUse},
        {"972000001", false, 0},
        {"970123456", true, 0},
        {"974123456", true, kMmsiNotMob},
        {"", true, kMmsiTooShort},
        {"9720000011", true, kMmsiTooShort},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed);
        EXPECT_EQ(checkMobMmsi(r.typed, r.addMode, t), r.bits);
    }
}

// ---- buddy.csv -------------------------------------------------------------------------------

TEST(FriendFile, LinesLoadAsTheFileSays) {
    // Only flag 1 marks a friend; 0, 2 and a missing flag do not. The local name is read as UTF-8,
    // and a name cut to one space loads as empty, as in the MOB list.
    struct Row {
        const char* legend;
        std::string line;
        std::uint32_t mmsi;
        std::string english, local;
        bool isFriend;
    } rows[] = {
        {"all fields", "416000001,EVER GIVEN,長賜,1\n", 416000001, "EVER GIVEN", "長賜", true},
        {"empty MMSI", ",NONAME,,1\r\n", 999999999, "NONAME", "", true},
        {"flag 0", "416000002,A,B,0\n", 416000002, "A", "B", false},
        {"flag 2", "416000003,A,B,2\n", 416000003, "A", "B", false},
        {"no flag", "416000004,A\n", 416000004, "A", "", false},
        {"name cut to one space", "416000005, G" + std::string(20, '\xA6') + ",B,1\n", 416000005, "", "B", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.legend);
        TempDir dir;
        write(dir.file("buddy.csv"), r.line);
        FriendList list;
        list.load(dir.file("buddy.csv"));
        ASSERT_EQ(list.count(), 1);
        EXPECT_EQ(list.entry(0).mmsi, r.mmsi);
        EXPECT_EQ(textOf(list.entry(0).englishName), r.english);
        EXPECT_EQ(textOf(list.entry(0).localName), r.local);
        EXPECT_EQ(list.isFriend(r.mmsi), r.isFriend);
    }
}

// "y" or "Y" gives "Y" and anything else, empty included, gives "N". The MMSI cell pads digits to
// nine and leaves empty input empty.
TEST(FriendFile, EditRulesAndSaving) {
    struct Cell {
        const char* typed;
        const char* mmsiCell;
        const char* flagCell;
    } cells[] = {
        {"y", "000000000", "Y"}, {"x", "000000000", "N"}, {"Y", "000000000", "Y"}, {"", "", "N"},
        {"123", "000000123", "N"}, {"416000001", "416000001", "N"},
    };
    for (const Cell& c : cells) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(formatFriendFlagCell(c.typed), c.flagCell);
        // The MMSI formatter is checked only for empty input or input starting with a digit.
        if (std::string(c.typed).empty() || (c.typed[0] >= '0' && c.typed[0] <= '9')) {
            EXPECT_EQ(formatFriendMmsiCell(c.typed), c.mmsiCell);
        }
    }
    FriendList list;
    // Rows with MMSI 0, an empty MMSI or a negative MMSI are dropped, an MMSI with surrounding
    // spaces is kept, a comma in a name becomes a space and names are cut to 20 bytes.
    list.rebuild({{"000000000", "Zero", "", "Y"},
                  {"", "Empty", "", "Y"},
                  {"416000001", "Alpha,Beta", "", "Y"},
                  {" 416000002 ", "ABCDEFGHIJKLMNOPQRSTUVW", "", "N"},
                  {"-5", "Negative", "", "Y"}});
    ASSERT_EQ(list.count(), 2) << "MMSI 0, empty and not positive rows are dropped";
    EXPECT_EQ(textOf(list.entry(0).englishName), "Alpha Beta") << "a comma would split the stored line";
    EXPECT_EQ(textOf(list.entry(1).englishName), "ABCDEFGHIJKLMNOPQRST");
    EXPECT_TRUE(list.isFriend(416000001));
    EXPECT_FALSE(list.isFriend(416000002));
    TempDir dir;
    ASSERT_TRUE(list.save(dir.file("buddy.csv")));
    // The flag is written as 1 or 0, and an empty local name leaves two commas in a row.
    EXPECT_EQ(read(dir.file("buddy.csv")), "416000001,Alpha Beta,,1\n416000002,ABCDEFGHIJKLMNOPQRST,,0\n");
}

TEST(FriendFile, DamagedFileIsKeptBeforeSaving) {
    TempDir dir;
    // The 200-character line ends the reading, so only the first entry loads; saving keeps the
    // original bytes as "buddy.csv.damaged".
    const std::string bytes = "416000001,A,B,1\n" + std::string(200, 'Q') + "\n416000002,C,D,1\n";
    write(dir.file("buddy.csv"), bytes);
    FriendList list;
    EXPECT_FALSE(list.load(dir.file("buddy.csv")).complete);
    EXPECT_EQ(list.count(), 1);
    ASSERT_TRUE(list.save(dir.file("buddy.csv")));
    EXPECT_EQ(read(dir.file("buddy.csv.damaged")), bytes);
}

// ---- AlarmList.txt ------------------------------------------------------------------------------

TEST(SafetyEventFile, LineFormats) {
    // The kind is written with two digits and the position with six decimals; an event without a
    // position is written with 91.000000 and 181.000000. The text is the last field, so its commas
    // are written as they are.
    struct Row {
        const char* legend;
        SafetyEvent e;
        const char* line;
    } rows[] = {
        {"broadcast text", {.kind = 14, .mmsi = 972000001, .name = "Smith", .date = {2026, 3, 7}, .time = {9, 5, 3}, .text = "MOB ACTIVE"},
         "14,972000001,Smith,91.000000,181.000000,2026/03/07,09:05:03,MOB ACTIVE\n"},
        {"position report", {.kind = 1, .mmsi = 970123456, .name = "", .latitude = 25.5, .longitude = -121.125, .date = {2026, 12, 31}, .time = {23, 59, 59}, .text = ""},
         "01,970123456,,25.500000,-121.125000,2026/12/31,23:59:59,\n"},
        {"addressed text", {.kind = 12, .mmsi = 244000999, .name = "", .date = {2026, 1, 2}, .time = {0, 0, 0}, .text = "KEEP CLEAR, DREDGER"},
         "12,244000999,,91.000000,181.000000,2026/01/02,00:00:00,KEEP CLEAR, DREDGER\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.legend);
        EXPECT_EQ(safetyEventLine(r.e), r.line);
    }
}

// The file holds 25 texts and 25 position reports, then a 5000-byte line, a line with NULs and a
// last text with commas. The damaged lines are skipped without ending the reading, and only texts
// fill the inbox: LAST and TEXT 24 down to TEXT 6 make the 20 newest.
TEST(SafetyEventFile, InboxTakesTheNewestTextsAndSkipsDamage) {
    TempDir dir;
    std::string text;
    for (int i = 0; i < 25; ++i) {
        text += safetyEventLine({.kind = 14, .mmsi = 972000000U + static_cast<std::uint32_t>(i), .name = "", .date = {2026, 3, 7},
                                 .time = {10, 0, static_cast<std::uint8_t>(i)}, .text = "TEXT " + std::to_string(i)});
        text += safetyEventLine({.kind = 1, .mmsi = 970000001, .name = "", .latitude = 1, .longitude = 2, .date = {2026, 3, 7}, .time = {}, .text = ""});
    }
    text += std::string(5000, 'Z') + "\n";
    text += std::string("14,1\0\0\0", 7) + "\n";
    text += "12,244000999,,91.000000,181.000000,2026/03/07,11:00:00,LAST, WITH COMMA\n";
    write(dir.file("AlarmList.txt"), text);
    SafetyInbox inbox;
    EXPECT_EQ(inbox.load(dir.file("AlarmList.txt")), 20);
    EXPECT_EQ(inbox.entry(0).mmsi, 244000999U) << "newest first";
    EXPECT_EQ(textOf(inbox.entry(0).text), "LAST, WITH COMMA");
    EXPECT_EQ(inbox.entry(0).time.hour, 11);
    EXPECT_EQ(textOf(inbox.entry(1).text), "TEXT 24");
    EXPECT_EQ(textOf(inbox.entry(19).text), "TEXT 6");
    EXPECT_EQ(read(dir.file("AlarmList.txt")), text) << "loading never changes the file";
}

// The 21st message pushes out the oldest, M0, so the newest is entry 0 and M1 is entry 19. A
// 300-character text is cut to 161.
TEST(SafetyInboxTest, TwentyOneMessagesLeaveTwenty) {
    SafetyInbox inbox;
    for (int i = 0; i < 21; ++i) inbox.add(static_cast<std::uint32_t>(i), "M" + std::to_string(i), {2026, 1, 1}, {});
    EXPECT_EQ(inbox.count(), 20);
    EXPECT_EQ(textOf(inbox.entry(0).text), "M20");
    EXPECT_EQ(textOf(inbox.entry(19).text), "M1");
    inbox.add(1, std::string(300, 'L'), {}, {});
    EXPECT_EQ(textOf(inbox.entry(0).text).size(), 161U) << "the longest text a message carries, no more";
}

TEST(SafetyAlert, Texts) {
    struct Row {
        const char* legend;
        SafetyMessage m;
        std::string name;
        std::string text;
    } rows[] = {
        {"broadcast from a listed device", {.type = 14, .source = 972000001, .text = "MOB ACTIVE"}, "Smith",
         "From: Smith\nMessage: MOB ACTIVE\n"},
        {"addressed", {.type = 12, .source = 244000999, .destination = 416000001, .text = "HELLO"}, "",
         "From: 244000999\nTo: 416000001\nMessage: HELLO\n"},
        {"long name keeps its line end", {.type = 14, .source = 972000001, .text = "X"}, "ABCDEFGHIJKLMNOPQRST",
         "From: ABCDEFGHIJKLMNO\nMessage: X\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.legend);
        EXPECT_EQ(safetyAlertText(r.m, r.name), r.text);
    }
    const std::string longText(150, 'A');
    // An addressed alert is exactly 100 bytes with a long text; a broadcast one stays within 122.
    EXPECT_EQ(safetyAlertText({.type = 12, .source = 1, .destination = 2, .text = longText}, "").size(), 100U);
    EXPECT_LE(safetyAlertText({.type = 14, .source = 1, .text = longText}, "").size(), 122U);

    // Labels of another language: the sender and the text keep their room, and a name of Chinese
    // characters is cut between characters, never inside one.
    const SafetyLabels chinese{"\xE5\x8F\x91\xE4\xBF\xA1\xEF\xBC\x9A ", "\xE6\x94\xB6\xE4\xBF\xA1\xEF\xBC\x9A ",
                               "\xE4\xBF\xA1\xE6\x81\xAF\xEF\xBC\x9A "};  // 发信： 收信： 信息：
    EXPECT_EQ(safetyAlertText({.type = 14, .source = 1, .text = "X"}, "ABCDEFGHIJKLMNOPQRST", chinese),
              chinese.from + "ABCDEFGHIJKLMNO\n" + chinese.message + "X\n");
    std::string hanName;
    // Thirty bytes of three-byte characters: a first line whose name part is a multiple of three
    // bytes holds only whole characters.
    for (int i = 0; i < 10; ++i) hanName += "\xE8\x88\xB9";  // 船, three bytes each
    const std::string from = safetyAlertText({.type = 14, .source = 1, .text = "X"}, hanName, chinese);
    const std::string firstLine = from.substr(0, from.find('\n'));
    EXPECT_EQ((firstLine.size() - chinese.from.size()) % 3, 0U) << firstLine;
    // "From: " (6), "To: " (4) and "Message: " (9) make the 19 bytes, so a Chinese alert is 81
    // bytes plus its own three labels.
    EXPECT_EQ(safetyAlertText({.type = 12, .source = 1, .destination = 2, .text = longText}, "", chinese).size(),
              100U - 19U + chinese.from.size() + chinese.to.size() + chinese.message.size())
        << "the English labels take 19 bytes of the 100";
}

}  // namespace
}  // namespace corvane::test

namespace corvane::test {
namespace {

// A sound output that records what it was asked to do.
class RecordingOutput final : public SoundOutput {
public:
    // Records each path and fails only for "missing.wav", so a missing sound file can be
    // simulated.
    bool playLoop(const std::string& path) override {
        started.push_back(path);
        return path != "missing.wav";
    }
    void stop() override { ++stops; }
    void beep() override {}
    std::vector<std::string> started;
    int stops = 0;
};

// AddSound returns the index of a new or replaced entry, -1 when the list is full and -2 for a
// path of 300 characters. A repeated name replaces the path unless the new path is empty; the
// rejected "LONG" is added fresh at index 2 when its path has 299 characters.
TEST(AlertSounds, RegistrationRules) {
    RecordingOutput out;
    ClassAlertSound s(out);
    struct Row {
        const char* legend;
        std::string name;
        std::string path;
        int result;
    } rows[] = {
        {"first", "AIS MOB ALARM", "a.wav", 0},
        {"second", "CPA ALARM", "b.wav", 1},
        {"same name, new path", "AIS MOB ALARM", "c.wav", 0},
        {"same name, empty path keeps the old", "CPA ALARM", "", 0},
        {"path of 300 characters", "LONG", std::string(300, 'p'), -2},
        {"path of 299 characters", "LONG", std::string(299, 'p'), 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.legend);
        EXPECT_EQ(s.AddSound(r.name, r.path), r.result);
    }
    EXPECT_EQ(s.pathOf("AIS MOB ALARM"), "c.wav");
    EXPECT_EQ(s.pathOf("CPA ALARM"), "b.wav");
    // Fills the list up to kMaxEntries so the next registration finds it full.
    for (int i = s.count(); i < ClassAlertSound::kMaxEntries; ++i) EXPECT_GE(s.AddSound("S" + std::to_string(i), "x.wav"), 0);
    EXPECT_EQ(s.AddSound("ONE MORE", "x.wav"), -1) << "30 entries at most";
}

// The first active entry in registration order plays: MOB at index 0 takes over from CPA, and when
// MOB stops CPA starts again. With nothing active, playingIndex is kNonePlaying.
TEST(AlertSounds, FirstActiveEntryPlaysAndIsNotRestarted) {
    RecordingOutput out;
    ClassAlertSound s(out);
    s.AddSound("AIS MOB ALARM", "mob.wav");
    s.AddSound("CPA ALARM", "cpa.wav");
    EXPECT_EQ(s.playingIndex(), ClassAlertSound::kNonePlaying);
    s.StartAlert("CPA ALARM");
    EXPECT_EQ(out.started, std::vector<std::string>{"cpa.wav"});
    s.StartAlert("CPA ALARM");
    EXPECT_EQ(out.started.size(), 1U) << "an alert already playing is not restarted";
    s.StartAlert("AIS MOB ALARM");
    EXPECT_EQ(out.started.back(), "mob.wav") << "the first active entry in list order wins";
    EXPECT_EQ(s.playingIndex(), 0);
    s.StopAlert("AIS MOB ALARM");
    EXPECT_EQ(out.started.back(), "cpa.wav");
    EXPECT_TRUE(s.AnyAlertActive());
    s.StopAlert("CPA ALARM");
    EXPECT_FALSE(s.AnyAlertActive());
    EXPECT_EQ(s.playingIndex(), ClassAlertSound::kNonePlaying);
    // An unregistered name activates nothing; a file that fails to play leaves lastPlayOk false.
    s.StartAlert("NOT REGISTERED");
    EXPECT_FALSE(s.AnyAlertActive());
    s.AddSound("GONE", "missing.wav");
    s.StartAlert("GONE");
    EXPECT_FALSE(s.lastPlayOk()) << "a missing file fails silently and is remembered";
}

}  // namespace
}  // namespace corvane::test

namespace corvane::test {
namespace {

// From the rows, a target is dangerous when 0 <= CPA < 5 and 0 < TCPA < 10; the alarm must return
// its MMSI exactly when isDangerous agrees, and nothing without a valid own position.
TEST(CpaDanger, TheRuleOfChartGridAndSound) {
    struct Row {
        const char* legend;
        float cpa, tcpa;
        bool dangerous;
    } rows[] = {
        {"inside both limits", 4.9F, 9.9F, true},
        {"collision course (CPA 0) is the most dangerous", 0.0F, 5.0F, true},
        {"CPA not computed", -1.0F, 5.0F, false},
        {"at the CPA limit", 5.0F, 5.0F, false},
        {"at the TCPA limit", 1.0F, 10.0F, false},
        {"closest point passed", 1.0F, -2.0F, false},
        {"TCPA 0", 1.0F, 0.0F, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.legend);
        TargetTable table;
        // A count of 2 makes slot 1 the only target searched.
        table.count = 2;
        table.own().ownPositionValid = 1;
        table.slots[1].mmsi = 244000001;
        table.slots[1].cpa = r.cpa;
        table.slots[1].tcpa = r.tcpa;
        EXPECT_EQ(isDangerous(table.slots[1], 5, 10), r.dangerous);
        CpaAlarm alarm;
        alarm.setEnabled(true);
        EXPECT_EQ(alarm.evaluate(table, 5, 10).size(), r.dangerous ? 1U : 0U);
        table.own().ownPositionValid = 0;
        CpaAlarm noFix;
        noFix.setEnabled(true);
        EXPECT_TRUE(noFix.evaluate(table, 5, 10).empty()) << "no own position, no alarm";
    }
}

// A target inside the zone is returned once per visit: later evaluations stay empty while it
// remains, acknowledge stops the sound, and after leaving (TCPA -1) a return raises it once more.
TEST(CpaDanger, AlarmOncePerVisitToTheZone) {
    TargetTable table;
    table.count = 2;
    table.own().ownPositionValid = 1;
    table.slots[1].mmsi = 244000001;
    table.slots[1].cpa = 1;
    table.slots[1].tcpa = 5;
    CpaAlarm alarm;
    EXPECT_TRUE(alarm.evaluate(table, 5, 10).empty()) << "off by default";
    alarm.setEnabled(true);
    EXPECT_EQ(alarm.evaluate(table, 5, 10), std::vector<std::uint32_t>{244000001});
    EXPECT_TRUE(alarm.evaluate(table, 5, 10).empty());
    EXPECT_TRUE(alarm.sounding());
    alarm.acknowledge();
    EXPECT_FALSE(alarm.sounding());
    EXPECT_TRUE(alarm.evaluate(table, 5, 10).empty());
    table.slots[1].tcpa = -1;  // passed
    EXPECT_TRUE(alarm.evaluate(table, 5, 10).empty());
    table.slots[1].tcpa = 5;   // back in the zone
    EXPECT_EQ(alarm.evaluate(table, 5, 10).size(), 1U);
}

}  // namespace
}  // namespace corvane::test
