// The configuration file: round trip, refusal of damaged or foreign files naming the line, changes.
#include <gtest/gtest.h>

#include <string>

#include "ConfigFile.h"

namespace corvane::config {
namespace {

// The sample fills the ship, voyage, CPA, baud, destination and MOB pages and leaves the other
// fields at their defaults.
ConfigPages sample() {
    ConfigPages p;
    p.ship.mmsi = "244123456";
    p.ship.imo = "009123456";
    p.ship.name = "CORVANE TEST";
    p.ship.callSign = "PCVN1";
    p.ship.internal = {50, 20, 5, 5};
    p.voyage.shipType = 71;  // cargo, hazard category A: not one of the page's named entries
    p.voyage.draught = "5.4";
    p.voyage.destination = "ROTTERDAM";
    p.cpa = {"02.5", 6, 1};
    p.baud.selection = {0, 1, 2, 3, 0, 0, 0, 5};
    p.destinations.rows[1] = "HAMBURG";
    p.mob.mmsi[0] = "972000001";
    p.mob.name[0] = "CREW ONE";
    return p;
}

// A file written from the sample must read back with no differing key and no changed page.
TEST(ConfigFile, RoundTripKeepsEveryValue) {
    const ConfigPages p = sample();
    const ConfigFileRead read = ParseConfigFile(FormatConfigFile(p));
    ASSERT_TRUE(read.pages.has_value()) << read.error;
    EXPECT_TRUE(DiffConfig(p, *read.pages).empty());
    EXPECT_TRUE(ChangedPages(p, *read.pages).empty());
}

TEST(ConfigFile, DamagedOrForeignFilesAreRefusedNamingTheLine) {
    const std::string good = FormatConfigFile(sample());
    // The helper finds the line that starts with the exact key followed by " = ". It then replaces
    // that whole line, up to but not including its newline. Because the search needs a leading
    // newline, the first line can never be replaced this way.
    const auto replaced = [&](const std::string& key, const std::string& line) {
        std::string t = good;
        const auto at = t.find("\n" + key + " = ");
        const auto end = t.find('\n', at + 1);
        return t.replace(at + 1, end - at - 1, line);
    };
    struct Row {
        const char* legend;
        std::string text;
        const char* error;
    };
    // Each expected error is matched as a substring. Line numbers refer to the file that
    // FormatConfigFile writes for the sample.
    const Row rows[] = {
        {"not a configuration file", "[VIEW]\nLanguage=0\n", "line 1: not a Corvane Class A configuration file"},
        {"empty file", "", "not a Corvane Class A configuration file (no header line)"},
        {"unknown key", replaced("tcpa", "tcpa_limit = 5"), "line 16: unknown key \"tcpa_limit\""},
        {"TCPA out of range", replaced("tcpa", "tcpa = 100"), "line 16: bad value for tcpa: \"100\""},
        {"USB rate not allowed", replaced("baud_usb", "baud_usb = 14400"), "line 29: bad value for baud_usb: \"14400\""},
        {"pilot cannot run 115200", replaced("baud_pilot", "baud_pilot = 115200"), "line 22: bad value for baud_pilot: \"115200\""},
        {"text with a comma", replaced("name", "name = A,B"), "line 5: bad value for name: \"A,B\""},
        {"MOB entry outside 972", replaced("mob.1", "mob.1 = 244000001,X"), "bad value for mob.1"},
        {"no '='", replaced("imo", "imo 123"), "line 4: no '=' in the line"},
        {"binary data", replaced("name", std::string("name = \x01\0x", 9)), "line 5: binary data"},
        {"key twice", good + "tcpa = 5\n", "\"tcpa\" given twice"},
        {"missing key", replaced("draught", "# draught removed"), "the file ends without \"draught\""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.legend);
        const ConfigFileRead read = ParseConfigFile(r.text);
        EXPECT_FALSE(read.pages.has_value());
        EXPECT_NE(read.error.find(r.error), std::string::npos) << read.error;
    }
}

// Three values are changed: the USB baud selection goes from 5 to 0, TCPA from 6 to 20, and
// destination row 1 from HAMBURG to KIEL. The changed pages must come back in the order Cpa,
// Destination, BaudRate.
TEST(ConfigFile, ChangesListOldAndNewValuesAndBaudRatesComeLast) {
    const ConfigPages a = sample();
    ConfigPages b = a;
    b.baud.selection[7] = 0;
    b.cpa.tcpa = 20;
    b.destinations.rows[1] = "KIEL";
    const auto changes = DiffConfig(a, b);
    ASSERT_EQ(changes.size(), 3U);
    EXPECT_EQ(changes[0].key, "tcpa");
    EXPECT_EQ(changes[0].oldValue, "6");
    EXPECT_EQ(changes[0].newValue, "20");
    EXPECT_EQ(ChangedPages(a, b), (std::vector<Page>{Page::Cpa, Page::Destination, Page::BaudRate}));
}

}  // namespace
}  // namespace corvane::config
