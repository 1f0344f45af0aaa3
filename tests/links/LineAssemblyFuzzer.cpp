// Fuzz target: any bytes from a port through the line assembly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "LineAssembler.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    corvane::LineAssembler assembler;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // the first byte picks the chunk size a port would deliver
    const std::size_t chunk = size == 0 ? 1 : 1 + data[0] % 97;
    for (std::size_t at = 0; at < bytes.size(); at += chunk) {
        assembler.feed(bytes.substr(at, chunk), [](const corvane::AssembledLine& l) {
            if (l.text.size() > corvane::LineAssembler::kMaxKept) std::abort();
            if (l.text.find_first_of(std::string_view("\0\r\n", 3)) != std::string_view::npos) std::abort();
            if (!l.sentence.empty() &&
                (l.sentence.size() != l.text.size() + 2 || l.sentence.size() > corvane::LineAssembler::kMaxSentence + 2 ||
                 !l.sentence.ends_with("\r\n")))
                std::abort();
        });
        if (assembler.pending() > corvane::LineAssembler::kMaxKept) std::abort();
    }
    return 0;
}
