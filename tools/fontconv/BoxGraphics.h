// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shapes drawn to fit the cell rather than taken from a face, so that
// neighbouring cells join: box-drawing lines (light, heavy, double, dashed,
// rounded, diagonal), blocks, shades and braille patterns.
#include "tools/fontconv/GlyphSet.h"

// The graphics cells 127..160 as runtime/windows/CellCodes.h lays them out:
// shades, light and heavy lines, blocks and the diamond (the euro and the
// replacement shape come from the face); 160, the no-break space, as a shelf.
void drawBoxGraphics(GlyphSet& glyphs, int baseline);

// Whether cp is one of the drawn characters: U+2500..U+259F (box drawing and
// block elements) and U+2800..U+28FF (braille patterns).
bool isDrawnCharacter(char32_t cp);
// Draws such a character into cell `code`; false for any other character.
bool drawCharacter(GlyphSet& glyphs, int code, char32_t cp);
