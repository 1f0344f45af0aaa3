// GEO item file: 128-byte header (int32 fields; 44 north, 48 south, 52 east, 56 west, 60 latitude
// scale, 64 longitude scale), an int32 list offset per 1 x 1 degree cell row-major from the north
// (360 x 180), then per cell its items one after another, ended by a zero length.
#include "GeoItemWriter.h"

#include "SeaChartWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

namespace corvane::chartdata {
namespace {

// Turns a tab-separated item table into GeoTableItem records and packs them into one binary GEO
// file. parseGeoTable checks each line and reports bad ones by line number. writeGeoItems then
// groups the good items into 1 x 1 degree cells and encodes each item with encodeGeoItem. It fills
// each cell's offset slot in the index as it appends that cell's list. Every multi-byte value goes
// out low byte first through put16, put32 and set32; set32 overwrites bytes that were already
// reserved, such as header fields and index slots.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}
void set32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF);
}

// Strips only spaces and carriage returns, so CRLF lines parse like LF lines; tabs are kept
// because they separate the fields.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Longest prefix of at most max bytes that ends on a UTF-8 character boundary.
std::string_view utf8Prefix(std::string_view s, std::size_t max) {
    if (s.size() <= max) return s;
    // s[max] exists here because s is longer than max. Stepping back over bytes of the form
    // 10xxxxxx makes the cut fall just before a lead byte: with max 4 and a 3-byte character at
    // bytes 3 to 5, n stops at 3 and 3 bytes are kept.
    std::size_t n = max;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    return s.substr(0, n);
}

}  // namespace

std::vector<GeoTableItem> parseGeoTable(std::string_view text, std::vector<std::string>& errors) {
    std::vector<GeoTableItem> items;
    int lineNo = 0;
    while (!text.empty()) {
        const auto nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        // The last line needs no newline, and a final newline leaves text empty, so no extra empty
        // record is read.
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        ++lineNo;
        if (trim(line).empty() || trim(line).front() == '#') continue;
        std::vector<std::string_view> f;
        // Splits on every tab, so an empty field between two tabs still counts, and any line
        // without exactly seven fields is rejected whole.
        while (true) {
            const auto tab = line.find('\t');
            f.push_back(trim(line.substr(0, tab)));
            if (tab == std::string_view::npos) break;
            line.remove_prefix(tab + 1);
        }
        GeoTableItem item;
        item.line = lineNo;
        const auto bad = [&](const char* why) { errors.push_back("line " + std::to_string(lineNo) + ": " + why); };
        if (f.size() != 7) {
            bad("expected 7 tab-separated fields");
            continue;
        }
        const auto num = [](std::string_view s, double& v) {
            const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
            return r.ec == std::errc{} && r.ptr == s.data() + s.size();
        };
        // Class and category are parsed as doubles like the coordinates; after the range check the
        // int cast drops any fraction, so 2.5 becomes category 2.
        double cls = -1;
        double cat = -1;
        if (!num(f[0], cls) || !num(f[1], cat) || !num(f[2], item.lon) || !num(f[3], item.lat)) {
            bad("class, category, longitude and latitude must be numbers");
            continue;
        }
        if (cls < 0 || cls > 63 || cat < 0 || cat > 3 || std::abs(item.lon) > 180 || std::abs(item.lat) > 90) {
            bad("value out of range");
            continue;
        }
        item.itemClass = static_cast<int>(cls);
        item.category = static_cast<int>(cat);
        for (std::size_t k = 0; k < 3; ++k) item.names[k] = std::string(f[4 + k]);
        if (item.names[0].empty()) {
            bad("English name missing");
            continue;
        }
        items.push_back(std::move(item));
    }
    return items;
}

std::vector<std::uint8_t> encodeGeoItem(const GeoTableItem& item) {
    std::vector<std::string_view> names;
    std::vector<std::uint8_t> langs;
    for (std::size_t k = 0; k < 3; ++k) {
        if (item.names[k].empty()) continue;
        names.push_back(item.names[k]);
        langs.push_back(static_cast<std::uint8_t>(k));
    }
    // The 12 bytes are length (2), class byte (1), longitude and latitude (4 each) and name count
    // (1); each name adds a 4-byte directory entry of language index, 2-byte offset and 1-byte
    // length.
    const std::size_t fixed = 12 + 4 * names.size();
    // Share the room left in the item between the names; each name length is one byte.
    std::size_t room = kGeoMaxItemBytes - fixed;
    for (std::size_t k = 0; k < names.size(); ++k) {
        // Each name may take an equal part of the room still left, capped at 255, and whatever a
        // short name leaves passes to later names. With three names, fixed is 24 and room is 476,
        // so the first name may take 158 bytes; if it takes 10, the second may take min(255, 466 /
        // 2) = 233.
        const std::size_t share = std::min<std::size_t>(255, room / (names.size() - k));
        names[k] = utf8Prefix(names[k], share);
        room -= names[k].size();
    }
    std::size_t total = fixed;
    for (auto n : names) total += n.size();

    std::vector<std::uint8_t> out;
    // The length counts the whole item including this field, so it is at least 12 and never the
    // zero that ends a cell list.
    put16(out, static_cast<std::uint32_t>(total));
    // Class goes in the low 6 bits and category in the top 2, so class 5 with category 2 gives
    // 0x85.
    out.push_back(static_cast<std::uint8_t>((item.itemClass & 0x3F) | ((item.category & 3) << 6)));
    put32(out, static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(item.lon * kGeoScale))));
    put32(out, static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(item.lat * kGeoScale))));
    out.push_back(static_cast<std::uint8_t>(names.size()));
    std::size_t at = fixed;
    for (std::size_t k = 0; k < names.size(); ++k) {
        out.push_back(langs[k]);
        put16(out, static_cast<std::uint32_t>(at));
        out.push_back(static_cast<std::uint8_t>(names[k].size()));
        at += names[k].size();
    }
    for (auto n : names) out.insert(out.end(), n.begin(), n.end());
    return out;
}

bool writeGeoItems(const std::string& path, const std::vector<GeoTableItem>& items, std::string& error) {
    constexpr int kCols = 360;
    constexpr int kRows = 180;
    std::vector<std::uint8_t> out(128, 0);
    out[0] = 'C'; out[1] = 'G'; out[2] = 'E'; out[3] = 'O';
    set32(out, 4, 1);                                   // version of this writer's layout
    set32(out, 8, static_cast<std::uint32_t>(items.size()));
    set32(out, 44, static_cast<std::uint32_t>(90 * kGeoScale));
    set32(out, 48, static_cast<std::uint32_t>(-90 * kGeoScale));
    set32(out, 52, static_cast<std::uint32_t>(180 * kGeoScale));
    set32(out, 56, static_cast<std::uint32_t>(-180 * kGeoScale));
    set32(out, 60, static_cast<std::uint32_t>(kGeoScale));
    set32(out, 64, static_cast<std::uint32_t>(kGeoScale));
    const std::size_t indexAt = out.size();
    // The index of 360 x 180 four-byte offsets follows the 128-byte header, so lists begin at byte
    // 259328; cells without items keep offset 0.
    out.resize(indexAt + 4 * static_cast<std::size_t>(kCols * kRows), 0);

    std::map<int, std::vector<const GeoTableItem*>> byCell;
    for (const auto& item : items) {
        // Columns count from the west and rows from the north. Clamping puts longitude 180 in
        // column 359 and latitude -90 in row 179. For example, lon -0.5, lat 51.5 gives col 179,
        // row 38, cell 13859.
        const int col = std::clamp(static_cast<int>(std::floor(item.lon + 180.0)), 0, kCols - 1);
        const int row = std::clamp(static_cast<int>(std::floor(90.0 - item.lat)), 0, kRows - 1);
        byCell[row * kCols + col].push_back(&item);
    }
    // The map yields cells in ascending index order, so lists are laid out row-major, and items
    // within a cell keep their table order.
    for (const auto& [cell, list] : byCell) {
        set32(out, indexAt + 4 * static_cast<std::size_t>(cell), static_cast<std::uint32_t>(out.size()));
        for (const auto* item : list) {
            const auto enc = encodeGeoItem(*item);
            out.insert(out.end(), enc.begin(), enc.end());
        }
        put16(out, 0);                                  // end of the cell's list
    }
    return writeFileAtomically(path, reinterpret_cast<const char*>(out.data()), out.size(), error);
}

}  // namespace corvane::chartdata
