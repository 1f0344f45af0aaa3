// One target symbol (31 x 31 pixels): shape by kind, hull rotated by heading, COG line, fills,
// dangerous ring, lost cross and selection brackets.
#pragma once

#include "DisplayPalette.h"

#include <QPainter>
#include <QPoint>

#include <array>
#include <cstdint>

namespace corvane {

enum class SymbolFlag : std::size_t {
    OwnShip = 0,
    OwnShipNoFix,
    RealAton,
    VirtualAton,
    SartMob,
    BaseStation,
    SarAircraft,
    Selected,
    Friend,
    Dangerous,
    Lost,
    AtonOffPosition,   // carried, not drawn
    Extra,
};
inline constexpr std::size_t kSymbolFlagCount = 13;
inline constexpr int kSymbolSize = 31;

struct ShipSymbolState {
    float viewRotation = 0;   // the chart is always north-up: 0
    float heading = 0;
    float cog = 360;
    std::array<std::uint8_t, kSymbolFlagCount> flags{};

    bool flag(SymbolFlag f) const { return flags[static_cast<std::size_t>(f)] != 0; }
    void setFlag(SymbolFlag f, bool on) { flags[static_cast<std::size_t>(f)] = on ? 1 : 0; }
};

// Target kinds of the target table: 0 base station, 1 SAR aircraft, 2 AtoN, 3/4 vessels, 5/6 SART/MOB.
// Builds the kind flags of a symbol from a target's kind and AtoN flag byte (virtual bit 0x40,
// off-position bit 0x01).
void setKindFlags(ShipSymbolState& state, int targetKind, std::uint8_t atonFlags);

// Paints the symbol with its 31 x 31 box at topLeft. mobBrackets draws the selection brackets of the
// MOB list (alert colour, strokes meeting at the corners).
void PaintShipSymbol(QPainter& p, QPoint topLeft, const ShipSymbolState& s, const DisplayPalette& palette,
                     bool mobBrackets = false);

}  // namespace corvane
