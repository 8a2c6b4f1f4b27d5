#include "runtime/windows/WindowChanges.h"

#include "runtime/windows/VideoMemory.h"

#include <array>
#include <climits>
#include <cstdint>
#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {

std::array<std::atomic<uint64_t>, 8> counts{};
std::atomic<uint64_t> generation{0};
std::atomic<int> sleepers{0};

std::mutex& waitMutex() {
    static std::mutex m;
    return m;
}
std::condition_variable& waitCondition() {
    static std::condition_variable cv;
    return cv;
}

// Writers only touch the mutex while someone sleeps. Both sides use
// sequentially consistent operations: either the writer sees the sleeper, or
// the sleeper's check sees the writer's new generation.
void wakeSleepers() {
    if (sleepers.load() == 0) return;
    { std::lock_guard lock(waitMutex()); }
    waitCondition().notify_all();
}

} // namespace

void t_MarkWindowChanged(uint8_t n) {
    if (n > 7) return;
    counts[n].fetch_add(1);
    generation.fetch_add(1);
    wakeSleepers();
}

void t_MarkMemoryChanged(int64_t address, int64_t count) {
    if (count <= 0) return;
    const int64_t last = address > INT64_MAX - (count - 1) ? INT64_MAX : address + (count - 1);
    for (uint8_t n = 0; n < 8; ++n) {
        const t_Window& w = WindowTable[n];
        const bool graphic = w.MemoryStart >= 0 && address <= w.MemoryEnd && last >= w.MemoryStart;
        const bool text = w.TextMemoryStart >= 0 && address <= w.TextMemoryEnd && last >= w.TextMemoryStart;
        if (graphic || text) t_MarkWindowChanged(n);
    }
}

uint64_t t_WindowChangeCount(uint8_t n) { return n > 7 ? 0 : counts[n].load(); }
uint64_t t_WindowChangeGeneration() { return generation.load(); }

void t_WaitForWindowChange(uint64_t seen, const std::atomic<bool>& running) {
    std::unique_lock lock(waitMutex());
    sleepers.fetch_add(1);
    waitCondition().wait(lock, [&] { return generation.load() != seen || !running.load(); });
    sleepers.fetch_sub(1);
}

void t_SleepUntil(std::chrono::steady_clock::time_point until, const std::atomic<bool>& running) {
    std::unique_lock lock(waitMutex());
    waitCondition().wait_until(lock, until, [&] { return !running.load(); });
}

void t_WakeChangeWaiters() {
    { std::lock_guard lock(waitMutex()); }
    waitCondition().notify_all();
}
