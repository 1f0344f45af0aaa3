// Diagnosis logic: counting, system check texts, GPS status texts through the configuration
// program's sentence layer, the data log, the command line and the report lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DiagnosisLogic.h"
#include "FamilyState.h"
#include "SentenceLayer.h"
#include "TargetTable.h"
#include "TestSentences.h"

namespace corvane {
namespace {

using test::sentence;

// Each case feeds one formatter and channel letter into a fresh ReportCounters and checks which
// counter moved. The expected braces list txA, txB, rxA, rxB in that order. VDO counts only on the
// letters A and B. VDM counts rxA only for A, and any other letter goes to rxB, including zero and
// '1'.
TEST(CountEncapsulated, ByFormatterAndChannel) {
    struct Case {
        const char* legend;
        const char* formatter;
        char channel;
        ReportCounters expected;
    };
    const Case cases[] = {
        {"VDO on A is sent on A", "VDO", 'A', {1, 0, 0, 0}},
        {"VDO on B is sent on B", "VDO", 'B', {0, 1, 0, 0}},
        {"VDO without channel letter is not counted", "VDO", 'x', {0, 0, 0, 0}},
        {"VDO with an empty letter is not counted", "VDO", 0, {0, 0, 0, 0}},
        {"VDM on A is heard on A", "VDM", 'A', {0, 0, 1, 0}},
        {"VDM on B is heard on B", "VDM", 'B', {0, 0, 0, 1}},
        {"VDM without channel letter counts as B", "VDM", 0, {0, 0, 0, 1}},
        {"VDM on channel 1 counts as B", "VDM", '1', {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        ReportCounters r;
        // CountEncapsulated stores the letter in lastChannel even when no counter moves, as the
        // check below shows for 'x' and for zero.
        CountEncapsulated(r, c.formatter, c.channel);
        EXPECT_EQ(r.txA, c.expected.txA);
        EXPECT_EQ(r.txB, c.expected.txB);
        EXPECT_EQ(r.rxA, c.expected.rxA);
        EXPECT_EQ(r.rxB, c.expected.rxB);
        EXPECT_EQ(r.lastChannel, c.channel);
    }
}

// Default-built counters, device and own vessel give the placeholder texts, and every Ok flag is
// false. The steps below then fill in one item at a time and check that only that item turns true.
TEST(SystemCheck, ItemByItem) {
    ReportCounters counters;
    DiagnosisDevice device;
    DiagnosisOwnVessel own;
    SystemCheckValues v = SystemCheck(counters, device, own);
    EXPECT_EQ(v.firmware, "---------");
    EXPECT_EQ(v.serialNumber, "---------");
    EXPECT_EQ(v.mmsi, "000000000");
    EXPECT_EQ(v.gps, "Lost");
    EXPECT_EQ(v.txA, "0");
    EXPECT_FALSE(v.firmwareOk || v.serialNumberOk || v.mmsiOk || v.gpsOk || v.txOk || v.rxOk);

    // An own MMSI alone passes the MMSI item. The text is then a leading space and nine
    // zero-padded digits, unlike the placeholder, which has no space.
    own.mmsi = 235012345;  // from the own VDO
    v = SystemCheck(counters, device, own);
    EXPECT_EQ(v.mmsi, " 235012345");
    EXPECT_TRUE(v.mmsiOk);
    // With mmsiReceived set, the device's MMSI is used although own.mmsi is still set: 1234 pads
    // to " 000001234", not to " 235012345".
    device.mmsi = 1234;  // the device's own MMSI, once received, comes first
    device.mmsiReceived = true;
    EXPECT_EQ(SystemCheck(counters, device, own).mmsi, " 000001234");

    device.firmware = "1.2.3";
    device.firmwareReceived = true;
    device.serialNumber = "SN42";
    device.serialNumberReceived = true;
    v = SystemCheck(counters, device, own);
    EXPECT_EQ(v.firmware, "1.2.3");
    EXPECT_EQ(v.serialNumber, "SN42");
    EXPECT_TRUE(v.firmwareOk && v.serialNumberOk);

    // The GPS text is "Fixed" only when the flag is valid and both coordinates are in range.
    // Longitude 180.1 or latitude -90.1 give "Lost" even with the flag set.
    struct GpsCase {
        const char* legend;
        float lon;
        float lat;
        bool valid;
        const char* text;
    };
    const GpsCase gps[] = {
        {"a valid position", 4.5F, 52.0F, true, "Fixed"},
        {"longitude 180.1", 180.1F, 52.0F, true, "Lost"},
        {"latitude -90.1", 4.5F, -90.1F, true, "Lost"},
        {"not valid", 4.5F, 52.0F, false, "Lost"},
    };
    for (const GpsCase& c : gps) {
        SCOPED_TRACE(c.legend);
        own.longitude = c.lon;
        own.latitude = c.lat;
        own.positionValid = c.valid;
        EXPECT_EQ(SystemCheck(counters, device, own).gps, c.text);
    }
    // txB alone, with txA still 0, is enough for txOk, and rxA alone is enough for rxOk.
    // 4294967295 is the largest 32-bit unsigned value and must print in full, without wrapping or
    // a sign.
    counters.txB = 3;
    counters.rxA = 4294967295U;
    v = SystemCheck(counters, device, own);
    EXPECT_EQ(v.txB, "3");
    EXPECT_EQ(v.rxA, "4294967295");
    EXPECT_TRUE(v.txOk && v.rxOk);
}

// The values set in slot 0 come back through table.own(). ownVesselFrom turns the numeric
// ownPositionValid into the bool positionValid: 0 gives false and 1 gives true.
TEST(SystemCheck, OwnVesselFromTheTargetTable) {
    TargetTable table;
    table.slots[0].mmsi = 244123456;
    table.slots[0].longitude = 4.5F;
    table.slots[0].latitude = 52.0F;
    table.slots[0].ownPositionValid = 0;  // the last own report's time stamp was 60 to 63
    EXPECT_FALSE(ownVesselFrom(table.own()).positionValid);
    table.slots[0].ownPositionValid = 1;
    EXPECT_TRUE(ownVesselFrom(table.own()).positionValid);
    // clearTargetPositions drops the own position's validity but keeps its MMSI. It sets other
    // slots' longitude to 181, which lies outside the valid range, as slot 500 shows.
    clearTargetPositions(table);
    const DiagnosisOwnVessel own = ownVesselFrom(table.own());
    EXPECT_FALSE(own.positionValid);
    EXPECT_EQ(own.mmsi, 244123456U);
    EXPECT_EQ(table.slots[500].longitude, 181.0F);
}

// The configuration program's sentence layer feeding the GPS status texts.
struct GpsFeed {
    // Returns false when the layer rejects the line or the sentence is not a GNSS one. Otherwise
    // it returns what UpdateGpsStatus reports, which the GSV test reads as "a satellite set was
    // drawn".
    bool line(const std::string& body) {
        if (!ProcessSentence(layer, sentence(body), nullptr)) return false;
        if (layer.sentence.family != SentenceFamily::Gnss) return false;
        return UpdateGpsStatus(texts, sky, layer.selectedGnss(), layer.sentence.talkerText(), own);
    }
    // texts, sky and own persist across calls to line(), so each scenario builds its own feed when
    // it needs a clean start.
    SentenceLayer layer{Variant::Config};
    GpsStatusTexts texts;
    SatelliteSky sky;
    DiagnosisOwnVessel own;
};

// The GSA's data is held in the layer, and the texts change only when a GGA arrives. Worked
// example: the GGA's 7 satellites give "7", its time 092750.000 gives "09:27:50", and the HDOP
// 1.03 prints as " 1.0", four characters with one decimal.
TEST(GpsStatus, FixModeAndHdopFollowTheGga) {
    GpsFeed f;
    f.line("$GPGSA,A,3,10,07,05,02,29,04,08,,,,,,1.72,1.03,1.38");
    EXPECT_EQ(f.texts.fixMode, "");  // nothing before a GGA
    f.line("$GPGGA,092750.000,5321.6802,N,00630.3372,W,1,07,1.03,61.7,M,55.2,M,,");
    EXPECT_EQ(f.texts.fixMode, "3D");
    EXPECT_EQ(f.texts.hdop, " 1.0");
    EXPECT_EQ(f.texts.inUse, "7");
    EXPECT_EQ(f.texts.date, "");  // GGA has no date
    EXPECT_EQ(f.texts.time, "09:27:50");
    // The GGA flag reads 0 once the status has been updated. This is why the GSA on the next step
    // leaves the fix mode at "3D".
    EXPECT_EQ(f.layer.selectedGnss().ggaReceived, 0);

    f.line("$GPGSA,A,1,,,,,,,,,,,,,,,");
    EXPECT_EQ(f.texts.fixMode, "3D");  // no GGA yet: as it was
    // A GGA with quality 0 gives "Lost" and "N/A", whatever the preceding GSA said.
    f.line("$GPGGA,092751.000,,,,,0,00,,,M,,M,,");
    EXPECT_EQ(f.texts.fixMode, "Lost");
    EXPECT_EQ(f.texts.hdop, "N/A");

    struct HdopCase {
        const char* legend;
        const char* gsa;
        const char* hdop;
    };
    // The HDOP text follows the GSA's HDOP field, not the GGA's 1.03, which is repeated unchanged
    // in each case. The fix type 2 gives "2D". 99.9 and an empty field both mean not available,
    // and 2.35 is rounded to one decimal as " 2.4".
    const HdopCase hdops[] = {
        {"99.9 is not available", "$GPGSA,A,2,10,,,,,,,,,,,,1.0,99.9,1.0", "N/A"},
        {"an absent HDOP is not available", "$GPGSA,A,2,10,,,,,,,,,,,,1.0,,1.0", "N/A"},
        {"2.35 rounds up at its decimal", "$GPGSA,A,2,10,,,,,,,,,,,,1.0,2.35,1.0", " 2.4"},
    };
    for (const HdopCase& c : hdops) {
        SCOPED_TRACE(c.legend);
        f.line(c.gsa);
        f.line("$GPGGA,092752.000,5321.6802,N,00630.3372,W,1,07,1.03,61.7,M,55.2,M,,");
        EXPECT_EQ(f.texts.fixMode, "2D");
        EXPECT_EQ(f.texts.hdop, c.hdop);
    }
}

// Speed and course come from the own vessel, not from the RMC's 0.02 and 31.66. The RMC's ddmmyy
// date field is printed as yyyy/mm/dd.
TEST(GpsStatus, PositionSpeedAndCourseFromTheOwnVessel) {
    struct Case {
        const char* legend;
        float sog;
        float cog;
        const char* sogText;
        const char* cogText;
    };
    // Worked formats: speed has width 5 with two decimals, so 12.345 gives "12.35 kn" and 2.3
    // gives " 2.30 kn", and 102.3 is not available. Course has width 5 with one decimal and a
    // degree sign, so 45.06 gives " 45.1" and 359.94 gives "359.9", and 360 is not available.
    const Case cases[] = {
        {"moving", 12.345F, 45.06F, "12.35 kn", " 45.1\u00B0"},
        {"2.3 knots shows 2.30", 2.3F, 359.94F, " 2.30 kn", "359.9\u00B0"},
        {"speed 102.3 not available", 102.3F, 0.0F, "N/A", "  0.0\u00B0"},
        {"course 360 not available", 0.0F, 360.0F, " 0.00 kn", "N/A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        GpsFeed f;
        f.own.latitude = 53.36F;
        f.own.longitude = -6.5F;
        f.own.sog = c.sog;
        f.own.cog = c.cog;
        f.line("$GPRMC,092750.000,A,5321.6802,N,00630.3372,W,0.02,31.66,280511,,,A");
        EXPECT_EQ(f.texts.sog, c.sogText);
        EXPECT_EQ(f.texts.cog, c.cogText);
        EXPECT_EQ(f.texts.date, "2011/05/28");
        EXPECT_NE(f.texts.latitude.find('N'), std::string::npos);
        EXPECT_NE(f.texts.longitude.find('W'), std::string::npos);
    }
    GpsFeed lost;
    // Status V with empty position fields leaves the latitude text untouched, here still empty.
    lost.line("$GPRMC,092750.000,V,,,,,,,280511,,,N");
    EXPECT_EQ(lost.texts.latitude, "");  // no valid position: the fields stay as they were
}

// The three sentences of a set hold 4, 4 and 3 satellites, so 11 in all. None is drawn while the
// set arrives. Only sentence 1 of the next set makes line() return true and puts the finished set
// in the sky.
TEST(GpsStatus, ASetOfThreeIsDrawnWhenTheNextSetStarts) {
    GpsFeed f;
    const char* set[] = {
        "$GPGSV,3,1,11,03,03,111,00,04,15,270,00,06,01,010,00,13,06,292,00",
        "$GPGSV,3,2,11,14,25,170,00,16,57,208,39,18,67,296,40,19,40,246,00",
        "$GPGSV,3,3,11,22,42,067,42,24,14,311,43,27,05,244,00",
    };
    for (const char* l : set) EXPECT_FALSE(f.line(l));
    EXPECT_TRUE(f.sky.satellites().empty());
    EXPECT_TRUE(f.line(set[0]));
    EXPECT_EQ(f.sky.satellites().size(), 11U);
}

// add stores nothing and returns false while the log is disabled. When enabled, it strips a
// trailing CR LF, and save writes each line back with CR LF. save returns false when the folder
// does not exist. Adding five lines past kMaxLines leaves exactly kMaxLines lines.
TEST(DataLog, LinesWhileEnabledSavedWithCrLf) {
    DataLog log;
    EXPECT_FALSE(log.add("!AIVDM,1,1,,A,13u?etPv2;0n:dDPwUM1U1Cb069D,0*23\r\n"));
    log.setEnabled(true);
    EXPECT_TRUE(log.add("!AIVDM,1,1,,A,13u?etPv2;0n:dDPwUM1U1Cb069D,0*23\r\n"));
    EXPECT_TRUE(log.add("$GPGGA,1"));
    ASSERT_EQ(log.lines().size(), 2U);
    EXPECT_EQ(log.lines()[0], "!AIVDM,1,1,,A,13u?etPv2;0n:dDPwUM1U1Cb069D,0*23");
    const auto path = std::filesystem::temp_directory_path() / "corvane-datalog-test.TXT";
    ASSERT_TRUE(log.save(path.string()));
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_EQ(s.str(), "!AIVDM,1,1,,A,13u?etPv2;0n:dDPwUM1U1Cb069D,0*23\r\n$GPGGA,1\r\n");
    std::filesystem::remove(path);
    EXPECT_FALSE(log.save("/nonexistent-folder/x.TXT"));
    for (std::size_t i = 0; i < DataLog::kMaxLines + 5; ++i) log.add("x");
    EXPECT_EQ(log.lines().size(), DataLog::kMaxLines);
}

// A $ sentence without '*' gets its checksum and CR LF appended. A sentence that already has '*'
// is sent as typed even when the checksum is wrong, and text without $ gets only CR LF. Empty
// input, an embedded CR LF or an embedded NUL give no command.
TEST(CommandLine, SentenceGetsItsChecksumOtherwiseAsTyped) {
    EXPECT_EQ(CommandLine("$PTST,,,,,00017"), std::optional<std::string>("$PTST,,,,,00017*19\r\n"));
    EXPECT_EQ(CommandLine("$AIAIQ,SSD*39"), std::optional<std::string>("$AIAIQ,SSD*39\r\n"));
    EXPECT_EQ(CommandLine("$AIAIQ,SSD*00"), std::optional<std::string>("$AIAIQ,SSD*00\r\n"));  // the user's own checksum
    EXPECT_EQ(CommandLine("HELP"), std::optional<std::string>("HELP\r\n"));
    // The 90 characters are cut to kMaxCommandLength before the two bytes of CR LF are added.
    EXPECT_EQ(CommandLine(std::string(90, 'A'))->size(), kMaxCommandLength + 2);
    EXPECT_FALSE(CommandLine(""));
    EXPECT_FALSE(CommandLine("$AIAIQ,SSD\r\n$PVXQ,C,BAU,1,4800"));  // one command is one line
    EXPECT_FALSE(CommandLine(std::string("A\0B", 3)));
}

TEST(ConfigurationReport, Lines) {
    ConfigReportRecord r;
    r.mmsi = 235012345;
    r.imo = 9123456;
    r.name = "CORVANE TEST";
    r.callSign = "2ABC3";
    r.shipType = "Cargo";
    r.internalAntenna = {10, 20, 5, 6};
    r.externalAntenna = {100, 200, 30, 40};
    r.draught = 2.3;
    r.personsOnBoard = 12;
    r.destination = "ROTTERDAM";
    r.etaMonth = 3;
    r.etaDay = 7;
    r.etaHour = 14;
    r.etaMinute = 5;
    r.navigationalStatus = "Under way using engine";
    r.cpa = 1.25;
    r.tcpa = 15;
    r.alarm = true;
    r.antennaVoltage = "5V";
    r.baudRates = {38400, 38400, 4800, 4800, 4800, 4800, 4800, 38400};
    r.longRangeAutomatic = true;
    r.msg27Enabled = false;
    r.channelA = 2087;
    r.channelB = 2088;
    r.functionReply = {true, true, false, false, true, false, false, false, true, true};
    r.aisTransmitter = "OFF";
    r.dscReceiver = "ON";
    r.deviceInstance = 7;
    r.destinations = {"ROTTERDAM", "HAMBURG"};
    r.mobList = {{"972000001", "CREW ONE"}};
    DiagnosisDevice d;
    d.serialNumber = "SN42";
    d.firmware = "1.2.3";
    // The stamp is given as year, month, day, hour, minute and second, and is printed as
    // yyyy/mm/dd hh:mm:ss under the version line.
    const auto lines = ConfigurationReportLines(r, d, kConfigVersionLabel, {2026, 3, 7, 9, 5, 1});
    // Worked formats: IMO is zero-padded to 9 digits, draught 2.3 prints as "02.3" and CPA 1.25 as
    // "01.3". ETA fields take two digits each, and antenna dimensions are right-aligned in 3
    // places. Each Function Reply flag fills a 4-character column under its letter.
    const std::vector<std::string> head{
        std::string(42, '='),
        " Corvane AIS Class A Configuration Report ",
        "      Ver 1.1 Build20150320",
        "       2026/03/07 09:05:01",
        std::string(42, '='),
        "   Serial Number = SN42",
        "  Firmware Version = 1.2.3",
        std::string(42, '='),
        "",
        "[SHIP DATA]",
        "Ship MMSI = 235012345",
        "Ship IMO = 009123456",
        "Ship Name = CORVANE TEST",
        "Ship Callsign = 2ABC3",
        "Ship Type = Cargo",
        "Dimension / Ref. for Position (m)",
        "  Internal: A =  10, B =  20, C =   5, D =   6",
        "  External: A = 100, B = 200, C =  30, D =  40",
        "Draught = 02.3",
        "POB = 12",
        "Destination = ROTTERDAM",
        "ETA = 03/07 14:05",
        "NAV. Status = Under way using engine",
        "",
        "[CPA]",
        "CPA = 01.3",
        "TCPA = 15",
        "ALARM = ON",
        "",
        "[TRANSCEIVER]",
        "AIS TX = OFF",
        "DSC RX = ON",
        "GPS Antenna Voltage = 5V",
        "NMEA 2000 Device Instance = 7",
        "",
        "[BAUD RATE]",
        "   PILOT   Baud Rate = 38400",
        "   DISP    Baud Rate = 38400",
        "LONG RANGE Baud Rate = 4800",
        "   DGPS    Baud Rate = 4800",
        "  SENSOR1  Baud Rate = 4800",
        "  SENSOR2  Baud Rate = 4800",
        "  SENSOR3  Baud Rate = 4800",
        "    USB    Baud Rate = 38400",
        "",
        "[LONG RANGE]",
        "LR RESPONSE = Automatic",
        "Msg 27 Disabled",
        "Ch A Channel = 2087",
        "Ch B Channel = 2088",
        "Function Reply:",
        "   A   B   C   E   F   I   O   P   U   W",
        "  On  On  Off Off On  Off Off Off On  On ",  // one space, then " On " or " Off" per letter
        "",
        "[DESTINATION]",
        " 1 ROTTERDAM",
        " 2 HAMBURG",
        "",
        "[AIS MOB]",
        "972000001 CREW ONE",
        "",
        std::string(36, '='),
    };
    // Four lines follow the head, each exactly 36 characters wide, and the last is a rule of '='
    // characters.
    ASSERT_EQ(lines.size(), head.size() + 4);
    for (std::size_t i = 0; i < head.size(); ++i) EXPECT_EQ(lines[i], head[i]) << "line " << i;
    for (std::size_t i = head.size(); i < lines.size(); ++i) EXPECT_EQ(lines[i].size(), 36U) << lines[i];
    EXPECT_EQ(lines.back(), std::string(36, '='));

    // a page the device did not reply to is said to be not read, never printed as values
    r.read[2] = false;
    // r.read[2] marks the CPA page. With it false, that section gets an INCOMPLETE line naming CPA
    // instead of its values, so "TCPA = 15" is no longer printed. An empty ReportStamp is
    // accepted.
    const auto partial = ConfigurationReportLines(r, d, "Ver", ReportStamp{});
    EXPECT_NE(std::find(partial.begin(), partial.end(), "INCOMPLETE: not read from the transponder: CPA"), partial.end());
    EXPECT_EQ(std::find(partial.begin(), partial.end(), "TCPA = 15"), partial.end());
}

}  // namespace
}  // namespace corvane

namespace corvane {
namespace {

// A device flooding the port cannot grow the data log beyond its byte limit: the oldest lines go,
// and the log's first line says so.
TEST(DataLogLimit, OldestLinesGoBeyondTheByteLimitAndTheDropIsSaid) {
    DataLog log;
    log.setEnabled(true);
    // Each stored line is 498 'x' characters plus its counter digits, so with CR LF it takes a
    // little over 500 bytes.
    const std::string line(498, 'x');  // 500 bytes with CR LF
    std::size_t added = 0;
    // The loop adds about twice as many lines as kMaxBytes holds, so lines must be dropped. The
    // byte count may never pass the limit after any single add.
    for (; added < DataLog::kMaxBytes / 500 * 2; ++added) {
        ASSERT_TRUE(log.add(line + std::to_string(added)));
        ASSERT_LE(log.bytes(), DataLog::kMaxBytes);
    }
    std::size_t counted = 0;
    // bytes() counts every stored line, including the note, plus 2 for its CR LF.
    for (const std::string& l : log.lines()) counted += l.size() + 2;
    EXPECT_EQ(counted, log.bytes());
    // Dropping does not empty the log: more than half of kMaxBytes stays.
    EXPECT_GT(log.bytes(), DataLog::kMaxBytes / 2);
    EXPECT_EQ(log.lines().back(), line + std::to_string(added - 1));
    const std::string& note = log.lines().front();
    EXPECT_TRUE(note.starts_with("[") && note.find("earlier lines dropped: the log keeps the last 20 MB]") != std::string::npos) << note;
    // The note's count is every line added minus the lines still kept, which is all stored lines
    // except the note. For example, with 100 lines added and 31 stored (the note plus 30 kept), it
    // would read "[70 earlier lines dropped: ...]".
    EXPECT_EQ(note, "[" + std::to_string(added - (log.lines().size() - 1)) + " earlier lines dropped: the log keeps the last 20 MB]");
    // clear empties the lines and resets the byte count to zero.
    log.clear();
    EXPECT_EQ(log.bytes(), 0U);
}

}  // namespace
}  // namespace corvane
