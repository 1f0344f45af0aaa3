// The configuration file: one row per key, each knowing how to write and read its value.
#include "ConfigFile.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <set>

#include "Builders.h"

namespace corvane::config {

namespace {

using Getter = std::function<std::string(const ConfigPages&)>;
using Setter = std::function<bool(std::string_view, ConfigPages&)>;

// One key of the file: the page it belongs to, a getter that renders the key's value from the
// pages as text, and a setter that parses text into the pages and returns false when the text is
// refused. Diffs compare the getter texts, so each getter renders one form for equal settings.
struct Row {
    std::string key;
    Page page;
    Getter get;
    Setter set;
};

// Strips spaces and tabs at both ends, and a CR at the end, so lines of a CR LF file compare like
// LF lines.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Splits at every comma and trims each part; there is always at least one part: "" gives one empty
// part, "a,,b" gives three, and a trailing comma gives an empty last part.
std::vector<std::string_view> split(std::string_view s) {
    std::vector<std::string_view> out;
    for (;;) {
        const auto c = s.find(',');
        out.push_back(trim(s.substr(0, c)));
        if (c == std::string_view::npos) break;
        s.remove_prefix(c + 1);
    }
    return out;
}

// Accepts a decimal in lo..hi and leaves `out` untouched on failure. The bounds are compared as
// long long, so a negative `lo` is not turned into a huge unsigned value.
bool readInt(std::string_view s, int& out, int lo, int hi) {
    std::uint32_t v = 0;
    if (!ParseDecimal(trim(s), v, 6) || static_cast<long long>(v) < lo || static_cast<long long>(v) > hi) return false;
    out = static_cast<int>(v);
    return true;
}

// Accepts text no longer than `limit` that IsFieldText allows; `out` is untouched on failure. The
// value is not trimmed here.
bool readText(std::string_view s, std::string& out, std::size_t limit) {
    if (s.size() > limit || !IsFieldText(s)) return false;
    out = std::string(s);
    return true;
}

// Stores the index of the exact, case-sensitive match: with {"ON", "OFF"}, "OFF" gives 1 and "off"
// is refused. `out` is untouched when nothing matches.
bool readChoice(std::string_view s, int& out, std::initializer_list<std::string_view> choices) {
    int i = 0;
    for (const std::string_view c : choices) {
        if (s == c) {
            out = i;
            return true;
        }
        ++i;
    }
    return false;
}

// Four numbers joined by commas, the form readDims reads back.
std::string join4(const std::array<int, 4>& a) {
    return std::to_string(a[0]) + "," + std::to_string(a[1]) + "," + std::to_string(a[2]) + "," + std::to_string(a[3]);
}

// Needs exactly four parts, the first two in 0..511 and the last two in 0..63, e.g. "10,20,5,5".
// `d` is written only after all four pass, so a refused value leaves it whole.
bool readDims(std::string_view s, std::array<int, 4>& d) {
    const auto p = split(s);
    std::array<int, 4> v{};
    if (p.size() != 4 || !readInt(p[0], v[0], 0, 511) || !readInt(p[1], v[1], 0, 511) || !readInt(p[2], v[2], 0, 63) ||
        !readInt(p[3], v[3], 0, 63))
        return false;
    d = v;
    return true;
}

// An identity of `digits` digits (an MMSI has nine: "12" is no MMSI), or of up to nine when
// `digits` is 0.
bool readIdentity(std::string_view s, std::string& out, std::size_t digits = 0) {
    // An empty value passes and is stored empty. Otherwise it must parse as a decimal and, when
    // `digits` is set, have exactly that many characters; nothing is trimmed here.
    std::uint32_t v = 0;
    if (!s.empty() && (!ParseDecimal(s, v, 9) || (digits != 0 && s.size() != digits))) return false;
    out = std::string(s);
    return true;
}

// Values in one written form, so that "2.5" typed and "02.5" read back are the same setting.
std::string tenthsForm(const std::string& text, const char* form) {
    // Underscores count as zeros before parsing. Text that does not parse is returned as it is, so
    // it still compares by its own text.
    std::string clean;
    for (const char c : trim(text)) clean.push_back(c == '_' ? '0' : c);
    int t = 0;
    if (!ParseTenths(clean, t, 999999)) return text;
    std::array<char, 32> b{};
    // `t` is in tenths: with "%02d.%d", "2.5" gives t = 25 and prints "02.5".
    std::snprintf(b.data(), b.size(), form, t / 10, t % 10);
    return b.data();
}

// Drops leading zeros: "007" becomes "7"; unparsable text is returned unchanged.
std::string plainNumber(const std::string& text) {
    std::uint32_t v = 0;
    return ParseDecimal(trim(text), v, 9) ? std::to_string(v) : text;
}

// Pads to nine digits: "1234567" becomes "001234567", so an IMO given with or without leading
// zeros compares equal.
std::string nineDigits(const std::string& text) {
    std::uint32_t v = 0;
    if (!ParseDecimal(trim(text), v, 9)) return text;
    std::array<char, 16> b{};
    std::snprintf(b.data(), b.size(), "%09u", v);
    return b.data();
}

// Built once on the first call and shared by every function below; its order is the order of the
// written file and of every diff.
const std::vector<Row>& rows() {
    static const std::vector<Row> kRows = [] {
        std::vector<Row> r;
        using P = ConfigPages;
        r.push_back({"mmsi", Page::ShipData, [](const P& p) { return p.ship.mmsi; },
                     [](std::string_view v, P& p) { return readIdentity(v, p.ship.mmsi, 9); }});
        r.push_back({"imo", Page::ShipData, [](const P& p) { return nineDigits(p.ship.imo); },
                     [](std::string_view v, P& p) { return readIdentity(v, p.ship.imo); }});
        r.push_back({"name", Page::ShipData, [](const P& p) { return p.ship.name; },
                     [](std::string_view v, P& p) { return readText(v, p.ship.name, 20); }});
        r.push_back({"call_sign", Page::ShipData, [](const P& p) { return p.ship.callSign; },
                     [](std::string_view v, P& p) { return readText(v, p.ship.callSign, 7); }});
        r.push_back({"internal_antenna", Page::ShipData, [](const P& p) { return join4(p.ship.internal); },
                     [](std::string_view v, P& p) { return readDims(v, p.ship.internal); }});
        r.push_back({"external_antenna", Page::ShipData, [](const P& p) { return join4(p.ship.external); },
                     [](std::string_view v, P& p) { return readDims(v, p.ship.external); }});
        r.push_back({"ship_type", Page::Voyage,
                     [](const P& p) { return p.voyage.shipType < 0 ? std::string() : std::to_string(p.voyage.shipType); },
                     [](std::string_view v, P& p) { return readInt(v, p.voyage.shipType, 0, kMaxShipType); }});
        r.push_back({"draught", Page::Voyage, [](const P& p) { return tenthsForm(p.voyage.draught, "%d.%d"); },
                     [](std::string_view v, P& p) {
                         // The setter checks the draught as tenths up to 255 but stores the text
                         // as given; the getter's "%d.%d" form makes "2.50" style variants compare
                         // as one value where ParseTenths yields the same tenths.
                         int t = 0;
                         if (!ParseTenths(v, t, 255)) return false;
                         p.voyage.draught = std::string(v);
                         return true;
                     }});
        r.push_back({"persons_on_board", Page::Voyage, [](const P& p) { return std::to_string(p.voyage.personsOnBoard); },
                     [](std::string_view v, P& p) { return readInt(v, p.voyage.personsOnBoard, 0, 8191); }});
        r.push_back({"destination", Page::Voyage, [](const P& p) { return p.voyage.destination; },
                     [](std::string_view v, P& p) { return readText(v, p.voyage.destination, 20); }});
        r.push_back({"eta", Page::Voyage,
                     [](const P& p) {
                         return join4({p.voyage.etaMonth, p.voyage.etaDay, p.voyage.etaHour, p.voyage.etaMinute});
                     },
                     [](std::string_view v, P& p) {
                         // Fields are written one at a time, so a refusal partway leaves the
                         // earlier ones written; ParseConfigFile drops the pages on any refusal.
                         const auto f = split(v);
                         VoyagePage& y = p.voyage;
                         return f.size() == 4 && readInt(f[0], y.etaMonth, 0, 12) && readInt(f[1], y.etaDay, 0, 31) &&
                                readInt(f[2], y.etaHour, 0, 24) && readInt(f[3], y.etaMinute, 0, 60);
                     }});
        r.push_back({"nav_status", Page::Voyage, [](const P& p) { return std::to_string(p.voyage.navStatus); },
                     [](std::string_view v, P& p) { return readInt(v, p.voyage.navStatus, 0, 15); }});
        r.push_back({"cpa", Page::Cpa, [](const P& p) { return tenthsForm(p.cpa.cpa, "%02d.%d"); },
                     [](std::string_view v, P& p) {
                         int t = 0;
                         if (!ParseTenths(v, t, 999)) return false;
                         // Stored as two integer digits and one tenth: t = 25 gives "02.5" and t =
                         // 999 gives "99.9", matching the getter's "%02d.%d".
                         p.cpa.cpa = std::to_string(t / 10 / 10) + std::to_string(t / 10 % 10) + "." + std::to_string(t % 10);
                         return true;
                     }});
        r.push_back({"tcpa", Page::Cpa, [](const P& p) { return std::to_string(p.cpa.tcpa); },
                     [](std::string_view v, P& p) { return readInt(v, p.cpa.tcpa, 0, 99); }});
        // An alarm of 1 renders as OFF and any other value as ON; the setter stores ON as 0 and
        // OFF as 1.
        r.push_back({"cpa_alarm", Page::Cpa, [](const P& p) { return std::string(p.cpa.alarm == 1 ? "OFF" : "ON"); },
                     [](std::string_view v, P& p) { return readChoice(v, p.cpa.alarm, {"ON", "OFF"}); }});
        // The transceiver choices store index 0 for the first choice ("ON", "3.3V"); any other
        // stored value renders as the second.
        r.push_back({"ais_tx", Page::Transceiver, [](const P& p) { return std::string(p.transceiver.aisTx == 0 ? "ON" : "OFF"); },
                     [](std::string_view v, P& p) { return readChoice(v, p.transceiver.aisTx, {"ON", "OFF"}); }});
        r.push_back({"dsc_rx", Page::Transceiver, [](const P& p) { return std::string(p.transceiver.dscRx == 0 ? "ON" : "OFF"); },
                     [](std::string_view v, P& p) { return readChoice(v, p.transceiver.dscRx, {"ON", "OFF"}); }});
        r.push_back({"gps_antenna_voltage", Page::Transceiver,
                     [](const P& p) { return std::string(p.transceiver.gpsVoltage == 0 ? "3.3V" : "5V"); },
                     [](std::string_view v, P& p) { return readChoice(v, p.transceiver.gpsVoltage, {"3.3V", "5V"}); }});
        r.push_back({"device_instance", Page::Transceiver, [](const P& p) { return plainNumber(p.transceiver.deviceInstance); },
                     [](std::string_view v, P& p) {
                         // Stored as the plain decimal of the parsed number, so "007" is kept as
                         // "7".
                         int n = 0;
                         if (!readInt(v, n, 0, 252)) return false;
                         p.transceiver.deviceInstance = std::to_string(n);
                         return true;
                     }});
        static const std::array<const char*, 8> kBaudKeys{"baud_pilot", "baud_display", "baud_long_range", "baud_dgps",
                                                          "baud_sensor1", "baud_sensor2", "baud_sensor3", "baud_usb"};
        for (std::size_t box = 0; box < kBaudKeys.size(); ++box) {
            // One row per port box, box 7 being the USB port. The setter keeps only a rate listed
            // in that box's table and stores its index in `selection`: a rate within 0..115200
            // that the table lacks is refused.
            r.push_back({kBaudKeys[box], Page::BaudRate, [box](const P& p) { return std::to_string(p.baud.rate(box)); },
                         [box](std::string_view v, P& p) {
                             int rate = 0;
                             if (!readInt(v, rate, 0, 115200)) return false;
                             if (box == 7) {
                                 const auto it = std::find(kUsbRates.begin(), kUsbRates.end(), rate);
                                 if (it == kUsbRates.end()) return false;
                                 p.baud.selection[box] = static_cast<int>(it - kUsbRates.begin());
                             } else {
                                 const auto it = std::find(kPortRates.begin(), kPortRates.end(), rate);
                                 if (it == kPortRates.end()) return false;
                                 p.baud.selection[box] = static_cast<int>(it - kPortRates.begin());
                             }
                             return true;
                         }});
        }
        // A response of 1 renders as Manual and any other value as Automatic.
        r.push_back({"lr_response", Page::LongRange,
                     [](const P& p) { return std::string(p.longRange.response == 1 ? "Manual" : "Automatic"); },
                     [](std::string_view v, P& p) { return readChoice(v, p.longRange.response, {"Automatic", "Manual"}); }});
        r.push_back({"lr_function_reply", Page::LongRange,
                     [](const P& p) {
                         std::string s;
                         for (bool f : p.longRange.replyFlags) s.push_back(f ? '1' : '0');
                         return s;
                     },
                     [](std::string_view v, P& p) {
                         // Exactly ten characters of '0' or '1', one per reply flag in order.
                         if (v.size() != 10 || v.find_first_not_of("01") != std::string_view::npos) return false;
                         for (std::size_t i = 0; i < 10; ++i) p.longRange.replyFlags[i] = v[i] == '1';
                         return true;
                     }});
        r.push_back({"lr_message27", Page::LongRange, [](const P& p) { return std::string(p.longRange.message27 ? "1" : "0"); },
                     [](std::string_view v, P& p) {
                         if (v != "0" && v != "1") return false;
                         p.longRange.message27 = v == "1";
                         return true;
                     }});
        r.push_back({"lr_channel_a", Page::LongRange, [](const P& p) { return plainNumber(p.longRange.channelA); },
                     [](std::string_view v, P& p) {
                         // The channel is checked as a decimal but stored as typed; plainNumber in
                         // the getter removes leading zeros for comparison.
                         std::uint32_t n = 0;
                         if (!ParseDecimal(v, n, 4)) return false;
                         p.longRange.channelA = std::string(v);
                         return true;
                     }});
        r.push_back({"lr_channel_b", Page::LongRange, [](const P& p) { return plainNumber(p.longRange.channelB); },
                     [](std::string_view v, P& p) {
                         std::uint32_t n = 0;
                         if (!ParseDecimal(v, n, 4)) return false;
                         p.longRange.channelB = std::string(v);
                         return true;
                     }});
        for (std::size_t i = 0; i < 10; ++i) {
            // Ten destination rows, keys "destination.1" to "destination.10".
            r.push_back({"destination." + std::to_string(i + 1), Page::Destination,
                         [i](const P& p) { return p.destinations.rows[i]; },
                         [i](std::string_view v, P& p) { return readText(v, p.destinations.rows[i], 20); }});
        }
        for (std::size_t i = 0; i < 50; ++i) {
            // Fifty rows, keys "mob.1" to "mob.50", each written as "mmsi,name", or empty when
            // both parts are empty.
            r.push_back({"mob." + std::to_string(i + 1), Page::AisMob,
                         [i](const P& p) {
                             return p.mob.mmsi[i].empty() && p.mob.name[i].empty() ? std::string()
                                                                                  : p.mob.mmsi[i] + "," + p.mob.name[i];
                         },
                         [i](std::string_view v, P& p) {
                             // An empty value clears both the MMSI and the name of the row.
                             if (v.empty()) {
                                 p.mob.mmsi[i].clear();
                                 p.mob.name[i].clear();
                                 return true;
                             }
                             const auto comma = v.find(',');
                             if (comma == std::string_view::npos) return false;
                             const std::string_view mmsi = trim(v.substr(0, comma));
                             std::uint32_t n = 0;
                             // A non-empty MMSI must fall in the 972 million block: 972123456 /
                             // 1000000 is 972, while 123456789 is refused.
                             if (!mmsi.empty() && (!ParseDecimal(mmsi, n, 9) || n / 1000000 != 972)) return false;
                             // The MMSI is stored before the name is checked; when the name is
                             // refused, ParseConfigFile drops the pages anyway.
                             p.mob.mmsi[i] = std::string(mmsi);
                             return readText(trim(v.substr(comma + 1)), p.mob.name[i], 20);
                         }});
        }
        return r;
    }();
    return kRows;
}

}  // namespace

// With `read` null every row is written; otherwise rows of pages not read get an empty value,
// which ParseConfigFile takes as "leave unchanged".
std::string FormatConfigFile(const ConfigPages& pages, const std::array<bool, kPageCount>* read) {
    // The first line is a '#' comment, skipped on parsing; kConfigFileHeader follows as the first
    // line that ParseConfigFile must find.
    std::string out = "# Corvane AIS Class A transponder configuration (key = value; edit with care)\n";
    out += kConfigFileHeader;
    out += '\n';
    for (const Row& r : rows()) {
        if (read != nullptr && !(*read)[static_cast<std::size_t>(r.page)]) {
            // a page not read is left to the device: an empty value, no list rows
            if (!r.key.starts_with("mob.") && !r.key.starts_with("destination.")) out += r.key + " = \n";
            continue;
        }
        out += r.key + " = " + r.get(pages) + "\n";
    }
    return out;
}

ConfigFileRead ParseConfigFile(std::string_view text) {
    ConfigFileRead result;
    // Records the line (0 for the whole file) and the message, prefixed "line N: " when N > 0,
    // clears the pages, and returns the result so each check can return it at once.
    const auto fail = [&](int line, const std::string& why) {
        result.line = line;
        result.error = line > 0 ? "line " + std::to_string(line) + ": " + why : why;
        result.pages.reset();
        return result;
    };
    if (text.size() > 256 * 1024) return fail(0, "the file is far larger than a configuration file");
    ConfigPages pages;
    // The MOB page starts from MobPage{}, so MOB rows absent from the file keep that value.
    pages.mob = MobPage{};
    bool header = false;
    std::set<std::string, std::less<>> seen;
    int lineNo = 0;
    while (!text.empty()) {
        ++lineNo;
        const auto nl = text.find('\n');
        const std::string_view raw = text.substr(0, nl);
        // A last line without '\n' is taken whole and ends the loop.
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        if (raw.find('\0') != std::string_view::npos) return fail(lineNo, "binary data");
        const std::string_view line = trim(raw);
        // Blank and '#' lines are skipped everywhere, also before the header.
        if (line.empty() || line.front() == '#') continue;
        if (!header) {
            if (line != kConfigFileHeader) return fail(lineNo, "not a Corvane Class A configuration file");
            header = true;
            continue;
        }
        // Only the first '=' splits, so a value may itself hold '='.
        const auto eq = line.find('=');
        if (eq == std::string_view::npos) return fail(lineNo, "no '=' in the line");
        const std::string_view key = trim(line.substr(0, eq));
        const std::string_view value = trim(line.substr(eq + 1));
        const auto& table = rows();
        const auto row = std::find_if(table.begin(), table.end(), [&](const Row& r) { return r.key == key; });
        // Keys and values in messages are cut to 40 characters.
        const std::string shownKey(key.substr(0, std::min<std::size_t>(key.size(), 40)));
        if (row == table.end()) return fail(lineNo, "unknown key \"" + shownKey + "\"");
        // A key given twice is refused, even when both values agree.
        if (!seen.insert(std::string(key)).second) return fail(lineNo, "\"" + shownKey + "\" given twice");
        // An empty setting, as an empty field of a sentence, leaves the device's value as it is; an
        // empty list row is an empty row.
        if (value.empty() && !row->key.starts_with("mob.") && !row->key.starts_with("destination.")) {
            // Non-list keys with an empty value are listed in `unchanged` for KeepUnchanged and
            // leave the pages as they are; an empty list row goes to its setter and clears the
            // row.
            result.unchanged.push_back(row->key);
            continue;
        }
        if (!row->set(value, pages))
            return fail(lineNo, "bad value for " + shownKey + ": \"" + std::string(value.substr(0, std::min<std::size_t>(value.size(), 40))) + "\"");
    }
    // A file of only blank and comment lines ends here.
    if (!header) return fail(0, "not a Corvane Class A configuration file (no header line)");
    // Every non-list key must appear, possibly empty; list rows may be left out. The error carries
    // the count of the file's lines.
    for (const Row& r : rows()) {
        if (seen.find(r.key) == seen.end() && !r.key.starts_with("mob.") && !r.key.starts_with("destination."))
            return fail(lineNo, "the file ends without \"" + r.key + "\"");
    }
    result.pages = pages;
    return result;
}

// Copies each listed key's value from `device` into `next` through the getter and setter. The
// setter's result is ignored, so a value the setter refuses (a negative ship type renders empty)
// leaves `next` as it was.
void KeepUnchanged(const std::vector<std::string>& keys, const ConfigPages& device, ConfigPages& next) {
    for (const Row& r : rows()) {
        if (std::find(keys.begin(), keys.end(), r.key) != keys.end()) r.set(r.get(device), next);
    }
}

// Compares the rendered texts of every row, so normalized forms such as "2.5" and "02.5" count as
// equal; each change holds the key, the current text and the next text, in row order.
std::vector<FieldChange> DiffConfig(const ConfigPages& current, const ConfigPages& next) {
    std::vector<FieldChange> out;
    for (const Row& r : rows()) {
        std::string a = r.get(current), b = r.get(next);
        if (a != b) out.push_back({r.key, std::move(a), std::move(b)});
    }
    return out;
}

// The same comparison restricted to the rows of one page.
std::vector<FieldChange> DiffPage(const ConfigPages& current, const ConfigPages& next, Page page) {
    std::vector<FieldChange> out;
    for (const Row& r : rows()) {
        if (r.page != page) continue;
        std::string a = r.get(current), b = r.get(next);
        if (a != b) out.push_back({r.key, std::move(a), std::move(b)});
    }
    return out;
}

// Each page with at least one differing row, once, in the order of its first row.
std::vector<Page> ChangedPages(const ConfigPages& current, const ConfigPages& next) {
    std::vector<Page> out;
    for (const Row& r : rows()) {
        if (r.get(current) != r.get(next) && std::find(out.begin(), out.end(), r.page) == out.end()) out.push_back(r.page);
    }
    // BaudRate, when present, moves to the end while the others keep their order: changes on SHIP
    // DATA, BAUD RATE and VOYAGE give ShipData, Voyage, BaudRate.
    std::stable_partition(out.begin(), out.end(), [](Page p) { return p != Page::BaudRate; });
    return out;
}

}  // namespace corvane::config
