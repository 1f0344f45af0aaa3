// The simulated transponder's configuration: limits, texts and the state file.
#include "SimConfig.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <functional>
#include <sstream>

#include "Builders.h"

namespace corvane::sim {

// True only for ports listed in kBaudPorts; parseState uses it to reject a "baud.N" key naming any
// other port before the rate is checked.
bool isBaudPort(int port) { return std::find(kBaudPorts.begin(), kBaudPorts.end(), port) != kBaudPorts.end(); }

// Port -1 is checked against the six USB rates (up to 115200); any other port must pass isBaudPort
// and use one of the four sensor rates. For example, 57600 is accepted for port -1 and refused for
// every other port.
bool isAllowedBaud(int port, int rate) {
    static constexpr std::array<int, 4> kSensor{38400, 19200, 9600, 4800};
    static constexpr std::array<int, 6> kUsb{115200, 57600, 38400, 19200, 9600, 4800};
    if (port == -1) return std::find(kUsb.begin(), kUsb.end(), rate) != kUsb.end();
    return isBaudPort(port) && std::find(kSensor.begin(), kSensor.end(), rate) != kSensor.end();
}

// The length limit counts bytes and is tested before the character test.
bool isFieldText(std::string_view text, std::size_t limit) { return text.size() <= limit && IsFieldText(text); }

// Truncates to `limit`, upper-cases ASCII letters, then replaces each character failing
// IsFieldText with a space. The result is always min(size, limit) long: "harbour" with limit 4
// becomes "HARB" before the character test.
std::string fieldText(std::string_view text, std::size_t limit) {
    std::string out;
    for (char c : text.substr(0, std::min(text.size(), limit))) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (!IsFieldText(std::string_view(&c, 1))) c = ' ';
        out.push_back(c);
    }
    return out;
}

namespace {

// Only trailing CR is stripped, so a file with CR LF line endings reads the same as one with LF; a
// leading CR stays.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The whole trimmed text must parse as a long long in [lo, hi] inclusive before it is narrowed to
// Int. Empty input, "12x", a leading '+' or an out-of-range value fails and leaves `out`
// untouched.
template <class Int>
bool readInt(std::string_view s, Int& out, long long lo, long long hi) {
    s = trim(s);
    long long v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || v < lo || v > hi) return false;
    out = static_cast<Int>(v);
    return true;
}

// Uses the same whole-text rule as readInt; the negated range test also rejects NaN, and infinity
// fails the range check.
bool readDouble(std::string_view s, double& out, double lo, double hi) {
    s = trim(s);
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !(v >= lo && v <= hi)) return false;
    out = v;
    return true;
}

// Always yields at least one part: "" gives one empty part, "a,,b" gives three and "a," ends with
// an empty part. The parts are trimmed views into `s`, so the caller's text must outlive them.
std::vector<std::string_view> split(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    for (;;) {
        const auto p = s.find(sep);
        parts.push_back(trim(s.substr(0, p)));
        if (p == std::string_view::npos) break;
        s.remove_prefix(p + 1);
    }
    return parts;
}

// On failure `out` keeps its previous value.
bool readText(std::string_view s, std::string& out, std::size_t limit = TransponderConfig::kMaxText) {
    if (!isFieldText(s, limit)) return false;
    out = std::string(s);
    return true;
}

// Needs exactly four fields: a and b in 0–511, c and d in 0–63. The && chain stops at the first
// bad field, so earlier fields of `d` may already be overwritten when it fails.
bool readDimensions(std::string_view s, Dimensions& d) {
    const auto p = split(s, ',');
    return p.size() == 4 && readInt(p[0], d.a, 0, 511) && readInt(p[1], d.b, 0, 511) && readInt(p[2], d.c, 0, 63) &&
           readInt(p[3], d.d, 0, 63);
}

// Writes the same four-field form that readDimensions reads back.
std::string dims(const Dimensions& d) {
    return std::to_string(d.a) + "," + std::to_string(d.b) + "," + std::to_string(d.c) + "," + std::to_string(d.d);
}

// One row per key: how to read it and how to write it.
struct Row {
    std::string_view key;
    // Returns false for a bad value, possibly after writing part of it into the config.
    std::function<bool(std::string_view, TransponderConfig&)> read;
    // Its output must be accepted by `read`, because formatState's text is meant to be read back
    // by parseState.
    std::function<std::string(const TransponderConfig&)> write;
};

// The member pointer and bounds are captured by value, so each row carries its own limits.
template <class Int>
Row intRow(std::string_view key, Int TransponderConfig::*member, long long lo, long long hi) {
    return {key, [=](std::string_view v, TransponderConfig& c) { return readInt(v, c.*member, lo, hi); },
            [=](const TransponderConfig& c) { return std::to_string(c.*member); }};
}

// The writer returns the stored text unchanged; only the reader enforces the limit.
Row textRow(std::string_view key, std::string TransponderConfig::*member, std::size_t limit) {
    return {key, [=](std::string_view v, TransponderConfig& c) { return readText(v, c.*member, limit); },
            [=](const TransponderConfig& c) { return c.*member; }};
}

// Built once, on first use, as a function-local static. Its order is the order in which
// formatState writes keys, and parseState searches it linearly.
const std::vector<Row>& rows() {
    using C = TransponderConfig;
    static const std::vector<Row> kRows{
        intRow("mmsi", &C::mmsi, 0, 999999999),
        intRow("imo", &C::imo, 0, 999999999),
        textRow("model", &C::model, 20),
        textRow("serial_number", &C::serialNumber, 15),
        textRow("firmware", &C::firmware, 24),
        textRow("firmware_detail", &C::firmwareDetail, 24),
        textRow("call_sign", &C::callSign, 7),
        textRow("name", &C::name, 20),
        {"internal", [](std::string_view v, C& c) { return readDimensions(v, c.internal); },
         [](const C& c) { return dims(c.internal); }},
        {"external", [](std::string_view v, C& c) { return readDimensions(v, c.external); },
         [](const C& c) { return dims(c.external); }},
        intRow("dte", &C::dte, 0, 1),
        intRow("ship_type", &C::shipType, 0, 255),
        {"draught", [](std::string_view v, C& c) { return readDouble(v, c.draught, 0.0, 25.5); },
         [](const C& c) {
             // A value in 0–25.5 with one decimal fits easily. "%.1f" rounds, so 3.14 is written
             // as "3.1" and reads back as 3.1.
             char b[16];
             std::snprintf(b, sizeof b, "%.1f", c.draught);
             return std::string(b);
         }},
        intRow("persons_on_board", &C::personsOnBoard, 0, 8191),
        textRow("destination", &C::destination, 20),
        {"eta",
         [](std::string_view v, C& c) {
             // Four fields in month, day, hour, minute order, for example "6,15,14,30".
             const auto p = split(v, ',');
             return p.size() == 4 && readInt(p[0], c.etaMonth, 0, 12) && readInt(p[1], c.etaDay, 0, 31) &&
                    readInt(p[2], c.etaHour, 0, 24) && readInt(p[3], c.etaMinute, 0, 60);
         },
         [](const C& c) {
             return std::to_string(c.etaMonth) + "," + std::to_string(c.etaDay) + "," + std::to_string(c.etaHour) + "," +
                    std::to_string(c.etaMinute);
         }},
        intRow("nav_status", &C::navStatus, 0, 15),
        intRow("cpa_limit", &C::cpaLimit, 0, 999),
        intRow("tcpa_limit", &C::tcpaLimit, 0, 99),
        intRow("cpa_alarm", &C::cpaAlarm, 0, 1),
        intRow("tx_silent", &C::txSilent, 0, 1),
        intRow("dsc_receiver", &C::dscReceiver, 0, 1),
        intRow("gps_antenna_5v", &C::gpsAntenna5V, 0, 1),
        intRow("n2k_instance", &C::n2kInstance, 0, 252),
        intRow("lr_manual", &C::lrManual, 0, 1),
        {"lr_reply_flags",
         [](std::string_view v, C& c) {
             // Exactly ten characters, each '0' or '1'; "1010000000" sets flags 0 and 2 and clears
             // the rest.
             v = trim(v);
             if (v.size() != 10 || v.find_first_not_of("01") != std::string_view::npos) return false;
             for (std::size_t i = 0; i < 10; ++i) c.lrReplyFlags[i] = v[i] - '0';
             return true;
         },
         [](const C& c) {
             std::string s;
             for (int f : c.lrReplyFlags) s.push_back(f ? '1' : '0');
             return s;
         }},
        intRow("message27", &C::message27, 0, 1),
        intRow("channel_a", &C::channelA, 0, 9999),
        intRow("channel_b", &C::channelB, 0, 9999),
        intRow("inland", &C::inland, 0, 1),
        {"inland_dimensions",
         [](std::string_view v, C& c) {
             // Six fields, each 0–8000, in the order the writer below uses.
             const auto p = split(v, ',');
             return p.size() == 6 && readInt(p[0], c.inlandLength, 0, 8000) && readInt(p[1], c.inlandBeam, 0, 8000) &&
                    readInt(p[2], c.inlandIntB, 0, 8000) && readInt(p[3], c.inlandIntC, 0, 8000) &&
                    readInt(p[4], c.inlandExtB, 0, 8000) && readInt(p[5], c.inlandExtC, 0, 8000);
         },
         [](const C& c) {
             return std::to_string(c.inlandLength) + "," + std::to_string(c.inlandBeam) + "," +
                    std::to_string(c.inlandIntB) + "," + std::to_string(c.inlandIntC) + "," +
                    std::to_string(c.inlandExtB) + "," + std::to_string(c.inlandExtC);
         }},
    };
    return kRows;
}

// Input above this size is refused before any line is read.
constexpr std::size_t kMaxStateBytes = 64 * 1024;

}  // namespace

// Rejects oversized or binary input, then reads line by line into a fresh config. The first bad
// line stops parsing and sets an error naming its 1-based line. A repeated key keeps its last
// value, and keys that are absent keep TransponderConfig's defaults.
StateReadResult parseState(std::string_view text) {
    StateReadResult result;
    if (text.size() > kMaxStateBytes) {
        result.error = "the file is larger than a state file can be";
        return result;
    }
    if (text.find('\0') != std::string_view::npos) {
        result.error = "the file holds binary data";
        return result;
    }
    TransponderConfig config;
    // Only the file's "mob" lines make up the list, whatever the default list holds.
    config.mobList.clear();
    std::vector<std::string_view> seen;
    // Blank and '#' lines are counted too, so the reported number matches the line in the file.
    int lineNo = 0;
    while (!text.empty()) {
        ++lineNo;
        const auto nl = text.find('\n');
        std::string_view line = trim(text.substr(0, nl));
        // Handles a last line without a newline; a trailing newline ends the loop without adding a
        // line.
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        // '#' marks a comment only at the start of a line; "cpa_limit = 5 # x" fails as a bad
        // value.
        if (line.empty() || line.front() == '#') continue;
        const auto eq = line.find('=');
        // Returns a copy of the result with only the error set, so the caller never gets a partly
        // read config.
        const auto fail = [&](const std::string& why) {
            result.error = "line " + std::to_string(lineNo) + ": " + why;
            return result;
        };
        if (eq == std::string_view::npos) return fail("no '=' in \"" + std::string(line.substr(0, 40)) + "\"");
        const std::string_view key = trim(line.substr(0, eq));
        // Everything after the first '=' is the value, so a value may itself contain '='.
        const std::string_view value = trim(line.substr(eq + 1));
        if (key == "mob") {
            const auto p = split(value, ',');
            MobEntry entry;
            // Each "mob = mmsi,name" line appends one entry; the name must pass readText with the
            // default kMaxText limit.
            if (p.size() != 2 || !readInt(p[0], entry.mmsi, 0, 999999999) || !readText(p[1], entry.name))
                return fail("bad MOB entry \"" + std::string(value.substr(0, 40)) + "\"");
            if (config.mobList.size() >= TransponderConfig::kMaxMob) return fail("more than 50 MOB entries");
            config.mobList.push_back(entry);
            continue;
        }
        if (key.starts_with("destination.")) {
            int index = 0;
            // "destination." is 12 characters, so "destination.3" stores its text in
            // destinations[2].
            if (!readInt(key.substr(12), index, 1, 10)) return fail("destination index must be 1 to 10");
            if (!readText(value, config.destinations[static_cast<std::size_t>(index - 1)]))
                return fail("bad destination text");
            continue;
        }
        if (key.starts_with("baud.")) {
            int port = 0, rate = 0;
            // "baud." is 5 characters; the port must parse within −1..9 and also be listed in
            // kBaudPorts.
            if (!readInt(key.substr(5), port, -1, 9) || !isBaudPort(port)) return fail("unknown baud-rate port");
            if (!readInt(value, rate, 0, 1000000) || !isAllowedBaud(port, rate))
                return fail("baud rate " + std::string(value.substr(0, 12)) + " not allowed for port " + std::to_string(port));
            config.baud[port] = rate;
            continue;
        }
        const auto& table = rows();
        // Every other key must name a row of the table.
        const auto row = std::find_if(table.begin(), table.end(), [&](const Row& r) { return r.key == key; });
        if (row == table.end()) return fail("unknown key \"" + std::string(key.substr(0, 40)) + "\"");
        if (!row->read(value, config))
            return fail("bad value for " + std::string(key) + ": \"" + std::string(value.substr(0, 40)) + "\"");
    }
    // The config is copied into the result only after every line has been read without error.
    result.config = config;
    return result;
}

// Writes a '#' header, which parseState skips, then every table row in order, then the baud
// entries, the non-empty destinations with 1-based indexes, and one line per MOB entry.
std::string formatState(const TransponderConfig& config) {
    std::ostringstream out;
    out << "# corvane-transponder-sim state: key = value, one per line\n";
    for (const Row& row : rows()) out << row.key << " = " << row.write(config) << '\n';
    for (const auto& [port, rate] : config.baud) out << "baud." << port << " = " << rate << '\n';
    for (std::size_t i = 0; i < config.destinations.size(); ++i) {
        // Empty slots are not written, so parseState leaves them as a fresh TransponderConfig has
        // them.
        if (!config.destinations[i].empty()) out << "destination." << (i + 1) << " = " << config.destinations[i] << '\n';
    }
    // Written as "mmsi,name", the same two fields the "mob" reader splits on the comma.
    for (const MobEntry& m : config.mobList) out << "mob = " << m.mmsi << "," << m.name << '\n';
    return out.str();
}

}  // namespace corvane::sim
