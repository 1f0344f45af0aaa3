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
constexpr FieldRef kAddressedDestination = fieldRef(kAddressedSafety, kAsDestination, FieldOp::Mmsi);
constexpr FieldRef kAddressedText = fieldRef(kAddressedSafety, kAsText, FieldOp::TextToEnd);
constexpr FieldRef kBroadcastText = fieldRef(kBroadcastSafety, kBsfText, FieldOp::TextToEnd);

std::string cut(std::string_view text, std::size_t n) { return std::string(text.substr(0, n)); }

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

std::string safetyAlertText(const SafetyMessage& message, std::string_view senderName) {
    char buf[64];
    if (senderName.empty()) {
        std::snprintf(buf, sizeof buf, "%09u", message.source);
    } else {
        std::snprintf(buf, sizeof buf, "%.*s", static_cast<int>(std::min<std::size_t>(senderName.size(), 40)),
                      senderName.data());
    }
    // The From line keeps its line end: at most 21 characters and "\n".
    std::string text = cut(std::string("From: ") + buf, 21) + "\n";
    if (message.type == 12) {
        std::snprintf(buf, sizeof buf, "To: %09u\n", message.destination);
        text += buf;
        text += "Message: " + cut(message.text, 100) + "\n";
        return cut(text, 100);
    }
    text += "Message: " + cut(message.text, 100) + "\n";
    return cut(text, 122);
}

std::string safetyEventLine(const SafetyEvent& e) {
    const std::string name = listTextField(e.name, 20);
    const std::string text = withoutLineEnds(e.text);
    std::vector<char> buf(name.size() + text.size() + 128);
    std::snprintf(buf.data(), buf.size(), "%02d,%09u,%s,%f,%f,%04d/%02d/%02d,%02d:%02d:%02d,%s\n", e.kind, e.mmsi,
                  name.c_str(), e.latitude, e.longitude, e.date.year, e.date.month, e.date.day, e.time.hour,
                  e.time.minute, e.time.second, text.c_str());
    return std::string(buf.data());
}

void SafetyInbox::add(std::uint32_t mmsi, std::string_view text, const ReportDate& date, const ReportTime& time) {
    if (count_ < kCapacity) {
        ++count_;
    }
    for (std::size_t i = count_ - 1; i > 0; --i) {
        entries_[i] = entries_[i - 1];
    }
    InboxEntry& e = entries_[0];
    e = InboxEntry{};
    e.mmsi = mmsi;
    assignText(e.text, text);
    e.date = date;
    e.time = time;
}

int SafetyInbox::load(const std::filesystem::path& eventFile) {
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
        if (tooLong || line.size() >= kMaxLoadLine) {
            return;
        }
        std::string text = withoutLineEnds(line);
        const std::vector<std::string_view> f = splitFields(text);
        if (f.size() < 8) {
            return;
        }
        const std::string_view kind = f[0];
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
    for (const InboxEntry& e : newest) {
        add(e.mmsi, textOf(e.text), e.date, e.time);
    }
    return count();
}

}  // namespace corvane
