// Proprietary and AtoN station sentences: the addressed and short forms, pairs, MOB, the
// configuration subset, presence bits.
#include <gtest/gtest.h>

#include <string>

#include "SentenceLayer.h"
#include "TestSentences.h"

namespace corvane {
namespace {

using test::sentence;

// The DBG reply carries four code and value pairs; here the first pair is given and the other
// three are empty. An empty code reads as 999 and an empty value as kValueEmpty, yet all four
// pairValid flags are 1. A valid flag therefore does not mean the pair held data.
TEST(ProprietaryParsers, DbgWithThreeEmptyPairs) {
    SentenceLayer layer;
    // After DBG come 045,20 and then six empty fields, which make the three empty pairs. The
    // leading zero of 045 still reads as 45.
    ASSERT_TRUE(ProcessSentence(layer, sentence("$PVXQ,R,DBG,045,20,,,,,,"), nullptr));
    const auto& d = layer.device;
    EXPECT_EQ(d.codes[0], 45);
    EXPECT_EQ(d.values[0], 20);
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(d.codes[i], 999);
        EXPECT_EQ(d.values[i], kValueEmpty);
    }
    // An empty pair still counts as valid, so a caller must test the code against 999 rather than
    // rely on pairValid.
    EXPECT_EQ(d.pairValid, (std::array<std::uint8_t, 4>{1, 1, 1, 1}));
    EXPECT_EQ(d.pairDirection, 'R');
    EXPECT_EQ(layer.sentence.family, SentenceFamily::Device);
}

// The MOB identifier fills three bytes only from exactly six upper-case hex digits. Five digits
// are accepted but leave the bytes at zero, while a non-hex or lower-case digit refuses the whole
// sentence. The data field yields a byte count for an even length up to 18 digits; 20 digits or an
// odd length give a count of 0.
TEST(ProprietaryParsers, MobDevice) {
    struct Case {
        const char* legend;
        std::string line;
        bool accepted;
        std::array<std::uint8_t, 3> id;
        int dataCount;
    };
    const Case cases[] = {
        {"six hex digits", sentence("$PMOB,A1B2C3,1,0F,,0102"), true, {0xA1, 0xB2, 0xC3}, 2},
        {"five digits give zero bytes", sentence("$PMOB,A1B2C,1,0F,,0102"), true, {0, 0, 0}, 2},
        {"non-hex digit refuses", sentence("$PMOB,A1B2CG,1,0F,,0102"), false, {0, 0, 0}, 0},
        {"lower-case hex refuses", sentence("$PMOB,a1b2c3,1,0F,,0102"), false, {0, 0, 0}, 0},
        {"data of 20 digits gives count 0", sentence("$PMOB,A1B2C3,1,0F,,01020304050607080910"), true, {0xA1, 0xB2, 0xC3}, 0},
        {"data of 18 digits gives nine bytes", sentence("$PMOB,A1B2C3,1,0F,,010203040506070809"), true, {0xA1, 0xB2, 0xC3}, 9},
        {"odd data gives count 0", sentence("$PMOB,A1B2C3,1,0F,,010"), true, {0xA1, 0xB2, 0xC3}, 0},
        {"non-hex second parameter refuses", sentence("$PMOB,A1B2C3,1,0X,,0102"), false, {0, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        SentenceLayer layer;
        // Every case feeds a fresh layer, so a refused line can be checked against the zero state.
        EXPECT_EQ(ProcessSentence(layer, c.line, nullptr), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(layer.device.mobDeviceId, c.id);
            EXPECT_EQ(layer.device.mobDataCount, c.dataCount);
            // The second parameter "0F" is read as hex, giving 15, and the empty third field gives
            // a flag of 0.
            EXPECT_EQ(layer.device.mobSecondParameter, 0x0F);
            EXPECT_EQ(layer.device.mobThirdParameterFlag, 0);
        } else {
            EXPECT_EQ(layer.device.mobDeviceId, (std::array<std::uint8_t, 3>{}));  // state unchanged
        }
    }
}

// In TST only an upper-case second letter sets the valid flag. A lower-case letter is still stored
// but its flag is 0, and an empty field stores 0.
TEST(ProprietaryParsers, TestCommandLetters) {
    struct Case {
        const char* legend;
        std::string line;
        char secondLetter;
        int valid;
    };
    const Case cases[] = {
        {"upper-case second letter", sentence("$PTST,00123,05,a,K,00017"), 'K', 1},
        {"empty second letter", sentence("$PTST,00123,05,a,,00017"), 0, 0},
        {"lower-case second letter", sentence("$PTST,00123,05,a,k,00017"), 'k', 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        SentenceLayer layer;
        ASSERT_TRUE(ProcessSentence(layer, c.line, nullptr));
        EXPECT_EQ(layer.device.tstSecondLetter, c.secondLetter);
        EXPECT_EQ(layer.device.tstSecondLetterValid, c.valid);
        // The zero-padded command "00017" reads as 17. Direction stays 0 because the sentence is
        // not the addressed PVXQ form.
        EXPECT_EQ(layer.device.tstCommandCode, 17);
        EXPECT_EQ(layer.sentence.direction, 0);
    }
}

// Each sentence is accepted by only one variant. The other variant refuses it with
// RejectReason::Formatter.
TEST(ProprietaryParsers, ConfigurationSubsetBelongsToTheConfigurationProgram) {
    struct Case {
        const char* legend;
        std::string line;
    };
    const Case configOnly[] = {
        {"CPA reply", sentence("$PVXQ,R,CPA,045,20,046,10,047,1,,")},
        {"TSV reply", sentence("$PVXQ,R,TSV,030,0,101,1,102,0,122,3")},
        {"BAU reply", sentence("$PVXQ,R,BAU,4,38400")},
        {"DES entry", sentence("$PVXQ,R,DES,3,ROTTERDAM")},
        {"MBL entry", sentence("$PVXQ,R,MBL,972123456,JOHN DOE")},
        {"CLR reply", sentence("$AICLR,1,1111100000,1,2087,2088")},
    };
    for (const auto& c : configOnly) {
        SCOPED_TRACE(c.legend);
        SentenceLayer viewer(Variant::Viewer);
        EXPECT_FALSE(ProcessSentence(viewer, c.line, nullptr));
        EXPECT_EQ(viewer.lastReject, RejectReason::Formatter);
        SentenceLayer config(Variant::Config);
        // On failure the reject reason is named in the test output.
        EXPECT_TRUE(ProcessSentence(config, c.line, nullptr)) << RejectReasonName(config.lastReject);
        EXPECT_EQ(config.sentence.family, SentenceFamily::Device);
    }
    const Case viewerOnly[] = {
        {"MRK", sentence("$PVXQ,R,MRK,1,2,3,52500000,4500000,HARBOUR,1,")},
        {"CFG", sentence("$PVXQ,R,CFG,1,2,3,TEXT")},
        {"AFB", sentence("$AIAFB,992351001,1,2,3,4,5,6,R")},
    };
    for (const auto& c : viewerOnly) {
        SCOPED_TRACE(c.legend);
        SentenceLayer config(Variant::Config);
        EXPECT_FALSE(ProcessSentence(config, c.line, nullptr));
        EXPECT_EQ(config.lastReject, RejectReason::Formatter);
        SentenceLayer viewer(Variant::Viewer);
        EXPECT_TRUE(ProcessSentence(viewer, c.line, nullptr)) << RejectReasonName(viewer.lastReject);
    }
}

// BAU accepts a negative code: -1 is kept as -1.
TEST(ProprietaryParsers, ConfigurationRepliesFillTheDeviceState) {
    SentenceLayer layer(Variant::Config);
    ASSERT_TRUE(ProcessSentence(layer, sentence("$PVXQ,R,BAU,-1,115200"), nullptr));
    EXPECT_EQ(layer.device.codes[0], -1);
    EXPECT_EQ(layer.device.values[0], 115200);
    EXPECT_EQ(layer.device.pairValid[0], 1);
    EXPECT_EQ(layer.device.pairDirection, 'R');

    // DES with empty text is refused, while the short $PDES form fills the same des record.
    EXPECT_FALSE(ProcessSentence(layer, sentence("$PVXQ,R,DES,3,"), nullptr));  // empty text
    ASSERT_TRUE(ProcessSentence(layer, sentence("$PDES,3,ROTTERDAM"), nullptr));
    EXPECT_EQ(layer.device.des.index, 3);
    EXPECT_EQ(textOf(layer.device.des.text), "ROTTERDAM");

    // The second CLR line is checked against this one. Its empty fields keep responseMode 1,
    // message27 1 and channelA 2087, and only channelB changes, to 2090. For the flags, 1010101010
    // is overlaid by 0x0x0x0x0x. The 0s clear the even positions, and the x characters leave the
    // odd positions at the 0 they already held, so all ten flags end as 0.
    ASSERT_TRUE(ProcessSentence(layer, sentence("$AICLR,1,1010101010,1,2087,2088"), nullptr));
    // Empty fields and characters other than 0 and 1 leave the values as they were.
    ASSERT_TRUE(ProcessSentence(layer, sentence("$AICLR,,0x0x0x0x0x,,,2090"), nullptr));
    const auto& clr = layer.device.clr;
    EXPECT_EQ(clr.responseMode, 1);
    EXPECT_EQ(clr.replyFlags, (std::array<std::uint8_t, 10>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(clr.message27, 1);
    EXPECT_EQ(clr.channelA, 2087);
    EXPECT_EQ(clr.channelB, 2090);
}

// AFB presence has one bit per field position across its eight fields. The empty third field
// leaves bit 2 clear, which gives 0b11111011. A status of R is accepted and X refuses the line.
TEST(ProprietaryParsers, AtonStationSentences) {
    SentenceLayer layer;
    ASSERT_TRUE(ProcessSentence(layer, sentence("$AIAFB,992351001,1,,3,4,5,6,R"), nullptr));
    EXPECT_EQ(layer.aton.afb.identity, 992351001U);
    EXPECT_EQ(layer.aton.afb.presence, 0b11111011);  // the empty second byte has no bit
    EXPECT_EQ(layer.aton.status, 'R');
    EXPECT_EQ(layer.sentence.family, SentenceFamily::Aton);

    EXPECT_FALSE(ProcessSentence(layer, sentence("$AIAFB,992351001,1,2,3,4,5,6,X"), nullptr));  // status flag

    // In ACE the second field is hex, so 1F gives 0x1F. The ten-digit reference is split 3, 3, 2,
    // 2 into 123, 456, 78 and 90, and presence bit 7 is set.
    ASSERT_TRUE(ProcessSentence(layer, sentence("$AIACE,992351001,1F,7,1,2,3,LIGHT,1234567890,C"), nullptr));
    const auto& ace = layer.aton.ace;
    EXPECT_EQ(ace.hexByte, 0x1F);
    EXPECT_EQ(textOf(ace.name), "LIGHT");
    EXPECT_EQ(ace.referenceA, 123);
    EXPECT_EQ(ace.referenceB, 456);
    EXPECT_EQ(ace.referenceC, 78);
    EXPECT_EQ(ace.referenceD, 90);
    EXPECT_NE(ace.presence & (1U << 7), 0U);

    // A five-digit reference cannot be split. referenceA reads 0 and bit 7 stays clear.
    ASSERT_TRUE(ProcessSentence(layer, sentence("$AIACE,992351001,1F,7,1,2,3,LIGHT,12345,C"), nullptr));
    EXPECT_EQ(layer.aton.ace.referenceA, 0);
    EXPECT_EQ(layer.aton.ace.presence & (1U << 7), 0U);

    // Scanning parsers count a widened empty field as present.
    ASSERT_TRUE(ProcessSentence(layer, sentence("$AIVER,1,1,,AI,CORV,X1,SN123,M1,1.0,2.0"), nullptr));
    // 0x3FF sets all ten bits for VER's ten fields, including the empty third one.
    EXPECT_EQ(layer.aton.ver.presence, 0x3FF);
    EXPECT_EQ(textOf(layer.aton.ver.serialNumber), "SN123");
    // MCR text keeps its inner space.
    ASSERT_TRUE(ProcessSentence(layer, sentence("$AIMCR,992351001,SOME TEXT,R"), nullptr));
    EXPECT_EQ(textOf(layer.aton.mcr.text), "SOME TEXT");
    EXPECT_EQ(layer.aton.mcr.status, 'R');
}

}  // namespace
}  // namespace corvane
