// Bounded reading and safe writing of the viewer's list files.
#include "ListFile.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <system_error>

namespace corvane {

// existed is false only for Missing. complete is false when the file was unreadable or over
// maxBytes, so callers know the lines may not be all of the file.
ListFileText readListFile(const std::filesystem::path& path, std::size_t maxBytes) {
    const FileBytes file = readFileBytes(path, maxBytes);
    return listFileFromBytes(file.bytes, file.state != FileBytes::State::Missing,
                             file.state == FileBytes::State::Read || file.state == FileBytes::State::Missing);
}

// Splits on '\n' only, so a CR before it stays at the end of its line. Empty data gives no lines.
// A final '\n' adds no empty line: "a\nb\n" gives "a","b", while "a\n\nb" gives "a","","b".
ListFileText listFileFromBytes(std::string_view data, bool existed, bool complete) {
    ListFileText out;
    out.existed = existed;
    out.complete = complete;
    std::size_t start = 0;
    while (start < data.size()) {
        const std::size_t end = data.find('\n', start);
        if (end == std::string_view::npos) {
            out.lines.emplace_back(std::string(data.substr(start)));
            break;
        }
        out.lines.emplace_back(std::string(data.substr(start, end - start)));
        start = end + 1;
    }
    return out;
}

// Each line is cut at its first NUL, and that marks the result incomplete. The widened copy only
// checks that widening fits; take still receives the unwidened line. A false from take stops
// reading, and then every remaining line must be blank once CR and LF are removed.
bool forEachListLine(const ListFileText& file, std::size_t maxRaw, const std::function<bool(const std::string&)>& take) {
    bool complete = file.complete;
    std::size_t used = 0;
    for (const std::string& raw : file.lines) {
        ++used;
        std::string line = raw;
        if (const auto nul = line.find('\0'); nul != std::string::npos) {
            line.resize(nul);
            complete = false;
        }
        std::string widened = line;
        if (line.size() > maxRaw || !widenEmptyFields(widened)) {
            // Neither this line nor any later one reaches take.
            return false;  // reading ends at an over-long line
        }
        if (!take(line)) {
            break;
        }
    }
    // Lines left unread (beyond what the table holds) stay in the original file.
    for (std::size_t i = used; i < file.lines.size(); ++i) {
        if (!withoutLineEnds(file.lines[i]).empty()) {
            return false;
        }
    }
    return complete;
}

// Puts a space after each comma that is followed by a comma or '*'. For example, "a,,*" becomes
// "a, , *". A comma at the end gets no space. Returns false as soon as the result exceeds
// maxLength, and then line is left unchanged.
bool widenEmptyFields(std::string& line, std::size_t maxLength) {
    std::string wide;
    wide.reserve(line.size() + 8);
    for (std::size_t i = 0; i < line.size(); ++i) {
        wide.push_back(line[i]);
        if (line[i] == ',' && i + 1 < line.size() && (line[i + 1] == ',' || line[i + 1] == '*')) {
            wide.push_back(' ');
        }
        if (wide.size() > maxLength) {
            return false;
        }
    }
    line = std::move(wide);
    return true;
}

// Always returns at least one field: "" gives one empty field, and "a,,b" gives "a","","b". The
// fields are views into line, so line must outlive them.
std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = line.find(',', start);
        if (comma == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
}

// Reads digits from the start up to the first non-digit, with no sign: "12ab" gives 12, and "" or
// "x" give 0. Values above the int32 maximum are clamped to it.
int leadingNumber(std::string_view field) {
    std::int64_t value = 0;
    for (char c : field) {
        if (c < '0' || c > '9') {
            break;
        }
        value = value * 10 + (c - '0');
        if (value > std::numeric_limits<std::int32_t>::max()) {
            return std::numeric_limits<std::int32_t>::max();
        }
    }
    return static_cast<int>(value);
}

// Drops every CR and LF, wherever they stand in the text.
std::string withoutLineEnds(std::string_view text) {
    std::string s;
    s.reserve(text.size());
    for (char c : text) {
        if (c != '\r' && c != '\n') {
            s.push_back(c);
        }
    }
    return s;
}

// Stops at a NUL and turns commas and line ends into spaces, so the text cannot split a record.
// Then it cuts to maxChars bytes without splitting a UTF-8 character: with maxChars 3, "abé" (a b
// C3 A9) gives "ab".
std::string listTextField(std::string_view text, std::size_t maxChars) {
    std::string s;
    for (char c : text) {
        if (c == '\0') {
            break;
        }
        s.push_back(c == ',' || c == '\r' || c == '\n' ? ' ' : c);
    }
    if (s.size() > maxChars) {
        std::size_t cut = maxChars;
        // Step back over continuation bytes so no character is cut in half.
        while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        s.resize(cut);
    }
    return s;
}

std::string listNameField(std::string_view field, std::size_t maxChars) {
    std::string s = listTextField(withoutLineEnds(field), maxChars);
    // A field that comes out as a single space, such as ",", counts as empty.
    return s == " " ? std::string() : s;
}

bool appendToFile(const std::filesystem::path& path, std::string_view text, WriteCause* cause) {
    // The cause pointer is passed straight on to appendFileContents.
    return appendFileContents(path, text, cause);
}

}  // namespace corvane
