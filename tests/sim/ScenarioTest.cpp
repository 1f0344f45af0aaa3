// Traffic scenarios of the simulator: what they send decodes with gpsd's gpsdecode to the values
// they meant, at the rates of each station's class, with ships on water in our own chart; the
// command line's --dump gives the same sentences every time.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "chart/ByteSource.h"
#include "Scenario.h"
#include "chart/SeaChartFile.h"
#include "SimNmea.h"

namespace corvane::sim {
namespace {

// Steps the scenario in one-second ticks from 0 to seconds × 1000 inclusive, so 3600 seconds means
// 3601 calls to advance. Each run uses the same own MMSI 244123456 and the same base time, so the
// output depends only on the name and the seed.
std::vector<ScenarioMessage> runScenario(const std::string& name, std::uint32_t seed, std::int64_t seconds) {
    SentenceIo io;
    auto scenario = Scenario::make(name, seed, 244123456);
    std::vector<ScenarioMessage> all;
    // The bound is inclusive, so the last tick at exactly seconds × 1000 ms is also collected.
    for (std::int64_t ms = 0; ms <= seconds * 1000; ms += 1000) {
        auto part = scenario->advance(ms, 1781517600, io);
        // The messages of each tick are appended in the order advance returns them. Move iterators
        // take over their sentence strings instead of copying them.
        all.insert(all.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
    }
    return all;
}

// gpsdecode's JSON objects for a feed, one per message.
std::vector<QJsonObject> gpsdecode(const QString& program, const std::vector<ScenarioMessage>& messages, QString& error) {
    // The temporary folder and the feed file in it are removed when the function returns, which is
    // after gpsdecode has finished reading them.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("feed.nmea"));
    {
        // Kept in its own block so the file is closed, and everything written to it is on disk,
        // before gpsdecode opens it as standard input.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) {
            error = QStringLiteral("cannot write ") + path;
            return {};
        }
        // Every sentence of every message is written as it is, back to back, with nothing added
        // between them, in the order of the feed.
        for (const ScenarioMessage& m : messages)
            for (const std::string& s : m.sentences) f.write(s.data(), static_cast<qint64>(s.size()));
    }
    QProcess p;
    p.setStandardInputFile(path);
    p.start(program, {});
    // A ten-minute limit. A timeout or a crash sets error and returns an empty list, and the
    // caller's assertion on error reports it.
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit) {
        error = QStringLiteral("gpsdecode did not finish");
        return {};
    }
    std::vector<QJsonObject> out;
    // Each non-blank output line gives one object. A line that is not a JSON object still yields
    // an empty object, so the count stays aligned with the messages, and its values are then
    // reported as missing.
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        if (line.trimmed().isEmpty()) continue;
        out.push_back(QJsonDocument::fromJson(line).object());
    }
    return out;
}

// What is wrong with one decoded value, or empty.
std::string mismatch(const IntendedValue& want, const QJsonObject& got) {
    // An absent key is reported as missing before any comparison of types.
    const QJsonValue v = got.value(QString::fromStdString(want.key));
    if (v.isUndefined()) return want.key + " missing";
    // The comparison depends on the alternative in want.value. Strings must match exactly, and a
    // non-string JSON value reads as '' here. Bools must be JSON bools. Doubles may differ by less
    // than 1.5e-6: rounding to six decimals moves a value by at most 5e-7, which stays below the
    // step of 1/600000 ≈ 1.67e-6 degree.
    return std::visit(
        [&](const auto& w) -> std::string {
            using T = std::decay_t<decltype(w)>;
            if constexpr (std::is_same_v<T, std::string>) {
                const std::string g = v.toString().toStdString();
                return g == w ? std::string() : want.key + ": '" + g + "' instead of '" + w + "'";
            } else if constexpr (std::is_same_v<T, bool>) {
                return v.isBool() && v.toBool() == w ? std::string() : want.key + " differs";
            } else if constexpr (std::is_same_v<T, double>) {
                // gpsd prints positions with 6 decimals, the message carries 1/600000 degree
                return v.isDouble() && std::fabs(v.toDouble() - w) < 1.5e-6
                           ? std::string()
                           : want.key + ": " + std::to_string(v.toDouble()) + " instead of " + std::to_string(w);
            } else {
                // This branch holds the remaining alternative, the integer one. The JSON number is
                // truncated toward zero before comparing, so 12.9 would match 12.
                return v.isDouble() && static_cast<std::int64_t>(v.toDouble()) == w
                           ? std::string()
                           : want.key + ": " + std::to_string(v.toDouble()) + " instead of " + std::to_string(w);
            }
        },
        want.value);
}

// One decode run: the scenario name and how many simulated seconds to generate.
struct DecodeCase {
    const char* scenario;
    std::int64_t seconds;
};

class ScenarioDecode : public ::testing::TestWithParam<DecodeCase> {};

// Skipped rather than failed on machines without gpsdecode on the PATH.
TEST_P(ScenarioDecode, GpsdecodeReadsWhatTheScenarioMeant) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("gpsdecode"));
    if (program.isEmpty()) GTEST_SKIP() << "gpsdecode (package gpsd-clients) is not installed";
    auto messages = runScenario(GetParam().scenario, 1, GetParam().seconds);
    ASSERT_FALSE(messages.empty());
    QString error;
    const auto decoded = gpsdecode(program, messages, error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // gpsd reports a message 24 once its part B has come, with the values of both parts
    std::vector<const ScenarioMessage*> expected;
    // Holds the values of the latest part A for each MMSI, waiting for the part B that follows it.
    std::map<std::uint32_t, std::vector<IntendedValue>> partA;
    // Iterates by non-const reference because the intended values of each part B are extended in
    // place.
    for (ScenarioMessage& m : messages) {
        // A part A is recognised only by carrying exactly three intended values. It is held back
        // from the expected list, because gpsdecode prints no line of its own for it.
        if (m.type == 24 && m.intended.size() == 3) {  // type, MMSI, name
            partA[m.mmsi] = m.intended;
            continue;
        }
        // A part B without an earlier part A finds an empty entry here, so nothing is added to it.
        if (m.type == 24) m.intended.insert(m.intended.end(), partA[m.mmsi].begin(), partA[m.mmsi].end());
        // The pointers stay valid because messages is not resized after this loop.
        expected.push_back(&m);
    }
    // Checked before the values, because the loop below matches decoded lines to messages by
    // position, and one missing or extra line would shift all that follow.
    ASSERT_EQ(decoded.size(), expected.size()) << "every message, multi-part ones included, decodes once";
    std::size_t bad = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        for (const IntendedValue& want : expected[i]->intended) {
            const std::string why = mismatch(want, decoded[i]);
            // Every mismatch is counted, but only the first ten are printed, each with the
            // message's first sentence for context.
            if (!why.empty() && ++bad <= 10)
                ADD_FAILURE() << "message " << i << " (type " << expected[i]->type << ", MMSI " << expected[i]->mmsi
                              << "): " << why << "\n  " << expected[i]->sentences.front();
        }
    }
    EXPECT_EQ(bad, 0U);
}

// The scenario name becomes the test's suffix, for example
// Scenarios/ScenarioDecode.GpsdecodeReadsWhatTheScenarioMeant/elbe. The strait runs only 600
// seconds.
INSTANTIATE_TEST_SUITE_P(Scenarios, ScenarioDecode,
                         ::testing::Values(DecodeCase{"elbe", 3600}, DecodeCase{"anchorage", 3600}, DecodeCase{"strait", 600}),
                         [](const auto& param) { return std::string(param.param.scenario); });

TEST(Scenario, UnknownNameIsRefused) { EXPECT_EQ(Scenario::make("atlantis", 1, 244123456), nullptr); }

// Checks the station list of the elbe scenario: its size, that every kind of station is present,
// that both virtual and real aids to navigation exist, and that a collision MMSI is set.
TEST(Scenario, HarbourApproachHasEveryKindOfStation) {
    const auto scenario = Scenario::make("elbe", 1, 244123456);
    const auto& stations = scenario->stations();
    EXPECT_GE(stations.size(), 60U);
    EXPECT_LE(stations.size(), 150U);
    std::map<StationKind, int> kinds;
    for (const Station& s : stations) ++kinds[s.kind];
    for (StationKind k : {StationKind::ClassA, StationKind::ClassB, StationKind::BaseStation, StationKind::Aton,
                          StationKind::SarAircraft, StationKind::Sart, StationKind::MobDevice})
        EXPECT_GT(kinds[k], 0) << static_cast<int>(k);
    EXPECT_TRUE(std::any_of(stations.begin(), stations.end(), [](const Station& s) { return s.kind == StationKind::Aton && s.virtualAid; }));
    EXPECT_TRUE(std::any_of(stations.begin(), stations.end(), [](const Station& s) { return s.kind == StationKind::Aton && !s.virtualAid; }));
    EXPECT_NE(scenario->collisionMmsi(), 0U);

    std::set<int> types;
    std::set<std::uint32_t> addressedTo;
    // A quarter hour of traffic. It collects every message type sent and every destination of the
    // addressed safety messages.
    for (const ScenarioMessage& m : runScenario("elbe", 1, 900)) {
        types.insert(m.type);
        if (m.type == 12)
            for (const IntendedValue& v : m.intended)
                if (v.key == "dest_mmsi") addressedTo.insert(static_cast<std::uint32_t>(std::get<std::int64_t>(v.value)));
    }
    // An exact set, so a missing type and an unexpected extra type both fail.
    EXPECT_EQ(types, (std::set<int>{1, 4, 5, 9, 12, 14, 18, 21, 24}));
    // Every type 12 goes to the own MMSI passed to make, and to no other station.
    EXPECT_EQ(addressedTo, std::set<std::uint32_t>{244123456});
}

// What raises an alert in the viewer comes at the rates of a real harbour approach: one SART test,
// a safety message about every ten minutes, the MOB device set off only after the first quarter
// hour, and nothing alarming in the first four minutes, while the crossing coaster is the danger.
TEST(Scenario, HarbourApproachAlertsComeAtRealisticRates) {
    // Two seeds, so the rates hold for more than one random draw.
    for (const std::uint32_t seed : {1U, 2U}) {
        SCOPED_TRACE(seed);
        const auto scenario = Scenario::make("elbe", seed, 244123456);
        std::map<std::uint32_t, StationKind> kindOf;
        for (const Station& s : scenario->stations()) kindOf[s.mmsi] = s.kind;
        std::vector<std::int64_t> safety;       // messages 12 and 14 of the base stations
        std::vector<std::int64_t> sartTest;     // everything the SART sends
        std::int64_t firstMob = -1;
        for (const ScenarioMessage& m : runScenario("elbe", seed, 60 * 60)) {
            // at() throws for an MMSI outside the station list, so every sender in the feed must
            // be a listed station.
            const StationKind kind = kindOf.at(m.mmsi);
            if (kind == StationKind::BaseStation && (m.type == 12 || m.type == 14)) safety.push_back(m.atMs);
            if (kind == StationKind::Sart) sartTest.push_back(m.atMs);
            if (kind == StationKind::MobDevice && firstMob < 0) firstMob = m.atMs;
        }
        ASSERT_FALSE(safety.empty());
        // 4 × 60'000 = 240000 ms, the end of the quiet first four minutes.
        EXPECT_GE(safety.front(), 4 * 60'000) << "no safety message in the first four minutes";
        EXPECT_GE(safety.size(), 4U);
        EXPECT_LE(safety.size(), 8U) << "about one every ten minutes in the hour";
        // Consecutive safety messages at least five minutes apart. Together with at most eight in
        // the hour, this keeps them spread out rather than bunched.
        for (std::size_t i = 1; i < safety.size(); ++i) EXPECT_GE(safety[i] - safety[i - 1], 5 * 60'000);
        ASSERT_FALSE(sartTest.empty()) << "the SART is tested once";
        EXPECT_GE(sartTest.front(), 4 * 60'000);
        // All SART messages fall within two minutes of the first, so they form one test burst.
        EXPECT_LE(sartTest.back() - sartTest.front(), 2 * 60'000) << "one test, not a SART test every few minutes";
        // If the MOB device never sends, firstMob stays -1, which also fails this check.
        EXPECT_GE(firstMob, 15 * 60'000) << "the MOB device goes off after the first quarter hour";
    }
}

TEST(Scenario, BusyStraitHasMoreStationsThanTheTargetTable) {
    std::set<std::uint32_t> heard;
    // Counts distinct MMSIs heard in 400 seconds. A station silent for the whole window does not
    // count.
    for (const ScenarioMessage& m : runScenario("strait", 1, 400)) heard.insert(m.mmsi);
    EXPECT_GT(heard.size(), 500U);
}

TEST(Scenario, SameSeedSameTrafficOtherSeedOtherShips) {
    auto text = [](std::uint32_t seed) {
        std::string all;
        for (const ScenarioMessage& m : runScenario("elbe", seed, 120))
            for (const std::string& s : m.sentences) all += s;
        return all;
    };
    // Two runs with the same seed must give byte-identical sentence text.
    EXPECT_EQ(text(3), text(3));
    // Another seed must change at least one sentence within the 120 seconds.
    EXPECT_NE(text(3), text(4));
}

// Gaps between the position reports (and static reports) of each station, by what it is.
TEST(Scenario, StationsReportAtTheRateOfTheirClass) {
    const auto scenario = Scenario::make("elbe", 1, 244123456);
    std::map<std::uint32_t, const Station*> byMmsi;
    for (const Station& s : scenario->stations()) byMmsi[s.mmsi] = &s;
    // Keyed by MMSI and message type, so each station's timestamps are kept per type in send
    // order.
    std::map<std::pair<std::uint32_t, int>, std::vector<std::int64_t>> times;
    for (const ScenarioMessage& m : runScenario("elbe", 1, 3600)) times[{m.mmsi, m.type == 24 ? 24 : m.type}].push_back(m.atMs);
    int checked = 0;
    // A gap of exactly 3333 ms counts as turning.
    int turning = 0;  // reports every 3 1/3 s of ships below 14 knots changing course
    for (const auto& [key, at] : times) {
        const Station& s = *byMmsi.at(key.first);
        const int type = key.second;
        for (std::size_t i = 1; i < at.size(); ++i) {
            const std::int64_t gap = at[i] - at[i - 1];
            // The motion at the earlier report of the pair decides the expected Class B gap below.
            const StationMotion m = scenario->motionAt(s, at[i - 1]);
            SCOPED_TRACE(testing::Message() << "MMSI " << key.first << " type " << type << " at " << at[i - 1] << " ms");
            // Counted before the switch, so gaps of types without a rule, such as 12 and 14, add
            // to checked too.
            ++checked;
            switch (type) {
            case 1:
                // Class A stations with navigational status 1 or 5 report every three minutes.
                // Other Class A stations report between 2 and 10 seconds apart.
                if (s.kind == StationKind::ClassA && (s.navStatus == 1 || s.navStatus == 5)) {
                    EXPECT_EQ(gap, 180000);
                } else if (s.kind == StationKind::ClassA) {
                    EXPECT_TRUE(gap >= 2000 && gap <= 10000) << gap;
                    if (gap == 3333) ++turning;
                } else {
                    EXPECT_EQ(gap, 60000);  // SART and MOB devices
                }
                break;
            case 5: EXPECT_EQ(gap, 360000); break;
            // The two parts of a type 24 share one timestamp (gap 0), and pairs come six minutes
            // apart.
            case 24: EXPECT_TRUE(gap == 0 || gap == 360000) << gap; break;  // parts A and B together
            // Exactly 2 knots is not above 2, so it expects the three-minute gap.
            case 18: EXPECT_EQ(gap, m.speedKnots > 2 ? 30000 : 180000); break;
            case 4:
            case 9: EXPECT_EQ(gap, 10000); break;
            case 21: EXPECT_EQ(gap, 180000); break;
            default: break;
            }
        }
    }
    // Guards against the checks passing only because few gaps were measured.
    EXPECT_GT(checked, 5000);
    EXPECT_GT(turning, 10);
}

// The sea chart as the viewer draws it: a point is on land when it lies inside an odd number of
// the land polygons of its cell.
class ChartWater {
public:
    // file_ is declared before reader_, so it is constructed first and can be handed to the
    // reader. ok_ becomes true only when both have opened.
    explicit ChartWater(const std::string& path) : file_(path), reader_(file_) { ok_ = file_.isOpen() && reader_.open(); }
    bool ok() const { return ok_; }
    bool isWater(double lat, double lon) {
        // A box a hair east and south of the point picks the cell that holds it. A point outside
        // every cell counts as land.
        const CellRange cells = reader_.cellsOf(lon, lon + 1e-7, lat - 1e-7, lat);
        if (cells.empty()) return false;
        std::uint32_t offset = 0;
        // Sea and land cells answer directly, and a failed read counts as land. Only a Record
        // entry sets offset to polygons that must be tested.
        switch (reader_.cellEntry(cells.firstRow, cells.firstColumn, offset)) {
        case SeaChartReader::Entry::Sea: return true;
        case SeaChartReader::Entry::Land:
        case SeaChartReader::Entry::Error: return false;
        case SeaChartReader::Entry::Record: break;
        }
        const double scale = reader_.header().scale;
        // a hair inside the cell, so a point on a cell border is not taken for one on its cut edge
        const double y = lat * scale - 0.5;
        const double x = lon * scale + 0.5;
        bool inside = false;
        // inside is not reset between calls of the callback, so crossings from every span the
        // reader passes add up. The point is land when their total is odd.
        reader_.readRecord(offset, [&](std::span<const std::int32_t> latLon) {
            const std::size_t n = latLon.size() / 2;
            // Each edge runs from vertex j to vertex i. j starts at the last vertex, which closes
            // the ring, and then trails i by one. An empty span runs no iterations.
            for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
                const double yi = latLon[2 * i], xi = latLon[2 * i + 1];
                const double yj = latLon[2 * j], xj = latLon[2 * j + 1];
                // Counts crossings of a ray from the point toward growing x. The straddle test
                // skips horizontal edges, so yj − yi is never zero in the division.
                if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
            }
        });
        return !inside;
    }

private:
    FileByteSource file_;
    SeaChartReader reader_;
    bool ok_ = false;
};

TEST(Scenario, ShipsStayOnWaterOfOurChart) {
    // Skipped when the chart file has not been built, because a missing chart says nothing about
    // the scenarios.
    ChartWater chart(CORVANE_CHART_DATA_DIR "/VWSC_Bin/Vexa_WorldSeaChart.bin");
    if (!chart.ok()) GTEST_SKIP() << "chart data not built (scripts/chart-data.sh)";
    for (const std::string& name : Scenario::names()) {
        const auto scenario = Scenario::make(name, 1, 244123456);
        // The own ship is checked with the other stations. Base stations and SAR aircraft are left
        // out.
        std::vector<const Station*> ships{&scenario->ownShip()};
        for (const Station& s : scenario->stations())
            if (s.kind != StationKind::BaseStation && s.kind != StationKind::SarAircraft) ships.push_back(&s);
        int onLand = 0;
        for (const Station* s : ships) {
            // Samples every 30 seconds over an hour, which is 121 positions per station.
            for (std::int64_t ms = 0; ms <= 3600 * 1000; ms += 30 * 1000) {
                const StationMotion m = scenario->motionAt(*s, ms);
                if (!chart.isWater(m.position.latitude, m.position.longitude)) {
                    ++onLand;
                    ADD_FAILURE() << name << ": " << s->name << " (MMSI " << s->mmsi << ") on land at "
                                  << m.position.latitude << " " << m.position.longitude << " after " << ms / 1000 << " s";
                    break;  // once per station
                }
            }
        }
        EXPECT_EQ(onLand, 0) << name;
    }
}

// The command line: --dump prints the same feed every time and nothing reads the wall clock.
TEST(ScenarioCommandLine, DumpIsRepeatable) {
    // Runs the simulator with the given arguments and returns its standard output. On a timeout it
    // returns empty bytes and leaves rc as it was.
    auto dump = [](const QStringList& args, int& rc) {
        QProcess p;
        p.start(QStringLiteral(CORVANE_SIM_PATH), args);
        if (!p.waitForFinished(120000)) return QByteArray();
        rc = p.exitCode();
        return p.readAllStandardOutput();
    };
    int rc = -1;
    const QByteArray a = dump({"--scenario", "elbe", "--seed", "5", "--dump", "120"}, rc);
    EXPECT_EQ(rc, 0);
    // A second run with the same arguments must print byte-identical output.
    EXPECT_EQ(a, dump({"--scenario", "elbe", "--seed", "5", "--dump", "120"}, rc));
    EXPECT_TRUE(a.contains("!AIVDM,2,1,")) << "message 5 in two parts";
    EXPECT_TRUE(a.contains("!AIVDO,1,1,"));
    EXPECT_TRUE(a.startsWith("$GPGGA,100000.00,"));
    // Each of these argument sets must end with exit code 2.
    for (const QStringList& bad : {QStringList{"--scenario", "atlantis"}, QStringList{"--scenario", "elbe", "--dump", "0"},
                                   QStringList{"--seed", "3"}, QStringList{"--scenario", "elbe", "--lat", "50"},
                                   QStringList{"--scenario", "elbe", "--dump", "10", "--speed", "2"}}) {
        dump(bad, rc);
        EXPECT_EQ(rc, 2) << bad.join(' ').toStdString();
    }
}

}  // namespace
}  // namespace corvane::sim
