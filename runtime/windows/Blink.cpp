// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/windows/Blink.h"

#include <atomic>

namespace {
// Keeps the installed flip and the blinking flag in atomics, so that threads can read both without
// a lock.
std::atomic<zel::windows::BlinkFlip> installed{nullptr};
std::atomic<bool> blinking{false};
}  // namespace

namespace zel::windows {
void NoteBlinking(BlinkFlip flip) {
    if (blinking.load(std::memory_order_relaxed)) return;
    // Stored before the flag, so that a thread which sees blinking set also finds the flip.
    installed.store(flip);
    blinking.store(true);
}
void EndBlinking() { blinking.store(false); }
bool Blinking() { return blinking.load(); }
void FlipBlinking() {
    if (const BlinkFlip flip = installed.load()) flip();
}
}  // namespace zel::windows
