// The viewer's folders keep their order: a folder includes only folders below it, so the alert desk
// sits above the MOB list and the safety messages, and nothing reaches up into the main window.
// The layers are those of viewer/README.md; a new folder is placed there and here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path kViewer = fs::path(CORVANE_SOURCE_DIR) / "viewer";

// 0 is the top. Folders of one layer do not include each other either.
const std::map<std::string, int> kLayer{
    {"mainwindow", 0},
    {"alarms", 1},   {"nav", 1},    {"recording", 1}, {"wizard", 1},     {"selection", 1},
    {"gps", 1},      {"help", 1},   {"about", 1},     {"messagelog", 1}, {"share", 1}, {"ownship", 1},
    {"query", 1},
    {"mob", 2},      {"safety", 2}, {"list", 2},      {"ports", 2},      {"chart", 2},
    {"records", 2}, {"sound", 3},    {"texts", 3},  {"settings", 3},  {"widgets", 3},
    {"data", 4},
};

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ViewerFolders, EveryIncludeOfAnotherFolderGoesDown) {
    const std::regex include(R"re(#\s*include\s+"([a-z]+)/)re");
    std::string faults;
    for (const auto& dir : fs::directory_iterator(kViewer)) {
        if (!dir.is_directory()) continue;
        const std::string folder = dir.path().filename().string();
        const auto own = kLayer.find(folder);
        if (own == kLayer.end()) {
            faults += "\n  folder " + folder + " has no layer (place it in viewer/README.md and in this test)";
            continue;
        }
        for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".inc")) continue;
            const std::string text = readAll(entry.path());
            for (std::sregex_iterator it(text.begin(), text.end(), include), end; it != end; ++it) {
                const std::string target = (*it)[1].str();
                const auto layer = kLayer.find(target);
                if (layer == kLayer.end() || target == folder) continue;
                if (layer->second <= own->second) {
                    faults += "\n  " + fs::relative(entry.path(), kViewer).string() + " includes " + target + "/";
                }
            }
        }
    }
    EXPECT_TRUE(faults.empty()) << "includes that do not go down:" << faults;
}

TEST(ViewerFolders, OnlyTheProgramEntryLiesAtTheRoot) {
    std::string loose;
    for (const auto& entry : fs::directory_iterator(kViewer)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name != "main.cpp" && name != "README.md" && name != "CMakeLists.txt") {
            loose += " " + name;
        }
    }
    EXPECT_TRUE(loose.empty()) << "files beside the folders:" << loose;
}

}  // namespace
