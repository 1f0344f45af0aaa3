// The transponder's product-information block, as the simulator and the device send it.
#include <gtest/gtest.h>

#include <string>

#include "about/ProductInfo.h"

namespace corvane {
namespace {

// Each step gives the code CollectProductInfo must return: 0 for a line while no block is open, 1
// for the begin line, 2 for every line inside the block, the foreign AIS sentence included, and 3
// for the end line.
TEST(ProductInfo, BlockCollectedWithoutChecksums) {
    ProductInfoCollector c;
    struct Step {
        const char* legend;
        const char* line;
        int code;
    };
    const Step steps[] = {
        {"unrelated line while idle", "$GPGGA,1*00\r\n", 0},
        {"block begins", "$PVXQ,R,TXT,PROD. INFO. BEGIN*3A\r\n", 1},
        {"model", "$PVXQ,R,TXT,MODEL NO.=CV-100*12\r\n", 2},
        {"another sentence inside the block is ignored", "!AIVDM,1,1,,A,1,0*00\r\n", 2},
        {"serial", "$PVXQ,R,TXT,SERIAL NO.=A1234*40\r\n", 2},
        {"firmware", "$PVXQ,R,TXT,FIRMWARE=1.2.3*55\r\n", 2},
        {"baud", "$PVXQ,R,TXT,BAUD RATE=38400*0F\r\n", 2},
        {"a later model line wins", "$PVXQ,R,TXT,MODEL NO.=CV-200*11\r\n", 2},
        {"block ends", "$PVXQ,R,TXT,PROD. INFO. END*2B\r\n", 3},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.legend);
        EXPECT_EQ(c.CollectProductInfo(s.line, false), s.code);
    }
    // Five lines are kept: model, serial, firmware, baud and the second model; the AIS sentence
    // and the begin and end lines are not, and line(0) holds only the text between the TXT field
    // and the asterisk.
    EXPECT_EQ(c.blockSize(), 5);
    EXPECT_EQ(c.line(0), "MODEL NO.=CV-100");
    const auto r = c.scan();
    // The later MODEL NO. line replaces CV-100 with CV-200.
    EXPECT_EQ(r.model, "CV-200");
    EXPECT_EQ(r.serial, "A1234");
    EXPECT_EQ(r.firmware, "1.2.3");
    EXPECT_EQ(r.baudRate, "38400");
}

TEST(ProductInfo, OverlongBlockIsAbandonedAndResetStops) {
    ProductInfoCollector c;
    ASSERT_EQ(c.CollectProductInfo("$PVXQ,R,TXT,PROD. INFO. BEGIN*00\r\n", false), 1);
    int last = 0;
    for (int i = 0; i < 300; ++i) {
        last = c.CollectProductInfo("$PVXQ,R,TXT," + std::string(500, 'y') + "*00\r\n", false);
    }
    // 300 lines of 500 characters make 150,000 characters in all, and by the last of them the
    // collector answers -1 and has stopped, so the END line that follows finds no open block.
    EXPECT_EQ(last, -1);
    EXPECT_FALSE(c.collecting());
    EXPECT_EQ(c.CollectProductInfo("$PVXQ,R,TXT,PROD. INFO. END*00\r\n", false), 0);
    ASSERT_EQ(c.CollectProductInfo("$PVXQ,R,TXT,PROD. INFO. BEGIN*00\r\n", false), 1);
    EXPECT_EQ(c.CollectProductInfo("", true), 0);
    EXPECT_FALSE(c.collecting());
}

}  // namespace
}  // namespace corvane
