// Framing of received lines: CR LF, checksum, widening of empty fields, header forms, tokenizer.
#include <gtest/gtest.h>

#include <string>

#include "SentenceLayer.h"
#include "TestSentences.h"

namespace corvane {
namespace {

using test::sentence;

// One framing expectation: the input line, whether ParseSentence accepts it, and the reason left
// in lastReject afterwards, which is None on success.
struct FramingCase {
    const char* legend;
    std::string line;
    bool accepted;
    RejectReason reason;
};

TEST(Framing, LinesAreAcceptedOrRefusedWithTheirReason) {
    // Reference line with checksum 1F; several cases change only one part of it.
    const std::string hdt = "$HEHDT,274.10,T*1F\r\n";
    // The NUL cases pass an explicit length so the std::string keeps the bytes after the NUL; the
    // parser stops at the NUL and sees no CR LF. The long TXT body is 16 + 90 = 106 characters
    // before framing.
    const FramingCase cases[] = {
        {.legend = "upper-case checksum digits", .line = hdt, .accepted = true, .reason = RejectReason::None},
        {.legend = "lower-case checksum digits are refused",
         .line = "$HEHDT,274.10,T*1f\r\n",
         .accepted = false,
         .reason = RejectReason::Checksum},
        {.legend = "LF only", .line = "$HEHDT,274.10,T*1F\n", .accepted = false, .reason = RejectReason::Framing},
        {.legend = "no line end", .line = "$HEHDT,274.10,T*1F", .accepted = false, .reason = RejectReason::Framing},
        {.legend = "no checksum", .line = "$HEHDT,274.07,T\r\n", .accepted = false, .reason = RejectReason::Checksum},
        {.legend = "wrong checksum", .line = "$HEHDT,274.10,T*1E\r\n", .accepted = false, .reason = RejectReason::Checksum},
        {.legend = "a letter beyond F is no checksum digit even when its value would match",
         .line = "$HEHDT,274.10,T*0V\r\n",  // read as 0 * 16 + ('V' - 55) = 0x1F
         .accepted = false,
         .reason = RejectReason::Checksum},
        {.legend = "one checksum digit", .line = "$HEHDT,274.10,T*1\r\n", .accepted = false, .reason = RejectReason::Checksum},
        {.legend = "unknown formatter", .line = sentence("$GPXYZ,1,2"), .accepted = false, .reason = RejectReason::Formatter},
        {.legend = "LRI has a family but no parser", .line = sentence("$AILRI,1,A,123456789,987654321,,,,"),
         .accepted = false, .reason = RejectReason::Formatter},
        {.legend = "DSC has a family but no parser", .line = sentence("$CDDSC,20,3380400790,00,21,26,1423108312,2019,,,S,E"),
         .accepted = false, .reason = RejectReason::Formatter},
        {.legend = "GGA with one comma too many",
         .line = sentence("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,,"),
         .accepted = false,
         .reason = RejectReason::Fields},
        {.legend = "embedded NUL ends the line before its CR LF", .line = std::string("$HEHDT,27\0" "4.10,T*1F\r\n", 21),
         .accepted = false, .reason = RejectReason::Framing},
        {.legend = "NUL as first character: an empty C string", .line = std::string("\0*00\r\n", 6),
         .accepted = false, .reason = RejectReason::Framing},
        {.legend = "more than 100 characters", .line = sentence("$GPTXT,01,01,01," + std::string(90, 'x')),
         .accepted = false, .reason = RejectReason::Length},
    };
    // A fresh layer per case keeps lastReject from an earlier line out of the result.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        SentenceLayer layer;
        EXPECT_EQ(ParseSentence(layer, c.line), c.accepted);
        EXPECT_EQ(layer.lastReject, c.reason);
    }
}

TEST(Framing, WideningBeyond98CharactersIsRefused) {
    // The empty text identifier widens the line by one character.
    const std::string head = "$AITXT,01,01,,";
    // head is 14 characters, so 78 letters make a 92-character body; sentence() adds five framing
    // characters for 97, and widening the empty field reaches 98, the most accepted. tooWide is
    // one letter longer, 99 once widened, and is refused with Length.
    const std::string fits = sentence(head + std::string(92 - head.size(), 'A'));
    const std::string tooWide = sentence(head + std::string(93 - head.size(), 'A'));
    ASSERT_EQ(fits.size() + 1, 98U);
    SentenceLayer layer;
    EXPECT_TRUE(ParseSentence(layer, fits));
    EXPECT_FALSE(ParseSentence(layer, tooWide));
    EXPECT_EQ(layer.lastReject, RejectReason::Length);
}

TEST(Framing, EmptyPositionFieldsReadAsNotAvailable) {
    SentenceLayer layer;
    ASSERT_TRUE(ParseSentence(layer, sentence("$GPGLL,,,,,123519,V,N")));
    // Empty latitude and longitude fields read as 91 and 181, one past each valid range.
    EXPECT_EQ(layer.sentence.body.gll.position.latitude, 91.0F);
    EXPECT_EQ(layer.sentence.body.gll.position.longitude, 181.0F);
    // The status letter is still read even though the position is not available.
    EXPECT_EQ(layer.sentence.body.gll.status, 'V');
}

TEST(Framing, HeaderForms) {
    struct Case {
        const char* legend;
        std::string line;
        std::string_view talker;
        std::string_view formatter;
        char direction;
    };
    // direction holds the letter or digit after $PVXQ, or 0 for every form without one; "$AIAIQ"
    // splits into talker AI and formatter Q.
    const Case cases[] = {
        {"addressed reply", sentence("$PVXQ,R,TXT,01,01,01,HELLO"), "P", "TXT", 'R'},
        {"addressed form with a digit as direction", sentence("$PVXQ,5,DBG,045,1,046,2,047,3,,"), "P", "DBG", '5'},
        {"short form", sentence("$PTST,,,,,00017"), "P", "TST", 0},
        {"query", sentence("$AIAIQ,SSD"), "AI", "Q", 0},
        {"standard", sentence("$GPZDA,201530.00,04,07,2002,00,00"), "GP", "ZDA", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        SentenceLayer layer;
        ASSERT_TRUE(ParseSentence(layer, c.line)) << RejectReasonName(layer.lastReject);
        EXPECT_EQ(layer.sentence.talkerText(), c.talker);
        EXPECT_EQ(layer.sentence.formatterText(), c.formatter);
        EXPECT_EQ(layer.sentence.direction, c.direction);
    }
}

TEST(Framing, AddressedFormTooShortForItsRewriteIsRefused) {
    // Each body ends before a direction and a formatter can be read, so the addressed header
    // cannot be rewritten and the line is refused with Formatter.
    for (const char* body : {"$PVXQ", "$PVXQ,", "$PVXQ,R", "$PVXQ,R,"}) {
        SCOPED_TRACE(body);
        SentenceLayer layer;
        EXPECT_FALSE(ParseSentence(layer, sentence(body)));
        EXPECT_EQ(layer.lastReject, RejectReason::Formatter);
    }
}

TEST(Framing, QueryIsFamily88InTheViewerAndUnclassifiedInTheConfigurationProgram) {
    SentenceLayer viewer(Variant::Viewer);
    // In the viewer the query gets the Query family and keeps the requested formatter text.
    ASSERT_TRUE(ProcessSentence(viewer, sentence("$AIAIQ,VSD"), nullptr));
    EXPECT_EQ(viewer.sentence.family, SentenceFamily::Query);
    EXPECT_EQ(textOf(viewer.sentence.body.query.requested), "VSD");
    SentenceLayer config(Variant::Config);
    ASSERT_TRUE(ProcessSentence(config, sentence("$AIAIQ,VSD"), nullptr));
    // The configuration program still accepts the line but gives it no family.
    EXPECT_EQ(config.sentence.family, SentenceFamily::None);
}

TEST(Framing, AppendChecksumGivesUpperCaseDigitsAndCrLf) {
    std::array<char, 32> buffer{};
    // copy writes no terminating NUL; the value-initialised buffer already supplies it.
    std::string_view("$HEHDT,274.07,T").copy(buffer.data(), 15);
    // The checksum is computed from the text already in the buffer, and '*', two hex digits and CR
    // LF are appended in place.
    ASSERT_TRUE(AppendChecksum(buffer));
    EXPECT_STREQ(buffer.data(), "$HEHDT,274.07,T*19\r\n");

    // 15 characters, five more for the checksum and line end, and the NUL need 21 bytes, but this
    // buffer has 20.
    std::array<char, 20> tight{};
    std::string_view("$HEHDT,274.07,T").copy(tight.data(), 15);
    EXPECT_FALSE(AppendChecksum(tight));  // "*03\r\n" and the NUL do not fit
    // A failed append leaves the buffer's text unchanged.
    EXPECT_STREQ(tight.data(), "$HEHDT,274.07,T");
}

TEST(Framing, FieldConversions) {
    // 274.07 and T give two fields, so asking for 3 fails.
    EXPECT_TRUE(HasFieldCount("$HEHDT,274.07,T*19\r\n", 2));
    EXPECT_FALSE(HasFieldCount("$HEHDT,274.07,T*19\r\n", 3));
    EXPECT_FALSE(HasFieldCount("$HEHDT*19\r\n", 0));  // a line without commas has no fields

    // 48.5 degrees is 48 degrees and 0.5 × 60 = 30 minutes, with no fraction left.
    const auto dm = DegreesToDegMin(48.5);
    EXPECT_EQ(dm.degrees, 48);
    EXPECT_EQ(dm.minutes, 30);
    EXPECT_EQ(dm.fraction, 0);
    // For a negative input both parts carry the sign: -12.25 gives -12 degrees and -15 minutes.
    const auto west = DegreesToDegMin(-12.25);
    EXPECT_EQ(west.degrees, -12);
    EXPECT_EQ(west.minutes, -15);

    // 4807.038 is degrees and minutes run together: 48 + 7.038 / 60 = 48.1173.
    EXPECT_FLOAT_EQ(NmeaToDegrees(4807.038F, 90.0F), 48.1173F);
    // 9130.0 reads as 91 + 30 / 60 = 91.5, which is above the 90 limit.
    EXPECT_EQ(NmeaToDegrees(9130.0F, 90.0F), 91.0F);  // beyond the limit: limit + 1

    // The fractional second .5 becomes 50 hundredths.
    const auto t = ParseUtcTime("235959.5");
    EXPECT_EQ(t.hour, 23);
    EXPECT_EQ(t.minute, 59);
    EXPECT_EQ(t.second, 59);
    EXPECT_EQ(t.hundredths, 50);
    // A blank time gives 24, 60 and 60, each one past its valid range.
    const auto empty = ParseUtcTime(" ");
    EXPECT_EQ(empty.hour, 24);
    EXPECT_EQ(empty.minute, 60);
    EXPECT_EQ(empty.second, 60);

    // The digits are day 31, month 12 and year 26, and year 26 is read as 2026.
    const auto d = ParseDate("311226");
    EXPECT_EQ(d.year, 2026);
    EXPECT_EQ(d.month, 12);
    EXPECT_EQ(d.day, 31);

    std::uint8_t byte = 0;
    EXPECT_TRUE(ParseHexByte("A7", byte));
    EXPECT_EQ(byte, 0xA7);
    // Only upper-case hex digits are accepted, and G is not a hex digit at all.
    EXPECT_FALSE(ParseHexByte("a7", byte));
    EXPECT_FALSE(ParseHexByte("G0", byte));
}

TEST(Framing, TokenizerReturnsNoFinalTokenWithoutDelimiterAndKeepsBlankFields) {
    // The text has no CR LF, because the tokenizer works on any span of characters.
    std::string text = "$GPXXX, ,  12,abc*5";
    FieldTokenizer t;
    // The first call binds the tokenizer to the text, and later calls continue after the last
    // delimiter found.
    EXPECT_EQ(NextField(t, text.data(), text.size(), ','), "$GPXXX");
    EXPECT_EQ(NextField(t, ','), " ");
    EXPECT_EQ(NextField(t, ','), "12");
    // The delimiter can change from call to call; here '*' ends the last field.
    EXPECT_EQ(NextField(t, '*'), "abc");
    // The trailing 5 has no delimiter after it, so no token is returned, and the tokenizer stays
    // exhausted on later calls.
    EXPECT_FALSE(NextField(t, ',').has_value());
    EXPECT_FALSE(NextField(t, ',').has_value());
}

}  // namespace
}  // namespace corvane
