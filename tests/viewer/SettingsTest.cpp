// CorvaneAisViewer.ini: defaults on a first start, the decimal comma rule, and a write/read round trip.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>

#include "IniFile.h"
#include "settings/ViewerSettings.h"

namespace corvane {
namespace {

TEST(ViewerSettings, FirstStartWithoutFileGivesDefaults) {
    QTemporaryDir dir;
    ViewerSettings s;
    // The path points into a new, empty temporary directory, so no file from an earlier run can be
    // read and every field must keep its default.
    ReadMainSettings((dir.path() + "/CorvaneAisViewer.ini").toStdString(), s);
    // Each default is checked by value. The two ports start from different baudRate values (9 and
    // 12), so reading the wrong port index shows up here.
    EXPECT_EQ(s.cpaLimit, 5);
    EXPECT_EQ(s.tcpaLimit, 10);
    EXPECT_EQ(s.scaleId, 4);
    EXPECT_EQ(s.playLog, 1);
    EXPECT_EQ(s.language, 0);
    EXPECT_EQ(s.ports[0].baudRate, 9);
    EXPECT_EQ(s.ports[1].baudRate, 12);
    EXPECT_EQ(s.ports[0].tcpPort, 3333);
    EXPECT_FALSE(s.ports[0].connect);
}

TEST(ViewerSettings, PositionsReadWithDecimalComma) {
    struct Row {
        const char* legend;
        const char* text;
        double want;
    };
    // parseStoredNumber turns only the first comma into a point and returns its second argument
    // when the text does not parse in full. For example, "1,5,2" becomes "1.5,2", which fails, so
    // the fallback 0.0 comes back. The same happens for "east" and for an empty text.
    const Row rows[] = {
        {"decimal comma", "121,5", 121.5},
        {"decimal point", "-23.25", -23.25},
        {"only the first comma becomes a point", "1,5,2", 0.0},
        {"not a number keeps the current value", "east", 0.0},
        {"empty keeps the current value", "", 0.0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.legend);
        EXPECT_DOUBLE_EQ(parseStoredNumber(r.text, 0.0), r.want);
    }
    QTemporaryDir dir;
    const std::string path = (dir.path() + "/CorvaneAisViewer.ini").toStdString();
    // The own-ship values in the file use decimal commas, so ReadMainSettings must apply the same
    // comma rule as parseStoredNumber.
    std::ofstream(path) << "[OWN_SHIP]\nLon=121,5\nLat=25,04\nMMSI=-7\n";
    ViewerSettings s;
    ReadMainSettings(path, s);
    EXPECT_DOUBLE_EQ(s.ownLon, 121.5);
    EXPECT_DOUBLE_EQ(s.ownLat, 25.04);
    // A negative MMSI in the file is stored as 0, not wrapped round to a large unsigned number.
    EXPECT_EQ(s.ownMmsi, 0U) << "a negative MMSI is not an identity";
}

TEST(ViewerSettings, WrittenSettingsReadBackAndKeepOtherSections) {
    QTemporaryDir dir;
    const std::string path = (dir.path() + "/CorvaneAisViewer.ini").toStdString();
    // The MARKERS section is written before the settings. The checks on the raw file at the end
    // show that WriteMainSettings keeps sections it does not own.
    std::ofstream(path) << "[MARKERS]\nOwnedBy=chart\n";
    ViewerSettings s;
    s.cpaLimit = 3;
    s.tcpaLimit = 15;
    s.ownMmsi = 416123456;
    s.ownLon = 121.123456789;
    s.ownLat = -25.5;
    s.scaleId = 9;
    s.playLog = 5;
    s.language = 1;
    s.autoSrm = 1;
    s.destValid = true;
    // The destination name holds a comma and must come back unchanged, so the comma rule applies
    // to numbers only, not to strings.
    s.destName = "Keelung, TW";
    s.destLon = 121.75;
    s.destLat = 25.15;
    s.calibrationActive = true;
    s.calibrationLat = "0.001";
    // The calibration values are kept as strings and come back exactly as written, comma included.
    s.calibrationLon = "-0,002";
    s.ports[0].port = "/dev/ttyUSB0";
    s.ports[0].baudRate = 12;
    s.ports[0].connect = true;
    s.ports[0].ip = {10, 0, 0, 127};
    // ASSERT stops the test here, because every check after it reads the file this call writes.
    ASSERT_TRUE(WriteMainSettings(path, s));

    ViewerSettings r;
    ReadMainSettings(path, r);
    // The calibration fields are checked only after this separate read.
    ReadCalibrationSettings(path, r);
    EXPECT_EQ(r.cpaLimit, 3);
    EXPECT_EQ(r.tcpaLimit, 15);
    EXPECT_EQ(r.ownMmsi, 416123456U);
    EXPECT_DOUBLE_EQ(r.ownLon, 121.123456789);
    EXPECT_DOUBLE_EQ(r.ownLat, -25.5);
    EXPECT_EQ(r.scaleId, 9);
    EXPECT_EQ(r.playLog, 5);
    EXPECT_EQ(r.language, 1);
    EXPECT_EQ(r.autoSrm, 1);
    EXPECT_TRUE(r.destValid);
    EXPECT_EQ(r.destName, "Keelung, TW");
    EXPECT_DOUBLE_EQ(r.destLon, 121.75);
    EXPECT_TRUE(r.calibrationActive);
    EXPECT_EQ(r.calibrationLat, "0.001");
    EXPECT_EQ(r.calibrationLon, "-0,002");
    EXPECT_EQ(r.ports[0].port, "/dev/ttyUSB0");
    EXPECT_EQ(r.ports[0].baudRate, 12);
    EXPECT_TRUE(r.ports[0].connect);
    EXPECT_EQ(r.ports[0].ip, (std::array<int, 4>{10, 0, 0, 127}));
    // Reading the raw file shows the stored form: a true connect flag for the first port is
    // written as "1" under Serial_Connection in AIS_SENSOR_PORT.
    const IniFile raw(path);
    EXPECT_EQ(raw.readString("MARKERS", "OwnedBy", ""), "chart");
    EXPECT_EQ(raw.readString("AIS_SENSOR_PORT", "Serial_Connection", ""), "1");
}

}  // namespace
}  // namespace corvane
