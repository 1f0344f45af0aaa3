// Decodes every recorded log with corvane-nmea and with gpsd's gpsdecode and compares the shared
// fields of every message; only the reviewed kinds of gpsd-differences.txt may differ.
//
// Both decoders see the same bits: `corvane-nmea decode --nmea` writes each message our intake
// decoded as one clean sentence group; a type 10 sentinel with a numbered MMSI follows every
// group, so the outputs of both decoders split into the same messages even when one drops one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// These paths come from build-time macros: the built command-line tool, the directory of recorded
// AIS logs and the list of reviewed kinds of difference.
const fs::path kTool = fs::path(CORVANE_BINARY_DIR) / "tools" / "nmea" / "corvane-nmea";
const fs::path kData = fs::path(CORVANE_AIS_LOGS_DIR);
const fs::path kAllowList = fs::path(CORVANE_SOURCE_DIR) / "tests" / "ais" / "gpsd-differences.txt";
// A sentinel is recognised by this destination MMSI, and its source MMSI is kSentinelBase plus the
// group index. Both values fit the 30-bit MMSI field, whose largest value is 1073741823.
constexpr std::uint32_t kSentinelDestination = 987654321;
constexpr std::uint32_t kSentinelBase = 100000000;

// Only these three fixed directories are searched, in order; PATH is not consulted.
std::optional<fs::path> findGpsdecode() {
    for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"}) {
        const fs::path p = fs::path(dir) / "gpsdecode";
        if (fs::exists(p)) return p;
    }
    return std::nullopt;
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Trailing CR and LF are removed and empty lines are dropped, so CRLF files and blank lines never
// reach the parsers.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

std::string quote(const fs::path& p) { return "'" + p.string() + "'"; }

struct CommandResult {
    int status;
    std::string out;
    std::string err;
};

// Runs a shell command with stdin from `input` (if any), capturing stdout and stderr.
CommandResult run(const std::string& command, const fs::path& work, const std::optional<fs::path>& input = std::nullopt) {
    const fs::path out = work / "stdout";
    const fs::path err = work / "stderr";
    std::string line = command + (input ? " < " + quote(*input) : " < /dev/null") + " > " + quote(out) + " 2> " + quote(err);
    const int status = std::system(line.c_str());
    return {status, readFile(out), readFile(err)};
}

// ---- A small JSON reader for flat objects (nested values are kept as raw text) ----

struct JsonValue {
    // kind stays Null when the reader meets the null literal.
    enum Kind { String, Number, Bool, Null, Nested } kind = Null;
    std::string text;  // string contents, number text, or raw nested text
    double number = 0;
    bool boolean = false;
};
using JsonObject = std::map<std::string, JsonValue>;

// Parses one line that holds one object. Nested objects and arrays are not parsed, only captured
// as raw text. A repeated key keeps its last value, and text after the closing brace is not
// examined.
class JsonReader {
public:
    explicit JsonReader(std::string_view s) : s_(s) {}

    // An empty object gives an empty map. Any other shape, including a comma directly before the
    // closing brace, gives nullopt.
    std::optional<JsonObject> object() {
        JsonObject result;
        skip();
        if (!eat('{')) return std::nullopt;
        skip();
        if (eat('}')) return result;
        while (true) {
            skip();
            auto key = string();
            skip();
            if (!key || !eat(':')) return std::nullopt;
            auto v = value();
            if (!v) return std::nullopt;
            result[*key] = *v;
            skip();
            if (eat(',')) continue;
            if (eat('}')) return result;
            return std::nullopt;
        }
    }

private:
    void skip() {
        while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
    }
    bool eat(char c) {
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    // A backslash-u escape becomes one char cast from its four hex digits, so only the low byte
    // survives. n, t and r escapes are translated, and any other escaped character, such as a
    // quote or a backslash, is kept as is. A missing closing quote gives nullopt.
    std::optional<std::string> string() {
        if (!eat('"')) return std::nullopt;
        std::string out;
        while (i_ < s_.size() && s_[i_] != '"') {
            char c = s_[i_++];
            if (c == '\\' && i_ < s_.size()) {
                c = s_[i_++];
                if (c == 'u' && i_ + 4 <= s_.size()) {
                    out.push_back(static_cast<char>(std::stoi(std::string(s_.substr(i_, 4)), nullptr, 16)));
                    i_ += 4;
                    continue;
                }
                if (c == 'n') c = '\n';
                else if (c == 't') c = '\t';
                else if (c == 'r') c = '\r';
            }
            out.push_back(c);
        }
        if (!eat('"')) return std::nullopt;
        return out;
    }
    std::optional<JsonValue> value() {
        skip();
        JsonValue v;
        if (i_ >= s_.size()) return std::nullopt;
        const char c = s_[i_];
        if (c == '"') {
            auto str = string();
            if (!str) return std::nullopt;
            v.kind = JsonValue::String;
            v.text = *str;
        } else if (c == '{' || c == '[') {
            // Scans by depth to the bracket that closes the opening one, skipping bracket
            // characters inside strings and the character after each backslash there. i_ ends one
            // past the closing bracket, and the raw span is kept.
            const std::size_t start = i_;
            int depth = 0;
            bool inString = false;
            for (; i_ < s_.size(); ++i_) {
                const char d = s_[i_];
                if (inString) {
                    if (d == '\\') ++i_;
                    else if (d == '"') inString = false;
                } else if (d == '"') {
                    inString = true;
                } else if (d == '{' || d == '[') {
                    ++depth;
                } else if ((d == '}' || d == ']') && --depth == 0) {
                    ++i_;
                    break;
                }
            }
            v.kind = JsonValue::Nested;
            v.text = std::string(s_.substr(start, i_ - start));
        } else if (s_.substr(i_).starts_with("true") || s_.substr(i_).starts_with("false")) {
            v.kind = JsonValue::Bool;
            v.boolean = c == 't';
            i_ += v.boolean ? 4 : 5;
        } else if (s_.substr(i_).starts_with("null")) {
            // Consumes the four letters and leaves kind as Null.
            i_ += 4;
        } else {
            const std::size_t start = i_;
            while (i_ < s_.size() && std::string_view("+-0123456789.eE").find(s_[i_]) != std::string_view::npos) ++i_;
            if (i_ == start) return std::nullopt;
            v.kind = JsonValue::Number;
            v.text = std::string(s_.substr(start, i_ - start));
            v.number = std::stod(v.text);
        }
        return v;
    }
    std::string_view s_;
    std::size_t i_ = 0;
};

// ---- Sentences ----

std::string withChecksum(const std::string& body) {
    unsigned sum = 0;
    for (std::size_t i = 1; i < body.size(); ++i) sum ^= static_cast<unsigned char>(body[i]);
    char hex[8];
    std::snprintf(hex, sizeof hex, "*%02X\r\n", sum & 0xFF);
    return body + hex;
}

// Six bits per character, with the last group padded with zeros. Values 0 to 39 become characters
// 48 to 87, and 40 to 63 become 96 to 119. The number of padding bits is not returned.
std::string armour(const std::string& bits) {
    std::string out;
    for (std::size_t i = 0; i < bits.size(); i += 6) {
        std::string group = bits.substr(i, 6);
        group.resize(6, '0');
        const int v = std::stoi(group, nullptr, 2);
        out.push_back(static_cast<char>(v < 40 ? v + 48 : v + 56));
    }
    return out;
}

// Most significant bit first, exactly width characters; higher bits of value are dropped.
std::string bitsOf(std::uint64_t value, int width) {
    std::string s;
    for (int i = width - 1; i >= 0; --i) s.push_back(((value >> i) & 1) ? '1' : '0');
    return s;
}

// A type 10 (UTC inquiry) that numbers the message in front of it.
std::string sentinel(std::size_t index) {
    // Type 10 layout: 6 type bits, 2 repeat, 30 source MMSI, 2 spare, 30 destination MMSI and 2
    // spare. That is 72 bits, 12 whole characters, so the fill field is 0.
    const std::string bits = bitsOf(10, 6) + bitsOf(0, 2) + bitsOf(kSentinelBase + index, 30) + bitsOf(0, 2) +
                             bitsOf(kSentinelDestination, 30) + bitsOf(0, 2);
    return withChecksum("!AIVDM,1,1,,A," + armour(bits) + ",0");
}

// One message as our tool wrote it again: its sentences, bit count and payload bits.
struct Group {
    std::vector<std::string> sentences;
    std::size_t bitCount = 0;
    std::string bits;  // '0'/'1'
};

// Splits at commas up to the '*', so the checksum is never a field. A single-sentence AIVDM line
// gives seven fields, the last being the fill-bit count.
std::vector<std::string> fields(const std::string& sentence) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : sentence.substr(0, sentence.find('*'))) {
        if (c == ',') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    out.push_back(cur);
    return out;
}

// Lines without exactly seven fields are skipped. Payload characters are un-armoured by the
// inverse of armour: c - 48, minus 8 more when above 40. A group closes when the fragment number
// equals the fragment count. Fragments are taken in the order the tool writes them, and an
// unclosed trailing group is dropped.
std::vector<Group> groupsOf(const std::string& nmea) {
    std::vector<Group> groups;
    Group current;
    for (const std::string& line : splitLines(nmea)) {
        const auto f = fields(line);
        if (f.size() != 7) continue;
        current.sentences.push_back(line);
        for (char c : f[5]) {
            int v = c - 48;
            if (v > 40) v -= 8;
            current.bits += bitsOf(static_cast<std::uint64_t>(v), 6);
        }
        if (f[1] == f[2]) {
            // For example, a 28-character payload gives 168 bits: a fill of 0 leaves 168, and a
            // fill of 2 leaves 166.
            current.bitCount = current.bits.size() - static_cast<std::size_t>(std::stoi(f[6]));
            groups.push_back(current);
            current = {};
        }
    }
    return groups;
}

// Splits decoder output at the sentinels: entry i holds what was decoded from group i.
std::vector<std::vector<JsonObject>> splitAtSentinels(const std::string& output, std::size_t groups, std::vector<std::string>* plain) {
    std::vector<std::vector<JsonObject>> result(1);
    for (const std::string& line : splitLines(output)) {
        auto obj = JsonReader(line).object();
        if (!obj) {
            ADD_FAILURE() << "not a JSON object: " << line;
            continue;
        }
        // operator[] inserts a Null value for a missing key. Its number, 0, never equals 10 or the
        // sentinel destination, so such objects count as ordinary messages.
        if ((*obj)["type"].number == 10 && (*obj)["dest_mmsi"].number == kSentinelDestination) {
            EXPECT_EQ((*obj)["mmsi"].number, static_cast<double>(kSentinelBase + result.size() - 1)) << "sentinels out of step";
            result.emplace_back();
        } else {
            result.back().push_back(*obj);
            if (plain != nullptr) plain->push_back(line);
        }
    }
    result.pop_back();  // nothing follows the last sentinel
    EXPECT_EQ(result.size(), groups);
    // Resizing keeps indexing by group valid even when the count check above has failed.
    result.resize(groups);
    return result;
}

// ---- The comparison ----

struct Tally {
    std::size_t messages = 0;
    std::size_t comparedFields = 0;
    std::map<std::string, std::size_t> kinds;
};

// Strips trailing '@' and spaces, so ABC@@ followed by spaces becomes ABC. untilAt instead cuts at
// the first '@', so AB@C becomes AB.
std::string trimPadding(std::string s) {
    while (!s.empty() && (s.back() == '@' || s.back() == ' ')) s.pop_back();
    return s;
}
std::string untilAt(const std::string& s) {
    std::string cut = s.substr(0, s.find('@'));
    while (!cut.empty() && cut.back() == ' ') cut.pop_back();
    return cut;
}

// "bits:hex"
std::pair<std::size_t, std::string> binaryField(const std::string& s) {
    const auto colon = s.find(':');
    // Without a colon the bit count is 0 and the whole text is the hex part.
    if (colon == std::string::npos) return {0, s};
    return {std::stoul(s.substr(0, colon)), s.substr(colon + 1)};
}

// Bit ranges of the fields at the end of the position reports, which a short message may cut.
struct FieldBits {
    int type;
    const char* key;
    std::size_t start;
    std::size_t width;
};
// Every radio row ends at bit 168: 149 + 19 and 148 + 20. The three type 16 fields run from bit 92
// to bit 144.
constexpr FieldBits kTailFields[] = {
    {1, "radio", 149, 19}, {2, "radio", 149, 19}, {3, "radio", 149, 19}, {4, "radio", 149, 19}, {11, "radio", 149, 19},
    {9, "radio", 148, 20}, {18, "radio", 148, 20},
    // A type 16 of one destination (96 bits) whose spare bits start the second destination.
    {16, "mmsi2", 92, 30}, {16, "offset2", 122, 12}, {16, "increment2", 134, 10},
};

bool isPositionKey(const std::string& k) {
    return k == "lon" || k == "lat" || k == "ne_lon" || k == "ne_lat" || k == "sw_lon" || k == "sw_lat";
}

// Holds references to the allow-list and the tally, so both must outlive it. Every tolerated
// difference goes through allow, so it is counted and must be listed.
class Comparison {
public:
    Comparison(const std::set<std::string>& allowed, Tally& tally) : allowed_(allowed), tally_(tally) {}

    void message(const JsonObject& ours, const JsonObject& gpsd, const Group& group, const std::string& where) {
        // at throws when our object has no type.
        const int type = static_cast<int>(ours.at("type").number);
        for (const auto& [key, a] : ours) {
            const auto it = gpsd.find(key);
            // Keys that only gpsd prints are never compared, and class is skipped.
            if (it == gpsd.end() || key == "class") continue;
            const JsonValue& b = it->second;
            ++tally_.comparedFields;
            const std::string trace = where + " type " + std::to_string(type) + " field " + key + ": ours " + show(a) +
                                      ", gpsd " + show(b) + "\n  " + group.sentences.front();
            field(type, key, a, b, group, trace);
        }
    }

    void allow(const std::string& kind, const std::string& trace) {
        ++tally_.kinds[kind];
        // The kind is counted even when it is not listed, so the printed summary also shows
        // unreviewed kinds.
        EXPECT_TRUE(allowed_.contains(kind)) << "difference of kind '" << kind << "' is not in the allow-list\n" << trace;
    }

private:
    static std::string show(const JsonValue& v) {
        switch (v.kind) {
        case JsonValue::String: return "\"" + v.text + "\"";
        case JsonValue::Bool: return v.boolean ? "true" : "false";
        case JsonValue::Null: return "null";
        default: return v.text;
        }
    }

    // Checks run in a fixed order, and the first match decides. Two strings go to text, and any
    // boolean must match exactly in kind and value. gpsd's nan matches our 102.3 or 1023 for speed
    // and our 4095 for altitude. A number given as text is parsed with strtod, which must consume
    // all of it. Equal numbers pass; otherwise the listed tolerances are tried, and failing those,
    // the test fails.
    void field(int type, const std::string& key, const JsonValue& a, const JsonValue& b, const Group& group,
               const std::string& trace) {
        if (a.kind == JsonValue::String && b.kind == JsonValue::String) return text(type, key, a.text, b.text, trace);
        if (a.kind == JsonValue::Bool || b.kind == JsonValue::Bool) {
            EXPECT_TRUE(a.kind == b.kind && a.boolean == b.boolean) << trace;
            return;
        }
        if (key == "speed" && b.kind == JsonValue::String && b.text == "nan") {
            if (a.kind == JsonValue::Number && (a.number == 102.3 || a.number == 1023)) return allow("speed-not-available", trace);
        }
        if (key == "alt" && b.kind == JsonValue::String && b.text == "nan" && a.kind == JsonValue::Number && a.number == 4095)
            return allow("altitude-not-available", trace);
        // gpsd prints the area corners of types 22 and 23 as quoted numbers.
        double x = a.number;
        double y = b.number;
        if (a.kind != JsonValue::Number || b.kind != JsonValue::Number) {
            char* end = nullptr;
            const std::string& s = a.kind == JsonValue::Number ? b.text : a.text;
            const double parsed = std::strtod(s.c_str(), &end);
            if (end == s.c_str() || *end != '\0') {
                ADD_FAILURE() << "text against number\n" << trace;
                return;
            }
            (a.kind == JsonValue::Number ? y : x) = parsed;
        }
        if (x == y) return;
        if (isPositionKey(key)) {
            // One step of a 32-bit float at this magnitude, plus half a unit of six decimals on each side.
            const double step = std::ldexp(1.0, std::ilogb(static_cast<float>(std::fabs(y))) - 23);
            // For example, y = 52.25 has ilogb 5, so step is 2 to the power -18, about 3.8e-6.
            // Differences up to about 4.8e-6 are tolerated.
            if (std::fabs(x - y) <= step + 1e-6) return allow("position-float", trace);
        }
        // Applies only when ours is negative and gpsd's has the same magnitude with a positive
        // sign.
        if (key == "turn" && x < 0 && x == -y) return allow("turn-sign", trace);
        // Our 511 against a gpsd value from 360 to 510.
        if (key == "heading" && x == 511 && y >= 360 && y <= 510) return allow("heading-normalised", trace);
        if (type == 26 && key == "radio" && x == 0) return allow("type26-data-to-end", trace);
        // A type 16 longer than 96 bits but shorter than 144 carries a partial second destination,
        // which gpsd reports as 0.
        if (type == 16 && y == 0 && group.bitCount > 96 && group.bitCount < 144 &&
            (key == "mmsi2" || key == "offset2" || key == "increment2"))
            return allow("type16-odd-length", trace);
        // A field is excused only when the message ends strictly inside it. For example, a type 1
        // of 160 bits ends inside the radio field, bits 149 to 168.
        for (const FieldBits& f : kTailFields) {
            if (f.type == type && key == f.key && group.bitCount < f.start + f.width && group.bitCount > f.start)
                return allow("field-past-bit-count", trace);
        }
        ADD_FAILURE() << "numbers differ\n" << trace;
    }

    // For type 26 data, ours must hold exactly 20 bits more than gpsd's and agree on the hex of
    // gpsd's whole bytes. With 20 gpsd bits that is 20 / 8 = 2 bytes, the first 4 hex digits.
    // Other texts pass if they match once trailing padding is stripped, or if ours, cut at the
    // first '@', matches gpsd's stripped text.
    void text(int type, const std::string& key, const std::string& ours, const std::string& gpsd, const std::string& trace) {
        if (ours == gpsd) return;
        if (key == "data" && type == 26) {
            const auto [ourBits, ourHex] = binaryField(ours);
            const auto [gpsdBits, gpsdHex] = binaryField(gpsd);
            // gpsd's hex ends in a whole byte: compare the whole bytes both have, then the last bits.
            const bool prefix = ourBits == gpsdBits + 20 && ourHex.compare(0, gpsdBits / 8 * 2, gpsdHex, 0, gpsdBits / 8 * 2) == 0;
            if (prefix) return allow("type26-data-to-end", trace);
            ADD_FAILURE() << "binary data differs\n" << trace;
            return;
        }
        if (trimPadding(ours) == trimPadding(gpsd)) return allow("trailing-padding", trace);
        if (untilAt(ours) == trimPadding(gpsd)) return allow("text-at-sign", trace);
        ADD_FAILURE() << "texts differ\n" << trace;
    }

    const std::set<std::string>& allowed_;
    Tally& tally_;
};

// Lines starting with '#' are comments. A kind is the text before the first colon and must not be
// empty; lines without a colon add nothing.
std::set<std::string> loadAllowList() {
    std::set<std::string> kinds;
    for (const std::string& line : splitLines(readFile(kAllowList))) {
        if (line.starts_with("#")) continue;
        const auto colon = line.find(':');
        if (colon != std::string::npos && colon > 0) kinds.insert(line.substr(0, colon));
    }
    return kinds;
}

// A regular file under the log directory counts if it mentions VDM or VDO sentences and lacks the
// listed extensions. Sorting keeps the order stable between runs.
std::vector<fs::path> recordedLogs() {
    std::vector<fs::path> logs;
    for (const auto& entry : fs::recursive_directory_iterator(kData)) {
        // Recorded feeds only: the .chk and .json files are other decoders' outputs.
        if (!entry.is_regular_file() || entry.path().extension() == ".chk" || entry.path().extension() == ".json" || entry.path().extension() == ".md") continue;
        const std::string text = readFile(entry.path());
        if (text.find("VDM,") != std::string::npos || text.find("VDO,") != std::string::npos) logs.push_back(entry.path());
    }
    std::sort(logs.begin(), logs.end());
    return logs;
}

class GpsdComparison : public ::testing::Test {
protected:
    // Without gpsdecode the comparison is skipped, not failed, while a missing tool fails it. The
    // work directory is named by process id and removed in TearDown.
    void SetUp() override {
        gpsdecode_ = findGpsdecode();
        if (!gpsdecode_) GTEST_SKIP() << "gpsdecode (Debian package gpsd-clients) is not installed: comparison skipped";
        ASSERT_TRUE(fs::exists(kTool)) << kTool;
        work_ = fs::temp_directory_path() / ("corvane-gpsd-" + std::to_string(::getpid()));
        fs::create_directories(work_);
    }
    void TearDown() override {
        if (!work_.empty()) fs::remove_all(work_);
    }
    std::optional<fs::path> gpsdecode_;
    fs::path work_;
};

// For each log: decode it into clean sentence groups, write them with a sentinel after each,
// decode that file with both tools, and compare message by message. At least 20 logs and more than
// 4000 messages are required, so a thin data set cannot pass.
TEST_F(GpsdComparison, EveryRecordedMessageAgreesWithGpsd) {
    const std::set<std::string> allowed = loadAllowList();
    ASSERT_FALSE(allowed.empty()) << kAllowList;
    Tally tally;
    Comparison compare(allowed, tally);
    const auto logs = recordedLogs();
    ASSERT_GE(logs.size(), 20u);
    for (const fs::path& log : logs) {
        const std::string where = fs::relative(log, kData).string();
        SCOPED_TRACE(where);
        const CommandResult clean = run(quote(kTool) + " decode --nmea " + quote(log), work_);
        ASSERT_EQ(clean.status, 0) << clean.err;
        const std::vector<Group> groups = groupsOf(clean.out);
        // Logs in which our intake decodes nothing add no messages.
        if (groups.empty()) continue;

        const fs::path framed = work_ / "framed.nmea";
        {
            std::ofstream f(framed, std::ios::binary);
            for (std::size_t i = 0; i < groups.size(); ++i) {
                // splitLines removed the line ends, so CRLF is put back; sentinel already ends in
                // CRLF.
                for (const auto& s : groups[i].sentences) f << s << "\r\n";
                f << sentinel(i);
            }
        }
        const CommandResult ours = run(quote(kTool) + " decode " + quote(framed), work_);
        ASSERT_EQ(ours.status, 0) << ours.err;
        // gpsdecode reads the framed file on stdin. Only its output is used; its exit status is
        // not checked.
        const CommandResult gpsd = run(quote(*gpsdecode_) + " -j -s", work_, framed);
        std::vector<std::string> oursPlain;
        // Only our raw lines are collected, for the comparison with the direct decode below.
        const auto oursByGroup = splitAtSentinels(ours.out, groups.size(), &oursPlain);
        const auto gpsdByGroup = splitAtSentinels(gpsd.out, groups.size(), nullptr);

        // Writing the messages again as sentences loses nothing: decoding the log itself gives
        // the same objects.
        const CommandResult direct = run(quote(kTool) + " decode " + quote(log), work_);
        EXPECT_EQ(splitLines(direct.out), oursPlain) << "re-armoured messages decode differently";

        for (std::size_t i = 0; i < groups.size(); ++i) {
            // Our tool must give exactly one object for each group it wrote.
            ASSERT_EQ(oursByGroup[i].size(), 1u) << groups[i].sentences.front();
            ++tally.messages;
            const JsonObject& o = oursByGroup[i].front();
            const std::vector<JsonObject>& g = gpsdByGroup[i];
            if (g.empty()) {
                // gpsd dropped the message: ask it why, with that message alone.
                const fs::path one = work_ / "one.nmea";
                {
                    std::ofstream f(one, std::ios::binary);
                    for (const auto& s : groups[i].sentences) f << s << "\r\n";
                }
                const CommandResult why = run(quote(*gpsdecode_) + " -j -s -D 2", work_, one);
                const std::string trace = where + ": gpsd dropped " + groups[i].sentences.front() + "\n" + why.err;
                // In a type 24 the two bits after the MMSI, at offset 38, hold the part number;
                // this case takes values 2 and 3.
                const bool part23 = o.at("type").number == 24 && groups[i].bits.size() >= 40 &&
                                    (groups[i].bits.substr(38, 2) == "10" || groups[i].bits.substr(38, 2) == "11");
                // The reason is read from gpsd's debug stderr. A length complaint, or an unknown
                // subtype on part 2 or 3, is a reviewed kind; anything else fails.
                if (why.err.find("size") != std::string::npos || why.err.find("too short") != std::string::npos)
                    compare.allow("gpsd-refuses-length", trace);
                else if (part23 && why.err.find("subtype unknown") != std::string::npos) compare.allow("type24-part-2-3", trace);
                else ADD_FAILURE() << trace;
                continue;
            }
            // gpsd may also print a record joining parts A and B of type 24: take the part record.
            const JsonObject* match = &g.back();
            // If no record has part, the last record is used; if several have it, the last of them
            // wins.
            for (const auto& candidate : g)
                if (candidate.contains("part")) match = &candidate;
            compare.message(o, *match, groups[i], where);
        }
    }
    std::printf("compared %zu messages, %zu fields\n", tally.messages, tally.comparedFields);
    for (const auto& [kind, count] : tally.kinds) std::printf("  allowed %-22s %zu\n", kind.c_str(), count);
    EXPECT_GT(tally.messages, 4000u);
}

// The other direction: every message gpsd decodes from a recorded log is decoded by us too.
// Messages are matched by type and MMSI, counted. Lines of a reviewed kind (gpsd-differences.txt)
// are taken out before gpsd sees the log; a message kind gpsd decodes and we do not must be
// reviewed there too.
TEST_F(GpsdComparison, EveryMessageGpsdDecodesIsDecoded) {
    const std::set<std::string> allowed = loadAllowList();
    Tally tally;
    Comparison compare(allowed, tally);
    std::size_t gpsdMessages = 0;
    for (const fs::path& log : recordedLogs()) {
        const std::string where = fs::relative(log, kData).string();
        SCOPED_TRACE(where);
        const fs::path reviewed = work_ / "reviewed.nmea";
        {
            std::ofstream f(reviewed, std::ios::binary);
            for (const std::string& line : splitLines(readFile(log))) {
                // The sentence as the tool takes it: from '!' or '$' to the checksum digits.
                const auto start = line.find_first_of("!$");
                const auto star = start == std::string::npos ? std::string::npos : line.find('*', start + 1);
                const std::string sentence = line.substr(start == std::string::npos ? 0 : start,
                                                         star == std::string::npos ? std::string::npos : star + 3 - start);
                const std::string digits = star == std::string::npos ? std::string() : line.substr(star + 1, 2);
                // The 2 covers CRLF. A 98-character sentence makes 100 and is kept, while a
                // 99-character one is withheld from gpsd as line-beyond-100.
                if (sentence.size() + 2 > 100) {
                    compare.allow("line-beyond-100", where + ": " + line);
                } else if (std::any_of(digits.begin(), digits.end(), [](char c) { return c >= 'a' && c <= 'f'; })) {
                    compare.allow("checksum-lower-case", where + ": " + line);
                } else {
                    f << line << "\n";
                }
            }
        }
        const CommandResult ours = run(quote(kTool) + " decode " + quote(log), work_);
        ASSERT_EQ(ours.status, 0) << ours.err;
        const CommandResult gpsd = run(quote(*gpsdecode_) + " -j -s", work_, reviewed);
        using Key = std::pair<int, long long>;
        std::map<Key, int> count;
        for (const std::string& line : splitLines(ours.out)) {
            const auto o = JsonReader(line).object();
            ASSERT_TRUE(o) << line;
            // at throws when type or mmsi is missing; only the parse itself is asserted.
            ++count[{static_cast<int>(o->at("type").number), static_cast<long long>(o->at("mmsi").number)}];
        }
        for (const std::string& line : splitLines(gpsd.out)) {
            const auto o = JsonReader(line).object();
            // gpsd lines without type or MMSI are not counted as AIS messages.
            if (!o || !o->contains("type") || !o->contains("mmsi")) continue;
            const int type = static_cast<int>(o->at("type").number);
            // With -s gpsd prints a type 24 as its part; a record joining parts A and B is extra.
            if (type == 24 && !o->contains("part")) continue;
            ++gpsdMessages;
            // Each type 27 from gpsd is counted as a reviewed kind instead of being matched.
            if (type == 27) {
                compare.allow("type27-long-range", where + ": " + line);
                continue;
            }
            // operator[] starts a missing key at 0, so a message we never decoded goes to -1.
            if (--count[{type, static_cast<long long>(o->at("mmsi").number)}] < 0)
                ADD_FAILURE() << where << ": gpsd decodes a message we do not: " << line;
        }
    }
    std::printf("gpsd decoded %zu messages\n", gpsdMessages);
    for (const auto& [kind, n] : tally.kinds) std::printf("  allowed %-22s %zu\n", kind.c_str(), n);
    // This floor keeps a run with few logs or few decodes from passing unnoticed.
    EXPECT_GT(gpsdMessages, 4000u);
}

}  // namespace
