// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/windows/VideoMemory.h"

#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/Threads.h"
#include "platform/Time.h"
#include "runtime/windows/GlyphStore.h"
#include "runtime/windows/LazyPixels.h"
#include "runtime/windows/WindowChanges.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

uint8_t* Memory = nullptr;
int64_t HighMemory = kTopOfMemory;
int64_t LowestHighMemory = kTopOfMemory;

void LowerHighMemory(int64_t below) {
    HighMemory = below;
    LowestHighMemory = std::min(LowestHighMemory, below);
}
std::atomic<bool> MemoryInitStarted{false};
std::atomic<bool> MemoryReady{false};
std::atomic<uint8_t> DefaultWindow{kNoWindow};
std::array<t_Window, 8> WindowTable{};

std::recursive_mutex& RuntimeLock() {
    static std::recursive_mutex lock;
    return lock;
}

namespace {
// Holds of this thread, by kind.
thread_local int textHolds = 0;
thread_local int otherHolds = 0;
// Set and read under the runtime lock.
void (*pixelSync)() = nullptr;
}  // namespace

namespace zel::windows {
void InstallPixelSync(void (*sync)()) { pixelSync = sync; }
}  // namespace zel::windows

// A non-text hold nested in a text one skips the catching up, yet still counts in otherHolds, so
// t_PixelsMayLagHere answers false until it ends.
RuntimeGuard::RuntimeGuard() {
    RuntimeLock().lock();
    zel::noteRuntimeLockAcquired();
    ++otherHolds;
    // Inside a text operation (its block moves) the picture may keep lagging.
    if (textHolds == 0 && pixelSync) pixelSync();
}

RuntimeGuard::RuntimeGuard(zel::windows::TextOperation) : text_(true) {
    RuntimeLock().lock();
    zel::noteRuntimeLockAcquired();
    ++textHolds;
}

RuntimeGuard::~RuntimeGuard() {
    if (text_)
        --textHolds;
    else
        --otherHolds;
    zel::noteRuntimeLockReleased();
    RuntimeLock().unlock();
}

namespace zel::windows {
bool PixelsMayLagHere() { return otherHolds == 0; }
}  // namespace zel::windows

RuntimeHooks& runtimeHooks() {
    static RuntimeHooks hooks;
    return hooks;
}

namespace {
// The memory filled ahead, on a thread of its own while the desktop starts.
std::mutex aheadMutex;
std::thread ahead;
uint8_t* filledAhead = nullptr;

uint8_t* takeFilledAhead() {
    std::lock_guard lock(aheadMutex);
    if (ahead.joinable()) ahead.join();
    return std::exchange(filledAhead, nullptr);
}
}  // namespace

namespace zel::windows {
void FillMemoryAhead() {
    std::lock_guard lock(aheadMutex);
    if (ahead.joinable() || filledAhead || Memory) return;
    ahead = std::thread([] {
        auto* memory = new uint8_t[kMemorySize];
        std::memset(memory, 0xFF, kMemorySize);
        filledAhead = memory;  // read after the join
    });
}
}  // namespace zel::windows

void t_InitMemory() {
    if (MemoryInitStarted.exchange(true)) return;
    zel::logLine("t_InitMemory: Start.");
    if (zel::currentThreadNumber() == 2) zel::nameCurrentThread("Main Program");
    uint8_t* const filled = Memory ? nullptr : takeFilledAhead();
    {
        RuntimeGuard guard;
        HighMemory = LowestHighMemory = kTopOfMemory;
        if (filled) {
            Memory = filled;  // every byte 0xFF already
        } else {
            if (!Memory) Memory = new uint8_t[kMemorySize];
            std::memset(Memory, 0xFF, kMemorySize);
        }
        WindowTable.fill(t_Window{});
    }
    if (auto hook = runtimeHooks().prepareMenusAndPasteboard) hook();
    MemoryReady.store(true);
    zel::logLine("t_InitMemory: End.");
}

namespace zel::windows {
void WaitForRuntime() {
    // Two threads may both find the runtime not started; the one whose
    // t_InitMemory returns at once must still wait for the other's to finish.
    if (!MemoryInitStarted.load()) t_InitMemory();
    while (!MemoryReady.load()) zel::sleepNanoseconds(10'000'000);
}
}  // namespace zel::windows

void t_MoveMemory(int64_t source, int64_t destination, int64_t count) {
    if (count <= 0) return;
    RuntimeGuard guard;
    // Both ranges must lie inside Memory; written so that nothing can overflow.
    const bool inside = Memory && source >= 0 && destination >= 0 && count <= kMemorySize &&
                        source <= kMemorySize - count && destination <= kMemorySize - count;
    if (!inside) {
        zel::logLine("t_MoveMemory: Illegal range (source = " + std::to_string(source) +
                     ", destination = " + std::to_string(destination) + ", count = " + std::to_string(count) + ").");
        return;
    }
    // memmove copies overlapping ranges as a directional byte copy would.
    std::memmove(Memory + destination, Memory + source, static_cast<size_t>(count));
    zel::windows::MarkMemoryChanged(destination, count);
}

void t_ClearWindowMemory(uint8_t n) {
    if (n > 7) return;
    RuntimeGuard guard;
    t_Window& w = WindowTable[n];
    // The addresses of a window that is not initialised may be another's.
    if (!MemoryReady.load() || !w.Initialized) return;
    if (w.Width > 0 && w.Height > 0) {
        const int64_t pixels = w.Width * w.Height;
        uint8_t* p = Memory + w.MemoryStart;
        switch (w.BitDepth) {
        case 1: std::memset(p, 0, pixels / 8); break;
        case 4: std::memset(p, 0, pixels / 2); break;
        case 8: std::memset(p, 0, pixels); break;
        case 16: std::memset(p, 0, pixels * 2); break;
        case 24: std::memset(p, 0, pixels * 3); break;
        case 32:
            for (int64_t i = 0; i < pixels; ++i) {
                p[4 * i] = 0xFF;
                p[4 * i + 1] = p[4 * i + 2] = p[4 * i + 3] = 0;
            }
            break;
        default: break;
        }
    }
    if (w.TextMemoryStart >= 0 && w.TextWidth > 0 && w.TextHeight > 0) {
        const int64_t cells = w.TextWidth * w.TextHeight;
        std::memset(Memory + w.TextMemoryStart, 32, cells);
        std::memset(Memory + w.colourPlaneStart(), w.TextColor, cells);
    }
    w.Cells.release();  // blanks: the bytes say it all
    zel::windows::MarkWindowChanged(n);
}

zel::ViewRef t_ViewOf(uint8_t n) {
    if (n > 7) return nullptr;
    return zel::onMain([n] { return zel::platform().programView(n); });
}

// Numbers 0 to 7 are found through their program view, 8 to 12 directly as auxiliary windows.
zel::WindowRef t_PlatformWindowOf(uint8_t n) {
    if (n > 12) return nullptr;
    return zel::onMain([n]() -> zel::WindowRef {
        zel::Platform& p = zel::platform();
        if (n <= 7) return p.windowOfView(p.programView(n));
        return p.auxWindow(n);
    });
}

namespace zel::windows {
void ResetRuntimeForTests() {
    RuntimeGuard guard;
    MemoryInitStarted.store(false);
    MemoryReady.store(false);
    DefaultWindow.store(kNoWindow);
    HighMemory = LowestHighMemory = kTopOfMemory;
    WindowTable.fill(t_Window{});
    // Pages read for another test's fonts.
    zel::windows::glyphStore().clear();
}
}  // namespace zel::windows
