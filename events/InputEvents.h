// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keyboard and mouse events of the program windows: the queues, the live
// input state and the handlers the views forward to.
//
// Producers (the view callbacks and the handlers) run on the main thread,
// consumers (t_NextKeyEvent, t_PauseOnKey, the main program) on the program
// thread. The queues lock themselves; the pending flags and the live state
// are atomic.
#include "events/Event.h"
#include "events/EventQueue.h"
#include "events/ProgramHandler.h"

#include <atomic>
#include <cstdint>
#include <string>

extern std::atomic<bool> KeyEventPending;
extern std::atomic<bool> MouseEventPending;
extern EventQueue<t_Event> KeyEventQueue;
extern EventQueue<t_Event> MouseEventQueue;

// The event most recently taken from KeyEventQueue. Program thread only.
extern t_Event CurrentEvent;

// Live input state.
extern std::atomic<bool> KeyDown;
extern std::atomic<bool> LeftButtonDown;
extern std::atomic<bool> RightButtonDown;
extern std::atomic<bool> CapsLockDown;
extern std::atomic<bool> ShiftDown;
extern std::atomic<bool> ControlDown;
extern std::atomic<bool> OptionDown;
extern std::atomic<bool> CommandDown;
extern std::atomic<bool> FunctionDown;

// Run on a background worker after every mouse press; does nothing until a
// program sets it.
extern ProgramHandler ProgramMouseHandler;

namespace zel::events {
// What a view knows about a key press.
struct KeyInput {
    int64_t KeyCode = 0;         // the physical key position code
    std::string Characters;      // the produced text, UTF-8, may be empty
    uint64_t ModifierFlags = 0;  // bits 16 ... 23
    bool NumLock = false;        // the keypad's Num Lock was on
};

// What a view knows about a mouse press.
struct MouseInput {
    int64_t PressedButtons = 0;  // bit 0 primary, bit 1 secondary, ...
    uint64_t ModifierFlags = 0;
    double X = 0;  // points from the left edge of the platform window
    double Y = 0;  // points from its bottom edge
};
}  // namespace zel::events

// View callbacks (main thread), window n being the view's program window.
void viewKeyDown(uint8_t n, const zel::events::KeyInput& key);
void viewKeyUp();
void viewMouseDown(uint8_t n, const zel::events::MouseInput& mouse, bool secondary);
void viewMouseUp();
void viewFlagsChanged(uint64_t modifierFlags);

// Handlers (main thread).
void t_KeyEventHandler(uint8_t n, const zel::events::KeyInput& key);
void t_MouseEventHandler(uint8_t n, const zel::events::MouseInput& mouse, double x, double y);

// Background worker started after every mouse press.
void t_EventMouse();

// A key with no other key queued before it, typed while output is not held
// by control-S, may go to the line at once from the main thread: `send`
// returns true when it took the key, false to queue it for the program as
// usual. Installed by the program; none means every key is queued.
using DirectKeySend = bool (*)(const t_Event& key);
void InstallDirectKeySend(DirectKeySend send);

// Program thread: moves the oldest keyboard event into CurrentEvent and
// returns its Value, or returns -1 when none is queued.
int64_t t_NextKeyEvent();

namespace zel::events {
// Empties the queues and resets the flags, the live state and CurrentEvent (tests only).
void ResetEventsForTests();
}  // namespace zel::events
