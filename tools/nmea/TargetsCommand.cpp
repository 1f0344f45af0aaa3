// corvane-nmea targets: replays a feed through the intake into the target table and prints the
// table as CSV, with range, bearing, CPA and TCPA against the own ship.
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "AisCommands.h"
#include "AisIntake.h"
#include "FeedReader.h"
#include "Geodesy.h"
#include "SentenceLayer.h"
#include "TargetGeometry.h"

namespace corvane::tool {

namespace {

struct OwnShip {
    float lat = 0, lon = 0, sog = 0, cog = 0;
};

struct TargetsOptions : FeedArguments {
    bool haveOwn = false;
    OwnShip own;
};

void usage(const CommandIo& io, const char* problem) {
    std::fprintf(io.err, "corvane-nmea targets: %s\nusage: corvane-nmea targets [--own LAT,LON,SOG,COG] [--variant viewer|config] [FILE...]\n",
                 problem);
}

// "LAT,LON,SOG,COG" in degrees, knots and degrees. Null when good, else the problem to report:
// every value is a finite number, the position lies on the world, the speed is not negative and
// the course lies within 0 to 360 degrees.
const char* parseOwn(std::string_view text, OwnShip& own) {
    constexpr const char* kForm = "--own needs LAT,LON,SOG,COG (degrees, knots, degrees)";
    std::array<float*, 4> values = {&own.lat, &own.lon, &own.sog, &own.cog};
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto comma = text.find(',');
        const std::string_view part = text.substr(0, comma);
        const auto r = std::from_chars(part.data(), part.data() + part.size(), *values[i]);
        if (r.ec != std::errc() || r.ptr != part.data() + part.size()) return kForm;
        if ((comma == std::string_view::npos) != (i + 1 == values.size())) return kForm;
        text.remove_prefix(comma == std::string_view::npos ? text.size() : comma + 1);
        if (!std::isfinite(*values[i])) return "--own takes numbers only, not nan or inf";
    }
    if (!positionValid(own.lon, own.lat)) return "--own: the position must lie within 90 degrees of latitude and 180 of longitude";
    if (own.sog < 0.0F) return "--own: the speed over ground cannot be negative";
    if (own.cog < 0.0F || own.cog > 360.0F) return "--own: the course over ground must lie within 0 to 360 degrees";
    return nullptr;
}

// The replay clock: a feed carries no clock of its own, so every line is taken to arrive one
// second after the one before, from 2000-01-01 00:00:00. It stamps the reports and serves as the
// position sensor's date, so a full table gives up the station heard longest ago.
ClockReading replayClock(std::uint32_t line) {
    using namespace std::chrono;
    const sys_seconds at = sys_days{year{2000} / January / 1} + seconds{line};
    const sys_days day = floor<days>(at);
    const year_month_day date{day};
    const hh_mm_ss<seconds> time{at - day};
    return ClockReading{
        .seconds = static_cast<std::uint32_t>(at.time_since_epoch().count()),
        .date = {static_cast<std::uint16_t>(static_cast<int>(date.year())), static_cast<std::uint8_t>(static_cast<unsigned>(date.month())),
                 static_cast<std::uint8_t>(static_cast<unsigned>(date.day()))},
        .time = {static_cast<std::uint8_t>(time.hours().count()), static_cast<std::uint8_t>(time.minutes().count()),
                 static_cast<std::uint8_t>(time.seconds().count())}};
}

std::string_view kindName(std::uint8_t kind) {
    switch (static_cast<TargetKind>(kind)) {
    case TargetKind::BaseStation: return "base";
    case TargetKind::SarAircraft: return "sar";
    case TargetKind::AidToNavigation: return "aton";
    case TargetKind::ClassA: return "classA";
    case TargetKind::ClassB: return "classB";
    case TargetKind::SartOrEpirb: return "sart";
    case TargetKind::MobDevice: return "mob";
    case TargetKind::Free: return "free";
    }
    return "?";
}

// A CSV field: quoted when it holds a comma or a quote.
void csvText(std::FILE* out, std::string_view text) {
    if (text.find_first_of(",\"") == std::string_view::npos) {
        std::fprintf(out, "%.*s", static_cast<int>(text.size()), text.data());
        return;
    }
    std::fputc('"', out);
    for (char c : text) {
        if (c == '"') std::fputc('"', out);
        std::fputc(c, out);
    }
    std::fputc('"', out);
}

void printTable(const TargetTable& table, std::FILE* out) {
    std::fprintf(out, "slot,mmsi,kind,name,callsign,lat,lon,sog,cog,heading,range,bearing,cpa,tcpa,received,last_type\n");
    for (std::size_t i = 0; i < table.count; ++i) {
        const TargetRecord& r = table.slots[i];
        std::fprintf(out, "%zu,%09u,%.*s,", i, r.mmsi, static_cast<int>(kindName(r.kind).size()), kindName(r.kind).data());
        csvText(out, textOf(r.name));
        std::fputc(',', out);
        csvText(out, textOf(r.callSign));
        std::fprintf(out, ",%.6f,%.6f,%.1f,%.1f,%.0f,%.2f,%.1f,%.2f,%.2f,%u,%u\n", r.latitude, r.longitude, r.sog, r.cog,
                     r.heading, r.range, r.bearing, r.cpa, r.tcpa, r.receivedCount, r.lastMessageType);
    }
}

}  // namespace

int runTargets(std::span<const std::string_view> args, const CommandIo& io) {
    TargetsOptions options;
    const char* problem = parseFeedArguments(args, options, [&](std::string_view option, std::string_view next, std::size_t& used) -> const char* {
        if (option != "--own") return "unknown option";
        used = 1;
        if (const char* bad = parseOwn(next, options.own)) return bad;
        options.haveOwn = true;
        return nullptr;
    });
    if (problem != nullptr) {
        usage(io, problem);
        return kExitUsage;
    }

    auto layer = std::make_unique<SentenceLayer>(options.variant);
    auto table = std::make_unique<TargetTable>(options.variant);
    initTargetTable(*table, {});
    AisIntake intake(*table, options.variant);
    std::uint32_t line = 0;
    const bool read = forEachSentenceOfFeed(options, io, "targets", [&](std::string_view sentence) {
        const ClockReading now = replayClock(line++);
        intake.setNow(now);
        table->referenceDate = now.date;
        table->referenceTime = now.time;
        ProcessSentence(*layer, sentence, &intake);
    });
    if (!read) return kExitUsage;

    // The own ship: given on the command line, or its own reports (VDO) with a valid time stamp.
    TargetRecord& own = table->own();
    if (options.haveOwn) {
        own.latitude = options.own.lat;
        own.longitude = options.own.lon;
        own.sog = options.own.sog;
        own.cog = options.own.cog;
        own.ownPositionValid = 1;
    } else if (own.mmsi != 0 && positionValid(own.longitude, own.latitude) && own.reportSecond < 60) {
        own.ownPositionValid = 1;
    }
    const bool ownValid = own.ownPositionValid != 0;
    for (std::size_t i = 1; i < table->count; ++i)
        updateTargetGeometry(*table, i, ownValid ? own.longitude : geodesy::kLonNotAvailable,
                             ownValid ? own.latitude : geodesy::kLatNotAvailable, own.cog);
    printTable(*table, io.out);
    return kExitOk;
}

}  // namespace corvane::tool
