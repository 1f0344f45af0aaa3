// Parsers of the AtoN station sentences. Each field has a presence bit (bit 0 for the first field).
// Field by field (AAR ACE AFB AFC AID ARW): an empty field reads 0 with its bit clear, and the
// status flag must be 'C' or 'R'. Scanning (ACF AKE MCR MPR TSP VER): the fields are read from
// the eighth character on, and a field counts as present when its text is not empty.
#include "ParserSupport.h"
#include "Parsers.h"

namespace corvane::parse {

namespace {

// Reads fields in order and sets their presence bits.
class PresenceReader {
public:
    PresenceReader(FieldCursor& cursor, std::uint16_t& presence, bool scanning)
        : cursor_(cursor), presence_(presence), scanning_(scanning) {
        presence_ = 0;
    }

    // The next field; it is marked present when it has text.
    std::string_view field() {
        const auto f = cursor_.next();
        const bool present = scanning_ ? !f.empty() : !isEmpty(f);
        if (present && bit_ < 16) {
            presence_ = static_cast<std::uint16_t>(presence_ | (1U << bit_));
        }
        ++bit_;
        return present ? f : std::string_view{};
    }

    template <class T>
    T number() {
        // A number outside the range of its field is absent, like an empty one.
        const auto f = field();
        if (f.empty()) {
            return T{};
        }
        const auto v = toInt(f);
        if (!inRange(v, std::numeric_limits<T>::min(), std::numeric_limits<T>::max())) {
            clearLast();
            return T{};
        }
        return static_cast<T>(v);
    }

    template <std::size_t N>
    void text(std::array<char, N>& dst) {
        assignText(dst, field());
    }

    char character() {
        const auto f = field();
        return f.empty() ? '\0' : f.front();
    }

    // Clears the bit of the field read last.
    void clearLast() {
        if (bit_ > 0 && bit_ <= 16) {
            presence_ = static_cast<std::uint16_t>(presence_ & ~(1U << (bit_ - 1)));
        }
    }

    // Field-by-field status flag: 'C' configuration command or 'R' reply.
    bool status(char& out) {
        out = character();
        return out == 'C' || out == 'R';
    }

private:
    FieldCursor& cursor_;
    std::uint16_t& presence_;
    bool scanning_;
    unsigned bit_ = 0;
};

constexpr std::size_t kScanStart = 7;  // after "$AIxxx," (talker, formatter and comma)

}  // namespace

// $AIAAR,identity,4 bytes,16-bit,32-bit,3 bytes,16-bit,32-bit,status*hh
bool parseAAR(SentenceLayer& layer) {
    auto& b = layer.sentence.body.aar;
    b = AarBody{};
    FieldCursor c(layer);
    PresenceReader r(c, b.presence, false);
    b.identity = r.number<std::uint32_t>();
    for (auto& v : b.bytes1) v = r.number<std::uint8_t>();
    b.word1 = r.number<std::uint16_t>();
    b.long1 = r.number<std::uint32_t>();
    for (auto& v : b.bytes2) v = r.number<std::uint8_t>();
    b.word2 = r.number<std::uint16_t>();
    b.long2 = r.number<std::uint32_t>();
    return r.status(b.status) && c.ok();
}

// $AIACE,identity,hex byte,16-bit,3 bytes,name,dimensions (AAABBBCCDD),status*hh
bool parseACE(SentenceLayer& layer) {
    auto& b = layer.sentence.body.ace;
    b = AceBody{};
    FieldCursor c(layer);
    PresenceReader r(c, b.presence, false);
    b.identity = r.number<std::uint32_t>();
    const auto hex = r.field();
    if (!hex.empty() && !ParseHexByte(hex.substr(0, 2), b.hexByte)) {
        b.hexByte = 0;
        r.clearLast();
    }
    b.word = r.number<std::uint16_t>();
    for (auto& v : b.bytes) v = r.number<std::uint8_t>();
    r.text(b.name);
    const auto dimensions = r.field();
    if (dimensions.size() == 10) {
        // Kept as read ("1234567890" is A 123, B 456, C 78, D 90): cutting a value to the width of
        // its AIS field would turn C 78 into 14, a wrong dimension that looks valid.
        b.referenceA = checkedOr<std::uint16_t>(toInt(dimensions.substr(0, 3)), 0, 0, 999);
        b.referenceB = checkedOr<std::uint16_t>(toInt(dimensions.substr(3, 3)), 0, 0, 999);
        b.referenceC = checkedOr<std::uint8_t>(toInt(dimensions.substr(6, 2)), 0, 0, 99);
        b.referenceD = checkedOr<std::uint8_t>(toInt(dimensions.substr(8, 2)), 0, 0, 99);
    } else {
        r.clearLast();
    }
    return r.status(b.status) && c.ok();
}

// $AIACF,identity,byte,lat,N,lon,E,byte,4 x 16-bit,3 bytes,status*hh (scanning)
bool parseACF(SentenceLayer& layer) {
    auto& b = layer.sentence.body.acf;
    b = AcfBody{};
    FieldCursor c(layer, kScanStart);
    b.presence = 0;
    std::uint16_t bits = 0;
    PresenceReader r(c, bits, true);
    b.identity = r.number<std::uint32_t>();
    b.byte1 = r.number<std::uint8_t>();
    // The position is one field of four; present only when all four have text.
    const auto latitude = c.next();
    const auto northSouth = c.next();
    const auto longitude = c.next();
    const auto eastWest = c.next();
    const bool position = !isEmpty(latitude) && !isEmpty(northSouth) && !isEmpty(longitude) && !isEmpty(eastWest);
    if (position) {
        b.position.latitude = SignedDegrees(PositionDegrees(latitude, 90.0F), 90.0F, northSouth, 'S');
        b.position.longitude = SignedDegrees(PositionDegrees(longitude, 180.0F), 180.0F, eastWest, 'W');
    }
    std::uint16_t rest = 0;
    PresenceReader tail(c, rest, true);
    b.byte2 = tail.number<std::uint8_t>();
    for (auto& w : b.words) w = tail.number<std::uint16_t>();
    for (auto& v : b.bytes) v = tail.number<std::uint8_t>();
    b.status = tail.character();
    b.presence = static_cast<std::uint16_t>(bits | (position ? 1U << 2 : 0U) | (rest << 3));
    return c.ok();
}

// $AIAFB,identity,4 bytes,16-bit,byte,status*hh
bool parseAFB(SentenceLayer& layer) {
    auto& b = layer.sentence.body.afb;
    b = AfbBody{};
    FieldCursor c(layer);
    PresenceReader r(c, b.presence, false);
    b.identity = r.number<std::uint32_t>();
    for (auto& v : b.bytes) v = r.number<std::uint8_t>();
    b.word = r.number<std::uint16_t>();
    b.byte = r.number<std::uint8_t>();
    return r.status(b.status) && c.ok();
}

// $AIAFC,identity,text*hh (no status flag)
bool parseAFC(SentenceLayer& layer) {
    auto& b = layer.sentence.body.afc;
    b = AfcBody{};
    FieldCursor c(layer);
    PresenceReader r(c, b.presence, false);
    b.identity = r.number<std::uint32_t>();
    r.text(b.text);
    return c.ok();
}

// $AIAID,identity,byte,32-bit,character,status*hh
bool parseAID(SentenceLayer& layer) {
    auto& b = layer.sentence.body.aid;
    b = AidBody{};
    FieldCursor c(layer);
    PresenceReader r(c, b.presence, false);
    b.identity = r.number<std::uint32_t>();
    b.byte = r.number<std::uint8_t>();
    b.value = r.number<std::uint32_t>();
    b.character = r.character();
    return r.status(b.status) && c.ok();
}

// $AIAKE,identity,text,text,status*hh (scanning)
bool parseAKE(SentenceLayer& layer) {
    auto& b = layer.sentence.body.ake;
    b = AkeBody{};
    FieldCursor c(layer, kScanStart);
    PresenceReader r(c, b.presence, true);
    b.identity = r.number<std::uint32_t>();
    r.text(b.firstText);
    r.text(b.secondText);
    b.status = r.character();
    return c.ok();
}

// $AIARW,identity,3 bytes,2 x 16-bit,status*hh
bool parseARW(SentenceLayer& layer) {
    auto& b = layer.sentence.body.arw;
    b = ArwBody{};
    FieldCursor c(layer);
    PresenceReader r(c, b.presence, false);
    b.identity = r.number<std::uint32_t>();
    for (auto& v : b.bytes) v = r.number<std::uint8_t>();
    for (auto& w : b.words) w = r.number<std::uint16_t>();
    return r.status(b.status) && c.ok();
}

// $AIMCR,identity,text,status*hh (scanning)
bool parseMCR(SentenceLayer& layer) {
    auto& b = layer.sentence.body.mcr;
    b = McrBody{};
    FieldCursor c(layer, kScanStart);
    PresenceReader r(c, b.presence, true);
    b.identity = r.number<std::uint32_t>();
    r.text(b.text);
    b.status = r.character();
    return c.ok();
}

// $AIMPR,identity,3 bytes,2 x 16-bit,text,status*hh (scanning)
bool parseMPR(SentenceLayer& layer) {
    auto& b = layer.sentence.body.mpr;
    b = MprBody{};
    FieldCursor c(layer, kScanStart);
    PresenceReader r(c, b.presence, true);
    b.identity = r.number<std::uint32_t>();
    for (auto& v : b.bytes) v = r.number<std::uint8_t>();
    for (auto& w : b.words) w = r.number<std::uint16_t>();
    r.text(b.text);
    b.status = r.character();
    return c.ok();
}

// $AITSP,identity,2 bytes,time,2 x 16-bit,byte,16-bit,byte,16-bit,byte,2 characters*hh (scanning)
bool parseTSP(SentenceLayer& layer) {
    auto& b = layer.sentence.body.tsp;
    b = TspBody{};
    FieldCursor c(layer, kScanStart);
    PresenceReader r(c, b.presence, true);
    b.identity = r.number<std::uint32_t>();
    for (auto& v : b.bytes1) v = r.number<std::uint8_t>();
    b.time = ParseUtcTime(r.field());
    for (auto& w : b.words1) w = r.number<std::uint16_t>();
    b.byte2 = r.number<std::uint8_t>();
    b.word2 = r.number<std::uint16_t>();
    b.byte3 = r.number<std::uint8_t>();
    b.word3 = r.number<std::uint16_t>();
    b.byte4 = r.number<std::uint8_t>();
    b.characters[0] = r.character();
    b.characters[1] = r.character();
    return c.ok();
}

// $AIVER,total,number,sequence,device type,vendor,unique id,serial,model,software,hardware*hh
bool parseVER(SentenceLayer& layer) {
    auto& b = layer.sentence.body.ver;
    b = VerBody{};
    FieldCursor c(layer, kScanStart);
    PresenceReader r(c, b.presence, true);
    b.totalSentences = r.number<std::uint8_t>();
    b.sentenceNumber = r.number<std::uint8_t>();
    b.sequenceId = r.number<std::uint8_t>();
    const auto type = r.field();
    b.deviceType = {type.empty() ? '\0' : type[0], type.size() > 1 ? type[1] : '\0'};
    r.text(b.vendorId);
    r.text(b.uniqueId);
    r.text(b.serialNumber);
    r.text(b.modelCode);
    r.text(b.softwareRevision);
    r.text(b.hardwareRevision);
    return c.ok();
}

}  // namespace corvane::parse
