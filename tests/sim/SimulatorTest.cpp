// The transponder simulator as the programs meet it: detection at the right and a wrong speed,
// every query and its reply through the sentence layer, every command and the query that shows
// it, the state file, the command line, shutdown, and the traffic it sends.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>

#include "AisSink.h"
#include "SimHarness.h"

using namespace corvane;
using namespace corvane::test;

namespace {

// Added to most runs here. The traffic tests that look for GPS and own-ship sentences leave these
// options out.
const QStringList kQuiet{"--no-gps", "--no-own"};

// Builds a PTST command with the given code. Code 16 answers with the device data block that ends
// in "[DEVICE DATA END]", and code 17 with the product information block.
std::string tst(std::int16_t command) {
    NmeaSentence s = record("P", "TST");
    s.body.tst.commandCode = command;
    return formatted(s);
}

// The CRLF-terminated query line the sentence layer composes for a formatter, for example "SSD" or
// "CPA".
std::string query(std::string_view formatter) {
    return line([&](std::span<char> out) { return ComposeConfigQuery(out, formatter); });
}

std::string baudQuery(int port) {
    return line([&](std::span<char> out) { return ComposeBaudQuery(out, port); });
}

// Fills the DBG code and value slots in the order given. Slots past the list keep what record()
// left in them.
std::string pairs(std::initializer_list<std::pair<std::int16_t, std::int32_t>> list) {
    NmeaSentence s = record("P", "DBG");
    std::size_t i = 0;
    for (const auto& [code, value] : list) {
        s.body.pairs.codes[i] = code;
        s.body.pairs.values[i] = value;
        ++i;
    }
    return formatted(s);
}

// Sends a request and collects `count` replies that parse as `formatter`.
std::vector<NmeaSentence> ask(TcpPeer& peer, const std::string& request, std::string_view formatter, std::size_t count,
                              char direction = 0) {
    // Earlier lines are cleared, so only lines arriving after this request are counted.
    peer.lines.all.clear();
    peer.send(request);
    const auto match = parsesAs(formatter, direction);
    // The result of waitFor is ignored. On a timeout fewer replies are returned, and the caller's
    // size assertion reports it.
    waitFor([&] { return peer.lines.count(match) >= count; });
    std::vector<NmeaSentence> out;
    for (const std::string& l : peer.lines.all) {
        // Dereferencing is safe to do here because match has already parsed this line
        // successfully.
        if (match(l)) out.push_back(*parse(l));
    }
    return out;
}

// Sends a request and waits for a text line of the reply block.
bool askText(Lines& lines, const std::function<void(const std::string&)>& send, const std::string& request,
             const std::string& until, int limitMs = 15000) {
    // Clears the collected lines, sends the request, and waits until a line equal to until
    // arrives. Returns false if it does not arrive within limitMs.
    lines.all.clear();
    send(request);
    return waitFor([&] { return lines.find([&](const std::string& l) { return l == until; }).has_value(); }, limitMs);
}

// The bits of a message, most significant first.
std::uint64_t bits(const AisPayload& p, int start, int width) {
    std::uint64_t v = 0;
    for (int i = start; i < start + width; ++i) {
        const auto byte = static_cast<std::size_t>(i / 8);
        v = (v << 1U) | ((byte < p.bits.size() && (p.bits[byte] >> (7 - i % 8)) & 1U) ? 1U : 0U);
    }
    return v;
}

// Reads six-bit characters. Values below 32 are moved up by 64, so 1 becomes 'A' and 0 becomes
// '@'. Trailing '@' and spaces are dropped as padding.
std::string sixBitText(const AisPayload& p, int start, int chars) {
    std::string s;
    for (int i = 0; i < chars; ++i) {
        const auto c = static_cast<char>(bits(p, start + 6 * i, 6));
        s.push_back(c < 32 ? static_cast<char>(c + 64) : c);
    }
    while (!s.empty() && (s.back() == '@' || s.back() == ' ')) s.pop_back();
    return s;
}

// Keeps every complete AIS message the intake assembles.
struct Messages final : AisSink {
    void clearDecoded() override {}
    // Keeps a copy of each assembled payload with the formatter of the sentence that completed it,
    // and accepts every one.
    bool enterPayload(const AisPayload& payload, const NmeaSentence& sentence) override {
        all.push_back({payload, std::string(sentence.formatterText())});
        return true;
    }
    struct Message {
        AisPayload payload;
        std::string formatter;
    };
    std::vector<Message> all;
};

}  // namespace

TEST(SimulatorConversation, DetectionCommandIsAnsweredOnlyAtTheDeviceSpeed) {
    SimProcess sim(kQuiet);
    ASSERT_TRUE(sim.started());
    SerialPeer program(sim.address, TBaudRate::br115200);
    ASSERT_TRUE(program.comm.IsOpen());
    const auto send = [&](const std::string& s) { program.send(s); };
    // The device speed is 38400, so a peer at 115200 gets no answer within 2.5 seconds.
    EXPECT_FALSE(askText(program.lines, send, tst(16), "[DEVICE DATA END]", 2500)) << "silent at 115200";
    EXPECT_TRUE(program.lines.all.empty());

    // Same open device, now at its speed, so the same command must get the full block.
    program.comm.SetBaudRate(TBaudRate::br38400);
    ASSERT_TRUE(askText(program.lines, send, tst(16), "[DEVICE DATA END]"));
    const auto& l = program.lines;
    EXPECT_TRUE(l.find([](const std::string& s) { return s == "MMSI:(244123456)"; }));
    EXPECT_TRUE(l.find([](const std::string& s) { return s == "IMO:(9123456)"; }));
    EXPECT_TRUE(l.find(startsWith("Firmware:CVA-100")));
    EXPECT_TRUE(l.find(startsWith("[FwVersion]=")));
    EXPECT_TRUE(l.find([](const std::string& s) { return s.rfind("S/N:(", 0) == 0 && s.back() == ')'; }));
    EXPECT_TRUE(l.find([](const std::string& s) { return s == "[DeviceInstance]=0"; }));
    EXPECT_FALSE(l.find(startsWith("$PIWWSSD"))) << "no inland dimensions outside inland mode";
    // askText stops at the end marker, so this shows that nothing followed it by then.
    EXPECT_EQ(l.all.back(), "[DEVICE DATA END]");

    // the viewer's identification probe: TST 99999, 99, '@', '@', 17 and the DBG pair 99 = 0
    NmeaSentence probe = record("P", "TST");
    probe.body.tst = TstBody{99999, 99, '@', '@', 17};
    // Formatted, the fields 99999, 99 and the two '@' come out empty, and only 17 is written, as
    // 00017.
    ASSERT_EQ(formatted(probe), "$PTST,,,,,00017*19\r\n");
    // The DBG pair 99 = 0 goes first, as in the viewer's probe.
    send(pairs({{99, 0}}));
    // The reply is framed by PROD. INFO. BEGIN and PROD. INFO. END lines.
    ASSERT_TRUE(askText(program.lines, send, formatted(probe), "$PVXQ,R,TXT,PROD. INFO. END*61"));
    EXPECT_EQ(program.lines.all.front(), "$PVXQ,R,TXT,PROD. INFO. BEGIN*69");
    // The reported baud rate is the speed this peer is actually using.
    for (const char* item : {"MODEL NO.=", "SERIAL NO.=", "FIRMWARE=", "BAUD RATE=38400"}) {
        SCOPED_TRACE(item);
        EXPECT_TRUE(l.find(startsWith(std::string("$PVXQ,R,TXT,") + item)));
    }
    // Every line collected, the framing lines included, must pass VerifyChecksum.
    for (const std::string& s : l.all) EXPECT_TRUE(VerifyChecksum(s)) << s;
}

TEST(SimulatorConversation, EveryQueryGetsItsReplyParsedByTheSentenceLayer) {
    // Port 0 lets the simulator pick a free port. tcpPort reads it after the last ':' of the
    // address line.
    SimProcess sim(QStringList{"--tcp", "0"} + kQuiet);
    ASSERT_TRUE(sim.started());
    TcpPeer peer(sim.tcpPort());
    ASSERT_TRUE(peer.connected);

    {
        SCOPED_TRACE("SSD: internal (AI) and external (GP) antenna positions");
        // Two SSD replies, the internal antenna (AI) first and then the external (GP), which
        // differ only in their reference distances.
        const auto r = ask(peer, query("SSD"), "SSD", 2);
        ASSERT_EQ(r.size(), 2U);
        EXPECT_EQ(r[0].talkerText(), "AI");
        EXPECT_EQ(textOf(r[0].body.ssd.sourceId), "AI");
        EXPECT_EQ(textOf(r[1].body.ssd.sourceId), "GP");
        EXPECT_EQ(textOf(r[0].body.ssd.callSign), "PCVN1");
        EXPECT_EQ(textOf(r[0].body.ssd.name), "CORVANE TEST");
        EXPECT_EQ(r[0].body.ssd.referenceA, 50);
        EXPECT_EQ(r[0].body.ssd.referenceD, 5);
        EXPECT_EQ(r[1].body.ssd.referenceA, 48);
        EXPECT_EQ(r[1].body.ssd.referenceD, 6);
        EXPECT_EQ(r[0].body.ssd.dte, 0);
    }
    {
        SCOPED_TRACE("VSD");
        const auto r = ask(peer, query("VSD"), "VSD", 1);
        ASSERT_EQ(r.size(), 1U);
        const VsdBody& b = r[0].body.vsd;
        EXPECT_EQ(b.shipType, 70);
        EXPECT_FLOAT_EQ(b.draught, 5.4F);
        EXPECT_EQ(b.personsOnBoard, 12);
        EXPECT_EQ(textOf(b.destination), "ROTTERDAM");
        EXPECT_EQ(b.etaTime.hour, 14);
        EXPECT_EQ(b.etaTime.minute, 30);
        EXPECT_EQ(b.etaDay, 15);
        EXPECT_EQ(b.etaMonth, 6);
        EXPECT_EQ(b.navigationalStatus, 0);
    }
    // In the CPA row, 20 means 2.0 nm, and the fourth slot carries code 999 with kValueEmpty.
    const struct {
        const char* legend;
        const char* formatter;
        std::array<std::int16_t, 4> codes;
        std::array<std::int32_t, 4> values;
    } pairRows[] = {{"CPA: limit 2.0 nm, TCPA 10 min, alarm on", "CPA", {45, 46, 47, 999}, {20, 10, 1, kValueEmpty}},
                    {"TSV: transmitting, DSC on, 3.3 V, instance 0", "TSV", {30, 101, 102, 122}, {0, 1, 0, 0}}};
    for (const auto& row : pairRows) {
        SCOPED_TRACE(row.legend);
        const auto r = ask(peer, query(row.formatter), row.formatter, 1, 'R');
        ASSERT_EQ(r.size(), 1U);
        EXPECT_EQ(r[0].body.pairs.codes, row.codes);
        EXPECT_EQ(r[0].body.pairs.values, row.values);
    }
    {
        SCOPED_TRACE("CLR");
        const auto r = ask(peer, query("CLR"), "CLR", 1, 'R');
        ASSERT_EQ(r.size(), 1U);
        EXPECT_EQ(r[0].body.clr.responseMode, 0);
        EXPECT_EQ(r[0].body.clr.replyFlags, (std::array<std::uint8_t, 10>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
        EXPECT_EQ(r[0].body.clr.message27, 1);
        EXPECT_EQ(r[0].body.clr.channelA, 2002);
        EXPECT_EQ(r[0].body.clr.channelB, 2003);
    }
    // Port -1 is the device port the programs use, whose rate the USB baud test changes. Ports 3
    // and 4 default to 38400, and ports 5 to 9 to 4800.
    const struct {
        int port;
        int rate;
    } baudRows[] = {{-1, 38400}, {3, 38400}, {4, 38400}, {5, 4800}, {6, 4800}, {7, 4800}, {8, 4800}, {9, 4800}};
    for (const auto& row : baudRows) {
        SCOPED_TRACE("BAU port " + std::to_string(row.port));
        const auto r = ask(peer, baudQuery(row.port), "BAU", 1, 'R');
        ASSERT_EQ(r.size(), 1U);
        EXPECT_EQ(r[0].body.bau.portIndex, row.port);
        EXPECT_EQ(r[0].body.bau.baudRate, row.rate);
    }
    {
        SCOPED_TRACE("BAU of ports without a setting (0 to 2) and empty lists get no reply");
        peer.lines.all.clear();
        for (const std::string& q : {baudQuery(0), baudQuery(2), query("DES"), query("MBL")}) peer.send(q);
        // This relies on replies coming back in request order: once the CPA reply is in, the four
        // queries before it have been handled.
        peer.send(query("CPA"));  // a reply that shows the others have been handled
        ASSERT_TRUE(waitFor([&] { return peer.lines.count(parsesAs("CPA")) == 1; }));
        // Only the CPA line arrived, so none of the four earlier queries was answered.
        EXPECT_EQ(peer.lines.all.size(), 1U);
    }
    {
        SCOPED_TRACE("product information");
        const auto send = [&](const std::string& s) { peer.send(s); };
        ASSERT_TRUE(askText(peer.lines, send, line([](std::span<char> out) { return ComposeProductInfoRequest(out); }),
                            "$PVXQ,R,TXT,PROD. INFO. END*61"));
        EXPECT_TRUE(peer.lines.find(startsWith("$PVXQ,R,TXT,MODEL NO.=CVA-100*")));
    }
}

TEST(SimulatorConversation, EveryCommandChangesTheStateAndTheNextQueryShowsIt) {
    SimProcess sim(QStringList{"--tcp", "0"} + kQuiet);
    ASSERT_TRUE(sim.started());
    TcpPeer peer(sim.tcpPort());
    ASSERT_TRUE(peer.connected);
    const auto send = [&](const std::string& s) { peer.send(s); };

    {
        SCOPED_TRACE("MID: own MMSI and IMO, shown in the device data");
        NmeaSentence mid = record("P", "MID");
        // The MID body is the MMSI followed by the IMO number.
        mid.body.mid = MidBody{211000111, 9876543};
        send(formatted(mid));
        ASSERT_TRUE(askText(peer.lines, send, tst(16), "[DEVICE DATA END]"));
        EXPECT_TRUE(peer.lines.find([](const std::string& s) { return s == "MMSI:(211000111)"; }));
        EXPECT_TRUE(peer.lines.find([](const std::string& s) { return s == "IMO:(9876543)"; }));
    }
    {
        SCOPED_TRACE("SSD: internal and external positions, call sign and name");
        NmeaSentence ssd = record("EC", "SSD");
        assignText(ssd.body.ssd.callSign, "DABC7");
        assignText(ssd.body.ssd.name, "NEW NAME");
        ssd.body.ssd.referenceA = 60;
        ssd.body.ssd.referenceB = 30;
        ssd.body.ssd.referenceC = 6;
        ssd.body.ssd.referenceD = 7;
        ssd.body.ssd.dte = 1;
        assignText(ssd.body.ssd.sourceId, "AI");
        // The same call sign and name go with both sentences. sourceId AI sets the internal
        // antenna position and GP the external one.
        send(formatted(ssd));
        ssd.body.ssd.referenceA = 55;
        ssd.body.ssd.referenceB = 35;
        ssd.body.ssd.referenceC = 3;
        ssd.body.ssd.referenceD = 9;
        assignText(ssd.body.ssd.sourceId, "GP");
        send(formatted(ssd));
        const auto r = ask(peer, query("SSD"), "SSD", 2);
        ASSERT_EQ(r.size(), 2U);
        EXPECT_EQ(textOf(r[0].body.ssd.callSign), "DABC7");
        EXPECT_EQ(textOf(r[0].body.ssd.name), "NEW NAME");
        EXPECT_EQ((std::array<int, 4>{r[0].body.ssd.referenceA, r[0].body.ssd.referenceB, r[0].body.ssd.referenceC,
                                      r[0].body.ssd.referenceD}),
                  (std::array<int, 4>{60, 30, 6, 7}));
        EXPECT_EQ((std::array<int, 4>{r[1].body.ssd.referenceA, r[1].body.ssd.referenceB, r[1].body.ssd.referenceC,
                                      r[1].body.ssd.referenceD}),
                  (std::array<int, 4>{55, 35, 3, 9}));
        // dte is read from the first reply only.
        EXPECT_EQ(r[0].body.ssd.dte, 1);
    }
    {
        SCOPED_TRACE("VSD: voyage data");
        NmeaSentence vsd = record("EC", "VSD");
        vsd.body.vsd.shipType = 80;
        vsd.body.vsd.draught = 12.3F;
        vsd.body.vsd.personsOnBoard = 25;
        assignText(vsd.body.vsd.destination, "HAMBURG");
        vsd.body.vsd.etaTime = UtcTime{8, 15, 0, 0};
        vsd.body.vsd.etaDay = 3;
        vsd.body.vsd.etaMonth = 9;
        vsd.body.vsd.navigationalStatus = 5;
        vsd.body.vsd.regionalFlags = 16;  // sent empty, as the configuration program does
        send(formatted(vsd));
        const auto r = ask(peer, query("VSD"), "VSD", 1);
        ASSERT_EQ(r.size(), 1U);
        EXPECT_EQ(r[0].body.vsd.shipType, 80);
        EXPECT_FLOAT_EQ(r[0].body.vsd.draught, 12.3F);
        EXPECT_EQ(r[0].body.vsd.personsOnBoard, 25);
        EXPECT_EQ(textOf(r[0].body.vsd.destination), "HAMBURG");
        EXPECT_EQ(r[0].body.vsd.etaTime.hour, 8);
        EXPECT_EQ(r[0].body.vsd.etaTime.minute, 15);
        EXPECT_EQ(r[0].body.vsd.etaDay, 3);
        EXPECT_EQ(r[0].body.vsd.etaMonth, 9);
        EXPECT_EQ(r[0].body.vsd.navigationalStatus, 5);
    }
    {
        SCOPED_TRACE("DBG 45/46/47: CPA 2.5 nm, TCPA 6 min, alarm off");
        // CPA values are tenths of a nautical mile, so 25 is 2.5 nm.
        send(pairs({{45, 25}, {46, 6}, {47, 0}}));
        const auto r = ask(peer, query("CPA"), "CPA", 1, 'R');
        ASSERT_EQ(r.size(), 1U);
        EXPECT_EQ(r[0].body.pairs.values[0], 25);
        EXPECT_EQ(r[0].body.pairs.values[1], 6);
        EXPECT_EQ(r[0].body.pairs.values[2], 0);
    }
    {
        SCOPED_TRACE("DBG 30/101/102/122: transmitter off, DSC on, 5 V, instance 7; the silent transmitter reports");
        // The list is code, value, code, value. The TSV reply then returns the four codes with
        // their values 1, 1, 1 and 7.
        send(line([](std::span<char> out) { return ComposeTransceiverSettings(out, {30, 1, 101, 1, 102, 1, 122, 7}); }));
        const auto r = ask(peer, query("TSV"), "TSV", 1, 'R');
        ASSERT_EQ(r.size(), 1U);
        EXPECT_EQ(r[0].body.pairs.codes, (std::array<std::int16_t, 4>{30, 101, 102, 122}));
        EXPECT_EQ(r[0].body.pairs.values, (std::array<std::int32_t, 4>{1, 1, 1, 7}));
        // Turning the transmitter off also produces an unrequested "101,Tx silent" text line.
        EXPECT_TRUE(waitFor([&] { return peer.lines.find(startsWith("$PVXQ,R,TXT,101,Tx silent*")).has_value(); }));
        ASSERT_TRUE(askText(peer.lines, send, tst(16), "[DEVICE DATA END]"));
        // The device instance set by code 122 also shows in the device data block.
        EXPECT_TRUE(peer.lines.find([](const std::string& s) { return s == "[DeviceInstance]=7"; }));
    }
    {
        SCOPED_TRACE("BAU: a sensor port takes a rate it supports and refuses one it does not");
        send(line([](std::span<char> out) { return ComposeBaudSetting(out, 3, 9600); }));
        send(line([](std::span<char> out) { return ComposeBaudSetting(out, 4, 115200); }));
        auto r = ask(peer, baudQuery(3), "BAU", 1, 'R');
        ASSERT_EQ(r.size(), 1U);
        EXPECT_EQ(r[0].body.bau.baudRate, 9600);
        r = ask(peer, baudQuery(4), "BAU", 1, 'R');
        ASSERT_EQ(r.size(), 1U);
        // Port 4 refused 115200 and keeps its default of 38400.
        EXPECT_EQ(r[0].body.bau.baudRate, 38400);
    }
    {
        SCOPED_TRACE("DES: entries set, and cleared by an empty text");
        // Entry 1 is set and then cleared with an empty text, which leaves only entry 2.
        for (const auto& [index, text] : std::vector<std::pair<int, std::string>>{{1, "ROTTERDAM"}, {2, "ANTWERP"}, {1, ""}}) {
            send(line([&](std::span<char> out) { return ComposeDestinationEntry(out, index, text); }));
        }
        send(query("CPA"));
        const auto r = ask(peer, query("DES"), "DES", 1, 'R');
        // The wait gives any second DES reply time to arrive before the count.
        settle(300);
        // Exactly one DES line, so the cleared entry 1 is not reported.
        ASSERT_EQ(peer.lines.count(parsesAs("DES")), 1U);
        EXPECT_EQ(r[0].body.des.index, 2);
        EXPECT_EQ(textOf(r[0].body.des.text), "ANTWERP");
    }
    {
        SCOPED_TRACE("MBL: a series of entries is the new list");
        send(line([](std::span<char> out) { return ComposeMobListEntry(out, 972000011, "ALICE"); }));
        send(line([](std::span<char> out) { return ComposeMobListEntry(out, 972000012, "BOB"); }));
        auto r = ask(peer, query("MBL"), "MBL", 2, 'R');
        ASSERT_EQ(r.size(), 2U);
        EXPECT_EQ(r[0].body.mbl.mmsi, 972000011U);
        EXPECT_EQ(textOf(r[0].body.mbl.name), "ALICE");
        EXPECT_EQ(r[1].body.mbl.mmsi, 972000012U);
        // After a pause of 2.6 seconds, the next entry starts a new list instead of adding to the
        // old one.
        settle(2600);  // the configuration program writes its whole list again later
        send(line([](std::span<char> out) { return ComposeMobListEntry(out, 972000013, "CAROL"); }));
        r = ask(peer, query("MBL"), "MBL", 1, 'R');
        settle(300);
        // Only CAROL remains, so the new entry replaced the earlier two.
        ASSERT_EQ(peer.lines.count(parsesAs("MBL")), 1U);
        EXPECT_EQ(r[0].body.mbl.mmsi, 972000013U);
    }
    {
        SCOPED_TRACE("CLR: long-range settings");
        LongRangeSettings lr;
        lr.manualResponse = true;
        lr.replyFlags = {true, false, true, false, true, false, true, false, true, false};
        lr.message27 = false;
        lr.channelA = "2087";
        lr.channelB = "2088";
        send(line([&](std::span<char> out) { return ComposeLongRangeSettings(out, lr); }));
        const auto r = ask(peer, query("CLR"), "CLR", 1, 'R');
        ASSERT_EQ(r.size(), 1U);
        EXPECT_EQ(r[0].body.clr.responseMode, 1);
        // Each flag set in replyFlags comes back as 1 and each flag left clear as 0, in the same
        // order.
        EXPECT_EQ(r[0].body.clr.replyFlags, (std::array<std::uint8_t, 10>{1, 0, 1, 0, 1, 0, 1, 0, 1, 0}));
        EXPECT_EQ(r[0].body.clr.message27, 0);
        EXPECT_EQ(r[0].body.clr.channelA, 2087);
        EXPECT_EQ(r[0].body.clr.channelB, 2088);
    }
    {
        SCOPED_TRACE("lines with a wrong checksum change nothing");
        std::string bad = pairs({{46, 42}});
        // The string ends in CR LF, so the third character from the end is the last checksum
        // digit. Setting it to '0', or to '1' if it was '0', always breaks the checksum.
        bad[bad.size() - 3] = bad[bad.size() - 3] == '0' ? '1' : '0';
        send(bad);
        const auto r = ask(peer, query("CPA"), "CPA", 1, 'R');
        ASSERT_EQ(r.size(), 1U);
        // TCPA is still 6 from the earlier command, not 42.
        EXPECT_EQ(r[0].body.pairs.values[1], 6);
    }
}

TEST(SimulatorConversation, UsbBaudRateChangesAfterTheClosingPair) {
    SimProcess sim(kQuiet);
    ASSERT_TRUE(sim.started());
    SerialPeer program(sim.address, TBaudRate::br38400);
    ASSERT_TRUE(program.comm.IsOpen());
    const auto send = [&](const std::string& s) { program.send(s); };
    const std::string info = tst(17);
    const std::string end = "$PVXQ,R,TXT,PROD. INFO. END*61";

    // Port -1 is the device port itself. The new rate is only stored at first.
    send(line([](std::span<char> out) { return ComposeBaudSetting(out, -1, 115200); }));
    ASSERT_TRUE(askText(program.lines, send, info, end)) << "still at 38400 until the closing pair";
    // The product information already reports the pending 115200 while the device is still
    // answering at 38400.
    EXPECT_TRUE(program.lines.find(startsWith("$PVXQ,R,TXT,BAUD RATE=115200*")));

    // The DBG pair 701 = 1000 is the closing pair that makes the device switch its speed.
    send(pairs({{701, 1000}}));
    // Two and a half seconds of silence at 38400 show the switch has happened.
    EXPECT_FALSE(askText(program.lines, send, info, end, 2500)) << "the device has moved to 115200";
    program.comm.SetBaudRate(TBaudRate::br115200);
    EXPECT_TRUE(askText(program.lines, send, info, end));
}

TEST(SimulatorState, KeepsTheConfigurationBetweenRuns) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString statePath = dir.filePath("transponder.state");
    {
        // The first run starts in inland mode and writes its state to statePath.
        SimProcess sim(QStringList{"--tcp", "0", "--state", statePath, "--inland"} + kQuiet);
        ASSERT_TRUE(sim.started());
        TcpPeer peer(sim.tcpPort());
        ASSERT_TRUE(peer.connected);
        peer.send(pairs({{45, 33}, {46, 44}, {47, 0}}));
        peer.send(line([](std::span<char> out) { return ComposeDestinationEntry(out, 4, "KIEL"); }));
        peer.send(line([](std::span<char> out) { return ComposeMobListEntry(out, 972123456, "DECKHAND"); }));
        InlandDimensions d;
        d.shipLength = 110.0;
        d.shipBeam = 11.4;
        d.internalB = 20.0;
        d.internalC = 5.0;
        d.externalB = 30.5;
        d.externalC = 6.0;
        peer.send(line([&](std::span<char> out) { return ComposeInlandDimensions(out, d); }));
        // A CPA round trip shows the commands sent before it have been handled before the process
        // is stopped.
        ASSERT_EQ(ask(peer, query("CPA"), "CPA", 1, 'R').size(), 1U);
        // Stopped with SIGTERM and exit code 0, after which the state file must hold the changes.
        EXPECT_EQ(sim.stop(SIGTERM), 0);
    }
    QFile file(statePath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains("tcpa_limit = 44")) << text.toStdString();
    EXPECT_TRUE(text.contains("destination.4 = KIEL"));
    EXPECT_TRUE(text.contains("mob = 972123456,DECKHAND"));

    // The second run has no --inland, so the inland mode reported below can only come from the
    // state file.
    SimProcess sim(QStringList{"--tcp", "0", "--state", statePath} + kQuiet);
    ASSERT_TRUE(sim.started());
    TcpPeer peer(sim.tcpPort());
    ASSERT_TRUE(peer.connected);
    auto r = ask(peer, query("CPA"), "CPA", 1, 'R');
    ASSERT_EQ(r.size(), 1U);
    EXPECT_EQ(r[0].body.pairs.values, (std::array<std::int32_t, 4>{33, 44, 0, kValueEmpty}));
    r = ask(peer, query("DES"), "DES", 1, 'R');
    ASSERT_EQ(r.size(), 1U);
    EXPECT_EQ(textOf(r[0].body.des.text), "KIEL");
    r = ask(peer, query("MBL"), "MBL", 1, 'R');
    ASSERT_EQ(r.size(), 1U);
    EXPECT_EQ(r[0].body.mbl.mmsi, 972123456U);
    const auto send = [&](const std::string& s) { peer.send(s); };
    ASSERT_TRUE(askText(peer.lines, send, tst(16), "[DEVICE DATA END]"));
    EXPECT_TRUE(peer.lines.find([](const std::string& s) { return s == "[AIS MODE]= INLAND"; }));
    const auto inland = peer.lines.find(startsWith("$PIWWSSD,"));
    ASSERT_TRUE(inland.has_value());
    // The dimensions come back with one decimal, and the antenna C distances have two integer
    // digits: 5.0 is written as 05.0.
    EXPECT_EQ(inland->substr(0, inland->find('*')), "$PIWWSSD,,,110.0,11.4,,,,20.0,05.0,30.5,06.0");
    EXPECT_TRUE(VerifyChecksum(*inland));
    EXPECT_EQ(sim.stop(SIGINT), 0);
}

// Each row writes a state file the simulator must refuse. It must then start with defaults, name
// the damage on standard error, and keep the bad file.
TEST(SimulatorState, DamagedStateFileGivesAMessageAndDefaults) {
    const struct {
        const char* legend;
        QByteArray content;
    } rows[] = {
        {"not a state file at all", "this is not a state file\n"},
        {"binary garbage", QByteArray("\x00\xff\x13\x37garbage\x00", 11)},
        {"a value out of range", "tcpa_limit = 500\n"},
        {"an unknown key", "mmsi = 244123456\nwarp_drive = 1\n"},
        {"a text that would break a sentence", "name = BAD,NAME*\n"},
        {"a baud rate the port cannot have", "baud.3 = 115200\n"},
        {"far too large", QByteArray(200000, 'x')},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.legend);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString statePath = dir.filePath("state.txt");
        {
            QFile f(statePath);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(row.content);
        }
        SimProcess sim(QStringList{"--tcp", "0", "--state", statePath} + kQuiet);
        ASSERT_TRUE(sim.started());
        TcpPeer peer(sim.tcpPort());
        ASSERT_TRUE(peer.connected);
        const auto r = ask(peer, query("CPA"), "CPA", 1, 'R');
        ASSERT_EQ(r.size(), 1U);
        // 10 is the default TCPA, the same value the fresh device reports in the query test.
        EXPECT_EQ(r[0].body.pairs.values[1], 10) << "default TCPA";
        // Stopped before reading standard error, so every message the process wrote is there to
        // read.
        EXPECT_EQ(sim.stop(SIGTERM), 0);
        const QString errors = sim.errors();
        EXPECT_TRUE(errors.contains("is damaged")) << errors.toStdString();
        EXPECT_TRUE(errors.contains("default configuration")) << errors.toStdString();
        // The refused file is kept as a copy with .damaged appended, byte for byte.
        QFile kept(statePath + ".damaged");
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), row.content) << "the damaged file is kept for the user";
    }
}

TEST(SimulatorCommandLine, BadOptionsAreUsageErrorsWithAClearMessage) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString plainFile = dir.filePath("plain");
    {
        QFile f(plainFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me\n");
    }
    const QString emptyLog = dir.filePath("empty.log");
    {
        QFile f(emptyLog);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A log with only a comment and a GGA sentence, so it holds no VDM.
        f.write("# nothing here\n$GPGGA,,,,,,0,,,,,,,,*66\n");
    }
    const struct {
        const char* legend;
        QStringList args;
        const char* says;
    } rows[] = {
        {"unknown option", {"--warp"}, "warp"},
        {"stray argument", {"extra"}, "extra"},
        {"baud rate the USB port cannot have", {"--baud", "12345"}, "--baud"},
        {"baud rate not a number", {"--baud", "fast"}, "--baud"},
        {"option without its value", {"--baud"}, "baud"},
        {"TCP port not a number", {"--tcp", "http"}, "--tcp"},
        {"TCP port too large", {"--tcp", "70000"}, "--tcp"},
        {"link and TCP together", {"--tcp", "0", "--link", dir.filePath("x")}, "exclude"},
        {"speed without a log", {"--speed", "5"}, "--traffic"},
        {"speed of zero", {"--traffic", emptyLog, "--speed", "0"}, "--speed"},
        {"missing traffic log", {"--traffic", dir.filePath("none.log")}, "cannot read"},
        {"log without VDM sentences", {"--traffic", emptyLog}, "no VDM"},
        {"state file in a missing folder", {"--state", dir.filePath("no/such/state")}, "does not exist"},
        {"state path is a folder", {"--state", dir.path()}, "not a file"},
        {"link over an existing file", {"--link", plainFile}, "not a symbolic link"},
        {"link in a missing folder", {"--link", dir.filePath("no/such/ais0")}, "does not exist"},
        {"traffic log that is a folder", {"--traffic", dir.path()}, "folder"},
        {"MOB MMSI not 972xxxxxx", {"--mob", "--mob-mmsi", "244000001"}, "972"},
        {"MOB MMSI without the scenario", {"--mob-mmsi", "972000005"}, "--mob"},
        {"latitude out of range", {"--lat", "95"}, "--lat"},
        {"option given twice", {"--baud", "4800", "--baud", "9600"}, "more than once"},
    };
    // Every row must end normally with exit code 2, and say why on standard error behind the
    // program's prefix. It must also print nothing on standard output, where a started simulator
    // would print its address.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.legend);
        QProcess p;
        p.start(QStringLiteral(CORVANE_SIM_PATH), row.args);
        ASSERT_TRUE(p.waitForFinished(20000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 2);
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        EXPECT_TRUE(err.startsWith("corvane-transponder-sim: ")) << err.toStdString();
        EXPECT_TRUE(err.contains(QString::fromLatin1(row.says))) << err.toStdString();
        EXPECT_TRUE(p.readAllStandardOutput().isEmpty()) << "no device is offered";
    }
    // The --link row aimed at plainFile must not have replaced or changed it.
    QFile f(plainFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "keep me\n") << "a file in the way of --link is left alone";

    QProcess help;
    help.start(QStringLiteral(CORVANE_SIM_PATH), {"--help"});
    ASSERT_TRUE(help.waitForFinished(20000));
    // --help is not a usage error, so it exits with 0 and prints to standard output.
    EXPECT_EQ(help.exitCode(), 0);
    EXPECT_TRUE(help.readAllStandardOutput().contains("--traffic"));
}

TEST(SimulatorCommandLine, ShutsDownCleanlyOnSignalsAndRemovesItsLink) {
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal == SIGINT ? "SIGINT" : "SIGTERM");
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString link = dir.filePath("ais0");
        // A stale link to /dev/null already at the path, which the simulator must replace with its
        // own.
        QFile::link("/dev/null", link);  // left over from a run that crashed: replaced
        SimProcess sim(QStringList{"--link", link});
        ASSERT_TRUE(sim.started());
        // The link points at the device path the simulator printed as its address.
        EXPECT_EQ(QFileInfo(link).symLinkTarget(), sim.address);
        SerialPeer program(link, TBaudRate::br38400);
        ASSERT_TRUE(program.comm.IsOpen()) << "the link opens like the device";
        EXPECT_TRUE(waitFor([&] { return program.lines.find(startsWith("$GPRMC,")).has_value(); }));
        EXPECT_EQ(sim.stop(signal), 0);
        // QFileInfo::exists is false for a dangling link too, so isSymLink also checks that the
        // link itself was removed.
        EXPECT_FALSE(QFileInfo::exists(link));
        EXPECT_FALSE(QFileInfo(link).isSymLink());
    }
}

TEST(SimulatorTraffic, OwnPositionGpsAndReplayedLog) {
    const QString log = QStringLiteral(CORVANE_AIS_LOGS_DIR "/gpsd/daemon/ais-nmea-type6-fid55.log");
    // Replays the log 20 times faster, with the own ship's MMSI set to 244987654.
    SimProcess sim({"--tcp", "0", "--traffic", log, "--speed", "20", "--mmsi", "244987654"});
    ASSERT_TRUE(sim.started());
    TcpPeer peer(sim.tcpPort());
    ASSERT_TRUE(peer.connected);
    // Waits until 20 replayed VDM lines, an own-ship VDO line and satellite data have all arrived.
    ASSERT_TRUE(waitFor([&] {
        return peer.lines.count(startsWith("!AIVDM")) >= 20 && peer.lines.find(startsWith("!AIVDO")) &&
               peer.lines.find(startsWith("$GPGSV"));
    }));
    SentenceLayer layer(Variant::Viewer);
    Messages messages;
    std::map<std::string, int> accepted;
    for (const std::string& l : peer.lines.all) {
        // A line counts as accepted when ProcessSentence returns true or records no reject reason.
        if (ProcessSentence(layer, l + "\r\n", &messages) || layer.lastReject == RejectReason::None) {
            ++accepted[std::string(layer.sentence.formatterText())];
        } else if (l.rfind("!AIVDM", 0) != 0) {
            // the recording holds some sentences longer than 82 characters, which the line
            // assembly drops, so a lone second fragment may be refused; nothing of its own is
            ADD_FAILURE() << "rejected: " << l;
        }
    }
    for (const char* f : {"GGA", "RMC", "GSA", "GSV", "VDO", "VDM"}) EXPECT_GT(accepted[f], 0) << f;
    const auto own = std::find_if(messages.all.begin(), messages.all.end(), [](const auto& m) { return m.formatter == "VDO"; });
    ASSERT_NE(own, messages.all.end());
    EXPECT_EQ(bits(own->payload, 0, 6), 1U);
    // The own report carries the MMSI given with --mmsi.
    EXPECT_EQ(bits(own->payload, 8, 30), 244987654U);
    // Speed over ground is in tenths of a knot, so 80 is 8 knots.
    EXPECT_EQ(bits(own->payload, 50, 10), 80U) << "8 knots";
}

TEST(SimulatorTraffic, SeveralTcpClientsShareTheTrafficAndGetTheirOwnReplies) {
    SimProcess sim({"--tcp", "0", "--no-own"});
    ASSERT_TRUE(sim.started());
    TcpPeer first(sim.tcpPort());
    TcpPeer second(sim.tcpPort());
    ASSERT_TRUE(first.connected && second.connected);
    // Both clients receive the broadcast traffic.
    ASSERT_TRUE(waitFor([&] { return first.lines.find(startsWith("$GPGGA,")) && second.lines.find(startsWith("$GPGGA,")); }));
    EXPECT_EQ(ask(first, query("CPA"), "CPA", 1, 'R').size(), 1U);
    // The wait leaves time for a misrouted reply to reach the second client before it is counted.
    settle(500);
    EXPECT_EQ(second.lines.count(parsesAs("CPA")), 0U) << "a reply goes to the client that asked";
    // a client that leaves does not disturb the other
    first.socket.abort();
    second.lines.all.clear();
    // Lines were cleared first, so this RMC line was sent after the first client left.
    EXPECT_TRUE(waitFor([&] { return second.lines.find(startsWith("$GPRMC,")).has_value(); }));
    EXPECT_EQ(ask(second, query("TSV"), "TSV", 1, 'R').size(), 1U);
}

TEST(SimulatorTraffic, MobDeviceAndSafetyMessageScenarios) {
    SimProcess sim({"--tcp", "0", "--no-gps", "--mob", "--mob-mmsi", "972000042", "--safety"});
    ASSERT_TRUE(sim.started());
    TcpPeer peer(sim.tcpPort());
    ASSERT_TRUE(peer.connected);
    SentenceLayer layer(Variant::Viewer);
    Messages messages;
    std::size_t fed = 0;
    // fed remembers how far the lines have been fed, so each received line goes through the
    // sentence layer only once across calls.
    const auto has = [&](int type, std::uint32_t mmsi) {
        for (; fed < peer.lines.all.size(); ++fed) (void)ProcessSentence(layer, peer.lines.all[fed] + "\r\n", &messages);
        return std::any_of(messages.all.begin(), messages.all.end(), [&](const auto& m) {
            return bits(m.payload, 0, 6) == static_cast<std::uint64_t>(type) && bits(m.payload, 8, 30) == mmsi;
        });
    };
    // Waits up to 90 seconds for the MOB position report, its type 14 message and the type 12 sent
    // from 244000999.
    ASSERT_TRUE(waitFor([&] { return has(1, 972000042) && has(14, 972000042) && has(12, 244000999); }, 90000));
    for (const auto& m : messages.all) {
        const auto type = bits(m.payload, 0, 6);
        const auto mmsi = bits(m.payload, 8, 30);
        if (type == 1 && mmsi == 972000042) {
            SCOPED_TRACE("MOB position report");
            // Bits 38 to 41 are the navigational status, which must be 14 for the MOB device.
            EXPECT_EQ(bits(m.payload, 38, 4), 14U) << "status 14";
        } else if (type == 14) {
            SCOPED_TRACE("MOB broadcast safety message");
            // The text of a type 14 runs from bit 40 to the end, in whole six-bit characters.
            EXPECT_EQ(sixBitText(m.payload, 40, (m.payload.bitCount - 40) / 6), "MOB ACTIVE");
        } else if (type == 12) {
            SCOPED_TRACE("addressed safety message");
            // Bits 40 to 69 of a type 12 are the destination MMSI, which must be the own MMSI.
            EXPECT_EQ(bits(m.payload, 40, 30), 244123456U) << "to the own MMSI";
            // The text of a type 12 starts at bit 72, after the destination MMSI and two more
            // bits.
            EXPECT_EQ(sixBitText(m.payload, 72, (m.payload.bitCount - 72) / 6), "SAFETY TEST: KEEP CLEAR OF DREDGER");
        }
    }
}
