// Bounded reading and safe writing of the viewer's list files.
#include "ListFile.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <limits>
#include <system_error>

namespace corvane {

ListFileText readListFile(const std::filesystem::path& path, std::size_t maxBytes) {
    ListFileText out;
    std::error_code ec;
    // A missing file gives existed false and no lines; an error from exists counts as missing.
    if (!std::filesystem::exists(path, ec)) {
        return out;
    }
    out.existed = true;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        out.complete = false;
        return out;
    }
    // At most maxBytes are read: the buffer is sized up front and then shrunk to the bytes that
    // arrived.
    std::string data(maxBytes, '\0');
    in.read(data.data(), static_cast<std::streamsize>(maxBytes));
    data.resize(static_cast<std::size_t>(in.gcount()));
    // A file of exactly maxBytes is still complete; only a further byte makes it incomplete.
    if (data.size() == maxBytes && in.peek() != std::char_traits<char>::eof()) {
        out.complete = false;  // larger than any list the program writes
    }
    std::size_t start = 0;
    // Splits on '\n' only, so a '\r' stays at the end of its line; "a\nb\n" and "a\nb" both give
    // "a" and "b", with no empty last line.
    while (start < data.size()) {
        const std::size_t end = data.find('\n', start);
        if (end == std::string::npos) {
            out.lines.emplace_back(data.substr(start));
            break;
        }
        out.lines.emplace_back(data.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

bool forEachListLine(const ListFileText& file, std::size_t maxRaw, const std::function<bool(const std::string&)>& take) {
    bool complete = file.complete;
    std::size_t used = 0;
    for (const std::string& raw : file.lines) {
        ++used;
        std::string line = raw;
        // Text after a NUL byte is dropped and the read is marked incomplete.
        if (const auto nul = line.find('\0'); nul != std::string::npos) {
            line.resize(nul);
            complete = false;
        }
        std::string widened = line;
        // The line must fit maxRaw bytes, and its widened form must fit the default limit of
        // widenEmptyFields; take still receives the line unwidened.
        if (line.size() > maxRaw || !widenEmptyFields(widened)) {
            return false;  // reading ends at an over-long line
        }
        // The line on which take returns false counts as used.
        if (!take(line)) {
            break;
        }
    }
    // Lines left unread (beyond what the table holds) stay in the original file.
    for (std::size_t i = used; i < file.lines.size(); ++i) {
        // Only blank lines may remain unread; any other line means the file holds more than was
        // taken.
        if (!withoutLineEnds(file.lines[i]).empty()) {
            return false;
        }
    }
    return complete;
}

bool widenEmptyFields(std::string& line, std::size_t maxLength) {
    std::string wide;
    wide.reserve(line.size() + 8);
    for (std::size_t i = 0; i < line.size(); ++i) {
        wide.push_back(line[i]);
        // A comma followed by another comma or '*' gets a space after it, so "1,,x" becomes "1,
        // ,x".
        if (line[i] == ',' && i + 1 < line.size() && (line[i + 1] == ',' || line[i + 1] == '*')) {
            wide.push_back(' ');
        }
        // When the result grows too long, line is left untouched.
        if (wide.size() > maxLength) {
            return false;
        }
    }
    line = std::move(wide);
    return true;
}

// Always returns at least one field: "a,,b" gives "a", "", "b", and a trailing comma gives an
// empty last field. The views point into line, which must outlive them.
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

// Reads digits up to the first non-digit: "12ab" gives 12, while "" or "x1" gives 0; values above
// INT32_MAX saturate to it.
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

// Removes every CR and LF, not only trailing ones.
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

// Stops at a NUL; commas and line ends become spaces so the text stays one CSV field.
std::string listTextField(std::string_view text, std::size_t maxChars) {
    std::string s;
    for (char c : text) {
        if (c == '\0') {
            break;
        }
        s.push_back(c == ',' || c == '\r' || c == '\n' ? ' ' : c);
    }
    if (s.size() > maxChars) {
        // maxChars counts bytes: with maxChars 20, if byte 20 is a continuation byte of a
        // character starting at byte 19, the cut falls at 19.
        std::size_t cut = maxChars;
        // Step back over continuation bytes so no character is cut in half.
        while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        s.resize(cut);
    }
    return s;
}

bool keepDamagedCopy(const std::filesystem::path& path) {
    std::error_code ec;
    // With no file there is nothing to keep, which counts as success.
    if (!std::filesystem::exists(path, ec)) {
        return true;
    }
    for (int i = 0; i < 100; ++i) {
        std::filesystem::path copy = path;
        copy += i == 0 ? std::string(".damaged") : ".damaged." + std::to_string(i);
        if (std::filesystem::exists(copy, ec)) {
            continue;
        }
        // Only the first free name is used; a failed copy is not retried under another name.
        return std::filesystem::copy_file(path, copy, ec) && !ec;
    }
    return false;
}

bool replaceFileContents(const std::filesystem::path& path, std::string_view text) {
    std::filesystem::path tmp = path;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            return false;
        }
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        if (!out) {
            out.close();
            std::error_code ec;
            std::filesystem::remove(tmp, ec);
            return false;
        }
    }
    std::error_code ec;
    // The rename puts the complete temporary file in place of path; if it fails, the temporary is
    // removed and path is not renamed over.
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

bool appendToFile(const std::filesystem::path& path, std::string_view text) {
    // Append mode creates the file if it is absent; success means the stream is still good after
    // the write and flush.
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (!out) {
        return false;
    }
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace corvane
