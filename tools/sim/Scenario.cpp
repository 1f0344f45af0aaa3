// Stations, motion and reporting of the simulator's traffic scenarios.
#include "Scenario.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <numbers>

#include "SimNmea.h"

namespace corvane::sim {

namespace {

// Multiplying degrees by kRad gives radians.
constexpr double kRad = std::numbers::pi / 180.0;

// fmod keeps the sign of its input, so -30 comes out as 330 and 725 as 5.
double normalizeDeg(double d) {
    d = std::fmod(d, 360.0);
    return d < 0 ? d + 360.0 : d;
}

// Flat-earth legs: short enough that a straight line in degrees is the track the ship steers.
double legNm(const GeoPoint& a, const GeoPoint& b) {
    // One minute of latitude is one nautical mile; longitude minutes shrink by the cosine of the
    // mean latitude. At 54° that cosine is about 0.588, so 0.1° of longitude is about 3.5 nm.
    const double midLat = (a.latitude + b.latitude) / 2 * kRad;
    const double dx = (b.longitude - a.longitude) * 60.0 * std::cos(midLat);
    const double dy = (b.latitude - a.latitude) * 60.0;
    return std::hypot(dx, dy);
}

// atan2(east, north) measures clockwise from north. Both components drop the factor 60, which
// cancels in the ratio.
double legCourse(const GeoPoint& a, const GeoPoint& b) {
    const double midLat = (a.latitude + b.latitude) / 2 * kRad;
    const double dx = (b.longitude - a.longitude) * std::cos(midLat);
    const double dy = b.latitude - a.latitude;
    return normalizeDeg(std::atan2(dx, dy) / kRad);
}

// Latitude moves first, and the longitude step is then scaled by the cosine of the new latitude.
GeoPoint moved(const GeoPoint& p, double courseDeg, double nm) {
    GeoPoint q = p;
    q.latitude += nm * std::cos(courseDeg * kRad) / 60.0;
    q.longitude += nm * std::sin(courseDeg * kRad) / (60.0 * std::cos(q.latitude * kRad));
    return q;
}

// A route of fewer than two points has length 0.
double routeNm(const std::vector<GeoPoint>& route) {
    double total = 0;
    for (std::size_t i = 1; i < route.size(); ++i) total += legNm(route[i - 1], route[i]);
    return total;
}

// The point `nm` along the route and the course of its leg.
std::pair<GeoPoint, double> alongRoute(const std::vector<GeoPoint>& route, double nm) {
    // Walks the legs and subtracts each leg's length until nm falls within one. The last leg takes
    // any remainder, clamped to its end point; a one-point route returns that point with course 0.
    for (std::size_t i = 1; i < route.size(); ++i) {
        const double leg = legNm(route[i - 1], route[i]);
        if (nm <= leg || i + 1 == route.size()) {
            // A zero-length leg gives f = 0, so there is no division by zero.
            const double f = leg > 0 ? std::clamp(nm / leg, 0.0, 1.0) : 0.0;
            const GeoPoint& a = route[i - 1];
            const GeoPoint& b = route[i];
            return {{a.latitude + (b.latitude - a.latitude) * f, a.longitude + (b.longitude - a.longitude) * f},
                    legCourse(a, b)};
        }
        nm -= leg;
    }
    return {route.front(), 0.0};
}

// Same numbers for the same station and moment: small wander of speed and course.
double unitNoise(std::uint64_t key) {
    // A fixed 64-bit integer mix of the key, so equal keys always give equal noise without any
    // stored state.
    key += 0x9E3779B97F4A7C15ULL;
    key = (key ^ (key >> 30)) * 0xBF58476D1CE4E5B9ULL;
    key = (key ^ (key >> 27)) * 0x94D049BB133111EBULL;
    key ^= key >> 31;
    // The top 53 bits fit a double exactly; dividing by 2^53 gives [0, 1), which is then stretched
    // to [-1, 1).
    return static_cast<double>(key >> 11) / static_cast<double>(1ULL << 53) * 2.0 - 1.0;
}

// Values as the message carries them.
double quantPosition(double degrees) { return static_cast<double>(std::lround(degrees * 600000.0)) / 600000.0; }
// These round as sogField and cogField do, so the intended values match what a decoder reads:
// 359.96 gives 0.0 here as well.
double quantTenth(double v) { return static_cast<double>(std::lround(v * 10.0)) / 10.0; }
double quantCourse(double v) { return static_cast<double>(std::lround(v * 10.0) % 3600) / 10.0; }

// Text as six-bit characters carry it: upper case, at most `chars` characters, trailing blanks
// dropped (receivers drop them with the '@' padding).
std::string sixBitText(std::string_view text, std::size_t chars) {
    // Applies the same character mapping as putText, without the '@' padding.
    std::string out(text.substr(0, chars));
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c < 32 || c > 95) c = '?';
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// Positions are rounded to the 1/600000-degree steps that putPosition writes.
void addPosition(std::vector<IntendedValue>& v, double lon, double lat) {
    v.push_back({"lon", quantPosition(lon)});
    v.push_back({"lat", quantPosition(lat)});
}

void addDimensions(std::vector<IntendedValue>& v, const ShipDimensions& d) {
    v.push_back({"to_bow", std::int64_t{d.toBow}});
    v.push_back({"to_stern", std::int64_t{d.toStern}});
    v.push_back({"to_port", std::int64_t{d.toPort}});
    v.push_back({"to_starboard", std::int64_t{d.toStarboard}});
}

// ---- names and identities -----------------------------------------------------------------------

constexpr std::array<const char*, 24> kNameFirst{"NORDIC", "BALTIC", "HANSA", "ATLANTIC", "NORTHERN", "OCEAN",
                                                 "POLAR", "GOLDEN", "SILVER", "CAPE", "STAR", "BLUE",
                                                 "ELBE", "JADE", "WESER", "FRISIAN", "AMBER", "CORAL",
                                                 "AURORA", "TIDAL", "WESTERN", "EASTERN", "ARCTIC", "SEVEN"};
constexpr std::array<const char*, 24> kNameSecond{"TRADER", "VOYAGER", "SPIRIT", "HARMONY", "FALCON", "HERON",
                                                  "PIONEER", "EXPRESS", "CARRIER", "BREEZE", "DAWN", "HORIZON",
                                                  "ARROW", "CROWN", "PRIDE", "WAVE", "GLORY", "FORTUNE",
                                                  "MERCHANT", "NAVIGATOR", "ENDEAVOUR", "LIBERTY", "QUEST", "SPLENDOUR"};
constexpr std::array<const char*, 16> kCutterNames{"HOFFNUNG", "GRETJE", "ANNA MARIA", "SEESTERN", "NORDSTERN",
                                                   "ALBATROS", "CONDOR", "FRIEDA", "MARLIES", "TRITON",
                                                   "WIKING", "GESINE", "PAULINE", "JAN MAAT", "HELENE", "KORMORAN"};
constexpr std::array<const char*, 16> kYachtNames{"SEA BREEZE", "MOANA", "LUNA", "TIDEWATER", "KATHARINA", "FREYA",
                                                  "SKADI", "MOEWE", "LIBELLE", "WINDSPIEL", "SILJA", "NORDWIND",
                                                  "ODIN", "PEGASUS", "KALLISTO", "SEEPFERDCHEN"};

// mid becomes the first three digits of a generated MMSI; callPrefix starts the call sign built in
// vessel().
struct Flag {
    int mid;
    const char* callPrefix;
};
constexpr std::array<Flag, 12> kFlags{{{211, "D"},   {218, "D"},  {244, "PB"}, {636, "D5"}, {229, "9H"}, {209, "5B"},
                                       {538, "V7"},  {477, "VR"}, {563, "9V"}, {219, "OX"}, {257, "LA"}, {235, "2"}}};

// withProfile copies the ship type, dimensions and draught; callers draw a speed from
// minKnots..maxKnots themselves.
struct Profile {
    int shipType;
    double minKnots, maxKnots;
    ShipDimensions dimensions;
    double draught;
};
constexpr Profile kContainer{71, 14.5, 18.0, {300, 66, 24, 24}, 12.6};
constexpr Profile kCargo{70, 10.0, 13.0, {105, 20, 8, 8}, 6.8};
constexpr Profile kTanker{80, 11.0, 14.0, {150, 33, 15, 15}, 10.4};
constexpr Profile kBulk{70, 10.0, 12.5, {160, 30, 16, 16}, 9.8};
constexpr Profile kCarCarrier{70, 14.0, 17.5, {165, 35, 16, 16}, 8.9};
constexpr Profile kTug{52, 8.0, 11.0, {22, 8, 5, 5}, 4.5};
constexpr Profile kFishing{30, 2.8, 3.6, {18, 6, 3, 4}, 2.8};
constexpr Profile kPilot{50, 8.0, 12.0, {15, 5, 3, 3}, 2.0};
constexpr Profile kDredger{33, 2.0, 3.0, {95, 25, 11, 11}, 6.5};
constexpr Profile kFastFerry{60, 30.0, 33.0, {40, 12, 6, 6}, 2.3};
constexpr Profile kFerry{60, 17.0, 21.0, {160, 36, 14, 14}, 6.3};

// Six minutes between static reports, for both Class A and Class B stations (see advanceStation).
constexpr int kClassAStaticMs = 360'000;
constexpr double kTurnZoneNm = 0.25;  // a turn starts this far before its waypoint and ends this far after

// Rate of turn as message 1 carries it: 4.733 times the square root of the degrees per minute,
// signed, at most 126 (more is sent as 126 too).
int rotField(double degPerMinute) {
    // For example, 10 °/min gives 4.733 × 3.162 ≈ 15, while 1000 °/min gives about 150 and is held
    // at 126.
    const double raw = 4.733 * std::sqrt(std::fabs(degPerMinute));
    const int r = static_cast<int>(std::min(126L, std::lround(raw)));
    return degPerMinute < 0 ? -r : r;
}
// schedule() places each station's first static report between 2 s and 60 s in.
constexpr int kFirstStaticWithinMs = 60'000;

}  // namespace

// Splits at the day boundary: 90061 gives 1970-01-02 01:01:01.
UtcStamp utcFromUnix(std::int64_t unixSeconds) {
    using namespace std::chrono;
    const sys_seconds t{seconds{unixSeconds}};
    const sys_days day = floor<days>(t);
    const year_month_day ymd{day};
    const hh_mm_ss hms{t - day};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day())), static_cast<int>(hms.hours().count()),
            static_cast<int>(hms.minutes().count()), static_cast<int>(hms.seconds().count())};
}

// The inverse of utcFromUnix: 1970-01-02 01:01:01 gives 86400 + 3661 = 90061. The date fields are
// not checked.
std::int64_t unixFromUtc(const UtcStamp& utc) {
    using namespace std::chrono;
    const sys_days day{year{utc.year} / utc.month / utc.day};
    return duration_cast<seconds>(day.time_since_epoch()).count() + utc.hour * 3600 + utc.minute * 60 + utc.second;
}

// ---- construction ----------------------------------------------------------------------------

std::vector<std::string> Scenario::names() { return {"elbe", "anchorage", "strait"}; }

// The own MMSI is entered in usedMmsi_ first, so newMmsi never hands it to another station.
Scenario::Scenario(Key, std::string name, std::uint32_t seed, std::uint32_t ownMmsi)
    : name_(std::move(name)), rng_(seed), ownMmsi_(ownMmsi) {
    usedMmsi_.push_back(ownMmsi);
}

// An unknown name returns null. schedule() runs after the build because it only sets times for
// stations already in stations_; own_ is not among them.
std::unique_ptr<Scenario> Scenario::make(std::string_view name, std::uint32_t seed, std::uint32_t ownMmsi) {
    auto s = std::make_unique<Scenario>(Key{}, std::string(name), seed, ownMmsi);
    if (name == "elbe") {
        s->buildElbe();
    } else if (name == "anchorage") {
        s->buildAnchorage();
    } else if (name == "strait") {
        s->buildStrait();
    } else {
        return nullptr;
    }
    s->schedule();
    return s;
}

// Divides each draw of rng_ by 2^32 and scales the result into lo..hi.
double Scenario::uniform(double lo, double hi) {
    return lo + (hi - lo) * (static_cast<double>(rng_()) / 4294967296.0);
}

// The % count keeps the result below count even if uniform returns hi exactly.
int Scenario::pick(int count) { return static_cast<int>(uniform(0, count)) % count; }

std::uint32_t Scenario::newMmsi(int mid) {
    for (;;) {
        // Gives mid × 1,000,000 + 100,000 + 0..899,998; for mid 211 that is 211,100,000 up to
        // 211,999,998. The loop draws again until it finds a number not yet used.
        const auto m = static_cast<std::uint32_t>(mid) * 1'000'000U + 100'000U + static_cast<std::uint32_t>(pick(899'999));
        if (std::find(usedMmsi_.begin(), usedMmsi_.end(), m) == usedMmsi_.end()) {
            usedMmsi_.push_back(m);
            return m;
        }
    }
}

// Every vessel starts as Class A under a randomly drawn flag, with a fresh MMSI and an IMO number
// from 9,100,000 to 9,999,998.
Station Scenario::vessel(int shipType, double speedKnots, std::vector<GeoPoint> route, double startNm, bool backwards) {
    Station s;
    s.kind = StationKind::ClassA;
    s.shipType = shipType;
    s.speedKnots = speedKnots;
    s.route = std::move(route);
    s.startNm = startNm;
    s.backwards = backwards;
    const Flag& flag = kFlags[static_cast<std::size_t>(pick(static_cast<int>(kFlags.size())))];
    s.mmsi = newMmsi(flag.mid);
    s.imo = 9'100'000U + static_cast<std::uint32_t>(pick(899'999));
    std::string call = flag.callPrefix;
    while (call.size() < 4) call.push_back(static_cast<char>('A' + pick(26)));
    if (call.size() < 5 && flag.callPrefix[1] != '\0') call.push_back(static_cast<char>('0' + pick(10)));
    s.callSign = call;
    return s;
}

namespace {

// A name not used before in this scenario.
template <class Names>
std::string uniqueName(std::vector<std::string>& used, const Names& first, int a, const char* second, int n) {
    // A name already used gets " n" appended, and the suffixed form is recorded too. The result is
    // cut to 20 characters: "ATLANTIC NAVIGATOR 12" becomes "ATLANTIC NAVIGATOR 1".
    std::string name = std::string(first[static_cast<std::size_t>(a)]) + (second != nullptr ? std::string(" ") + second : "");
    if (std::find(used.begin(), used.end(), name) != used.end()) name += " " + std::to_string(n);
    used.push_back(name);
    return name.substr(0, 20);
}

// Speed is left alone; it is set by vessel() from the caller's value.
Station& withProfile(Station& s, const Profile& p) {
    s.shipType = p.shipType;
    s.dimensions = p.dimensions;
    s.draught = p.draught;
    return s;
}

}  // namespace

// The own ship comes in from the German Bight along the Elbe fairway towards Cuxhaven. Outbound
// ships keep to the north side of the fairway, inbound ships to the south side. Around it: the
// anchorage north-west of Elbe 1, shrimp cutters north of the fairway, Cuxhaven and Brunsbüttel
// ahead, Helgoland behind. A coaster bound for the Weser crosses the fairway close ahead of the
// own ship.
void Scenario::buildElbe() {
    // Waypoints are latitude, longitude, from the German Bight eastwards; routeNm of this list
    // sets how far startNm values can reach.
    const std::vector<GeoPoint> fairway{{54.000, 7.600}, {54.000, 8.110}, {53.995, 8.300}, {53.975, 8.430},
                                        {53.950, 8.540}, {53.925, 8.640}, {53.900, 8.700}, {53.875, 8.760}, {53.860, 8.820},
                                        {53.855, 8.900}, {53.875, 9.040}, {53.885, 9.130}};
    const double fairwayNm = routeNm(fairway);
    std::vector<std::string> usedNames;
    // An outbound ship runs the fairway backwards. Its name suffix is the current station count,
    // which differs for every call.
    auto merchant = [&](const Profile& p, double speedKnots, double startNm, bool outbound, const char* destination,
                        int etaHours) {
        Station s = vessel(p.shipType, speedKnots, fairway, startNm, outbound);
        withProfile(s, p);
        s.name = uniqueName(usedNames, kNameFirst, pick(24), kNameSecond[static_cast<std::size_t>(pick(24))],
                            static_cast<int>(stations_.size()));
        s.destination = destination;
        s.etaHours = etaHours;
        // motionAt offsets the ship 0.15 nm to the right of its course, so inbound and outbound
        // traffic on this one route sit on opposite sides.
        s.lateralNm = 0.15;
        // Each ship waits 30 minutes at either end of the fairway before turning back.
        s.dwellSeconds = 1800;
        s.headingOffset = uniform(-1.5, 1.5);
        stations_.push_back(s);
    };

    // own ship: inbound, 3 nm past Elbe 1 at 12 knots
    own_ = vessel(70, 12.0, fairway, 21.0, false);
    own_.mmsi = ownMmsi_;
    own_.lateralNm = 0.15;
    own_.dwellSeconds = 1800;

    // inbound ahead, all at least as fast as the own ship
    merchant(kContainer, uniform(15.0, 16.5), 24.5, false, "HAMBURG", 4);
    // Eight minutes in, the container ship's transponder falls silent 3 to 5 nm ahead.
    stations_.back().silentFromMs = 8 * 60'000;
    merchant(kCarCarrier, uniform(14.0, 15.0), 28.0, false, "BREMERHAVEN", 5);
    merchant(kTanker, uniform(13.0, 13.8), 33.0, false, "HAMBURG", 5);
    merchant(kCargo, uniform(12.6, 13.0), 38.0, false, "KIEL CANAL", 2);
    merchant(kBulk, uniform(12.6, 13.0), 44.0, false, "HAMBURG", 3);
    merchant(kCargo, uniform(12.5, 12.9), 50.0, false, "BRUNSBUETTEL", 1);
    // inbound behind, slower
    merchant(kCargo, uniform(10.8, 11.3), 19.0, false, "CUXHAVEN", 2);
    merchant(kTanker, uniform(10.2, 10.8), 15.0, false, "HAMBURG", 6);
    merchant(kBulk, uniform(10.0, 10.5), 10.0, false, "HAMBURG", 6);
    merchant(kCargo, uniform(9.5, 10.0), 5.0, false, "KIEL CANAL", 6);
    merchant(kContainer, uniform(11.0, 11.5), 1.0, false, "HAMBURG", 7);
    // outbound, already past the own ship
    merchant(kContainer, uniform(15.0, 17.0), 19.5, true, "ROTTERDAM", 14);
    merchant(kCargo, uniform(11.0, 12.5), 16.0, true, "ANTWERP", 20);
    merchant(kTanker, uniform(12.0, 13.0), 12.0, true, "FELIXSTOWE", 22);
    merchant(kBulk, uniform(11.0, 12.0), 8.0, true, "LE HAVRE", 30);
    merchant(kCarCarrier, uniform(15.0, 17.0), 3.0, true, "SOUTHAMPTON", 26);
    // outbound, far ahead
    merchant(kCargo, uniform(11.0, 12.0), 40.0, true, "IJMUIDEN", 16);
    merchant(kContainer, uniform(14.0, 15.0), 46.0, true, "ROTTERDAM", 18);
    merchant(kTanker, uniform(12.0, 13.0), 52.0, true, "GDANSK", 40);

    // the dredger works the fairway edge ahead
    {
        Station s = vessel(kDredger.shipType, 2.5, {{53.962, 8.500}, {53.945, 8.560}}, 0.5, false);
        withProfile(s, kDredger);
        s.name = "ELBE DREDGER 3";
        s.navStatus = 3;  // restricted manoeuvrability
        s.destination = "ELBE FAIRWAY";
        s.etaHours = 8;
        stations_.push_back(s);
    }

    // the Helgoland fast ferry has left Cuxhaven and heads out north of the own ship
    {
        Station s = vessel(kFastFerry.shipType, 32.0,
                           {{53.874, 8.712}, {53.930, 8.600}, {54.010, 8.350}, {54.060, 8.150}, {54.172, 7.905}},
                           24.5, false);
        withProfile(s, kFastFerry);
        s.name = "HALLIG EXPRESS";
        s.destination = "HELGOLAND";
        s.etaHours = 1;
        s.dwellSeconds = 4 * 3600;
        stations_.push_back(s);
    }

    // the coaster bound for the Weser crosses the fairway: it passes 0.12 nm ahead of the own ship
    // 13 minutes after the start, so it turns dangerous within the first minutes.
    {
        // 13 minutes is about 0.2167 hours; × 3.6e6 it is 780,000 ms.
        const double tCross = 13.0 / 60.0;
        // The crossing point lies 0.12 nm ahead of the own ship's position at that moment, along
        // its course.
        const StationMotion ownAtCross = ownShipAt(static_cast<std::int64_t>(tCross * 3.6e6));
        const double course = 212.0;
        const double knots = 10.0;
        const GeoPoint cross = moved(ownAtCross.position, ownAtCross.courseDeg, 0.12);
        // Backs off knots × tCross ≈ 2.17 nm on the reciprocal course. With startNm 0 at 10 kn,
        // the coaster reaches the crossing point exactly 13 minutes in.
        const GeoPoint start = moved(cross, course + 180.0, knots * tCross);
        // Continues 7 nm past the crossing, so the route has two legs and a turn zone at the
        // crossing point.
        const GeoPoint end = moved(cross, course, 7.0);
        Station s = vessel(kCargo.shipType, knots, {start, cross, end}, 0.0, false);
        withProfile(s, kCargo);
        s.dimensions = {70, 14, 6, 6};
        s.draught = 4.6;
        s.name = "NORDSTRAND TRADER";
        s.destination = "BREMERHAVEN";
        s.etaHours = 2;
        s.dwellSeconds = 2 * 3600;
        s.collisionCourse = true;
        stations_.push_back(s);
    }

    // anchorage north-west of Elbe 1
    for (int i = 0; i < 10; ++i) {
        // Profiles cycle tanker, bulk, cargo, container by i % 4; the [0] dereferences the chosen
        // pointer.
        const Profile& p = std::array<const Profile*, 4>{&kTanker, &kBulk, &kCargo, &kContainer}[static_cast<std::size_t>(i % 4)][0];
        const GeoPoint at{54.035 + uniform(-0.018, 0.018), 7.985 + uniform(-0.05, 0.05)};
        // Speed 0 on a one-point route keeps the station fixed; motionAt then takes its course
        // from headingOffset, and report() takes both course and heading from it.
        Station s = vessel(p.shipType, 0, {at}, 0, false);
        withProfile(s, p);
        s.name = uniqueName(usedNames, kNameFirst, pick(24), kNameSecond[static_cast<std::size_t>(pick(24))], i);
        s.navStatus = 1;
        s.destination = i % 2 == 0 ? "HAMBURG" : "WAITING ORDERS";
        s.etaHours = 12 + i * 3;
        s.headingOffset = 250 + uniform(-12, 12);  // lying to the flood
        stations_.push_back(s);
    }

    // moored at Cuxhaven and waiting at the Brunsbüttel locks
    const std::array<GeoPoint, 5> cuxhaven{{{53.8730, 8.7120}, {53.8700, 8.7200}, {53.8675, 8.7285},
                                           {53.8650, 8.7370}, {53.8625, 8.7450}}};
    for (std::size_t i = 0; i < cuxhaven.size(); ++i) {
        // The first two berths hold tugs with fixed names; the rest hold cargo ships.
        const Profile& p = i < 2 ? kTug : kCargo;
        Station s = vessel(p.shipType, 0, {cuxhaven[i]}, 0, false);
        withProfile(s, p);
        s.name = i < 2 ? (i == 0 ? "BUGSIER 31" : "BUGSIER 32")
                       : uniqueName(usedNames, kNameFirst, pick(24), kNameSecond[static_cast<std::size_t>(pick(24))],
                                    static_cast<int>(i));
        // Status 5 (moored) at 3 knots or less gives the 180 s Class A interval.
        s.navStatus = 5;
        s.destination = "CUXHAVEN";
        s.headingOffset = 118;
        stations_.push_back(s);
    }
    for (int i = 0; i < 3; ++i) {
        const GeoPoint at{53.872 + 0.004 * i, 9.080 + 0.012 * i};
        Station s = vessel(kCargo.shipType, 0, {at}, 0, false);
        withProfile(s, kCargo);
        s.name = uniqueName(usedNames, kNameFirst, pick(24), kNameSecond[static_cast<std::size_t>(pick(24))], i);
        s.navStatus = 1;
        s.destination = "KIEL CANAL";
        s.etaHours = 1 + i;
        s.headingOffset = 95;
        stations_.push_back(s);
    }

    // pilot tender returning to Cuxhaven behind the own ship
    {
        Station s = vessel(kPilot.shipType, 11.0, fairway, 17.0, false);
        withProfile(s, kPilot);
        s.name = "PILOT ELBE 4";
        s.destination = "CUXHAVEN";
        s.etaHours = 2;
        s.lateralNm = 0.35;
        stations_.push_back(s);
    }

    // shrimp cutters trawling north of the fairway (status 7, engaged in fishing)
    for (int i = 0; i < 5; ++i) {
        const GeoPoint a{54.100 + 0.012 * i, 8.330 + 0.050 * i};
        const GeoPoint b{a.latitude + 0.020, a.longitude + 0.060};
        // Odd-numbered cutters run their leg backwards, and each starts 0 to 1.5 nm along it.
        Station s = vessel(kFishing.shipType, uniform(kFishing.minKnots, kFishing.maxKnots), {a, b}, uniform(0, 1.5), i % 2 == 1);
        // A second MMSI is drawn under MID 211; the flag MMSI from vessel() stays reserved as
        // well.
        s.mmsi = newMmsi(211);
        withProfile(s, kFishing);
        // For example, i = 1 gives "CUX 17" followed by a random cutter name.
        s.name = "CUX " + std::to_string(10 + i * 7) + " " + kCutterNames[static_cast<std::size_t>(pick(16))];
        // Call signs run from "DC" + letter + 4000 up to 4997.
        s.callSign = "DC" + std::string(1, static_cast<char>('A' + i)) + std::to_string(4000 + pick(999));
        s.navStatus = 7;
        s.destination = "CUXHAVEN";
        s.etaHours = 6;
        stations_.push_back(s);
    }

    // one of them stopped beside its crewman's AIS MOB device
    {
        Station s = vessel(kFishing.shipType, 0, {{54.062, 8.030}}, 0, false);
        s.mmsi = newMmsi(211);
        withProfile(s, kFishing);
        s.name = "BUES 7 NORDSTERN";
        s.navStatus = 0;
        s.destination = "BUESUM";
        s.etaHours = 4;
        s.headingOffset = 300;
        stations_.push_back(s);
        Station mob;
        mob.kind = StationKind::MobDevice;
        mob.mmsi = 972'211'007U;
        mob.navStatus = 14;  // active
        mob.route = {{54.0635, 8.0275}};
        mob.text = "MOB ACTIVE";
        // report() sends a MOB device as message 1 with speed 0, course 360 and heading 511;
        // reportText sends its text as a broadcast every 240 s.
        mob.textPeriodSeconds = 240;
        // the crewman goes overboard twenty minutes in: the first quarter hour shows the traffic
        mob.activeFromMs = 20 * 60'000;
        mob.textFirstSeconds = 20 * 60;
        usedMmsi_.push_back(mob.mmsi);
        stations_.push_back(mob);
    }

    // Class B: yachts and small craft
    struct Yacht {
        std::vector<GeoPoint> route;
        double knots;
        int type;
    };
    const std::vector<Yacht> yachts{
        {{{54.175, 7.898}}, 0, 36},
        {{{54.176, 7.902}}, 0, 37},
        {{{54.174, 7.895}}, 0, 36},
        {{{54.160, 7.960}, {54.120, 8.300}}, 6.0, 36},
        {{{54.150, 8.000}, {54.100, 8.450}}, 5.5, 36},
        {{{54.130, 7.950}, {54.085, 8.250}}, 7.5, 37},
        {{{53.8735, 8.7150}}, 0, 37},
        {{{53.8712, 8.7180}}, 0, 36},
        {{{53.8690, 8.7220}}, 0, 37},
        {{{53.858, 8.930}, {53.870, 9.030}}, 6.0, 36},
        {{{53.862, 8.960}, {53.878, 9.070}}, 5.0, 36},
        {{{54.020, 7.700}, {54.000, 8.000}}, 6.5, 36},
        {{{54.110, 8.100}, {54.140, 8.600}}, 4.0, 30},
        {{{54.004, 7.700}, {54.006, 8.100}}, 7.0, 37},
        {{{54.090, 7.900}, {54.160, 7.940}}, 5.0, 36},
    };
    for (std::size_t i = 0; i < yachts.size(); ++i) {
        const Yacht& y = yachts[i];
        Station s;
        s.kind = StationKind::ClassB;
        // Every third yacht gets MID 244, the others 211.
        s.mmsi = newMmsi(i % 3 == 0 ? 244 : 211);
        // Yacht i takes entry i of the 16-name table, so the 15 yachts here all get distinct base
        // names.
        s.name = uniqueName(usedNames, kYachtNames, static_cast<int>(i), nullptr, static_cast<int>(i));
        // Call signs run from "DH2000" to "DH9997".
        s.callSign = "DH" + std::to_string(2000 + pick(7999));
        s.shipType = y.type;
        // The boat of type 30 measures 14 m, the others 12 m.
        s.dimensions = y.type == 30 ? ShipDimensions{10, 4, 2, 2} : ShipDimensions{9, 3, 2, 2};
        s.route = y.route;
        s.speedKnots = y.knots;
        s.startNm = y.route.size() > 1 ? uniform(0, routeNm(y.route) * 0.3) : 0;
        s.headingOffset = y.route.size() > 1 ? uniform(-6, 6) : uniform(0, 359);
        stations_.push_back(s);
    }

    // base stations: Cuxhaven sends Elbe Traffic's word to the own ship, Helgoland a warning to all
    {
        Station cux;
        cux.kind = StationKind::BaseStation;
        cux.mmsi = 2'111'240U;
        cux.route = {{53.8743, 8.6981}};
        cux.text = "ELBE TRAFFIC: DREDGER WORKING NEAR BUOY ELBE 9, PASS WITH CAUTION";
        // textToOwnShip makes reportText send message 12 addressed to ownMmsi_; hel, without it,
        // sends message 14 to all.
        cux.textToOwnShip = true;
        // Elbe Traffic's word and Helgoland's warning each every 20 minutes, ten minutes apart:
        // a safety message about every ten minutes, the first five minutes in
        cux.textPeriodSeconds = 1200;
        cux.textFirstSeconds = 5 * 60;
        stations_.push_back(cux);
        Station hel;
        hel.kind = StationKind::BaseStation;
        hel.mmsi = 2'111'250U;
        hel.route = {{54.1822, 7.8855}};
        hel.text = "NAV WARNING: WRECK 54-02N 007-57E MARKED BY VIRTUAL AIS BUOY";
        hel.textPeriodSeconds = 1200;
        hel.textFirstSeconds = 15 * 60;
        stations_.push_back(hel);
        usedMmsi_.push_back(cux.mmsi);
        usedMmsi_.push_back(hel.mmsi);
    }

    // aids to navigation: the fairway buoys (red to the north, green to the south), Elbe 1, and
    // two virtual marks
    std::uint32_t atonMmsi = 992'111'001U;
    // MMSIs count up from 992,111,001 in the order the marks are added; type passes straight
    // through as the aid type.
    auto aton = [&](const std::string& name, GeoPoint at, int type, bool isVirtual) {
        Station s;
        s.kind = StationKind::Aton;
        s.mmsi = atonMmsi++;
        s.name = name;
        s.route = {at};
        s.aidType = type;
        s.virtualAid = isVirtual;
        stations_.push_back(s);
    };
    aton("ELBE 1 LIGHT VESSEL", alongRoute(fairway, 18.0).first, 31, false);
    int buoy = 1;
    // Each distance gives a pair of buoys 0.35 nm either side of the fairway. The odd number goes
    // to the right of the fairway's direction there, type 25, and the even to the left, type 24;
    // seven distances give ELBE 1 to ELBE 14.
    for (double nm : {19.2, 20.4, 27.0, 29.5, 32.0, 35.0, 38.5}) {
        const auto [p, course] = alongRoute(fairway, nm);
        aton("ELBE " + std::to_string(buoy), moved(p, course + 90, 0.35), 25, false);
        aton("ELBE " + std::to_string(buoy + 1), moved(p, course - 90, 0.35), 24, false);
        buoy += 2;
    }
    // This 26-character name is longer than 20, so encodeAton adds the name extension.
    aton("WRECK ALPHA (VIRTUAL MARK)", {54.030, 7.950}, 28, true);  // name extension
    aton("TSS ELBE APPROACH W", {54.010, 7.700}, 29, true);
    (void)fairwayNm;

    // AIS-SART under test on a ship of the anchorage
    {
        Station sart;
        // A SART shares message 1 with Class A in report(), but with speed 0, course not available
        // and heading 511.
        sart.kind = StationKind::Sart;
        sart.mmsi = 970'211'042U;
        sart.navStatus = 15;  // test
        sart.route = {{54.041, 7.968}};
        sart.text = "SART TEST";
        // one test, as a crew checks its SART: two minutes on the air from minute nine
        sart.textPeriodSeconds = 60;
        sart.textFirstSeconds = 9 * 60;
        sart.activeFromMs = 9 * 60'000;
        sart.activeUntilMs = 11 * 60'000;
        usedMmsi_.push_back(sart.mmsi);
        stations_.push_back(sart);
    }

    // SAR helicopter searching south of Helgoland
    {
        Station sar;
        sar.kind = StationKind::SarAircraft;
        sar.mmsi = 111'211'601U;
        sar.altitude = 150;
        sar.route = {{54.115, 7.920}, {54.115, 7.980}, {54.145, 7.980}, {54.145, 7.920}, {54.115, 7.920}};
        // A circular route wraps along its length with fmod instead of turning back; the last
        // waypoint repeats the first so the loop closes.
        sar.circular = true;
        sar.speedKnots = 40;
        usedMmsi_.push_back(sar.mmsi);
        stations_.push_back(sar);
    }
}

// The own ship lies at anchor north-west of Elbe 1 with the other waiting ships; little moves.
void Scenario::buildAnchorage() {
    // The own ship lies fixed on a one-point route with speed 0.
    own_ = vessel(70, 0, {{54.040, 8.010}}, 0, false);
    own_.mmsi = ownMmsi_;
    own_.navStatus = 1;
    std::vector<std::string> usedNames;
    for (int i = 0; i < 18; ++i) {
        const Profile& p = std::array<const Profile*, 4>{&kTanker, &kBulk, &kCargo, &kContainer}[static_cast<std::size_t>(i % 4)][0];
        const GeoPoint at{54.040 + uniform(-0.025, 0.025), 7.990 + uniform(-0.08, 0.08)};
        Station s = vessel(p.shipType, 0, {at}, 0, false);
        withProfile(s, p);
        s.name = uniqueName(usedNames, kNameFirst, pick(24), kNameSecond[static_cast<std::size_t>(pick(24))], i);
        s.navStatus = 1;
        s.destination = i % 3 == 0 ? "HAMBURG" : "WAITING ORDERS";
        s.etaHours = 6 + i * 2;
        s.headingOffset = 250 + uniform(-10, 10);
        stations_.push_back(s);
    }
    // Two cargo ships pass on a three-point fairway, 4 nm and 14 nm along it; the second one runs
    // outbound.
    const std::vector<GeoPoint> fairway{{54.000, 7.600}, {54.000, 8.110}, {53.995, 8.300}};
    for (int i = 0; i < 2; ++i) {
        Station s = vessel(kCargo.shipType, 11.0, fairway, 4.0 + 10.0 * i, i == 1);
        withProfile(s, kCargo);
        s.name = uniqueName(usedNames, kNameFirst, pick(24), kNameSecond[static_cast<std::size_t>(pick(24))], 30 + i);
        s.destination = i == 0 ? "HAMBURG" : "ROTTERDAM";
        s.etaHours = 5;
        s.lateralNm = 0.15;
        s.dwellSeconds = 3600;
        stations_.push_back(s);
    }
    Station base;
    base.kind = StationKind::BaseStation;
    // This base station has no text or text period, so it sends only position reports.
    base.mmsi = 2'111'250U;
    base.route = {{54.1822, 7.8855}};
    stations_.push_back(base);
    std::uint32_t atonMmsi = 992'111'101U;
    for (const auto& [name, at, type] : std::vector<std::tuple<std::string, GeoPoint, int>>{
             {"ELBE 1 LIGHT VESSEL", {54.001, 8.110}, 31}, {"ANCHORAGE NW", {54.070, 7.900}, 20}}) {
        Station s;
        s.kind = StationKind::Aton;
        s.mmsi = atonMmsi++;
        s.name = name;
        s.route = {at};
        s.aidType = type;
        stations_.push_back(s);
    }
    // The yacht has no call sign and starts at the beginning of its route; its MMSI comes from
    // newMmsi, unlike the fixed ones above.
    Station yacht;
    yacht.kind = StationKind::ClassB;
    yacht.mmsi = newMmsi(211);
    yacht.name = "SKADI";
    yacht.shipType = 36;
    yacht.dimensions = {9, 3, 2, 2};
    yacht.route = {{54.170, 7.950}, {54.080, 8.300}};
    yacht.speedKnots = 5.5;
    stations_.push_back(yacht);
}

// The Dover Strait: both lanes of the traffic separation scheme full, the cross-channel ferries,
// the Downs anchorage, fishing vessels and yachts; more stations than the viewer's 500 slots.
void Scenario::buildStrait() {
    const std::vector<GeoPoint> southWest{{51.300, 1.850}, {51.050, 1.450}, {50.850, 1.050}, {50.650, 0.600}};
    const std::vector<GeoPoint> northEast{{50.700, 0.650}, {50.900, 1.150}, {51.050, 1.600}, {51.250, 2.050}};
    const std::vector<GeoPoint> ferryRoute{{51.105, 1.345}, {51.060, 1.550}, {50.980, 1.845}};
    std::vector<std::string> usedNames;
    const std::array<const Profile*, 5> profiles{&kContainer, &kCargo, &kTanker, &kBulk, &kCarCarrier};
    int n = 0;
    // A random profile, a speed within its range, a random start anywhere on the lane, and a
    // lateral offset of ±1 nm that spreads ships across the lane's width. The counter n is shared
    // by every group, so name suffixes stay distinct.
    auto laneShip = [&](const std::vector<GeoPoint>& lane, const char* destination) {
        const Profile& p = *profiles[static_cast<std::size_t>(pick(5))];
        Station s = vessel(p.shipType, uniform(p.minKnots, p.maxKnots), lane, uniform(0, routeNm(lane)), false);
        withProfile(s, p);
        s.name = uniqueName(usedNames, kNameFirst, pick(24), kNameSecond[static_cast<std::size_t>(pick(24))], ++n);
        s.destination = destination;
        s.etaHours = 6 + pick(48);
        s.lateralNm = uniform(-1.0, 1.0);
        s.headingOffset = uniform(-2, 2);
        stations_.push_back(s);
    };
    // Own ship in the north-east lane, 20 nm along it at 13 knots.
    own_ = vessel(70, 13.0, northEast, 20.0, false);
    own_.mmsi = ownMmsi_;
    // In all 260 lane ships, 12 ferries, 40 at anchor, 40 fishing vessels, 150 yachts, 20 marks
    // and 3 base stations: 525 stations.
    for (int i = 0; i < 130; ++i) laneShip(southWest, i % 2 == 0 ? "LE HAVRE" : "SOUTHAMPTON");
    for (int i = 0; i < 130; ++i) laneShip(northEast, i % 2 == 0 ? "ROTTERDAM" : "HAMBURG");
    for (int i = 0; i < 12; ++i) {
        Station s = vessel(kFerry.shipType, uniform(kFerry.minKnots, kFerry.maxKnots), ferryRoute,
                           uniform(0, routeNm(ferryRoute)), i % 2 == 1);
        withProfile(s, kFerry);
        s.name = uniqueName(usedNames, kNameFirst, pick(24), "FERRY", ++n);
        s.destination = i % 2 == 0 ? "CALAIS" : "DOVER";
        s.etaHours = 1;
        s.lateralNm = 0.3;
        s.dwellSeconds = 1200;
        stations_.push_back(s);
    }
    for (int i = 0; i < 40; ++i) {
        const Profile& p = *profiles[static_cast<std::size_t>(pick(5))];
        Station s = vessel(p.shipType, 0, {{51.220 + uniform(-0.03, 0.03), 1.470 + uniform(-0.03, 0.05)}}, 0, false);
        withProfile(s, p);
        s.name = uniqueName(usedNames, kNameFirst, pick(24), kNameSecond[static_cast<std::size_t>(pick(24))], ++n);
        s.navStatus = 1;
        s.destination = "DOWNS ANCHORAGE";
        s.etaHours = 12;
        s.headingOffset = 30 + uniform(-10, 10);
        stations_.push_back(s);
    }
    for (int i = 0; i < 40; ++i) {
        const GeoPoint a{50.960 + uniform(0, 0.12), 1.460 + uniform(0, 0.28)};
        // Each fishing leg runs 1 nm on a course within 60° either side of north.
        const GeoPoint b = moved(a, uniform(-60, 60), 1.0);
        Station s = vessel(kFishing.shipType, uniform(kFishing.minKnots, kFishing.maxKnots), {a, b}, 0, false);
        withProfile(s, kFishing);
        s.name = uniqueName(usedNames, kCutterNames, pick(16), nullptr, ++n);
        s.navStatus = 7;
        s.destination = i % 2 == 0 ? "BOULOGNE" : "DOVER";
        s.etaHours = 8;
        stations_.push_back(s);
    }
    for (int i = 0; i < 150; ++i) {
        const GeoPoint a{50.960 + uniform(0, 0.12), 1.460 + uniform(0, 0.28)};
        const GeoPoint b = moved(a, uniform(-60, 60), uniform(2, 5));
        Station s;
        s.kind = StationKind::ClassB;
        // MIDs 235 and 227 alternate.
        s.mmsi = newMmsi(i % 2 == 0 ? 235 : 227);
        s.name = uniqueName(usedNames, kYachtNames, pick(16), nullptr, ++n);
        s.callSign = "MY" + std::to_string(1000 + pick(8999));
        s.shipType = i % 3 == 0 ? 37 : 36;
        s.dimensions = {9, 3, 2, 2};
        s.route = {a, b};
        s.speedKnots = uniform(4, 8);
        stations_.push_back(s);
    }
    std::uint32_t atonMmsi = 992'351'001U;
    for (int i = 0; i < 20; ++i) {
        // Lanes alternate with i, at 3, 6, up to 30 nm along (i / 2 steps). Each mark lies 1.6 nm
        // to the left of its lane's direction; every fourth is type 29, and every fifth is
        // virtual.
        const auto [p, course] = alongRoute(i % 2 == 0 ? southWest : northEast, 3.0 + 3.0 * (i / 2));
        Station s;
        s.kind = StationKind::Aton;
        s.mmsi = atonMmsi++;
        s.name = "TSS MARK " + std::to_string(i + 1);
        s.route = {moved(p, course - 90, 1.6)};
        s.aidType = i % 4 == 0 ? 29 : 30;
        s.virtualAid = i % 5 == 0;
        stations_.push_back(s);
    }
    // Three fixed base stations, none with text, so each sends only message 4 every 10 s.
    for (const auto& [mmsi, at] : std::vector<std::pair<std::uint32_t, GeoPoint>>{
             {2'320'001U, {51.128, 1.322}}, {2'275'001U, {50.970, 1.870}}, {2'275'002U, {50.872, 1.585}}}) {
        Station s;
        s.kind = StationKind::BaseStation;
        s.mmsi = mmsi;
        s.route = {at};
        stations_.push_back(s);
    }
}

// Gives every station its first report times, so that not all stations send at time 0.
void Scenario::schedule() {
    for (Station& s : stations_) {
        const std::int64_t interval = positionInterval(s, 0);
        s.nextPosition = static_cast<std::int64_t>(uniform(0, static_cast<double>(std::min<std::int64_t>(interval, 30'000))));
        if (interval > 30'000) s.nextPosition = static_cast<std::int64_t>(uniform(0, static_cast<double>(interval)));
        s.nextStatic = static_cast<std::int64_t>(uniform(2'000, kFirstStaticWithinMs));
        s.nextText = s.textPeriodSeconds > 0 ? 30'000 + static_cast<std::int64_t>(uniform(0, 60'000)) : 0;
        if (s.textFirstSeconds >= 0) s.nextText = static_cast<std::int64_t>(s.textFirstSeconds) * 1000;
        // A station that comes on later starts reporting exactly then, and not before for its text
        // either.
        if (s.activeFromMs > 0) {
            s.nextPosition = s.activeFromMs;
            s.nextText = std::max(s.nextText, s.activeFromMs);
        }
    }
}

// Returns the first station with silentFromMs set, or 0 when there is none; silentFromMs() returns
// -1 in that case.
std::uint32_t Scenario::silentMmsi() const {
    for (const Station& s : stations_)
        if (s.silentFromMs >= 0) return s.mmsi;
    return 0;
}

std::int64_t Scenario::silentFromMs() const {
    for (const Station& s : stations_)
        if (s.silentFromMs >= 0) return s.silentFromMs;
    return -1;
}

// Returns the first station marked collisionCourse, or 0.
std::uint32_t Scenario::collisionMmsi() const {
    for (const Station& s : stations_)
        if (s.collisionCourse) return s.mmsi;
    return 0;
}

// ---- motion --------------------------------------------------------------------------------

StationMotion Scenario::motionAt(const Station& s, std::int64_t scenarioMs) const {
    StationMotion m;
    // An empty route returns a StationMotion left as default-built.
    if (s.route.empty()) return m;
    const double length = routeNm(s.route);
    // A fixed station keeps the speed StationMotion starts with, and its course comes from
    // headingOffset.
    if (s.route.size() < 2 || s.speedKnots <= 0 || length <= 0) {
        m.position = s.route.front();
        m.courseDeg = normalizeDeg(s.headingOffset);
        return m;
    }
    const double seconds = static_cast<double>(scenarioMs) / 1000.0;
    const double nmPerSecond = s.speedKnots / 3600.0;
    double along = 0;
    bool forward = true;
    bool still = false;
    if (s.circular) {
        along = std::fmod(s.startNm + nmPerSecond * seconds, length);
    } else {
        // For a 10 nm route at 10 kn, leg is 3600 s, and a cycle is out, a dwell, back and a
        // dwell.
        const double leg = length / nmPerSecond;  // seconds from one end to the other
        const double cycle = 2 * leg + 2 * s.dwellSeconds;
        // startNm counts from the first waypoint in both directions. Backwards, length 10, 10 kn,
        // dwell 1800, startNm 4: start = 3600 + 1800 + 2160 = 7560, and at time 0 along comes out
        // as 10 − 6 = 4.
        const double start = s.backwards ? leg + s.dwellSeconds + (length - s.startNm) / nmPerSecond : s.startNm / nmPerSecond;
        const double phase = std::fmod(start + seconds, cycle);
        // Four phases: outward, waiting at the end, back, waiting at the start. A waiting ship has
        // speed 0 and no turn.
        if (phase < leg) {
            along = nmPerSecond * phase;
        } else if (phase < leg + s.dwellSeconds) {
            along = length;
            still = true;
        } else if (phase < 2 * leg + s.dwellSeconds) {
            along = length - nmPerSecond * (phase - leg - s.dwellSeconds);
            forward = false;
        } else {
            along = 0;
            forward = false;
            still = true;
        }
    }
    const auto [p, legCourseDeg] = alongRoute(s.route, along);
    // On the way back the leg's course is reversed.
    m.courseDeg = forward ? legCourseDeg : normalizeDeg(legCourseDeg + 180.0);
    m.speedKnots = still ? 0.0 : s.speedKnots;
    // A course change at a waypoint is spread over the end of one leg and the start of the next:
    // the ship swings steadily from the old course to the new one.
    double at = 0;
    // Finds the interior waypoint whose turn zone holds the current position; at is the distance
    // from the first waypoint to waypoint k.
    for (std::size_t k = 1; !still && k + 1 < s.route.size(); ++k) {
        const double legIn = legNm(s.route[k - 1], s.route[k]);
        const double legOut = legNm(s.route[k], s.route[k + 1]);
        at += legIn;
        // The zone is at most 0.25 nm and at most half of either leg, so the zones of neighbouring
        // waypoints never overlap.
        const double zone = std::min({kTurnZoneNm, legIn / 2, legOut / 2});
        if (zone <= 0 || std::fabs(along - at) >= zone) continue;
        const double in = legCourse(s.route[k - 1], s.route[k]);
        // remainder picks the shorter way round: from 350° to 10° the change is +20°, not −340°.
        const double change = std::remainder(legCourse(s.route[k], s.route[k + 1]) - in, 360.0);
        const double done = (along - (at - zone)) / (2 * zone);  // share of the turn, going forwards
        // Degrees per minute over 2 × zone nm at the ship's speed: 20° over 0.5 nm at 12 kn gives
        // 20 × 12 / 30 = 8 °/min.
        const double rate = change * s.speedKnots / (2 * zone * 60.0);
        m.courseDeg = normalizeDeg(in + done * change + (forward ? 0.0 : 180.0));
        // Sailing the route backwards reverses the sense of the turn.
        m.turnDegPerMinute = forward ? rate : -rate;
        break;
    }
    // The offset goes to the right of the blended course, so ships going opposite ways on one
    // route keep apart, turns included.
    m.position = s.lateralNm != 0 ? moved(p, m.courseDeg + 90.0, s.lateralNm) : p;
    return m;
}

// ---- reporting -----------------------------------------------------------------------------

std::int64_t Scenario::positionInterval(const Station& s, std::int64_t atMs) const {
    switch (s.kind) {
    case StationKind::ClassA: {
        const StationMotion m = motionAt(s, atMs);
        const double sog = m.speedKnots;
        const bool turning = std::fabs(m.turnDegPerMinute) >= 1.0;
        // At anchor or moored at 3 knots or less: 3 minutes. Otherwise 12 kn gives 10 s, 12 kn
        // while turning at 1 °/min or more gives 3.333 s, and 16 kn while turning gives 2 s.
        if ((s.navStatus == 1 || s.navStatus == 5) && sog <= 3) return 180'000;
        if (sog > 23) return 2'000;
        if (sog > 14) return turning ? 2'000 : 6'000;
        return turning ? 3'333 : 10'000;
    }
    case StationKind::ClassB:
        // A Class B unit reports every 30 s above 2 knots, otherwise every 3 minutes.
        return motionAt(s, atMs).speedKnots > 2 ? 30'000 : 180'000;
    case StationKind::BaseStation:
    case StationKind::SarAircraft:
        return 10'000;
    case StationKind::Aton:
        return 180'000;
    case StationKind::Sart:
    case StationKind::MobDevice:
        return 60'000;
    }
    return 10'000;
}

// The MMSI in the high half and the time in the low half form the key, so the same station and
// moment always get the same value within ±amplitude.
double Scenario::jitter(std::uint32_t mmsi, std::int64_t atMs, double amplitude) const {
    return amplitude * unitNoise((static_cast<std::uint64_t>(mmsi) << 32) ^ static_cast<std::uint64_t>(atMs));
}

void Scenario::transmit(std::vector<ScenarioMessage>& out, std::int64_t atMs, const Station& s, int type,
                    const BitWriter& bits, std::vector<IntendedValue> intended, const SentenceIo& io, bool sameChannel) {
    ScenarioMessage m;
    m.atMs = atMs;
    m.mmsi = s.mmsi;
    m.type = type;
    // Stepping the counter back gives this message the channel of the one just sent.
    if (sameChannel) --channel_;
    const char channel = (channel_++ % 2) == 0 ? 'A' : 'B';
    const auto bodies = encapsulate(bits, "AIVDM", channel, sequenceId_);
    // The sequential id advances only for messages that take several sentences, as only those
    // carry it.
    if (bodies.size() > 1) sequenceId_ = (sequenceId_ + 1) % 10;
    for (const std::string& b : bodies) m.sentences.push_back(io.checksummed(b));
    // Type and MMSI come first among the intended values of every message.
    intended.insert(intended.begin(), {{"type", std::int64_t{type}}, {"mmsi", std::int64_t{s.mmsi}}});
    m.intended = std::move(intended);
    out.push_back(std::move(m));
}

void Scenario::report(Station& s, std::int64_t atMs, std::vector<ScenarioMessage>& out, const SentenceIo& io) {
    const StationMotion m = motionAt(s, atMs);
    // The UTC second of the report time, measured from the start time latched in advance().
    const int second = utcFromUnix(startUnix_ + atMs / 1000).second;
    const bool moving = m.speedKnots > 0;
    // Speed wanders by ±0.15 kn (never below 0) and course by ±0.6°; atMs + 1 gives the course a
    // different noise key.
    const double sog = moving ? std::max(0.0, m.speedKnots + jitter(s.mmsi, atMs, 0.15)) : 0.0;
    const double cog = moving ? normalizeDeg(m.courseDeg + jitter(s.mmsi, atMs + 1, 0.6)) : normalizeDeg(s.headingOffset);
    // Heading is the course plus the station's offset, rounded; % 360 turns 359.6, which rounds to
    // 360, into 0.
    const int heading = static_cast<int>(std::lround(moving ? normalizeDeg(m.courseDeg + s.headingOffset)
                                                             : normalizeDeg(s.headingOffset))) % 360;
    std::vector<IntendedValue> v;
    switch (s.kind) {
    case StationKind::ClassA:
    case StationKind::Sart:
    case StationKind::MobDevice: {
        PositionReport r;
        r.mmsi = s.mmsi;
        r.navStatus = s.navStatus;
        // Only Class A sends its real rate of turn, speed, course and heading; SART and MOB send
        // 0, 0, 360 and 511.
        r.rateOfTurn = s.kind == StationKind::ClassA ? rotField(m.turnDegPerMinute) : 0;
        r.sogKnots = s.kind == StationKind::ClassA ? sog : 0.0;
        r.longitude = m.position.longitude;
        r.latitude = m.position.latitude;
        r.cogDegrees = s.kind == StationKind::ClassA ? cog : 360.0;
        r.heading = s.kind == StationKind::ClassA ? heading : 511;
        r.utcSecond = second;
        // The intended course stays 360 when not available and is otherwise rounded as cogField
        // does.
        v = {{"status", std::int64_t{r.navStatus}}, {"speed", quantTenth(r.sogKnots)}, {"accuracy", true},
             {"course", r.cogDegrees >= 360 ? 360.0 : quantCourse(r.cogDegrees)}, {"heading", std::int64_t{r.heading}},
             {"second", std::int64_t{second}}};
        addPosition(v, r.longitude, r.latitude);
        transmit(out, atMs, s, 1, encodePosition(r), std::move(v), io);
        break;
    }
    case StationKind::ClassB: {
        ClassBPosition r;
        r.mmsi = s.mmsi;
        r.sogKnots = sog;
        r.longitude = m.position.longitude;
        r.latitude = m.position.latitude;
        r.cogDegrees = cog;
        r.heading = heading;
        r.utcSecond = second;
        v = {{"speed", quantTenth(sog)}, {"course", quantCourse(cog)}, {"heading", std::int64_t{heading}},
             {"second", std::int64_t{second}}, {"cs", true}, {"dsc", true}, {"msg22", true}};
        addPosition(v, r.longitude, r.latitude);
        transmit(out, atMs, s, 18, encodeClassBPosition(r), std::move(v), io);
        break;
    }
    case StationKind::BaseStation: {
        // A base station sends the full UTC date and time of the report, not only the second.
        const UtcStamp t = utcFromUnix(startUnix_ + atMs / 1000);
        BaseStationReport r;
        r.mmsi = s.mmsi;
        r.year = t.year;
        r.month = t.month;
        r.day = t.day;
        r.hour = t.hour;
        r.minute = t.minute;
        r.second = t.second;
        r.longitude = m.position.longitude;
        r.latitude = m.position.latitude;
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02dZ", t.year, t.month, t.day, t.hour, t.minute,
                      t.second);
        v = {{"timestamp", std::string(stamp)}, {"epfd", std::int64_t{7}}};
        addPosition(v, r.longitude, r.latitude);
        transmit(out, atMs, s, 4, encodeBaseStation(r), std::move(v), io);
        break;
    }
    case StationKind::Aton: {
        AtonReport r;
        r.mmsi = s.mmsi;
        r.aidType = s.aidType;
        r.name = s.name;
        r.longitude = m.position.longitude;
        r.latitude = m.position.latitude;
        r.utcSecond = second;
        r.virtualAid = s.virtualAid;
        // The intended name is cut at 34 characters, what the name field and its extension carry
        // together.
        v = {{"aid_type", std::int64_t{s.aidType}}, {"name", sixBitText(s.name, 34)}, {"virtual_aid", s.virtualAid},
             {"off_position", false}, {"second", std::int64_t{second}}, {"epfd", std::int64_t{7}}};
        addPosition(v, r.longitude, r.latitude);
        transmit(out, atMs, s, 21, encodeAton(r), std::move(v), io);
        break;
    }
    case StationKind::SarAircraft: {
        SarAircraftReport r;
        r.mmsi = s.mmsi;
        r.altitude = s.altitude;
        // The SAR aircraft's speed is sent in whole knots, rounded, to match its message 9 field.
        r.sogKnots = static_cast<int>(std::lround(m.speedKnots));
        r.longitude = m.position.longitude;
        r.latitude = m.position.latitude;
        r.cogDegrees = m.courseDeg;
        r.utcSecond = second;
        v = {{"alt", std::int64_t{r.altitude}}, {"speed", std::int64_t{r.sogKnots}}, {"course", quantCourse(r.cogDegrees)},
             {"second", std::int64_t{second}}};
        addPosition(v, r.longitude, r.latitude);
        transmit(out, atMs, s, 9, encodeSarAircraft(r), std::move(v), io);
        break;
    }
    }
}

void Scenario::reportStatic(const Station& s, std::int64_t atMs, std::vector<ScenarioMessage>& out, const SentenceIo& io) {
    if (s.kind == StationKind::ClassA) {
        // The ETA is etaHours after the scenario start. etaHours 0 sends the not-available values
        // (month and day 0, hour 24, minute 60) and leaves "eta" out of the intended values.
        const UtcStamp eta = utcFromUnix(startUnix_ + static_cast<std::int64_t>(s.etaHours) * 3600);
        StaticVoyageData d;
        d.mmsi = s.mmsi;
        d.imo = s.imo;
        d.callSign = s.callSign;
        d.name = s.name;
        d.shipType = s.shipType;
        d.dimensions = s.dimensions;
        d.draught = s.draught;
        d.destination = s.destination;
        const bool withEta = s.etaHours > 0;
        d.etaMonth = withEta ? eta.month : 0;
        d.etaDay = withEta ? eta.day : 0;
        d.etaHour = withEta ? eta.hour : 24;
        d.etaMinute = withEta ? eta.minute : 60;
        std::vector<IntendedValue> v{{"imo", std::int64_t{d.imo}},
                                     {"callsign", sixBitText(d.callSign, 7)},
                                     {"shipname", sixBitText(d.name, 20)},
                                     {"shiptype", std::int64_t{d.shipType}},
                                     {"draught", quantTenth(d.draught)},
                                     {"destination", sixBitText(d.destination, 20)},
                                     {"epfd", std::int64_t{1}}};
        if (withEta) {
            char text[24];
            // The ETA text reads as month-day, then hour and minute, e.g. "03-14T16:30Z".
            std::snprintf(text, sizeof text, "%02d-%02dT%02d:%02dZ", d.etaMonth, d.etaDay, d.etaHour, d.etaMinute);
            v.push_back({"eta", std::string(text)});
        }
        addDimensions(v, d.dimensions);
        transmit(out, atMs, s, 5, encodeStaticVoyage(d), std::move(v), io);
    } else if (s.kind == StationKind::ClassB) {
        ClassBStatic d;
        d.mmsi = s.mmsi;
        d.name = s.name;
        d.shipType = s.shipType;
        d.vendor = "CVN";
        d.unitModel = 2;
        // The last six digits of the MMSI, at most 999,999, fit the 20-bit serial field.
        d.serial = s.mmsi % 1'000'000U;
        d.callSign = s.callSign;
        d.dimensions = s.dimensions;
        transmit(out, atMs, s, 24, encodeClassBStaticA(d), {{"shipname", sixBitText(d.name, 20)}}, io);
        // the vendor ID as seven characters, the unit model and serial number in the last four
        std::string vendor = sixBitText(d.vendor, 3);
        // The 4-bit model sits above the 20-bit serial. Each six-bit group below becomes a
        // character: values under 32 get 64 added, the rest stay as they are.
        const std::uint32_t unit = (static_cast<std::uint32_t>(d.unitModel) << 20U) | d.serial;
        for (int k = 0; k < 4; ++k) {
            const auto c = static_cast<char>((unit >> (18 - 6 * k)) & 63U);
            vendor.push_back(c < 32 ? static_cast<char>(c + 64) : c);
        }
        // A six-bit 0 decodes as '@' and ends the text; when there is none, find returns npos and
        // the length is kept.
        vendor.resize(std::min(vendor.size(), vendor.find('@')));  // '@' ends a text
        std::vector<IntendedValue> v{{"shiptype", std::int64_t{d.shipType}},
                                     {"vendorid", sixBitText(vendor, 7)},
                                     {"model", std::int64_t{d.unitModel}},
                                     {"serial", std::int64_t{d.serial}},
                                     {"callsign", sixBitText(d.callSign, 7)}};
        addDimensions(v, d.dimensions);
        // both parts on one channel: receivers pair them per channel
        transmit(out, atMs, s, 24, encodeClassBStaticB(d), std::move(v), io, true);
    }
}

void Scenario::reportText(Station& s, std::int64_t atMs, std::vector<ScenarioMessage>& out, const SentenceIo& io) {
    // Addressed messages cycle sequence numbers 0 to 3 across all stations of the scenario.
    if (s.textToOwnShip) {
        const int sequence = safetySequence_;
        safetySequence_ = (safetySequence_ + 1) % 4;
        transmit(out, atMs, s, 12, encodeAddressedSafety(s.mmsi, ownMmsi_, sequence, s.text),
             {{"seqno", std::int64_t{sequence}}, {"dest_mmsi", std::int64_t{ownMmsi_}}, {"text", sixBitText(s.text, 156)}},
             io);
    } else {
        transmit(out, atMs, s, 14, encodeBroadcastSafety(s.mmsi, s.text), {{"text", sixBitText(s.text, 161)}}, io);
    }
}

// The start time is latched on the first call; later calls ignore startUnixSeconds.
std::vector<ScenarioMessage> Scenario::advance(std::int64_t scenarioMs, std::int64_t startUnixSeconds, const SentenceIo& io) {
    if (startUnix_ < 0) startUnix_ = startUnixSeconds;
    std::vector<ScenarioMessage> out;
    for (Station& s : stations_) {
        // a station off the air sends nothing; its schedule starts when it comes on
        if (scenarioMs < s.activeFromMs) continue;
        // A station with an end time sends nothing at or after it: its schedule stops one
        // millisecond before.
        const std::int64_t upTo = s.activeUntilMs > 0 ? std::min(scenarioMs, s.activeUntilMs - 1) : scenarioMs;
        advanceStation(s, upTo, out, io);
    }
    // stable_sort keeps each station's own order for equal times, such as message 24 parts A and B
    // sent at the same moment.
    std::stable_sort(out.begin(), out.end(), [](const ScenarioMessage& a, const ScenarioMessage& b) { return a.atMs < b.atMs; });
    return out;
}

void Scenario::advanceStation(Station& s, std::int64_t scenarioMs, std::vector<ScenarioMessage>& out, const SentenceIo& io) {
    // a clock that jumped far ahead resumes the schedule instead of sending the backlog
    const std::int64_t interval = positionInterval(s, scenarioMs);
    // A station more than four intervals behind restarts at now: at 10 s intervals and 60 s behind
    // it sends one report instead of six.
    if (scenarioMs - s.nextPosition > 4 * interval) s.nextPosition = scenarioMs;
    // a transponder fallen silent sends nothing while its ship sails on
    auto silent = [&s](std::int64_t atMs) { return s.silentFromMs >= 0 && atMs >= s.silentFromMs; };
    while (s.nextPosition <= scenarioMs) {
        // Silent stations still step their schedule, so no backlog builds up while they are quiet.
        if (!silent(s.nextPosition)) report(s, s.nextPosition, out, io);
        s.nextPosition += positionInterval(s, s.nextPosition);
    }
    // Only Class A and Class B stations send static data, every kClassAStaticMs.
    if (s.kind == StationKind::ClassA || s.kind == StationKind::ClassB) {
        if (scenarioMs - s.nextStatic > 4 * kClassAStaticMs) s.nextStatic = scenarioMs;
        while (s.nextStatic <= scenarioMs) {
            if (!silent(s.nextStatic)) reportStatic(s, s.nextStatic, out, io);
            s.nextStatic += kClassAStaticMs;
        }
    }
    if (s.textPeriodSeconds > 0) {
        const std::int64_t period = static_cast<std::int64_t>(s.textPeriodSeconds) * 1000;
        // The same catch-up rule as for positions, measured in text periods.
        if (scenarioMs - s.nextText > 4 * period) s.nextText = scenarioMs;
        while (s.nextText <= scenarioMs) {
            if (!silent(s.nextText)) reportText(s, s.nextText, out, io);
            s.nextText += period;
        }
    }
}

}  // namespace corvane::sim
