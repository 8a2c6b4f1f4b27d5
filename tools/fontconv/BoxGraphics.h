#pragma once
// The graphics cells 127..160 as runtime/windows/CellCodes.h lays them out:
// shades, light and heavy box-drawing lines, blocks and the diamond (the
// euro and the replacement shape come from the face); 160, the no-break
// space, as a shelf.
#include "tools/fontconv/GlyphSet.h"

void drawBoxGraphics(GlyphSet& glyphs, int baseline);
