// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The values the interface offers for a port's speed and colours: what the
// preferences list, and what a remembered setting may read back as.
#include "platform/Translate.h"

#include <array>
#include <cstdint>
#include <string_view>

// Fixed tables of speeds and colour names, built at compile time and shared by every file that
// includes them. Each length is written out and has to change with its list: one entry too many
// does not compile, one too few leaves a 0 or an empty name at the end.
inline constexpr std::array<int64_t, 18> AvailableBaudRates = {
    300,   1200,   2400,   4800,   9600,   14400,   19200,   28800,   38400,
    57600, 115200, 230400, 460800, 921600, 1843200, 3686400, 7372800, 14745600,
};
// The macro only marks a name for translation; the entry stays the German text, to be translated
// in the context "Colours" when shown.
inline constexpr std::array<std::string_view, 16> AvailableFontColors = {
    QT_TRANSLATE_NOOP("Colours", "Schwarz"),    QT_TRANSLATE_NOOP("Colours", "Rot"),
    QT_TRANSLATE_NOOP("Colours", "Dunkelblau"), QT_TRANSLATE_NOOP("Colours", "Magenta"),
    QT_TRANSLATE_NOOP("Colours", "Dunkelgrün"), QT_TRANSLATE_NOOP("Colours", "Dunkelgrau"),
    QT_TRANSLATE_NOOP("Colours", "Blau"),       QT_TRANSLATE_NOOP("Colours", "Hellblau"),
    QT_TRANSLATE_NOOP("Colours", "Braun"),      QT_TRANSLATE_NOOP("Colours", "Orange"),
    QT_TRANSLATE_NOOP("Colours", "Grau"),       QT_TRANSLATE_NOOP("Colours", "Rosa"),
    QT_TRANSLATE_NOOP("Colours", "Grün"),       QT_TRANSLATE_NOOP("Colours", "Gelb"),
    QT_TRANSLATE_NOOP("Colours", "Cyan"),       QT_TRANSLATE_NOOP("Colours", "Weiß"),
};
// Spelled as in AvailableFontColors, so one translation serves both lists.
inline constexpr std::array<std::string_view, 2> AvailableBackgroundColors = {QT_TRANSLATE_NOOP("Colours", "Schwarz"),
                                                                              QT_TRANSLATE_NOOP("Colours", "Weiß")};
