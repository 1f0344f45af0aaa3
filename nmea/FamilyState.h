// Family state records: the latest values of every formatter of a family, with validity flags.
// They start zeroed; the time, position and course valid flags follow the latest sentence that
// carries them (set or cleared on every copy); the other valid flags are set when their test holds. They are also the source of
// outgoing sentences.
#pragma once
#include <array>
#include <cstdint>
#include <type_traits>

#include "NmeaSentence.h"

namespace corvane {

// Talker codes stored as the first value of every family state record.
enum TalkerCodeValue : std::uint8_t { kTalkerOther = 0, kTalkerGP = 1, kTalkerGL = 2, kTalkerGN = 3, kTalkerLC = 4, kTalkerIN = 6 };

struct GnssState {
    std::uint8_t talkerCode = 0;
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    std::uint8_t second = 0;
    std::uint8_t hundredths = 0;
    float latitude = 0.0F;
    float longitude = 0.0F;
    std::uint8_t fixQuality = 0;
    std::uint8_t selectionMode = 0;
    std::uint8_t fixMode = 0;
    float height = 0.0F;
    std::uint16_t year = 0;
    std::uint8_t month = 0;
    std::uint8_t day = 0;
    char modeIndicator = 0;
    char status = 0;
    float courseTrue = 0.0F;
    float courseMagnetic = 0.0F;
    float speedKnots = 0.0F;
    float speedKmh = 0.0F;
    std::uint8_t satellitesUsed = 0;
    std::uint8_t ggaReceived = 0;  // the reader clears it after use
    std::array<std::uint8_t, 12> usedSatelliteIds{};
    float pdop = 0.0F;
    float hdop = 0.0F;
    float vdop = 0.0F;
    std::uint8_t satellitesInView = 0;
    std::uint8_t sentenceCount = 0;
    std::uint8_t sentenceNumber = 0;
    std::uint8_t blockCount = 0;
    std::array<std::uint8_t, 4> satelliteIds{};
    std::array<std::uint8_t, 4> elevations{};
    std::array<std::int16_t, 4> azimuths{};
    std::array<std::uint8_t, 4> snr{};
    float errorLatitude = 0.0F;
    float errorLongitude = 0.0F;
    float errorAltitude = 0.0F;
    std::uint8_t failedSatellite = 0;
    float probability = 0.0F;
    float bias = 0.0F;
    float biasDeviation = 0.0F;
    std::uint8_t timeValid = 0;
    std::uint8_t timeUpdated = 0;
    std::uint8_t positionValid = 0;
    std::uint8_t courseValid = 0;
    std::uint8_t gbsValid = 0;
    std::uint8_t gbsUpdated = 0;
    // Datum fields: the viewer only (the configuration program copies nothing from DTM).
    std::array<char, 4> localDatum{};
    char subdivision = 0;
    float latitudeOffset = 0.0F;
    float longitudeOffset = 0.0F;
    float altitudeOffset = 0.0F;
    std::array<char, 4> referenceDatum{};
    std::uint8_t dtmReceived = 0;
    std::array<char, 4> lastFormatter{};
};

struct HeadingState {
    std::uint8_t talkerCode = 0;
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    std::uint8_t second = 0;
    float latitude = 0.0F;
    float longitude = 0.0F;
    std::array<char, 2> modeIndicator{};
    std::array<char, 2> satellitesInUse{};
    float hdop = 0.0F;
    float altitude = 0.0F;
    float geoidalSeparation = 0.0F;
    float differentialAge = 0.0F;
    float stationId = 0.0F;
    float headingTrue = 0.0F;
    std::uint8_t headingValid = 0;
    float rateOfTurn = 0.0F;
    float waterLongitudinal = 0.0F;
    float waterTransverse = 0.0F;
    char waterStatus = 0;  // ROT writes its status here too
    float groundLongitudinal = 0.0F;
    float groundTransverse = 0.0F;
    char groundStatus = 0;
};

struct TransponderState {
    std::uint8_t talkerCode = 0;
    std::uint8_t textTotal = 0;
    std::uint8_t textNumber = 0;
    std::uint8_t textId = 0;
    std::array<char, 62> text{};
    std::uint32_t mmsi = 0;  // ABK MMSI, ACS originator, ABM destination
    float ackMessageId = 0.0F;
    std::uint8_t ackSequenceNumber = 0;
    std::uint8_t ackType = 0;
    std::uint8_t channelSequenceNumber = 0;  // ACA and ACS
    float northEastLatitude = 0.0F;
    float northEastLongitude = 0.0F;
    float southWestLatitude = 0.0F;
    float southWestLongitude = 0.0F;
    std::uint8_t transitionZone = 0;
    std::uint16_t channelA = 0;
    std::uint8_t bandwidthA = 0;
    std::uint16_t channelB = 0;
    std::uint8_t bandwidthB = 0;
    std::uint8_t txRxMode = 0;
    std::uint8_t powerLevel = 0;
    char informationSource = 0;
    std::uint8_t inUse = 0;
    // Shared by ACA (in-use change), ACS (UTC) and the VSD ETA: read right after the sentence.
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    std::uint8_t second = 0;
    std::uint8_t hundredths = 0;
    std::uint8_t day = 0;
    std::uint8_t month = 0;
    std::uint16_t year = 0;
    std::uint8_t acaValid = 0;
    std::uint8_t acsValid = 0;
    std::array<char, 8> callSign{};
    std::uint8_t callSignValid = 0;
    std::array<char, 21> name{};
    std::uint8_t nameValid = 0;
    std::uint16_t referenceA = 0;
    std::uint16_t referenceB = 0;
    std::uint8_t referenceC = 0;
    std::uint8_t referenceD = 0;
    std::uint8_t dimensionsValid = 0;
    std::uint8_t dte = 0;
    std::uint8_t dteValid = 0;
    std::array<char, 3> sourceId{};
    std::uint16_t shipType = 0;
    std::uint8_t shipTypeValid = 0;
    float draught = 0.0F;
    std::uint8_t draughtValid = 0;
    std::uint16_t personsOnBoard = 0;
    std::uint8_t personsValid = 0;
    std::array<char, 21> destination{};
    std::uint8_t destinationValid = 0;
    std::uint8_t etaValid = 0;
    std::uint8_t navigationalStatus = 0;
    std::uint8_t navigationalStatusValid = 0;
    std::uint8_t regionalFlags = 0;
    std::uint8_t fragmentCount = 0;
    std::uint8_t fragmentNumber = 0;
    std::uint8_t sequenceId = 0;
    std::uint8_t fillBits = 0;
    std::array<char, kMaxPayloadChars + 1> payload{};
    char channel = 0;  // for VDO an empty channel is stored as 'x'
    std::uint8_t messageId = 0;
    std::uint16_t alarmId = 0;
    std::uint8_t alarmIdValid = 0;
    AlrBody alarm{};
    std::uint8_t ssdReceived = 0;  // configuration program: the ship data page clears it
    std::uint8_t vsdReceived = 0;  // configuration program: the voyage page clears it
};

struct DeviceState {
    std::uint32_t ownMmsi = 0;
    std::uint8_t ownMmsiValid = 0;
    std::uint32_t ownImo = 0;
    std::uint8_t ownImoValid = 0;
    std::uint32_t bdyIdentity = 0;
    std::array<char, 21> bdyFirstText{};
    std::array<char, 21> bdySecondText{};
    std::uint8_t bdyFirstFlag = 0;
    std::uint8_t bdySecondFlag = 0;
    std::uint8_t bdyValid = 0;
    std::uint32_t tstFirstValue = 0;
    std::uint8_t tstFirstValueValid = 0;
    std::uint8_t tstSecondValue = 0;
    char tstFirstLetter = 0;
    char tstSecondLetter = 0;
    std::uint8_t tstSecondLetterValid = 0;
    std::int16_t tstCommandCode = 0;
    std::uint8_t tstCommandCodeValid = 0;
    std::array<std::uint32_t, 2> frequencies{};
    std::array<std::uint8_t, 2> frequencySettings{};
    std::array<std::uint8_t, 2> frequencyValid{};
    std::array<std::uint16_t, 6> bthValues{};
    std::uint8_t bthValuesValid = 0;
    std::array<char, 25> bthText{};
    std::uint8_t bthTextValid = 0;
    std::array<std::int16_t, 4> codes{};
    std::array<std::int32_t, 4> values{};
    std::array<std::uint8_t, 4> pairValid{};
    char pairDirection = 0;  // direction letter of the last pair sentence; a DBG build uses it once
    std::int16_t tpsPortNumber = 0;
    std::uint8_t tpsPortValid = 0;
    std::array<char, 25> tpsText{};
    std::array<std::uint8_t, 3> mobDeviceId{};
    std::uint8_t mobFirstParameter = 0;
    std::uint8_t mobSecondParameter = 0;
    std::uint8_t mobThirdParameter = 0;
    std::uint8_t mobThirdParameterFlag = 0;
    std::array<std::uint8_t, 20> mobData{};
    std::uint8_t mobDataCount = 0;
    MrkBody mrk{};
    std::uint8_t mrkValid = 0;
    char cfgDirection = 0;
    std::array<std::uint32_t, 3> cfgValues{};
    std::array<char, 32> cfgText{};
    std::uint8_t cfgValid = 0;
    // Configuration program only.
    ClrBody clr{};
    std::uint8_t clrValid = 0;
    DesBody des{};
    std::uint8_t desValid = 0;
    MblBody mbl{};
    std::uint8_t mblValid = 0;
};

// AtoN station sentences (viewer only): nothing reads it beyond the copy.
struct AtonState {
    AarBody aar{};
    AceBody ace{};
    AcfBody acf{};
    AfbBody afb{};
    AfcBody afc{};
    AidBody aid{};
    AkeBody ake{};
    ArwBody arw{};
    McrBody mcr{};
    MprBody mpr{};
    TspBody tsp{};
    VerBody ver{};
    std::uint32_t identity = 0;   // of the last sentence (all but VER)
    char status = 0;              // of the last sentence
    std::uint16_t presence = 0;   // of the last sentence
};

static_assert(std::is_trivially_copyable_v<GnssState> && std::is_trivially_copyable_v<TransponderState> &&
              std::is_trivially_copyable_v<DeviceState>);

}  // namespace corvane
