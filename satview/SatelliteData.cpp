// Constellations, the GSV set collection per talker and the used satellites of GSA.
#include "SatelliteData.h"

#include <algorithm>
#include <cstdio>

#include "FamilyState.h"

namespace corvane {
namespace {

// gsvFromState turns an identifier with this value into 0, and addGsa skips it as no satellite.
constexpr std::uint8_t kByteAbsent = 0x80;  // -128 stored in an unsigned byte

struct TalkerSystem {
    std::string_view talker;
    Constellation system;
};
// Only single-system talkers are listed here. GP, GN and any other talker fall through to the
// identifier ranges. "GL" with id 5 gives GLONASS, although 5 lies in the GPS range.
constexpr std::array<TalkerSystem, 6> kTalkerSystems{{
    {"GL", Constellation::Glonass},
    {"GA", Constellation::Galileo},
    {"GB", Constellation::BeiDou},
    {"BD", Constellation::BeiDou},
    {"GQ", Constellation::Qzss},
    {"QZ", Constellation::Qzss},
}};

struct IdRange {
    int first;
    int last;
    Constellation system;
};
// Bounds are inclusive and are checked in order. Gaps such as 97 to 119 give Unknown.
constexpr std::array<IdRange, 7> kIdRanges{{
    {1, 32, Constellation::Gps},
    {33, 64, Constellation::Sbas},
    {65, 96, Constellation::Glonass},
    {120, 158, Constellation::Sbas},
    {193, 200, Constellation::Qzss},
    {201, 263, Constellation::BeiDou},
    {301, 336, Constellation::Galileo},
}};

std::string_view textOf(const std::array<char, 3>& a) {
    return {a.data(), static_cast<std::size_t>(std::find(a.begin(), a.end(), '\0') - a.begin())};
}

// The bit is chosen by word id / 64 and bit id % 64, so id 70 sets bit 6 of word 1. Identifiers
// outside 1..511 are ignored here, and testBit answers false for them.
void setBit(std::array<std::uint64_t, 8>& bits, int id) {
    if (id > 0 && id < 512) bits[static_cast<std::size_t>(id) / 64] |= std::uint64_t{1} << (static_cast<unsigned>(id) % 64);
}

bool testBit(const std::array<std::uint64_t, 8>& bits, int id) {
    return id > 0 && id < 512 && (bits[static_cast<std::size_t>(id) / 64] >> (static_cast<unsigned>(id) % 64) & 1U) != 0;
}

// Only the first two characters of b count.
bool sameTalker(const std::array<char, 3>& a, std::string_view b) { return textOf(a) == b.substr(0, 2); }

}  // namespace

// The talker table is searched before the ranges, so the id does not matter for a single-system
// talker. addGsa relies on this by passing id 0, which no range holds.
Constellation constellationOf(std::string_view talker, int id) {
    for (const auto& t : kTalkerSystems) {
        if (talker == t.talker) return t.system;
    }
    for (const auto& r : kIdRanges) {
        if (id >= r.first && id <= r.last) return r.system;
    }
    return Constellation::Unknown;
}

// An enum value beyond the table falls back to index 0, which is '?' here and "Unknown" in
// constellationName.
char constellationLetter(Constellation c) {
    constexpr std::array<char, kConstellationCount> letters{'?', 'G', 'S', 'R', 'E', 'C', 'J'};
    return letters[static_cast<std::size_t>(c) < letters.size() ? static_cast<std::size_t>(c) : 0];
}

std::string_view constellationName(Constellation c) {
    constexpr std::array<std::string_view, kConstellationCount> names{"Unknown", "GPS", "SBAS", "GLONASS", "Galileo", "BeiDou", "QZSS"};
    return names[static_cast<std::size_t>(c) < names.size() ? static_cast<std::size_t>(c) : 0];
}

// GPS 12 gives "12" and Galileo 301 gives "E301". snprintf cuts anything beyond seven characters.
std::array<char, 8> Satellite::label() const {
    std::array<char, 8> out{};
    if (system == Constellation::Gps || system == Constellation::Unknown) {
        std::snprintf(out.data(), out.size(), "%d", id);
    } else {
        std::snprintf(out.data(), out.size(), "%c%d", constellationLetter(system), id);
    }
    return out;
}

GsvSentence gsvFromState(const GnssState& gnss, std::string_view talker) {
    GsvSentence s;
    // At most two talker characters are copied, so the third byte stays NUL for textOf.
    const auto n = std::min<std::size_t>(talker.size(), 2);
    std::copy_n(talker.data(), n, s.talker.data());
    s.sentenceCount = gnss.sentenceCount;
    s.sentenceNumber = gnss.sentenceNumber;
    s.inView = gnss.satellitesInView;
    // The block count is clamped to the four blocks a sentence holds.
    s.blockCount = std::min<int>(gnss.blockCount, static_cast<int>(s.blocks.size()));
    for (std::size_t i = 0; i < static_cast<std::size_t>(s.blockCount); ++i) {
        Satellite& sat = s.blocks[i];
        const std::uint8_t id = gnss.satelliteIds[i];
        // Elevation is kept only when at most 90, azimuth only within 0..359, and SNR only when at
        // most 99. Other values become -1.
        sat.id = id == kByteAbsent ? 0 : id;
        sat.elevation = gnss.elevations[i] <= 90 ? gnss.elevations[i] : -1;
        sat.azimuth = gnss.azimuths[i] >= 0 && gnss.azimuths[i] <= 359 ? gnss.azimuths[i] : -1;
        sat.snr = gnss.snr[i] <= 99 ? gnss.snr[i] : -1;
        sat.system = constellationOf(talker, sat.id);
    }
    return s;
}

SatelliteSky::TalkerSets* SatelliteSky::talkerSlot(std::string_view talker) {
    for (auto& t : talkers_) {
        if (t.active && sameTalker(t.talker, talker)) return &t;
    }
    // A new talker takes a free slot, else the one heard longest ago.
    TalkerSets* pick = nullptr;
    for (auto& t : talkers_) {
        if (!t.active) {
            pick = &t;
            break;
        }
        if (pick == nullptr || t.lastSeen < pick->lastSeen) pick = &t;
    }
    *pick = TalkerSets{};
    // The reused slot is stamped with the current generation, so rebuild does not drop it before
    // its first set is shown. With eight talkers active, a ninth evicts the one with the smallest
    // lastSeen, along with its sets.
    pick->active = true;
    pick->lastSeen = generation_;
    const auto n = std::min<std::size_t>(talker.size(), 2);
    std::copy_n(talker.data(), n, pick->talker.data());
    return pick;
}

// Each show advances generation_ by one, so staleness counts the sets shown by all talkers
// together. Then the merged list is rebuilt.
void SatelliteSky::show(TalkerSets& t) {
    t.shown = t.collected;
    t.shownCount = t.collectedCount;
    t.shownInView = t.inView;
    ++generation_;
    t.lastSeen = generation_;
    rebuild();
}

void SatelliteSky::rebuild() {
    shownCount_ = 0;
    for (auto& t : talkers_) {
        // Take a talker last shown at generation 5: it is dropped once generation_ reaches 18,
        // because 18 - 5 = 13 > 12.
        if (t.active && generation_ - t.lastSeen > kStaleSets) {
            t = TalkerSets{};  // this talker's sets stopped coming
        }
        if (!t.active) continue;
        for (std::size_t i = 0; i < t.shownCount && shownCount_ < shown_.size(); ++i) {
            Satellite s = t.shown[i];
            // A satellite reported under two talkers (a combined and a single-system set) once.
            const Satellite* first = shown_.data();
            const Satellite* end = first + shownCount_;
            // The entry from the earlier slot wins. The used flag is recomputed from used_ on
            // every rebuild rather than carried over in the set.
            if (std::any_of(first, end, [&](const Satellite& x) { return x.id == s.id && x.system == s.system; })) continue;
            s.used = isUsed(s.system, s.id);
            shown_[shownCount_++] = s;
        }
    }
}

bool SatelliteSky::addGsv(const GsvSentence& s) {
    // A sentence outside its own set cannot be placed in one.
    if (s.sentenceCount < 1 || s.sentenceNumber < 1 || s.sentenceNumber > s.sentenceCount) {
        return false;
    }
    TalkerSets& t = *talkerSlot(textOf(s.talker));
    bool changed = false;
    // For a three-sentence set, 1/3 starts it and shows the previous set if one was collecting.
    // 2/3 and 3/3 add to it, and the next 1/3 shows it. A changed count or a lower number also
    // shows whatever was collected and starts over.
    const bool newSet = !t.collecting || s.sentenceCount != t.lastCount || s.sentenceNumber < t.lastNumber ||
                        s.sentenceCount == 1 || s.sentenceNumber == 1;
    if (newSet) {
        if (t.collecting) {
            show(t);
            changed = true;
        }
        t.collectedCount = 0;
        t.collecting = true;
    }
    t.inView = s.inView;
    // At most four blocks are read. An identifier already in the set with the same system
    // overwrites its entry, and new ones beyond 24 are dropped.
    for (std::size_t i = 0; i < static_cast<std::size_t>(std::clamp(s.blockCount, 0, 4)); ++i) {
        const Satellite& b = s.blocks[i];
        if (b.id <= 0) continue;
        Satellite* end = t.collected.data() + t.collectedCount;
        Satellite* same = std::find_if(t.collected.data(), end, [&](const Satellite& x) { return x.id == b.id && x.system == b.system; });
        if (same != end) {
            *same = b;
        } else if (t.collectedCount < t.collected.size()) {
            t.collected[t.collectedCount++] = b;
        }
    }
    t.lastCount = s.sentenceCount;
    t.lastNumber = s.sentenceNumber;
    if (showOnLastSentence_ && s.sentenceNumber == s.sentenceCount) {
        show(t);
        t.collecting = false;  // shown already: the next sentence starts a new set without showing again
        changed = true;
    }
    return changed;
}

bool SatelliteSky::addGsa(std::string_view talker, std::span<const std::uint8_t> ids) {
    std::array<std::array<std::uint64_t, 8>, kConstellationCount> fresh{};
    std::array<bool, kConstellationCount> named{};
    // Each identifier goes into its constellation's fresh bitset, and named records which
    // constellations this GSA lists at all.
    for (const std::uint8_t raw : ids) {
        if (raw == 0 || raw == kByteAbsent) continue;
        const Constellation c = constellationOf(talker, raw);
        setBit(fresh[static_cast<std::size_t>(c)], raw);
        named[static_cast<std::size_t>(c)] = true;
    }
    // Talkers absent from the table, GP and GN among them, yield Unknown for id 0 and so count as
    // combined.
    const bool combined = constellationOf(talker, 0) == Constellation::Unknown;
    const bool any = std::find(named.begin(), named.end(), true) != named.end();
    if (!any) {
        if (combined) {
            used_ = {};
        } else {
            used_[static_cast<std::size_t>(constellationOf(talker, 0))] = {};
        }
    }
    // Only listed constellations are replaced. A GNGSA with 5 and 70 sets GPS to {5} and GLONASS
    // to {70}, and leaves Galileo's list as it was.
    for (std::size_t c = 0; c < kConstellationCount; ++c) {
        if (named[c]) used_[c] = fresh[c];
    }
    // Rebuilding refreshes the used flags of the shown satellites.
    rebuild();
    return true;
}

bool SatelliteSky::addGsa(const GnssState& gnss, std::string_view talker) {
    return addGsa(talker, std::span<const std::uint8_t>(gnss.usedSatelliteIds));
}

bool SatelliteSky::isUsed(Constellation c, int id) const { return testBit(used_[static_cast<std::size_t>(c)], id); }

int SatelliteSky::inView() const {
    int n = 0;
    for (const auto& t : talkers_) {
        // Each talker adds the in-view count of its last shown set. A satellite reported under two
        // talkers counts in both, although satellites() lists it once.
        if (t.active && t.shownCount > 0) n += t.shownInView;
    }
    return n;
}

void SatelliteSky::clear() {
    talkers_ = {};
    used_ = {};
    // generation_ restarts at 0 along with the slots, so staleness counting starts afresh.
    shownCount_ = 0;
    generation_ = 0;
}

}  // namespace corvane
