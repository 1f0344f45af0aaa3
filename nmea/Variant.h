// Which program a shared core routine serves: the two programs differ in a few documented places.
#pragma once
#include <cstdint>

namespace corvane {

enum class Variant : std::uint8_t {
    Viewer,  // CorvaneAisViewer
    Config,  // CorvaneAISClassAConfig
};

}  // namespace corvane
