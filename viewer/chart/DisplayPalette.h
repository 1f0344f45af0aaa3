// The 48-colour display palette of the chart and the viewer's windows, addressed by role.
#pragma once

#include <QColor>
#include <QPalette>

#include <array>
#include <cstdint>

namespace corvane {

enum class PaletteRole : int {
    Window = 0, WindowFrame, Caption, InactiveCaption, GridText, Highlight,
    Line = 6, Alert, Lime, Accent, Green, White, Gray, Silver, GridBackground, Ring, Cream, Purple,
    Navy, Maroon, SkyBlue, Track, Rose, Fuchsia, Aqua,
    Sea = 25, Land, Coast,
    Geo0 = 28, Geo1, Geo2, Geo3, Geo4, Geo5, Geo6,
    Marker = 35, MarkerHighlight, RouteLine, Waypoint,
    FriendFill = 39, OwnShipFill, DangerousFill, TargetFill, Trail, SartFill, Spare45, Spare46, Dialog,
};

inline constexpr int kPaletteSize = 48;

class DisplayPalette {
public:
    DisplayPalette();   // fixed colours; the six interface colours from the application's palette

    // Fills the palette: entries 0 to 5 from the system colours of the given palette.
    void ApplyPalette(const QPalette& system);

    const QColor& operator[](PaletteRole role) const { return colours_[static_cast<std::size_t>(role)]; }
    const QColor& at(int index) const { return colours_[static_cast<std::size_t>(index < 0 || index >= kPaletteSize ? 0 : index)]; }

    // A Windows COLORREF (0x00BBGGRR) as a colour.
    static QColor fromColorRef(std::uint32_t ref);

private:
    std::array<QColor, kPaletteSize> colours_;
};

}  // namespace corvane
