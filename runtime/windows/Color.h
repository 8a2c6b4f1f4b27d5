// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Colour record, the fixed sixteen-colour palette and its conversions.
#include <array>
#include <cstdint>
#include <string_view>

struct t_RGBColor {
    uint8_t Alpha = 255;
    uint8_t Red = 0;
    uint8_t Green = 0;
    uint8_t Blue = 0;
    bool operator==(const t_RGBColor&) const = default;

    // As one 32-bit value: byte 0 alpha, byte 1 red, byte 2 green, byte 3 blue.
    constexpr uint32_t packed() const {
        return uint32_t(Alpha) | uint32_t(Red) << 8 | uint32_t(Green) << 16 | uint32_t(Blue) << 24;
    }
};

inline constexpr std::array<uint8_t, 16> PaletteRed = {0x00, 0xFF, 0x00, 0xFF, 0x00, 0x54, 0x00, 0x00,
                                                       0x80, 0xFF, 0xA8, 0xFF, 0x00, 0xFF, 0x00, 0xFF};
inline constexpr std::array<uint8_t, 16> PaletteGreen = {0x00, 0x00, 0x00, 0x00, 0x80, 0x54, 0x00, 0x80,
                                                         0x40, 0x80, 0xA8, 0x80, 0xFF, 0xFF, 0xFF, 0xFF};
inline constexpr std::array<uint8_t, 16> PaletteBlue = {0x00, 0x00, 0x80, 0xFF, 0x00, 0x54, 0xFF, 0xFF,
                                                        0x00, 0x00, 0xA8, 0x80, 0x00, 0x00, 0xFF, 0xFF};

// The user-visible colour names, in palette order (UTF-8).
inline constexpr std::array<std::string_view, 16> PaletteNames = {
    "Schwarz", "Rot",    "Dunkelblau", "Magenta", "Dunkelgrün", "Dunkelgrau", "Blau", "Hellblau",
    "Braun",   "Orange", "Grau",       "Rosa",    "Grün",       "Gelb",       "Cyan", "Weiß"};

// Opaque palette colour; indices outside 0..15 give opaque black.
constexpr t_RGBColor t_PaletteColor(int64_t index) {
    if (index < 0 || index > 15) return t_RGBColor{255, 0, 0, 0};
    return t_RGBColor{255, PaletteRed[index], PaletteGreen[index], PaletteBlue[index]};
}

int t_NearestPaletteIndex(int red, int green, int blue);
