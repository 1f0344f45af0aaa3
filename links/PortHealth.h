// Whether a sensor port's data can be trusted: valid sentences coming, silence, or bytes that
// never make a valid sentence (a converter at the wrong speed looks exactly like that).
#pragma once
#include <cstdint>
#include <string_view>

namespace corvane {

enum class PortDataState : std::uint8_t {
    Healthy,      // a valid sentence came within the quiet limit (or the link has just opened)
    NoData,       // nothing at all for the quiet limit
    NoValidData,  // bytes keep coming, but no checksum-valid sentence for the quiet limit
};

struct PortDataReport {
    PortDataState state = PortDataState::Healthy;
    std::int64_t silentSeconds = 0;  // NoData: whole seconds since the last byte (or the opening)
};

// Times are milliseconds on any steady scale the caller keeps (the viewer's clock).
class PortHealth {
public:
    static constexpr std::int64_t kQuietMs = 10000;

    // The link opened: silence and junk count from now.
    void opened(std::int64_t nowMs);
    // Bytes arrived (any bytes, valid or not).
    void bytesArrived(std::int64_t nowMs);
    // A complete received line; counts as data when it holds a sentence with a valid checksum.
    void lineArrived(std::string_view line, std::int64_t nowMs);
    [[nodiscard]] PortDataReport report(std::int64_t nowMs) const;
    // When the last valid sentence came; -1 when none came since the program started.
    [[nodiscard]] std::int64_t lastValidMs() const { return lastValidEver_; }

    // True for a line holding a sentence ('$' or '!') whose checksum is right.
    [[nodiscard]] static bool validSentence(std::string_view line);

private:
    std::int64_t openedMs_ = 0;
    std::int64_t lastBytesMs_ = -1;   // since the opening
    std::int64_t lastValidMs_ = -1;   // since the opening
    std::int64_t lastValidEver_ = -1;
};

}  // namespace corvane
