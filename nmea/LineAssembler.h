// Cuts the bytes received from a port into lines: NUL and CR dropped, LF ends a line.
#pragma once
#include <array>
#include <cstddef>
#include <string_view>

namespace corvane {

// One completed line. `text` is the line without CR LF (what the message log shows). `sentence`
// is the same line followed by CR LF, ready for the sentence intake; it is empty when the line
// held more than kMaxSentence characters, which the receive path drops.
struct AssembledLine {
    std::string_view text;
    std::string_view sentence;
    bool truncated = false;  // the line was longer than the assembler keeps; `text` is its start
};

class LineAssembler {
public:
    // Longer lines are not handed on. A standard sentence holds 82 characters, but real
    // transponders send first fragments of 64 payload characters with a sequential id (84
    // characters); the sentence layer's line buffer takes up to 98 plus CR LF.
    static constexpr std::size_t kMaxSentence = 98;
    static constexpr std::size_t kMaxKept = 1024;    // a line without LF keeps at most this much

    // Feeds received bytes; calls `onLine(const AssembledLine&)` for every LF. The views stay
    // valid only during the call.
    template <class OnLine>
    void feed(std::string_view bytes, OnLine&& onLine) {
        for (const char c : bytes) {
            if (c == '\n') {
                onLine(finishLine());
                reset();
            } else if (c != '\0' && c != '\r') {
                append(c);
            }
        }
    }

    // Forgets the line under assembly (for instance when the port is closed).
    void reset() noexcept {
        length = 0;
        overflow = false;
    }
    [[nodiscard]] std::size_t pending() const noexcept { return length; }

private:
    void append(char c) noexcept;
    AssembledLine finishLine() noexcept;

    std::array<char, kMaxKept + 2> line{};  // room for CR LF behind a kept line
    std::size_t length = 0;
    bool overflow = false;  // characters beyond kMaxKept were seen and dropped
};

}  // namespace corvane
