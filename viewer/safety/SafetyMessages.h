// Safety related messages (AIS messages 12 and 14): alert texts, the in-box of the latest 20, and
// the safety event file AlarmList.txt. No toolkit: the windows and tests drive it.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

#include "TargetTable.h"

namespace corvane {

// The fields of a received message 12 or 14 that the handling needs.
struct SafetyMessage {
    int type = 14;                 // 12 addressed, 14 broadcast
    std::uint32_t source = 0;
    std::uint32_t destination = 0; // message 12 only
    std::string text;              // six-bit padding removed
};
// From a decoded message of type 12 or 14; nothing for any other type.
std::optional<SafetyMessage> safetyMessageOf(const DecodedMessage& message);

// The labels of the alert text in the language in use (UTF-8).
struct SafetyLabels {
    std::string from = "From: ";
    std::string to = "To: ";
    std::string message = "Message: ";
};
// "From: ..." (the sender's name when the MOB list knows it), "To: ..." for message 12, then
// "Message: ...". `senderName` empty: the MMSI is shown. The parts keep their lengths whatever the
// labels' language, and no cut splits a UTF-8 character.
std::string safetyAlertText(const SafetyMessage& message, std::string_view senderName, const SafetyLabels& labels = {});

// One line of the safety event file.
struct SafetyEvent {
    int kind = 14;            // 1 position report of a MOB/SART/EPIRB identity; 12, 14 safety texts
    std::uint32_t mmsi = 0;
    std::string name;         // from the MOB list, empty when not listed
    double latitude = 91.0;
    double longitude = 181.0;
    ReportDate date;
    ReportTime time;
    std::string text;
};
std::string safetyEventLine(const SafetyEvent& event);

struct InboxEntry {
    std::uint32_t mmsi = 0;
    // The whole text: a message 12 carries up to 156 six-bit characters, a message 14 up to 161.
    std::array<char, 162> text{};
    ReportDate date;  // of the latest reception
    ReportTime time;
    std::uint32_t repeats = 0;  // receptions of the same text from the same station after the first
};

// Seconds of a local date and time since 1970 as if it were UTC (for differences only); 0 when
// the date is not a date.
std::int64_t secondsOf(const ReportDate& date, const ReportTime& time);

// The newest 20 received texts, newest first. The same text from the same station again within
// 30 minutes of its last reception is counted on its entry, which moves to the top.
class SafetyInbox {
public:
    static constexpr std::size_t kCapacity = 20;
    static constexpr std::int64_t kRepeatSeconds = 30 * 60;
    // The longest event-file line taken when loading; longer lines are damaged and skipped.
    static constexpr std::size_t kMaxLoadLine = 300;

    // Returns false when the text was a repeat (counted, not new).
    bool add(std::uint32_t mmsi, std::string_view text, const ReportDate& date, const ReportTime& time);
    int count() const { return static_cast<int>(count_); }
    const InboxEntry& entry(int i) const { return entries_[i >= 0 && static_cast<std::size_t>(i) < count_ ? static_cast<std::size_t>(i) : 0]; }
    void clear() { count_ = 0; }
    // Fills the in-box from the event file with its newest safety texts. Returns the number taken.
    int load(const std::filesystem::path& eventFile);
    // The same from the event file's bytes as a stream.
    int load(std::istream& in);

private:
    std::array<InboxEntry, kCapacity> entries_{};
    std::size_t count_ = 0;
};

}  // namespace corvane
