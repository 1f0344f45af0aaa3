// INI file reading and writing with profile-string semantics.
#include "IniFile.h"

#include "SafeFile.h"

#include <algorithm>
#include <array>
#include <limits>
#include <charconv>
#include <system_error>
#include <utility>

namespace corvane {
namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kBom = "\xEF\xBB\xBF";

std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(kBlanks);
    return s.substr(first, last - first + 1);
}

constexpr char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

}  // namespace

IniFile::IniFile(std::filesystem::path path) : path_(std::move(path)) {
    const FileBytes file = readFileBytes(path_, kMaxFileBytes);
    switch (file.state) {
    case FileBytes::State::Missing: state_ = State::Missing; return;
    case FileBytes::State::Unreadable: state_ = State::Unreadable; return;
    case FileBytes::State::TooLarge: state_ = State::Damaged; return;
    case FileBytes::State::Read: break;
    }
    state_ = parse(file.bytes) ? State::Read : State::Damaged;
}

namespace {
// Lower case by a table instead of range tests: names are hashed and compared at every read.
struct LowerTable {
    unsigned char at[256];
};
constexpr LowerTable kLower = [] {
    LowerTable lower{};
    for (std::size_t c = 0; c < 256; ++c) lower.at[c] = static_cast<unsigned char>(lowerAscii(static_cast<char>(c)));
    return lower;
}();
unsigned char folded(char c) { return kLower.at[static_cast<unsigned char>(c)]; }
}  // namespace

std::size_t IniFile::NameHash::operator()(std::string_view name) const {
    std::size_t h = 14695981039346656037ULL;  // FNV-1a over the lower-case bytes
    for (const char c : name) h = (h ^ folded(c)) * 1099511628211ULL;
    return h;
}

bool IniFile::NameEqual::operator()(std::string_view a, std::string_view b) const {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (folded(a[i]) != folded(b[i])) return false;
    }
    return true;
}

void IniFile::reindex() {
    index_.clear();
    SectionLines* current = nullptr;  // null before the first section and in a repeated one
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        if (line.kind == Line::Kind::Section) {
            const auto [it, first] = index_.try_emplace(line.name);
            current = first ? &it->second : nullptr;
            if (first) it->second.line = i;
        } else if (line.kind == Line::Kind::Key && current != nullptr) {
            current->keys.try_emplace(line.name, i);
        }
    }
}

bool IniFile::parse(std::string_view text) {
    lines_.clear();
    index_.clear();
    bom_ = text.substr(0, 3) == kBom;
    if (bom_) {
        text.remove_prefix(3);
    }
    // Control bytes other than tab and line ends are never written into a text file of ours: binary
    // damage. Nothing of such a file is trusted.
    const bool binary = std::any_of(text.begin(), text.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return (b < 0x20 && b != '\t' && b != '\r' && b != '\n') || b == 0x7F;
    });
    if (binary) {
        return false;
    }
    eol_ = text.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view raw = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Every CR before the line end goes (a stray one kept would come back as a CR LF line end).
        while (!raw.empty() && raw.back() == '\r') {
            raw.remove_suffix(1);
        }
        if (raw.size() > kMaxLineBytes) {
            lines_.clear();
            return false;
        }
        Line line;
        line.raw = std::string(raw);
        const std::string_view t = trim(raw);
        if (t.empty() || t.front() == ';' || t.front() == '#') {
            line.kind = Line::Kind::Other;
        } else if (t.front() == '[') {
            const auto close = t.find(']');
            if (close != std::string_view::npos) {
                line.kind = Line::Kind::Section;
                line.name = std::string(trim(t.substr(1, close - 1)));
            }
        } else if (const auto eq = t.find('='); eq != std::string_view::npos && eq > 0) {
            line.kind = Line::Kind::Key;
            line.name = std::string(trim(t.substr(0, eq)));
            line.value = std::string(unquote(trim(t.substr(eq + 1))));
        }
        lines_.push_back(std::move(line));
    }
    reindex();
    return true;
}

std::optional<std::size_t> IniFile::findSection(std::string_view section) const {
    const auto it = index_.find(section);
    if (it == index_.end()) {
        return std::nullopt;
    }
    return it->second.line;
}

std::optional<std::size_t> IniFile::findKey(std::string_view section, std::string_view key) const {
    const auto it = index_.find(section);
    if (it == index_.end()) {
        return std::nullopt;
    }
    const auto k = it->second.keys.find(key);
    if (k == it->second.keys.end()) {
        return std::nullopt;
    }
    return k->second;
}

const std::string* IniFile::find(std::string_view section, std::string_view key) const {
    const auto at = findKey(section, key);
    return at ? &lines_[*at].value : nullptr;
}

bool IniFile::hasSection(std::string_view section) const { return findSection(section).has_value(); }
bool IniFile::hasKey(std::string_view section, std::string_view key) const { return findKey(section, key).has_value(); }

std::string IniFile::readString(std::string_view section, std::string_view key, std::string_view def) const {
    const auto at = findKey(section, key);
    return at ? lines_[*at].value : std::string(def);
}

int IniFile::readInteger(std::string_view section, std::string_view key, int def) const {
    const auto at = findKey(section, key);
    if (!at) {
        return def;
    }
    std::string_view v = lines_[*at].value;
    bool negative = false;
    if (!v.empty() && (v.front() == '-' || v.front() == '+')) {
        negative = v.front() == '-';
        v.remove_prefix(1);
    }
    int base = 10;
    if (v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X')) {
        base = 16;
        v.remove_prefix(2);
    } else if (v.size() > 1 && v[0] == '$') {
        base = 16;
        v.remove_prefix(1);
    }
    long long value = 0;
    const auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), value, base);
    if (v.empty() || ec != std::errc{} || ptr != v.data() + v.size()) {
        return def;
    }
    value = negative ? -value : value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return def;
    }
    return static_cast<int>(value);
}

bool IniFile::readBool(std::string_view section, std::string_view key, bool def) const {
    return readInteger(section, key, def ? 1 : 0) != 0;
}

double IniFile::readFloat(std::string_view section, std::string_view key, double def) const {
    const auto at = findKey(section, key);
    if (!at) {
        return def;
    }
    const std::string& v = lines_[*at].value;
    if (v.empty()) {
        return def;
    }
    // from_chars reads the point form whatever the process locale (the GUI sets it from the
    // environment, where strtod could expect a decimal comma).
    std::string_view t = v;
    if (!t.empty() && t.front() == '+') {
        t.remove_prefix(1);
    }
    double value = 0;
    const auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (ec != std::errc{} || ptr != t.data() + t.size()) {
        return def;
    }
    return value;
}

void IniFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
    // A line end inside a value would split it into two lines of the file; control bytes or an
    // over-long line would make the reader refuse the whole file next time.
    std::string clean(value.substr(0, value.find_first_of("\r\n")));
    for (char& c : clean) {
        const auto b = static_cast<unsigned char>(c);
        if ((b < 0x20 && b != '\t') || b == 0x7F) {
            c = ' ';
        }
    }
    const std::size_t room = kMaxLineBytes - std::min(kMaxLineBytes, trim(key).size() + 1);
    if (clean.size() > room) {
        std::size_t cut = room;
        // Step back over continuation bytes so no character is cut in half.
        while (cut > 0 && (static_cast<unsigned char>(clean[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        clean.resize(cut);
    }
    if (const auto at = findKey(section, key)) {
        Line& line = lines_[*at];
        line.raw = line.name + "=" + clean;
        line.value = std::string(unquote(trim(clean)));
        return;
    }
    Line line;
    line.kind = Line::Kind::Key;
    line.name = std::string(trim(key));
    line.raw = line.name + "=" + clean;
    line.value = std::string(unquote(trim(clean)));
    auto start = findSection(section);
    if (!start) {
        if (!lines_.empty() && !trim(lines_.back().raw).empty()) {
            lines_.push_back(Line{});
        }
        Line head;
        head.kind = Line::Kind::Section;
        head.name = std::string(trim(section));
        head.raw = "[" + head.name + "]";
        // (a name that differs only in blanks around it was not found, and stays behind the first)
        if (const auto [added, first] = index_.try_emplace(head.name); first) {
            added->second.line = lines_.size();
            added->second.keys.try_emplace(line.name, lines_.size() + 1);
        }
        lines_.push_back(std::move(head));
        lines_.push_back(std::move(line));
        return;
    }
    // After the last key or comment of the section, before any blank lines that separate it
    // from the next one.
    std::size_t insertAt = *start + 1;
    for (std::size_t i = *start + 1; i < lines_.size() && lines_[i].kind != Line::Kind::Section; ++i) {
        if (!trim(lines_[i].raw).empty()) {
            insertAt = i + 1;
        }
    }
    // Every line from there on moves down by one.
    for (auto& [name, sectionLines] : index_) {
        if (sectionLines.line >= insertAt) ++sectionLines.line;
        for (auto& [keyName, keyLine] : sectionLines.keys) {
            if (keyLine >= insertAt) ++keyLine;
        }
    }
    index_.find(section)->second.keys.try_emplace(line.name, insertAt);
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(line));
}

void IniFile::writeInteger(std::string_view section, std::string_view key, int value) {
    writeString(section, key, std::to_string(value));
}

void IniFile::writeBool(std::string_view section, std::string_view key, bool value) {
    writeString(section, key, value ? "1" : "0");
}

std::string IniFile::text() const {
    // A file that began with a byte-order mark keeps it.
    std::string out(bom_ ? kBom : std::string_view{});
    for (const Line& line : lines_) {
        out += line.raw;
        out += eol_;
    }
    return out;
}

bool IniFile::save() const {
    // A file that is there but could not be read is never replaced: that would lose what it holds.
    if (path_.empty() || state_ == State::Unreadable) {
        return false;
    }
    if (state_ == State::Damaged && !keepDamagedCopy(path_)) {
        return false;
    }
    return replaceFileContents(path_, text());
}

}  // namespace corvane
