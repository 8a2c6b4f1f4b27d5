// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Change counters of the program windows' pictures. Every write to a
// window's graphic video memory, its size, depth or visibility bumps the
// window's counter, so that the auto-update asks for a redraw only when the
// picture may differ from the last one. A waiter can sleep until the next
// change instead of polling.
#include <atomic>
#include <chrono>
#include <cstdint>

namespace zel::windows {
// Any thread. Cheap: two atomic increments, and a wake-up only while the
// auto-update sleeps.
void MarkWindowChanged(uint8_t n);
// Bumps every window whose graphic or text block overlaps the byte range.
// The caller holds the runtime lock (it reads the window table).
void MarkMemoryChanged(int64_t address, int64_t count);

uint64_t WindowChangeCount(uint8_t n);
// Counts every change of every window; a waiter compares it before and after.
uint64_t WindowChangeGeneration();

// Sleeps until the generation differs from `seen` or `running` is found
// false. Never call it while holding the runtime lock.
void WaitForWindowChange(uint64_t seen, const std::atomic<bool>& running);
// Sleeps until the time passes or `running` is found false; changes do not wake it.
void SleepUntil(std::chrono::steady_clock::time_point until, const std::atomic<bool>& running);
// Sleeps until the generation differs from `seen`, the time passes or
// `running` is found false.
void WaitForWindowChangeUntil(uint64_t seen, std::chrono::steady_clock::time_point until,
                              const std::atomic<bool>& running);
// Wakes the sleepers after their `running` flag was cleared.
void WakeChangeWaiters();
}  // namespace zel::windows
