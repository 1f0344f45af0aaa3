// Traffic scenarios of the simulated transponder: a harbour approach, an anchorage and a busy
// strait, each a fixed set of stations (vessels, base stations, aids to navigation, a SAR aircraft,
// AIS-SART and MOB devices) that move along their routes and report at the rates of their class.
// Everything follows from the scenario name, the seed and the scenario clock, so a run can be
// repeated exactly.
#pragma once
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "AisEncoder.h"

namespace corvane::sim {

class SentenceIo;

struct UtcStamp {
    int year = 2026, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};
[[nodiscard]] UtcStamp utcFromUnix(std::int64_t unixSeconds);
[[nodiscard]] std::int64_t unixFromUtc(const UtcStamp& utc);

struct GeoPoint {
    double latitude = 0;
    double longitude = 0;
};

enum class StationKind { ClassA, ClassB, BaseStation, Aton, SarAircraft, Sart, MobDevice };

// One station of a scenario. Moving stations travel along their route, to its end and back
// (pausing `dwellSeconds` at each end), or round it when `circular`.
struct Station {
    StationKind kind = StationKind::ClassA;
    std::uint32_t mmsi = 0;
    std::string name;
    std::string callSign;
    std::string destination;
    std::uint32_t imo = 0;
    int shipType = 0;
    int navStatus = 0;        // Class A; 15 not defined
    ShipDimensions dimensions;
    double draught = 0;
    int etaHours = 0;         // ETA this many hours after the scenario began
    int aidType = 0;          // aids to navigation
    bool virtualAid = false;
    int altitude = 0;         // SAR aircraft, metres

    std::vector<GeoPoint> route;  // one point: the station stays there
    double speedKnots = 0;
    double startNm = 0;       // position along the route at the start, from its first point
    bool backwards = false;   // travelling towards the first point at the start
    bool circular = false;    // the route is a closed loop travelled forwards
    double lateralNm = 0;     // kept this far to starboard of the route line
    double dwellSeconds = 0;  // pause at each end of the route
    double headingOffset = 0; // heading minus course (leeway), or the heading of a still ship
    // a safety text the station sends every `textPeriodSeconds`: to the own ship (message 12) or
    // to all (message 14)
    std::string text;
    bool textToOwnShip = false;
    int textPeriodSeconds = 0;
    int textFirstSeconds = -1;     // the first text at this scenario second; -1: within the first 90 s
    bool collisionCourse = false;  // steers to pass very close ahead of the own ship
    // From this scenario time on the station's transponder falls silent (-1: never): it sends
    // nothing more while the ship sails on.
    std::int64_t silentFromMs = -1;
    // On the air only from `activeFromMs` until before `activeUntilMs` (0: to the end): a SART
    // under test, a MOB device set off.
    std::int64_t activeFromMs = 0;
    std::int64_t activeUntilMs = 0;

    // reporting schedule (scenario milliseconds)
    std::int64_t nextPosition = 0;
    std::int64_t nextStatic = 0;
    std::int64_t nextText = 0;
};

struct StationMotion {
    GeoPoint position;
    double courseDeg = 0;  // direction of travel
    double speedKnots = 0;
    double turnDegPerMinute = 0;  // positive to starboard
};

// A value the scenario meant a message to carry, named as gpsd's JSON names it (which reports the
// two parts of a message 24 together, once the second has come).
struct IntendedValue {
    std::string key;
    std::variant<std::int64_t, double, bool, std::string> value;
};

// One AIS message of the scenario: when it went out, its sentences (checksummed, CR LF), and the
// values it was meant to carry.
struct ScenarioMessage {
    std::int64_t atMs = 0;  // scenario time
    std::uint32_t mmsi = 0;
    int type = 0;
    std::vector<std::string> sentences;
    std::vector<IntendedValue> intended;
};

class Scenario {
    struct Key {
        explicit Key() = default;
    };

public:
    // Only make() builds one.
    Scenario(Key, std::string name, std::uint32_t seed, std::uint32_t ownMmsi);
    // The scenario names, the default first.
    static std::vector<std::string> names();
    // The named scenario for this seed; null for an unknown name.
    static std::unique_ptr<Scenario> make(std::string_view name, std::uint32_t seed, std::uint32_t ownMmsi);

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] const std::vector<Station>& stations() const { return stations_; }
    [[nodiscard]] const Station& ownShip() const { return own_; }
    // MMSI of the vessel on a collision course with the own ship (0 when the scenario has none).
    [[nodiscard]] std::uint32_t collisionMmsi() const;
    // MMSI of the station whose transponder falls silent, and when (0 and -1 when none does).
    [[nodiscard]] std::uint32_t silentMmsi() const;
    [[nodiscard]] std::int64_t silentFromMs() const;

    [[nodiscard]] StationMotion motionAt(const Station& station, std::int64_t scenarioMs) const;
    [[nodiscard]] StationMotion ownShipAt(std::int64_t scenarioMs) const { return motionAt(own_, scenarioMs); }

    // Every message due up to `scenarioMs`, oldest first. `startUnixSeconds` is the UTC time of
    // scenario time 0; it is taken from the first call and kept.
    std::vector<ScenarioMessage> advance(std::int64_t scenarioMs, std::int64_t startUnixSeconds, const SentenceIo& io);

private:
    void buildElbe();
    void buildAnchorage();
    void buildStrait();
    void schedule();

    // Numbers from the seed; the same on every platform (std::mt19937 is fully specified).
    double uniform(double lo, double hi);
    int pick(int count);
    std::uint32_t newMmsi(int mid);
    Station vessel(int shipType, double speedKnots, std::vector<GeoPoint> route, double startNm, bool backwards);

    void transmit(std::vector<ScenarioMessage>& out, std::int64_t atMs, const Station& s, int type, const BitWriter& bits,
              std::vector<IntendedValue> intended, const SentenceIo& io, bool sameChannel = false);
    void report(Station& s, std::int64_t atMs, std::vector<ScenarioMessage>& out, const SentenceIo& io);
    void reportStatic(const Station& s, std::int64_t atMs, std::vector<ScenarioMessage>& out, const SentenceIo& io);
    void advanceStation(Station& s, std::int64_t scenarioMs, std::vector<ScenarioMessage>& out, const SentenceIo& io);
    void reportText(Station& s, std::int64_t atMs, std::vector<ScenarioMessage>& out, const SentenceIo& io);
    [[nodiscard]] std::int64_t positionInterval(const Station& s, std::int64_t atMs) const;
    [[nodiscard]] double jitter(std::uint32_t mmsi, std::int64_t atMs, double amplitude) const;

    std::string name_;
    std::mt19937 rng_;
    std::uint32_t ownMmsi_;
    Station own_;
    std::vector<Station> stations_;
    std::vector<std::uint32_t> usedMmsi_;
    std::int64_t startUnix_ = -1;
    int channel_ = 0;
    int sequenceId_ = 0;
    int safetySequence_ = 0;
};

}  // namespace corvane::sim
