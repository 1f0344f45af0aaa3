// The friend ship list and buddy.csv.
#include "FriendList.h"

#include <cctype>
#include <cstdio>
#include <limits>

#include "ListFile.h"
#include "Text.h"

namespace corvane {
namespace {

// Strips leading and trailing whitespace only; an input of nothing but spaces becomes empty.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// A whole positive decimal number of at most nine digits, else 0.
std::uint32_t positiveMmsi(std::string_view cell) {
    const std::string_view t = trimmed(cell);
    // At most nine digits keeps the value below 1,000,000,000, so it cannot overflow the 32-bit
    // result; "000000000" gives 0 and so counts as no MMSI.
    if (t.empty() || t.size() > 9) {
        return 0;
    }
    std::uint32_t v = 0;
    for (char c : t) {
        if (c < '0' || c > '9') {
            return 0;
        }
        v = v * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return v;
}

}  // namespace

std::string formatFriendMmsiCell(std::string_view typed) {
    const std::string_view t = trimmed(typed);
    // A cell that is not empty but does not start with a digit, such as " " or "abc", becomes
    // "000000000"; only a truly empty cell stays empty.
    if (t.empty() || t[0] < '0' || t[0] > '9') {
        return std::string(typed.empty() ? "" : "000000000");
    }
    char buf[16];
    // The leading digits of the first nine characters are padded to nine places, so "12x" becomes
    // "000000012".
    std::snprintf(buf, sizeof buf, "%09d", leadingNumber(t.substr(0, 9)));
    return buf;
}

std::string formatFriendFlagCell(std::string_view typed) {
    const std::string_view t = trimmed(typed);
    // Only a single "y" or "Y" after trimming counts; "yes" becomes "N".
    return (t.size() == 1 && std::toupper(static_cast<unsigned char>(t[0])) == 'Y') ? "Y" : "N";
}

bool FriendList::isFriend(std::uint32_t mmsi) const {
    // Linear scan; with duplicate MMSIs only the first entry decides.
    for (std::size_t i = 0; i < count_; ++i) {
        if (entries_[i].mmsi == mmsi) {
            return entries_[i].friendFlag == 1;
        }
    }
    return false;
}

bool FriendList::append(std::uint32_t mmsi, std::string_view english, std::string_view local, bool isFriend) {
    // Once 256 entries are used, returns false and changes nothing.
    if (count_ >= kCapacity) {
        return false;
    }
    FriendShip& f = entries_[count_++];
    // Clears the slot first so no name bytes of an earlier entry remain.
    f = FriendShip{};
    f.mmsi = mmsi;
    // Commas and line ends become spaces so a name cannot split a buddy.csv row; the name is cut
    // to 20 bytes without splitting a character.
    assignText(f.englishName, listTextField(english, 20));
    assignText(f.localName, listTextField(local, 20));
    f.friendFlag = isFriend ? 1 : 0;
    return true;
}

std::vector<FriendRow> FriendList::rows() const {
    std::vector<FriendRow> rows;
    for (std::size_t i = 0; i < count_; ++i) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%09u", entries_[i].mmsi);
        rows.push_back({buf, std::string(textOf(entries_[i].englishName)), std::string(textOf(entries_[i].localName)),
                        entries_[i].friendFlag == 1 ? "Y" : "N"});
    }
    return rows;
}

void FriendList::rebuild(const std::vector<FriendRow>& rows) {
    count_ = 0;
    entries_.fill(FriendShip{});
    for (const FriendRow& r : rows) {
        // Zero marks an invalid cell, so blank, non-numeric, too long and all-zero MMSIs are all
        // skipped.
        const std::uint32_t mmsi = positiveMmsi(r.mmsi);
        if (mmsi == 0) {
            continue;
        }
        // The cell must be exactly "Y" after trimming, the form formatFriendFlagCell produces.
        if (!append(mmsi, r.englishName, r.localName, trimmed(r.friendCell) == "Y")) {
            // Rows beyond the capacity are dropped.
            break;
        }
    }
}

FriendList::LoadResult FriendList::load(const std::filesystem::path& path) {
    return load(readListFile(path, 256U * 1024U));
}

FriendList::LoadResult FriendList::load(const ListFileText& file) {
    LoadResult result;
    result.existed = file.existed;
    result.complete = file.complete;
    count_ = 0;
    entries_.fill(FriendShip{});
    // Lines longer than 100 bytes end the reading; the result is false when lines were cut at a
    // NUL, too long, or left unread.
    result.complete = forEachListLine(file, 100, [this](const std::string& line) {
        const std::string content = withoutLineEnds(line);
        if (content.empty()) {
            return true;
        }
        const std::vector<std::string_view> f = splitFields(content);
        const std::string_view mmsiField = f[0];
        // An empty MMSI field, or one starting with a space, is stored as 999999999; otherwise its
        // leading digits are used, so "abc" gives 0.
        const int mmsi = (mmsiField.empty() || mmsiField[0] == ' ') ? 999999999 : leadingNumber(mmsiField);
        const std::string english = f.size() > 1 ? listNameField(f[1], 20) : std::string();
        const std::string local = f.size() > 2 ? listNameField(f[2], 20) : std::string();
        // Only "1" (trimmed) marks a friend.
        const bool isFriend = f.size() > 3 && trimmed(f[3]) == "1";
        // Returning false after the 256th entry ends the reading; any non-blank line after it
        // makes the load incomplete.
        return append(static_cast<std::uint32_t>(mmsi), english, local, isFriend) && count_ < kCapacity;
    });
    result.loaded = static_cast<int>(count_);
    // An existing file that was not read completely is copied aside before the next save
    // overwrites it.
    keepOriginal_ = result.existed && !result.complete;
    return result;
}

std::string FriendList::fileText() const {
    std::string text;
    for (std::size_t i = 0; i < count_; ++i) {
        char buf[96];
        // One row per entry, with the names printed as C strings from their fixed arrays and the
        // flag as 0 or 1.
        std::snprintf(buf, sizeof buf, "%09u,%s,%s,%d\n", entries_[i].mmsi, entries_[i].englishName.data(),
                      entries_[i].localName.data(), entries_[i].friendFlag == 1 ? 1 : 0);
        text += buf;
    }
    return text;
}

bool FriendList::save(const std::filesystem::path& path) {
    // If the copy cannot be made, nothing is written and the flag stays set, so the next save
    // tries again.
    if (keepOriginal_) {
        if (!keepDamagedCopy(path)) {
            return false;
        }
        // Only the first save after an incomplete load makes a copy.
        keepOriginal_ = false;
    }
    // The text goes to a temporary file, which is then renamed over buddy.csv.
    return replaceFileContents(path, fileText());
}

}  // namespace corvane
