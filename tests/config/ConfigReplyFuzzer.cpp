// Fuzz target: received lines through the configuration program's intake, page handlers and
// device-data reader. Lines are cut at LF as the receive handler does.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "PageRules.h"
#include "DeviceData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvane;
    SentenceLayer layer(Variant::Config);
    config::ConfigPages pages;
    config::DeviceData device;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    while (!input.empty()) {
        const auto nl = input.find('\n');
        std::string line(input.substr(0, nl));
        input.remove_prefix(nl == std::string_view::npos ? input.size() : nl + 1);
        if (line.size() > 82) continue;
        line += "\r\n";
        if (ProcessSentence(layer, line, nullptr)) config::ApplyReply(pages, layer);
        const unsigned items = config::ReadDeviceDataLine(device, line);
        config::ApplyDeviceData(pages, device, items);
    }
    for (int p = 0; p < config::kPageCount; ++p) config::PlanConfig(static_cast<config::Page>(p), pages, layer);
    return 0;
}
