// What the simulated transponder answers to a received line, and how commands change its state.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "SimConfig.h"
#include "SimNmea.h"

namespace corvane::sim {

class SimProtocol {
public:
    SimProtocol(TransponderConfig& state, SentenceIo& sentences) : config(state), io(sentences) {}

    struct Result {
        std::vector<std::string> replies;      // complete lines with CR LF
        bool configChanged = false;            // the state file should be written
        std::optional<int> newLineSpeed;       // switch the USB line to this speed after the replies
    };

    // A faulty device for tests: queries of these formatters ("SSD", "CPA", ...) get no reply, and
    // "commands" makes every configuration command be ignored (queries are still answered).
    std::vector<std::string> unanswered;

    // One received line (CR LF included). `nowMs` is a monotonic clock in milliseconds.
    Result handleLine(std::string_view line, std::int64_t nowMs);

    // "$PVXQ,R,TXT,101,Tx silent" while the transmitter is silent, else empty.
    [[nodiscard]] std::string txSilentReport() const;
    [[nodiscard]] std::vector<std::string> productInfo() const;  // reply to TST command 17
    [[nodiscard]] std::vector<std::string> deviceData() const;   // reply to TST command 16

private:
    void query(std::string_view requested, Result& out) const;
    void applyPairs(const NmeaSentence& s, Result& out);
    bool fallback(std::string_view line, Result& out, std::int64_t nowMs);
    void takeMobEntry(std::uint32_t mmsi, const std::string& name, std::int64_t nowMs, Result& out);
    [[nodiscard]] std::string text(const std::string& body) const { return io.checksummed(body); }

    TransponderConfig& config;
    SentenceIo& io;
    std::int64_t lastMobCommandMs = -1000000;
};

}  // namespace corvane::sim
