// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Thread starting and numbering. The main (GUI) thread is number 1; every
// other thread gets the next number the first time it is started through
// these helpers or asks for its number.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace zel {

// Declares the calling thread the main thread (number 1).
void registerMainThread();
int64_t currentThreadNumber();
// Names the calling thread; the OS name is cut to 15 bytes, the full name is
// kept here. The main thread's OS name stays the executable's.
void nameCurrentThread(const std::string& name);
std::string currentThreadName();

// A detached thread with the given stack size; returns once it exists (not
// when its entry ends). Requests from several threads are taken one at a
// time: a caller waits until the previous new thread has taken its entry.
// The thread is created on the main thread.
void startprocess(std::function<void()> entry, int64_t stackSize);
// Concurrent background work that nobody waits for.
void startbackgroundprocess(std::function<void()> entry);

constexpr int64_t kProgramThreadStackSize = 1073741824;    // 1 GiB, reserved lazily
constexpr int64_t kBackgroundStackSize = 8 * 1024 * 1024;  // a Linux thread's default stack: ample for short jobs

}  // namespace zel

namespace zel {
// Logs the start-up of the shared tools.
void initkvtools();
}  // namespace zel
