// Parsers of the navigation sensor sentences (GNSS fix, heading and speed, and a few others).
#include "ParserSupport.h"
#include "Parsers.h"

namespace corvane::parse {

namespace {

// A field that must be empty (stored as `emptyValue`) or a number in [low, high].
template <class T>
bool rangedOr(std::string_view field, T emptyValue, std::int64_t low, std::int64_t high, T& out) {
    // An empty field is no error: it stores emptyValue and succeeds. A present field outside [low,
    // high] returns false without touching `out`, and each caller then rejects the whole sentence
    // rather than clamping.
    if (isEmpty(field)) {
        out = emptyValue;
        return true;
    }
    const auto v = toInt(field);
    if (!inRange(v, low, high)) {
        return false;
    }
    // The range check keeps v within [low, high], so for the bounds used here the cast to T does
    // not change the value.
    out = static_cast<T>(v);
    return true;
}

// A course in degrees (0 to 360) or a speed (not negative); empty or outside is not available.
float courseOr(std::string_view field) { return floatIn(field, kFloatEmpty, 0.0, 360.0); }
// The upper bound is the float maximum, so only a negative speed becomes kFloatEmpty.
float speedOr(std::string_view field) { return floatIn(field, kFloatEmpty, 0.0, std::numeric_limits<float>::max()); }

// Two characters of a field kept as characters (GNS mode and satellites).
std::array<char, 2> firstTwo(std::string_view field) {
    // An empty field gives two NULs, and a one-character field keeps a NUL second, e.g. "5" gives
    // {'5', '\0'}; characters past the second are dropped.
    if (isEmpty(field)) {
        return {'\0', '\0'};
    }
    return {field[0], field.size() > 1 ? field[1] : '\0'};
}

}  // namespace

// $GPGGA,hhmmss.ss,llll.ll,a,yyyyy.yy,a,q,nn,h.h,a.a,M,g.g,M,age,sid*hh
// $GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47
bool parseGGA(SentenceLayer& layer) {
    // Each parser binds its own body member and resets it first, so values from an earlier
    // sentence of the same formatter cannot survive in fields this one leaves empty.
    auto& b = layer.sentence.body.gga;
    b = GgaBody{};
    FieldCursor c(layer);
    b.time = ParseUtcTime(c.next());
    // The position gets the cursor rather than one field because it spans the four fields
    // llll.ll,a,yyyyy.yy,a.
    b.position = ParseLatLon(c);
    b.fixQuality = intOr<std::int8_t>(c.next(), kByteEmpty);
    const auto satellites = c.next();
    if (isEmpty(satellites)) {
        b.satellitesInUse = kByteEmpty;
    } else {
        const auto n = toInt(satellites);
        // checkedOr only yields a value, so a count outside 0 to 12 never rejects the sentence,
        // unlike the HDOP of GNS.
        b.satellitesInUse = checkedOr<std::int8_t>(n, 0, 0, 12);
    }
    const auto hdop = c.next();
    if (isEmpty(hdop)) {
        b.hdop = kFloatEmpty;
    } else {
        const double v = toDouble(hdop);
        // An out-of-range HDOP is clamped, not rejected: "120.5" and "-1" both store 99.9.
        b.hdop = (v < 0.0 || v > 99.9) ? 99.9F : static_cast<float>(v);
    }
    b.altitude = floatOr(c.next(), kFloatEmpty);
    b.altitudeUnit = charOr(c.next(), 0);
    b.geoidalSeparation = floatOr(c.next(), kFloatEmpty);
    b.separationUnit = charOr(c.next(), 0);
    b.differentialAge = floatOr(c.next(), kFloatEmpty);
    const auto station = c.next();
    if (isEmpty(station)) {
        // -1 marks an empty field, apart from station 0.
        b.stationId = -1;
    } else {
        const auto id = toInt(station);
        b.stationId = checkedOr<std::int16_t>(id, 1023, 0, 1023);
    }
    return c.ok();
}

// $GPGLL,llll.ll,a,yyyyy.yy,a,hhmmss.ss,A,m*hh
bool parseGLL(SentenceLayer& layer) {
    auto& b = layer.sentence.body.gll;
    b = GllBody{};
    FieldCursor c(layer);
    b.position = ParseLatLon(c);
    b.time = ParseUtcTime(c.next());
    b.status = charOr(c.next(), 0);
    b.modeIndicator = charOr(c.next(), 0);
    return c.ok();
}

// $GPGBS,hhmmss.ss,err lat,err lon,err alt,failed id,probability,bias,bias deviation*hh
bool parseGBS(SentenceLayer& layer) {
    auto& b = layer.sentence.body.gbs;
    b = GbsBody{};
    FieldCursor c(layer);
    b.time = ParseUtcTime(c.next());
    b.errorLatitude = floatOr(c.next(), kFloatEmpty);
    b.errorLongitude = floatOr(c.next(), kFloatEmpty);
    b.errorAltitude = floatOr(c.next(), kFloatEmpty);
    // An empty failed-satellite field stores 255, the same as the body default.
    b.failedSatellite = intOr<std::uint8_t>(c.next(), 255);
    b.probability = floatOr(c.next(), kFloatEmpty);
    b.bias = floatOr(c.next(), kFloatEmpty);
    b.biasDeviation = floatOr(c.next(), kFloatEmpty);
    return c.ok();
}

// $GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*39
bool parseGSA(SentenceLayer& layer) {
    auto& b = layer.sentence.body.gsa;
    b = GsaBody{};
    FieldCursor c(layer);
    b.selectionMode = charOr(c.next(), 0);
    b.fixMode = intOr<std::uint8_t>(c.next(), 0);
    // The twelve id fields are read in order, with an empty slot stored as kByteEmpty: "04,05,,09"
    // gives 4, 5, -128, 9.
    for (auto& id : b.satelliteIds) {
        id = intOr<std::int8_t>(c.next(), kByteEmpty);
    }
    b.pdop = floatOr(c.next(), kFloatEmpty);
    b.hdop = floatOr(c.next(), kFloatEmpty);
    b.vdop = floatOr(c.next(), kFloatEmpty);
    return c.ok();
}

// $GPGSV,sentences,number,in view{,id,elevation,azimuth,snr}x1..4*hh
// $GPGSV,2,1,08,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45*75
bool parseGSV(SentenceLayer& layer) {
    auto& b = layer.sentence.body.gsv;
    b = GsvBody{};
    // The comma count fixes the number of satellite blocks: three header fields plus four per
    // block. The sample line has 19 fields, 3 + 4 × 4, so it has four blocks. Any other count,
    // such as one extra field after the last block, rejects the sentence.
    const std::size_t n = layer.commaCount;
    b.blockCount = n == 19 ? 4 : n == 15 ? 3 : n == 11 ? 2 : n == 7 ? 1 : 0;
    if (b.blockCount == 0) {
        return false;
    }
    FieldCursor c(layer);
    const auto sentences = toInt(c.next());
    const auto number = toInt(c.next());
    // Both must lie in 0 to 9; otherwise the sentence is rejected before any block is read.
    if (!inRange(sentences, 0, 9) || !inRange(number, 0, 9)) {
        return false;
    }
    b.sentenceCount = static_cast<std::uint8_t>(sentences);
    b.sentenceNumber = static_cast<std::uint8_t>(number);
    // Satellites in view never rejects the sentence; checkedOr decides what an unusable value
    // becomes.
    b.satellitesInView = checkedOr<std::uint8_t>(toInt(c.next()), 0);
    for (std::size_t i = 0; i < b.blockCount; ++i) {
        auto& block = b.blocks[i];
        block.id = intOr<std::int8_t>(c.next(), kByteEmpty);
        // Elevation must be 0 to 90, azimuth 0 to 359 (empty as -1) and SNR 0 to 99. One bad value
        // rejects the sentence, and blocks already filled stay written in the body.
        if (!rangedOr<std::int8_t>(c.next(), kByteEmpty, 0, 90, block.elevation) ||
            !rangedOr<std::int16_t>(c.next(), -1, 0, 359, block.azimuth) ||
            !rangedOr<std::int8_t>(c.next(), kByteEmpty, 0, 99, block.snr)) {
            return false;
        }
    }
    return c.ok();
}

// $GPRMC,hhmmss.ss,A,llll.ll,a,yyyyy.yy,a,sog,cog,ddmmyy,var,E[,mode[,nav status]]*hh
// $GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A
bool parseRMC(SentenceLayer& layer) {
    auto& b = layer.sentence.body.rmc;
    b = RmcBody{};
    // The comma count decides which optional trailing fields are read. The sample has 11 fields,
    // so no mode is read and 'A' is stored; 12 adds the mode, and 13 adds the navigational status
    // as well.
    const std::size_t n = layer.commaCount;
    FieldCursor c(layer);
    b.time = ParseUtcTime(c.next());
    b.status = charOr(c.next(), 0);
    b.position = ParseLatLon(c);
    // Speed and course out of range become kFloatEmpty instead of rejecting the sentence; a course
    // of 361 is stored as not available.
    b.speedKnots = speedOr(c.next());
    b.courseTrue = courseOr(c.next());
    b.date = ParseDate(c.next());
    b.magneticVariation = floatOr(c.next(), kFloatEmpty);
    // An empty direction is kCharEmpty here, while the other character fields use 0.
    b.variationDirection = charOr(c.next(), kCharEmpty);
    b.modeIndicator = n >= 12 ? charOr(c.next(), 0) : 'A';
    if (n >= 13) {
        b.navigationalStatus = charOr(c.next(), 0);
    }
    return c.ok();
}

// $GPVTG,course,T,course,M,knots,N,km/h,K,mode*hh: every unit field is one character or empty.
bool parseVTG(SentenceLayer& layer) {
    auto& b = layer.sentence.body.vtg;
    b = VtgBody{};
    FieldCursor c(layer);
    bool units = true;
    // An empty unit becomes kCharEmpty. A unit longer than one character still stores its first
    // letter but clears `units`, so "KN" reads as 'K' and the sentence fails at the end, after
    // every field has been stored.
    const auto unit = [&](std::string_view field) {
        if (isEmpty(field)) {
            return kCharEmpty;
        }
        units = units && field.size() == 1;
        return field.front();
    };
    b.courseTrue = courseOr(c.next());
    b.trueUnit = unit(c.next());
    b.courseMagnetic = courseOr(c.next());
    b.magneticUnit = unit(c.next());
    b.speedKnots = speedOr(c.next());
    b.knotsUnit = unit(c.next());
    b.speedKmh = speedOr(c.next());
    b.kmhUnit = unit(c.next());
    b.modeIndicator = charOr(c.next(), 0);
    return units && c.ok();
}

// $GPZDA,hhmmss.ss,dd,mm,yyyy,zone hours,zone minutes*hh
bool parseZDA(SentenceLayer& layer) {
    auto& b = layer.sentence.body.zda;
    b = ZdaBody{};
    FieldCursor c(layer);
    b.time = ParseUtcTime(c.next());
    // Day must be 1 to 31 and month 1 to 12. A bad value returns at once, leaving the time already
    // written and the rest of the body at its defaults.
    if (!rangedOr<std::int8_t>(c.next(), kByteEmpty, 1, 31, b.day) ||
        !rangedOr<std::int8_t>(c.next(), kByteEmpty, 1, 12, b.month)) {
        return false;
    }
    // The year goes through intIn, which returns a value, so a bad year does not reject the
    // sentence the way a bad day or month does.
    b.year = intIn<std::int16_t>(c.next(), -1, 0, 9999);
    // Zone hours span -13 to 13 and zone minutes 0 to 59.
    if (!rangedOr<std::int8_t>(c.next(), kByteEmpty, -13, 13, b.zoneHours) ||
        !rangedOr<std::int8_t>(c.next(), kByteEmpty, 0, 59, b.zoneMinutes)) {
        return false;
    }
    return c.ok();
}

// $GPDTM,local datum,subdivision,lat offset,N/S,lon offset,E/W,alt offset,reference datum*hh
// $GPDTM,W84,,0.0,N,0.0,E,0.0,W84*6F
bool parseDTM(SentenceLayer& layer) {
    // Unlike the other parsers, this one does not reset its body: an empty reference datum field
    // leaves whatever an earlier DTM stored there.
    auto& b = layer.sentence.body.dtm;
    FieldCursor c(layer);
    textOr(b.localDatum, c.next());
    b.subdivision = charOr(c.next(), 0);
    // The four fields are taken first; each hemisphere letter then sets the sign of the offset
    // before it.
    const auto latitude = c.next();
    const auto northSouth = c.next();
    const auto longitude = c.next();
    const auto eastWest = c.next();
    // An empty offset reads as 0, like the altitude offset.
    b.latitudeOffset = floatOr(latitude, 0.0F);
    // Only a leading 'S' negates: "0.5,S" stores -0.5, while any other letter or an empty field
    // keeps the value positive.
    if (!northSouth.empty() && northSouth.front() == 'S') {
        b.latitudeOffset = -b.latitudeOffset;
    }
    b.longitudeOffset = floatOr(longitude, 0.0F);
    if (!eastWest.empty() && eastWest.front() == 'W') {
        b.longitudeOffset = -b.longitudeOffset;
    }
    b.altitudeOffset = floatOr(c.next(), 0.0F);
    const auto reference = c.next();
    if (!isEmpty(reference)) {
        assignText(b.referenceDatum, reference);
    }
    return c.ok();
}

// $GPGRS,hhmmss.ss,mode,12 residuals*hh
bool parseGRS(SentenceLayer& layer) {
    auto& b = layer.sentence.body.grs;
    b = GrsBody{};
    FieldCursor c(layer);
    b.time = ParseUtcTime(c.next());
    b.mode = charOr(c.next(), 0);
    for (auto& r : b.residuals) {
        r = floatOr(c.next(), kFloatEmpty);
    }
    return c.ok();
}

// $GPGST,hhmmss.ss,rms,semi-major,semi-minor,orientation,lat error,lon error,alt error*hh
bool parseGST(SentenceLayer& layer) {
    auto& b = layer.sentence.body.gst;
    b = GstBody{};
    FieldCursor c(layer);
    b.time = ParseUtcTime(c.next());
    // The seven values are filled in the order listed, one field each, with empty fields stored as
    // kFloatEmpty.
    for (float* v : {&b.rms, &b.semiMajor, &b.semiMinor, &b.orientation, &b.latitudeError, &b.longitudeError,
                     &b.altitudeError}) {
        *v = floatOr(c.next(), kFloatEmpty);
    }
    return c.ok();
}

// $HEHDT,274.07,T*03
bool parseHDT(SentenceLayer& layer) {
    auto& b = layer.sentence.body.hdt;
    b = HdtBody{};
    FieldCursor c(layer);
    // An empty heading stores 511, the body default, not kFloatEmpty.
    b.heading = floatOr(c.next(), 511.0F);
    b.trueIndicator = charOr(c.next(), 0);
    return c.ok();
}

// $HEROT,-0.3,A*hh
bool parseROT(SentenceLayer& layer) {
    auto& b = layer.sentence.body.rot;
    b = RotBody{};
    FieldCursor c(layer);
    b.rateOfTurn = floatOr(c.next(), kFloatEmpty);
    b.status = charOr(c.next(), 0);
    return c.ok();
}

// $VDVBW,water long,water trans,A,ground long,ground trans,A*hh
bool parseVBW(SentenceLayer& layer) {
    auto& b = layer.sentence.body.vbw;
    b = VbwBody{};
    FieldCursor c(layer);
    // Empty speeds read 0 here, so a missing value looks like a measured zero.
    b.waterLongitudinal = floatOr(c.next(), 0.0F);
    b.waterTransverse = floatOr(c.next(), 0.0F);
    b.waterStatus = charOr(c.next(), 0);
    b.groundLongitudinal = floatOr(c.next(), 0.0F);
    b.groundTransverse = floatOr(c.next(), 0.0F);
    b.groundStatus = charOr(c.next(), 0);
    return c.ok();
}

// $GNGNS,hhmmss.ss,llll.ll,a,yyyyy.yy,a,mode,sats,hdop,alt,sep,age,station*hh
bool parseGNS(SentenceLayer& layer) {
    auto& b = layer.sentence.body.gns;
    b = GnsBody{};
    FieldCursor c(layer);
    b.time = ParseUtcTime(c.next());
    b.position = ParseLatLon(c);
    // The mode and the satellite count stay as characters: "12" gives {'1', '2'}.
    b.modeIndicator = firstTwo(c.next());
    b.satellitesInUse = firstTwo(c.next());
    b.hdop = floatOr(c.next(), kFloatEmpty);
    // Unlike GGA, an HDOP outside 0 to 99.9 rejects the sentence, leaving the later fields at
    // their defaults.
    if (b.hdop != kFloatEmpty && (b.hdop < 0.0F || b.hdop > 99.9F)) {
        return false;
    }
    b.altitude = floatOr(c.next(), kFloatEmpty);
    b.geoidalSeparation = floatOr(c.next(), kFloatEmpty);
    b.differentialAge = floatOr(c.next(), kFloatEmpty);
    // The station id is kept as a float here, while GGA stores an int16.
    b.stationId = floatOr(c.next(), kFloatEmpty);
    return c.ok();
}

// $GPRMA,status,llll.ll,a,yyyyy.yy,a,...*hh: only the status and the position are read.
bool parseRMA(SentenceLayer& layer) {
    auto& b = layer.sentence.body.rma;
    b = RmaBody{};
    FieldCursor c(layer);
    // Only the status and the position are read; the fields after them stay unread.
    b.status = charOr(c.next(), 0);
    b.position = ParseLatLon(c);
    return c.ok();
}

// $GPWPL,llll.ll,a,yyyyy.yy,a,waypoint id*hh
bool parseWPL(SentenceLayer& layer) {
    auto& b = layer.sentence.body.wpl;
    b = WplBody{};
    FieldCursor c(layer);
    b.position = ParseLatLon(c);
    textOr(b.waypointId, c.next());
    return c.ok();
}

// $xxOSD,heading,A,course,B,speed,B,set,drift,N*hh
bool parseOSD(SentenceLayer& layer) {
    auto& b = layer.sentence.body.osd;
    b = OsdBody{};
    FieldCursor c(layer);
    // Empty OSD numbers read 0, as in VBW.
    b.heading = floatOr(c.next(), 0.0F);
    b.headingStatus = charOr(c.next(), 0);
    b.course = floatOr(c.next(), 0.0F);
    b.courseReference = charOr(c.next(), 0);
    b.speed = floatOr(c.next(), 0.0F);
    b.speedReference = charOr(c.next(), 0);
    b.set = floatOr(c.next(), 0.0F);
    b.drift = floatOr(c.next(), 0.0F);
    b.speedUnits = charOr(c.next(), 0);
    return c.ok();
}

}  // namespace corvane::parse
