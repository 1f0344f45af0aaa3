// The device-data reader: every item, and malformed or hostile lines that must change nothing.
#include <gtest/gtest.h>

#include <string>

#include "DeviceData.h"
#include "TestSentences.h"

namespace corvane::config {
namespace {

using test::sentence;

// The lines run in the order a device sends its data block, and each call may report the items it
// filled as bits of the return value.
TEST(DeviceDataReader, ReadsEveryItemOfTheBlock) {
    DeviceData d;
    const std::string lines[] = {
        "[DEVICE DATA BEGIN]\r\n", "MMSI:(244123456)\r\n", "IMO:(9123456)\r\n", "Firmware:CVA-100 V2.1.4\r\n",
        "[FwVersion]=2.1.4 build 20260115\r\n", "S/N:(CV26A1000123)\r\n", "[AIS MODE]= INLAND\r\n",
        "[DeviceInstance]=7\r\n", sentence("$PIWWSSD,,,85.0,09.5,,,,20.0,04.0,15.0,05.0"),
    };
    unsigned all = 0;
    // OR-ing every return value collects the items the block produced; a line that fills nothing
    // contributes no bit.
    for (const std::string& l : lines) all |= ReadDeviceDataLine(d, l);
    // Together the lines must report exactly the bits in 0xFF, with none missing and none outside
    // that mask.
    EXPECT_EQ(all, 0xFFU);
    EXPECT_EQ(d.ownMmsi, 244123456U);
    EXPECT_TRUE(d.mmsiReceived);
    EXPECT_EQ(d.ownImo, 9123456U);
    EXPECT_EQ(std::string(d.firmware.data()), "CVA-100 V2.1.4");
    EXPECT_TRUE(d.firmwareReceived);
    EXPECT_EQ(std::string(d.firmwareDetail.data()), "2.1.4 build 20260115");
    EXPECT_EQ(std::string(d.serialNumber.data()), "CV26A1000123");
    EXPECT_TRUE(d.serialReceived);
    // The mode text " INLAND" with its leading space sets inlandMode to 1.
    EXPECT_EQ(d.inlandMode, 1);
    EXPECT_EQ(d.deviceInstance, 7);
    // Each dimension is kept as whole tenths, so "85.0" becomes 850 and "09.5" becomes 95. The
    // empty fields of the sentence are skipped, leaving six values.
    EXPECT_EQ(d.inland, (InlandDimensionsTenths{850, 95, 200, 40, 150, 50}));
}

// Inside a $PVXQ text reply the value ends before the checksum, so the fields hold only the text
// between the markers.
TEST(DeviceDataReader, ProductInformationSentencesAreReadWithoutTheirChecksum) {
    DeviceData d;
    ReadDeviceDataLine(d, sentence("$PVXQ,R,TXT,S/N:(CV26A1000123)"));
    ReadDeviceDataLine(d, sentence("$PVXQ,R,TXT,Firmware:CVA-100 V2.1.4"));
    ReadDeviceDataLine(d, sentence("$PVXQ,R,TXT,MMSI:(244123456)"));
    EXPECT_EQ(std::string(d.serialNumber.data()), "CV26A1000123");
    EXPECT_EQ(std::string(d.firmware.data()), "CVA-100 V2.1.4");
    EXPECT_EQ(d.ownMmsi, 244123456U);
}

TEST(DeviceDataReader, MalformedItemsChangeNothing) {
    struct Row {
        const char* legend;
        std::string line;
    };
    // Each row breaks one rule: a missing parenthesis, a non-digit, a length beyond the field, a
    // value beyond the allowed range, or an overlong line. No row may set any item.
    const Row rows[] = {
        {"MMSI without closing parenthesis", "MMSI:(244123456\r\n"},
        {"MMSI with letters", "MMSI:(24412X456)\r\n"},
        {"MMSI of ten digits", "MMSI:(2441234567)\r\n"},
        {"empty MMSI", "MMSI:()\r\n"},
        {"IMO beyond 32 bits", "IMO:(99999999999)\r\n"},
        {"serial number longer than its field", "S/N:(ABCDEFGHIJKLMNOP)\r\n"},
        {"serial number without parenthesis", "S/N:(CV26A1000123\r\n"},
        {"empty firmware", "Firmware:\r\n"},
        {"firmware longer than its field", "Firmware:" + std::string(30, 'F') + "\r\n"},
        {"binary firmware", std::string("Firmware:\x01\x02\xff", 12) + "\r\n"},
        {"instance above 252", "[DeviceInstance]=253\r\n"},
        {"instance not a number", "[DeviceInstance]=7a\r\n"},
        {"inland line with ten fields", sentence("$PIWWSSD,,,85.0,09.5,,,,20.0,04.0,15.0")},
        {"inland line with a letter", sentence("$PIWWSSD,,,85.0,09.5,,,,20.0,04.0,15.0,0x.0")},
        {"inland length beyond 800 m", sentence("$PIWWSSD,,,900.0,09.5,,,,20.0,04.0,15.0,05.0")},
        {"200-character line", "MMSI:(" + std::string(200, '1') + ")\r\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.legend);
        DeviceData d;
        // Nonzero starting values make a reader that wrote zero or a partial number on failure
        // show up as a change.
        d.ownMmsi = 1;
        d.ownImo = 2;
        const DeviceData before = d;
        // A refused line must also return kItemNone, not just leave the fields alone.
        EXPECT_EQ(ReadDeviceDataLine(d, r.line), kItemNone);
        EXPECT_EQ(d.ownMmsi, before.ownMmsi);
        EXPECT_EQ(d.ownImo, before.ownImo);
        EXPECT_FALSE(d.firmwareReceived);
        EXPECT_FALSE(d.serialReceived);
        // A deviceInstance of -1 marks an instance that was never received. Even the out-of-range
        // 253 must not replace it.
        EXPECT_EQ(d.deviceInstance, -1);
        EXPECT_FALSE(d.inlandReceived);
    }
}

TEST(DeviceDataReader, ModeLineSwitchesInlandOffAgain) {
    DeviceData d;
    ReadDeviceDataLine(d, "[AIS MODE]= INLAND\r\n");
    // A later mode line other than INLAND sets inlandMode back to 0 rather than leaving the
    // earlier value.
    ReadDeviceDataLine(d, "[AIS MODE]= CLASS A\r\n");
    EXPECT_EQ(d.inlandMode, 0);
}

TEST(TypedTenths, RoundsInDecimalNeverThroughABinaryProduct) {
    struct Row {
        const char* text;
        bool ok;
        int tenths;
    };
    // Rounding is half up on the decimal digits: "1.25" gives 13 and "1.24" gives 12. "25" with no
    // point gives 250 tenths, and 800.0 is the largest accepted value. Signs, exponents, a second
    // point and text without digits are refused.
    const Row rows[] = {{"2.3", true, 23}, {"02.5", true, 25}, {"25", true, 250}, {".5", true, 5}, {"1.25", true, 13},
                        {"1.24", true, 12}, {"800.0", true, 8000}, {"800.1", false, 0}, {"", false, 0}, {".", false, 0},
                        {"1.2.3", false, 0}, {"-1", false, 0}, {"1e2", false, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        // t starts at -1, and its value is compared only when parsing succeeds.
        int t = -1;
        EXPECT_EQ(ParseTenths(r.text, t), r.ok);
        if (r.ok) {
            EXPECT_EQ(t, r.tenths);
        }
    }
}

}  // namespace
}  // namespace corvane::config
