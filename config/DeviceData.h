// The transponder's identity and device data, read from the text lines of its TST replies.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace corvane::config {

// Inland vessel dimensions, tenths of a metre.
struct InlandDimensionsTenths {
    int length = 0;
    int beam = 0;
    int internalB = 0;
    int internalC = 0;
    int externalB = 0;
    int externalC = 0;
    bool operator==(const InlandDimensionsTenths&) const = default;
};

struct DeviceData {
    std::uint32_t ownMmsi = 0;
    std::uint32_t ownImo = 0;
    std::array<char, 16> serialNumber{};   // at most 15 characters
    std::array<char, 25> firmware{};       // at most 24 characters
    std::array<char, 25> firmwareDetail{}; // the second firmware text
    std::uint8_t inlandMode = 0;
    int deviceInstance = -1;               // NMEA 2000 device instance; -1 not received
    InlandDimensionsTenths inland{};
    bool inlandReceived = false;
    bool firmwareReceived = false;
    bool serialReceived = false;
    bool mmsiReceived = false;
    bool imoReceived = false;
};

// What one line changed.
enum DeviceDataItem : unsigned {
    kItemNone = 0,
    kItemMmsi = 1U << 0,
    kItemImo = 1U << 1,
    kItemFirmware = 1U << 2,
    kItemFirmwareDetail = 1U << 3,
    kItemSerial = 1U << 4,
    kItemInlandMode = 1U << 5,
    kItemInstance = 1U << 6,
    kItemInlandDimensions = 1U << 7,
};

// Reads one received line (CR LF may be included). Items whose text is malformed, too long for
// its field or holds characters other than printable ASCII are ignored, never stored in part.
// A line that is a checksummed sentence ("$PVXQ,R,TXT,S/N:(A1)*hh") is read without its checksum.
unsigned ReadDeviceDataLine(DeviceData& data, std::string_view line);

// Parses a decimal text of at most `maxDigits` digits (nothing else); false otherwise.
bool ParseDecimal(std::string_view text, std::uint32_t& out, std::size_t maxDigits = 9);
// A length in metres as typed or sent ("25.5", "025.0"): tenths, rounded half up, 0 to 8000.
bool ParseTenths(std::string_view text, int& tenths, int maxTenths = 8000);

}  // namespace corvane::config
