// The receive path's line assembly, byte by byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LineAssembler.h"

using corvane::AssembledLine;
using corvane::LineAssembler;

namespace {

// One delivered line copied out of the sink, with text and sentence copied into owned strings so
// the record stays usable after the callback returns, whatever the AssembledLine fields refer to.
struct Seen {
    std::string text;
    std::string sentence;
    bool truncated;
};

// Feeds the bytes in one call or as one-byte views and collects every reported line in order; the
// assembler keeps its state between calls, so calling this twice on one instance shows lines that
// span feeds.
std::vector<Seen> feedBytes(LineAssembler& a, const std::string& bytes, bool oneByOne) {
    std::vector<Seen> seen;
    const auto sink = [&seen](const AssembledLine& l) {
        seen.push_back({std::string(l.text), std::string(l.sentence), l.truncated});
    };
    if (oneByOne) {
        // Each view points at the loop variable c, so anything the assembler keeps across calls
        // has to be its own copy for the byte-by-byte runs to pass.
        for (char c : bytes) a.feed(std::string_view(&c, 1), sink);
    } else {
        a.feed(bytes, sink);
    }
    return seen;
}

}  // namespace

// Each row runs twice on a fresh assembler, once whole and once byte by byte, so a line cut that
// depends on where chunks end shows up as a difference between the two traces.
TEST(LineAssembler, CutsLinesTheSameWayWholeOrByteByByte) {
    // 98 and 99 characters sit either side of the longest sentence handed on: 98 comes back with a
    // 100-byte sentence, 99 with an empty sentence but its text kept and truncated still false.
    const std::string line98(98, 'A');
    const std::string line99(99, 'B');
    // A first fragment of 64 payload characters with its sequential id, as transponders send it.
    const std::string fragment84 = "!AIVDM,2,1,3,A," + std::string(64, 'w') + ",0*00";
    // pendingAfter counts the bytes held after the last LF once feeding ends; "X\nYZ" leaves YZ,
    // so 2.
    struct Row {
        const char* legend;
        std::string bytes;
        std::vector<Seen> expected;
        std::size_t pendingAfter;
    };
    // The NUL row gives its length, 8, because constructing from the literal alone would stop at
    // the embedded NUL; NUL and all three CRs go, leaving ABC.
    const std::vector<Row> rows{
        {.legend = "CR LF ends a line; the sentence gets CR LF back",
         .bytes = "AB\r\n",
         .expected = {{"AB", "AB\r\n", false}},
         .pendingAfter = 0},
        {.legend = "LF alone ends a line too",
         .bytes = "$GPGGA\n",
         .expected = {{"$GPGGA", "$GPGGA\r\n", false}},
         .pendingAfter = 0},
        {.legend = "NUL and CR anywhere disappear from the line",
         .bytes = std::string("A\0B\rC\r\r\n", 8),
         .expected = {{"ABC", "ABC\r\n", false}},
         .pendingAfter = 0},
        {.legend = "a real 84-character fragment line is handed on",
         .bytes = fragment84 + "\r\n",
         .expected = {{fragment84, fragment84 + "\r\n", false}},
         .pendingAfter = 0},
        {.legend = "98 characters are handed on",
         .bytes = line98 + "\r\n",
         .expected = {{line98, line98 + "\r\n", false}},
         .pendingAfter = 0},
        {.legend = "99 characters are dropped but still seen (message log)",
         .bytes = line99 + "\r\n",
         .expected = {{line99, "", false}},
         .pendingAfter = 0},
        {.legend = "an empty line is still a line",
         .bytes = "\r\n",
         .expected = {{"", "\r\n", false}},
         .pendingAfter = 0},
        {.legend = "bytes after the last LF wait for the next feed",
         .bytes = "X\nYZ",
         .expected = {{"X", "X\r\n", false}},
         .pendingAfter = 2},
        {.legend = "two lines in one chunk",
         .bytes = "!AIVDM,1\r\n$PVXQ,R,TXT\r\n",
         .expected = {{"!AIVDM,1", "!AIVDM,1\r\n", false}, {"$PVXQ,R,TXT", "$PVXQ,R,TXT\r\n", false}},
         .pendingAfter = 0},
    };
    for (const Row& row : rows) {
        for (const bool oneByOne : {false, true}) {
            SCOPED_TRACE(std::string(row.legend) + (oneByOne ? " (byte by byte)" : " (whole)"));
            LineAssembler a;
            const auto seen = feedBytes(a, row.bytes, oneByOne);
            // Sizes are asserted first so the loop below never indexes past the expected lines.
            ASSERT_EQ(seen.size(), row.expected.size());
            for (std::size_t i = 0; i < seen.size(); ++i) {
                EXPECT_EQ(seen[i].text, row.expected[i].text);
                EXPECT_EQ(seen[i].sentence, row.expected[i].sentence);
                EXPECT_EQ(seen[i].truncated, row.expected[i].truncated);
            }
            // Checked in both modes, so what is held after the last LF must not depend on
            // chunking.
            EXPECT_EQ(a.pending(), row.pendingAfter);
        }
    }
}

// 100000 bytes with no LF deliver nothing and the held bytes stop at kMaxKept; the LF then
// delivers the cut line as truncated with exactly kMaxKept characters and no sentence.
TEST(LineAssembler, LineWithoutEndNeverGrowsBeyondItsBufferAndIsDropped) {
    LineAssembler a;
    const std::string flood(100000, 'x');  // a device sending garbage without LF
    auto seen = feedBytes(a, flood, false);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(a.pending(), LineAssembler::kMaxKept);
    seen = feedBytes(a, "\n$GPGLL\r\n", false);
    ASSERT_EQ(seen.size(), 2U);
    EXPECT_TRUE(seen[0].truncated);
    EXPECT_EQ(seen[0].text.size(), LineAssembler::kMaxKept);
    EXPECT_EQ(seen[0].sentence, "");
    // the next line is whole again
    EXPECT_EQ(seen[1].sentence, "$GPGLL\r\n");
    EXPECT_FALSE(seen[1].truncated);
}

TEST(LineAssembler, ResetForgetsTheLineUnderAssembly) {
    LineAssembler a;
    (void)feedBytes(a, "$GPG", false);
    // reset drops the held $GPG, so GA\r\n starts a new line instead of completing $GPGGA.
    a.reset();
    const auto seen = feedBytes(a, "GA\r\n", false);
    ASSERT_EQ(seen.size(), 1U);
    EXPECT_EQ(seen[0].text, "GA");
}
