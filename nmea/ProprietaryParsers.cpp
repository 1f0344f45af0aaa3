// Parsers of the maker's proprietary sentences ($PVXQ addressed form reduced to the short form $P).
#include "ParserSupport.h"
#include "Parsers.h"

namespace corvane::parse {

namespace {

// Hex digits of a field into bytes, two digits a byte; false on a non-hex digit.
bool hexBytes(std::string_view digits, std::span<std::uint8_t> out) {
    // Decodes a pair only while a full pair and a free output byte remain. An odd last digit and
    // any excess digits are not read, and empty input returns true. For example, "A1B2C" into two
    // bytes decodes A1 and B2. Bytes decoded before a bad pair stay written.
    for (std::size_t i = 0; i + 1 < digits.size() && i / 2 < out.size(); i += 2) {
        if (!ParseHexByte(digits.substr(i, 2), out[i / 2])) {
            return false;
        }
    }
    return true;
}

// An identity (MMSI, IMO number): nine digits at most; empty or beyond is 999999999.
std::uint32_t identityOr(std::string_view field) { return intIn<std::uint32_t>(field, kIdentityEmpty, 0, kIdentityEmpty); }

}  // namespace

// $PMID,own MMSI,own IMO*hh
bool parseMID(SentenceLayer& layer) {
    // Every parser here except parseCLR first resets its body, so fields a short line never
    // reaches keep their defaults. All fields are read, then ok() is tested once.
    auto& b = layer.sentence.body.mid;
    b = MidBody{};
    FieldCursor c(layer);
    // A negative or over-limit identity reads as kIdentityEmpty, the same as an empty field.
    b.ownMmsi = identityOr(c.next());
    b.ownImo = identityOr(c.next());
    return c.ok();
}

// $PBDY,identity,text,text,flag,flag*hh
bool parseBDY(SentenceLayer& layer) {
    auto& b = layer.sentence.body.bdy;
    b = BdyBody{};
    FieldCursor c(layer);
    b.identity = identityOr(c.next());
    textOr(b.firstText, c.next());
    textOr(b.secondText, c.next());
    // An empty flag, or one outside 0 to 255 such as 300, reads as 9.
    b.firstFlag = intOr<std::uint8_t>(c.next(), 9);
    b.secondFlag = intOr<std::uint8_t>(c.next(), 9);
    return c.ok();
}

// $PTST,first value,second value,first letter,second letter,command code*hh   $PTST,,,,,00017*hh
bool parseTST(SentenceLayer& layer) {
    auto& b = layer.sentence.body.tst;
    b = TstBody{};
    FieldCursor c(layer);
    b.firstValue = intOr<std::uint32_t>(c.next(), 99999);
    b.secondValue = intOr<std::uint8_t>(c.next(), 99);
    b.firstLetter = charOr(c.next(), 0);
    b.secondLetter = charOr(c.next(), 0);
    // "00017" reads as decimal 17. An empty field, or one outside the 16-bit signed range, gives
    // -1.
    b.commandCode = intOr<std::int16_t>(c.next(), -1);
    return c.ok();
}

// $PFRQ,frequency,setting,frequency,setting*hh
bool parseFRQ(SentenceLayer& layer) {
    auto& b = layer.sentence.body.frq;
    b = FrqBody{};
    FieldCursor c(layer);
    b.firstFrequency = intOr<std::uint32_t>(c.next(), kIdentityEmpty);
    // A setting outside -128 to 127, e.g. 200, reads as kByteEmpty.
    b.firstSetting = intOr<std::int8_t>(c.next(), kByteEmpty);
    b.secondFrequency = intOr<std::uint32_t>(c.next(), kIdentityEmpty);
    b.secondSetting = intOr<std::int8_t>(c.next(), kByteEmpty);
    return c.ok();
}

// $PBTH,six values,text*hh
bool parseBTH(SentenceLayer& layer) {
    auto& b = layer.sentence.body.bth;
    b = BthBody{};
    FieldCursor c(layer);
    for (auto& v : b.values) {
        v = intOr<std::uint16_t>(c.next(), 256);
    }
    textOr(b.text, c.next());
    return c.ok();
}

// $PVXQ,C,DBG,030,0,101,1,102,0,122,5*hh: four code/value pairs (also CPA and TSV replies).
bool parsePairs(SentenceLayer& layer) {
    auto& b = layer.sentence.body.pairs;
    b = PairBody{};
    FieldCursor c(layer);
    for (std::size_t i = 0; i < 4; ++i) {
        // Fields alternate between code and value: "030,0,101,1" gives codes 30 and 101 with
        // values 0 and 1.
        b.codes[i] = intOr<std::int16_t>(c.next(), 999);
        b.values[i] = intOr<std::int32_t>(c.next(), kValueEmpty);
    }
    return c.ok();
}

// $PTPS,port number,text*hh
bool parseTPS(SentenceLayer& layer) {
    auto& b = layer.sentence.body.tps;
    b = TpsBody{};
    FieldCursor c(layer);
    b.portNumber = intOr<std::int16_t>(c.next(), 999);
    textOr(b.text, c.next());
    return c.ok();
}

// $PMOB,device id (6 hex),first parameter,second (hex),third (hex),data (hex)*hh
bool parseMOB(SentenceLayer& layer) {
    auto& b = layer.sentence.body.mob;
    b = MobBody{};
    FieldCursor c(layer);
    const auto id = c.next();
    const auto first = c.next();
    const auto second = c.next();
    const auto third = c.next();
    const auto data = c.next();
    // The device id is decoded only when it is exactly six characters long. Any other length
    // leaves the default without refusing the line, while a non-hex digit refuses it.
    if (!isEmpty(id) && id.size() == 6 && !hexBytes(id, b.deviceId)) {
        return false;
    }
    b.firstParameter = intOr<std::uint8_t>(first, 255);
    // The second parameter is decoded only from one or two characters. A longer field keeps the
    // default.
    if (!isEmpty(second) && second.size() <= 2 && !ParseHexByte(second, b.secondParameter)) {
        return false;
    }
    if (!isEmpty(third) && third.size() <= 2) {
        if (!ParseHexByte(third, b.thirdParameter)) {
            return false;
        }
        // The flag tells a decoded third parameter, even a zero, apart from one that was absent or
        // too long.
        b.thirdParameterFlag = 1;
    }
    // Data needs an even count of fewer than 20 digits. dataCount is half the digit count, e.g.
    // "0A0B" gives 2. A non-hex digit clears data instead of refusing the line.
    if (!isEmpty(data) && data.size() % 2 == 0 && data.size() < 20) {
        if (hexBytes(data, b.data)) {
            b.dataCount = static_cast<std::uint8_t>(data.size() / 2);
        } else {
            b.data = {};
        }
    }
    return c.ok();
}

// $PVXQ,R,MRK,first,second,third,latitude,longitude,text,last,...*hh (latitude and longitude in
// millionths of a degree). The direction letter comes from the header.
bool parseMRK(SentenceLayer& layer) {
    auto& b = layer.sentence.body.mrk;
    b = MrkBody{};
    // The direction is the header letter kept by the PVXQ rewrite in parseWidened. It is 0 for the
    // short form.
    b.direction = layer.sentence.direction;
    FieldCursor c(layer);
    const auto first = c.next();
    // The value is the first character minus '0', e.g. "3" gives 3.
    b.firstValue = isEmpty(first) ? kByteEmpty : static_cast<std::int8_t>(first.front() - '0');
    b.secondValue = intOr<std::int16_t>(c.next(), -1);
    b.thirdValue = intOr<std::int16_t>(c.next(), 0);
    b.latitude = intOr<std::int32_t>(c.next(), kValueEmpty);
    b.longitude = intOr<std::int32_t>(c.next(), kValueEmpty);
    textOr(b.text, c.next());
    b.lastValue = intOr<std::int8_t>(c.next(), kByteEmpty);
    return c.ok();
}

// $PCFG,value,value,value,text*hh
bool parseCFG(SentenceLayer& layer) {
    auto& b = layer.sentence.body.cfg;
    b = CfgBody{};
    FieldCursor c(layer);
    for (auto& v : b.values) {
        // An empty or out-of-range value reads as 0, the same as a real zero.
        v = intOr<std::uint32_t>(c.next(), 0);
    }
    textOr(b.text, c.next());
    return c.ok();
}

// $PVXQ,R,BAU,port index,baud rate*hh
bool parseBAU(SentenceLayer& layer) {
    auto& b = layer.sentence.body.bau;
    b = BauBody{};
    FieldCursor c(layer);
    b.portIndex = intOr<std::int8_t>(c.next(), 127);
    b.baudRate = intOr<std::int32_t>(c.next(), 0);
    return c.ok();
}

// $PVXQ,R,DES,index,destination text*hh: an empty text refuses the entry.
bool parseDES(SentenceLayer& layer) {
    auto& b = layer.sentence.body.des;
    b = DesBody{};
    FieldCursor c(layer);
    b.index = intOr<std::uint8_t>(c.next(), 0);
    const auto text = c.next();
    if (isEmpty(text)) {
        return false;
    }
    assignText(b.text, text);
    return c.ok();
}

// $PVXQ,R,MBL,MMSI,name*hh: an empty name refuses the entry.
bool parseMBL(SentenceLayer& layer) {
    auto& b = layer.sentence.body.mbl;
    b = MblBody{};
    FieldCursor c(layer);
    // Unlike identityOr, an empty or out-of-range MMSI reads here as 0.
    b.mmsi = intOr<std::uint32_t>(c.next(), 0);
    const auto name = c.next();
    if (isEmpty(name)) {
        return false;
    }
    assignText(b.name, name);
    return c.ok();
}

// $AICLR,mode,ten reply flags,message 27,channel A,channel B*hh   $AICLR,1,1111111111,1,2087,2088*hh
// An empty field leaves its value as it was.
bool parseCLR(SentenceLayer& layer) {
    // The body is not reset, so an empty field keeps the value from an earlier CLR line. The
    // fields that are present are applied even if a missing field makes the line return false.
    auto& b = layer.sentence.body.clr;
    FieldCursor c(layer);
    const auto mode = c.next();
    const auto flags = c.next();
    const auto message27 = c.next();
    const auto channelA = c.next();
    const auto channelB = c.next();
    if (!isEmpty(mode)) {
        // Any nonzero integer stores 1. Text with no leading digits reads as 0.
        b.responseMode = toInt(mode) != 0 ? 1 : 0;
    }
    if (!isEmpty(flags)) {
        // Flags are matched by position. A character other than '0' or '1' keeps its flag, e.g.
        // "1x0" sets the first flag, keeps the second and clears the third.
        for (std::size_t i = 0; i < b.replyFlags.size() && i < flags.size(); ++i) {
            if (flags[i] == '0' || flags[i] == '1') {
                b.replyFlags[i] = flags[i] == '1' ? 1 : 0;
            }
        }
    }
    if (!isEmpty(message27)) {
        b.message27 = toInt(message27) != 0 ? 1 : 0;
    }
    if (!isEmpty(channelA)) {
        // A channel outside 0 to 65535, e.g. 70000, is stored as 0.
        b.channelA = checkedOr<std::uint16_t>(toInt(channelA), 0);
    }
    if (!isEmpty(channelB)) {
        b.channelB = checkedOr<std::uint16_t>(toInt(channelB), 0);
    }
    return c.ok();
}

}  // namespace corvane::parse
