// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The emulated memory, the window table and the runtime's start-up state.
//
// One recursive lock (RuntimeLock) guards the window table and Memory. Hold
// it with RuntimeGuard; never wait for the main thread while holding it (the
// main thread takes it to render), runOnMainAndWait refuses to.
#include "runtime/windows/Window.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

inline constexpr int64_t kMemorySize = 0x100000F;  // 16 MiB + 15 bytes
inline constexpr int64_t kTopOfMemory = 0xFFFFFF;
inline constexpr int64_t kReservedLowMemory = 65536;
inline constexpr uint32_t kBlockAlignMask = 0xFFFFF400;
inline constexpr uint8_t kNoWindow = 0xFF;

extern uint8_t* Memory;
extern int64_t HighMemory;
// The lowest HighMemory has been since the memory was set up: below it no
// block has ever been (for the checks of tests; a deleted block's space keeps
// what it held).
extern int64_t LowestHighMemory;
// HighMemory := below, for a block just given out below it.
void LowerHighMemory(int64_t below);
extern std::atomic<bool> MemoryInitStarted;
extern std::atomic<bool> MemoryReady;
extern std::atomic<uint8_t> DefaultWindow;
extern std::array<t_Window, 8> WindowTable;

std::recursive_mutex& RuntimeLock();

namespace zel::windows {
// Marks the hold of a text operation: the text runtime's own entry points,
// which may leave a window's picture behind its cells (see LazyPixels.h).
struct TextOperation {};
}  // namespace zel::windows

inline constexpr zel::windows::TextOperation kTextOperation{};

// Every other hold first brings every lagging picture up to date, so that
// nothing but a text operation ever sees one behind.
class RuntimeGuard {
public:
    RuntimeGuard();
    explicit RuntimeGuard(zel::windows::TextOperation);
    ~RuntimeGuard();
    RuntimeGuard(const RuntimeGuard&) = delete;
    RuntimeGuard& operator=(const RuntimeGuard&) = delete;

private:
    bool text_ = false;
};

// Starts filling the emulated memory on a thread of its own, for
// t_InitMemory to take when it comes: the desktop starts meanwhile.
namespace zel::windows {
void FillMemoryAhead();
}  // namespace zel::windows
void t_InitMemory();

namespace zel::windows {
// Starts the runtime on this thread, or waits until another thread has.
void WaitForRuntime();
}  // namespace zel::windows

// Blanks the picture and text screen of an initialised window; does nothing
// for any other window number or state.
void t_ClearWindowMemory(uint8_t n);
// Copies count bytes inside Memory; a range reaching outside it is refused
// with a log line.
void t_MoveMemory(int64_t source, int64_t destination, int64_t count);
[[nodiscard]] zel::ViewRef t_ViewOf(uint8_t n);
[[nodiscard]] zel::WindowRef t_PlatformWindowOf(uint8_t n);

// Hooks filled in by later subsystems: the menu and pasteboard preparation
// run inside t_InitMemory, the auto-update worker is started by the first
// window initialisation.
struct RuntimeHooks {
    void (*prepareMenusAndPasteboard)() = nullptr;
    void (*startAutoUpdate)() = nullptr;
};
RuntimeHooks& runtimeHooks();

namespace zel::windows {
// Returns the runtime to "not started" (tests only).
void ResetRuntimeForTests();
}  // namespace zel::windows
