// Satellites in view as both programs show them: constellation of each satellite, the GSV set
// collection per talker, and the satellites used in the fix from GSA. Standard library only.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace corvane {

struct GnssState;

enum class Constellation : std::uint8_t { Unknown = 0, Gps, Sbas, Glonass, Galileo, BeiDou, Qzss };
inline constexpr std::size_t kConstellationCount = 7;

// The constellation of satellite `id` reported by a sentence of `talker` ("GP", "GL", "GA", "GB",
// "BD", "GQ", "GN", ...). A talker of one system names it; a combined or unknown talker is read by
// the identifier ranges receivers use (1-32 GPS, 33-64 and 120-158 SBAS, 65-96 GLONASS,
// 193-200 QZSS, 201-263 BeiDou, 301-336 Galileo).
Constellation constellationOf(std::string_view talker, int id);
// One-letter mark of a constellation (the usual G, S, R, E, C, J; '?' unknown) and its name.
char constellationLetter(Constellation c);
std::string_view constellationName(Constellation c);

// One satellite in view. An absent elevation, azimuth or signal-to-noise ratio is -1.
struct Satellite {
    int id = 0;
    int elevation = -1;  // degrees 0..90
    int azimuth = -1;    // degrees 0..359
    int snr = -1;        // dB-Hz 0..99
    bool used = false;   // listed by the GSA of its constellation
    Constellation system = Constellation::Unknown;

    // Elevation and azimuth both known and in range: the satellite has a place on the sky plot.
    [[nodiscard]] bool hasPlace() const { return elevation >= 0 && elevation <= 90 && azimuth >= 0 && azimuth <= 359; }
    [[nodiscard]] bool hasSnr() const { return snr >= 0 && snr <= 99; }
    // The bar label: "%d" for GPS (and unknown systems), the constellation letter before it otherwise.
    [[nodiscard]] std::array<char, 8> label() const;
};

// One GSV sentence as the collection takes it.
struct GsvSentence {
    std::array<char, 3> talker{};
    int sentenceCount = 0;
    int sentenceNumber = 0;
    int inView = 0;
    int blockCount = 0;
    std::array<Satellite, 4> blocks{};
};

// The GSV sentence held by a GNSS state record (the blocks of its last GSV), with the talker of that
// sentence. Absent fields (stored as -128 or -1) become -1; values outside their ranges too.
GsvSentence gsvFromState(const GnssState& gnss, std::string_view talker);

// Satellites in view, collected set by set from GSV sentences, with their use in the fix from GSA.
//
// Each talker's sets are collected on their own, so a receiver that sends one GSV set per
// constellation (GPGSV, GLGSV, GAGSV, GBGSV) shows all of them. A set is shown when the next set of
// its talker starts (its first sentence, a sentence number lower than the last, a different number
// of sentences, or a single-sentence set), or, with showOnLastSentence, as soon as its last sentence
// arrives. A sentence with 0 sentences, number 0 or a number above its count is dropped. Blocks with
// an identifier of 0 or less are skipped; a repeated identifier replaces its entry. A talker whose
// sets stop coming is dropped after kStaleSets sets of the others.
class SatelliteSky {
public:
    static constexpr std::size_t kMaxPerSet = 24;
    static constexpr std::size_t kMaxTalkers = 8;
    static constexpr std::size_t kMaxShown = kMaxPerSet * kMaxTalkers;
    static constexpr std::uint32_t kStaleSets = 12;

    explicit SatelliteSky(bool showOnLastSentence = false) : showOnLastSentence_(showOnLastSentence) {}

    // True when the shown satellites changed (a set was shown).
    bool addGsv(const GsvSentence& s);
    // The used identifiers of one GSA: replaces the used lists of the constellations it names (by
    // its talker, or by identifier range for a combined talker); a GSA naming none clears them all
    // for a combined talker, else that talker's constellation. Returns true (the colours may change).
    bool addGsa(std::string_view talker, std::span<const std::uint8_t> ids);
    bool addGsa(const GnssState& gnss, std::string_view talker);

    // The shown satellites: talker by talker in the order first heard, each set in its order.
    [[nodiscard]] std::span<const Satellite> satellites() const { return {shown_.data(), shownCount_}; }
    // Satellites in view as the last sets reported them (sum over the talkers shown).
    [[nodiscard]] int inView() const;
    [[nodiscard]] bool isUsed(Constellation c, int id) const;
    void clear();

private:
    struct TalkerSets {
        std::array<char, 3> talker{};
        bool active = false;
        std::uint32_t lastSeen = 0;  // generation
        int lastCount = 0;           // number of sentences of the set under collection
        int lastNumber = 0;          // its last sentence number
        int inView = 0;
        bool collecting = false;
        std::array<Satellite, kMaxPerSet> collected{};
        std::size_t collectedCount = 0;
        std::array<Satellite, kMaxPerSet> shown{};
        std::size_t shownCount = 0;
        int shownInView = 0;
    };
    TalkerSets* talkerSlot(std::string_view talker);
    void show(TalkerSets& t);
    void rebuild();

    bool showOnLastSentence_;
    std::uint32_t generation_ = 0;
    std::array<TalkerSets, kMaxTalkers> talkers_{};
    // Used identifiers per constellation (identifiers above 0 only; bit per identifier 1..511).
    std::array<std::array<std::uint64_t, 8>, kConstellationCount> used_{};
    std::array<Satellite, kMaxShown> shown_{};
    std::size_t shownCount_ = 0;
};

}  // namespace corvane
