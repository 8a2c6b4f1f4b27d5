// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The terminal main program on the program thread: start-up, then a loop
// that sends typed keys, prints what was received and reacts to the menus.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>

inline constexpr const char* kTerminalFontName = "MenloRegular 16x32.font";

// The whole program: start-up, then the loop for ever. The entry of the
// program thread.
void TerminalMainProgram();

// The start-up steps, in order.
void ProgramStartup();

namespace zel::program {
// What one pass of the loop did.
struct PassResult {
    bool keyTaken = false;   // a keyboard event was taken
    int64_t keyValue = 0;    // its value
    size_t printed = 0;      // received bytes printed in this pass
    bool menuTaken = false;  // a menu event was taken
};
}  // namespace zel::program

// One pass: keyboard, received text (skipped after a handled key), menus.
zel::program::PassResult ProgramPass();

// True when the pass took a key, printed or took a menu event: another
// pass follows at once. After a pass without work the loop waits.
bool ProgramPassFoundWork(const zel::program::PassResult& pass);

// Passes until *stop is set (never, for nullptr). After a pass that found
// no work it waits until a key, a menu event, received text or an event
// file is queued, or a stop is asked with StopProgramLoop.
void RunProgramLoop(const std::atomic<bool>* stop);

// Sets stop and wakes the loop.
void StopProgramLoop(std::atomic<bool>& stop);

// The wait of a loop that found no work: until the program's wake-up moves
// past `seen` (its generation before the pass) or *stop is set.
void ProgramIdleWait(uint64_t seen, const std::atomic<bool>* stop);

// True once the start-up steps are done; the number of passes that found
// nothing to print (a replay waits for one after its last chunk).
bool ProgramStarted();
uint64_t ProgramIdlePasses();

// Runs fn once the start-up steps are done, so that what it does finds the
// program's windows: on the program thread as the start-up ends, or at once
// on the caller's thread when it has ended already.
void WhenProgramStarted(std::function<void()> fn);

// Back to "not started" (tests only).
void ResetMainProgramForTests();
