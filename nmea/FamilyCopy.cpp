// Classification of formatters into families and the copy of a parsed body into its family state.
#include <algorithm>
#include <array>

#include "SentenceLayer.h"

namespace corvane {

namespace {

// Only hour, minute and second are checked. Hundredths are not, so 12:30:45 passes with any
// hundredths value.
constexpr bool timeInRange(const UtcTime& t) { return t.hour < 24 && t.minute < 60 && t.second < 60; }
// The day limit is 31 for every month and only year 0 is rejected, so month 2, day 31 passes.
constexpr bool dateInRange(std::uint16_t year, int month, int day) {
    return year > 0 && month >= 1 && month <= 12 && day >= 1 && day <= 31;
}
// The bounds are inclusive, so a latitude of exactly 90 or a longitude of exactly -180 passes.
constexpr bool positionInRange(const LatLon& p) {
    return p.latitude >= -90.0F && p.latitude <= 90.0F && p.longitude >= -180.0F && p.longitude <= 180.0F;
}
// 360 itself counts as a valid course, while copyHeading's heading test stops below 360.
constexpr bool courseInRange(float course) { return course >= 0.0F && course <= 360.0F; }

// The time and position validity follow the latest sentence that carries them: a sentence with
// an impossible time or position clears the flag a valid one set before, so the last good value
// is never shown as current.
void setTimeValidity(GnssState& g, bool valid) {
    // timeValid follows every call, but timeUpdated is only ever set and nothing in this file
    // clears it. It therefore records that a valid time arrived at some point, not that the
    // current one is valid.
    g.timeValid = valid ? 1 : 0;
    if (valid) {
        g.timeUpdated = 1;
    }
}

void copyTime(GnssState& g, const UtcTime& t) {
    g.hour = t.hour;
    g.minute = t.minute;
    g.second = t.second;
    g.hundredths = t.hundredths;
}

void copyPosition(GnssState& g, const LatLon& p) {
    g.latitude = p.latitude;
    g.longitude = p.longitude;
}

// Every Gnss formatter writes into the one record returned by selectedGnss. Fields that several
// formatters share, such as time, position, speed and satellitesUsed, hold the value from
// whichever sentence came last.
void copyGnss(SentenceLayer& layer) {
    const auto& s = layer.sentence;
    const auto& b = s.body;
    auto& g = layer.selectedGnss();
    const std::uint32_t f = s.formatterKey();
    // The talker code changes on every Gnss sentence, even one whose branch copies nothing else.
    g.talkerCode = TalkerCode(s.talkerText());
    if (f == FormatterKey("GGA")) {
        copyTime(g, b.gga.time);
        copyPosition(g, b.gga.position);
        g.fixQuality = static_cast<std::uint8_t>(b.gga.fixQuality);
        g.height = b.gga.geoidalSeparation;
        g.satellitesUsed = static_cast<std::uint8_t>(b.gga.satellitesInUse);
        g.ggaReceived = 1;
        // A fixQuality of 0, or any value above 3, marks the position invalid even when the
        // coordinates are in range.
        g.positionValid = (b.gga.fixQuality >= 1 && b.gga.fixQuality <= 3 && positionInRange(b.gga.position)) ? 1 : 0;
        setTimeValidity(g, timeInRange(b.gga.time));
    } else if (f == FormatterKey("GLL")) {
        copyTime(g, b.gll.time);
        setTimeValidity(g, timeInRange(b.gll.time));
        copyPosition(g, b.gll.position);
        g.modeIndicator = b.gll.modeIndicator;
        g.status = b.gll.status;
        // GLL and RMC judge the position by the status letter 'A' rather than by a fix quality.
        g.positionValid = (b.gll.status == 'A' && positionInRange(b.gll.position)) ? 1 : 0;
    } else if (f == FormatterKey("GBS")) {
        copyTime(g, b.gbs.time);
        setTimeValidity(g, timeInRange(b.gbs.time));
        g.errorLatitude = b.gbs.errorLatitude;
        g.errorLongitude = b.gbs.errorLongitude;
        g.errorAltitude = b.gbs.errorAltitude;
        g.failedSatellite = b.gbs.failedSatellite;
        g.probability = b.gbs.probability;
        g.bias = b.gbs.bias;
        g.biasDeviation = b.gbs.biasDeviation;
        // gbsValid and gbsUpdated are only ever set. A GBS with any error field at or below -99999
        // leaves them as earlier sentences left them.
        if (b.gbs.errorLatitude > -99999.0F && b.gbs.errorLongitude > -99999.0F && b.gbs.errorAltitude > -99999.0F) {
            g.gbsValid = 1;
            g.gbsUpdated = 1;
        }
    } else if (f == FormatterKey("GSA")) {
        g.selectionMode = static_cast<std::uint8_t>(b.gsa.selectionMode);
        g.fixMode = b.gsa.fixMode;
        std::uint8_t used = 0;
        // Every slot is copied and the non-zero ids are counted. With ids 5, 12 and the rest 0,
        // the count is 2, which replaces the satellitesUsed a GGA stored.
        for (std::size_t i = 0; i < g.usedSatelliteIds.size(); ++i) {
            g.usedSatelliteIds[i] = static_cast<std::uint8_t>(b.gsa.satelliteIds[i]);
            used += b.gsa.satelliteIds[i] > 0 ? 1 : 0;
        }
        g.satellitesUsed = used;
        g.pdop = b.gsa.pdop;
        g.hdop = b.gsa.hdop;
        g.vdop = b.gsa.vdop;
    } else if (f == FormatterKey("GSV")) {
        g.satellitesInView = b.gsv.satellitesInView;
        g.sentenceCount = b.gsv.sentenceCount;
        g.sentenceNumber = b.gsv.sentenceNumber;
        g.blockCount = b.gsv.blockCount;
        // Each sentence of a GSV series fills the slots from 0, so after the series they hold the
        // blocks of the last sentence received. The loop is also bounded by the body's block
        // array, whatever blockCount says.
        for (std::size_t i = 0; i < b.gsv.blockCount && i < b.gsv.blocks.size(); ++i) {
            g.satelliteIds[i] = static_cast<std::uint8_t>(b.gsv.blocks[i].id);
            g.elevations[i] = static_cast<std::uint8_t>(b.gsv.blocks[i].elevation);
            g.azimuths[i] = b.gsv.blocks[i].azimuth;
            g.snr[i] = static_cast<std::uint8_t>(b.gsv.blocks[i].snr);
        }
    } else if (f == FormatterKey("RMC")) {
        const auto& r = b.rmc;
        copyTime(g, r.time);
        g.year = r.date.year;
        g.month = r.date.month;
        g.day = r.date.day;
        copyPosition(g, r.position);
        g.courseTrue = r.courseTrue;
        g.speedKnots = r.speedKnots;
        g.status = r.status;
        g.modeIndicator = r.modeIndicator;
        g.positionValid = (r.status == 'A' && positionInRange(r.position)) ? 1 : 0;
        // RMC time validity also needs an in-range date, so a good time with day 0 marks the time
        // invalid.
        setTimeValidity(g, timeInRange(r.time) && dateInRange(r.date.year, r.date.month, r.date.day));
        // courseValid is assigned by both RMC and VTG, so an out-of-range course in either clears
        // a flag the other set.
        g.courseValid = courseInRange(r.courseTrue) ? 1 : 0;
    } else if (f == FormatterKey("VTG")) {
        g.courseTrue = b.vtg.courseTrue;
        g.courseMagnetic = b.vtg.courseMagnetic;
        g.speedKnots = b.vtg.speedKnots;
        g.speedKmh = b.vtg.speedKmh;
        g.modeIndicator = b.vtg.modeIndicator;
        g.courseValid = courseInRange(b.vtg.courseTrue) ? 1 : 0;
    } else if (f == FormatterKey("DTM")) {
        // DTM is stored only in the viewer variant. In the config variant the sentence updates
        // only the talker code and lastFormatter.
        if (layer.variant == Variant::Viewer) {
            g.localDatum = b.dtm.localDatum;
            g.subdivision = b.dtm.subdivision;
            g.latitudeOffset = b.dtm.latitudeOffset;
            g.longitudeOffset = b.dtm.longitudeOffset;
            g.altitudeOffset = b.dtm.altitudeOffset;
            g.referenceDatum = b.dtm.referenceDatum;
            g.dtmReceived = 1;
        }
    } else if (f == FormatterKey("ZDA")) {
        // ZDA is stored only in the config variant, mirroring the DTM rule above.
        if (layer.variant == Variant::Config) {
            const auto& z = b.zda;
            copyTime(g, z.time);
            // A zero or negative year is stored as 0, which dateInRange rejects, so such a ZDA
            // marks the time invalid.
            g.year = z.year > 0 ? static_cast<std::uint16_t>(z.year) : std::uint16_t{0};
            g.month = static_cast<std::uint8_t>(z.month);
            g.day = static_cast<std::uint8_t>(z.day);
            setTimeValidity(g, timeInRange(z.time) && dateInRange(g.year, z.month, z.day));
        }
    }
    // lastFormatter is set for every Gnss formatter, including a DTM or ZDA that the variant
    // checks skipped.
    g.lastFormatter = s.formatter;
}

void copyHeading(SentenceLayer& layer) {
    const auto& s = layer.sentence;
    const auto& b = s.body;
    auto& h = layer.heading;
    const std::uint32_t f = s.formatterKey();
    h.talkerCode = TalkerCode(s.talkerText());
    // GNS time and position are copied into the heading state with no range checks and no validity
    // flag.
    if (f == FormatterKey("GNS")) {
        h.hour = b.gns.time.hour;
        h.minute = b.gns.time.minute;
        h.second = b.gns.time.second;
        h.latitude = b.gns.position.latitude;
        h.longitude = b.gns.position.longitude;
        h.modeIndicator = b.gns.modeIndicator;
        h.satellitesInUse = b.gns.satellitesInUse;
        h.hdop = b.gns.hdop;
        h.altitude = b.gns.altitude;
        h.geoidalSeparation = b.gns.geoidalSeparation;
        h.differentialAge = b.gns.differentialAge;
        h.stationId = b.gns.stationId;
    } else if (f == FormatterKey("VBW")) {
        h.waterLongitudinal = b.vbw.waterLongitudinal;
        h.waterTransverse = b.vbw.waterTransverse;
        h.waterStatus = b.vbw.waterStatus;
        h.groundLongitudinal = b.vbw.groundLongitudinal;
        h.groundTransverse = b.vbw.groundTransverse;
        h.groundStatus = b.vbw.groundStatus;
    } else if (f == FormatterKey("ROT")) {
        h.rateOfTurn = b.rot.rateOfTurn;
        // ROT's status goes into waterStatus, the field VBW also writes, so that field holds
        // whichever of the two came last.
        h.waterStatus = b.rot.status;
    } else if (f == FormatterKey("HDT")) {
        h.headingTrue = b.hdt.heading;
        // headingValid is only ever set, for 0 up to but not including 360. An out-of-range
        // heading is still stored but leaves the flag as it was.
        if (b.hdt.heading >= 0.0F && b.hdt.heading < 360.0F) {
            h.headingValid = 1;
        }
    }
}

void copyEncapsulated(SentenceLayer& layer, std::uint32_t f) {
    const auto& e = layer.sentence.body.encapsulated;
    auto& t = layer.transponder;
    t.fragmentCount = static_cast<std::uint8_t>(e.fragmentCount);
    t.fragmentNumber = static_cast<std::uint8_t>(e.fragmentNumber);
    t.sequenceId = static_cast<std::uint8_t>(e.sequenceId);
    t.fillBits = static_cast<std::uint8_t>(e.fillBits);
    t.payload = e.payload;
    // A VDO with an empty channel stores 'x'. Every other formatter stores the channel as
    // received, the empty marker included.
    t.channel = (f == FormatterKey("VDO") && e.channel == kCharEmpty) ? 'x' : e.channel;
    // Only ABM and BBM replace messageId, and only ABM replaces mmsi, so VDM and VDO leave the
    // earlier values in place.
    if (f == FormatterKey("ABM") || f == FormatterKey("BBM")) {
        t.messageId = static_cast<std::uint8_t>(e.messageId);
    }
    if (f == FormatterKey("ABM")) {
        t.mmsi = e.destinationMmsi;
    }
}

void copyTransponder(SentenceLayer& layer) {
    const auto& s = layer.sentence;
    const auto& b = s.body;
    auto& t = layer.transponder;
    const std::uint32_t f = s.formatterKey();
    t.talkerCode = TalkerCode(s.talkerText());
    // All four encapsulated formatters share copyEncapsulated and the same fragment and payload
    // fields.
    if (f == FormatterKey("VDM") || f == FormatterKey("VDO") || f == FormatterKey("ABM") || f == FormatterKey("BBM")) {
        copyEncapsulated(layer, f);
    } else if (f == FormatterKey("TXT")) {
        t.textTotal = static_cast<std::uint8_t>(b.txt.total);
        t.textNumber = static_cast<std::uint8_t>(b.txt.number);
        t.textId = static_cast<std::uint8_t>(b.txt.textId);
        t.text = b.txt.text;
    } else if (f == FormatterKey("ABK")) {
        t.mmsi = b.abk.mmsi;
        t.ackMessageId = b.abk.messageId;
        t.ackSequenceNumber = b.abk.sequenceNumber;
        t.ackType = b.abk.ackType;
        // ABK's channel overwrites the channel that the encapsulated sentences also write.
        t.channel = static_cast<char>(b.abk.channel);
    } else if (f == FormatterKey("ACA")) {
        const auto& a = b.aca;
        // ACA, ACS and VSD share channelSequenceNumber or the hour/minute/second/hundredths
        // fields, so those hold the latest of the three.
        t.channelSequenceNumber = a.sequenceNumber;
        t.northEastLatitude = a.northEast.latitude;
        t.northEastLongitude = a.northEast.longitude;
        t.southWestLatitude = a.southWest.latitude;
        t.southWestLongitude = a.southWest.longitude;
        t.transitionZone = a.transitionZone;
        t.channelA = a.channelA;
        t.bandwidthA = a.bandwidthA;
        t.channelB = a.channelB;
        t.bandwidthB = a.bandwidthB;
        t.txRxMode = a.txRxMode;
        t.powerLevel = a.powerLevel;
        t.informationSource = a.informationSource;
        t.inUse = a.inUse;
        t.hour = a.inUseChange.hour;
        t.minute = a.inUseChange.minute;
        t.second = a.inUseChange.second;
        t.hundredths = a.inUseChange.hundredths;
        // acaValid is only ever set; no later ACA can clear it.
        t.acaValid = 1;
    } else if (f == FormatterKey("ACS")) {
        const auto& a = b.acs;
        t.channelSequenceNumber = a.sequenceNumber;
        // The originator MMSI goes into the same mmsi field that ABK and ABM write.
        t.mmsi = a.originatorMmsi;
        t.hour = a.time.hour;
        t.minute = a.time.minute;
        t.second = a.time.second;
        t.hundredths = a.time.hundredths;
        t.day = a.day;
        t.month = a.month;
        t.year = a.year;
        t.acsValid = 1;
    } else if (f == FormatterKey("SSD")) {
        const auto& d = b.ssd;
        t.callSign = d.callSign;
        // The SSD validity flags are assigned both ways, so each SSD resets them. A call sign
        // whose first byte is zero counts as absent.
        t.callSignValid = (d.callSign[0] != '\0') ? 1 : 0;
        t.name = d.name;
        t.nameValid = (d.name[0] != '\0') ? 1 : 0;
        t.referenceA = d.referenceA;
        t.referenceB = d.referenceB;
        t.referenceC = d.referenceC;
        t.referenceD = d.referenceD;
        // The ranges match buildSsd's. For example, 511/0/63/0 is valid, while 512 in A marks all
        // four dimensions invalid together.
        t.dimensionsValid = (d.referenceA < 512 && d.referenceB < 512 && d.referenceC < 64 && d.referenceD < 64) ? 1 : 0;
        t.dte = d.dte;
        t.dteValid = (d.dte < 2) ? 1 : 0;
        t.sourceId = d.sourceId;
        // ssdReceived, like vsdReceived below, is set only in the config variant.
        if (layer.variant == Variant::Config) {
            t.ssdReceived = 1;
        }
    } else if (f == FormatterKey("VSD")) {
        const auto& v = b.vsd;
        t.shipType = v.shipType;
        t.shipTypeValid = (v.shipType < 256) ? 1 : 0;
        t.draught = v.draught;
        // An empty draught (-100000) is not a draught: valid only from 0 to 25.5 metres.
        t.draughtValid = (v.draught >= 0.0F && v.draught <= 25.5F) ? 1 : 0;
        t.personsOnBoard = v.personsOnBoard;
        // The 0 to 8191 limit matches buildVsd's below-8192 test.
        t.personsValid = (v.personsOnBoard <= 8191) ? 1 : 0;
        t.destination = v.destination;
        t.destinationValid = (v.destination[0] != '\0') ? 1 : 0;
        t.hour = v.etaTime.hour;
        t.minute = v.etaTime.minute;
        t.second = v.etaTime.second;
        t.hundredths = v.etaTime.hundredths;
        t.day = v.etaDay;
        t.month = v.etaMonth;
        // ETA validity needs an hour below 24, a day below 32 and a month of at most 12. Minute
        // and second are not checked.
        t.etaValid = (v.etaTime.hour < 24 && v.etaDay < 32 && v.etaMonth <= 12) ? 1 : 0;
        // The cast turns a negative status such as -1 into 255, which fails the at-most-15 test.
        t.navigationalStatus = static_cast<std::uint8_t>(v.navigationalStatus);
        t.navigationalStatusValid = (t.navigationalStatus <= 15) ? 1 : 0;
        t.regionalFlags = v.regionalFlags;
        if (layer.variant == Variant::Config) {
            t.vsdReceived = 1;
        }
    } else if (f == FormatterKey("ACK")) {
        t.alarmId = b.ack.alarmId;
        // Only alarm ids 0 to 999 count as valid.
        t.alarmIdValid = (b.ack.alarmId < 1000) ? 1 : 0;
    } else if (f == FormatterKey("ALR")) {
        t.alarm = b.alr;
    }
}

void copyPairs(DeviceState& d, const PairBody& p, char direction) {
    for (std::size_t i = 0; i < 4; ++i) {
        // All four slots are overwritten, but pairValid is only set. An out-of-range code keeps
        // the flag an earlier sentence gave its slot.
        d.codes[i] = p.codes[i];
        d.values[i] = p.values[i];
        // This accepts 999, while buildDbg leaves a code of 999 as an empty field.
        if (p.codes[i] >= 0 && p.codes[i] <= 999) {
            d.pairValid[i] = 1;
        }
    }
    d.pairDirection = direction;
}

void copyDevice(SentenceLayer& layer) {
    const auto& s = layer.sentence;
    const auto& b = s.body;
    auto& d = layer.device;
    const std::uint32_t f = s.formatterKey();
    if (f == FormatterKey("MID")) {
        d.ownMmsi = b.mid.ownMmsi;
        // The MID flags, like most device flags below, are only ever set, never cleared by a later
        // empty value.
        if (b.mid.ownMmsi < kIdentityEmpty) {
            d.ownMmsiValid = 1;
        }
        d.ownImo = b.mid.ownImo;
        if (b.mid.ownImo < kIdentityEmpty) {
            d.ownImoValid = 1;
        }
    } else if (f == FormatterKey("BDY")) {
        d.bdyIdentity = b.bdy.identity;
        d.bdyFirstText = b.bdy.firstText;
        d.bdySecondText = b.bdy.secondText;
        d.bdyFirstFlag = b.bdy.firstFlag;
        d.bdySecondFlag = b.bdy.secondFlag;
        // BDY counts as valid when the identity is below kIdentityEmpty or when the second flag is
        // exactly 1.
        if (b.bdy.identity < kIdentityEmpty || b.bdy.secondFlag == 1) {
            d.bdyValid = 1;
        }
    } else if (f == FormatterKey("TST")) {
        d.tstFirstValue = b.tst.firstValue;
        // Only the first value, the second letter and the command code get flags. The second value
        // and the first letter are stored unchecked.
        if (b.tst.firstValue < 99999) {
            d.tstFirstValueValid = 1;
        }
        d.tstSecondValue = b.tst.secondValue;
        d.tstFirstLetter = b.tst.firstLetter;
        d.tstSecondLetter = b.tst.secondLetter;
        if (b.tst.secondLetter >= 'A' && b.tst.secondLetter <= 'Z') {
            d.tstSecondLetterValid = 1;
        }
        d.tstCommandCode = b.tst.commandCode;
        if (b.tst.commandCode != -1) {
            d.tstCommandCodeValid = 1;
        }
    } else if (f == FormatterKey("FRQ")) {
        d.frequencies = {b.frq.firstFrequency, b.frq.secondFrequency};
        // The settings are narrowed to 8 bits before the at-most-10 test.
        d.frequencySettings = {static_cast<std::uint8_t>(b.frq.firstSetting), static_cast<std::uint8_t>(b.frq.secondSetting)};
        for (std::size_t i = 0; i < 2; ++i) {
            if (d.frequencies[i] < kIdentityEmpty && d.frequencySettings[i] <= 10) {
                d.frequencyValid[i] = 1;
            }
        }
    } else if (f == FormatterKey("BTH")) {
        d.bthValues = b.bth.values;
        // bthValuesValid is set only when every value is below 256; a single 256 leaves the flag
        // as it was.
        if (std::all_of(b.bth.values.begin(), b.bth.values.end(), [](std::uint16_t v) { return v < 256; })) {
            d.bthValuesValid = 1;
        }
        d.bthText = b.bth.text;
        if (b.bth.text[0] != '\0') {
            d.bthTextValid = 1;
        }
    } else if (f == FormatterKey("DBG") || f == FormatterKey("CPA") || f == FormatterKey("TSV")) {
        // DBG, CPA and TSV fill the same code/value slots, so whichever arrived last is what
        // BuildSentence reads back for an outgoing DBG.
        copyPairs(d, b.pairs, s.direction);
    } else if (f == FormatterKey("BAU")) {
        // BAU fills and validates only slot 0 with the port index and baud rate. Slots 1 to 3 keep
        // earlier values.
        d.codes[0] = b.bau.portIndex;
        d.values[0] = b.bau.baudRate;
        d.pairValid[0] = 1;
        d.pairDirection = s.direction;
    } else if (f == FormatterKey("TPS")) {
        d.tpsPortNumber = b.tps.portNumber;
        if (b.tps.portNumber >= 0) {
            d.tpsPortValid = 1;
        }
        d.tpsText = b.tps.text;
    } else if (f == FormatterKey("MOB")) {
        const auto& m = b.mob;
        d.mobDeviceId = m.deviceId;
        d.mobFirstParameter = m.firstParameter;
        d.mobSecondParameter = m.secondParameter;
        d.mobThirdParameterFlag = m.thirdParameterFlag;
        // When the flag is 0 the previously stored third parameter stays.
        if (m.thirdParameterFlag != 0) {
            d.mobThirdParameter = m.thirdParameter;
        }
        d.mobData = m.data;
        // A data count outside 1 to 19 is stored as 0.
        d.mobDataCount = (m.dataCount >= 1 && m.dataCount <= 19) ? m.dataCount : 0;
    } else if (f == FormatterKey("MRK")) {
        // MRK, CFG, CLR, DES and MBL are copied whole, and their flags are set whatever the
        // content.
        d.mrk = b.mrk;
        d.mrkValid = 1;
    } else if (f == FormatterKey("CFG")) {
        // CFG keeps its own direction, separate from the pairDirection that the pair sentences
        // use.
        d.cfgDirection = s.direction;
        d.cfgValues = b.cfg.values;
        d.cfgText = b.cfg.text;
        d.cfgValid = 1;
    } else if (f == FormatterKey("CLR")) {
        d.clr = b.clr;
        d.clrValid = 1;
    } else if (f == FormatterKey("DES")) {
        d.des = b.des;
        d.desValid = 1;
    } else if (f == FormatterKey("MBL")) {
        d.mbl = b.mbl;
        d.mblValid = 1;
    }
}

// Replaces the whole stored body for one formatter and updates the identity, status and presence
// shared by all AtoN formatters. Presence always comes from the new body.
template <class Body>
void copyAtonBody(AtonState& a, Body& dst, const Body& src, std::uint32_t identity, char status) {
    dst = src;
    a.identity = identity;
    a.status = status;
    a.presence = src.presence;
}

void copyAton(SentenceLayer& layer) {
    const auto& b = layer.sentence.body;
    auto& a = layer.aton;
    const std::uint32_t f = layer.sentence.formatterKey();
    if (f == FormatterKey("AAR")) {
        copyAtonBody(a, a.aar, b.aar, b.aar.identity, b.aar.status);
    } else if (f == FormatterKey("ACE")) {
        copyAtonBody(a, a.ace, b.ace, b.ace.identity, b.ace.status);
    } else if (f == FormatterKey("ACF")) {
        copyAtonBody(a, a.acf, b.acf, b.acf.identity, b.acf.status);
    } else if (f == FormatterKey("AFB")) {
        copyAtonBody(a, a.afb, b.afb, b.afb.identity, b.afb.status);
    } else if (f == FormatterKey("AFC")) {
        // AFC and TSP pass the current a.status, and VER passes both a.identity and a.status, so
        // those shared values stay as the previous sentence left them.
        copyAtonBody(a, a.afc, b.afc, b.afc.identity, a.status);
    } else if (f == FormatterKey("AID")) {
        copyAtonBody(a, a.aid, b.aid, b.aid.identity, b.aid.status);
    } else if (f == FormatterKey("AKE")) {
        copyAtonBody(a, a.ake, b.ake, b.ake.identity, b.ake.status);
    } else if (f == FormatterKey("ARW")) {
        copyAtonBody(a, a.arw, b.arw, b.arw.identity, b.arw.status);
    } else if (f == FormatterKey("MCR")) {
        copyAtonBody(a, a.mcr, b.mcr, b.mcr.identity, b.mcr.status);
    } else if (f == FormatterKey("MPR")) {
        copyAtonBody(a, a.mpr, b.mpr, b.mpr.identity, b.mpr.status);
    } else if (f == FormatterKey("TSP")) {
        copyAtonBody(a, a.tsp, b.tsp, b.tsp.identity, a.status);
    } else if (f == FormatterKey("VER")) {
        copyAtonBody(a, a.ver, b.ver, a.identity, a.status);
    }
}

}  // namespace

// Any talker other than the five listed maps to kTalkerOther.
std::uint8_t TalkerCode(std::string_view talker) {
    if (talker == "GP") return kTalkerGP;
    if (talker == "GL") return kTalkerGL;
    if (talker == "GN") return kTalkerGN;
    if (talker == "LC") return kTalkerLC;
    if (talker == "IN") return kTalkerIN;
    return kTalkerOther;
}

SentenceFamily ClassifySentence(Variant variant, std::string_view formatter) {
    const bool viewer = variant == Variant::Viewer;
    // A formatter longer than three characters gets no family before FormatterKey is ever called.
    if (formatter.size() > 3) {
        return SentenceFamily::None;
    }
    switch (FormatterKey(formatter)) {
        case FormatterKey("Q"):
            // The Q query, MRK, CFG and the AtoN formatters have a family only in the viewer
            // variant. CPA, TSV, BAU, MBL, DES and CLR have one only in the config variant.
            return viewer ? SentenceFamily::Query : SentenceFamily::None;
        case FormatterKey("GGA"): case FormatterKey("GLL"): case FormatterKey("GBS"): case FormatterKey("GSA"):
        case FormatterKey("GSV"): case FormatterKey("RMC"): case FormatterKey("VTG"): case FormatterKey("ZDA"):
        case FormatterKey("DTM"):
            return SentenceFamily::Gnss;
        case FormatterKey("ROT"): case FormatterKey("HDT"): case FormatterKey("VBW"): case FormatterKey("GNS"):
            return SentenceFamily::Heading;
        // The long-range and DSC formatters get a family, but UpdateFamilyState copies nothing for
        // them.
        case FormatterKey("LRI"): case FormatterKey("LRF"): case FormatterKey("LR1"): case FormatterKey("LR2"):
        case FormatterKey("LR3"):
            return SentenceFamily::LongRange;
        case FormatterKey("ABK"): case FormatterKey("ACA"): case FormatterKey("ACK"): case FormatterKey("ACS"):
        case FormatterKey("ALR"): case FormatterKey("SSD"): case FormatterKey("VSD"): case FormatterKey("ABM"):
        case FormatterKey("BBM"): case FormatterKey("VDM"): case FormatterKey("VDO"): case FormatterKey("TXT"):
            return SentenceFamily::Transponder;
        case FormatterKey("DSC"): case FormatterKey("DSE"): case FormatterKey("DSI"): case FormatterKey("DSR"):
            return SentenceFamily::Dsc;
        case FormatterKey("MID"): case FormatterKey("BDY"): case FormatterKey("TST"): case FormatterKey("FRQ"):
        case FormatterKey("BTH"): case FormatterKey("DBG"): case FormatterKey("TPS"): case FormatterKey("MOB"):
            return SentenceFamily::Device;
        case FormatterKey("MRK"): case FormatterKey("CFG"):
            return viewer ? SentenceFamily::Device : SentenceFamily::None;
        case FormatterKey("CPA"): case FormatterKey("TSV"): case FormatterKey("BAU"): case FormatterKey("MBL"):
        case FormatterKey("DES"): case FormatterKey("CLR"):
            return viewer ? SentenceFamily::None : SentenceFamily::Device;
        case FormatterKey("AAR"): case FormatterKey("ACE"): case FormatterKey("ACF"): case FormatterKey("AFB"):
        case FormatterKey("AFC"): case FormatterKey("AID"): case FormatterKey("AKE"): case FormatterKey("ARW"):
        case FormatterKey("MCR"): case FormatterKey("MPR"): case FormatterKey("TSP"): case FormatterKey("VER"):
            return viewer ? SentenceFamily::Aton : SentenceFamily::None;
        default:
            return SentenceFamily::None;
    }
}

void UpdateFamilyState(SentenceLayer& layer) {
    auto& s = layer.sentence;
    // The family is recomputed from the formatter and stored on the sentence each time. The copy
    // is therefore never routed by a family left over from an earlier sentence.
    s.family = ClassifySentence(layer.variant, s.formatterText());
    switch (s.family) {
        case SentenceFamily::Gnss: copyGnss(layer); break;
        case SentenceFamily::Heading: copyHeading(layer); break;
        case SentenceFamily::Transponder: copyTransponder(layer); break;
        case SentenceFamily::Device: copyDevice(layer); break;
        case SentenceFamily::Aton: copyAton(layer); break;
        // These families have no state record, so their sentences change nothing here.
        case SentenceFamily::None:
        case SentenceFamily::LongRange:
        case SentenceFamily::Dsc:
        case SentenceFamily::Query: break;
    }
}

}  // namespace corvane
