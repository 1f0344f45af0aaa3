// corvane-nmea targets: replays a feed through the intake into the target table and prints the
// table as CSV, with range, bearing, CPA and TCPA against the own ship.
#include <array>
#include <charconv>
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

struct TargetsOptions {
    Variant variant = Variant::Viewer;
    bool haveOwn = false;
    OwnShip own;
    std::vector<std::string_view> files;
};

void usage(const CommandIo& io, const char* problem) {
    std::fprintf(io.err, "corvane-nmea targets: %s\nusage: corvane-nmea targets [--own LAT,LON,SOG,COG] [--variant viewer|config] [FILE...]\n",
                 problem);
}

// "LAT,LON,SOG,COG" in degrees, knots and degrees.
bool parseOwn(std::string_view text, OwnShip& own) {
    std::array<float*, 4> values = {&own.lat, &own.lon, &own.sog, &own.cog};
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto comma = text.find(',');
        const std::string_view part = text.substr(0, comma);
        const auto r = std::from_chars(part.data(), part.data() + part.size(), *values[i]);
        if (r.ec != std::errc() || r.ptr != part.data() + part.size()) return false;
        if ((comma == std::string_view::npos) != (i + 1 == values.size())) return false;
        text.remove_prefix(comma == std::string_view::npos ? text.size() : comma + 1);
    }
    return positionValid(own.lon, own.lat);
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
    for (std::size_t i = 0; i < args.size(); ++i) {
        const auto a = args[i];
        if (a == "-" || !a.starts_with("-")) {
            options.files.push_back(a);
        } else if (a == "--own") {
            if (i + 1 >= args.size() || !parseOwn(args[++i], options.own)) {
                usage(io, "--own needs LAT,LON,SOG,COG (degrees, knots, degrees)");
                return kExitUsage;
            }
            options.haveOwn = true;
        } else if (a == "--variant") {
            const std::string_view v = i + 1 < args.size() ? args[++i] : std::string_view();
            if (v != "viewer" && v != "config") {
                usage(io, "--variant needs viewer or config");
                return kExitUsage;
            }
            options.variant = v == "viewer" ? Variant::Viewer : Variant::Config;
        } else {
            usage(io, "unknown option");
            return kExitUsage;
        }
    }
    if (options.files.empty()) options.files.push_back("-");

    auto layer = std::make_unique<SentenceLayer>(options.variant);
    auto table = std::make_unique<TargetTable>(options.variant);
    initTargetTable(*table, {});
    AisIntake intake(*table, options.variant);
    for (const auto file : options.files) {
        const Input in = file == "-" ? Input(io.in) : openInput(file);
        if (!in) {
            std::fprintf(io.err, "corvane-nmea targets: cannot read %.*s\n", static_cast<int>(file.size()), file.data());
            return kExitUsage;
        }
        forEachSentence(in.get(), [&](std::string_view sentence) { ProcessSentence(*layer, sentence, &intake); });
    }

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
