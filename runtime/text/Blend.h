// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Per colour pair, what every coverage value 0..255 turns into at each bit
// depth. For one foreground/background pair the blended pixel depends on the
// coverage alone, so drawing a glyph is one table look-up per pixel.
#include <cstdint>

namespace zel::text {

// The blend of one channel: background B and foreground F at coverage a.
constexpr int blendChannel(int a, int background, int foreground) {
    return ((255 - a) * background) / 255 + (a * foreground) / 255;
}

struct BlendTable {
    uint8_t rgb[256][4];  // red, green, blue, 0 (four bytes for whole-word stores)
    uint8_t grey[256];    // depths 8 and 16: blend of the two grey values
    uint8_t nibble[256];  // depth 4: nearest palette index of the blended colour
    uint8_t bit[256];     // depth 1: 1 when the blended channels average 128 or more
};

// The table of foreground index fg over background index bg (both 0..15),
// built on first use; safe from any thread.
const BlendTable& blendTable(unsigned fg, unsigned bg);

}  // namespace zel::text
