// The viewer's small list files: bounded line reading, empty-field widening, safe replacing, and
// a kept copy of a file that could not be read completely.
#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "SafeFile.h"

namespace corvane {

struct ListFileText {
    std::vector<std::string> lines;  // without their line ends (LF; a CR before it is kept)
    bool existed = false;
    bool complete = true;            // false: the file was larger than the reading limit or unreadable
};

// Reads a list file of at most `maxBytes` bytes; a bigger file is read up to the limit and marked
// incomplete. Lines end at LF.
ListFileText readListFile(const std::filesystem::path& path, std::size_t maxBytes = 1U << 20);
// The lines of a list file's bytes already in memory.
ListFileText listFileFromBytes(std::string_view bytes, bool existed = true, bool complete = true);

// Walks the lines of a list file as its readers take them: each line is cut at a NUL (binary
// damage), refused beyond `maxRaw` characters, and refused when widening its empty fields to one
// space would make it longer than 98 characters; the first refused line ends the walk. `take` gets
// each line as read (its readers treat an empty field as the widened space) and returns false to
// stop (a full table). Not widening what is handed on keeps a name that starts with '*' as written. Returns true when the whole file was read: nothing damaged,
// refused or left unread.
bool forEachListLine(const ListFileText& file, std::size_t maxRaw, const std::function<bool(const std::string&)>& take);

// Inserts a space after every comma that is directly followed by a comma or '*', so an empty field
// holds one space. False (line unchanged) when the result would be longer than `maxLength`.
bool widenEmptyFields(std::string& line, std::size_t maxLength = 98);

// Splits at commas; a line without commas is one field.
std::vector<std::string_view> splitFields(std::string_view line);

// The leading decimal digits of a field as a number (0 when there are none); values beyond the
// 32-bit signed range are held at its maximum.
int leadingNumber(std::string_view field);

// Removes CR and LF characters.
std::string withoutLineEnds(std::string_view text);

// A list text field keeps at most `maxChars` bytes and never splits a UTF-8 character; commas and
// line ends, which would break the line it is stored on, become spaces.
std::string listTextField(std::string_view text, std::size_t maxChars);

// A name field of a list line: line ends dropped and cut as `listTextField`. A field of one space
// is how an empty name is stored, so it reads as empty, also when the cut leaves only that space
// (a name read and written again then reads back the same).
std::string listNameField(std::string_view field, std::size_t maxChars);

// Appends `text` to `path` (created when missing), flushed to the disk. False when it could not be
// written; `cause` (when given) says why.
bool appendToFile(const std::filesystem::path& path, std::string_view text, WriteCause* cause = nullptr);

}  // namespace corvane
