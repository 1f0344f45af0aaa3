// Palette entries 6..47 are fixed (the day palette); 0..5 follow the system colours at start-up.
#include "DisplayPalette.h"


namespace corvane {
namespace {

// One entry per palette index, each in COLORREF byte order and read through fromColorRef; the
// array has exactly kPaletteSize entries, so the constructor loop covers every colour.
constexpr std::array<std::uint32_t, kPaletteSize> kFixed{
    0xFFFFFF, 0x000000, 0x800000, 0x808080, 0x000000, 0x800000,   // stand-ins until ApplyPalette
    0x000000, 0x0000FF, 0x00FF00, 0xFF0000, 0x008000, 0xFFFFFF, 0x808080, 0xC0C0C0, 0xECECEC, 0x00FFFF,
    0xF0FBFF, 0x800080, 0x800000, 0x000080, 0xF0CAA6, 0x0080FF, 0x8000FF, 0xFF00FF, 0xFFFF00, 0xE9E0A7,
    0x7BC5CC, 0x7B797B, 0x0000FF, 0x505050, 0xFF0000, 0x961E1E, 0x646464, 0x3C003C, 0x808080, 0x382DA6,
    0x0000FF, 0xFF00FF, 0x0000FF, 0xEE82EE, 0xC0C0C0, 0x6C5AEE, 0x00FF00, 0x649641, 0x0000FF, 0x0000FF,
    0x00FF00, 0xECECEC,
};

}  // namespace

QColor DisplayPalette::fromColorRef(std::uint32_t ref) {
    // The low byte is red and bits 16 to 23 are blue, and bits 24 to 31 are dropped, so 0x00FF0000
    // becomes (0, 0, 255).
    return QColor(static_cast<int>(ref & 0xFF), static_cast<int>((ref >> 8) & 0xFF), static_cast<int>((ref >> 16) & 0xFF));
}

DisplayPalette::DisplayPalette() {
    for (std::size_t i = 0; i < colours_.size(); ++i) colours_[i] = fromColorRef(kFixed[i]);
}

void DisplayPalette::ApplyPalette(const QPalette& system) {
    // Only indices 0 to 5 change here, and entries from 6 up keep their constructor colours, so
    // calling this again rereads just these six from the given palette.
    colours_[0] = system.color(QPalette::Active, QPalette::Window);
    colours_[1] = system.color(QPalette::Active, QPalette::Shadow);
    colours_[2] = system.color(QPalette::Active, QPalette::Highlight);
    colours_[3] = system.color(QPalette::Inactive, QPalette::Highlight);
    colours_[4] = system.color(QPalette::Active, QPalette::WindowText);
    colours_[5] = system.color(QPalette::Active, QPalette::Highlight);
}

}  // namespace corvane
