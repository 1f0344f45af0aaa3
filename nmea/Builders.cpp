// Builders of outgoing sentences: the exact text layouts, empty fields for not-available values.
#include "Builders.h"

#include <cstdarg>
#include <cstdio>

namespace corvane {

namespace {

// printf into the caller's buffer, then the checksum. False when it does not fit in either.
__attribute__((format(printf, 2, 3))) bool formatLine(std::span<char> out, const char* format, ...) {
    // An empty span cannot even hold the terminator that marks a failed build, so the call fails
    // before anything is written.
    if (out.empty()) {
        return false;
    }
    // The line is capped at kMaxOutgoingLength characters plus the terminator, whatever the buffer
    // size. With a 256-byte buffer room is 101, so a 100-character line passes and a 101-character
    // one fails.
    const std::size_t room = std::min(out.size(), kMaxOutgoingLength + 1);
    std::va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(out.data(), room, format, args);
    va_end(args);
    // vsnprintf returns the length the whole text would need. A result equal to room or more means
    // the text was cut short, and a negative one means a formatting error.
    if (n < 0 || static_cast<std::size_t>(n) >= room) {
        // A failed build leaves an empty string, so a caller that ignores the result has no
        // partial line to send.
        out[0] = '\0';
        return false;
    }
    // The checksum is appended within the same room-sized span, so the checksum and the line end
    // must also fit under the cap.
    if (!AppendChecksum(out.first(room))) {
        out[0] = '\0';
        return false;
    }
    return true;
}

// A small text field: the printf result or empty.
struct Field {
    // The zero-filled array makes an absent field an empty string, which prints as nothing between
    // two commas. A present value longer than 23 characters is cut to fit.
    std::array<char, 24> text{};
    const char* c_str() const { return text.data(); }
};

// The builders pass their range test as `present`, so a value outside its range becomes an empty
// field rather than an out-of-range number.
__attribute__((format(printf, 2, 3))) Field field(bool present, const char* format, ...) {
    Field f;
    if (present) {
        std::va_list args;
        va_start(args, format);
        std::vsnprintf(f.text.data(), f.text.size(), format, args);
        va_end(args);
    }
    return f;
}

bool buildDbg(std::span<char> out, const NmeaSentence& s) {
    const auto& p = s.body.pairs;
    std::array<Field, 8> f;
    // Four code/value pairs fill eight fields in the order code, value, code, value. A code of 7
    // prints as "007". A code of 999 or more, or a value equal to kValueEmpty, leaves its field
    // empty.
    for (std::size_t i = 0; i < 4; ++i) {
        f[i * 2] = field(p.codes[i] < 999, "%03d", p.codes[i]);
        f[i * 2 + 1] = field(p.values[i] != kValueEmpty, "%ld", static_cast<long>(p.values[i]));
    }
    // An uppercase direction letter inserts "VXQ,<letter>," between the talker and the formatter.
    // Talker "P" with direction 'C' gives "$PVXQ,C,DBG,...", and any other direction gives the
    // plain "$<talker>DBG,..." form.
    const Field address = field(s.direction >= 'A' && s.direction <= 'Z', "VXQ,%c,", s.direction);
    return formatLine(out, "$%s%s%s,%s,%s,%s,%s,%s,%s,%s,%s", s.talker.data(), address.c_str(), s.formatter.data(),
                      f[0].c_str(), f[1].c_str(), f[2].c_str(), f[3].c_str(), f[4].c_str(), f[5].c_str(),
                      f[6].c_str(), f[7].c_str());
}

bool buildTst(std::span<char> out, const NmeaSentence& s) {
    const auto& t = s.body.tst;
    // A firstValue of 42 prints as "00042". A firstValue of 99999 or more leaves its field empty,
    // as does a secondValue of 99 or more.
    const Field first = field(t.firstValue < 99999, "%05d", static_cast<int>(t.firstValue));
    const Field second = field(t.secondValue < 99, "%02d", t.secondValue);
    // The first letter is accepted only from 'a' to 'm', and the second only as an uppercase
    // letter. Any other byte gives an empty field.
    const Field letter1 = field(t.firstLetter >= 'a' && t.firstLetter <= 'm', "%c", t.firstLetter);
    const Field letter2 = field(t.secondLetter >= 'A' && t.secondLetter <= 'Z', "%c", t.secondLetter);
    // -1 marks an absent command code; any other value prints zero-padded to five digits.
    const Field command = field(t.commandCode != -1, "%05d", t.commandCode);
    return formatLine(out, "$%s%s,%s,%s,%s,%s,%s", s.talker.data(), s.formatter.data(), first.c_str(), second.c_str(),
                      letter1.c_str(), letter2.c_str(), command.c_str());
}

bool buildMid(std::span<char> out, const NmeaSentence& s) {
    const auto& m = s.body.mid;
    // Identities at or above kIdentityEmpty count as not available. Present ones print as nine
    // digits with leading zeros.
    const Field mmsi = field(m.ownMmsi < kIdentityEmpty, "%09d", static_cast<int>(m.ownMmsi));
    const Field imo = field(m.ownImo < kIdentityEmpty, "%09d", static_cast<int>(m.ownImo));
    return formatLine(out, "$%s%s,%s,%s", s.talker.data(), s.formatter.data(), mmsi.c_str(), imo.c_str());
}

bool buildSsd(std::span<char> out, const NmeaSentence& s) {
    const auto& d = s.body.ssd;
    // These text fields are printed raw rather than through field(). A framing character in any of
    // them therefore rejects the whole sentence instead of shifting its field layout.
    if (!IsFieldText(textOf(d.callSign)) || !IsFieldText(textOf(d.name)) || !IsFieldText(textOf(d.sourceId))) {
        return false;
    }
    // Out-of-range values are left empty: A and B must be below 512, C and D below 64, and dte
    // below 2.
    const Field a = field(d.referenceA < 512, "%d", d.referenceA);
    const Field b = field(d.referenceB < 512, "%d", d.referenceB);
    const Field c = field(d.referenceC < 64, "%d", d.referenceC);
    const Field dd = field(d.referenceD < 64, "%d", d.referenceD);
    const Field dte = field(d.dte < 2, "%d", d.dte);
    return formatLine(out, "$%s%s,%s,%s,%s,%s,%s,%s,%s,%s", s.talker.data(), s.formatter.data(), d.callSign.data(),
                      d.name.data(), a.c_str(), b.c_str(), c.c_str(), dd.c_str(), dte.c_str(), d.sourceId.data());
}

bool buildVsd(std::span<char> out, const NmeaSentence& s) {
    const auto& v = s.body.vsd;
    if (!IsFieldText(textOf(v.destination))) {
        return false;
    }
    const Field type = field(v.shipType < 256, "%d", v.shipType);
    // Width 4 with one decimal zero-pads short values, so 5.2 prints as "05.2" and 12.5 as "12.5".
    // Values outside 0 to 25.5 leave the field empty.
    const Field draught = field(v.draught >= 0.0F && v.draught <= 25.5F, "%04.1f", static_cast<double>(v.draught));
    const Field persons = field(v.personsOnBoard < 8192, "%d", v.personsOnBoard);
    // Only the hour decides whether the ETA time is written. Hour 9, minute 5, second 0 and
    // hundredths 0 give "090500.00".
    const Field eta = field(v.etaTime.hour < 24, "%02d%02d%02d.%02d", v.etaTime.hour, v.etaTime.minute,
                            v.etaTime.second, v.etaTime.hundredths);
    const Field day = field(v.etaDay < 32, "%02d", v.etaDay);
    const Field month = field(v.etaMonth < 13, "%02d", v.etaMonth);
    // Casting the signed status to unsigned turns a negative value such as -1 into 255, which
    // fails the below-16 test and leaves the field empty.
    const auto status = static_cast<std::uint8_t>(v.navigationalStatus);
    const Field nav = field(status < 16, "%d", status);
    const Field regional = field(v.regionalFlags < 16, "%d", v.regionalFlags);
    return formatLine(out, "$%s%s,%s,%s,%s,%s,%s,%s,%s,%s,%s", s.talker.data(), s.formatter.data(), type.c_str(),
                      draught.c_str(), persons.c_str(), v.destination.data(), eta.c_str(), day.c_str(), month.c_str(),
                      nav.c_str(), regional.c_str());
}

// The inverse of the family copy: the state's fields for the formatter into the record body.
bool fillFromState(SentenceLayer& layer, NmeaSentence& s) {
    // The formatter decides which state fields are copied, and each branch fills the body in the
    // layout that the matching builder reads.
    const std::string_view f = s.formatterText();
    auto& d = layer.device;
    auto& t = layer.transponder;
    if (f == "DBG") {
        for (std::size_t i = 0; i < 4; ++i) {
            s.body.pairs.codes[i] = d.codes[i];
            s.body.pairs.values[i] = d.values[i];
        }
        // buildDbg reads this direction to choose between the addressed and the plain form.
        s.direction = d.pairDirection;
        d.pairDirection = 0;  // the addressed form applies to one sentence only
    } else if (f == "TST") {
        s.body.tst = TstBody{d.tstFirstValue, d.tstSecondValue, d.tstFirstLetter, d.tstSecondLetter, d.tstCommandCode};
    } else if (f == "MID") {
        s.body.mid = MidBody{d.ownMmsi, d.ownImo};
    } else if (f == "SSD") {
        auto& b = s.body.ssd;
        // SSD and VSD take their values from the transponder state; the other three take theirs
        // from the device state.
        b.callSign = t.callSign;
        b.name = t.name;
        b.referenceA = t.referenceA;
        b.referenceB = t.referenceB;
        b.referenceC = t.referenceC;
        b.referenceD = t.referenceD;
        b.dte = t.dte;
        b.sourceId = t.sourceId;
    } else if (f == "VSD") {
        auto& b = s.body.vsd;
        b.shipType = t.shipType;
        b.draught = t.draught;
        b.personsOnBoard = t.personsOnBoard;
        b.destination = t.destination;
        // The ETA comes from the transponder's hour, minute, second and hundredths fields, which
        // ACA and ACS also write.
        b.etaTime = UtcTime{t.hour, t.minute, t.second, t.hundredths};
        b.etaDay = t.day;
        b.etaMonth = t.month;
        b.navigationalStatus = static_cast<std::int8_t>(t.navigationalStatus);
        b.regionalFlags = t.regionalFlags;
    } else {
        // An unknown formatter fails here, so BuildSentence returns false before any formatting.
        return false;
    }
    return true;
}

}  // namespace

bool IsFieldText(std::string_view text) {
    // An empty text has nothing to reject and passes.
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // Control characters, bytes above 0x7E and the framing characters would split or end a
        // field once written into a line.
        if (u < 0x20 || u > 0x7E || c == '$' || c == '!' || c == '*' || c == ',' || c == '\\' || c == '^' ||
            c == '~') {
            return false;
        }
    }
    return true;
}

bool FormatSentence(std::span<char> out, const NmeaSentence& sentence) {
    const std::string_view f = sentence.formatterText();
    // Only the formatter text picks the builder; the talker and the family play no part.
    if (f == "DBG") return buildDbg(out, sentence);
    if (f == "TST") return buildTst(out, sentence);
    if (f == "MID") return buildMid(out, sentence);
    if (f == "SSD") return buildSsd(out, sentence);
    if (f == "VSD") return buildVsd(out, sentence);
    return false;
}

bool BuildSentence(SentenceLayer& layer, std::span<char> out, std::string_view talker, std::string_view formatter) {
    // Value-initialising the record leaves every body field zero before fillFromState copies the
    // state in.
    NmeaSentence s{};
    assignText(s.talker, talker);
    assignText(s.formatter, formatter);
    s.start = '$';
    s.family = ClassifySentence(layer.variant, s.formatterText());
    // The talker is checked first and the test short-circuits. A rejected talker therefore returns
    // before fillFromState runs, and a pending DBG direction stays in the device state.
    if (!IsFieldText(talker) || !fillFromState(layer, s)) {
        return false;
    }
    return FormatSentence(out, s);
}

bool ComposeSentence(std::span<char> out, std::string_view text) {
    if (text.empty() || (text.front() != '$' && text.front() != '!') ||
        text.find_first_of(std::string_view("*\r\n\0", 4)) != std::string_view::npos) {
        return false;
    }
    // "%.*s" prints exactly text.size() characters, so the text need not be NUL-terminated.
    return formatLine(out, "%.*s", static_cast<int>(text.size()), text.data());
}

bool ComposeProductInfoRequest(std::span<char> out) { return formatLine(out, "$PTST,,,,,00017"); }

bool ComposeConfigQuery(std::span<char> out, std::string_view formatter) {
    // Only formatters of one to three field characters are accepted.
    if (formatter.empty() || formatter.size() > 3 || !IsFieldText(formatter)) {
        return false;
    }
    return formatLine(out, "$AIAIQ,%.*s", static_cast<int>(formatter.size()), formatter.data());
}

// No baud rate follows the port index, only an empty field, which is what separates this line from
// ComposeBaudSetting's.
bool ComposeBaudQuery(std::span<char> out, int portIndex) { return formatLine(out, "$PVXQ,Q,BAU,%d,", portIndex); }

bool ComposeBaudSetting(std::span<char> out, int portIndex, int baudRate) {
    return formatLine(out, "$PVXQ,C,BAU,%d,%d", portIndex, baudRate);
}

bool ComposeTransceiverSettings(std::span<char> out, const std::array<int, 8>& p) {
    // The eight integers are printed as given, with no range check.
    return formatLine(out, "$PVXQ,C,DBG,%d,%d,%d,%d,%d,%d,%d,%d", p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
}

bool ComposeDestinationEntry(std::span<char> out, int index, std::string_view text) {
    if (!IsFieldText(text)) {
        return false;
    }
    // Only the text is checked; the index is printed as given.
    return formatLine(out, "$PVXQ,C,DES,%d,%.*s", index, static_cast<int>(text.size()), text.data());
}

bool ComposeMobListEntry(std::span<char> out, std::uint32_t mmsi, std::string_view name) {
    if (!IsFieldText(name)) {
        return false;
    }
    // The MMSI prints as nine digits with leading zeros, so 1234567 becomes "001234567".
    return formatLine(out, "$PVXQ,C,MBL,%09u,%.*s", static_cast<unsigned>(mmsi), static_cast<int>(name.size()),
                      name.data());
}

bool ComposeLongRangeSettings(std::span<char> out, const LongRangeSettings& s) {
    if (!IsFieldText(s.channelA) || !IsFieldText(s.channelB)) {
        return false;
    }
    // Eleven bytes hold the ten flag characters plus the terminator left by the zero fill. All
    // flags false print as "0000000000".
    std::array<char, 11> flags{};
    for (std::size_t i = 0; i < s.replyFlags.size(); ++i) {
        flags[i] = s.replyFlags[i] ? '1' : '0';
    }
    return formatLine(out, "$AICLR,%c,%s,%c,%.*s,%.*s", s.manualResponse ? '1' : '0', flags.data(),
                      s.message27 ? '1' : '0', static_cast<int>(s.channelA.size()), s.channelA.data(),
                      static_cast<int>(s.channelB.size()), s.channelB.data());
}

bool ComposeInlandDimensions(std::span<char> out, const InlandDimensions& d) {
    // Each dimension prints with one decimal, zero-padded to width 4, so 3.5 becomes "03.5". The
    // empty fields between them are written by the format itself.
    return formatLine(out, "$PIWWSSD,,,%04.1f,%04.1f,,,,%04.1f,%04.1f,%04.1f,%04.1f", d.shipLength, d.shipBeam,
                      d.internalB, d.internalC, d.externalB, d.externalC);
}

}  // namespace corvane
