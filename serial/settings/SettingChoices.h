// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The values the interface offers for a port's speed and colours: what the
// preferences list, and what a remembered setting may read back as.
#include <array>
#include <cstdint>
#include <string_view>

inline constexpr std::array<int64_t, 18> AvailableBaudRates = {
    300,   1200,   2400,   4800,   9600,   14400,   19200,   28800,   38400,
    57600, 115200, 230400, 460800, 921600, 1843200, 3686400, 7372800, 14745600,
};
inline constexpr std::array<std::string_view, 16> AvailableFontColors = {
    "Schwarz", "Rot",    "Dunkelblau", "Magenta", "Dunkelgrün", "Dunkelgrau", "Blau", "Hellblau",
    "Braun",   "Orange", "Grau",       "Rosa",    "Grün",       "Gelb",       "Cyan", "Weiß",
};
inline constexpr std::array<std::string_view, 2> AvailableBackgroundColors = {"Schwarz", "Weiß"};
