// Parsers of the AIS transponder sentences (encapsulated messages, text, acknowledgements,
// channel management, static and voyage data, alarms, queries).
#include "ParserSupport.h"
#include "Parsers.h"

namespace corvane::parse {

namespace {

// Payload and fill bits, shared by VDM, VDO, ABM and BBM. Any payload that fits in a received
// line is taken, whatever the sequential id: real first fragments carry 63 or 64 characters.
bool readPayloadAndFill(FieldCursor& c, EncapsulatedBody& b) {
    // Both fields are taken from the cursor before either is checked. An empty payload field
    // becomes length 0 and is accepted. A payload longer than kMaxPayloadChars refuses the line
    // before anything is written.
    const auto payload = c.next();
    const auto fill = c.next();
    const std::string_view text = isEmpty(payload) ? std::string_view{} : payload;
    if (text.size() > kMaxPayloadChars) {
        return false;
    }
    assignText(b.payload, text);
    b.payloadLength = static_cast<std::uint8_t>(text.size());
    // The payload is already stored when an empty or out-of-range fill field refuses the line.
    // Fill bits count the padding inside the last six-bit character, hence 0 to 5.
    if (isEmpty(fill)) {
        return false;
    }
    const auto bits = toInt(fill);
    if (!inRange(bits, 0, 5)) {
        return false;
    }
    b.fillBits = static_cast<std::int8_t>(bits);
    // Every field has passed its check by now, and the cursor's own status gives the final answer.
    return c.ok();
}

// Fragment count and number 0 to 9, sequential id empty or 0 to 9.
bool readFragmentHeader(FieldCursor& c, EncapsulatedBody& b) {
    // All three header fields are taken before any check. For "!AIVDM,1,1,,B,..." count and number
    // become 1, and the empty sequential id becomes kByteEmpty.
    const auto count = toInt(c.next());
    const auto number = toInt(c.next());
    const auto sequence = c.next();
    if (!inRange(count, 0, 9) || !inRange(number, 0, 9)) {
        return false;
    }
    b.fragmentCount = static_cast<std::int8_t>(count);
    b.fragmentNumber = static_cast<std::int8_t>(number);
    if (isEmpty(sequence)) {
        b.sequenceId = kByteEmpty;
    } else {
        const auto id = toInt(sequence);
        if (!inRange(id, 0, 9)) {
            return false;
        }
        b.sequenceId = static_cast<std::int8_t>(id);
    }
    return true;
}

}  // namespace

// !AIVDM,count,number,sequential id,channel,payload,fill bits*hh
// !AIVDM,1,1,,B,13u?etPv2;0n:dDPwUM1U1Cb069D,0*24
bool parseVDM(SentenceLayer& layer) {
    auto& b = layer.sentence.body.encapsulated;
    // Resetting the body first keeps fields of the previous encapsulated sentence out of this one.
    // This parser never sets destinationMmsi or messageId itself.
    b = EncapsulatedBody{};
    FieldCursor c(layer);
    if (!readFragmentHeader(c, b)) {
        return false;
    }
    // The channel is kept as the letter received, 'B' in the example, with kCharEmpty as the
    // fallback given to charOr.
    b.channel = charOr(c.next(), kCharEmpty);
    return readPayloadAndFill(c, b);
}

// !AIBBM,count,number,sequential id,channel,message id,payload,fill bits*hh
bool parseBBM(SentenceLayer& layer) {
    auto& b = layer.sentence.body.encapsulated;
    b = EncapsulatedBody{};
    FieldCursor c(layer);
    if (!readFragmentHeader(c, b)) {
        return false;
    }
    // Unlike VDM, the channel here is converted with toInt and stored as a number in the char
    // field, with kCharEmpty as the fallback given to checkedOr.
    b.channel = checkedOr<char>(toInt(c.next()), kCharEmpty);
    b.messageId = checkedOr<std::int8_t>(toInt(c.next()), kByteEmpty);
    return readPayloadAndFill(c, b);
}

// !AIABM,count,number,sequential id,destination MMSI,channel,message id,payload,fill bits*hh
bool parseABM(SentenceLayer& layer) {
    auto& b = layer.sentence.body.encapsulated;
    b = EncapsulatedBody{};
    FieldCursor c(layer);
    // ABM takes its six header fields before any check and is stricter than readFragmentHeader.
    // Count and number start at 1, and the sequential id and channel may not be empty.
    const auto count = toInt(c.next());
    const auto number = toInt(c.next());
    const auto sequence = c.next();
    const auto mmsi = c.next();
    const auto channel = c.next();
    const auto messageId = c.next();
    if (!inRange(count, 1, 9) || !inRange(number, 1, 9) || isEmpty(sequence) || isEmpty(channel)) {
        return false;
    }
    const auto id = toInt(sequence);
    const auto destination = toInt(mmsi);
    const auto channelNumber = toInt(channel);
    const auto message = toInt(messageId);
    // Only message ids 6 and 12 are taken. The destination may reach kIdentityEmpty, and the
    // channel and sequential id range over 0 to 3. For example, a sequential id of 4 refuses the
    // line, although VDM would take it.
    if (!inRange(id, 0, 3) || !inRange(destination, 0, kIdentityEmpty) || !inRange(channelNumber, 0, 3) ||
        (message != 6 && message != 12)) {
        return false;
    }
    b.fragmentCount = static_cast<std::int8_t>(count);
    b.fragmentNumber = static_cast<std::int8_t>(number);
    b.sequenceId = static_cast<std::int8_t>(id);
    b.destinationMmsi = static_cast<std::uint32_t>(destination);
    b.channel = static_cast<char>(channelNumber);
    b.messageId = static_cast<std::int8_t>(message);
    return readPayloadAndFill(c, b);
}

// $AITXT,total,number,text id,text*hh      $AITXT,01,01,91,FREQ,2087,2088*57
bool parseTXT(SentenceLayer& layer) {
    auto& b = layer.sentence.body.txt;
    b = TxtBody{};
    FieldCursor c(layer);
    // The three numbers share one rule through this pointer list: an empty field gives kByteEmpty,
    // otherwise the value must be 1 to 99. "01,01,91" gives total 1, number 1 and text id 91,
    // while 0 or 100 refuses the line.
    std::int8_t* numbers[3] = {&b.total, &b.number, &b.textId};
    for (auto* n : numbers) {
        const auto f = c.next();
        if (isEmpty(f)) {
            *n = kByteEmpty;
            continue;
        }
        const auto v = toInt(f);
        if (!inRange(v, 1, 99)) {
            return false;
        }
        *n = static_cast<std::int8_t>(v);
    }
    textOr(b.text, c.next());  // longer text is cut to 61 characters
    return c.ok();
}

// $AIABK,MMSI,channel,message id,message sequence number,type of acknowledgement*hh
bool parseABK(SentenceLayer& layer) {
    auto& b = layer.sentence.body.abk;
    b = AbkBody{};
    FieldCursor c(layer);
    // An empty field falls back to 0 through intOr. No range is checked here, so c.ok() is the
    // only way this parser returns false.
    b.mmsi = intOr<std::uint32_t>(c.next(), 0);
    b.channel = intOr<std::uint8_t>(c.next(), 0);
    b.messageId = intOr<std::uint8_t>(c.next(), 0);
    b.sequenceNumber = intOr<std::uint8_t>(c.next(), 0);
    b.ackType = intOr<std::uint8_t>(c.next(), 0);
    return c.ok();
}

// $AIACA,seq,NE lat,N,NE lon,E,SW lat,N,SW lon,E,zone,chA,bwA,chB,bwB,txrx,power,source,in use,time*hh
bool parseACA(SentenceLayer& layer) {
    auto& b = layer.sentence.body.aca;
    b = AcaBody{};
    FieldCursor c(layer);
    b.sequenceNumber = intOr<std::uint8_t>(c.next(), 0);
    // Each ParseLatLon call takes its corner's fields from the cursor. These calls must stay in
    // sentence order, between the sequence number and the transition zone.
    b.northEast = ParseLatLon(c);
    b.southWest = ParseLatLon(c);
    b.transitionZone = intOr<std::uint8_t>(c.next(), 0);
    b.channelA = intOr<std::uint16_t>(c.next(), 0);
    b.bandwidthA = intOr<std::uint8_t>(c.next(), 0);
    b.channelB = intOr<std::uint16_t>(c.next(), 0);
    b.bandwidthB = intOr<std::uint8_t>(c.next(), 0);
    b.txRxMode = intOr<std::uint8_t>(c.next(), 0);
    b.powerLevel = intOr<std::uint8_t>(c.next(), 0);
    b.informationSource = charOr(c.next(), 0);
    b.inUse = intOr<std::uint8_t>(c.next(), 0);
    b.inUseChange = ParseUtcTime(c.next());
    return c.ok();
}

// $AIACS,seq,originator MMSI,hhmmss.ss,day,month,year*hh
bool parseACS(SentenceLayer& layer) {
    auto& b = layer.sentence.body.acs;
    b = AcsBody{};
    FieldCursor c(layer);
    b.sequenceNumber = intOr<std::uint8_t>(c.next(), 0);
    b.originatorMmsi = intOr<std::uint32_t>(c.next(), 0);
    b.time = ParseUtcTime(c.next());
    // Day, month and year are stored as given, without a range check, and an empty field gives 0.
    b.day = intOr<std::uint8_t>(c.next(), 0);
    b.month = intOr<std::uint8_t>(c.next(), 0);
    b.year = intOr<std::uint16_t>(c.next(), 0);
    return c.ok();
}

// $AISSD,call sign,name,A,B,C,D,DTE,source*hh     $AISSD,PD1234,CORVANE TEST,050,020,05,05,0,AI*hh
bool parseSSD(SentenceLayer& layer) {
    auto& b = layer.sentence.body.ssd;
    b = SsdBody{};
    FieldCursor c(layer);
    textOr(b.callSign, c.next());
    textOr(b.name, c.next());
    // An empty dimension or DTE field stores 512, 512, 64, 64 or 2, not 0 as most other fields
    // here do.
    b.referenceA = intOr<std::uint16_t>(c.next(), 512);
    b.referenceB = intOr<std::uint16_t>(c.next(), 512);
    b.referenceC = intOr<std::uint8_t>(c.next(), 64);
    b.referenceD = intOr<std::uint8_t>(c.next(), 64);
    b.dte = intOr<std::uint8_t>(c.next(), 2);
    textOr(b.sourceId, c.next());
    return c.ok();
}

// $AIVSD,type,draught,persons,destination,ETA hhmmss.ss,ETA day,ETA month,nav status,flags*hh
bool parseVSD(SentenceLayer& layer) {
    auto& b = layer.sentence.body.vsd;
    b = VsdBody{};
    FieldCursor c(layer);
    const auto type = c.next();
    // An empty ship type gives 256. checkedOr is also given 256 as the fallback with the range 0
    // to 255, so "70" stores 70.
    b.shipType = isEmpty(type) ? std::uint16_t{256} : checkedOr<std::uint16_t>(toInt(type), 256, 0, 255);
    b.draught = floatOr(c.next(), kFloatEmpty);
    b.personsOnBoard = intOr<std::uint16_t>(c.next(), 8192);
    textOr(b.destination, c.next());
    b.etaTime = ParseUtcTime(c.next());
    // The empty-field fallbacks 32 and 13 lie beyond any day or month, so an absent ETA date stays
    // apart from a real one.
    b.etaDay = intOr<std::uint8_t>(c.next(), 32);
    b.etaMonth = intOr<std::uint8_t>(c.next(), 13);
    b.navigationalStatus = intOr<std::int8_t>(c.next(), kByteEmpty);
    b.regionalFlags = intOr<std::uint8_t>(c.next(), 0);
    return c.ok();
}

// $AIACK,alarm id*hh
bool parseACK(SentenceLayer& layer) {
    auto& b = layer.sentence.body.ack;
    FieldCursor c(layer);
    b.alarmId = intOr<std::uint16_t>(c.next(), 1000);
    return c.ok();
}

// $AIALR,hhmmss.ss,alarm number,condition,acknowledge state,text*hh
bool parseALR(SentenceLayer& layer) {
    auto& b = layer.sentence.body.alr;
    b = AlrBody{};
    FieldCursor c(layer);
    b.time = ParseUtcTime(c.next());
    b.alarmNumber = intOr<std::uint16_t>(c.next(), 0);
    // Condition and acknowledge state are kept as single characters, 0 when empty.
    b.condition = charOr(c.next(), 0);
    b.ackState = charOr(c.next(), 0);
    textOr(b.text, c.next());
    return c.ok();
}

// $xxSmg,text,number*hh
bool parseSmg(SentenceLayer& layer) {
    auto& b = layer.sentence.body.smg;
    b = SmgBody{};
    FieldCursor c(layer);
    textOr(b.text, c.next());
    b.number = intOr<std::int32_t>(c.next(), 0);
    return c.ok();
}

// $AIAIQ,SSD*hh: requesting and listening talker, 'Q', the requested formatter.
bool parseQuery(SentenceLayer& layer) {
    auto& b = layer.sentence.body.query;
    b = QueryBody{};
    FieldCursor c(layer);
    // The talkers and 'Q' belong to the header, so the cursor yields only the requested formatter,
    // "SSD" in the example.
    textOr(b.requested, c.next());
    return c.ok();
}

}  // namespace corvane::parse
