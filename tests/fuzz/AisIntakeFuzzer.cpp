// Fuzz target: the whole intake, lines -> ProcessSentence -> decoder -> target table, then the
// geometry of every slot and ageing.
//
// Input: byte 0 selects the program (even viewer, odd configuration program); the rest is a feed,
// cut into lines at LF. Each line gets CR LF as the line assembly delivers it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "AisIntake.h"
#include "SentenceLayer.h"
#include "TargetGeometry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvane;
    if (size < 1) return 0;
    const Variant variant = (data[0] & 1) != 0 ? Variant::Config : Variant::Viewer;
    auto layer = std::make_unique<SentenceLayer>(variant);
    auto table = std::make_unique<TargetTable>(variant);
    initTargetTable(*table, {});
    AisIntake intake(*table, variant);
    std::string_view feed(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string line;
    std::uint32_t now = 1000;
    while (!feed.empty()) {
        const auto eol = feed.find('\n');
        line.assign(feed.substr(0, eol));
        line.append("\r\n");
        feed.remove_prefix(eol == std::string_view::npos ? feed.size() : eol + 1);
        intake.setNow({.seconds = now, .date = {2026, 12, 13}, .time = {1, 2, 3}});
        ProcessSentence(*layer, line, &intake);
        if (intake.lastSlot() > 0) table->slots[static_cast<std::size_t>(intake.lastSlot())].lastUpdateTime = now;
        now += 600;
    }
    const TargetRecord& own = table->own();
    for (std::size_t i = 1; i < table->count; ++i) updateTargetGeometry(*table, i, own.longitude, own.latitude, own.cog);
    // Ageing: the first targets gone an hour are removed (each removal renumbers the later slots
    // and builds the lookup again; more of them take the same path at the cost of a table each).
    for (int aged = 0; aged < 3 && ageTargets(*table, now + 7200) >= 0; ++aged) {
    }
    return 0;
}
