// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/windows/Color.h"

// Maps an RGB colour to a palette index: greys by fixed thresholds, others by the smallest squared
// distance, where the lowest index wins a tie.
int t_NearestPaletteIndex(int red, int green, int blue) {
    if (red == green && green == blue) {
        // Three times the grey level: 100 gives 300, hence index 5.
        const int s = 2 * red + green;
        if (s < 192) return 0;
        if (s < 384) return 5;
        if (s < 576) return 10;
        return 15;
    }
    int best = 65535;
    int bestIndex = 0;
    for (int i = 0; i < 16; ++i) {
        const int dr = PaletteRed[i] - red, dg = PaletteGreen[i] - green, db = PaletteBlue[i] - blue;
        const int d = dr * dr + dg * dg + db * db;
        if (d < best) {
            best = d;
            bestIndex = i;
        }
    }
    return bestIndex;
}
