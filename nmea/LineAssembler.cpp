// Line assembly of the receive path shared by both programs.
#include "LineAssembler.h"

namespace corvane {

void LineAssembler::append(char c) noexcept {
    // a line that never ends must not grow without limit: keep its start, count it as too long
    if (length >= kMaxKept) {
        overflow = true;
        return;
    }
    line[length++] = c;
}

AssembledLine LineAssembler::finishLine() noexcept {
    AssembledLine out;
    out.text = std::string_view(line.data(), length);
    out.truncated = overflow;
    if (!overflow && length <= kMaxSentence) {
        line[length] = '\r';
        line[length + 1] = '\n';
        out.sentence = std::string_view(line.data(), length + 2);
    }
    return out;
}

}  // namespace corvane
