// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/windows/WindowChanges.h"

#include "platform/ProgramWake.h"
#include "runtime/windows/VideoMemory.h"

#include <array>
#include <atomic>
#include <climits>
#include <cstdint>

namespace {

// Turns window and memory changes into per-window counts plus one shared wake-up generation.
// Marking a memory range tests it against the window table and passes each overlapping window to
// the same marking call. Waiters sleep on that generation, then can compare the counts to find
// which window changed.
std::array<std::atomic<uint64_t>, 8> counts{};

// Built once and never destroyed: the auto-update may still wait on it at exit.
zel::WakeSignal& changeWake() {
    static auto* wake = new zel::WakeSignal;
    return *wake;
}

}  // namespace

namespace zel::windows {
void MarkWindowChanged(uint8_t n) {
    if (n > 7) return;
    // The count rises before the signal, so a waiter woken by this change already finds it in the
    // count.
    counts[n].fetch_add(1);
    changeWake().signal();
}

void MarkMemoryChanged(int64_t address, int64_t count) {
    if (count <= 0) return;
    // Inclusive end: address 100 with count 4 gives 103. A sum past INT64_MAX is clamped instead
    // of overflowing.
    const int64_t last = address > INT64_MAX - (count - 1) ? INT64_MAX : address + (count - 1);
    for (uint8_t n = 0; n < 8; ++n) {
        const t_Window& w = WindowTable[n];
        const bool graphic = w.MemoryStart >= 0 && address <= w.MemoryEnd && last >= w.MemoryStart;
        const bool text = w.TextMemoryStart >= 0 && address <= w.TextMemoryEnd && last >= w.TextMemoryStart;
        if (graphic || text) MarkWindowChanged(n);
    }
}

uint64_t WindowChangeCount(uint8_t n) { return n > 7 ? 0 : counts[n].load(); }
uint64_t WindowChangeGeneration() { return changeWake().generation(); }

void WaitForWindowChange(uint64_t seen, const std::atomic<bool>& running) {
    // A change made after the caller read `seen` already satisfies this condition, so it is not
    // slept through.
    changeWake().waitFor([&] { return changeWake().generation() != seen || !running.load(); });
}

void SleepUntil(std::chrono::steady_clock::time_point until, const std::atomic<bool>& running) {
    changeWake().sleepUntil(until, [&] { return !running.load(); });
}

void WaitForWindowChangeUntil(uint64_t seen, std::chrono::steady_clock::time_point until,
                              const std::atomic<bool>& running) {
    changeWake().sleepUntil(until, [&] { return changeWake().generation() != seen || !running.load(); });
}

void WakeChangeWaiters() { changeWake().wakeAll(); }
}  // namespace zel::windows
