// Fuzz target: any file as the simulator's state file. A file that reads must write back to a
// text that reads again to the same configuration.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "SimConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvane::sim;
    const StateReadResult first = parseState(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!first.config) {
        if (first.error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    const std::string written = formatState(*first.config);
    const StateReadResult again = parseState(written);
    if (!again.config || formatState(*again.config) != written) std::abort();
    return 0;
}
