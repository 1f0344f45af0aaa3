// Turns the user manual from Markdown into one HTML page at build time. It knows the part of
// Markdown the manual uses: headings, paragraphs, bulleted and numbered lists, fenced code,
// simple tables, and inline code, bold, emphasis, links and pictures. Everything else is plain text.
//
//   corvane-md2html user-manual.md user-manual.html "Title"
#include <cctype>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Replaces the four characters that markup or a double-quoted attribute would misread with
// entities; every other byte, including single quotes and non-ASCII bytes, passes unchanged. It is
// used for both text and attribute values.
std::string escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// Inline forms: `code`, **bold**, *emphasis*, [text](target), ![picture](file). An opening mark
// without its closing one is kept as text.
std::string inlineHtml(std::string_view text) {
    // Scans left to right. A mark that finds its closing partner is emitted as an element, and the
    // scan jumps past the closing mark. Otherwise the single character falls through to be escaped
    // as text; for example, "a *b" has no second '*' and comes out as "a *b".
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '`') {
            const auto end = text.find('`', i + 1);
            if (end != std::string_view::npos) {
                // Code spans are escaped, not parsed, so "**x**" between backticks stays literal.
                out += "<code>" + escape(text.substr(i + 1, end - i - 1)) + "</code>";
                i = end + 1;
                continue;
            }
        } else if (c == '*' && i + 1 < text.size() && text[i + 1] == '*') {
            // Bold is tried before single '*', so "**x**" is not read as emphasis around an empty
            // span. Its content is converted again, so "**a *b* c**" nests an em inside the
            // strong.
            const auto end = text.find("**", i + 2);
            if (end != std::string_view::npos) {
                out += "<strong>" + inlineHtml(text.substr(i + 2, end - i - 2)) + "</strong>";
                i = end + 2;
                continue;
            }
        } else if (c == '*') {
            const auto end = text.find('*', i + 1);
            if (end != std::string_view::npos && end > i + 1) {
                out += "<em>" + inlineHtml(text.substr(i + 1, end - i - 1)) + "</em>";
                i = end + 1;
                continue;
            }
        } else if (c == '[' || (c == '!' && i + 1 < text.size() && text[i + 1] == '[')) {
            // [label](target) or ![label](target): label from `from` to `close`, target to `end`
            const bool picture = c == '!';
            // from skips "[" or "![". close is the first "](" after it, and end is the first ')'
            // after that. Example: "[a](b)" gives from 1, close 2, end 5, label "a", target "b",
            // and the scan resumes at 6. If either mark is missing, end is npos and only the
            // opening character is emitted as text.
            const std::size_t from = i + (picture ? 2 : 1);
            const auto close = text.find("](", from);
            const auto end = close == std::string_view::npos ? close : text.find(')', close + 2);
            if (end != std::string_view::npos) {
                // The target is escaped but never converted, and it ends at the first ')'. A
                // picture's label is only escaped because it becomes an alt attribute; a link's
                // label is converted like running text.
                const std::string target = escape(text.substr(close + 2, end - close - 2));
                const std::string_view label = text.substr(from, close - from);
                out += picture ? "<img src=\"" + target + "\" alt=\"" + escape(label) + "\">"
                               : "<a href=\"" + target + "\">" + inlineHtml(label) + "</a>";
                i = end + 1;
                continue;
            }
        }
        out += escape(text.substr(i, 1));
        ++i;
    }
    return out;
}

// The unsigned char cast keeps negative char values out of isspace. The result views the caller's
// storage, so that storage must outlive it.
std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())) != 0) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())) != 0) s.remove_suffix(1);
    return s;
}

// A heading's anchor: lower-case letters and digits, other runs as one dash.
std::string anchor(std::string_view title) {
    // Example: "2. Getting started!" gives "2-getting-started". Leading punctuation adds nothing
    // while id is empty, the space after the '-' adds nothing, and the dash left by '!' is popped
    // at the end. The title is raw Markdown, so backticks and asterisks only act as separators.
    std::string id;
    for (const char c : title) {
        if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
            id += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (!id.empty() && id.back() != '-') {
            id += '-';
        }
    }
    while (!id.empty() && id.back() == '-') id.pop_back();
    return id;
}

// "1. text" -> length of the "1. " mark, or 0.
std::size_t numberedMark(std::string_view line) {
    // Example: "12. x" stops at i 2, sees ". " and returns 4. "12." is too short, and "1) x" has
    // no dot, so both give 0. The line is not trimmed, so only an unindented number starts an
    // item.
    std::size_t i = 0;
    while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])) != 0) ++i;
    if (i == 0 || i + 1 >= line.size() || line[i] != '.' || line[i + 1] != ' ') return 0;
    return i + 2;
}

std::vector<std::string> tableCells(std::string_view row) {
    // One outer bar is stripped from each end, so "| a | b |" gives the cells "a" and "b". A row
    // without outer bars splits the same way.
    row = trim(row);
    if (!row.empty() && row.front() == '|') row.remove_prefix(1);
    if (!row.empty() && row.back() == '|') row.remove_suffix(1);
    std::vector<std::string> cells;
    std::size_t start = 0;
    while (true) {
        const auto bar = row.find('|', start);
        // The part after the last bar is always pushed, so an empty row still yields one empty
        // cell.
        cells.emplace_back(trim(row.substr(start, bar == std::string_view::npos ? row.npos : bar - start)));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    return cells;
}

// Keeps state between lines. At most one of paragraph, list and table is open at a time, because
// each opener calls closeBlocks first. inCode_ is tracked apart from them.
class Converter {
public:
    // The order of the tests decides precedence. Inside a fence nothing is parsed. After that come
    // fence, blank line, heading, table row, list item, item continuation, and finally paragraph
    // text.
    std::string run(const std::vector<std::string>& lines) {
        for (std::size_t n = 0; n < lines.size(); ++n) {
            const std::string_view line = lines[n];
            const std::string_view t = trim(line);
            if (inCode_) {
                if (t.starts_with("```")) {
                    out_ += "</code></pre>\n";
                    inCode_ = false;
                } else {
                    // Code lines keep their indentation because the untrimmed line is used. Text
                    // after the opening ``` (such as "```cpp") is dropped.
                    out_ += escape(line) + "\n";
                }
                continue;
            }
            if (t.starts_with("```")) {
                closeBlocks();
                out_ += "<pre><code>";
                inCode_ = true;
                continue;
            }
            // A blank line ends any paragraph, list or table, so items separated by blank lines
            // become separate lists.
            if (t.empty()) {
                closeBlocks();
                continue;
            }
            if (t.front() == '#') {
                std::size_t level = 0;
                while (level < t.size() && t[level] == '#') ++level;
                // "### T" gives level 3. "#T", "#" alone, or seven or more '#' fail this test and
                // fall through to become paragraph text.
                if (level <= 6 && level < t.size() && t[level] == ' ') {
                    closeBlocks();
                    const std::string_view title = trim(t.substr(level));
                    const std::string h = std::to_string(level);
                    // the named anchor as well as the id: Qt's rich text knows only the former
                    const std::string id = anchor(title);
                    out_ += "<h" + h + " id=\"" + id + "\"><a name=\"" + id + "\"></a>" + inlineHtml(title) + "</h" + h + ">\n";
                    continue;
                }
            }
            if (t.front() == '|') {
                // A table: header row, separator row, body rows.
                if (!inTable_) {
                    closeBlocks();
                    out_ += "<table>\n<tr>";
                    for (const std::string& c : tableCells(t)) out_ += "<th>" + inlineHtml(c) + "</th>";
                    out_ += "</tr>\n";
                    inTable_ = true;
                    // Only a next line that starts with "|-" once trimmed is taken as the
                    // separator; it is consumed by advancing n. Any other next line is read as the
                    // first body row.
                    if (n + 1 < lines.size() && trim(lines[n + 1]).starts_with("|-")) ++n;
                } else {
                    out_ += "<tr>";
                    for (const std::string& c : tableCells(t)) out_ += "<td>" + inlineHtml(c) + "</td>";
                    out_ += "</tr>\n";
                }
                continue;
            }
            // The test uses the untrimmed line. An indented "- x" is therefore not a new item:
            // while a list is open, it is appended to the current item.
            const bool bullet = line.starts_with("- ") || line.starts_with("* ");
            const std::size_t numbered = numberedMark(line);
            if (bullet || numbered > 0) {
                const char* kind = bullet ? "ul" : "ol";
                // Comparing the std::string with the tag switches lists when the kind changes, for
                // example from bullets to numbers. Items open without a closing tag; the next item
                // or closeBlocks adds the "</li>", so exactly one item is open while list_ is set.
                if (list_ != kind) {
                    closeBlocks();
                    out_ += std::string("<") + kind + ">\n";
                    list_ = kind;
                } else {
                    out_ += "</li>\n";
                }
                // The source numbers are dropped, and the ol numbers its items from 1.
                out_ += "<li>" + inlineHtml(trim(line.substr(bullet ? 2 : numbered)));
                continue;
            }
            if (!list_.empty() && (line.starts_with("  ") || line.starts_with("\t"))) {
                out_ += " " + inlineHtml(t);   // the item goes on
                continue;
            }
            // Consecutive text lines join into one paragraph, separated by newlines. The first
            // line of a paragraph closes a list or table left open above it.
            if (!inParagraph_) {
                closeBlocks();
                out_ += "<p>";
                inParagraph_ = true;
            } else {
                out_ += "\n";
            }
            out_ += inlineHtml(t);
        }
        closeBlocks();
        // No other block can be open here, because opening the fence already closed them. An
        // unclosed fence is closed so the markup stays balanced.
        if (inCode_) out_ += "</code></pre>\n";
        return out_;
    }

private:
    // Closes whichever block is open and does nothing when none is; inCode_ is left alone.
    void closeBlocks() {
        if (inParagraph_) out_ += "</p>\n";
        if (!list_.empty()) out_ += "</li>\n</" + list_ + ">\n";
        if (inTable_) out_ += "</table>\n";
        inParagraph_ = false;
        inTable_ = false;
        list_.clear();
    }

    std::string out_;
    // Empty when no list is open; otherwise "ul" or "ol", used for the closing tag.
    std::string list_;
    bool inParagraph_ = false;
    bool inTable_ = false;
    bool inCode_ = false;
};

// Embedded in the head, so the page needs no other file.
constexpr std::string_view kStyle =
    "body{font-family:sans-serif;max-width:52em;margin:2em auto;padding:0 1em;line-height:1.45;color:#1a1a1a}"
    "h1,h2,h3{color:#0b3d6b}code{background:#eef2f6;padding:0 .2em}pre{background:#eef2f6;padding:.6em;overflow:auto}"
    "table{border-collapse:collapse}th,td{border:1px solid #9aa7b4;padding:.2em .5em;text-align:left}";

}  // namespace

int main(int argc, char** argv) {
    // Exits with 2 on bad usage and 1 on a file error.
    if (argc < 3) {
        std::cerr << "usage: corvane-md2html input.md output.html [title]\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "corvane-md2html: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        // Input is read in binary mode, so a CR LF ending leaves a CR here. Popping it makes CR LF
        // and LF files give the same lines.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    const std::string title = argc > 3 ? argv[3] : "Manual";
    std::ostringstream page;
    page << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" << escape(title)
         << "</title>\n<style>" << kStyle << "</style>\n</head>\n<body>\n"
         << Converter().run(lines) << "</body>\n</html>\n";
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << page.str();
    // Closing first flushes the stream, so a failed write shows in its state below.
    out.close();
    if (!out) {
        std::cerr << "corvane-md2html: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
