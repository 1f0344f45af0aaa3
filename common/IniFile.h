// A small INI file with the read and write rules of the classic profile-string functions.
#pragma once
#include <filesystem>
#include <cstddef>
#include <unordered_map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// Sections and keys are matched without regard to ASCII case; every read names its default,
// which is returned when the file, the section or the key is missing. Values are kept verbatim
// (no escaping, no list splitting): only the blanks around them and one pair of enclosing quotes
// are dropped on reading, as the profile-string functions do. Lines starting with ';' or '#' are
// comments; comments, unknown sections and the order of lines survive a read-modify-write pass.
// The file is read when the object is made and written by save(); nothing else is cached.
// A file that cannot be read or is damaged (binary bytes, a line over kMaxLineBytes, more than
// kMaxFileBytes) is taken as empty, so every read gives its default; state() tells which.
class IniFile {
public:
    enum class State {
        Missing,     // no file yet
        Read,        // read whole
        Unreadable,  // a folder in its place, no permission, a read error
        Damaged,     // binary bytes, an over-long line or far too large: nothing of it is used
    };
    static constexpr std::size_t kMaxFileBytes = 1U << 20;
    static constexpr std::size_t kMaxLineBytes = 4096;

    IniFile() = default;
    explicit IniFile(std::filesystem::path path);

    // True when the file existed and was read.
    bool loaded() const { return state_ == State::Read; }
    State state() const { return state_; }
    const std::filesystem::path& path() const { return path_; }

    std::string readString(std::string_view section, std::string_view key, std::string_view def) const;
    // The value readString gives, without a copy; null when the section or the key is missing.
    const std::string* find(std::string_view section, std::string_view key) const;
    // Whole decimal number (or 0x/$ hexadecimal) with an optional sign; anything else gives def.
    int readInteger(std::string_view section, std::string_view key, int def) const;
    // Non-zero integer means true.
    bool readBool(std::string_view section, std::string_view key, bool def) const;
    // Decimal number with a point; anything else gives def.
    double readFloat(std::string_view section, std::string_view key, double def) const;

    bool hasSection(std::string_view section) const;
    bool hasKey(std::string_view section, std::string_view key) const;

    void writeString(std::string_view section, std::string_view key, std::string_view value);
    void writeInteger(std::string_view section, std::string_view key, int value);
    void writeBool(std::string_view section, std::string_view key, bool value);

    // Writes the whole file through a temporary file beside it, so a failed write never leaves a
    // half-written settings file; a damaged file is first kept as "<path>.damaged", and a file that
    // could not be read is never replaced. Returns false when the file could not be written.
    bool save() const;
    // The text save() writes.
    std::string text() const;
    // Replaces the contents with the given text (as if read from a file); false (and empty) when
    // the text is damaged.
    bool parse(std::string_view text);

private:
    struct Line {
        enum class Kind { Other, Section, Key } kind = Kind::Other;
        std::string raw;    // the line as read (without its end), rewritten for changed keys
        std::string name;   // section or key name, trimmed
        std::string value;  // key value, trimmed, quotes removed
    };
    std::optional<std::size_t> findSection(std::string_view section) const;
    std::optional<std::size_t> findKey(std::string_view section, std::string_view key) const;
    void reindex();

    // Names in any ASCII case as one.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const;
    };
    struct NameEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };
    template <typename T>
    using NameMap = std::unordered_map<std::string, T, NameHash, NameEqual>;
    // Where reads look: the line of the first section of each name, and in it the line of the
    // first key of each name. Kept with the lines, so a read costs a lookup instead of a scan of
    // the file (a language file asks for a thousand keys).
    struct SectionLines {
        std::size_t line = 0;
        NameMap<std::size_t> keys;
    };

    std::filesystem::path path_;
    std::vector<Line> lines_;
    NameMap<SectionLines> index_;
    std::string eol_ = "\n";
    bool bom_ = false;  // the text began with a UTF-8 byte-order mark
    State state_ = State::Missing;
};

}  // namespace corvane
