// What the simulated transponder sends unasked: its own position (VDO), GPS sentences, traffic
// replayed from a recorded log, and the MOB and safety-message scenarios.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Scenario.h"
#include "SimConfig.h"
#include "SimNmea.h"

namespace corvane::sim {

// A recorded log: plain lines, lines with a nanosecond time prefix, NMEA 4 tag blocks with a
// "c:" time, or a trailing Unix time after the checksum. Only VDM sentences are replayed.
class LogReplay {
public:
    // Loads the log; false with `error` set when it cannot be read or holds no VDM sentence.
    bool load(const std::string& path, double speed, std::string& error);
    // The lines due at `nowMs` (the log starts over at its end).
    std::vector<std::string> due(std::int64_t nowMs, const SentenceIo& io);
    [[nodiscard]] std::size_t size() const { return entries.size(); }

private:
    struct Entry {
        std::string sentence;  // "!xxVDM,...*HH" without CR LF
        double offsetMs = 0;   // from the start of the log at the chosen speed
    };
    std::vector<Entry> entries;
    double lengthMs = 0;
    std::size_t next = 0;
    std::optional<std::int64_t> baseMs;
};

struct OwnShip {
    double latitude = 53.5400;
    double longitude = 8.5600;
    double courseDeg = 315.0;
    double speedKnots = 8.0;
};

struct TrafficOptions {
    bool ownReports = true;  // VDO of the own position
    bool gps = true;         // GGA, RMC, GSA, GSV
    bool mob = false;        // an AIS MOB device of the crew in the water nearby
    std::uint32_t mobMmsi = 972000001;
    bool safety = false;     // an addressed safety message to the own MMSI
};

class SimTraffic {
public:
    SimTraffic(const TransponderConfig& state, const SentenceIo& sentences, OwnShip start, TrafficOptions what)
        : config(state), io(sentences), ship(start), options(what) {}

    void setReplay(LogReplay* log) { replay = log; }
    // Traffic of a scenario, its clock running `speed` times as fast; the own ship then follows
    // the scenario's own ship.
    void setScenario(Scenario* traffic, double speed) {
        scenario = traffic;
        scenarioSpeed = speed;
    }
    // Everything due at `nowMs` (monotonic milliseconds), as complete lines with CR LF.
    std::vector<std::string> tick(std::int64_t nowMs, const UtcStamp& utc, const std::string& txSilentReport);
    [[nodiscard]] const OwnShip& ownShip() const { return ship; }

private:
    void move(std::int64_t nowMs);
    void gpsSentences(const UtcStamp& utc, bool withSatellites, std::vector<std::string>& out) const;
    void encapsulated(const std::vector<std::string>& bodies, std::vector<std::string>& out) const;
    [[nodiscard]] bool due(std::int64_t& at, std::int64_t nowMs, std::int64_t period) const;

    const TransponderConfig& config;
    const SentenceIo& io;
    OwnShip ship;
    TrafficOptions options;
    LogReplay* replay = nullptr;
    Scenario* scenario = nullptr;
    double scenarioSpeed = 1.0;
    std::optional<std::int64_t> startMs;
    std::int64_t lastMoveMs = 0;
    std::int64_t nextGps = 0, nextGsv = 0, nextVdo = 0, nextSilent = 0, nextMobPos = 0, nextMobMsg = 0, nextSafety = 0;
    int vdoCount = 0;
    int sequence = 0;
    double mobLat = 0, mobLon = 0;
};

// The generator on a simulated clock instead of the wall clock: ticks every 100 ms of simulated
// time, the UTC time counted from `startUnixSeconds`.
class SimulatedRun {
public:
    SimulatedRun(SimTraffic& traffic, std::int64_t startUnixSeconds) : generator(traffic), startUnix(startUnixSeconds) {}
    // The lines of every tick from the last call up to `ms` of simulated time.
    std::vector<std::string> until(std::int64_t ms);
    [[nodiscard]] std::int64_t now() const { return nowMs; }
    [[nodiscard]] UtcStamp utcAt(std::int64_t ms) const;

private:
    SimTraffic& generator;
    std::int64_t startUnix;
    std::int64_t nowMs = -100;
};

}  // namespace corvane::sim
