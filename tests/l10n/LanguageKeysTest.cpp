// The language files of each program hold exactly the texts its sources look up, in valid UTF-8.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace corvane::test {
namespace {

namespace fs = std::filesystem;
using Key = std::pair<std::string, std::string>;  // section, key
using Keys = std::set<Key>;

// The root that every table, source folder and language path below is joined to.
const fs::path kSourceDir = CORVANE_SOURCE_DIR;

struct Program {
    const char* folder;                      // the program's source folder
    std::vector<const char*> tables;         // files holding the built-in English rows
    std::vector<const char*> languageFiles;  // under <folder>/data/Lang
};

// Each file listed here must exist under viewer/data/Lang; every other file in that folder is
// still checked for valid UTF-8.
const Program kViewer{"viewer",
                      {"viewer/texts/LangTexts.cpp", "viewer/texts/AlarmTexts.inc", "viewer/texts/NetShareTexts.inc",
                       "viewer/texts/PositionTexts.inc", "viewer/texts/AlertTexts.inc", "viewer/texts/ManualTexts.inc",
                       "viewer/texts/ValueTexts.inc", "viewer/texts/RecordWriteTexts.inc", "viewer/texts/QueryTexts.inc"},
                      {"Lang-EN.ini", "Lang-TW.ini", "Lang-CN.ini"}};
const Program kConfig{"config",
                      {"config/ConfigTextTable.inc"},
                      {"Lang-EN.ini", "Lang-TW.ini", "Lang-CN.ini", "Lang-RU.ini"}};

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string listed(const Keys& keys) {
    std::string out;
    for (const auto& [section, key] : keys) out += "\n  [" + section + "] " + key;
    return out;
}

Keys minus(const Keys& a, const Keys& b) {
    Keys out;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::inserter(out, out.end()));
    return out;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF. Returns the offset of
// the first bad byte, or -1.
long firstBadUtf8(const std::string& s) {
    // Bytes are read as unsigned so that lead bytes above 0x7F compare correctly with the ranges
    // below.
    const auto* b = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t n = s.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned c = b[i];
        std::size_t len = 0;
        unsigned lo = 0x80;
        unsigned hi = 0xBF;
        if (c < 0x80) {
            ++i;
            continue;
        }
        // C0 and C1 are never accepted as lead bytes, because any two-byte form they start would
        // be overlong.
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            // After E0 the second byte must be at least 0xA0: E0 9F BF is overlong and is reported
            // at the offset of E0.
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            // F0 needs a second byte of 0x90 or more (no overlong four-byte forms), and F4 needs
            // one of 0x8F or less, which caps the value at U+10FFFF.
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        } else {
            // A continuation byte (80-BF) standing alone, C0, C1 and F5-FF all land here.
            return static_cast<long>(i);
        }
        // The length test comes first, so a sequence cut off at the end of the text is reported
        // without reading past it.
        if (i + len > n || b[i + 1] < lo || b[i + 1] > hi) return static_cast<long>(i);
        for (std::size_t k = 2; k < len; ++k) {
            if (b[i + k] < 0x80 || b[i + k] > 0xBF) return static_cast<long>(i);
        }
        i += len;
    }
    return -1;
}

// keys holds each section/key pair once; repeated collects the pairs that appear more than once.
struct LanguageFile {
    Keys keys;
    Keys repeated;
};

LanguageFile readLanguageFile(const std::string& text) {
    LanguageFile f;
    // A file starting with those three bytes has them removed, so its first line is read like any
    // other.
    std::istringstream in(text.rfind("\xEF\xBB\xBF", 0) == 0 ? text.substr(3) : text);
    std::string line;
    std::string section;
    // Removing CR as well lets files with CRLF line ends give the same keys as LF files.
    auto trim = [](std::string s) {
        const auto a = s.find_first_not_of(" \t\r");
        const auto z = s.find_last_not_of(" \t\r");
        return a == std::string::npos ? std::string() : s.substr(a, z - a + 1);
    };
    while (std::getline(in, line)) {
        line = trim(line);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        // A section line applies to every key after it; keys before the first section line get an
        // empty section.
        if (line.front() == '[' && line.back() == ']') {
            section = trim(line.substr(1, line.size() - 2));
            continue;
        }
        const auto eq = line.find('=');
        // Lines without '=' are ignored rather than counted as keys.
        if (eq == std::string::npos) continue;
        const Key k{section, trim(line.substr(0, eq))};
        // A failed insert means the pair was already present, so it is recorded as given twice.
        if (!f.keys.insert(k).second) f.repeated.insert(k);
    }
    return f;
}

// The built-in English rows: {"SECTION", "Key", "text"}.
Keys tableKeys(const Program& p) {
    // Matches the opening of each row up to the quote that starts its text, so only the section
    // and key are captured; the key must be made of word characters.
    static const std::regex row(R"re(\{\s*"([A-Z][A-Z0-9_]*)"\s*,\s*"(\w+)"\s*,\s*")re");
    Keys keys;
    for (const char* t : p.tables) {
        const std::string s = readAll(kSourceDir / t);
        for (std::sregex_iterator it(s.begin(), s.end(), row), end; it != end; ++it) {
            keys.insert({(*it)[1].str(), (*it)[2].str()});
        }
    }
    return keys;
}

struct SourceScan {
    Keys lookups;                    // texts looked up by a literal section and key
    std::set<std::string> literals;  // every "word" literal of the sources
};

// Lookups in the program's sources (and the shared common/) outside the tables:
//   text("SECTION", "Key"), t("SECTION", "Key"), text("SECTION", cond ? "A" : "B"),
//   and the helpers that fix the section: auto name = [..](const char* key) { return ...text("SECTION", key); }
//   called as name("Key") or name(cond ? "A" : "B").
SourceScan scanSources(const Program& p, const std::set<std::string>& sections) {
    // Catches any call with two literal arguments; which of them count as lookups is decided
    // below.
    static const std::regex call(R"re(\b(\w+)\(\s*"([A-Z][A-Z0-9_]*)"\s*,\s*"(\w+)"\s*\))re");
    static const std::regex choice(
        R"re(\b(?:text|t)\(\s*"([A-Z][A-Z0-9_]*)"\s*,\s*[^;"]*?\?\s*"(\w+)"\s*:\s*"(\w+)"\s*\))re");
    static const std::regex helper(
        R"re(auto\s+(\w+)\s*=\s*\[[^\]]*\]\s*\(\s*const\s+char\s*\*\s*(\w+)\s*\)\s*\{\s*return\s+[\w.>-]*text\(\s*"([A-Z][A-Z0-9_]*)"\s*,\s*(\w+)\s*\))re");
    // Gathers every quoted word, which referenced() uses to find keys that are built at run time.
    static const std::regex literal(R"re("(\w+)")re");
    SourceScan scan;
    std::set<fs::path> tables;
    for (const char* t : p.tables) tables.insert(kSourceDir / t);
    // The program's own folder and the code both programs share.
    std::vector<fs::directory_entry> files;
    // All files are gathered first; the code shared by both programs in common/ is scanned for
    // each of them.
    for (const fs::path folder : {kSourceDir / p.folder, kSourceDir / "common"}) {
        for (const auto& entry : fs::recursive_directory_iterator(folder)) files.push_back(entry);
    }
    for (const auto& entry : files) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".inc")) continue;
        // The table files are skipped so that their own rows do not count as lookups.
        if (tables.count(entry.path()) != 0) continue;
        const std::string s = readAll(entry.path());
        const std::sregex_iterator end;
        for (std::sregex_iterator it(s.begin(), s.end(), call); it != end; ++it) {
            const std::string fn = (*it)[1].str();
            // Calls through other functions count only when the first argument is a section known
            // from the tables, e.g. foo("MENU", "File") when MENU has built-in rows.
            if (fn == "text" || fn == "t" || sections.count((*it)[2].str()) != 0) {
                scan.lookups.insert({(*it)[2].str(), (*it)[3].str()});
            }
        }
        for (std::sregex_iterator it(s.begin(), s.end(), choice); it != end; ++it) {
            scan.lookups.insert({(*it)[1].str(), (*it)[2].str()});
            scan.lookups.insert({(*it)[1].str(), (*it)[3].str()});
        }
        for (std::sregex_iterator it(s.begin(), s.end(), helper); it != end; ++it) {
            // A lambda whose parameter and text() argument differ is not treated as a helper.
            if ((*it)[2].str() != (*it)[4].str()) continue;
            const std::string name = (*it)[1].str();
            const std::string section = (*it)[3].str();
            // Helper names are word characters only, so putting one into the pattern adds no regex
            // syntax; its uses are only searched in the same file.
            const std::regex use("\\b" + name + R"re(\(\s*(?:[^;"]*?\?\s*)?"(\w+)"(?:\s*:\s*"(\w+)")?\s*\))re");
            for (std::sregex_iterator u(s.begin(), s.end(), use); u != end; ++u) {
                scan.lookups.insert({section, (*u)[1].str()});
                if ((*u)[2].matched) scan.lookups.insert({section, (*u)[2].str()});
            }
        }
        for (std::sregex_iterator it(s.begin(), s.end(), literal); it != end; ++it) scan.literals.insert((*it)[1].str());
    }
    return scan;
}

// A built-in row is looked up when its key appears in the sources, or its key is a word and a
// number ("Status3") made at run time from the word.
bool referenced(const Key& k, const std::set<std::string>& literals) {
    if (literals.count(k.second) != 0) return true;
    // For "Status3" the last non-digit is at 5, so "Status" is looked up; "Status" with no
    // trailing digit and "123" with no word both give false.
    const auto digits = k.second.find_last_not_of("0123456789");
    return digits != std::string::npos && digits + 1 < k.second.size() &&
           literals.count(k.second.substr(0, digits + 1)) != 0;
}

void checkProgram(const Program& p) {
    SCOPED_TRACE(p.folder);
    // The sections of the built-in rows decide which calls through other functions count as
    // lookups.
    const Keys table = tableKeys(p);
    ASSERT_FALSE(table.empty()) << "no built-in rows found in the tables of " << p.folder;
    std::set<std::string> sections;
    for (const auto& k : table) sections.insert(k.first);
    const SourceScan scan = scanSources(p, sections);
    ASSERT_FALSE(scan.lookups.empty());

    // Every looked-up text must have a built-in English row.
    EXPECT_TRUE(minus(scan.lookups, table).empty())
        << p.folder << ": looked up without a built-in English text:" << listed(minus(scan.lookups, table));

    Keys unreferenced;
    for (const auto& k : table) {
        // A row counts as used through a literal lookup or through referenced(), which also covers
        // keys built at run time.
        if (scan.lookups.count(k) == 0 && !referenced(k, scan.literals)) unreferenced.insert(k);
    }
    EXPECT_TRUE(unreferenced.empty()) << p.folder << ": built-in texts that nothing looks up:" << listed(unreferenced);

    // Using the union keeps the file check complete even when the check above fails and a lookup
    // lacks a row.
    Keys wanted = table;
    wanted.insert(scan.lookups.begin(), scan.lookups.end());
    const fs::path lang = kSourceDir / p.folder / "data" / "Lang";
    for (const char* name : p.languageFiles) {
        const fs::path file = lang / name;
        ASSERT_TRUE(fs::exists(file)) << file;
        const std::string text = readAll(file);
        // The offset is that of the lead byte of the first bad sequence.
        EXPECT_EQ(firstBadUtf8(text), -1) << file << ": not valid UTF-8 at this byte offset";
        const LanguageFile f = readLanguageFile(text);
        // Checked both ways: each wanted key must be in the file, and the file may hold nothing
        // beyond them.
        EXPECT_TRUE(minus(wanted, f.keys).empty()) << file << ": missing texts:" << listed(minus(wanted, f.keys));
        EXPECT_TRUE(minus(f.keys, wanted).empty())
            << file << ": keys that nothing looks up:" << listed(minus(f.keys, wanted));
        EXPECT_TRUE(f.repeated.empty()) << file << ": keys given twice:" << listed(f.repeated);
    }
    // Every file in the folder is checked for UTF-8, including ones not listed in the program.
    for (const auto& entry : fs::directory_iterator(lang)) {
        EXPECT_EQ(firstBadUtf8(readAll(entry.path())), -1) << entry.path() << ": not valid UTF-8";
    }
}

TEST(LanguageKeys, ViewerFilesHoldEveryTextTheViewerLooksUp) { checkProgram(kViewer); }

TEST(LanguageKeys, ConfigurationFilesHoldEveryTextTheProgramLooksUp) { checkProgram(kConfig); }

}  // namespace
}  // namespace corvane::test
