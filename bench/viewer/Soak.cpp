// A day at sea on simulated time: the viewer's real main window (offscreen) fed the traffic of a
// simulator scenario (the transponder simulator's own generator, as its --dump runs it: GPS, own
// VDO and traffic every 100 ms of simulated time) with its clock (ViewerOptions::clock) on the
// scenario's time, the main tick called once a simulated second, the chart shown and the alerting
// on (dangerous and lost targets, the audible CPA alarm, distress devices, safety messages).
// The bench acknowledges every alert one simulated minute after it was raised, as an operator at
// the console would, and closes the safety-message alert the same way.
//
// It prints memory (resident set at the start, after the first simulated half hour, its peak and at
// the end), the longest time between two event-loop turns, the sentences fed a wall second, and
// every alert raised, acknowledged and cleared, checked against the scenario:
// - the events the scenario defines (the vessel on a collision course, the transponder that falls
//   silent, the SART and MOB devices on the air, the crew's MOB device of --mob) each raised once;
// - every dangerous-target alert against the scenario's true motion: the target's true CPA and
//   TCPA at the moment it was raised, and every episode in which a target truly met the limits for
//   three minutes or more: raised once, more than once (the alert flapped), or never (an alert
//   counts for an episode when it was raised within two minutes before it to a minute after it,
//   or was still open when it began).
//
// Usage: viewer_soak [--hours H] [--rate N] [--scenario NAME] [--seed N] [--no-mob] [--quiet] [--slow MS]
//   --rate N   sentences fed a wall second (default 2000; 0: as fast as the window takes them)
//   --slow MS  prints every gap between two event-loop turns in which the window thread spent more
//              than MS of CPU time, or that lasted over 100 ms of wall time, with the events handled
//              in it (receiver, type, CPU time), and every main tick of the window that took that
//              long (its parts); a long gap with little CPU time is a wait (disk, or no core free)
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "BenchViewer.h"
#include "Scenario.h"
#include "SimConfig.h"
#include "SimNmea.h"
#include "SimTraffic.h"
#include "alarms/AlarmDesk.h"
#include "mainwindow/TForm1.h"
#include "safety/SrmWindows.h"

namespace {

using corvane::AlertKind;
using corvane::AlertRecord;
using corvane::bench::SilentPrompter;
namespace sim = corvane::sim;

// Set by SIGINT or SIGTERM: the run ends at the next step and reports what it has.
volatile std::sig_atomic_t stopRequested = 0;
extern "C" void requestStop(int) { stopRequested = 1; }

// User and system (kernel) CPU time of this thread, nanoseconds. The kernel splits the thread's
// time between the two by sampling at its clock ticks, so the split holds over a run, not over one
// event-loop turn (a turn's share can lag and catch up in a later turn).
struct ThreadTimes {
    std::int64_t user = 0;
    std::int64_t system = 0;
};
ThreadTimes threadTimes() {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    const auto ns = [](const timeval& t) { return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + static_cast<std::int64_t>(t.tv_usec) * 1000; };
    return {ns(u.ru_utime), ns(u.ru_stime)};
}

// CPU time of this thread, nanoseconds, exact to the scheduler's accounting.
std::int64_t threadCpuNs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

constexpr std::int64_t kStartUnix = 1781517600;  // 2026-06-15 10:00:00 UTC, as the simulator's --dump
constexpr std::int64_t kTickMs = 100;
constexpr std::int64_t kAckAfterMs = 60'000;
constexpr std::int64_t kWarmUpMs = 30 * 60'000;
constexpr std::int64_t kTruthStepMs = 10'000;
constexpr int kTruthEpisodeSteps = 18;  // three minutes

struct Options {
    double hours = 24;
    double rate = 2000;
    std::string scenario = "strait";
    std::uint32_t seed = 1;
    bool mob = true;
    bool quiet = false;
    std::uint32_t trace = 0;  // prints each change of this station's danger state, with the truth
    double slowMs = 0;        // 0: no report of slow events
};

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--hours" && hasValue) {
            o.hours = std::atof(argv[++i]);
        } else if (a == "--rate" && hasValue) {
            o.rate = std::atof(argv[++i]);
        } else if (a == "--scenario" && hasValue) {
            o.scenario = argv[++i];
        } else if (a == "--seed" && hasValue) {
            o.seed = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (a == "--no-mob") {
            o.mob = false;
        } else if (a == "--trace" && hasValue) {
            o.trace = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (a == "--slow" && hasValue) {
            o.slowMs = std::atof(argv[++i]);
        } else if (a == "--quiet") {
            o.quiet = true;
        } else {
            return false;
        }
    }
    return o.hours > 0 && o.hours <= 24 * 7 && o.rate >= 0;
}

long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

const char* kindName(AlertKind k) {
    switch (k) {
    case AlertKind::Dangerous: return "dangerous";
    case AlertKind::Lost: return "lost";
    case AlertKind::Mob: return "MOB device";
    case AlertKind::Distress: return "distress";
    case AlertKind::SafetyMessage: return "safety message";
    }
    return "?";
}

// What the bench saw of one alert record of the window's alert history.
struct Seen {
    AlertKind kind = AlertKind::Dangerous;
    std::uint32_t mmsi = 0;
    std::int64_t raisedMs = -1;  // simulated time
    std::int64_t ackedMs = -1;
    std::int64_t clearedMs = -1;
    bool dropped = false;  // left the window's history while still open
};

// True CPA (nm) and TCPA (minutes) of a station from the own ship, flat earth around the own ship.
std::pair<double, double> trueCpa(const sim::StationMotion& own, const sim::StationMotion& t) {
    constexpr double kRad = std::numbers::pi / 180.0;
    const double cosLat = std::cos(own.position.latitude * kRad);
    const double dx = (t.position.longitude - own.position.longitude) * 60.0 * cosLat;
    const double dy = (t.position.latitude - own.position.latitude) * 60.0;
    const double vx = t.speedKnots * std::sin(t.courseDeg * kRad) - own.speedKnots * std::sin(own.courseDeg * kRad);
    const double vy = t.speedKnots * std::cos(t.courseDeg * kRad) - own.speedKnots * std::cos(own.courseDeg * kRad);
    const double v2 = vx * vx + vy * vy;
    if (v2 < 1e-9) return {std::hypot(dx, dy), -1.0};
    const double tHours = -(dx * vx + dy * vy) / v2;
    return {std::hypot(dx + vx * tHours, dy + vy * tHours), tHours * 60.0};
}

std::string hhmmss(std::int64_t ms) {
    if (ms < 0) return "-";
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(ms / 3600'000),
                  static_cast<long long>(ms / 60'000 % 60), static_cast<long long>(ms / 1000 % 60));
    return text;
}

class Soak {
public:
    Soak(const Options& o, const QString& dataDir)
        : options_(o),
          scenario_(sim::Scenario::make(o.scenario, o.seed, config_.mmsi)),
          mobMmsi_(config_.mobList.empty() ? 972000001U : config_.mobList.front().mmsi),
          traffic_(config_, io_, sim::OwnShip{}, sim::TrafficOptions{.mob = o.mob, .mobMmsi = mobMmsi_}),
          run_(traffic_, kStartUnix) {
        if (!scenario_) return;
        traffic_.setScenario(scenario_.get(), 1.0);
        corvane::ViewerOptions vo = corvane::bench::benchOptions(dataDir, prompter_, false);
        vo.clock = [this] { return QDateTime::fromMSecsSinceEpoch(kStartUnix * 1000 + simMs_, Qt::UTC); };
        window_ = std::make_unique<corvane::TForm1>(std::move(vo));
        window_->resize(1280, 800);
        window_->show();
        window_->spbEcsIconBarViewSwitchClick();  // the chart
        window_->alarms().setCpaAlarmSound(true);
        for (const sim::Station& s : scenario_->stations()) stations_[s.mmsi] = &s;
    }

    bool valid() const { return window_ != nullptr; }

    // One step of the event loop: simulated ticks until the fed sentences catch up with the rate,
    // at most 20 ms of work, so the loop turns between steps as it does between port reads.
    void step() {
        QElapsedTimer work;
        work.start();
        const double due = options_.rate > 0 ? options_.rate * static_cast<double>(wall_.nsecsElapsed()) / 1e9 : 1e300;
        while (simMs_ < endMs_ && static_cast<double>(fed_) < due && work.nsecsElapsed() < 20'000'000) tick();
        if (simMs_ >= endMs_ || stopRequested != 0) QApplication::quit();
    }

    void start() {
        endMs_ = static_cast<std::int64_t>(options_.hours * 3600'000.0);
        rssStart_ = residentKb();
        rssPeak_ = rssStart_;
        wall_.start();
    }

    int report() const;

private:
    void tick() {
        simMs_ += kTickMs;
        for (const std::string& line : run_.until(simMs_)) {
            window_->processLine(line, true);
            ++fed_;
        }
        if (simMs_ % 1000 == 0) second();
    }

    // The window's main tick and what the operator does in a second.
    void second() {
        const std::int64_t cpu0 = threadCpuNs();
        window_->Timer1Timer();
        const std::int64_t cpu1 = threadCpuNs();
        window_->flushViews();
        const std::int64_t cpu2 = threadCpuNs();
        if (options_.slowMs > 0 && static_cast<double>(cpu2 - cpu0) / 1e6 > options_.slowMs) {
            std::fprintf(stderr, "slow main tick at %s: Timer1Timer %.1f ms, flushViews %.1f ms\n", hhmmss(simMs_).c_str(),
                         static_cast<double>(cpu1 - cpu0) / 1e6, static_cast<double>(cpu2 - cpu1) / 1e6);
        }
        followHistory();
        acknowledgeDue();
        if (options_.trace != 0) trace();
        if (simMs_ % kTruthStepMs == 0) truthStep();
        if (simMs_ % 60'000 == 0) {
            const long rss = residentKb();
            rssPeak_ = std::max(rssPeak_, rss);
            if (simMs_ == kWarmUpMs) rssWarm_ = rss;
            rssEnd_ = rss;
            if (!options_.quiet && simMs_ % 3600'000 == 0) {
                std::fprintf(stderr, "%5.1f h simulated, %.0f s wall, RSS %ld kB, %zu alerts\n", static_cast<double>(simMs_) / 3.6e6,
                             static_cast<double>(wall_.nsecsElapsed()) / 1e9, rss, seen_.size());
            }
        }
    }

    std::int64_t msOf(const QDateTime& t) const { return t.isValid() ? t.toMSecsSinceEpoch() - kStartUnix * 1000 : -1; }

    // New records of the alert history (the newest are at its end), and the acknowledgements and
    // clearings of those not yet cleared.
    void followHistory() {
        const auto& records = window_->alarms().history().records();
        for (auto it = records.rbegin(); it != records.rend(); ++it) {
            const auto key = std::make_tuple(it->kind, it->mmsi, msOf(it->raised));
            if (index_.count(key) != 0) break;
            index_[key] = seen_.size();
            pending_.insert(seen_.size());
            seen_.push_back({it->kind, it->mmsi, msOf(it->raised), -1, -1});
        }
        if (pending_.empty()) return;
        // Records still open (a record once cleared takes no acknowledgement).
        std::set<std::size_t> open;
        for (const AlertRecord& r : records) {
            if (r.cleared.isValid()) continue;
            const auto found = index_.find(std::make_tuple(r.kind, r.mmsi, msOf(r.raised)));
            if (found == index_.end()) continue;
            seen_[found->second].ackedMs = msOf(r.acknowledged);
            open.insert(found->second);
        }
        // Those cleared since the last look: their last state, once.
        for (auto it = pending_.begin(); it != pending_.end();) {
            if (open.count(*it) != 0) {
                ++it;
                continue;
            }
            Seen& s = seen_[*it];
            s.dropped = true;
            for (auto r = records.rbegin(); r != records.rend(); ++r) {
                if (r->kind == s.kind && r->mmsi == s.mmsi && msOf(r->raised) == s.raisedMs) {
                    s.ackedMs = msOf(r->acknowledged);
                    s.clearedMs = msOf(r->cleared);
                    s.dropped = false;
                    break;
                }
            }
            it = pending_.erase(it);  // cleared, or gone from the history
        }
    }

    // Every alert a simulated minute old is acknowledged; the safety-message alert is closed.
    void acknowledgeDue() {
        corvane::AlarmDesk& desk = window_->alarms();
        std::set<AlertKind> due;
        for (const std::size_t i : pending_) {
            const Seen& s = seen_[i];
            if (s.ackedMs < 0 && s.raisedMs >= 0 && simMs_ - s.raisedMs >= kAckAfterMs) due.insert(s.kind);
        }
        for (AlertKind k : due) {
            switch (k) {
            case AlertKind::Dangerous: desk.acknowledgeDanger(); break;
            case AlertKind::Lost: desk.acknowledgeLost(); break;
            case AlertKind::Distress: desk.acknowledgeDistress(); break;
            case AlertKind::SafetyMessage: desk.srmAlert()->btnCloseClick(); break;
            case AlertKind::Mob: break;  // the crew's devices: none registered in the bench's data folder
            }
        }
        if (!due.empty()) followHistory();
    }

    void trace() {
        const auto& targets = window_->alarms().dangerWatch().targets();
        const auto it = std::find_if(targets.begin(), targets.end(), [this](const auto& t) { return t.mmsi == options_.trace; });
        const bool dangerous = it != targets.end();
        const auto station = stations_.find(options_.trace);
        if (dangerous == traced_ && !dangerous) return;
        const bool report = dangerous != traced_ || simMs_ % 10'000 == 0;  // a change, or every 10 s while dangerous
        traced_ = dangerous;
        if (!report) return;
        double cpa = -1, tcpa = 0;
        if (station != stations_.end()) {
            std::tie(cpa, tcpa) = trueCpa(scenario_->ownShipAt(simMs_), scenario_->motionAt(*station->second, simMs_));
        }
        std::fprintf(stderr, "%s %09u %s cpa %.2f tcpa %.1f (true %.2f %.1f)\n", hhmmss(simMs_).c_str(), options_.trace,
                     dangerous ? "dangerous" : "not dangerous", dangerous ? static_cast<double>(it->cpa) : -1.0,
                     dangerous ? static_cast<double>(it->tcpa) : 0.0, cpa, tcpa);
    }

    // The scenario's truth: which stations meet the limits now.
    void truthStep() {
        const sim::StationMotion own = scenario_->ownShipAt(simMs_);
        for (const auto& [mmsi, station] : stations_) {
            if (station->kind == sim::StationKind::BaseStation || station->kind == sim::StationKind::Aton ||
                station->kind == sim::StationKind::Sart || station->kind == sim::StationKind::MobDevice) {
                continue;
            }
            if (station->silentFromMs >= 0 && simMs_ >= station->silentFromMs) continue;
            const auto [cpa, tcpa] = trueCpa(own, scenario_->motionAt(*station, simMs_));
            const bool dangerous = cpa < kCpaLimit && tcpa > 0 && tcpa < kTcpaLimit;
            auto& open = truthOpen_[mmsi];
            if (dangerous && open.first < 0) open = {simMs_, simMs_};
            if (dangerous) open.second = simMs_;
            if (!dangerous && open.first >= 0) {
                truthEpisodes_.push_back({mmsi, open.first, open.second});
                open = {-1, -1};
            }
        }
    }

public:
    static constexpr double kCpaLimit = 5.0;   // the window's defaults (nm, minutes)
    static constexpr double kTcpaLimit = 10.0;

    std::int64_t simMs() const { return simMs_; }

private:
    struct Episode {
        std::uint32_t mmsi;
        std::int64_t fromMs, toMs;
    };

    Options options_;
    sim::TransponderConfig config_;
    sim::SentenceIo io_;
    std::unique_ptr<sim::Scenario> scenario_;
    std::uint32_t mobMmsi_;  // the crew's MOB device of --mob, as the simulator picks it
    sim::SimTraffic traffic_;
    sim::SimulatedRun run_;
    SilentPrompter prompter_;
    std::unique_ptr<corvane::TForm1> window_;
    std::map<std::uint32_t, const sim::Station*> stations_;

    std::int64_t simMs_ = 0;
    std::int64_t endMs_ = 0;
    std::int64_t fed_ = 0;
    QElapsedTimer wall_;
    long rssStart_ = 0, rssWarm_ = 0, rssPeak_ = 0, rssEnd_ = 0;

    std::vector<Seen> seen_;
    std::map<std::tuple<AlertKind, std::uint32_t, std::int64_t>, std::size_t> index_;
    std::map<std::uint32_t, std::pair<std::int64_t, std::int64_t>> truthOpen_;
    std::vector<Episode> truthEpisodes_;
    std::set<std::size_t> pending_;
    bool traced_ = false;  // seen records not yet cleared

};

int Soak::report() const {
    const double wallS = static_cast<double>(wall_.nsecsElapsed()) / 1e9;
    std::printf("simulated %s of scenario '%s' (seed %u%s) in %.0f s: %lld sentences, %.0f a wall second\n", hhmmss(simMs_).c_str(),
                options_.scenario.c_str(), options_.seed, options_.mob ? ", with the crew's MOB device of --mob" : "", wallS,
                static_cast<long long>(fed_), static_cast<double>(fed_) / wallS);
    const auto pct = [](long a, long b) { return b > 0 ? 100.0 * static_cast<double>(a - b) / static_cast<double>(b) : 0.0; };
    std::printf("memory (RSS): start %ld kB, after %s %ld kB, peak %ld kB, end %ld kB (end %+.1f %% from %s, peak %+.1f %%)\n",
                rssStart_, hhmmss(kWarmUpMs).c_str(), rssWarm_, rssPeak_, rssEnd_, pct(rssEnd_, rssWarm_ > 0 ? rssWarm_ : rssStart_),
                rssWarm_ > 0 ? "the half hour" : "the start", pct(rssPeak_, rssWarm_ > 0 ? rssWarm_ : rssStart_));

    // Every alert, by kind.
    std::map<AlertKind, std::tuple<int, int, int>> counts;
    for (const Seen& s : seen_) {
        auto& [raised, acked, cleared] = counts[s.kind];
        ++raised;
        acked += s.ackedMs >= 0 ? 1 : 0;
        cleared += s.clearedMs >= 0 ? 1 : 0;
    }
    for (const auto& [kind, c] : counts) {
        std::printf("alerts %-15s raised %5d  acknowledged %5d  cleared %5d\n", kindName(kind), std::get<0>(c), std::get<1>(c), std::get<2>(c));
    }
    int lateAcks = 0;
    for (const Seen& s : seen_) {
        if (s.ackedMs >= 0 && s.ackedMs - s.raisedMs > kAckAfterMs + 2000 && (s.clearedMs < 0 || s.clearedMs > s.ackedMs)) ++lateAcks;
    }
    std::printf("acknowledged later than a minute and two seconds after raising: %d\n", lateAcks);
    const auto dropped = std::count_if(seen_.begin(), seen_.end(), [](const Seen& s) { return s.dropped; });
    std::printf("alerts that left the window's alert history while still open: %ld\n", static_cast<long>(dropped));

    const auto raisesOf = [this](AlertKind kind, std::uint32_t mmsi) {
        std::vector<const Seen*> out;
        for (const Seen& s : seen_) {
            if (s.kind == kind && s.mmsi == mmsi) out.push_back(&s);
        }
        return out;
    };
    int faults = 0;
    const auto expect = [&](const char* what, AlertKind kind, std::uint32_t mmsi) {
        const auto raised = raisesOf(kind, mmsi);
        std::printf("scenario event: %s %09u raised %zu time(s)", what, mmsi, raised.size());
        for (const Seen* s : raised) std::printf("  [%s ack %s clear %s]", hhmmss(s->raisedMs).c_str(), hhmmss(s->ackedMs).c_str(), hhmmss(s->clearedMs).c_str());
        std::printf("%s\n", raised.size() == 1 ? "" : "  <- expected once");
        faults += raised.size() == 1 ? 0 : 1;
    };
    if (const std::uint32_t m = scenario_->collisionMmsi(); m != 0) expect("collision course", AlertKind::Dangerous, m);
    if (const std::uint32_t m = scenario_->silentMmsi(); m != 0) expect("falls silent", AlertKind::Lost, m);
    std::set<std::uint32_t> distress;
    for (const sim::Station& s : scenario_->stations()) {
        const bool device = s.kind == sim::StationKind::Sart || s.kind == sim::StationKind::MobDevice;
        if (device && s.text.find("TEST") == std::string::npos && s.activeFromMs < simMs_) {
            expect("distress device on the air", AlertKind::Distress, s.mmsi);
            distress.insert(s.mmsi);
        }
    }
    if (options_.mob) {
        expect("crew MOB device (--mob)", AlertKind::Distress, mobMmsi_);
        distress.insert(mobMmsi_);
    }
    int unexpected = 0;
    for (const Seen& s : seen_) {
        const bool expectedLost = s.kind == AlertKind::Lost && s.mmsi == scenario_->silentMmsi();
        if ((s.kind == AlertKind::Lost && !expectedLost) || (s.kind == AlertKind::Distress && distress.count(s.mmsi) == 0)) {
            if (++unexpected <= 10) std::printf("  unexpected %s alert %09u at %s\n", kindName(s.kind), s.mmsi, hhmmss(s.raisedMs).c_str());
        }
    }
    std::printf("lost or distress alerts the scenario does not define: %d\n", unexpected);

    // Dangerous targets against the truth.
    std::vector<Episode> episodes = truthEpisodes_;
    for (const auto& [mmsi, open] : truthOpen_) {
        if (open.first >= 0) episodes.push_back({mmsi, open.first, open.second});
    }
    // An alert raised shortly before an episode and cleared before it began belongs to an earlier
    // episode of the same station (of any length) in whose span it was raised: the ship truly left
    // the limits for longer than the window's hold and came back.
    const auto earlierOwns = [&episodes](const Seen& s, const Episode& e) {
        if (s.raisedMs >= e.fromMs || s.clearedMs < 0 || s.clearedMs >= e.fromMs) return false;
        return std::any_of(episodes.begin(), episodes.end(), [&](const Episode& o) {
            return o.mmsi == e.mmsi && o.toMs < e.fromMs && s.raisedMs >= o.fromMs - 120'000 && s.raisedMs <= o.toMs + 60'000;
        });
    };
    int once = 0, flapped = 0, missed = 0, shortOnes = 0;
    std::vector<std::string> examples;
    for (const Episode& e : episodes) {
        if ((e.toMs - e.fromMs) / kTruthStepMs + 1 < kTruthEpisodeSteps) {
            ++shortOnes;
            continue;
        }
        int raises = 0;
        for (const Seen* s : raisesOf(AlertKind::Dangerous, e.mmsi)) {
            const std::int64_t clear = s->clearedMs < 0 ? simMs_ : s->clearedMs;
            // Raised for this episode (up to two minutes early, a minute late), or raised before it
            // and still open when it began. An alert of an earlier episode of the same station
            // that cleared before this one began is that episode's, not a second raise of this one
            // (a ship that turns and comes back meets the limits twice, with an alert each time).
            const bool raisedForIt = s->raisedMs >= e.fromMs - 120'000 && s->raisedMs <= e.toMs + 60'000 && !earlierOwns(*s, e);
            const bool openAtStart = s->raisedMs < e.fromMs - 120'000 && clear >= e.fromMs;
            if (raisedForIt || openAtStart) ++raises;
        }
        (raises == 1 ? once : raises == 0 ? missed : flapped) += 1;
        if (raises != 1 && examples.size() < 8) {
            examples.push_back("  " + std::to_string(e.mmsi) + " " + hhmmss(e.fromMs) + "-" + hhmmss(e.toMs) + ": raised " + std::to_string(raises) + " time(s)");
        }
    }
    std::printf("dangerous episodes of 3 min or more in the scenario's true motion: %d raised once, %d raised more than once, "
                "%d never raised (%d shorter episodes not judged)\n", once, flapped, missed, shortOnes);
    for (const std::string& e : examples) std::printf("%s\n", e.c_str());
    int confirmed = 0, unconfirmed = 0;
    for (const Seen& s : seen_) {
        if (s.kind != AlertKind::Dangerous) continue;
        bool near = false;
        for (const Episode& e : episodes) {
            near = near || (e.mmsi == s.mmsi && s.raisedMs >= e.fromMs - 120'000 && s.raisedMs <= e.toMs + 60'000);
        }
        (near ? confirmed : unconfirmed) += 1;
    }
    std::printf("dangerous alerts raised within two minutes of a true episode: %d; without one: %d\n", confirmed, unconfirmed);
    return faults;
}

// The application that times each event's handling on the window thread's CPU clock (outermost
// deliveries only: a nested one is part of its caller's time), so that a long gap between two
// turns of the event loop can be told apart into what ran in it.
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool timing = false;

    bool notify(QObject* receiver, QEvent* event) override {
        if (!timing || depth_ > 0) return QApplication::notify(receiver, event);
        const auto type = static_cast<int>(event->type());
        std::string who = receiver->metaObject()->className();
        if (!receiver->objectName().isEmpty()) who += " \"" + receiver->objectName().toStdString() + "\"";
        if (const QObject* parent = receiver->parent()) who += std::string(" in ") + parent->metaObject()->className();
        ++depth_;
        const std::int64_t cpu0 = threadCpuNs();
        const std::int64_t wall0 = wallNs();
        const bool done = QApplication::notify(receiver, event);
        events_.push_back({who + ", event type " + std::to_string(type), threadCpuNs() - cpu0, wallNs() - wall0});
        --depth_;
        return done;
    }

    // What ran since the last call: each event's receiver and type with its CPU and wall time,
    // longest first (a wall time well over the CPU time is a wait: the disk, or no core free).
    std::string takeEvents() {
        std::sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) { return a.wallNs > b.wallNs; });
        std::string out;
        const auto ms = [](std::int64_t ns) { return std::to_string(ns / 100'000 / 10.0).substr(0, 5); };
        for (const Event& e : events_) {
            if (e.wallNs < 1'000'000) break;
            out += "    " + ms(e.cpuNs) + " ms CPU, " + ms(e.wallNs) + " ms wall  " + e.what + "\n";
        }
        events_.clear();
        return out;
    }

private:
    struct Event {
        std::string what;
        std::int64_t cpuNs;
        std::int64_t wallNs;
    };
    static std::int64_t wallNs() {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
    }
    int depth_ = 0;
    std::vector<Event> events_;
};

}  // namespace

int main(int argc, char** argv) {
    TimedApplication app(argc, argv);
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: viewer_soak [--hours H] [--rate N] [--scenario NAME] [--seed N] [--no-mob] [--quiet] [--slow MS]\n");
        return 2;
    }
    QTemporaryDir data;
    Soak soak(options, data.path());
    if (!soak.valid()) {
        std::fprintf(stderr, "viewer_soak: unknown scenario '%s'\n", options.scenario.c_str());
        return 2;
    }
    app.timing = options.slowMs > 0;
    QApplication::processEvents();

    // A zero-interval timer notes every turn of the event loop; the feed runs in its own steps.
    QElapsedTimer clock;
    qint64 last = 0, longest = 0, longestAtMs = 0;
    std::int64_t lastCpu = threadCpuNs(), longestCpu = 0;  // CPU time of the window's thread in one gap
    // The thread's time split into the program's own work (user) and the kernel's work for it
    // (system), over the whole run (see threadTimes).
    const ThreadTimes startTimes = threadTimes();
    int overTenth = 0;
    QTimer turn;
    turn.setObjectName(QStringLiteral("event-loop turn"));
    turn.setInterval(0);
    QObject::connect(&turn, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        const qint64 gap = now - last;
        if (gap > longest) {
            longest = gap;
            longestAtMs = soak.simMs();
        }
        if (gap > 100'000'000) ++overTenth;
        last = now;
        const std::int64_t cpu = threadCpuNs();
        longestCpu = std::max(longestCpu, cpu - lastCpu);
        if (app.timing) {
            const std::string events = app.takeEvents();
            if (static_cast<double>(cpu - lastCpu) / 1e6 > options.slowMs || gap > 100'000'000) {
                timespec mono{};
                clock_gettime(CLOCK_MONOTONIC, &mono);  // the clock of perf's sample times
                std::fprintf(stderr, "slow turn at %s simulated (monotonic %ld.%06ld s): %.1f ms of CPU time, %.1f ms wall; "
                             "events of 1 ms or more:\n%s",
                             hhmmss(soak.simMs()).c_str(), static_cast<long>(mono.tv_sec), mono.tv_nsec / 1000,
                             static_cast<double>(cpu - lastCpu) / 1e6, static_cast<double>(gap) / 1e6, events.c_str());
            }
        }
        lastCpu = cpu;
    });
    QTimer feed;
    feed.setObjectName(QStringLiteral("soak feed"));
    feed.setInterval(options.rate > 0 ? 1 : 0);
    QObject::connect(&feed, &QTimer::timeout, [&] { soak.step(); });
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    soak.start();
    clock.start();
    turn.start();
    feed.start();
    QApplication::exec();
    const int faults = soak.report();
    const ThreadTimes endTimes = threadTimes();
    std::printf("longest time between two event-loop turns: %.1f ms (at %s simulated); gaps over 100 ms: %d; "
                "most CPU time of the window's thread between two turns: %.1f ms; the thread's CPU time in all: user %.1f s, system %.1f s\n",
                static_cast<double>(longest) / 1e6, hhmmss(longestAtMs).c_str(), overTenth, static_cast<double>(longestCpu) / 1e6,
                static_cast<double>(endTimes.user - startTimes.user) / 1e9, static_cast<double>(endTimes.system - startTimes.system) / 1e9);
    return faults == 0 ? 0 : 1;
}
