// SPDX-License-Identifier: GPL-3.0-or-later
// Blinking cells: shown or hidden by the phase the auto-update flips, each
// flip redrawing only the cells that blink, and the flips ending when none does.
#include "runtime/text/TextCore.h"

#include "runtime/windows/Blink.h"
#include "runtime/windows/WindowChanges.h"

#include <atomic>

namespace zel::text {
namespace {

std::atomic<bool> hidden{false};

constexpr uint32_t kBlinkBit = RenditionBits(kRenditionBlink);

void flip() {
    RuntimeGuard guard;
    const bool hide = !hidden.load();
    hidden.store(hide);
    bool any = false;
    for (uint8_t n = 0; n < 8; ++n) {
        t_Window& w = WindowTable[n];
        if (!w.Cells.allocated() || !usable(w)) continue;
        bool drawn = false;
        const bool drawable = w.TextRedirectOutput == 1 && w.Font.present();
        for (int64_t l = 1; l <= w.TextHeight; ++l)
            for (int64_t c = 1; c <= w.TextWidth; ++c) {
                const int64_t index = (l - 1) * w.TextWidth + (c - 1);
                const uint32_t word = w.Cells.word(index);
                if (!(word & kBlinkBit)) continue;
                any = true;
                // The first cell of a pair draws both.
                if (!drawable || ((word & kWordWideRight) && (w.Cells.word(index - 1) & kWordWideLeft))) continue;
                if (!drawn) catchUpPixels(n);  // pending scrolls move pixels: first bring them in
                drawn = true;
                const uint8_t colour = Memory[w.colourPlaneStart() + index];
                drawCell(w, Memory[w.TextMemoryStart + index], word, colour >> 4, colour & 15, c, l);
            }
        if (drawn) windows::MarkWindowChanged(n);
    }
    if (!any) {
        hidden.store(false);
        windows::EndBlinking();
    }
}

}  // namespace

bool blinkHidden() { return hidden.load(std::memory_order_relaxed); }

void noteBlinking() { windows::NoteBlinking(flip); }

}  // namespace zel::text
