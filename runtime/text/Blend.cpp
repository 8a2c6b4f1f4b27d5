// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/text/Blend.h"

#include "runtime/windows/Color.h"

#include <array>
#include <atomic>
#include <mutex>

namespace zel::text {
namespace {

// Integer mean, rounded down; the sum is formed in int, so three bytes cannot overflow it.
int grey(unsigned i) { return (PaletteRed[i] + PaletteGreen[i] + PaletteBlue[i]) / 3; }

void build(BlendTable& t, unsigned fg, unsigned bg) {
    for (int a = 0; a < 256; ++a) {
        // Coverage 0 gives exactly the background and 255 exactly the foreground. Each term rounds
        // down by itself, so 100 over 100 at coverage 1 gives 99 + 0 = 99.
        const int r = blendChannel(a, PaletteRed[bg], PaletteRed[fg]);
        const int g = blendChannel(a, PaletteGreen[bg], PaletteGreen[fg]);
        const int b = blendChannel(a, PaletteBlue[bg], PaletteBlue[fg]);
        t.rgb[a][0] = static_cast<uint8_t>(r);
        t.rgb[a][1] = static_cast<uint8_t>(g);
        t.rgb[a][2] = static_cast<uint8_t>(b);
        t.rgb[a][3] = 0;
        t.grey[a] = static_cast<uint8_t>(blendChannel(a, grey(bg), grey(fg)));
        t.nibble[a] = static_cast<uint8_t>(t_NearestPaletteIndex(r, g, b));
        // The sum of the six separately divided terms is the sum of the blended channels.
        t.bit[a] = (r + g + b) / 3 >= 128 ? 1 : 0;
    }
}

std::array<BlendTable, 256> tables;
std::array<std::atomic<bool>, 256> built{};
std::mutex buildMutex;

}  // namespace

const BlendTable& blendTable(unsigned fg, unsigned bg) {
    // Foreground in the high four bits: 15 over 1 is slot 241. The masks keep the slot below 256.
    const unsigned pair = (fg & 15) << 4 | (bg & 15);
    if (!built[pair].load(std::memory_order_acquire)) {
        std::lock_guard lock(buildMutex);
        // Another thread may have built the table while this one waited; the mutex already orders
        // this load.
        if (!built[pair].load(std::memory_order_relaxed)) {
            build(tables[pair], fg & 15, bg & 15);
            // Stored only after the build, so a reader whose acquire load sees true also sees the
            // finished table.
            built[pair].store(true, std::memory_order_release);
        }
    }
    return tables[pair];
}

}  // namespace zel::text
