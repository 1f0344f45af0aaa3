// The table-driven decoder: bit reading, six-bit text, every op, layouts and the two variants.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "AisDecoder.h"
#include "PayloadHelper.h"

namespace corvane {
namespace {

using test::PayloadBuilder;
using test::payloadFrom;
using namespace layouts;

// The expected values show that bit 0 is the most significant bit of the first byte. For example,
// six bits of 0xA5 (10100101) starting at position 0 give 101001, which is 0x29.
TEST(ReadBits, ReadsFieldsAcrossByteBoundariesAndNeverPastTheBuffer) {
    const std::array<std::uint8_t, 6> buf = {0xA5, 0x0F, 0xF0, 0x12, 0x34, 0x80};
    struct Row {
        const char* legend;
        std::size_t position;
        unsigned width;
        std::uint32_t expected;
    } rows[] = {
        {.legend = "first six bits", .position = 0, .width = 6, .expected = 0x29},
        {.legend = "inside one byte", .position = 1, .width = 3, .expected = 0x2},
        {.legend = "across two bytes", .position = 4, .width = 8, .expected = 0x50},
        {.legend = "32 bits aligned", .position = 0, .width = 32, .expected = 0xA50FF012},
        {.legend = "32 bits at offset 7 needs a fifth byte", .position = 7, .width = 32, .expected = 0x87F8091A},
        {.legend = "field running past the end reads zeros", .position = 40, .width = 16, .expected = 0x8000},
        {.legend = "field wholly beyond the buffer", .position = 4000, .width = 30, .expected = 0},
        {.legend = "width 0 is no field", .position = 0, .width = 0, .expected = 0},
        {.legend = "width above 32 is refused", .position = 0, .width = 33, .expected = 0},
    };
    // SCOPED_TRACE adds the row's legend to any failure, and EXPECT_EQ keeps going, so one run
    // reports every failing row.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        EXPECT_EQ(readBits(buf, row.position, row.width), row.expected);
    }
}

// The value's top bit at the given width is the sign. 0x80 at width 8 gives -128; 0x3FFFF is
// eighteen ones, so it gives -1 at width 18.
TEST(ReadBits, SignedFieldsAreTwosComplementOfTheirWidth) {
    EXPECT_EQ(signExtend(0x7F, 8), 127);
    EXPECT_EQ(signExtend(0x80, 8), -128);
    EXPECT_EQ(signExtend(0xFF, 8), -1);
    EXPECT_EQ(signExtend(0x8000000, 28), -134217728);
    EXPECT_EQ(signExtend(0x0FFFFFFF, 28), -1);
    EXPECT_EQ(signExtend(0x3FFFF, 18), -1);
}

TEST(SixBit, CharactersFollowItuTable) {
    // ITU-R M.1371 six-bit ASCII: 0-31 are '@' to '_', 32-63 are ' ' to '?'.
    const std::string expected = "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_ !\"#$%&'()*+,-./0123456789:;<=>?";
    // Each value v from 0 to 63 is checked against expected[v]. Values 0-31 map to v + 64 and
    // values 32-63 map to v itself, so 1 gives 'A' and 48 gives '0'.
    for (std::uint8_t v = 0; v < 64; ++v) {
        SCOPED_TRACE(int(v));
        EXPECT_EQ(sixBitToChar(v), expected[v]);
    }
}

// Each range is checked at both of its ends and just outside them: 971, 973 and 975 million and
// the neighbours of 2000000-7999999 all fall back to Ship, as do 0 and an ordinary nine-digit
// number.
TEST(ClassifyMmsi, NumberRanges) {
    struct Row {
        std::uint32_t mmsi;
        MmsiClass expected;
    } rows[] = {
        {970000000, MmsiClass::Sart},      {970999999, MmsiClass::Sart},       {972000000, MmsiClass::MobDevice},
        {972999999, MmsiClass::MobDevice}, {974999999, MmsiClass::Epirb},      {974000000, MmsiClass::Epirb},
        {2000000, MmsiClass::CoastStation}, {7999999, MmsiClass::CoastStation}, {1999999, MmsiClass::Ship},
        {8000000, MmsiClass::Ship},        {969999999, MmsiClass::Ship},       {971000000, MmsiClass::Ship},
        {973500000, MmsiClass::Ship},      {975000000, MmsiClass::Ship},       {371798000, MmsiClass::Ship},
        {0, MmsiClass::Ship},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mmsi);
        EXPECT_EQ(classifyMmsi(row.mmsi), row.expected);
    }
}

// Where the tests read fields of the position report and static data records.
constexpr FieldRef kTurn = fieldRef(kPosition, kPosTurn);
// Each FieldRef pairs a layout with one of its fields; its offset is the field's byte position in
// the decoded record.
constexpr FieldRef kSpeed = fieldRef(kPosition, kPosSpeed);
constexpr FieldRef kLon = fieldRef(kPosition, kPosLon);
constexpr FieldRef kLat = fieldRef(kPosition, kPosLat);
constexpr FieldRef kCourse = fieldRef(kPosition, kPosCourse);
constexpr FieldRef kHeading = fieldRef(kPosition, kPosHeading);
constexpr FieldRef kSecond = fieldRef(kPosition, kPosSecond);
constexpr FieldRef kRaim = fieldRef(kPosition, kPosRaim);
constexpr FieldRef kRadio = fieldRef(kPosition, kPosRadio);

TEST(DecodeMessage, RecordedPositionReport) {
    // !AIVDM,1,1,,A,15RTgt0PAso;90TKcjM8h6g208CQ,0*4A (gpsd sample)
    DecodedMessage m;
    ASSERT_TRUE(decodeMessage(payloadFrom("15RTgt0PAso;90TKcjM8h6g208CQ"), m));
    EXPECT_EQ(m.type(), 1);
    EXPECT_EQ(m.repeat(), 0);
    EXPECT_EQ(m.mmsi(), 371798000u);
    EXPECT_EQ(m.bytes[6], 0);  // navigational status
    // -1001 is the value the rate-of-turn table below gives for raw 129, turning left without a
    // rate. Special values are exact, so EXPECT_EQ is used.
    EXPECT_EQ(m.floatAt(kTurn), -1001.0f);
    EXPECT_FLOAT_EQ(m.floatAt(kSpeed), 12.3f);
    // Positions are kept as floats, so they are compared to within 1e-5 degrees.
    EXPECT_NEAR(m.floatAt(kLon), -123.395383, 1e-5);
    EXPECT_NEAR(m.floatAt(kLat), 48.381633, 1e-5);
    EXPECT_FLOAT_EQ(m.floatAt(kCourse), 224.0f);
    EXPECT_EQ(m.unsignedAt(kHeading), 215u);
    EXPECT_EQ(m.unsignedAt(kSecond), 33u);
    EXPECT_EQ(m.unsignedAt(kRaim), 0u);
    EXPECT_EQ(m.unsignedAt(kRadio), 34017u);
    // The packed record: type, repeat, MMSI little-endian, status, rate of turn as a float.
    EXPECT_EQ(m.bytes[2] | m.bytes[3] << 8 | m.bytes[4] << 16 | m.bytes[5] << 24, 371798000);
    // The offsets follow the packing: 1 byte type, 1 byte repeat, 4 bytes MMSI and 1 byte status
    // give offset 7. The rate is then a 4-byte float, so speed starts at 11.
    EXPECT_EQ(kTurn.offset, 7);
    EXPECT_EQ(kSpeed.offset, 11);
}

TEST(DecodeMessage, RecordedStaticAndVoyageData) {
    // Two fragments of the gpsd sample joined, 2 fill bits.
    DecodedMessage m;
    ASSERT_TRUE(decodeMessage(
        payloadFrom("55?MbV02;H;s<HtKR20EHE:0@T4@Dn2222222216L961O5Gf0NSQEp6ClRp888888888880", 2), m));
    EXPECT_EQ(m.mmsi(), 351759000u);
    EXPECT_EQ(m.unsignedAt(fieldRef(kStaticVoyage, kSvImo)), 9134270u);
    // Texts keep their padding '@' and spaces; trimming is the consumer's business.
    EXPECT_EQ(m.textAt(fieldRef(kStaticVoyage, kSvCallSign)), "3FOF8  ");
    EXPECT_EQ(m.textAt(fieldRef(kStaticVoyage, kSvName)), "EVER DIADEM         ");
    EXPECT_EQ(m.textAt(fieldRef(kStaticVoyage, kSvDestination)), "NEW YORK            ");
    EXPECT_EQ(m.unsignedAt(fieldRef(kStaticVoyage, kSvShipType)), 70u);
    // The 30-bit dimensions field is unpacked as groups of 9, 9, 6 and 6 bits from the top, giving
    // 225, 70, 1 and 31.
    const std::uint32_t dims = m.unsignedAt(fieldRef(kStaticVoyage, kSvDimensions));
    EXPECT_EQ(dims >> 21, 225u);
    EXPECT_EQ((dims >> 12) & 0x1FF, 70u);
    EXPECT_EQ((dims >> 6) & 0x3F, 1u);
    EXPECT_EQ(dims & 0x3F, 31u);
    // The 20-bit ETA is unpacked as groups of 4, 5, 5 and 6 bits from the top, giving 5, 15, 14
    // and 0.
    const std::uint32_t eta = m.unsignedAt(fieldRef(kStaticVoyage, kSvEta));
    EXPECT_EQ(eta >> 16, 5u);
    EXPECT_EQ((eta >> 11) & 0x1F, 15u);
    EXPECT_EQ((eta >> 6) & 0x1F, 14u);
    EXPECT_EQ(eta & 0x3F, 0u);
    EXPECT_FLOAT_EQ(m.floatAt(fieldRef(kStaticVoyage, kSvDraught)), 12.2f);
}

// Builds a type 1 report in field order, with only the rate of turn, the heading and the longitude
// varying. The heading occupies bits 128-136 and the second of 42 occupies bits 137-142.
PayloadBuilder positionReport(std::uint32_t rot, std::uint32_t heading, std::int32_t lon = 0) {
    PayloadBuilder b;
    b.put(1, 6).put(0, 2).put(244670000, 30).put(0, 4).put(rot, 8).put(123, 10).put(1, 1).putSigned(lon, 28)
        .putSigned(3000000, 27).put(1800, 12).put(heading, 9).put(42, 6).put(0, 4).put(0, 1).put(1, 1).put(2250, 19);
    return b;
}

// Raw values 1-126 give (raw / 4.733) squared; raw values read as signed 8-bit give the negative
// rate. So 246 is -10, giving -4.464, and 126 gives 26.62 squared, about 708.71. Raw values 127,
// 128 and 129 are the special values 1001, 9999 and -1001.
TEST(DecodeMessage, RateOfTurnSpecialValuesAndScale) {
    struct Row {
        const char* legend;
        std::uint32_t raw;
        float expected;
        float tolerance;
    } rows[] = {
        {.legend = "128: not available", .raw = 128, .expected = 9999.0f, .tolerance = 0},
        {.legend = "127: turning right, no rate", .raw = 127, .expected = 1001.0f, .tolerance = 0},
        {.legend = "129: turning left, no rate", .raw = 129, .expected = -1001.0f, .tolerance = 0},
        {.legend = "10: (10/4.733)^2", .raw = 10, .expected = 4.464f, .tolerance = 0.001f},
        {.legend = "246 is -10", .raw = 246, .expected = -4.464f, .tolerance = 0.001f},
        {.legend = "0: no turn", .raw = 0, .expected = 0.0f, .tolerance = 0},
        {.legend = "126: largest rate right", .raw = 126, .expected = 708.71f, .tolerance = 0.01f},
        {.legend = "130 is -126", .raw = 130, .expected = -708.71f, .tolerance = 0.01f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        DecodedMessage m;
        // Each row decodes a fresh record with the heading fixed at 100.
        ASSERT_TRUE(decodeMessage(positionReport(row.raw, 100).build(), m));
        EXPECT_NEAR(m.floatAt(kTurn), row.expected, row.tolerance);
    }
}

// Raw headings from 360 to 511 are all stored as 511; 0 and 359 are kept as they are.
TEST(DecodeMessage, HeadingAbove359BecomesNotAvailable) {
    struct Row {
        std::uint32_t raw;
        std::uint32_t expected;
    } rows[] = {{0, 0}, {359, 359}, {360, 511}, {400, 511}, {511, 511}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.raw);
        DecodedMessage m;
        ASSERT_TRUE(decodeMessage(positionReport(0, row.raw).build(), m));
        EXPECT_EQ(m.unsignedAt(kHeading), row.expected);
    }
}

// The longitude is stored without a range check, at 600000 raw units per degree: 108600000 /
// 600000 = 181 and -108000000 / 600000 = -180.
TEST(DecodeMessage, OutOfRangePositionIsStoredAsReceived) {
    DecodedMessage m;
    ASSERT_TRUE(decodeMessage(positionReport(128, 511, 108600000).build(), m));
    EXPECT_FLOAT_EQ(m.floatAt(kLon), 181.0f);
    ASSERT_TRUE(decodeMessage(positionReport(128, 511, -108000000).build(), m));
    EXPECT_FLOAT_EQ(m.floatAt(kLon), -180.0f);
}

TEST(DecodeMessage, ShortPositionReportDiffersBetweenVariants) {
    // Cut after 140 bits: the UTC second starts at bit 137.
    const AisPayload p = positionReport(0, 300).build(140);
    DecodedMessage viewer;
    DecodedMessage config;
    ASSERT_TRUE(decodeMessage(p, viewer, Variant::Viewer));
    ASSERT_TRUE(decodeMessage(p, config, Variant::Config));
    // 42 = 101010: three bits read (101) and three zero bits behind the payload.
    EXPECT_EQ(viewer.unsignedAt(kSecond), 40u);
    // The configuration variant reads the whole heading but gives 0 for the second, which crosses
    // the end, where the viewer reads its leading bits.
    EXPECT_EQ(config.unsignedAt(kHeading), 300u);
    EXPECT_EQ(config.unsignedAt(kSecond), 0u);
    EXPECT_EQ(config.unsignedAt(kRaim), 0u);
    EXPECT_EQ(viewer.unsignedAt(kRaim), 0u);  // starts at 148, beyond the bit count
}

// The field widths add up to 424 bits. The call sign starts at 70, the name at 112, the ship type
// at 232, the dimensions at 240, the EPFD at 270, the ETA at 274, the draught at 294, the
// destination at 302 and the DTE at 422.
PayloadBuilder staticVoyage() {
    PayloadBuilder b;
    b.put(5, 6).put(0, 2).put(244670000, 30).put(1, 2).put(9134270, 30).text("PD1234", 7).text("MARIA", 20).put(70, 8)
        .put((100u << 21) | (20u << 12) | (5u << 6) | 6u, 30).put(1, 4).put((5u << 16) | (15u << 11) | (14u << 6) | 30u, 20)
        .put(122, 8).text("ROTTERDAM", 20).put(1, 1).put(0, 1);
    return b;
}

TEST(DecodeMessage, StaticDataCutAfter300Bits) {
    const PayloadBuilder b = staticVoyage();
    // Guards the bit arithmetic that the cut positions below depend on.
    ASSERT_EQ(b.bits(), 424u);
    DecodedMessage m;
    ASSERT_TRUE(decodeMessage(b.build(300), m));
    // The builder pads short texts with six-bit zeros, which read as '@'; the recorded sample used
    // spaces instead.
    EXPECT_EQ(m.textAt(fieldRef(kStaticVoyage, kSvCallSign)), "PD1234@");
    EXPECT_EQ(m.textAt(fieldRef(kStaticVoyage, kSvName)), "MARIA@@@@@@@@@@@@@@@");
    EXPECT_EQ(m.unsignedAt(fieldRef(kStaticVoyage, kSvShipType)), 70u);
    EXPECT_EQ(m.unsignedAt(fieldRef(kStaticVoyage, kSvEpfd)), 1u);
    EXPECT_EQ(m.unsignedAt(fieldRef(kStaticVoyage, kSvEta)) & 0x3F, 30u);
    // Draught 122 starts at bit 294: six bits read (011110), two zero bits.
    EXPECT_FLOAT_EQ(m.floatAt(fieldRef(kStaticVoyage, kSvDraught)), 12.0f);
    // The destination starts at bit 302, beyond the cut at 300, so it is empty and the DTE is 0.
    EXPECT_EQ(m.textAt(fieldRef(kStaticVoyage, kSvDestination)), "");
    EXPECT_EQ(m.unsignedAt(fieldRef(kStaticVoyage, kSvDte)), 0u);

    DecodedMessage config;
    ASSERT_TRUE(decodeMessage(b.build(300), config, Variant::Config));
    // The configuration variant gives 0 for the draught, which crosses the end, where the viewer
    // gives 12.0; the ETA ends at bit 293 and is whole in both.
    EXPECT_FLOAT_EQ(config.floatAt(fieldRef(kStaticVoyage, kSvDraught)), 0.0f);
    EXPECT_EQ(config.unsignedAt(fieldRef(kStaticVoyage, kSvEta)) & 0x3F, 30u);
}

TEST(DecodeMessage, TextBeyondTheBitCountReadsAsAt) {
    // A type 5 cut inside the call sign: the whole 7 characters are read, the missing ones as '@'.
    DecodedMessage m;
    // The call sign starts at bit 70, so the cut at 82 leaves 12 bits, two whole characters.
    ASSERT_TRUE(decodeMessage(staticVoyage().build(82), m));
    EXPECT_EQ(m.textAt(fieldRef(kStaticVoyage, kSvCallSign)), "PD@@@@@");
    // The name starts beyond the bit count and is not read at all.
    EXPECT_EQ(m.textAt(fieldRef(kStaticVoyage, kSvName)), "");
}

// The selector reads the type and, for types 24 to 26, the bits at 38. For type 24, parts 2 and 3
// fall back to part A. The trailing 130 zero bits make each payload long enough.
TEST(SelectLayout, SubLayoutsOfTypes24To26) {
    struct Row {
        const char* legend;
        unsigned type;
        unsigned flagBits;  // the bits at 38 (two for type 24, one for 25 and 26)
        unsigned flagWidth;
        std::size_t expected;
    } rows[] = {
        {.legend = "24 part 0 is part A", .type = 24, .flagBits = 0, .flagWidth = 2, .expected = kLayout24A},
        {.legend = "24 part 1 is part B", .type = 24, .flagBits = 1, .flagWidth = 2, .expected = kLayout24B},
        {.legend = "24 part 2 reads as part A", .type = 24, .flagBits = 2, .flagWidth = 2, .expected = kLayout24A},
        {.legend = "24 part 3 reads as part A", .type = 24, .flagBits = 3, .flagWidth = 2, .expected = kLayout24A},
        {.legend = "25 broadcast", .type = 25, .flagBits = 0, .flagWidth = 1, .expected = kLayout25Broadcast},
        {.legend = "25 addressed", .type = 25, .flagBits = 1, .flagWidth = 1, .expected = kLayout25Addressed},
        {.legend = "26 broadcast", .type = 26, .flagBits = 0, .flagWidth = 1, .expected = kLayout26Broadcast},
        {.legend = "26 addressed", .type = 26, .flagBits = 1, .flagWidth = 1, .expected = kLayout26Addressed},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        PayloadBuilder b;
        b.put(row.type, 6).put(0, 2).put(123456789, 30).put(row.flagBits, row.flagWidth).put(0, 130);
        EXPECT_EQ(selectLayout(b.build()), &kLayouts[row.expected]);
    }
    for (unsigned type = 1; type <= 23; ++type) {
        SCOPED_TRACE(type);
        PayloadBuilder b;
        b.put(type, 6).put(0, 162);
        // For types 1 to 23 the layout is kLayouts[type - 1].
        EXPECT_EQ(selectLayout(b.build()), &kLayouts[type - 1]);
    }
}

// Types 0, 27 and 63 have no layout and fail. Bit counts of 0 and 1 fail, but 6 bits, the type
// alone, decode. The configuration variant refuses types 25 and 26 but accepts type 24.
TEST(DecodeMessage, TypesWithoutLayoutAndTinyPayloadsFail) {
    struct Row {
        const char* legend;
        unsigned type;
        std::size_t bitCount;
        Variant variant;
        bool decoded;
    } rows[] = {
        {.legend = "type 0", .type = 0, .bitCount = 168, .variant = Variant::Viewer, .decoded = false},
        {.legend = "type 27", .type = 27, .bitCount = 96, .variant = Variant::Viewer, .decoded = false},
        {.legend = "type 63", .type = 63, .bitCount = 168, .variant = Variant::Viewer, .decoded = false},
        {.legend = "bit count 0", .type = 1, .bitCount = 0, .variant = Variant::Viewer, .decoded = false},
        {.legend = "bit count 1", .type = 1, .bitCount = 1, .variant = Variant::Viewer, .decoded = false},
        {.legend = "bit count 6 (the type alone) is decoded", .type = 1, .bitCount = 6, .variant = Variant::Viewer, .decoded = true},
        {.legend = "type 25 in the viewer", .type = 25, .bitCount = 168, .variant = Variant::Viewer, .decoded = true},
        {.legend = "type 25 in the configuration program", .type = 25, .bitCount = 168, .variant = Variant::Config, .decoded = false},
        {.legend = "type 26 in the configuration program", .type = 26, .bitCount = 168, .variant = Variant::Config, .decoded = false},
        {.legend = "type 24 in the configuration program", .type = 24, .bitCount = 168, .variant = Variant::Config, .decoded = true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        PayloadBuilder b;
        b.put(row.type, 6).put(3, 2).put(987654321, 30).put(0, 130);
        DecodedMessage m;
        // Filling the record with 0xEE beforehand shows whether decoding cleared it.
        m.bytes.fill(0xEE);
        EXPECT_EQ(decodeMessage(b.build(row.bitCount), m, row.variant), row.decoded);
        if (!row.decoded) {
            EXPECT_EQ(m.bytes[0], 0) << "the record is cleared on failure too";
        }
    }
}

TEST(DecodeMessage, Type25AddressedReadsDestinationBeforeData) {
    DecodedMessage m;
    PayloadBuilder addressed;
    // With the addressed flag set at bit 38, the destination MMSI takes bits 40-69 and the data
    // starts at 70. That gives data bytes AB CD and then 00.
    addressed.put(25, 6).put(0, 2).put(111111111, 30).put(1, 1).put(0, 1).put(222222222, 30).put(0xABCD, 16);
    ASSERT_TRUE(decodeMessage(addressed.build(), m));
    EXPECT_EQ(m.unsignedAt(fieldRef(kSingleSlotAddressed, kSsDestinationOrData)), 222222222u);
    const auto data = m.bytesFrom(fieldRef(kSingleSlotAddressed, kSsData));
    EXPECT_EQ(data[0], 0xAB);
    EXPECT_EQ(data[1], 0xCD);
    EXPECT_EQ(data[2], 0x00);

    PayloadBuilder broadcast;
    // Without the addressed flag the data starts at bit 40. The 16 bits 0xABCD and the 3 bits 101
    // fill the bytes AB, CD and 101 followed by five zeros, which is 0xA0.
    broadcast.put(25, 6).put(0, 2).put(111111111, 30).put(0, 1).put(0, 1).put(0xABCD, 16).put(0x5, 3);
    ASSERT_TRUE(decodeMessage(broadcast.build(), m));
    const auto bytes = m.bytesFrom(fieldRef(kSingleSlotBroadcast, kSsDestinationOrData));
    EXPECT_EQ(bytes[0], 0xAB);
    EXPECT_EQ(bytes[1], 0xCD);
    EXPECT_EQ(bytes[2], 0xA0) << "a last group of 3 bits is left-aligned";
}

TEST(DecodeMessage, Type26FieldsBehindTheDataStayZero) {
    PayloadBuilder b;
    // The data is 16 + 1 + 19 = 36 bits, all of them ones. That makes four 0xFF bytes and a fifth
    // byte holding four ones, 0xF0; every byte after it must stay zero.
    b.put(26, 6).put(0, 2).put(111111111, 30).put(0, 1).put(0, 1).put(0xFFFF, 16).put(1, 1).put(0x7FFFF, 19);
    DecodedMessage m;
    ASSERT_TRUE(decodeMessage(b.build(), m));
    const FieldRef data = fieldRef(kMultiSlotBroadcast, kSsDestinationOrData);
    // 36 bits of data: 5 bytes, then nothing.
    EXPECT_EQ(m.bytes[data.offset + 4], 0xF0);
    for (std::size_t i = data.offset + 5; i < DecodedMessage::kSize; ++i) ASSERT_EQ(m.bytes[i], 0) << i;
}

// Builds a type 21 message whose fixed part ends at bit 272, followed by `extensionChars` six-bit
// characters of `extension`.
PayloadBuilder aidToNavigation(std::string_view extension, std::size_t extensionChars) {
    PayloadBuilder b;
    b.put(21, 6).put(0, 2).put(992446000, 30).put(1, 5).text("BUOY", 20).put(1, 1).putSigned(600000, 28)
        .putSigned(3000000, 27).put(0, 30).put(1, 4).put(60, 6).put(1, 1).put(0x1B, 8).put(0, 1).put(1, 1).put(0, 1)
        .put(0, 1).text(extension, extensionChars);
    return b;
}

TEST(DecodeMessage, AidToNavigationNameExtension) {
    const FieldRef ext = fieldRef(kAidToNavigation, kAtNameExtension);
    struct Row {
        const char* legend;
        std::size_t extensionChars;
        std::size_t extraBits;
        std::string expected;
    } rows[] = {
        {.legend = "272 bits: no extension", .extensionChars = 0, .extraBits = 0, .expected = ""},
        {.legend = "360 bits: 14 characters, the 4 spare bits are no character", .extensionChars = 14, .extraBits = 4, .expected = "ABCDEFGHIJKLMN"},
        {.legend = "5 characters", .extensionChars = 5, .extraBits = 0, .expected = "ABCDE"},
        {.legend = "2 bits beyond a character", .extensionChars = 3, .extraBits = 2, .expected = "ABC"},
    };
    // 14 characters take 84 bits, which gives 356, and 4 spare bits give 360. Only whole six-bit
    // characters count, so trailing bits never add a character.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        PayloadBuilder b = aidToNavigation("ABCDEFGHIJKLMN", row.extensionChars);
        b.put(0xF, static_cast<unsigned>(row.extraBits));  // the spare bits behind the text are set
        DecodedMessage m;
        ASSERT_TRUE(decodeMessage(b.build(), m));
        EXPECT_EQ(m.textAt(fieldRef(kAidToNavigation, kAtName)), "BUOY@@@@@@@@@@@@@@@@");
        EXPECT_EQ(m.unsignedAt(fieldRef(kAidToNavigation, kAtRegional)), 0x1Bu);
        EXPECT_EQ(m.textAt(ext), row.expected);
    }
    // The configuration program reads the extension as 14 fixed characters.
    DecodedMessage config;
    // The configuration variant always reads 14 characters, so "AB" comes back padded with '@'.
    ASSERT_TRUE(decodeMessage(aidToNavigation("AB", 14).build(), config, Variant::Config));
    EXPECT_EQ(config.textAt(ext), "AB@@@@@@@@@@@@");
}

TEST(DecodeMessage, BroadcastSafetyTextLength) {
    const FieldRef text = fieldRef(kBroadcastSafety, kBsfText);
    // The text starts at bit 40 and takes 60 bits. The 0 to 5 set bits behind it never make up a
    // whole character, so the text stays "MOB ACTIVE".
    for (std::size_t extra = 0; extra <= 5; ++extra) {
        SCOPED_TRACE(extra);
        PayloadBuilder b;
        b.put(14, 6).put(0, 2).put(972123456, 30).put(0, 2).text("MOB ACTIVE", 10).put(0x3F, static_cast<unsigned>(extra));
        DecodedMessage m;
        ASSERT_TRUE(decodeMessage(b.build(), m));
        EXPECT_EQ(m.textAt(text), "MOB ACTIVE");
    }
}

TEST(DecodeMessage, ConfigurationProgramReadsBinaryMessagesAsText) {
    PayloadBuilder b;
    // In the configuration variant a type 8 message becomes the 10-bit DAC (1), the 6-bit FI (31)
    // and text from bit 56.
    b.put(8, 6).put(0, 2).put(244670000, 30).put(0, 2).put(1, 10).put(31, 6).text("HELLO", 5);
    DecodedMessage m;
    ASSERT_TRUE(decodeMessage(b.build(), m, Variant::Config));
    // 6-bit field, 10-bit field, text to the end.
    EXPECT_EQ(m.bytes[7], 0);   // top 6 bits of the 10-bit DAC
    // The low 4 DAC bits followed by the FI give 1 << 6 | 31 = 95, which is 0x5F.
    EXPECT_EQ(m.bytes[8] | m.bytes[9] << 8, 0x5F);  // 4 low DAC bits then the 6-bit FI
    // Constructing a std::string from this pointer reads up to the first zero byte, so this also
    // checks that the text ends with a zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&m.bytes[10])), "HELLO");
}

TEST(DecodeMessage, LongestPayloadsStayInsideTheRecord) {
    // 175 payload characters (the longest assembled message): a type 12 text would take
    // 13 + 163 bytes; the record keeps 175 and ends the text with a zero byte.
    PayloadBuilder b;
    // The header takes 72 bits. The loop then adds six-bit 1s, read as 'A', up to 1050 bits: (1050
    // - 72) / 6 = 163 characters.
    b.put(12, 6).put(0, 2).put(244670000, 30).put(0, 2).put(271002111, 30).put(0, 2);
    while (b.bits() + 6 <= 1050) b.put(1, 6);
    DecodedMessage m;
    ASSERT_TRUE(decodeMessage(b.build(1050), m));
    const std::string_view text = m.textAt(fieldRef(kAddressedSafety, kAsText));
    // Only kSize - 13 - 1 characters fit in the record after the text offset of 13 and the final
    // zero byte.
    EXPECT_EQ(text.size(), DecodedMessage::kSize - 13 - 1);
    EXPECT_EQ(text.find_first_not_of('A'), std::string_view::npos);
    EXPECT_EQ(m.bytes.back(), 0);

    // A bit count beyond the payload buffer is cut to the buffer.
    for (unsigned type : {6u, 8u, 12u, 14u, 21u, 25u, 26u}) {
        SCOPED_TRACE(type);
        PayloadBuilder all;
        // Each payload is filled with 0x55 bytes up to kViewerBytes, and then its bit count is set
        // to 65535, far beyond the buffer.
        all.put(type, 6).put(0, 2).put(244670000, 30).put(1, 2);
        while (all.bits() + 8 <= AisPayload::kViewerBytes * 8) all.put(0x55, 8);
        AisPayload p = all.build();
        p.bitCount = 65535;
        ASSERT_TRUE(decodeMessage(p, m));
        // The configuration variant may fail only for types above 24; types 25 and 26 are the ones
        // it refuses.
        ASSERT_TRUE(decodeMessage(p, m, Variant::Config) || type > 24);
    }
}

}  // namespace
}  // namespace corvane
