// Alert texts, in-box and event file lines of the safety related messages.
#include "SafetyMessages.h"

#include <cstdio>
#include <deque>
#include <fstream>
#include <system_error>
#include <vector>

#include "ListFile.h"

namespace corvane {
namespace {

using namespace layouts;
// Where safetyMessageOf reads the destination MMSI of a message 12 and the texts of messages 12
// and 14.
constexpr FieldRef kAddressedDestination = fieldRef(kAddressedSafety, kAsDestination, FieldOp::Mmsi);
constexpr FieldRef kAddressedText = fieldRef(kAddressedSafety, kAsText, FieldOp::TextToEnd);
constexpr FieldRef kBroadcastText = fieldRef(kBroadcastSafety, kBsfText, FieldOp::TextToEnd);

// At most n bytes, never ending inside a UTF-8 character.
std::string cut(std::string_view text, std::size_t n) {
    // Only a longer text is cut: n steps back over UTF-8 continuation bytes (10xxxxxx) to a
    // character's first byte. For "aÄ" (61 C3 84) and n = 2, text[2] is 0x84, so n becomes 1 and
    // "a" is returned.
    if (text.size() <= n) return std::string(text);
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0U) == 0x80U) --n;
    return std::string(text.substr(0, n));
}

}  // namespace

std::optional<SafetyMessage> safetyMessageOf(const DecodedMessage& m) {
    SafetyMessage s;
    s.type = m.type();
    s.source = m.mmsi();
    if (s.type == 12) {
        s.destination = m.unsignedAt(kAddressedDestination);
        s.text = std::string(trimTrailingAt(m.textAt(kAddressedText)));
    } else if (s.type == 14) {
        s.text = std::string(trimTrailingAt(m.textAt(kBroadcastText)));
    } else {
        return std::nullopt;
    }
    return s;
}

std::string safetyAlertText(const SafetyMessage& message, std::string_view senderName, const SafetyLabels& labels) {
    // Holds the sender part of the From line: the MMSI as nine digits with leading zeros, or at
    // most the first 40 bytes of the name.
    char buf[64];
    if (senderName.empty()) {
        std::snprintf(buf, sizeof buf, "%09u", message.source);
    } else {
        std::snprintf(buf, sizeof buf, "%.*s", static_cast<int>(std::min<std::size_t>(senderName.size(), 40)),
                      senderName.data());
    }
    // The lengths were set for the English labels; another language's labels move them by the
    // difference, so the sender and the text keep their room.
    const SafetyLabels english;
    // Shifts a limit set for an English label of englishLength bytes to a label of length bytes.
    // The English labels give the limit itself; a 5-byte From label gives 21 - 6 + 5 = 20.
    auto room = [](std::size_t limit, std::size_t englishLength, std::size_t length) {
        return limit - englishLength + length;
    };
    const std::size_t fromExtra = labels.from.size();
    const std::size_t labelsExtra = labels.from.size() + labels.message.size();
    const std::size_t englishLabels = english.from.size() + english.message.size();
    // The From line keeps its line end: at most 21 characters and "\n".
    std::string text = cut(labels.from + buf, room(21, english.from.size(), fromExtra)) + "\n";
    if (message.type == 12) {
        // The three lines are cut again together, to 100 bytes with the English labels, so a long
        // text loses its end and its final line end.
        std::snprintf(buf, sizeof buf, "%09u\n", message.destination);
        text += labels.to + buf;
        text += labels.message + cut(message.text, 100) + "\n";
        return cut(text, room(100, englishLabels + english.to.size(), labelsExtra + labels.to.size()));
    }
    text += labels.message + cut(message.text, 100) + "\n";
    // Message 14 has no To line and gets 122 bytes in all with the English labels.
    return cut(text, room(122, englishLabels, labelsExtra));
}

std::string safetyEventLine(const SafetyEvent& e) {
    const std::string name = listTextField(e.name, 20);
    const std::string text = withoutLineEnds(e.text);
    // The extra 128 bytes are for the numeric fields, the seven commas and the line end. The text
    // follows the seventh comma, which is where load takes it back from.
    std::vector<char> buf(name.size() + text.size() + 128);
    std::snprintf(buf.data(), buf.size(), "%02d,%09u,%s,%f,%f,%04d/%02d/%02d,%02d:%02d:%02d,%s\n", e.kind, e.mmsi,
                  name.c_str(), e.latitude, e.longitude, e.date.year, e.date.month, e.date.day, e.time.hour,
                  e.time.minute, e.time.second, text.c_str());
    return std::string(buf.data());
}

std::int64_t secondsOf(const ReportDate& date, const ReportTime& time) {
    if (date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31) {
        return 0;
    }
    // Days from the civil date (proleptic Gregorian calendar).
    const std::int64_t y = static_cast<std::int64_t>(date.year) - (date.month <= 2 ? 1 : 0);
    // Traced for 1 January 1970: y = 1969, era = 4, yoe = 369, doy = 306, doe = 135080, days =
    // 584388 + 135080 - 719468 = 0. Years are counted from March, so January and February belong
    // to the year before.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t m = date.month;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const std::int64_t days = era * 146097 + doe - 719468;
    return days * 86400 + time.hour * 3600 + time.minute * 60 + time.second;
}

bool SafetyInbox::add(std::uint32_t mmsi, std::string_view text, const ReportDate& date, const ReportTime& time) {
    InboxEntry incoming;
    incoming.mmsi = mmsi;
    assignText(incoming.text, text);
    incoming.date = date;
    incoming.time = time;
    const std::int64_t now = secondsOf(date, time);
    // Only the first match in newest-first order counts, and only when both times are known (not
    // 0) and the new one is no earlier than it and at most 1800 seconds later.
    for (std::size_t i = 0; i < count_; ++i) {
        const InboxEntry& e = entries_[i];
        const std::int64_t last = secondsOf(e.date, e.time);
        if (e.mmsi == mmsi && textOf(e.text) == textOf(incoming.text) && now != 0 && last != 0 && now >= last &&
            now - last <= kRepeatSeconds) {
            // The match keeps its count plus one and takes the new date and time. The entries
            // above it shift down and it goes to the top, so count_ is unchanged.
            incoming.repeats = e.repeats + 1;
            for (std::size_t j = i; j > 0; --j) {
                entries_[j] = entries_[j - 1];
            }
            entries_[0] = incoming;
            return false;
        }
    }
    // When full, count_ stays 20 and the shift overwrites the last entry, dropping the oldest. An
    // empty in-box gets count_ 1, and the loop does not run.
    if (count_ < kCapacity) {
        ++count_;
    }
    for (std::size_t i = count_ - 1; i > 0; --i) {
        entries_[i] = entries_[i - 1];
    }
    entries_[0] = incoming;
    return true;
}

int SafetyInbox::load(const std::filesystem::path& eventFile) {
    // Cleared first, so a file that cannot be read leaves the in-box empty.
    count_ = 0;
    // Only a regular file: a pipe in its place would hold the start until something wrote to it.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(eventFile, ec)) {
        return 0;
    }
    std::ifstream in(eventFile, std::ios::binary);
    if (!in) {
        return 0;
    }
    return load(in);
}

int SafetyInbox::load(std::istream& in) {
    count_ = 0;
    // The file grows for the life of the installation: read it line by line, never a line longer
    // than the limit into memory, and keep the newest texts.
    std::deque<InboxEntry> newest;
    std::string line;
    bool tooLong = false;
    auto take = [&]() {
        // A line of exactly kMaxLoadLine bytes is skipped as well, so the longest line taken is
        // 299 bytes.
        if (tooLong || line.size() >= kMaxLoadLine) {
            return;
        }
        std::string text = withoutLineEnds(line);
        const std::vector<std::string_view> f = splitFields(text);
        if (f.size() < 8) {
            return;
        }
        const std::string_view kind = f[0];
        // Lines whose kind holds neither "12" nor "14" are skipped, such as the "01"
        // position-report lines.
        if (kind.find("14") == std::string_view::npos && kind.find("12") == std::string_view::npos) {
            return;
        }
        // The message is everything after the seventh comma (it may hold commas itself).
        std::size_t at = 0;
        for (int i = 0; i < 7; ++i) {
            at = text.find(',', at) + 1;
        }
        InboxEntry e;
        e.mmsi = static_cast<std::uint32_t>(leadingNumber(f[1]));
        assignText(e.text, std::string_view(text).substr(at));
        unsigned y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
        const std::string date(f[5]);
        const std::string time(f[6]);
        if (std::sscanf(date.c_str(), "%4u/%2u/%2u", &y, &mo, &d) == 3) {
            e.date = {static_cast<std::uint16_t>(y), static_cast<std::uint8_t>(mo), static_cast<std::uint8_t>(d)};
        }
        if (std::sscanf(time.c_str(), "%2u:%2u:%2u", &h, &mi, &s) == 3) {
            e.time = {static_cast<std::uint8_t>(h), static_cast<std::uint8_t>(mi), static_cast<std::uint8_t>(s)};
        }
        newest.push_back(e);
        if (newest.size() > kCapacity) {
            newest.pop_front();
        }
    };
    char c = 0;
    while (in.get(c)) {
        if (c == '\n') {
            take();
            line.clear();
            tooLong = false;
        } else if (line.size() < kMaxLoadLine) {
            line.push_back(c);
        } else {
            tooLong = true;
        }
    }
    if (!line.empty()) {
        take();
    }
    // The entries are added again oldest first, so the newest ends on top and repeats within 30
    // minutes merge again. The count returned can be below the lines kept.
    for (const InboxEntry& e : newest) {
        add(e.mmsi, textOf(e.text), e.date, e.time);
    }
    return count();
}

}  // namespace corvane
