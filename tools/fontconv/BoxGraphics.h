#pragma once
// The graphics characters 127..160: shades, box-drawing lines and a few
// symbols. Each is drawn so that it copies sensibly as text: vertical lines
// copy as "|", horizontal ones as "-", corners and crossings as "+", shaded
// blocks as "#".
#include "GlyphSet.h"

void drawBoxGraphics(GlyphSet& glyphs, int baseline);
