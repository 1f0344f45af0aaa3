// Framing, header and dispatch of one received line to its formatter's parser.
#include <algorithm>
#include <array>
#include <cstring>

#include "ParserSupport.h"
#include "Parsers.h"

namespace corvane {

namespace parse {
namespace {

// GSV accepts 7, 11, 15 or 19 commas, four apart. A line with any other count is refused as
// Fields.
constexpr std::uint32_t kGsvCommas = commas(7) | commas(11) | commas(15) | commas(19);
// RMC passes the count test with 11, 12 or 13 commas.
constexpr std::uint32_t kRmcCommas = commas(11) | commas(12) | commas(13);
// A row with kNoCount skips the comma test in parseWidened, so an RMA line with any number of
// fields reaches parseRMA.
constexpr std::uint32_t kNoCount = 0;

// The parse table: formatter, accepted comma counts, parser, viewer, configuration program.
// LRI LRF LR1 LR2 LR3, DSC DSE DSI DSR and AIR have no row: such lines are refused.
constexpr std::array kFormatters{
    // Encapsulated AIS first: most of the traffic.
    FormatterRow{"VDM", commas(6), parseVDM, true, true},
    FormatterRow{"VDO", commas(6), parseVDM, true, true},
    FormatterRow{"GGA", commas(14), parseGGA, true, true},
    FormatterRow{"GLL", commas(7), parseGLL, true, true},
    FormatterRow{"GBS", commas(8), parseGBS, true, true},
    FormatterRow{"GSA", commas(17), parseGSA, true, true},
    FormatterRow{"GSV", kGsvCommas, parseGSV, true, true},
    FormatterRow{"RMC", kRmcCommas, parseRMC, true, true},
    FormatterRow{"VTG", commas(9), parseVTG, true, true},
    FormatterRow{"ZDA", commas(6), parseZDA, true, true},
    FormatterRow{"DTM", commas(8), parseDTM, true, true},
    FormatterRow{"GRS", commas(14), parseGRS, true, true},
    FormatterRow{"GST", commas(8), parseGST, true, true},
    FormatterRow{"RMA", kNoCount, parseRMA, true, true},
    FormatterRow{"WPL", commas(5), parseWPL, true, true},
    FormatterRow{"OSD", commas(9), parseOSD, true, true},
    FormatterRow{"HDT", commas(2), parseHDT, true, true},
    FormatterRow{"ROT", commas(2), parseROT, true, true},
    FormatterRow{"VBW", commas(6), parseVBW, true, true},
    FormatterRow{"GNS", commas(12), parseGNS, true, true},
    FormatterRow{"ABK", commas(5), parseABK, true, true},
    FormatterRow{"ACA", commas(19), parseACA, true, true},
    FormatterRow{"ACK", commas(1), parseACK, true, true},
    FormatterRow{"ACS", commas(6), parseACS, true, true},
    FormatterRow{"ALR", commas(5), parseALR, true, true},
    FormatterRow{"SSD", commas(8), parseSSD, true, true},
    FormatterRow{"VSD", commas(9), parseVSD, true, true},
    FormatterRow{"ABM", commas(8), parseABM, true, true},
    FormatterRow{"BBM", commas(7), parseBBM, true, true},
    FormatterRow{"TXT", commas(4), parseTXT, true, true},
    FormatterRow{"Smg", commas(2), parseSmg, true, true},
    FormatterRow{"Q", commas(1), parseQuery, true, true},
    FormatterRow{"MID", commas(2), parseMID, true, true},
    FormatterRow{"BDY", commas(5), parseBDY, true, true},
    FormatterRow{"TST", commas(5), parseTST, true, true},
    FormatterRow{"FRQ", commas(4), parseFRQ, true, true},
    FormatterRow{"BTH", commas(7), parseBTH, true, true},
    FormatterRow{"DBG", commas(8), parsePairs, true, true},
    FormatterRow{"TPS", commas(2), parseTPS, true, true},
    FormatterRow{"MOB", commas(5), parseMOB, true, true},
    FormatterRow{"MRK", commas(8), parseMRK, true, false},
    FormatterRow{"CFG", commas(4), parseCFG, true, false},
    FormatterRow{"AAR", commas(13), parseAAR, true, false},
    FormatterRow{"ACE", commas(9), parseACE, true, false},
    FormatterRow{"ACF", commas(15), parseACF, true, false},
    FormatterRow{"AFB", commas(8), parseAFB, true, false},
    FormatterRow{"AFC", commas(2), parseAFC, true, false},
    FormatterRow{"AID", commas(5), parseAID, true, false},
    FormatterRow{"AKE", commas(4), parseAKE, true, false},
    FormatterRow{"ARW", commas(7), parseARW, true, false},
    FormatterRow{"MCR", commas(3), parseMCR, true, false},
    FormatterRow{"MPR", commas(8), parseMPR, true, false},
    FormatterRow{"TSP", commas(13), parseTSP, true, false},
    FormatterRow{"VER", commas(10), parseVER, true, false},
    FormatterRow{"CPA", commas(8), parsePairs, false, true},
    FormatterRow{"TSV", commas(8), parsePairs, false, true},
    FormatterRow{"BAU", commas(2), parseBAU, false, true},
    FormatterRow{"MBL", commas(2), parseMBL, false, true},
    FormatterRow{"DES", commas(2), parseDES, false, true},
    FormatterRow{"CLR", commas(5), parseCLR, false, true},
};

}  // namespace

// Compares the key of the text with each row's key and returns the first row that matches, or
// nullptr. The keys are computed once, at compile time. Because the first match wins, row order
// decides the result if two rows share a key.
const FormatterRow* findFormatter(std::string_view formatter) {
    static constexpr auto kKeys = [] {
        std::array<std::uint32_t, kFormatters.size()> keys{};
        for (std::size_t i = 0; i < kFormatters.size(); ++i) {
            keys[i] = FormatterKey(kFormatters[i].formatter);
        }
        return keys;
    }();
    // No table name is longer than three characters, so a longer text cannot match. It is refused
    // before it is keyed.
    if (formatter.size() > 3) {
        return nullptr;
    }
    const std::uint32_t key = FormatterKey(formatter);
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        if (kKeys[i] == key) {
            return &kFormatters[i];
        }
    }
    return nullptr;
}

}  // namespace parse

namespace {

// Records why the line was refused and returns false, so each refusal is a single return
// statement. lastReject keeps this reason until the next refusal or success.
bool reject(SentenceLayer& layer, RejectReason reason) {
    layer.lastReject = reason;
    return false;
}

// Reads past workLength as '\0', so the header code can index a short line freely. For example, on
// a four-character line, setFormatter from index 3 gives the fourth character followed by NULs.
char charAt(const SentenceLayer& layer, std::size_t i) { return i < layer.workLength ? layer.work[i] : '\0'; }

void setText(std::array<char, 3>& dst, const SentenceLayer& layer, std::size_t from) {
    dst = {charAt(layer, from), charAt(layer, from + 1), '\0'};
}

void setFormatter(std::array<char, 4>& dst, const SentenceLayer& layer, std::size_t from) {
    dst = {charAt(layer, from), charAt(layer, from + 1), charAt(layer, from + 2), '\0'};
}

// Header and dispatch on the widened line in layer.work.
bool parseWidened(SentenceLayer& layer) {
    auto& s = layer.sentence;
    // Clears the previous line's header, so a refusal below never leaves a stale talker, formatter
    // or direction. parseStart stays 0 unless the VXQ rewrite moves it.
    s.talker = {};
    s.formatter = {};
    s.direction = 0;
    s.start = charAt(layer, 0);
    layer.parseStart = 0;

    // A 'P' after the start character marks a proprietary sentence. The talker is just P and the
    // formatter is the next three characters, e.g. "$PMID," gives MID.
    if (charAt(layer, 1) == 'P') {
        s.talker = {'P', '\0', '\0'};
        setFormatter(s.formatter, layer, 2);
        if (s.formatterText() == "VXQ") {
            // $PVXQ,R,TXT,... is read as the short form $PTXT,... with direction 'R'. The rewrite
            // stays inside the line: a line too short for it has no formatter.
            if (layer.workLength < 12) {
                return reject(layer, RejectReason::Formatter);
            }
            // In "$PVXQ,R,TXT,...", index 6 holds the direction letter R and index 8 starts TXT.
            // Writing "$P" over indices 6 and 7 turns the text from index 6 into "$PTXT,...".
            s.direction = layer.work[6];
            layer.work[6] = '$';
            layer.work[7] = 'P';
            setFormatter(s.formatter, layer, 8);
            layer.parseStart = 6;
            // The commas are counted again from index 6. The commas after VXQ and after the
            // direction letter are no longer in the parser's text, and both the comma test and
            // FieldCursor use this count.
            layer.commaCount = static_cast<std::size_t>(
                std::count(layer.work.begin() + 6, layer.work.begin() + static_cast<std::ptrdiff_t>(layer.workLength), ','));
        }
    } else if (charAt(layer, 5) == 'Q') {
        // A 'Q' at index 5 marks a query. The formatter is set to "Q" so the lookup finds the Q
        // row. Indices 3 and 4 are not kept in the header.
        setText(s.talker, layer, 1);
        s.formatter = {'Q', '\0', '\0', '\0'};
    } else {
        setText(s.talker, layer, 1);
        // Two talker characters, then three formatter characters, e.g. "$GPGGA" gives GP and GGA.
        setFormatter(s.formatter, layer, 3);
    }

    const auto* row = parse::findFormatter(s.formatterText());
    // A formatter is refused if it is missing from the table or not enabled for this variant.
    // Variant::Viewer checks the viewer flag; any other variant checks the config flag.
    if (row == nullptr || !(layer.variant == Variant::Viewer ? row->viewer : row->config)) {
        return reject(layer, RejectReason::Formatter);
    }
    if (row->commas != 0) {
        // The comma count's bit must be set in the row mask. For example, GGA allows only bit 14,
        // so 13 commas are refused. Counts of 32 or more are refused before shifting, because the
        // mask has only 32 bits.
        if (layer.commaCount == 0 || layer.commaCount >= 32 || (row->commas & (1U << layer.commaCount)) == 0) {
            return reject(layer, RejectReason::Fields);
        }
    }
    // Any parser failure, whether an out-of-range value or a missing field, is reported as Range.
    if (!row->parse(layer)) {
        return reject(layer, RejectReason::Range);
    }
    layer.lastReject = RejectReason::None;
    return true;
}

}  // namespace

bool ParseSentence(SentenceLayer& layer, std::string_view line) {
    // The tokenizer and work text are emptied before any test, so a refused line never leaves the
    // previous line's text behind.
    layer.tokenizer = FieldTokenizer{};
    layer.workLength = 0;
    layer.work[0] = '\0';
    // Length is tested first, so an over-long line is reported as Length even when its framing is
    // also wrong.
    if (line.size() > kMaxLineLength) {
        return reject(layer, RejectReason::Length);
    }
    if (line.size() < 2 || line[line.size() - 1] != '\n' || line[line.size() - 2] != '\r') {
        return reject(layer, RejectReason::Framing);
    }
    // The scan results are tested in a fixed order: NUL, then checksum, then widening. That order
    // decides which reason is reported when a line fails more than one test.
    const LineScan scan = ScanAndWiden(layer, line);
    if (scan.hasNul) {
        return reject(layer, RejectReason::Framing);  // a C string would end before its CR LF
    }
    if (!scan.checksumOk) {
        return reject(layer, RejectReason::Checksum);
    }
    if (!scan.widened) {
        return reject(layer, RejectReason::Length);
    }
    return parseWidened(layer);
}

}  // namespace corvane
