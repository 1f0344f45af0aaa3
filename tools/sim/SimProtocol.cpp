// The transponder's side of the conversation: queries, commands and the TST reply blocks.
#include "SimProtocol.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "Format.h"

namespace corvane::sim {

namespace {

// A series of MBL commands closer together than this is one list: the configuration program
// sends its whole list, one entry every 100 ms.
constexpr std::int64_t kMobSeriesGapMs = 2000;

}  // namespace

std::string SimProtocol::txSilentReport() const {
    // Produces one line only while transmission is silenced, and an empty string otherwise.
    return config.txSilent != 0 ? text("$PVXQ,R,TXT,101,Tx silent") : std::string();
}

std::vector<std::string> SimProtocol::productInfo() const {
    // The block between the BEGIN and END markers. BAUD RATE reports the USB port (-1). The MMSI
    // is zero-padded to nine digits, so 2441234 becomes "002441234".
    return {
        text("$PVXQ,R,TXT,PROD. INFO. BEGIN"),
        text("$PVXQ,R,TXT,MODEL NO.=" + config.model),
        text("$PVXQ,R,TXT,SERIAL NO.=" + config.serialNumber),
        text("$PVXQ,R,TXT,FIRMWARE=" + config.firmware),
        text("$PVXQ,R,TXT,BAUD RATE=" + std::to_string(config.baud.at(-1))),
        text("$PVXQ,R,TXT,MMSI=" + format("%09u", config.mmsi)),
        // the items the configuration program's device-data reader takes, so a Read Device that
        // cleared its device data gets serial number, firmware and identity back
        text("$PVXQ,R,TXT,MMSI:(" + format("%09u", config.mmsi) + ")"),
        text("$PVXQ,R,TXT,IMO:(" + format("%u", config.imo) + ")"),
        text("$PVXQ,R,TXT,Firmware:" + config.firmware),
        text("$PVXQ,R,TXT,S/N:(" + config.serialNumber + ")"),
        text("$PVXQ,R,TXT,PROD. INFO. END"),
    };
}

std::vector<std::string> SimProtocol::deviceData() const {
    // These are plain text lines ending in CR LF, not checksummed sentences. The inland line is
    // the one exception.
    std::vector<std::string> lines{
        "[DEVICE DATA BEGIN]\r\n",
        "MMSI:(" + format("%09u", config.mmsi) + ")\r\n",
        "IMO:(" + format("%u", config.imo) + ")\r\n",
        "Firmware:" + config.firmware + "\r\n",
        "[FwVersion]=" + config.firmwareDetail + "\r\n",
        "S/N:(" + config.serialNumber + ")\r\n",
        std::string(config.inland ? "[AIS MODE]= INLAND" : "[AIS MODE]= CLASS A") + "\r\n",
        "[DeviceInstance]=" + std::to_string(config.n2kInstance) + "\r\n",
    };
    if (config.inland) {
        // Converts tenths to metres: 850 becomes "85.0", and 40 becomes "04.0" because %04.1f pads
        // to four characters.
        const auto m = [](int tenths) { return tenths / 10.0; };
        lines.push_back(text(format("$PIWWSSD,,,%04.1f,%04.1f,,,,%04.1f,%04.1f,%04.1f,%04.1f", m(config.inlandLength),
                                    m(config.inlandBeam), m(config.inlandIntB), m(config.inlandIntC),
                                    m(config.inlandExtB), m(config.inlandExtC))));
    }
    lines.push_back("[END OF STATIC DATA]\r\n");
    lines.push_back("[DEVICE DATA END]\r\n");
    return lines;
}

void SimProtocol::query(std::string_view requested, Result& out) const {
    if (requested == "SSD") {
        // Sends two SSD replies, internal dimensions with source AI first and external with GP
        // second. Both carry the same call sign and name.
        for (const bool external : {false, true}) {
            NmeaSentence r{};
            r.start = '$';
            assignText(r.talker, "AI");
            assignText(r.formatter, "SSD");
            const Dimensions& d = external ? config.external : config.internal;
            auto& b = r.body.ssd;
            assignText(b.callSign, config.callSign);
            assignText(b.name, config.name);
            b.referenceA = static_cast<std::uint16_t>(d.a);
            b.referenceB = static_cast<std::uint16_t>(d.b);
            b.referenceC = static_cast<std::uint8_t>(d.c);
            b.referenceD = static_cast<std::uint8_t>(d.d);
            b.dte = static_cast<std::uint8_t>(config.dte);
            assignText(b.sourceId, external ? "GP" : "AI");
            out.replies.push_back(io.format(r));
        }
    } else if (requested == "VSD") {
        NmeaSentence r{};
        r.start = '$';
        assignText(r.talker, "AI");
        assignText(r.formatter, "VSD");
        auto& b = r.body.vsd;
        b.shipType = static_cast<std::uint16_t>(config.shipType);
        b.draught = static_cast<float>(config.draught);
        b.personsOnBoard = static_cast<std::uint16_t>(config.personsOnBoard);
        assignText(b.destination, config.destination);
        b.etaTime = UtcTime{static_cast<std::uint8_t>(config.etaHour), static_cast<std::uint8_t>(config.etaMinute), 0, 0};
        b.etaDay = static_cast<std::uint8_t>(config.etaDay);
        b.etaMonth = static_cast<std::uint8_t>(config.etaMonth);
        b.navigationalStatus = static_cast<std::int8_t>(config.navStatus);
        b.regionalFlags = 0;
        out.replies.push_back(io.format(r));
    } else if (requested == "CPA") {
        // Reports the three DBG pair codes with the current values, in the same order applyPairs
        // accepts them.
        out.replies.push_back(text(format("$PVXQ,R,CPA,045,%d,046,%d,047,%d,,", config.cpaLimit, config.tcpaLimit,
                                          config.cpaAlarm)));
    } else if (requested == "TSV") {
        out.replies.push_back(text(format("$PVXQ,R,TSV,030,%d,101,%d,102,%d,122,%d", config.txSilent,
                                          config.dscReceiver, config.gpsAntenna5V, config.n2kInstance)));
    } else if (requested == "CLR") {
        std::string flags;
        // The ten reply flags become a ten-character string, so with all set the field reads
        // "1111111111".
        for (int f : config.lrReplyFlags) flags.push_back(f != 0 ? '1' : '0');
        out.replies.push_back(text(format("$PVXQ,R,CLR,%d,%s,%d,%d,%d", config.lrManual, flags.c_str(),
                                          config.message27, config.channelA, config.channelB)));
    } else if (requested == "DES") {
        // Only entries holding text are reported, numbered from 1, so an empty list produces no
        // reply.
        for (std::size_t i = 0; i < config.destinations.size(); ++i) {
            if (!config.destinations[i].empty())
                out.replies.push_back(text("$PVXQ,R,DES," + std::to_string(i + 1) + "," + config.destinations[i]));
        }
    } else if (requested == "MBL") {
        for (const MobEntry& m : config.mobList) {
            // The MMSI is nine digits, zero-padded, and the name follows unchanged, possibly
            // empty.
            out.replies.push_back(text(format("$PVXQ,R,MBL,%09u,", m.mmsi) + m.name));
        }
    }
}

// Walks codes and values side by side. Code 999 and empty values are skipped.
void SimProtocol::applyPairs(const NmeaSentence& s, Result& out) {
    for (std::size_t i = 0; i < s.body.pairs.codes.size(); ++i) {
        const int code = s.body.pairs.codes[i];
        const std::int32_t value = s.body.pairs.values[i];
        if (code == 999 || value == kValueEmpty) continue;
        const auto set = [&out](int& field, int v) {
            // configChanged is set only when a value actually differs.
            if (field != v) out.configChanged = true;
            field = v;
        };
        switch (code) {
            case 30: set(config.txSilent, value != 0 ? 1 : 0); break;
            // Values outside a code's range are ignored and keep the old setting. Flags are stored
            // as 0 or 1, and code 101 becomes 1 only on exactly 1.
            case 45: if (value >= 0 && value <= 999) set(config.cpaLimit, value); break;
            case 46: if (value >= 0 && value <= 99) set(config.tcpaLimit, value); break;
            case 47: set(config.cpaAlarm, value != 0 ? 1 : 0); break;
            case 101: set(config.dscReceiver, value == 1 ? 1 : 0); break;
            case 102: set(config.gpsAntenna5V, value != 0 ? 1 : 0); break;
            case 122: if (value >= 0 && value <= 252) set(config.n2kInstance, value); break;
            case 701:
                // closing pair after baud-rate commands: the USB line moves to its new rate now
                if (value == 1000) out.newLineSpeed = config.baud.at(-1);
                break;
            default: break;  // 99 (identification probe) and unknown codes change nothing
        }
    }
}

// Lines the sentence layer has no parser for, or refuses although the device acts on them:
// the inland dimensions line, a destination entry sent empty to clear it, and a MOB list entry
// whose name was left empty. Both are checked
// by the layer's checksum first.
bool SimProtocol::fallback(std::string_view line, Result& out, std::int64_t nowMs) {
    // A line with a bad checksum changes nothing and reports false.
    if (!SentenceIo::checksumOk(line)) return false;
    const auto star = line.find('*');
    std::string_view body = line.substr(0, star);
    constexpr std::string_view kClearDes = "$PVXQ,C,DES,";
    // Example: "$PVXQ,C,DES,3," clears entry 3, stored at index 2. configChanged is set only if
    // that entry held text.
    if (body.starts_with(kClearDes) && body.ends_with(",")) {
        const std::string_view number = body.substr(kClearDes.size(), body.size() - kClearDes.size() - 1);
        int index = 0;
        const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), index);
        // The whole number must parse and lie between 1 and 10.
        if (ec != std::errc() || end != number.data() + number.size() || index < 1 || index > 10) return false;
        auto& entry = config.destinations[static_cast<std::size_t>(index - 1)];
        out.configChanged = out.configChanged || !entry.empty();
        entry.clear();
        return true;
    }
    constexpr std::string_view kMobNoName = "$PVXQ,C,MBL,";
    // Example: "$PVXQ,C,MBL,244000001," stores that MMSI with an empty name, under the same series
    // rules as a named entry.
    if (body.starts_with(kMobNoName) && body.ends_with(",")) {
        const std::string_view number = body.substr(kMobNoName.size(), body.size() - kMobNoName.size() - 1);
        std::uint32_t mmsi = 0;
        const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), mmsi);
        if (ec != std::errc() || end != number.data() + number.size()) return false;
        takeMobEntry(mmsi, std::string(), nowMs, out);
        return true;
    }
    constexpr std::string_view kInland = "$PIWWSSD,";
    if (body.starts_with(kInland)) {
        // $PIWWSSD,,,length,beam,,,,internal B,internal C,external B,external C (metres)
        std::vector<std::string_view> fields;
        // Splits the rest at commas. A trailing comma yields an empty last field, so exactly 11
        // fields match the layout above.
        body.remove_prefix(kInland.size());
        for (;;) {
            const auto comma = body.find(',');
            fields.push_back(body.substr(0, comma));
            if (comma == std::string_view::npos) break;
            body.remove_prefix(comma + 1);
        }
        if (fields.size() != 11) return false;
        // Metres from 0 to 800 become tenths, rounded half up, so "9.46" gives 94.6 + 0.5, which
        // truncates to 95.
        const auto tenths = [](std::string_view f, int& out10) {
            double v = 0;
            const auto [end, ec] = std::from_chars(f.data(), f.data() + f.size(), v);
            if (f.empty() || ec != std::errc() || end != f.data() + f.size() || !(v >= 0 && v <= 800)) return false;
            out10 = static_cast<int>(v * 10 + 0.5);
            return true;
        };
        // Works on a copy, so one bad field leaves every stored dimension as it was.
        TransponderConfig c = config;
        if (!tenths(fields[2], c.inlandLength) || !tenths(fields[3], c.inlandBeam) || !tenths(fields[7], c.inlandIntB) ||
            !tenths(fields[8], c.inlandIntC) || !tenths(fields[9], c.inlandExtB) || !tenths(fields[10], c.inlandExtC))
            return false;
        out.configChanged = out.configChanged || !(c == config);
        config = c;
        return true;
    }
    return false;
}

void SimProtocol::takeMobEntry(std::uint32_t mmsi, const std::string& name, std::int64_t nowMs, Result& out) {
    // MBL commands more than 2000 ms apart start a new list. Entries at 0, 100 and 200 ms form one
    // list, and a command at 5000 ms clears it first.
    if (nowMs - lastMobCommandMs > kMobSeriesGapMs) {
        out.configChanged = out.configChanged || !config.mobList.empty();
        config.mobList.clear();  // a new list begins
    }
    lastMobCommandMs = nowMs;
    // An MMSI of 0, 999 or at least kIdentityEmpty only updates the series time. Such a command
    // can still start a series, and so clear the list.
    if (mmsi == 0 || mmsi == 999 || mmsi >= kIdentityEmpty) return;
    const auto it = std::find_if(config.mobList.begin(), config.mobList.end(), [mmsi](const MobEntry& m) { return m.mmsi == mmsi; });
    // An MMSI already listed is renamed. A new one is appended only while fewer than 50 entries
    // exist; beyond that it is silently dropped.
    if (it != config.mobList.end()) {
        out.configChanged = out.configChanged || it->name != name;
        it->name = name;
    } else if (config.mobList.size() < TransponderConfig::kMaxMob) {
        config.mobList.push_back({mmsi, name});
        out.configChanged = true;
    }
}

SimProtocol::Result SimProtocol::handleLine(std::string_view line, std::int64_t nowMs) {
    Result out;
    const auto start = line.find('$');
    // Bytes before the first '$' are dropped. A line without '$', such as one starting with '!',
    // gets an empty result.
    if (start == std::string_view::npos) return out;
    line.remove_prefix(start);

    NmeaSentence prefill{};
    // long-range fields left empty keep the device's values
    auto& clr = prefill.body.clr;
    clr.responseMode = static_cast<std::uint8_t>(config.lrManual);
    for (std::size_t i = 0; i < clr.replyFlags.size(); ++i) clr.replyFlags[i] = static_cast<std::uint8_t>(config.lrReplyFlags[i]);
    clr.message27 = static_cast<std::uint8_t>(config.message27);
    clr.channelA = static_cast<std::uint16_t>(config.channelA);
    clr.channelB = static_cast<std::uint16_t>(config.channelB);

    // If the layer rejects the line, fallback gets a try. Only its effect on out and on the
    // configuration matters.
    const NmeaSentence* parsed = io.parse(line, &prefill);
    if (parsed == nullptr) {
        fallback(line, out, nowMs);
        return out;
    }
    const NmeaSentence& s = *parsed;
    const std::string_view formatter = s.formatterText();
    // The snapshot is compared at the end, so any branch that alters the configuration sets
    // configChanged without tracking it itself.
    const TransponderConfig before = config;
    // A sentence with no direction counts as a command.
    const bool command = s.direction == 'C' || s.direction == 0;

    // unanswered lists requested formatters, "TST" or "commands" that the simulated device
    // ignores.
    const auto deaf = [this](std::string_view what) {
        return std::find(unanswered.begin(), unanswered.end(), what) != unanswered.end();
    };
    if (formatter == "Q") {
        if (!deaf(textOf(s.body.query.requested))) query(textOf(s.body.query.requested), out);
    } else if (formatter != "TST" && s.direction != 'Q' && deaf("commands")) {
        // a device that takes no command: the line is dropped
    } else if (formatter == "TST") {
        // Code 16 is answered even when "TST" is listed. Only code 17 is withheld, and other codes
        // produce no reply.
        if (s.body.tst.commandCode == 16) out.replies = deviceData();
        if (s.body.tst.commandCode == 17 && deaf("TST")) return out;
        if (s.body.tst.commandCode == 17) out.replies = productInfo();
    } else if (formatter == "MID" && command) {
        // Identity values at or above kIdentityEmpty leave the stored identity unchanged.
        if (s.body.mid.ownMmsi < kIdentityEmpty) config.mmsi = s.body.mid.ownMmsi;
        if (s.body.mid.ownImo < kIdentityEmpty) config.imo = s.body.mid.ownImo;
    } else if (formatter == "SSD") {
        const auto& b = s.body.ssd;
        const std::string_view source = textOf(b.sourceId);
        // Empty fields keep the old text. The call sign is cut to 7 characters and the name to
        // kMaxText.
        if (!textOf(b.callSign).empty()) config.callSign = fieldText(textOf(b.callSign), 7);
        if (!textOf(b.name).empty()) config.name = fieldText(textOf(b.name));
        // Only sources AI and GP select a set of dimensions. With any other source the dimensions
        // are skipped, while the name and call sign still apply.
        Dimensions* d = source == "AI" ? &config.internal : source == "GP" ? &config.external : nullptr;
        if (d != nullptr) {
            // Values of 512 or more for A and B, 64 or more for C and D, and a DTE above 1 are
            // ignored.
            if (b.referenceA < 512) d->a = b.referenceA;
            if (b.referenceB < 512) d->b = b.referenceB;
            if (b.referenceC < 64) d->c = b.referenceC;
            if (b.referenceD < 64) d->d = b.referenceD;
        }
        if (b.dte < 2) config.dte = b.dte;
    } else if (formatter == "VSD") {
        const auto& b = s.body.vsd;
        if (b.shipType < 256) config.shipType = b.shipType;
        // Rounds to one decimal: 5.44 gives 54.4 + 0.5, which truncates to 54, so 5.4 is stored.
        if (b.draught >= 0.0F && b.draught <= 25.5F) config.draught = static_cast<int>(b.draught * 10 + 0.5F) / 10.0;
        if (b.personsOnBoard <= 8191) config.personsOnBoard = b.personsOnBoard;
        // The destination is always replaced, even by empty text.
        config.destination = fieldText(textOf(b.destination));
        if (b.etaTime.hour < 24 && b.etaTime.minute < 60) {
            config.etaHour = b.etaTime.hour;
            config.etaMinute = b.etaTime.minute;
        } else {
            // An ETA time out of range is stored as 24:60 for both hour and minute.
            config.etaHour = 24;
            config.etaMinute = 60;
        }
        if (b.etaDay < 32) config.etaDay = b.etaDay;
        if (b.etaMonth < 13) config.etaMonth = b.etaMonth;
        if (b.navigationalStatus >= 0 && b.navigationalStatus <= 15) config.navStatus = b.navigationalStatus;
    } else if (formatter == "DBG" && command) {
        applyPairs(s, out);
    } else if (formatter == "BAU") {
        const int port = s.body.bau.portIndex;
        if (s.direction == 'Q') {
            // Only known ports are answered, which keeps config.baud.at from meeting a missing
            // key.
            if (isBaudPort(port)) out.replies.push_back(text(format("$PVXQ,R,BAU,%d,%d", port, config.baud.at(port))));
        } else if (command && isAllowedBaud(port, s.body.bau.baudRate)) {
            // A rate that isAllowedBaud rejects for the port is ignored.
            config.baud[port] = s.body.bau.baudRate;  // the USB port changes at the closing pair 701
        }
    } else if (formatter == "DES" && command) {
        const int index = s.body.des.index;
        // An index outside 1 to 10 is ignored.
        if (index >= 1 && index <= 10) config.destinations[static_cast<std::size_t>(index - 1)] = fieldText(textOf(s.body.des.text));
    } else if (formatter == "MBL" && command) {
        takeMobEntry(s.body.mbl.mmsi, fieldText(textOf(s.body.mbl.name)), nowMs, out);
    } else if (formatter == "CLR") {
        const auto& b = s.body.clr;
        // Applied in any direction. Empty fields already hold the prefilled current values, flags
        // are stored as 0 or 1, and the channels are copied as received.
        config.lrManual = b.responseMode != 0 ? 1 : 0;
        for (std::size_t i = 0; i < b.replyFlags.size(); ++i) config.lrReplyFlags[i] = b.replyFlags[i] != 0 ? 1 : 0;
        config.message27 = b.message27 != 0 ? 1 : 0;
        config.channelA = b.channelA;
        config.channelB = b.channelB;
    }
    out.configChanged = out.configChanged || !(before == config);
    return out;
}

}  // namespace corvane::sim
