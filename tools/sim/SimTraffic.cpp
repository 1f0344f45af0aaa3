// Own position, GPS constellation, log replay and scenarios of the simulated transponder.
#include "SimTraffic.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "Format.h"
#include <fstream>
#include <numbers>

#include "AisEncoder.h"

namespace corvane::sim {

namespace {

// "ddmm.mmmm,N" or "dddmm.mmmm,E" of a position in degrees.
std::string degMin(double value, bool longitude) {
    // Rounds the absolute value to whole ten-thousandths of a minute before splitting it, so the
    // minutes can never print as 60.0000. For example, 53.54 gives 32124000 units, which is 53
    // degrees and a remainder of 324000, or 32.4000 minutes, printed as "5332.4000,N".
    const long long total = std::llround(std::fabs(value) * 60.0 * 10000.0);  // 1/10000 minute
    const long long degrees = total / 600000;
    const double minutes = static_cast<double>(total % 600000) / 10000.0;
    const char hemi = longitude ? (value < 0 ? 'W' : 'E') : (value < 0 ? 'S' : 'N');
    // Latitude gets two degree digits and longitude three, and %07.4f pads the minutes to
    // "mm.mmmm". For example, a longitude of 8.56 prints as "00833.6000,E".
    return longitude ? format("%03lld%07.4f,%c", degrees, minutes, hemi) : format("%02lld%07.4f,%c", degrees, minutes, hemi);
}

// Yields a value only when from_chars consumes the whole view. Empty input, trailing characters
// and out-of-range numbers all give nullopt.
std::optional<double> readNumber(std::string_view s) {
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// One satellite of the fixed simulated sky. `used` decides whether it is listed in GSA and counted
// in GGA's satellite field.
struct Satellite {
    int id;
    int elevation;
    int azimuth;
    int snr;
    bool used;
};
// With this table, eight satellites are counted as used. The entry with snr 0 gets an empty SNR
// field in GSV.
constexpr std::array<Satellite, 10> kConstellation{{{2, 64, 48, 45, true},
                                                    {5, 41, 131, 42, true},
                                                    {7, 22, 276, 38, true},
                                                    {9, 55, 302, 44, true},
                                                    {13, 33, 197, 40, true},
                                                    {15, 18, 84, 36, true},
                                                    {18, 72, 220, 47, true},
                                                    {20, 27, 11, 39, true},
                                                    {24, 7, 160, 24, false},
                                                    {30, 4, 340, 0, false}}};

constexpr std::int64_t kMaxGapMs = 10000;  // a pause in a recording is replayed at most this long
constexpr double kUndatedGapMs = 500;      // pace of a log without times, at speed 1

}  // namespace

// ---- LogReplay ---------------------------------------------------------------------------------

bool LogReplay::load(const std::string& path, double speed, std::string& error) {
    // The binary mode keeps CR characters in the lines read; the trim loop below removes them.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read traffic log " + path;
        return false;
    }
    // Entries are cleared only after the file has opened, so a path that cannot be read leaves any
    // earlier log in place.
    entries.clear();
    std::string raw;
    // `lastTime` holds the time of the latest dated line, and the gap to the next dated line is
    // measured from it. `offset` accumulates the scaled gaps in milliseconds.
    std::optional<double> lastTime;
    double offset = 0;
    std::size_t lines = 0;
    // a log is read up to these limits; the rest of a larger one is not replayed
    constexpr std::size_t kMaxLines = 5'000'000;
    constexpr std::size_t kMaxEntries = 500'000;
    // The entry limit is tested before each read, and the line counter only after getline
    // succeeds. Skipped and rejected lines therefore count toward kMaxLines as well.
    while (entries.size() < kMaxEntries && std::getline(in, raw) && lines++ < kMaxLines) {
        std::string_view line(raw);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
        // Lines longer than 400 characters are dropped without being parsed.
        if (line.size() > 400) continue;
        std::optional<double> time;
        // nanosecond time prefix: "1550303566167726840 !AIVDM,..."
        const auto space = line.find(' ');
        // A prefix counts as a time only when it is 16 to 20 decimal digits followed by a space.
        // The prefix is removed even if it does not parse.
        if (space != std::string_view::npos && space >= 16 && space <= 20 &&
            line.substr(0, space).find_first_not_of("0123456789") == std::string_view::npos) {
            // Nanoseconds divided by 1e9 give seconds, the unit used by every other time source
            // here.
            if (auto ns = readNumber(line.substr(0, space))) time = *ns / 1e9;
            line.remove_prefix(space + 1);
        }
        // NMEA 4 tag block: "\c:1418169601,s:...*hh\!AIVDM,..."
        if (line.starts_with('\\')) {
            const auto close = line.find('\\', 1);
            // A tag block without its closing backslash drops the whole line.
            if (close == std::string_view::npos) continue;
            const std::string_view tag = line.substr(1, close - 1);
            const auto c = tag.find("c:");
            // "c:" is accepted only at the start of the block or right after a comma, so a key
            // that merely ends in "c" does not match.
            if (c != std::string_view::npos && (c == 0 || tag[c - 1] == ',')) {
                // The value runs to the next ',' or '*'. If neither follows, find_first_of returns
                // npos and substr takes the rest of the block.
                const std::string_view v = tag.substr(c + 2, tag.find_first_of(",*", c + 2) - (c + 2));
                // Values above 1e11 are taken as milliseconds. For example, 1418169601000 becomes
                // 1418169601.0, while 1418169601 stays as it is.
                if (auto t = readNumber(v)) time = *t > 1e11 ? *t / 1000.0 : *t;
            }
            line.remove_prefix(close + 1);
        }
        const auto bang = line.find('!');
        // Text before the first '!' is discarded, so lines with no encapsulated sentence are
        // skipped.
        if (bang == std::string_view::npos) continue;
        line.remove_prefix(bang);
        const auto star = line.find('*');
        // Requires the '*' plus two checksum characters, and at least seven characters before the
        // star, enough for "!xxVDM,".
        if (star == std::string_view::npos || star + 3 > line.size() || star < 7) continue;
        std::string_view sentence = line.substr(0, star + 3);
        // Only the formatter is compared, not the talker. "!AIVDM" and "!BSVDM" both pass; VDO and
        // other sentences are dropped.
        if (sentence.substr(3, 4) != "VDM,") continue;
        // trailing Unix time after the checksum: "...*0E,b2003669950,1272412827"
        std::string_view tail = line.substr(star + 3);
        // Used only when neither a prefix nor a tag block gave a time. Only a final field of 9 or
        // 10 characters is read, as Unix seconds.
        if (!time && !tail.empty()) {
            const auto comma = tail.rfind(',');
            const std::string_view last = tail.substr(comma + 1);
            if (last.size() >= 9 && last.size() <= 10) time = readNumber(last);
        }
        // fragments after the first go out with their first one
        bool continuation = false;
        {
            // After "!xxVDM," the first field is the fragment count and the second the fragment
            // number. Any fragment number above 1 marks a continuation.
            const std::string_view rest = sentence.substr(7);
            const auto c1 = rest.find(',');
            if (c1 != std::string_view::npos) {
                const auto n = readNumber(rest.substr(c1 + 1, rest.find(',', c1 + 1) - c1 - 1));
                continuation = n && *n > 1;
            }
        }
        // Gaps between two dated lines are clamped to 0..10000 ms, so a backwards clock step
        // replays at once. Otherwise the 500 ms pace applies. For example, times 100.00 and 100.25
        // at speed 2 add 125 ms. The first entry always keeps offset 0.
        double gap = kUndatedGapMs;
        if (time && lastTime) gap = std::clamp((*time - *lastTime) * 1000.0, 0.0, static_cast<double>(kMaxGapMs));
        if (continuation) gap = 0;
        if (!entries.empty()) offset += gap / speed;
        // Only dated lines move `lastTime`, so an undated line between two dated ones does not
        // break the gap measurement.
        if (time) lastTime = time;
        entries.push_back({std::string(sentence), offset});
    }
    if (entries.empty()) {
        error = "traffic log " + path + " holds no VDM sentence";
        return false;
    }
    // The loop length adds one undated pause after the last entry. The first entry of the next
    // round therefore follows the last one after 500/speed ms.
    lengthMs = offset + kUndatedGapMs / speed;
    next = 0;
    // Without a base, the next `due` call anchors offset 0 at its own `nowMs`.
    baseMs.reset();
    return true;
}

std::vector<std::string> LogReplay::due(std::int64_t nowMs, const SentenceIo& io) {
    std::vector<std::string> out;
    if (entries.empty()) return out;
    if (!baseMs) baseMs = nowMs;
    // When more than 200 lines are due, the rest stay due. `next` keeps its place, so they go out
    // on the following calls.
    for (int guard = 0; guard < 200; ++guard) {  // never more than this in one tick
        if (next >= entries.size()) {
            // Wrapping moves the base on by the log length rounded up. For example, a length of
            // 1000.4 ms shifts the base by 1001 ms, so each round keeps the recorded pacing.
            next = 0;
            *baseMs += static_cast<std::int64_t>(std::ceil(lengthMs));
        }
        const Entry& e = entries[next];
        // Offsets never decrease along `entries`, so the first entry that is not yet due ends the
        // loop.
        if (static_cast<double>(nowMs - *baseMs) < e.offsetMs) break;
        ++next;
        std::string_view s = e.sentence;
        // the transponder speaks as talker AI; a sentence with a bad checksum goes out as recorded
        if (!s.starts_with("!AI") && SentenceIo::checksumOk(s)) {
            const std::string body = "!AI" + std::string(s.substr(3, s.find('*') - 3));
            out.push_back(io.checksummed(body));
        } else {
            out.push_back(std::string(s) + "\r\n");
        }
    }
    return out;
}

// ---- SimTraffic --------------------------------------------------------------------------------

bool SimTraffic::due(std::int64_t& at, std::int64_t nowMs, std::int64_t period) const {
    // `at` is this schedule's next due time. Calls before it return false and leave it unchanged.
    if (nowMs < at) return false;
    // While on time, `at` stays on its grid. For example, at=1000, period 1000 and now=1050 give
    // 2000.
    at = std::max(at + period, nowMs - period);  // catch up without a burst after a stall
    // After a stall it fires once and restarts one period after now, with no burst of missed
    // firings. For example, at=1000 and now=5500: the max gives 4500, which is not past now, so
    // `at` becomes 6500.
    if (at <= nowMs) at = nowMs + period;
    return true;
}

void SimTraffic::move(std::int64_t nowMs) {
    // Dead reckoning over the time since the previous move, converted to hours and then to
    // nautical miles run.
    const double hours = static_cast<double>(nowMs - lastMoveMs) / 3.6e6;
    lastMoveMs = nowMs;
    const double rad = ship.courseDeg * std::numbers::pi / 180.0;
    const double nm = ship.speedKnots * hours;
    // One nautical mile is one minute of latitude, hence the division by 60.
    ship.latitude += nm * std::cos(rad) / 60.0;
    // Uses the already updated latitude. The 0.01 floor keeps the division bounded near the poles.
    const double cosLat = std::max(0.01, std::cos(ship.latitude * std::numbers::pi / 180.0));
    ship.longitude += nm * std::sin(rad) / (60.0 * cosLat);
    if (ship.longitude > 180) ship.longitude -= 360;
    if (ship.longitude < -180) ship.longitude += 360;
    // Beyond 84 degrees the ship is held at the limit and turned around; for example, course 315
    // becomes 135.
    if (std::fabs(ship.latitude) > 84) {
        ship.latitude = std::clamp(ship.latitude, -84.0, 84.0);
        ship.courseDeg = std::fmod(ship.courseDeg + 180.0, 360.0);
    }
}

void SimTraffic::gpsSentences(const UtcStamp& utc, bool withSatellites, std::vector<std::string>& out) const {
    // Only whole seconds are available, so the fraction is always ".00".
    const std::string time = format("%02d%02d%02d.00", utc.hour, utc.minute, utc.second);
    const std::string lat = degMin(ship.latitude, false);
    const std::string lon = degMin(ship.longitude, true);
    const auto used = std::count_if(kConstellation.begin(), kConstellation.end(), [](const Satellite& s) { return s.used; });
    // Only the time, position and used-satellite count vary. The other GGA fields are constant
    // strings.
    out.push_back(io.checksummed(format("$GPGGA,%s,%s,%s,1,%02d,0.9,12.4,M,46.9,M,,", time.c_str(), lat.c_str(), lon.c_str(),
                                        static_cast<int>(used))));
    // RMC's date field is ddmmyy built from the UTC stamp, and RMC speed and course come straight
    // from the own ship.
    out.push_back(io.checksummed(format("$GPRMC,%s,A,%s,%s,%.1f,%.1f,%02d%02d%02d,,,A", time.c_str(), lat.c_str(), lon.c_str(),
                                        ship.speedKnots, ship.courseDeg, utc.day, utc.month, utc.year % 100)));
    std::string gsa = "$GPGSA,A,3";
    int listed = 0;
    for (const Satellite& s : kConstellation) {
        // GSA has twelve satellite slots. Unfilled slots are padded with empty fields, so the
        // field count never changes.
        if (s.used && listed < 12) {
            gsa += "," + std::to_string(s.id);
            ++listed;
        }
    }
    for (; listed < 12; ++listed) gsa += ",";
    gsa += ",1.6,0.9,1.3";
    out.push_back(io.checksummed(gsa));
    if (!withSatellites) return;
    // the sky turns slowly: a quarter degree of azimuth a minute
    const int drift = (utc.hour * 60 + utc.minute) / 4;
    const int total = static_cast<int>(kConstellation.size());
    // Four satellites per GSV sentence, rounded up: ten satellites give three sentences, the last
    // holding two.
    const int sentences = (total + 3) / 4;
    for (int n = 0; n < sentences; ++n) {
        std::string gsv = format("$GPGSV,%d,%d,%02d", sentences, n + 1, total);
        for (int k = n * 4; k < std::min(total, n * 4 + 4); ++k) {
            const Satellite& s = kConstellation[static_cast<std::size_t>(k)];
            // The SNR varies by -1, 0 or +1 with the second and the index. An SNR of 0 becomes -1,
            // and its field is left empty.
            const int snr = s.snr == 0 ? -1 : s.snr + (utc.second + k) % 3 - 1;
            gsv += format(",%02d,%02d,%03d,", s.id, s.elevation, (s.azimuth + drift) % 360);
            if (snr >= 0) gsv += format("%02d", snr);
        }
        out.push_back(io.checksummed(gsv));
    }
}

void SimTraffic::encapsulated(const std::vector<std::string>& bodies, std::vector<std::string>& out) const {
    for (const std::string& b : bodies) out.push_back(io.checksummed(b));
}

std::vector<std::string> SimTraffic::tick(std::int64_t nowMs, const UtcStamp& utc, const std::string& txSilentReport) {
    std::vector<std::string> out;
    // The first tick sets the schedules: GPS, GSV, VDO and the silent report are due at once. The
    // MOB position, MOB message and safety message follow after 3, 4 and 5 seconds.
    if (!startMs) {
        startMs = nowMs;
        lastMoveMs = nowMs;
        nextGps = nextGsv = nextVdo = nowMs;
        nextSilent = nowMs;
        nextMobPos = nowMs + 3000;
        nextMobMsg = nowMs + 4000;
        nextSafety = nowMs + 5000;
        // the person in the water drifts near where the scenario began
        mobLat = ship.latitude + 0.002;
        mobLon = ship.longitude - 0.003;
    }
    std::int64_t scenarioMs = 0;
    if (scenario != nullptr) {
        // Scenario time is the time since the first tick scaled by `scenarioSpeed`; for example,
        // 2500 ms at speed 4 gives 10000 ms.
        scenarioMs = std::llround(static_cast<double>(nowMs - *startMs) * scenarioSpeed);
        const StationMotion m = scenario->ownShipAt(scenarioMs);
        ship.latitude = m.position.latitude;
        ship.longitude = m.position.longitude;
        ship.courseDeg = m.courseDeg;
        ship.speedKnots = m.speedKnots;
    } else {
        move(nowMs);
    }
    if (options.gps && due(nextGps, nowMs, 1000)) {
        // The GSV schedule is tested only inside a GPS burst, so satellites go out with a
        // GGA/RMC/GSA group.
        const bool sats = due(nextGsv, nowMs, 2000);
        gpsSentences(utc, sats, out);
    }
    if (options.ownReports && due(nextVdo, nowMs, 2000)) {
        PositionReport r;
        r.mmsi = config.mmsi;
        r.navStatus = config.navStatus;
        r.sogKnots = ship.speedKnots;
        r.latitude = ship.latitude;
        r.longitude = ship.longitude;
        r.cogDegrees = ship.courseDeg;
        // The course is rounded to a whole degree; 359.6 rounds to 360 and % 360 turns it into 0.
        r.heading = static_cast<int>(std::lround(ship.courseDeg)) % 360;
        r.utcSecond = utc.second;
        // A silent transmitter still reports the own position to the port, but with no channel:
        // nothing went out on the air.
        const char channel = config.txSilent != 0 ? '\0' : (vdoCount++ % 2) == 0 ? 'A' : 'B';
        encapsulated(encapsulate(encodePosition(r), "AIVDO", channel, 0), out);
    }
    // An empty report string means the transmitter is not silent, and nothing is scheduled.
    if (!txSilentReport.empty() && due(nextSilent, nowMs, 5000)) out.push_back(txSilentReport);
    if (options.mob) {
        if (due(nextMobPos, nowMs, 10000)) {
            PositionReport r;
            r.mmsi = options.mobMmsi;
            r.navStatus = 14;  // AIS-SART / MOB active
            r.sogKnots = 0.4;
            r.cogDegrees = 90;
            r.latitude = mobLat;
            r.longitude = mobLon;
            r.utcSecond = utc.second;
            encapsulated(encapsulate(encodePosition(r), "AIVDM", 'A', 0), out);
        }
        if (due(nextMobMsg, nowMs, 30000)) {
            // `sequence` is shared with the safety message and advances after each use.
            encapsulated(encapsulate(encodeBroadcastSafety(options.mobMmsi, "MOB ACTIVE"), "AIVDM", 'B', sequence++), out);
        }
    }
    if (options.safety && due(nextSafety, nowMs, 60000)) {
        constexpr std::uint32_t kSender = 244000999;
        // The sequence is passed reduced modulo 4 to encodeAddressedSafety and unreduced to
        // encapsulate.
        encapsulated(encapsulate(encodeAddressedSafety(kSender, config.mmsi, sequence % 4, "SAFETY TEST: KEEP CLEAR OF DREDGER"),
                                 "AIVDM", 'A', sequence),
                     out);
        ++sequence;
    }
    if (scenario != nullptr) {
        // The second argument is the current UTC second minus the elapsed scenario seconds.
        for (ScenarioMessage& m : scenario->advance(scenarioMs, unixFromUtc(utc) - scenarioMs / 1000, io))
            out.insert(out.end(), std::make_move_iterator(m.sentences.begin()), std::make_move_iterator(m.sentences.end()));
    }
    if (replay != nullptr) {
        // The replay runs on the unscaled tick clock; its speed was already applied to the offsets
        // when it was loaded.
        auto lines = replay->due(nowMs, io);
        out.insert(out.end(), std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
    }
    return out;
}

// ---- SimulatedRun ------------------------------------------------------------------------------

UtcStamp SimulatedRun::utcAt(std::int64_t ms) const { return utcFromUnix(startUnix + ms / 1000); }

// Starts from -100, so the first tick falls at 0. A first call with ms=1000 runs the eleven ticks
// 0, 100, ..., 1000. A target off the 100 ms grid stops at the last tick below it.
std::vector<std::string> SimulatedRun::until(std::int64_t ms) {
    std::vector<std::string> out;
    while (nowMs + 100 <= ms) {
        nowMs += 100;
        // A simulated run passes an empty silent report, so its output never includes one.
        auto lines = generator.tick(nowMs, utcAt(nowMs), std::string());
        out.insert(out.end(), std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
    }
    return out;
}

}  // namespace corvane::sim
