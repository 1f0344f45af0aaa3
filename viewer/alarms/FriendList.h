// The friend ship list: up to 256 MMSIs with names, the file buddy.csv, and the edit rules of the
// grid of the "Friend Ship List" window. No toolkit.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "ListFile.h"

namespace corvane {

struct FriendShip {
    std::uint32_t mmsi = 0;
    std::array<char, 21> englishName{};
    std::array<char, 21> localName{};
    std::uint8_t friendFlag = 0;  // 1 = friend
};

// One grid row as typed: MMSI, English name, local name, FRIEND ("Y" or "N").
struct FriendRow {
    std::string mmsi;
    std::string englishName;
    std::string localName;
    std::string friendCell;
};

// The MMSI cell after an edit: "%09d" of its integer value (the leading digits; empty stays empty).
std::string formatFriendMmsiCell(std::string_view typed);
// The FRIEND cell after an edit: upper case, and anything but "Y" becomes "N".
std::string formatFriendFlagCell(std::string_view typed);

class FriendList {
public:
    static constexpr std::size_t kCapacity = 256;

    int count() const { return static_cast<int>(count_); }
    const FriendShip& entry(int i) const { return entries_[i >= 0 && static_cast<std::size_t>(i) < count_ ? static_cast<std::size_t>(i) : 0]; }
    // The friend flag of the first entry with this MMSI (false when none).
    bool isFriend(std::uint32_t mmsi) const;
    bool append(std::uint32_t mmsi, std::string_view english, std::string_view local, bool isFriend);

    // The grid rows of the list (used rows only).
    std::vector<FriendRow> rows() const;
    // OK of the dialog: the list is rebuilt from the rows in order; rows whose MMSI (trimmed) is not
    // a positive integer are skipped; names are cut to 20 characters.
    void rebuild(const std::vector<FriendRow>& rows);

    struct LoadResult {
        bool existed = false;
        bool complete = true;
        int loaded = 0;
    };
    LoadResult load(const std::filesystem::path& path);
    // The same from a list file's lines already in memory.
    LoadResult load(const ListFileText& file);
    std::string fileText() const;
    // Writes buddy.csv; a file that was not read completely is first kept as "<file>.damaged".
    bool save(const std::filesystem::path& path);

private:
    std::array<FriendShip, kCapacity> entries_{};
    std::size_t count_ = 0;
    bool keepOriginal_ = false;
};

}  // namespace corvane
