// The formatter parsers and their dispatch table. Internal to the sentence layer.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "SentenceLayer.h"

namespace corvane::parse {

// A parser reads the fields of layer.work (from layer.parseStart) into layer.sentence.body.
// False when a field is outside the range it checks, or a field is missing.
using ParseFn = bool (*)(SentenceLayer&);

// One row per formatter. `commas` is a bit set of the accepted comma counts (bit n for n commas);
// 0 means the count is not tested.
struct FormatterRow {
    std::string_view formatter;
    std::uint32_t commas;
    ParseFn parse;
    bool viewer;
    bool config;
};

const FormatterRow* findFormatter(std::string_view formatter);

constexpr std::uint32_t commas(int n) { return 1U << n; }

// Navigation sensor sentences.
bool parseGGA(SentenceLayer&);
bool parseGLL(SentenceLayer&);
bool parseGBS(SentenceLayer&);
bool parseGSA(SentenceLayer&);
bool parseGSV(SentenceLayer&);
bool parseRMC(SentenceLayer&);
bool parseVTG(SentenceLayer&);
bool parseZDA(SentenceLayer&);
bool parseDTM(SentenceLayer&);
bool parseGRS(SentenceLayer&);
bool parseGST(SentenceLayer&);
bool parseHDT(SentenceLayer&);
bool parseROT(SentenceLayer&);
bool parseVBW(SentenceLayer&);
bool parseGNS(SentenceLayer&);
bool parseRMA(SentenceLayer&);
bool parseWPL(SentenceLayer&);
bool parseOSD(SentenceLayer&);

// AIS transponder sentences.
bool parseVDM(SentenceLayer&);  // also VDO
bool parseBBM(SentenceLayer&);
bool parseABM(SentenceLayer&);
bool parseTXT(SentenceLayer&);
bool parseABK(SentenceLayer&);
bool parseACA(SentenceLayer&);
bool parseACS(SentenceLayer&);
bool parseSSD(SentenceLayer&);
bool parseVSD(SentenceLayer&);
bool parseACK(SentenceLayer&);
bool parseALR(SentenceLayer&);
bool parseSmg(SentenceLayer&);
bool parseQuery(SentenceLayer&);

// Proprietary sentences.
bool parseMID(SentenceLayer&);
bool parseBDY(SentenceLayer&);
bool parseTST(SentenceLayer&);
bool parseFRQ(SentenceLayer&);
bool parseBTH(SentenceLayer&);
bool parsePairs(SentenceLayer&);  // DBG, CPA, TSV
bool parseTPS(SentenceLayer&);
bool parseMOB(SentenceLayer&);
bool parseMRK(SentenceLayer&);
bool parseCFG(SentenceLayer&);
bool parseBAU(SentenceLayer&);
bool parseDES(SentenceLayer&);
bool parseMBL(SentenceLayer&);
bool parseCLR(SentenceLayer&);

// AtoN station sentences.
bool parseAAR(SentenceLayer&);
bool parseACE(SentenceLayer&);
bool parseACF(SentenceLayer&);
bool parseAFB(SentenceLayer&);
bool parseAFC(SentenceLayer&);
bool parseAID(SentenceLayer&);
bool parseAKE(SentenceLayer&);
bool parseARW(SentenceLayer&);
bool parseMCR(SentenceLayer&);
bool parseMPR(SentenceLayer&);
bool parseTSP(SentenceLayer&);
bool parseVER(SentenceLayer&);

}  // namespace corvane::parse
