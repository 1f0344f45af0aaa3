// One parsed sentence: the header every line has and one body per formatter.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <type_traits>

#include "Text.h"

namespace corvane {

// Family codes of the formatters; stored in the sentence header and in no other form.
enum class SentenceFamily : std::uint8_t {
    // None is the family a default-constructed NmeaSentence carries.
    None = 0,
    Gnss = 1,         // GNSS fix
    Heading = 2,      // heading and speed
    LongRange = 3,
    Transponder = 4,  // AIS transponder
    Dsc = 5,
    Device = 6,       // device proprietary
    Aton = 7,         // AtoN station (viewer only)
    Query = 88,       // viewer only
};

// A formatter's letters packed into one integer, for dispatch by switch ("Q" stays one letter).
constexpr std::uint32_t FormatterKey(std::string_view formatter) {
    // Packs up to three characters, with the first in the highest byte used: "GGA" gives 0x474741
    // and "Q" gives 0x51. An empty view gives 0. The result must agree with
    // NmeaSentence::formatterKey so that case labels match the key of a parsed header.
    std::uint32_t key = 0;
    // Stopping at three characters keeps a key within 24 bits. With a non-NUL first letter,
    // three-letter keys are at least 0x10000 and two-letter ones at least 0x100, so keys of
    // different lengths cannot collide.
    for (std::size_t i = 0; i < formatter.size() && i < 3; ++i) {
        key = (key << 8) | static_cast<unsigned char>(formatter[i]);
    }
    return key;
}

// Not-available values shared by the bodies.
inline constexpr float kFloatEmpty = -100000.0F;
// kByteEmpty is the int8 minimum.
inline constexpr std::int8_t kByteEmpty = -128;
// kCharEmpty has the same bit pattern as kByteEmpty. Several char fields use 0 for empty instead,
// and each body's default shows which convention applies.
inline constexpr char kCharEmpty = static_cast<char>(-128);
inline constexpr std::uint32_t kIdentityEmpty = 999999999;
// The int32 minimum; the pair values and the MRK coordinates use it.
inline constexpr std::int32_t kValueEmpty = std::numeric_limits<std::int32_t>::min();

// The defaults lie outside any valid clock reading, so an untouched time cannot be mistaken for
// midnight.
struct UtcTime {
    std::uint8_t hour = 24;
    std::uint8_t minute = 60;
    std::uint8_t second = 60;
    std::uint8_t hundredths = 0;
};

// Month 0 and day 0 are no calendar date, so the zero default marks a date that was not read.
struct NmeaDate {
    std::uint16_t year = 0;
    std::uint8_t month = 0;
    std::uint8_t day = 0;
};

// Latitude first, single-precision degrees; 91 / 181 when not available.
struct LatLon {
    // 91 and 181 lie just beyond the ±90 and ±180 ranges, so a default position cannot pass as a
    // real one.
    float latitude = 91.0F;
    float longitude = 181.0F;
};

// ---- Navigation sensor sentences -------------------------------------------------------------

struct GgaBody {
    UtcTime time;
    LatLon position;
    std::int8_t fixQuality = kByteEmpty;
    std::int8_t satellitesInUse = kByteEmpty;
    float hdop = kFloatEmpty;
    float altitude = kFloatEmpty;
    // 0 when the unit field is empty, since parseGGA gives charOr 0.
    char altitudeUnit = 0;
    float geoidalSeparation = kFloatEmpty;
    char separationUnit = 0;
    float differentialAge = kFloatEmpty;
    // -1 marks an empty station field, apart from station 0.
    std::int16_t stationId = -1;
};

struct GllBody {
    LatLon position;
    UtcTime time;
    char status = 0;
    char modeIndicator = 0;
};

struct GbsBody {
    UtcTime time;
    float errorLatitude = kFloatEmpty;
    float errorLongitude = kFloatEmpty;
    float errorAltitude = kFloatEmpty;
    // 255 is the not-available value here, both as the default and for an empty field in parseGBS.
    std::uint8_t failedSatellite = 255;
    float probability = kFloatEmpty;
    float bias = kFloatEmpty;
    float biasDeviation = kFloatEmpty;
};

struct GsaBody {
    char selectionMode = 0;
    std::uint8_t fixMode = 0;
    // Value-initialised to 0, but parseGSA writes all twelve slots, so after a parse an empty slot
    // reads kByteEmpty, not 0.
    std::array<std::int8_t, 12> satelliteIds{};
    float pdop = kFloatEmpty;
    float hdop = kFloatEmpty;
    float vdop = kFloatEmpty;
};

struct SatelliteBlock {
    std::int8_t id = kByteEmpty;
    std::int8_t elevation = kByteEmpty;
    // 16 bits because azimuths reach 359; -1 means not available.
    std::int16_t azimuth = -1;
    std::int8_t snr = kByteEmpty;
};

struct GsvBody {
    std::uint8_t sentenceCount = 0;
    std::uint8_t sentenceNumber = 0;
    std::uint8_t satellitesInView = 0;
    // How many entries of `blocks` the last GSV filled, 1 to 4; the later entries keep the
    // defaults set by the reset.
    std::uint8_t blockCount = 0;
    std::array<SatelliteBlock, 4> blocks{};
};

struct RmcBody {
    UtcTime time;
    char status = 0;
    LatLon position;
    float speedKnots = kFloatEmpty;
    float courseTrue = kFloatEmpty;
    NmeaDate date;
    float magneticVariation = kFloatEmpty;
    char variationDirection = kCharEmpty;
    // 'A' is also what parseRMC stores when the sentence has no mode field.
    char modeIndicator = 'A';
    char navigationalStatus = 0;
};

struct VtgBody {
    float courseTrue = kFloatEmpty;
    // kCharEmpty for an empty unit field; otherwise parseVTG stores the field's first letter.
    char trueUnit = kCharEmpty;
    float courseMagnetic = kFloatEmpty;
    char magneticUnit = kCharEmpty;
    float speedKnots = kFloatEmpty;
    char knotsUnit = kCharEmpty;
    float speedKmh = kFloatEmpty;
    char kmhUnit = kCharEmpty;
    char modeIndicator = 0;
};

struct ZdaBody {
    UtcTime time;
    std::int16_t year = -1;
    std::int8_t month = kByteEmpty;
    // kByteEmpty for an empty field; a present day or month is 1 to 31 or 1 to 12 after parseZDA.
    std::int8_t day = kByteEmpty;
    std::int8_t zoneHours = kByteEmpty;
    std::int8_t zoneMinutes = kByteEmpty;
};

struct DtmBody {
    std::array<char, 4> localDatum{};
    char subdivision = 0;
    float latitudeOffset = 0.0F;   // minutes
    float longitudeOffset = 0.0F;  // minutes
    float altitudeOffset = 0.0F;   // metres
    std::array<char, 4> referenceDatum{};
};

struct GrsBody {
    UtcTime time;
    char mode = 0;
    // Value-initialised to 0, but parseGRS stores kFloatEmpty for each empty residual.
    std::array<float, 12> residuals{};
};

struct GstBody {
    UtcTime time;
    float rms = kFloatEmpty;
    float semiMajor = kFloatEmpty;
    float semiMinor = kFloatEmpty;
    float orientation = kFloatEmpty;
    float latitudeError = kFloatEmpty;
    float longitudeError = kFloatEmpty;
    float altitudeError = kFloatEmpty;
};

struct HdtBody {
    // 511 means not available, both by default and for an empty field in parseHDT.
    float heading = 511.0F;
    char trueIndicator = 0;
};

struct RotBody {
    float rateOfTurn = kFloatEmpty;
    char status = 0;
};

struct VbwBody {
    float waterLongitudinal = 0.0F;
    float waterTransverse = 0.0F;
    char waterStatus = 0;
    float groundLongitudinal = 0.0F;
    float groundTransverse = 0.0F;
    char groundStatus = 0;
};

struct GnsBody {
    UtcTime time;
    LatLon position;
    // parseGNS keeps the first two characters of the field, with NUL for missing ones.
    std::array<char, 2> modeIndicator{};
    std::array<char, 2> satellitesInUse{};
    float hdop = kFloatEmpty;
    float altitude = kFloatEmpty;
    float geoidalSeparation = kFloatEmpty;
    float differentialAge = kFloatEmpty;
    // A float here, unlike the int16 of GgaBody; kFloatEmpty when empty.
    float stationId = kFloatEmpty;
};

struct RmaBody {
    char status = 0;
    LatLon position;
};

struct WplBody {
    LatLon position;
    std::array<char, 21> waypointId{};
};

struct OsdBody {
    float heading = 0.0F;
    char headingStatus = 0;
    float course = 0.0F;
    char courseReference = 0;
    float speed = 0.0F;
    char speedReference = 0;
    float set = 0.0F;
    float drift = 0.0F;
    char speedUnits = 0;
};

// ---- AIS transponder sentences ---------------------------------------------------------------

// The longest payload text a received line can carry: a line holds at most 100 characters, of
// which at least 18 are not payload (start, talker, formatter, six commas, fill bits, checksum,
// CR LF). Real receivers send first fragments of up to 64 characters within the 82 of a standard
// line, so the line length is the only bound.
inline constexpr std::size_t kMaxPayloadChars = 82;

// VDM, VDO, ABM and BBM share this body.
struct EncapsulatedBody {
    std::int8_t fragmentCount = 0;
    std::int8_t fragmentNumber = 0;
    std::int8_t sequenceId = 0;
    std::int8_t fillBits = 0;
    // One more than kMaxPayloadChars, so the longest payload still has room for its terminating
    // NUL.
    std::array<char, kMaxPayloadChars + 1> payload{};
    char channel = 0;
    std::int8_t messageId = 0;
    std::uint32_t destinationMmsi = 0;
    // Fits in uint8, since the array bounds it to kMaxPayloadChars, 82.
    std::uint8_t payloadLength = 0;  // characters of `payload` before its NUL
};

struct TxtBody {
    std::int8_t total = kByteEmpty;
    std::int8_t number = kByteEmpty;
    std::int8_t textId = kByteEmpty;
    std::array<char, 62> text{};
};

struct AbkBody {
    std::uint32_t mmsi = 0;
    std::uint8_t channel = 0;
    std::uint8_t messageId = 0;
    std::uint8_t sequenceNumber = 0;
    std::uint8_t ackType = 0;
};

struct AcaBody {
    std::uint8_t sequenceNumber = 0;
    LatLon northEast;
    LatLon southWest;
    std::uint8_t transitionZone = 0;
    std::uint16_t channelA = 0;
    std::uint8_t bandwidthA = 0;
    std::uint16_t channelB = 0;
    std::uint8_t bandwidthB = 0;
    std::uint8_t txRxMode = 0;
    std::uint8_t powerLevel = 0;
    char informationSource = 0;
    std::uint8_t inUse = 0;
    UtcTime inUseChange;
};

struct AcsBody {
    std::uint8_t sequenceNumber = 0;
    std::uint32_t originatorMmsi = 0;
    UtcTime time;
    std::uint8_t day = 0;
    std::uint8_t month = 0;
    std::uint16_t year = 0;
};

struct SsdBody {
    std::array<char, 8> callSign{};
    std::array<char, 21> name{};
    std::uint16_t referenceA = 512;
    std::uint16_t referenceB = 512;
    std::uint8_t referenceC = 64;
    std::uint8_t referenceD = 64;
    std::uint8_t dte = 2;
    std::array<char, 3> sourceId{};
};

struct VsdBody {
    std::uint16_t shipType = 256;
    float draught = kFloatEmpty;
    std::uint16_t personsOnBoard = 8192;
    std::array<char, 21> destination{};
    UtcTime etaTime;
    // 32 and 13 lie outside the calendar, marking an ETA date that was not given.
    std::uint8_t etaDay = 32;
    std::uint8_t etaMonth = 13;
    std::int8_t navigationalStatus = kByteEmpty;
    std::uint8_t regionalFlags = 0;
};

struct AckBody {
    std::uint16_t alarmId = 1000;
};

// The alarm record: 68 bytes as the transponder state keeps it.
struct AlrBody {
    // The 68 bytes are UtcTime at 0 (4 bytes), alarmNumber at 4, the two chars at 6 and 7, and
    // text at 8 (60 bytes). Alignment 2 leaves no padding, and the size assert after NmeaSentence
    // fails the build if a change alters this.
    UtcTime time;
    std::uint16_t alarmNumber = 0;
    char condition = 0;
    char ackState = 0;
    std::array<char, 60> text{};
};

struct SmgBody {
    std::array<char, 32> text{};
    std::int32_t number = 0;
};

struct QueryBody {
    std::array<char, 8> requested{};
};

// ---- Proprietary sentences -------------------------------------------------------------------

struct MidBody {
    // kIdentityEmpty marks an own MMSI or IMO that was not received.
    std::uint32_t ownMmsi = kIdentityEmpty;
    std::uint32_t ownImo = kIdentityEmpty;
};

struct BdyBody {
    std::uint32_t identity = kIdentityEmpty;
    std::array<char, 21> firstText{};
    std::array<char, 21> secondText{};
    std::uint8_t firstFlag = 9;
    std::uint8_t secondFlag = 9;
};

struct TstBody {
    std::uint32_t firstValue = 99999;
    std::uint8_t secondValue = 99;
    char firstLetter = 0;
    char secondLetter = 0;
    std::int16_t commandCode = -1;
};

struct FrqBody {
    std::uint32_t firstFrequency = kIdentityEmpty;
    std::int8_t firstSetting = kByteEmpty;
    std::uint32_t secondFrequency = kIdentityEmpty;
    std::int8_t secondSetting = kByteEmpty;
};

struct BthBody {
    std::array<std::uint16_t, 6> values{256, 256, 256, 256, 256, 256};
    std::array<char, 25> text{};
};

// Four code/value pairs: DBG commands, CPA and TSV replies. An unused pair is code 999, no value.
struct PairBody {
    std::array<std::int16_t, 4> codes{999, 999, 999, 999};
    std::array<std::int32_t, 4> values{kValueEmpty, kValueEmpty, kValueEmpty, kValueEmpty};
};

struct TpsBody {
    std::int16_t portNumber = 999;
    std::array<char, 25> text{};
};

struct MobBody {
    std::array<std::uint8_t, 3> deviceId{};
    std::uint8_t firstParameter = 255;
    std::uint8_t secondParameter = 255;
    std::uint8_t thirdParameter = 0;
    std::uint8_t thirdParameterFlag = 0;
    std::array<std::uint8_t, 20> data{};
    std::uint8_t dataCount = 0;
};

struct MrkBody {
    char direction = 0;
    std::int8_t firstValue = kByteEmpty;
    std::int16_t secondValue = -1;
    std::int16_t thirdValue = 0;
    std::int32_t latitude = kValueEmpty;   // millionths of a degree
    std::int32_t longitude = kValueEmpty;  // millionths of a degree
    std::array<char, 24> text{};
    std::int8_t lastValue = kByteEmpty;
};

struct CfgBody {
    std::array<std::uint32_t, 3> values{};
    std::array<char, 32> text{};
};

struct BauBody {
    std::int8_t portIndex = 127;
    std::int32_t baudRate = 0;
};

struct DesBody {
    std::uint8_t index = 0;
    std::array<char, 24> text{};
};

struct MblBody {
    std::uint32_t mmsi = 0;
    std::array<char, 21> name{};
};

// Long-range settings. Empty fields leave the values as they were, so this body is not cleared.
struct ClrBody {
    // These zeros are only the state before the first CLR; each CLR then overwrites just its
    // non-empty fields.
    std::uint8_t responseMode = 0;
    std::array<std::uint8_t, 10> replyFlags{};  // A, B, C, E, F, I, O, P, U, W
    std::uint8_t message27 = 0;
    std::uint16_t channelA = 0;
    std::uint16_t channelB = 0;
};

// ---- AtoN station sentences: one presence bit per field, bit 0 for the first ----------------

struct AarBody {
    // Bit 0 stands for the first field. A field whose bit is clear was not received, so its member
    // holds no received value and the bit must be tested before the value is used.
    std::uint16_t presence = 0;
    std::uint32_t identity = 0;
    std::array<std::uint8_t, 4> bytes1{};
    std::uint16_t word1 = 0;
    std::uint32_t long1 = 0;
    std::array<std::uint8_t, 3> bytes2{};
    std::uint16_t word2 = 0;
    std::uint32_t long2 = 0;
    char status = 0;
};

struct AceBody {
    std::uint16_t presence = 0;
    std::uint32_t identity = 0;
    std::uint8_t hexByte = 0;
    std::uint16_t word = 0;
    std::array<std::uint8_t, 3> bytes{};
    std::array<char, 34> name{};
    std::uint16_t referenceA = 0;  // dimensions in metres, as read
    std::uint16_t referenceB = 0;
    std::uint8_t referenceC = 0;
    std::uint8_t referenceD = 0;
    char status = 0;
};

struct AcfBody {
    std::uint16_t presence = 0;
    std::uint32_t identity = 0;
    std::uint8_t byte1 = 0;
    LatLon position;
    std::uint8_t byte2 = 0;
    std::array<std::uint16_t, 4> words{};
    std::array<std::uint8_t, 3> bytes{};
    char status = 0;
};

struct AfbBody {
    std::uint16_t presence = 0;
    std::uint32_t identity = 0;
    std::array<std::uint8_t, 4> bytes{};
    std::uint16_t word = 0;
    std::uint8_t byte = 0;
    char status = 0;
};

struct AfcBody {
    std::uint16_t presence = 0;
    std::uint32_t identity = 0;
    std::array<char, 17> text{};
};

struct AidBody {
    std::uint16_t presence = 0;
    std::uint32_t identity = 0;
    std::uint8_t byte = 0;
    std::uint32_t value = 0;
    char character = 0;
    char status = 0;
};

struct AkeBody {
    std::uint16_t presence = 0;
    std::uint32_t identity = 0;
    std::array<char, 33> firstText{};
    std::array<char, 33> secondText{};
    char status = 0;
};

struct ArwBody {
    std::uint16_t presence = 0;
    std::uint32_t identity = 0;
    std::array<std::uint8_t, 3> bytes{};
    std::array<std::uint16_t, 2> words{};
    char status = 0;
};

struct McrBody {
    std::uint16_t presence = 0;
    std::uint32_t identity = 0;
    std::array<char, 81> text{};
    char status = 0;
};

struct MprBody {
    std::uint16_t presence = 0;
    std::uint32_t identity = 0;
    std::array<std::uint8_t, 3> bytes{};
    std::array<std::uint16_t, 2> words{};
    std::array<char, 81> text{};
    char status = 0;
};

struct TspBody {
    std::uint16_t presence = 0;
    std::uint32_t identity = 0;
    std::array<std::uint8_t, 2> bytes1{};
    UtcTime time;
    std::array<std::uint16_t, 2> words1{};
    std::uint8_t byte2 = 0;
    std::uint16_t word2 = 0;
    std::uint8_t byte3 = 0;
    std::uint16_t word3 = 0;
    std::uint8_t byte4 = 0;
    std::array<char, 2> characters{};
};

struct VerBody {
    std::uint16_t presence = 0;
    std::uint8_t totalSentences = 0;
    std::uint8_t sentenceNumber = 0;
    std::uint8_t sequenceId = 0;
    std::array<char, 2> deviceType{};
    std::array<char, 5> vendorId{};
    std::array<char, 15> uniqueId{};
    std::array<char, 32> serialNumber{};
    std::array<char, 32> modelCode{};
    std::array<char, 32> softwareRevision{};
    std::array<char, 32> hardwareRevision{};
};

// Every formatter's body. Each parser clears or rewrites its own member; the others keep what an
// earlier sentence left (no union: reading any member is always defined).
struct SentenceBody {
    // Every body has its own member, so the struct is as large as all bodies together; a member
    // for another formatter shows that formatter's last parse or its defaults.
    GgaBody gga;
    GllBody gll;
    GbsBody gbs;
    GsaBody gsa;
    GsvBody gsv;
    RmcBody rmc;
    VtgBody vtg;
    ZdaBody zda;
    DtmBody dtm;
    GrsBody grs;
    GstBody gst;
    HdtBody hdt;
    RotBody rot;
    VbwBody vbw;
    GnsBody gns;
    RmaBody rma;
    WplBody wpl;
    OsdBody osd;

    // The four formatters share this member, so only the latest of them is held.
    EncapsulatedBody encapsulated;  // VDM VDO ABM BBM
    TxtBody txt;
    AbkBody abk;
    AcaBody aca;
    AcsBody acs;
    SsdBody ssd;
    VsdBody vsd;
    AckBody ack;
    AlrBody alr;
    SmgBody smg;
    QueryBody query;

    MidBody mid;
    BdyBody bdy;
    TstBody tst;
    FrqBody frq;
    BthBody bth;
    // DBG, CPA and TSV all write here, so only the latest of them is held.
    PairBody pairs;  // DBG CPA TSV
    TpsBody tps;
    MobBody mob;
    MrkBody mrk;
    CfgBody cfg;
    BauBody bau;
    DesBody des;
    MblBody mbl;
    ClrBody clr;

    AarBody aar;
    AceBody ace;
    AcfBody acf;
    AfbBody afb;
    AfcBody afc;
    AidBody aid;
    AkeBody ake;
    ArwBody arw;
    McrBody mcr;
    MprBody mpr;
    TspBody tsp;
    VerBody ver;
};

struct NmeaSentence {
    char start = 0;                     // '$' parametric, '!' encapsulated
    std::array<char, 3> talker{};       // two letters, or "P" for a proprietary sentence
    std::array<char, 4> formatter{};    // three letters, or "Q" for a query
    char direction = 0;                 // letter after $PVXQ, else 0
    SentenceFamily family = SentenceFamily::None;
    // Each parse rewrites just the member of its formatter; `family` and the formatter tell which
    // member is current.
    SentenceBody body;

    std::string_view talkerText() const { return textOf(talker); }
    std::string_view formatterText() const { return textOf(formatter); }
    // Reads only up to the first NUL, so a one- or two-letter formatter packs exactly as
    // FormatterKey does. A letter an earlier, longer formatter left behind the NUL is never taken
    // in: "Q" followed by NUL gives 0x51 whatever formatter[2] holds.
    std::uint32_t formatterKey() const {
        const auto c0 = static_cast<unsigned char>(formatter[0]);
        const auto c1 = c0 != 0 ? static_cast<unsigned char>(formatter[1]) : 0U;
        const auto c2 = c1 != 0 ? static_cast<unsigned char>(formatter[2]) : 0U;
        return c2 != 0 ? (std::uint32_t{c0} << 16) | (c1 << 8) | c2 : c1 != 0 ? (std::uint32_t{c0} << 8) | c1 : c0;
    }
};

// Keeps the whole sentence copyable by plain assignment or byte copy; any member with a
// non-trivial copy, such as a std::string, breaks the build here.
static_assert(std::is_trivially_copyable_v<NmeaSentence>);
// Fails the build as soon as the AlrBody layout stops adding up to 68 bytes, for instance after a
// field is added or reordered.
static_assert(sizeof(AlrBody) == 68);

}  // namespace corvane
